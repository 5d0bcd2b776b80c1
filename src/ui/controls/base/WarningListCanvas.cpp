#include "base/WarningListCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "ColorExtensions.h"
#include "ResourcePictures.h"
#include "StringExtensionsTruncate.h"

namespace {
// The strip's warning amber; shaded where the background would make it hard to read.
const QColor kAmber(0xBF, 0x85, 0x34);
constexpr qreal kPointSize = 10;

QFont StripFont(const QFont& base) {
  QFont font = base;
  font.setPointSizeF(kPointSize);
  font.setBold(true);
  return font;
}
}  // namespace

WarningListCanvas::WarningListCanvas(QWidget* parent) : QWidget(parent) {
  mTimer.setInterval(kStepMilliseconds);
  connect(&mTimer, &QTimer::timeout, this, &WarningListCanvas::AdvanceDisplayedWarning);
}

void WarningListCanvas::AddWarning(const QString& text) {
  if (mWarnings.contains(text)) return;
  mWarnings.append(text);
  update();
  ResetTimer();
}

void WarningListCanvas::RemoveWarning(const QString& text) {
  const qsizetype at = mWarnings.indexOf(text);
  if (at < 0) return;
  mWarnings.removeAt(at);
  ResetTimer();
  if (mIndex > mWarnings.size() - 1) mIndex = 0;
  update();
}

QString WarningListCanvas::ShownText() const {
  if (mWarnings.isEmpty() || mIndex > mWarnings.size() - 1) return QString();
  return mWarnings.at(mIndex) + CountText();
}

QString WarningListCanvas::CountText() const {
  if (mWarnings.size() < 2) return QString();
  // No-break spaces keep "2 of 3" on one line when the text wraps.
  return QStringLiteral(" (%1\u00A0of\u00A0%2)").arg(mIndex + 1).arg(mWarnings.size());
}

QStringList WarningListCanvas::Lines(const QString& warning, const QString& count, const QFont& font, int width,
                                     int height) {
  if ((warning + count).isEmpty() || width <= 0) return {};
  // The warning is shortened, not the count, which tells that there are others.
  return StringExtensions::Wrap(warning, font, width, qMax(1, height / qMax(1, QFontMetrics(font).height())), count);
}

QColor WarningListCanvas::TextColor(const QColor& background) {
  return ColorExtensions::Legible(kAmber, background, ColorExtensions::kTextShading);
}

void WarningListCanvas::AdvanceDisplayedWarning() {
  mIndex = mIndex < mWarnings.size() - 1 ? mIndex + 1 : 0;
  update();
  ResetTimer();
}

void WarningListCanvas::ResetTimer() {
  if (mTimer.isActive()) mTimer.start();
}

void WarningListCanvas::mousePressEvent(QMouseEvent* event) {
  AdvanceDisplayedWarning();
  event->ignore();
}

void WarningListCanvas::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  mTimer.start();
}

void WarningListCanvas::hideEvent(QHideEvent* event) {
  mTimer.stop();
  QWidget::hideEvent(event);
}

void WarningListCanvas::paintEvent(QPaintEvent*) {
  if (mWarnings.isEmpty() || mIndex > mWarnings.size() - 1) return;
  QPainter painter(this);
  const QImage bullet = ResourcePictures::Picture(QStringLiteral("Bullet_Warning"));
  if (!bullet.isNull()) {
    const qreal ratio = bullet.devicePixelRatio() > 0 ? bullet.devicePixelRatio() : 1;
    painter.drawImage(QPointF(0, (height() - bullet.height() / ratio) / 2.0), bullet);
  }

  // The lines are centred vertically as one block.
  const QFont font = StripFont(this->font());
  const QStringList lines = Lines(mWarnings.at(mIndex), CountText(), font, width() - kTextLeft, height());
  const QFontMetrics metrics(font);
  const int top = (height() - int(lines.size()) * metrics.height()) / 2;
  painter.setFont(font);
  painter.setPen(TextColor(palette().color(backgroundRole())));
  for (qsizetype i = 0; i < lines.size(); ++i)
    painter.drawText(QPointF(kTextLeft, top + i * metrics.height() + metrics.ascent()), lines.at(i));
}
