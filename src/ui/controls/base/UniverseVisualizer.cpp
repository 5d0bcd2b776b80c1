#include "UniverseVisualizer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ColorExtensions.h"

namespace {

constexpr qsizetype kChannels = 512;
constexpr int kBaseline = 36;  // bottom row of bars and swatches
constexpr int kSwatchTop = 4;
constexpr int kSwatchHeight = 33;
constexpr qsizetype kNarrowFrom = 510;  // swatches from here on are cut to stay inside the frame

qsizetype ChannelsPerPixel(UniverseVisualizer::DisplayType mode) {
  switch (mode) {
    case UniverseVisualizer::DisplayType::Bars:
      return 1;
    case UniverseVisualizer::DisplayType::RGB:
      return 3;
    case UniverseVisualizer::DisplayType::RGBW:
    case UniverseVisualizer::DisplayType::RGBA:
      return 4;
    case UniverseVisualizer::DisplayType::RGBAW:
      return 5;
  }
  return 0;
}

QColor PixelColour(UniverseVisualizer::DisplayType mode, const qint64 c[5]) {
  switch (mode) {
    case UniverseVisualizer::DisplayType::RGBW:
      return ColorExtensions::RGBWToColor(c[0], c[1], c[2], c[3]);
    case UniverseVisualizer::DisplayType::RGBA:
      return ColorExtensions::RGBAToColor(c[0], c[1], c[2], c[3]);
    case UniverseVisualizer::DisplayType::RGBAW:
      return ColorExtensions::RGBAWToColor(c[0], c[1], c[2], c[3], c[4]);
    default:
      return QColor(int(c[0]), int(c[1]), int(c[2]));
  }
}

}  // namespace

UniverseVisualizer::UniverseVisualizer(QWidget* parent) : QWidget(parent) {}

void UniverseVisualizer::setData(const QByteArray& data) {
  mData = data;
  update();
}

void UniverseVisualizer::setMode(DisplayType mode) {
  mMode = mode;
  update();
}

void UniverseVisualizer::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const QRect strip(0, 2, 516, 37);
  g.fillRect(strip, ColorExtensions::UIColor(2));
  g.setPen(ColorExtensions::UIColor(42));
  g.setBrush(Qt::NoBrush);
  g.drawRect(strip.adjusted(0, 0, -1, -1));
  const QColor label = ColorExtensions::UIColor(22);
  g.setPen(label);

  const qsizetype count = std::min(mData.size(), kChannels);
  const qsizetype perPixel = ChannelsPerPixel(mMode);
  if (count == 0 || perPixel == 0) return;
  int x = 2;

  if (mMode == DisplayType::Bars) {
    // A bar runs from the baseline up to the row that holds value / 8; a silent channel keeps
    // its one-pixel foot, so the strip shows which channels were received.
    for (qsizetype i = 0; i < count; ++i, ++x) {
      const int top = int(std::floor(kBaseline - double(quint8(mData[i])) / 8.0));
      g.fillRect(x, top, 1, kBaseline - top + 1, label);
    }
    return;
  }

  // Every channel belongs to a swatch: a short last pixel is drawn with its missing levels at 0.
  for (qsizetype off = 0; off < count; off += perPixel, x += int(perPixel)) {
    qint64 levels[5] = {0, 0, 0, 0, 0};
    for (qsizetype j = 0; j < perPixel && off + j < count; ++j) levels[j] = quint8(mData[off + j]);
    int width = mMode == DisplayType::RGB ? 3 : int(perPixel);
    if (off >= kNarrowFrom && (mMode == DisplayType::RGB || mMode == DisplayType::RGBAW)) width = 2;
    g.fillRect(x, kSwatchTop, width, kSwatchHeight, PixelColour(mMode, levels));
  }
}
