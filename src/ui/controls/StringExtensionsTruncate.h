#pragma once
// The one text helper that needs a font: cutting a label to a pixel width.
#include <QFontMetrics>
#include <QString>
#include <QtGlobal>

namespace StringExtensions {
// The text when it fits `width` pixels in the font of `graphics`; otherwise the longest prefix
// that fits when followed by "…", with blanks before the "…" removed. When no character fits the
// answer is "…" alone. A painter passes painter.fontMetrics(), a widget its fontMetrics().
QString Truncate(const QString& text, const QFontMetrics& graphics, qint64 width);
}  // namespace StringExtensions
