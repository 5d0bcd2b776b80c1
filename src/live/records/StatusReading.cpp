#include "StatusReading.h"

#include <bit>

#include "catalogue/DeviceExtensions.h"
#include "live/LiveRecords.h"

std::optional<StatusReading> StatusReading::Read(const QByteArray& record) {
  using LiveRecords::SystemStatus;
  if (record.size() < SystemStatus::kSize) return std::nullopt;
  const SystemStatus status(record);
  if (status.length() < quint32(SystemStatus::kSize)) return std::nullopt;
  StatusReading reading;
  reading.boardID = status.statusWord();
  reading.debugFlags = status.debugFlags();
  reading.logRevision = status.logRevision();
  reading.logCount = status.logCount();
  reading.processesRunning = status.processesRunning();
  reading.processesExpected = status.processesExpected();
  return reading;
}

bool StatusReading::cpuWarning() const {
  const quint32 mask = processesExpected == 0 ? 0xFFF : processesExpected;
  return (mask & processesRunning) != mask;
}

bool StatusReading::generation3() const { return DeviceExtensions::IsVestro3(boardID); }

std::array<std::optional<StatusReading::Light>, StatusReading::kProcessCount> StatusReading::Lights() const {
  std::array<std::optional<Light>, kProcessCount> lights;
  const auto lightOf = [this](quint32 bit) {
    if (!(processesExpected & bit)) return Light::NotReported;
    return (processesRunning & bit) ? Light::Running : Light::Stopped;
  };
  for (int row = 0; row < kProcessCount; ++row) {
    const quint32 bit = 1u << row;
    if (row == 2 && !(processesExpected & bit) && (processesExpected & 0x2000)) {
      lights[row] = lightOf(0x2000);
    } else if (row == 6 && !(processesExpected & bit)) {
      lights[row] = std::nullopt;
    } else {
      lights[row] = lightOf(bit);
    }
  }
  return lights;
}

namespace {
struct ProcessRow {
  const char* caption;
  const char* generation3Caption;  // nullptr: the same; "": hidden
  const char* name;
  const char* generation3Name;
};
const ProcessRow kProcessRows[StatusReading::kProcessCount] = {
    {"Talvic Parser", nullptr, "(vs)", nullptr},
    {"Fade Engine", nullptr, "(vsfaded)", nullptr},
    {"Front-Panel UI", "GUI Application", "(vsfpuid)", "(vsui)"},
    {"System Bus", "I/O Coprocessor", "(vsi2cd)", "(vsiod)"},
    {"Stream Recorder", nullptr, "(vsstreamd)", nullptr},
    {"Network Daemon", nullptr, "(vsnetd)", nullptr},
    {"Serial Port Driver", "", "(vsportd)", nullptr},
    {"Show Database", nullptr, "(vsshowd)", nullptr},
    {"Timer Server", nullptr, "(vstimerd)", nullptr},
    {"Event Server", nullptr, "(vstriggerd)", nullptr},
    {"Timecode Processor", nullptr, "(vsltcd)", nullptr},
    {"Pavilo Server", nullptr, "(vswsd)", nullptr},
    {"JavaScript Server", nullptr, "(vsjsd)", nullptr},
};
}  // namespace

QString StatusReading::Caption(int row) const {
  if (row < 0 || row >= kProcessCount) return {};
  const ProcessRow& entry = kProcessRows[row];
  return QString::fromUtf8(generation3() && entry.generation3Caption ? entry.generation3Caption : entry.caption);
}

QString StatusReading::ProcessName(int row, bool generation3) {
  if (row < 0 || row >= kProcessCount) return {};
  const ProcessRow& entry = kProcessRows[row];
  return QString::fromUtf8(generation3 && entry.generation3Name ? entry.generation3Name : entry.name);
}

QString StatusReading::DebugCaption() const {
  if (debugFlags == 0) return QStringLiteral("Enable Debug Mode");
  return QStringLiteral("Debugging Mode (%1)").arg(std::popcount(debugFlags));
}

QColor ProcessLightColor(std::optional<StatusReading::Light> light) {
  if (!light) return QColor(0x666666);
  switch (*light) {
    case StatusReading::Light::Running:
      return QColor(0x00FF44);
    case StatusReading::Light::Stopped:
      return QColor(0xFF0022);
    case StatusReading::Light::NotReported:
      return QColor(0x7A7A7A);
  }
  return QColor(0x666666);
}
