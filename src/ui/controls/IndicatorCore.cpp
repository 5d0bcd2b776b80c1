#include "IndicatorCore.h"

#include <QPainter>

#include "base/GraphicsExtensions.h"

namespace IndicatorCore {
namespace {
const QColor kRing(0x33, 0x33, 0x33);
}  // namespace

// Both forms draw smoothed circles: a lamp is a few pixels across, where stair-stepped edges show.
void DrawLED(QPainter& painter, const QColor& colour) {
  const int width = painter.device()->width();
  const int height = painter.device()->height();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The 2-pixel ring lies inside the area, over the lamp's edge.
  const QRectF ring(1, 1, width - 2, height - 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(ring);
  painter.setPen(QPen(kRing, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(ring);
  painter.restore();
}

void DrawLED(QPainter& painter, const QColor& colour, double x, double y, double radius) {
  const qint64 cx = qint64(x), cy = qint64(y), r = qint64(radius);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 2));
  GraphicsExtensions::FillCenteredCircle(painter, cx, cy, r - 1);
  painter.setPen(QPen(kRing, 2));
  GraphicsExtensions::DrawCenteredCircle(painter, cx, cy, r);
  painter.restore();
}

bool GetLEDFlashState(quint8 flashType, qint64 step) {
  switch (flashType) {
    case 1:
      return step >= 0 && step <= 3;
    case 2:
      return step == 0 || step == 1 || step == 4 || step == 5;
    case 3:
      return step == 0 || step == 2 || step == 4 || step == 6;
    case 4:
      return step != 5 && step != 7;
    default:
      return true;
  }
}

void GetLEDInfoFromPCBValue(quint8 value, QColor& onColour, QColor& offColour, quint8& flashType) {
  const QColor red(0xFF0022), green(0x00FF44), yellow(0xFFFF22), blue(0x0066FF), magenta(0xFF22FF), cyan(0x22FFFF),
      white(0xFFFFFF), unlit(0x181818);
  struct Entry {
    QColor on;
    QColor off;
    quint8 flash;
  };
  Entry entry{QColor(0x804000), unlit, 0};
  switch (value) {
    case 0:
      entry = {unlit, unlit, 0};
      break;
    case 1:
      entry = {red, unlit, 0};
      break;
    case 2:
      entry = {red, unlit, 3};
      break;
    case 3:
      entry = {red, unlit, 1};
      break;
    case 4:
      entry = {green, unlit, 0};
      break;
    case 5:
      entry = {yellow, unlit, 0};
      break;
    case 6:
      entry = {yellow, green, 3};
      break;
    case 7:
      entry = {yellow, green, 1};
      break;
    case 8:
      entry = {green, unlit, 3};
      break;
    case 9:
      entry = {yellow, red, 3};
      break;
    case 10:
      entry = {yellow, unlit, 3};
      break;
    case 12:
      entry = {green, unlit, 1};
      break;
    case 13:
      entry = {yellow, red, 1};
      break;
    case 15:
      entry = {yellow, unlit, 1};
      break;
    case 16:
      entry = {blue, unlit, 0};
      break;
    case 17:
      entry = {magenta, unlit, 0};
      break;
    case 18:
      entry = {magenta, blue, 3};
      break;
    case 19:
      entry = {magenta, blue, 1};
      break;
    case 20:
      entry = {cyan, unlit, 0};
      break;
    case 21:
      entry = {white, unlit, 0};
      break;
    case 32:
      entry = {blue, unlit, 3};
      break;
    case 34:
      entry = {magenta, unlit, 3};
      break;
    case 40:
      entry = {cyan, unlit, 3};
      break;
    case 42:
      entry = {white, unlit, 3};
      break;
    case 48:
      entry = {blue, unlit, 1};
      break;
    case 51:
      entry = {magenta, unlit, 1};
      break;
    case 60:
      entry = {cyan, unlit, 1};
      break;
    case 63:
      entry = {white, unlit, 1};
      break;
    default:
      break;
  }
  onColour = entry.on;
  offColour = entry.off;
  flashType = entry.flash;
}

}  // namespace IndicatorCore
