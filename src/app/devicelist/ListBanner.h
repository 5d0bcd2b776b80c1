#pragma once
// The message an empty navigator list shows in place of rows: two bold italic lines on a pale
// green rounded band near the top of the list.
#include <QString>

class QWidget;

namespace ListBanner {
// Paints on the list's viewport; the text is shaded to stay readable on the band.
void Paint(QWidget& viewport, const QString& firstLine, const QString& secondLine);
}  // namespace ListBanner
