#include "base/WarningListCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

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
  QString text = mWarnings.at(mIndex);
  if (mWarnings.size() >= 2) {
    // No-break spaces keep "2 of 3" on one line when the text wraps.
    text += QStringLiteral(" (%1\u00A0of\u00A0%2)").arg(mIndex + 1).arg(mWarnings.size());
  }
  return text;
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
  const QString text = ShownText();
  if (mWarnings.isEmpty() || mIndex > mWarnings.size() - 1) return;
  QPainter painter(this);
  const QImage bullet = ResourcePictures::Picture(QStringLiteral("Bullet_Warning"));
  if (!bullet.isNull()) {
    const qreal ratio = bullet.devicePixelRatio() > 0 ? bullet.devicePixelRatio() : 1;
    painter.drawImage(QPointF(0, (height() - bullet.height() / ratio) / 2.0), bullet);
  }
  if (text.isEmpty()) return;

  const QFont font = StripFont(this->font());
  const int wrapWidth = width() - kTextLeft;
  if (wrapWidth <= 0) return;
  // The text wraps at the strip's width and the block is centred vertically; lines that would
  // run past the strip are left out and the last one shown ends in "…".
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QList<QTextLine> lines;
  qreal blockHeight = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(wrapWidth);
    if (!lines.isEmpty() && blockHeight + line.height() > height()) break;
    line.setPosition(QPointF(0, blockHeight));
    blockHeight += line.height();
    lines << line;
  }
  layout.endLayout();
  const bool cut = !lines.isEmpty() && lines.last().textStart() + lines.last().textLength() < text.size();

  const int top = int((height() - int(blockHeight)) / 2);
  painter.setFont(font);
  painter.setPen(TextColor(palette().color(backgroundRole())));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QTextLine& line = lines.at(i);
    if (cut && i == lines.size() - 1) {
      const QString rest = text.mid(line.textStart());
      const QString shortened = StringExtensions::Truncate(rest + QStringLiteral("…"), QFontMetrics(font), wrapWidth);
      painter.drawText(QPointF(kTextLeft, top + line.y() + line.ascent()), shortened);
    } else {
      // The line adds its own position in the block.
      line.draw(&painter, QPointF(kTextLeft, top));
    }
  }
}
