#include "base/GraphicsExtensions.h"

#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace GraphicsExtensions {
namespace {
PrintCursor& State() {
  static PrintCursor cursor;
  return cursor;
}

// A wrap width this large never wraps in practice.
constexpr qint64 kNoWrap = 99999;
const QString kBreak = QStringLiteral("\\n");
const QChar kEllipsis(0x2026);

double TextWidth(const QPainter& g, const QString& text) { return QFontMetricsF(g.font()).horizontalAdvance(text); }

// Placed from its left edge, where the cursor stands, wrapped or not, in whichever direction it is
// laid out.
void DrawText(QPainter& g, const QString& text, double x, double baseline, qint64 wrapWidth) {
  const QFontMetricsF metrics(g.font());
  if (wrapWidth >= kNoWrap || TextWidth(g, text) <= double(wrapWidth)) {
    g.drawText(QPointF(x, baseline), text);
    return;
  }
  const QRectF box(x, baseline - metrics.ascent(), double(std::max<qint64>(wrapWidth, 1)), 1e6);
  g.drawText(box, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap, text);
}

void PrintCR(QPainter& g) {
  PrintCursor& c = State();
  c.printX = c.originX;
  c.printY += QFontMetricsF(g.font()).height();
  c.truncated = false;
}

void PrintPiece(QPainter& g, const QString& text, qint64 fieldWidth, qint64 wrapWidth) {
  const QStringList parts = text.split(kBreak);
  if (parts.size() >= 2) {
    for (int i = 0; i < parts.size(); ++i) {
      PrintPiece(g, parts[i], fieldWidth, kNoWrap);
      if (i + 1 < parts.size()) PrintCR(g);
    }
    return;
  }
  PrintCursor& c = State();
  if (c.truncated) return;
  // Laid out in the direction of the whole line given, not of what is left of it when cut: a
  // Hebrew text cut to its number still reads to its "…" at its left, whichever way the view is
  // laid out; each line of a text broken into lines takes its own.
  const TextDirection direction(g, text);
  const qint64 savedLimit = c.limitX;
  if (fieldWidth >= 1) c.limitX = qint64(double(fieldWidth) + c.printX + 1);
  QString shown = text;
  qsizetype n = text.size();
  // Measured once per candidate: measuring lays the text out, which costs more than drawing it.
  double width = TextWidth(g, shown);
  // Reaching the limit counts as too wide; "…" alone is drawn even when it does not fit.
  while (n >= 1 && width + c.printX >= double(c.limitX)) {
    --n;
    shown = text.left(n) + kEllipsis;
    width = TextWidth(g, shown);
    if (fieldWidth < 0) c.truncated = true;
  }
  DrawText(g, shown, c.printX, c.printY, wrapWidth);
  c.printX += width;
  c.limitX = savedLimit;
}

void PrintStyled(QPainter& g, const QString& text, qint64 width, bool wrap, bool bold, bool italic) {
  QFont font = g.font();
  font.setBold(bold);
  font.setItalic(italic);
  g.setFont(font);
  if (wrap) {
    PrintPiece(g, text, -1, width);
  } else {
    PrintPiece(g, text, width, kNoWrap);
  }
}
}  // namespace

const PrintCursor& Cursor() { return State(); }

Clip::Clip(QPainter& painter, const QRectF& rect) : mPainter(painter) {
  mPainter.save();
  mPainter.translate(rect.topLeft());
  mPainter.setClipRect(QRectF(0, 0, rect.width(), rect.height()), Qt::IntersectClip);
}

Clip::~Clip() { mPainter.restore(); }

TextDirection::TextDirection(QPainter& painter, const QString& text)
    : mPainter(painter), mWas(painter.layoutDirection()) {
  painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

TextDirection::~TextDirection() { mPainter.setLayoutDirection(mWas); }

void DrawCenteredCircle(QPainter& g, qint64 x, qint64 y, qint64 radius) {
  g.save();
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QRectF(double(x - radius), double(y - radius), double(2 * radius), double(2 * radius)));
  g.restore();
}

void FillCenteredCircle(QPainter& g, qint64 x, qint64 y, qint64 radius) {
  QPainterPath path;
  path.addEllipse(QRectF(double(x - radius), double(y - radius), double(2 * radius), double(2 * radius)));
  g.fillPath(path, g.pen().color());
}

qint64 DrawCenteredString(QPainter& g, const QString& text, qint64 x, qint64 y) {
  const qint64 width = qint64(TextWidth(g, text));
  g.drawText(QPointF(double(x) - double(width) / 2, double(y)), text);
  return width / 2;
}

qint64 DrawFullyCenteredString(QPainter& g, const QString& text, qint64 x, qint64 y) {
  const QFontMetricsF metrics(g.font());
  const qint64 width = qint64(TextWidth(g, text));
  g.drawText(QPointF(double(x) - double(width) / 2, double(y) + metrics.ascent() - metrics.height() / 2), text);
  return width / 2;
}

QRectF OffsetCopy(const QRectF& rect, const QPointF& offset) { return rect.translated(offset); }

void TilePicture(QPainter& g, const QPixmap& picture) {
  if (picture.width() <= 0 || picture.height() <= 0) return;
  QRectF area(0, 0, g.device()->width(), g.device()->height());
  if (g.hasClipping()) area = g.clipBoundingRect();
  const double width = area.right();
  const double height = area.bottom();
  for (int y = 0; height > y; y += picture.height()) {
    for (int x = 0; width > x; x += picture.width()) g.drawPixmap(x, y, picture);
  }
}

void PrintOrigin(QPainter&, qint64 x, qint64 y, qint64 width) {
  PrintCursor& c = State();
  c.originX = c.printX = double(x);
  c.originY = c.printY = double(y);
  c.limitX = x + width;
  c.truncated = false;
}

void PrintSpace(QPainter&, qint64 pixels) { State().printX += double(pixels); }

void Print(QPainter& g, const QString& text, qint64 width, bool wrap) { PrintStyled(g, text, width, wrap, false, false); }
void PrintBold(QPainter& g, const QString& text, qint64 width, bool wrap) { PrintStyled(g, text, width, wrap, true, false); }
void PrintItalic(QPainter& g, const QString& text, qint64 width, bool wrap) {
  PrintStyled(g, text, width, wrap, false, true);
}

}  // namespace GraphicsExtensions

namespace Polygons {
namespace {
QPainterPath Closed(std::initializer_list<QPointF> points) {
  QPainterPath path;
  auto it = points.begin();
  path.moveTo(*it);
  for (++it; it != points.end(); ++it) path.lineTo(*it);
  return path;
}
}  // namespace

QPainterPath MenuTriangle(qint64 x, qint64 y) {
  const double X = double(x), Y = double(y);
  return Closed({{X - 4, Y - 3}, {X, Y + 3}, {X + 4, Y - 3}, {X - 4, Y - 3}});
}

QPainterPath PlaybackDiamond() { return Closed({{16, 30}, {30, 16}, {16, 2}, {2, 16}, {16, 30}}); }

QPainterPath PlaybackTriangle(qint64 x, qint64 y) {
  const double X = double(x), Y = double(y);
  return Closed({{X - 4, Y - 5}, {X + 6, Y}, {X - 4, Y + 5}, {X - 4, Y - 5}});
}

QPainterPath PlaybackTriangleBorder(qint64 x, qint64 y) {
  const double X = double(x), Y = double(y);
  return Closed({{X - 5, Y - 7}, {X + 8, Y}, {X - 5, Y + 7}, {X - 5, Y - 7}});
}
}  // namespace Polygons
