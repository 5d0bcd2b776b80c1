#pragma once
// The rounded "pill" of the value buttons that summarise a value as one line of text: its width
// follows the text, it never grows past the control, and the text is cut with "…" to fit.
#include <QColor>
#include <QString>

class QPainter;

namespace PillDrawing {
// The pill for a text in the painter's font: the text's width plus 20, or the control's whole
// width when the control is narrower.
int PillWidth(const QPainter& g, const QString& text, int controlWidth);
// Fills the rounded rectangle (0, 0, width, height) with corners of the given diameter and
// outlines it.
void DrawPill(QPainter& g, int width, int height, int corner, const QColor& fill, const QColor& border);
// The text cut to width - 16 and drawn from x = 8, its line centred in the height.
void DrawPillText(QPainter& g, const QString& text, int width, int height, const QColor& colour);
}  // namespace PillDrawing
