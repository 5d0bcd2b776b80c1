#pragma once
// Pictures the program ships in its resources folder, looked up by name without extension
// ("LCD_5x8", "Port_RJ45"): "<name>.png" first, then "<name>.svg" rendered at its own size.
#include <QImage>
#include <QString>

namespace ResourcePictures {
// The picture, loaded on first demand and kept for the life of the program; a null image when
// no such file exists or it cannot be read (callers then draw nothing).
QImage Picture(const QString& name);
}  // namespace ResourcePictures
