#include "FrontPanelRecords.h"

#include <QtEndian>

#include "controller/VestroDeviceExtensions.h"
#include "live/LiveRecords.h"

std::optional<FrontPanelReading> FrontPanelReading::Read(const QByteArray& record) {
  using LiveRecords::FrontPanelInfo;
  if (record.size() < FrontPanelInfo::kSize) return std::nullopt;
  const FrontPanelInfo info(record);
  if (info.length() < quint32(FrontPanelInfo::kSize)) return std::nullopt;
  FrontPanelReading reading;
  for (qsizetype i = 0; i < 12; ++i) reading.indicators[size_t(i)] = info.pcbIndicators(i);
  reading.lcd = info.lcdData();
  reading.backlight = info.backlight();
  reading.portCount = info.indicatorCount();
  return reading;
}

QByteArray FrontPanelRecords::Picture(const QByteArray& record) {
  if (record.size() < 16) return {};
  const quint32 length = qFromBigEndian<quint32>(record.constData() + 4);
  if (length < 16) return {};
  return record.mid(16, qsizetype(std::min<quint64>(length, quint64(record.size()))) - 16);
}

QStringList FrontPanelRecords::PortLabels(quint16 boardID) {
  QStringList labels;
  const bool modules = VestroDeviceExtensions::IsDeviceModuleBased(boardID);
  const bool splitPorts = (boardID & 0xF0) == 0xE0;
  static const char* const kSplitNames[4] = {"DMX Input 1", "DMX Output 1", "DMX Input 2", "DMX Output 2"};
  for (int port = 0; port < 8; ++port) {
    const QChar letter(QLatin1Char(char('A' + port)));
    if (modules || (splitPorts && port >= 4))
      labels << QStringLiteral("Module ") + letter;
    else if (splitPorts)
      labels << QLatin1String(kSplitNames[port]);
    else
      labels << QStringLiteral("DMX Port ") + letter;
  }
  return labels;
}
