#pragma once
// The message an empty list shows in place of rows, in one style for the navigator's lists and the
// editors' lists alike: bold italic lines on a pale green rounded band near the top of the list.
#include <QString>

class QWidget;

namespace ListBanner {
// Paints on the list's viewport; the text is shaded to stay readable on the band. Each line is cut
// with "…" to the band's width.
void Paint(QWidget& viewport, const QString& firstLine, const QString& secondLine);
// The same band for a list's empty text: its lines ("\n" between them) wrapped to the band's width,
// the band as tall as they need.
void PaintText(QWidget& viewport, const QString& text);
// How many lines PaintText shows the text in on the viewport as it is now.
int TextLines(const QWidget& viewport, const QString& text);
// The least width of a viewport on which PaintText shows the text in at most `lines` lines (its
// lines whole where it has fewer).
int WidthForLines(const QWidget& viewport, const QString& text, int lines);
}  // namespace ListBanner
