#include "ListControlFillerBar.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include "ColorExtensions.h"
#include "StringExtensionsTruncate.h"

namespace {
constexpr int kMargin = 12;
constexpr qint64 kSecondaryText = 28;  // secondaryLabelColor
}  // namespace

ListControlFillerBar::ListControlFillerBar(QWidget* parent) : QWidget(parent) {}

void ListControlFillerBar::SetText(const QString& text) {
  mText = text;
  update();
}

void ListControlFillerBar::setAltText(const QString& text) {
  mAltText = text;
  update();
}

namespace {
QFont CaptionFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
  font.setPointSize(10);
  return font;
}
}  // namespace

QString ListControlFillerBar::ShownAltText() const {
  return StringExtensions::Truncate(mAltText, QFontMetrics(CaptionFont()), width() - 2 * kMargin);
}

QString ListControlFillerBar::ShownText() const {
  // Captions that do not fit end in an ellipsis, the right one keeping its room and the left one
  // stopping short of it.
  const QString altText = ShownAltText();
  const qint64 room = width() - 2 * kMargin;
  const int altWidth = altText.isEmpty() ? 0 : int(QFontMetricsF(CaptionFont()).horizontalAdvance(altText));
  const qint64 textRoom = altText.isEmpty() ? room : room - altWidth - kMargin;
  if (mText.isEmpty() || textRoom <= 0) return QString();
  return StringExtensions::Truncate(mText, QFontMetrics(CaptionFont()), textRoom);
}

void ListControlFillerBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool dark = ColorExtensions::IsDarkAppearance();
  const QColor background = ColorExtensions::CorrectSRGB(dark ? QColor(29, 29, 29) : QColor(255, 255, 255));
  painter.fillRect(rect(), background);
  painter.setPen(ColorExtensions::CorrectSRGB(dark ? QColor(60, 60, 60) : QColor(206, 206, 206)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, width() - 1, height() - 1);

  const QFont font = CaptionFont();
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double baseline = metrics.ascent() + (height() - metrics.height()) / 2;
  // Secondary text, readable on the bar.
  painter.setPen(ColorExtensions::Legible(ColorExtensions::UIColor(kSecondaryText), background));
  const QString altText = ShownAltText();
  if (!altText.isEmpty())
    painter.drawText(QPointF(width() - kMargin - metrics.horizontalAdvance(altText), baseline), altText);
  const QString text = ShownText();
  if (!text.isEmpty()) painter.drawText(QPointF(kMargin, baseline), text);
}
