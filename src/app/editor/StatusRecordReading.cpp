#include "editor/StatusRecordReading.h"

#include <QStringList>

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
  reading.processesStopped = (status.processesRunning() & mask) != mask;
  reading.logMessages = status.logCount() > 0;
  return reading;
}

QString StatusRecordReading::ProcessesStoppedText() {
  return QStringLiteral("A process the controller should run is not running.");
}

QString StatusRecordReading::LogMessagesText() {
  return QStringLiteral("The controller's message indicator is set: its system log holds messages.");
}

QString StatusRecordReading::WarningText() const {
  QStringList lines;
  if (processesStopped) lines << ProcessesStoppedText() + QStringLiteral(" See Status \u203A CPU Info.");
  if (logMessages) lines << LogMessagesText() + QStringLiteral(" See Status \u203A System Log.");
  return lines.join(QLatin1Char('\n'));
}

QList<quint8> StatusRecordReading::WindowModuleMap(bool showIsActive) const {
  if (showIsActive && moduleTableValid) return moduleMap;
  return QList<quint8>(8, 0xF0);
}
