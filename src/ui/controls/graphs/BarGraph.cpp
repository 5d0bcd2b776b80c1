#include "graphs/BarGraph.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ColorExtensions.h"
#include "FrameDrawing.h"
#include "PlatformFonts.h"

namespace {
using FrameDrawing::FrameRect;

// Transparency on a 0-100 scale (100 invisible).
QColor WithTransparency(QColor colour, int percent) {
  colour.setAlphaF(float(100 - percent) / 100.0f);
  return colour;
}

// Segments above the limit are drawn behind this transparency.
constexpr int kDimmed = 75;
constexpr int kSegmentTop = 12;
constexpr int kSegmentHeight = 24;
constexpr int kArrowBand = 12;
// Room kept free at each side of a segment's number.
constexpr int kBarLabelInset = 1;
}  // namespace

BarGraph::BarGraph(QWidget* parent) : QWidget(parent) {}

void BarGraph::setBarColor(const QColor& colour) {
  mBarColor = colour;
  update();
}

void BarGraph::setValue(float value) {
  mValue = value;
  update();
}

QColor BarGraph::LevelColor() const {
  if (mValue >= levelRed) return QColor(255, 0, 34);
  if (mValue >= levelYellow) return QColor(255, 221, 0);
  if (mValue >= levelGreen) return QColor(0, 255, 68);
  return mBarColor;
}

void BarGraph::paintEvent(QPaintEvent*) {
  QPainter g(this);
  // The frames keep the pen the painter starts with.
  FrameRect(g, QRect(0, 0, width(), height()));
  if (border == 2) FrameRect(g, QRect(1, 1, width() - 2, height() - 2));
  // NaN fails every comparison and so fills nothing.
  const double level = std::clamp(double(mValue), 0.0, 1.0);
  const double fill = std::isnan(level) ? 0.0 : (width() - 4) * level;
  if (fill > 0 && height() > 4) g.fillRect(QRectF(2, 2, fill, height() - 4), LevelColor());
}

BarGraphControl::BarGraphControl(QWidget* parent) : QWidget(parent) {}

void BarGraphControl::setLimitIndex(qint64 index) {
  mlimitIndex = index;
  if (mValue > mlimitIndex) mValue = mlimitIndex;
  update();
}

void BarGraphControl::setValue(qint64 value) {
  value = std::min(value, mlimitIndex);
  if (value == mValue) return;
  mValue = value;
  emit ValueChanged();
  update();
}

QRectF BarGraphControl::SegmentRect(qint64 index) const {
  if (segments <= 0) return QRectF();
  const float step = float(double(width()) / double(segments));
  const qint64 x0 = qint64(double(step) * double(index));
  const qint64 x1 = qint64(double(step) * double(index + 1));
  const qint64 w = index == segments - 1 ? x1 - x0 : x1 - x0 + 1;
  return QRectF(double(x0), kSegmentTop, double(w), kSegmentHeight);
}

qint64 BarGraphControl::FindSegmentForXY(qint64 x, qint64 y) const {
  if (y < 0 || y > height()) return -1;
  // Columns grow from left to right, so the first column that reaches x decides.
  for (qint64 i = 0; i < segments; ++i) {
    const QRectF r = SegmentRect(i);
    if (double(x) < r.left()) return -1;
    if (double(x) <= r.left() + r.width()) return i;
  }
  return -1;
}

QPainterPath BarGraphControl::PolygonDownArrow(const QRect& r) const {
  const double cx = r.left() + r.width() / 2.0;
  QPainterPath path;
  path.moveTo(std::trunc(cx - 5), r.top());
  path.lineTo(std::trunc(cx + 5), r.top());
  path.lineTo(std::trunc(cx), r.top() + r.height());
  path.closeSubpath();
  return path;
}

