#pragma once
// Drawing helpers every drawn control and cell painter uses on a QPainter: centred text and
// circles, tiling, and a small print cursor that prints runs of plain, bold and italic text one
// after the other on a line, cut with an ellipsis where the cell ends.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QString>

namespace GraphicsExtensions {

// The state of the print cursor, one for the whole application.
struct PrintCursor {
  double originX = 0;
  double originY = 0;  // baseline of the first line
  double printX = 0;   // where the next text starts
  double printY = 0;   // baseline of the current line
  qint64 limitX = 0;   // texts end before this x
  bool truncated = false;  // the current line was cut; later prints on it draw nothing
};
const PrintCursor& Cursor();

// Saves the painter, moves its origin to the rectangle's top-left corner and clips to the
// rectangle; the painter is restored when the scope ends.
class Clip {
 public:
  Clip(QPainter& painter, const QRectF& rect);
  ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;
  QPainter& Graphics() { return mPainter; }

 private:
  QPainter& mPainter;
};

// Lays out what the painter draws in the scope in the text's own reading direction, whatever the
// painter's (a view's): cut, the text's "…" stands where it reads to its end, at the right of a
// Latin text and at the left of a Hebrew one, in a view laid out either way. The text given is the
// whole one, before any cut: a Hebrew text cut to the number it begins with is still Hebrew. Where
// the text stands is the caller's. The painter's direction comes back when the scope ends.
class TextDirection {
 public:
  TextDirection(QPainter& painter, const QString& text);
  ~TextDirection();
  TextDirection(const TextDirection&) = delete;
  TextDirection& operator=(const TextDirection&) = delete;

 private:
  QPainter& mPainter;
  Qt::LayoutDirection mWas;
};

void DrawCenteredCircle(QPainter& g, qint64 x, qint64 y, qint64 radius);
void FillCenteredCircle(QPainter& g, qint64 x, qint64 y, qint64 radius);

// Draws the text centred on x with its baseline at y; answers half the whole-pixel text width.
qint64 DrawCenteredString(QPainter& g, const QString& text, qint64 x, qint64 y);
// The same, with the line box centred on y.
qint64 DrawFullyCenteredString(QPainter& g, const QString& text, qint64 x, qint64 y);

QRectF OffsetCopy(const QRectF& rect, const QPointF& offset);

// Covers the painter's area (its clip when it has one, else its device) with copies of the
// picture, row by row from the top-left corner. An empty picture draws nothing.
void TilePicture(QPainter& g, const QPixmap& picture);

void PrintOrigin(QPainter& g, qint64 x, qint64 y, qint64 width);
void PrintSpace(QPainter& g, qint64 pixels);
// Without wrap, a width of 1 or more is a field of that many pixels for this text alone; -1
// cuts at the line's limit and ends the line there. With wrap, the width is the wrap width.
void Print(QPainter& g, const QString& text, qint64 width = -1, bool wrap = false);
void PrintBold(QPainter& g, const QString& text, qint64 width = -1, bool wrap = false);
void PrintItalic(QPainter& g, const QString& text, qint64 width = -1, bool wrap = false);

}  // namespace GraphicsExtensions

namespace Polygons {
QPainterPath MenuTriangle(qint64 x, qint64 y);
QPainterPath PlaybackDiamond();
QPainterPath PlaybackTriangle(qint64 x, qint64 y);
QPainterPath PlaybackTriangleBorder(qint64 x, qint64 y);
}  // namespace Polygons
