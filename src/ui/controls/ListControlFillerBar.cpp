#include "ListControlFillerBar.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include "ColorExtensions.h"

namespace {
constexpr int kMargin = 12;
}

ListControlFillerBar::ListControlFillerBar(QWidget* parent) : QWidget(parent) {}

void ListControlFillerBar::SetText(const QString& text) {
  mText = text;
  update();
}

void ListControlFillerBar::setAltText(const QString& text) {
  mAltText = text;
  update();
}

void ListControlFillerBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool dark = ColorExtensions::IsDarkAppearance();
  painter.fillRect(rect(), ColorExtensions::CorrectSRGB(dark ? QColor(29, 29, 29) : QColor(255, 255, 255)));
  painter.setPen(ColorExtensions::CorrectSRGB(dark ? QColor(60, 60, 60) : QColor(206, 206, 206)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, width() - 1, height() - 1);

  QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
  font.setPointSize(10);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double baseline = metrics.ascent() + (height() - metrics.height()) / 2;
  painter.setPen(ColorExtensions::UIColor(18));
  if (!mText.isEmpty()) painter.drawText(QPointF(kMargin, baseline), mText);
  if (!mAltText.isEmpty()) {
    const int textWidth = int(metrics.horizontalAdvance(mAltText));
    painter.drawText(QPointF(width() - kMargin - textWidth, baseline), mAltText);
  }
}
