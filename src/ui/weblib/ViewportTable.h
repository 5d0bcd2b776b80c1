#pragma once
// The common display sizes the viewport chooser offers: seven aspect ratios, each with its
// devices, a suggested viewport and the native resolutions, stored in landscape form.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace ViewportTable {

// The rows as stored: aspect, devices, viewport, native resolutions, separated by tabs.
QStringList Rows();

// The aspect column as a ratio ("1.778" is "16:9"); any other value is shown as it is.
QString RatioText(const QString& aspect);

// Every "WIDTHxHEIGHT" of three to five digits each turned round ("1024x768" is "768x1024").
QString SwapOrientation(const QString& text);

// Whether a stored row passes the search text (empty passes; letter case is ignored).
bool Matches(const QString& row, const QString& search);

// The width and height of the first "WIDTHxHEIGHT" in a viewport text.
std::optional<std::pair<int, int>> ParseViewport(const QString& text);

}  // namespace ViewportTable
