#include "decorations/DrawnDecorations.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "ColorExtensions.h"
#include "FrameDrawing.h"
#include "base/GraphicsExtensions.h"

namespace {
void Frame(QPainter& g, const QColor& colour, int x, int y, int w, int h) {
  g.setPen(colour);
  FrameDrawing::FrameRect(g, QRect(x, y, w, h));
}

constexpr int kFocusWidth = 3;

// A heading's font: the widget's, which follows the application's as every label's does; its
// bottom line is drawn underlined, and measured so.
QFont HeadingFont(const QWidget& heading) {
  QFont font = heading.font();
  font.setUnderline(true);
  return font;
}

// The two characters backslash and "n" separate a heading's lines.
QStringList HeadingLines(const QString& label) { return label.split(QStringLiteral("\\n")); }
}  // namespace

BorderBox::BorderBox(QWidget* parent) : QWidget(parent) {}

void BorderBox::paintEvent(QPaintEvent*) {
  QPainter g(this);
  Frame(g, ColorExtensions::UIColor(18), 0, 0, width(), height());
}

DarkModeCanvas::DarkModeCanvas(QWidget* parent) : QWidget(parent) {}

void DarkModeCanvas::paintEvent(QPaintEvent*) {
  const bool dark = ColorExtensions::IsDarkAppearance() && !darkModeBackgrop.isNull();
  const QPixmap& picture = dark ? darkModeBackgrop : backdrop;
  // Without a picture the canvas leaves its parent's background showing.
  if (picture.isNull()) return;
  QPainter g(this);
  g.setRenderHint(QPainter::SmoothPixmapTransform);
  g.drawPixmap(rect(), picture);
}

DarkPlacard::DarkPlacard(QWidget* parent) : QWidget(parent) {}

void DarkPlacard::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const int w = width();
  const int h = height();
  Frame(g, QColor(194, 194, 194), 0, 0, w, h);
  Frame(g, QColor(221, 221, 221), 1, 1, w - 2, h - 2);
  if (w > 4 && h > 4) g.fillRect(2, 2, w - 4, h - 4, QColor(34, 34, 34));
  // The owner starts with the fill's colour as its drawing colour.
  g.setPen(QColor(34, 34, 34));
  emit DrawDecorations(g);
}

FocusRing::FocusRing(QWidget* parent) : QWidget(parent) {}

void FocusRing::paintEvent(QPaintEvent*) {
  QPainter g(this);
  // Kept inside the rectangle so that the whole ring shows, none of it cut off at the canvas's edges.
  QPainterPath ring;
  ring.setFillRule(Qt::OddEvenFill);
  ring.addRect(rect());
  ring.addRect(rect().adjusted(kFocusWidth, kFocusWidth, -kFocusWidth, -kFocusWidth));
  g.fillPath(ring, ColorExtensions::UIColor(21));
}

HeadingLabel::HeadingLabel(QWidget* parent) : QWidget(parent) {}

void HeadingLabel::setLabel(const QString& text) {
  mLabel = text;
  updateGeometry();
  update();
}

int HeadingLabel::LinesWidth() const {
  const QFontMetricsF metrics(HeadingFont(*this));
  double widest = 0;
  for (const QString& line : HeadingLines(mLabel)) widest = std::max(widest, metrics.horizontalAdvance(line));
  return int(std::ceil(widest));
}

// The bottom line's baseline stands 3 px above the bottom and each line above it a line less 2 px
// higher, as paintEvent draws them: each baseline on a whole pixel, rounded down.
QSize HeadingLabel::sizeHint() const {
  const QFontMetricsF metrics(HeadingFont(*this));
  const qsizetype lines = HeadingLines(mLabel).size();
  return QSize(LinesWidth(), int(std::ceil(metrics.ascent()) + double(lines - 1) * std::ceil(metrics.height() - 2) + 3));
}

QSize HeadingLabel::minimumSizeHint() const { return sizeHint(); }

void HeadingLabel::paintEvent(QPaintEvent*) {
  if (alignment != 0 && alignment != 1) return;
  QPainter g(this);
  g.setPen(ColorExtensions::UIColor(22));
  QFont font = HeadingFont(*this);
  const QStringList lines = HeadingLines(mLabel);
  g.setFont(font);
  // Measured with the painter's font, which is resolved for the device actually drawn on.
  const double lineStep = QFontMetricsF(g.font()).height() - 2;
  double baseline = std::trunc(height() - 3.0);
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    g.setFont(font);
    if (alignment == 0) {
      GraphicsExtensions::DrawCenteredString(g, lines[i], width() / 2, qint64(baseline));
    } else {
      g.drawText(QPointF(0, baseline), lines[i]);
    }
    // Only the bottom line, drawn first, is underlined.
    font.setUnderline(false);
    baseline = std::trunc(baseline - lineStep);
  }
}
