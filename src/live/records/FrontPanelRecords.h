#pragma once
// The front panel's live records: FPIN (indicator bytes, the LCD's 80 characters, backlight and
// how many port lights the panel has) and FBUF (the touchscreen's picture from byte 16 to the
// record's length), and the names of the eight port lights by the controller's board id. A record
// shorter than its layout is not read.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct FrontPanelReading {
  std::array<quint8, 12> indicators{};
  QByteArray lcd;
  quint8 backlight = 0;
  quint8 portCount = 0;

  static std::optional<FrontPanelReading> Read(const QByteArray& record);
};

namespace FrontPanelRecords {
// The picture bytes of an FBUF record; empty when the record has none.
QByteArray Picture(const QByteArray& record);
// "Module A".., "DMX Input 1".. or "DMX Port A".. by the board id.
QStringList PortLabels(quint16 boardID);
}  // namespace FrontPanelRecords