QPainterPath BarGraphControl::PolygonUpArrow(const QRect& r) const {
  const double cx = r.left() + r.width() / 2.0;
  const int bottom = r.top() + r.height();
  QPainterPath path;
  path.moveTo(std::trunc(cx - 5), bottom);
  path.lineTo(std::trunc(cx + 5), bottom);
  path.lineTo(std::trunc(cx), r.top());
  path.closeSubpath();
  return path;
}

QFont BarGraphControl::LabelFont() const {
  QFont font =
      SegmentRect(0).width() < 18 ? QFont(QStringLiteral("Helvetica Neue"), 9) : PlatformFonts::SmallSystem(10);
  font.setBold(true);
  return font;
}

void BarGraphControl::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), ColorExtensions::UIColor(48));
  if (segments <= 0) return;
  // Neighbouring numbers never touch: narrower or smaller digits where the largest number is too
  // wide for a segment.
  g.setFont(PlatformFonts::FittedToWidth(LabelFont(), QString::number(segments),
                                         SegmentRect(0).width() - 2 * kBarLabelInset));
  const QFontMetricsF metrics(g.font());
  const bool dark = ColorExtensions::IsDarkAppearance();
  const QColor label = ColorExtensions::UIColor(22);
  for (qint64 i = segments - 1; i >= 0; --i) {
    const QRectF r = SegmentRect(i);
    const bool selected = i == mValue;
    const bool pressed = selected && mHighlighted;
    const bool allowed = i <= mlimitIndex;
    // Green runs up to the value, so that it reads as the count chosen; the segments that may
    // still be chosen beyond it are plain, and a value that selects no segment colours none.
    const float saturation = selected ? 1.0f : i > mValue ? 0.0f : dark ? 0.35f : 0.25f;
    const float brightness = dark ? (pressed ? 0.6f : 0.75f) : (pressed ? 0.75f : 1.0f);
    const QColor fill = allowed ? QColor::fromHsvF(0.3333f, saturation, brightness)
                                : QColor::fromHsvF(0, 0, brightness * (dark ? 0.3f : 0.9f));
    g.fillRect(r, fill);
    g.setPen(allowed ? label : WithTransparency(label, kDimmed));
    FrameRect(g, r.toRect());

    const QString text = QString::number(i + 1);
    g.setPen(allowed ? ColorExtensions::Legible(QColor(39, 39, 39), fill) : WithTransparency(label, kDimmed));
    const double x = std::round(r.left() + r.width() / 2 - metrics.horizontalAdvance(text) / 2);
    const double baseline = (r.height() - metrics.height()) / 2 + r.top() + metrics.ascent();
    g.drawText(QPointF(x, baseline), text);
  }

  QRect r = SegmentRect(mValue).toRect();
  r.setHeight(kArrowBand);
  r.translate(0, -kArrowBand);
  g.fillPath(PolygonDownArrow(r), label);
  r.translate(0, kSegmentHeight + kArrowBand);
  g.fillPath(PolygonUpArrow(r), label);
}

void BarGraphControl::PickSegment(qint64 segment) {
  if (segment == mValue) return;
  setValue(segment);
  emit UserChanged();
}

void BarGraphControl::mousePressEvent(QMouseEvent* event) {
  // Accepted hit or not, so the drag and release that follow come here.
  event->accept();
  const QPoint at = event->position().toPoint();
  const qint64 segment = FindSegmentForXY(at.x(), at.y());
  if (segment < 0) return;
  mDragging = true;
  mHighlighted = true;
  PickSegment(segment);
  update();
}

void BarGraphControl::mouseMoveEvent(QMouseEvent* event) {
  if (!mDragging) return;
  const QPoint at = event->position().toPoint();
  const qint64 segment = FindSegmentForXY(at.x(), at.y());
  PickSegment(segment < 0 ? mValue : segment);
}

void BarGraphControl::mouseReleaseEvent(QMouseEvent*) {
  if (!mDragging) return;
  mDragging = false;
  mHighlighted = false;
  update();
}
