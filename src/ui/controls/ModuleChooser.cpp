#include "ModuleChooser.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "ColorExtensions.h"
#include "IndicatorCore.h"
#include "PlatformFonts.h"
#include "ResourcePictures.h"
#include "StringExtensionsTruncate.h"
#include "controller/VestroDeviceExtensions.h"
#include "VestroUIHelpersDrawing.h"
#include "base/GraphicsExtensions.h"

namespace {
constexpr qint64 kSelectedText = 0;
constexpr qint64 kLabel = 22;
// Room kept free at each side of a tile's labels, and the smallest label that still reads.
constexpr double kLabelInset = 3;
constexpr int kSmallestLabelPixels = 9;
}  // namespace

ModuleChooser::ModuleChooser(QWidget* parent) : QWidget(parent) {}

void ModuleChooser::setSelectedIndex(int index) {
  mSelectedIndex = index;
  update();
}

void ModuleChooser::LayoutModules() {
  button.clear();
  if (moduleCount <= 0) return;
  const double gap = double(VestroUIHelpers::Pin(width() / 64, 4, 16));
  const double tileWidth = (width() - gap * (moduleCount - 1)) / moduleCount;
  for (int i = 0; i < moduleCount; ++i) {
    const double left = i * (tileWidth + gap);
    button.append(QRectF(QPointF(left, 0), QPointF(left + tileWidth, height())));
  }
}

int ModuleChooser::TileAt(const QPointF& point) const {
  for (int i = 0; i < button.size(); ++i) {
    const QRectF& tile = button[i];
    if (point.x() >= tile.left() && point.x() <= tile.right() && point.y() >= tile.top() && point.y() <= tile.bottom())
      return i;
  }
  return -1;
}

qint64 ModuleChooser::TypeOf(int tile) const {
  return tile < moduleType.size() ? qint64(moduleType[tile]) : VestroDeviceExtensions::kPortTypeUnknown;
}

void ModuleChooser::paintEvent(QPaintEvent*) {
  LayoutModules();
  QPainter painter(this);
  QFont letterFont = font();
  letterFont.setBold(true);
  letterFont.setPointSize(20);
  // One label font for every tile, narrowed or made smaller until the longest line fits a tile;
  // a line that still does not fit ends in an ellipsis.
  QFont labelFont = font();
  labelFont.setBold(true);
  labelFont.setPointSize(10);
  QString longest;
  for (int i = 0; i < button.size(); ++i) {
    QString first, second;
    VestroDeviceExtensions::GetPortTypeLabels(TypeOf(i), first, second);
    for (const QString& line : {first, second})
      if (QFontMetricsF(labelFont).horizontalAdvance(line) > QFontMetricsF(labelFont).horizontalAdvance(longest))
        longest = line;
  }
  const double room = button.isEmpty() ? 0 : button.front().width() - 2 * kLabelInset;
  labelFont = PlatformFonts::FittedToWidth(labelFont, longest, room, kSmallestLabelPixels);
  for (int i = 0; i < button.size(); ++i) {
    const QRectF& tile = button[i];
    const bool selected = mSelectedIndex == i;
    VestroUIHelpers::DrawPanelBackground(painter, int(tile.left()), int(tile.top()), int(tile.width()),
                                         int(tile.height()), selected, -1);
    // On the selection, the highlighted text's colour.
    painter.setPen(ColorExtensions::UIColor(selected ? kSelectedText : kLabel));
    const qint64 type = TypeOf(i);
    const double offset = type == VestroDeviceExtensions::kPortTypeEmpty ? 0 : 12;
    const double centreX = tile.center().x();

    painter.setFont(letterFont);
    GraphicsExtensions::DrawFullyCenteredString(painter, QString(QChar(u'A' + i)), int(centreX - offset), 18);
    if (type != VestroDeviceExtensions::kPortTypeEmpty && i < ledColors.size())
      IndicatorCore::DrawLED(painter, ledColors[i], centreX + 12, 18, 9);

    const QImage thumbnail = ResourcePictures::Picture(VestroDeviceExtensions::GetPortTypeThumbnail(type));
    if (!thumbnail.isNull())
      painter.drawImage(QPointF(centreX - thumbnail.width() / 2.0, tile.center().y() - thumbnail.height() / 2.0),
                        thumbnail);

    QString first, second;
    VestroDeviceExtensions::GetPortTypeLabels(type, first, second);
    painter.setFont(labelFont);
    const auto fitted = [&](const QString& line) {
      return StringExtensions::Truncate(line, painter.fontMetrics(), qint64(room));
    };
    if (second.isEmpty()) {
      GraphicsExtensions::DrawFullyCenteredString(painter, fitted(first), int(centreX), int(tile.bottom() - 18));
    } else {
      GraphicsExtensions::DrawFullyCenteredString(painter, fitted(first), int(centreX), int(tile.bottom() - 24));
      GraphicsExtensions::DrawFullyCenteredString(painter, fitted(second), int(centreX), int(tile.bottom() - 12));
    }
  }
}

void ModuleChooser::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const int index = TileAt(event->position());
  if (index < 0 || index == mSelectedIndex) return;
  setSelectedIndex(index);
  emit SelectionChanged(index);
}

void ModuleChooser::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  const int index = TileAt(event->position());
  if (index >= 0 && index == mSelectedIndex) emit DoublePressed(index);
}
