#include "editor/StatusRecordReading.h"

#include "live/LiveRecords.h"

std::optional<StatusRecordReading> StatusRecordReading::Read(const QByteArray& record) {
  using LiveRecords::SystemStatus;
  if (record.size() < SystemStatus::kSize) return std::nullopt;
  const SystemStatus status(record);
  if (status.length() < quint32(SystemStatus::kSize)) return std::nullopt;
  StatusRecordReading reading;
  reading.sdCardWriteError = (status.sdCardStatus() & 0x02) != 0;
  reading.moduleTableValid = (status.statusWord() & 0xF000) != 0;
  for (qsizetype i = 0; i < 8; ++i) reading.moduleMap << status.moduleMap(i);
  const quint32 mask = status.processesExpected() == 0 ? 0xFFF : status.processesExpected();
  reading.warning = (status.processesRunning() & mask) != mask || status.logCount() > 0;
  return reading;
}

QList<quint8> StatusRecordReading::WindowModuleMap(bool showIsActive) const {
  if (showIsActive && moduleTableValid) return moduleMap;
  return QList<quint8>(8, 0xF0);
}
