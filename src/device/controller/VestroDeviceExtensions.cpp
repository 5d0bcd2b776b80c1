#include "controller/VestroDeviceExtensions.h"

#include <algorithm>
#include <initializer_list>

#include "catalogue/DeviceExtensions.h"

namespace VestroDeviceExtensions {
namespace {
struct PortTypeEntry {
  qint64 type;
  const char* line1;
  const char* line2;
  const char* thumbnail;
  bool dmx;
  bool station;
  quint8 moduleID;
};

constexpr PortTypeEntry kPortTypes[] = {
    {0, "Empty", "", "Port_Mod_Blank", false, false, 255},
    {1, "Terminal", "Block", "Port_Terminals", true, false, 136},
    {2, "RJ45", "", "Port_RJ45", true, false, 137},
    {10, "5-Pin XLR", "Female", "Port_Mod_X5F", true, false, 14},
    {11, "5-Pin XLR", "Male", "Port_Mod_X5M", true, false, 15},
    {12, "3-Pin XLR", "Female", "Port_Mod_X3F", true, false, 12},
    {13, "3-Pin XLR", "Male", "Port_Mod_X3M", true, false, 13},
    {14, "Terminal", "Block", "Port_Mod_Terminal", true, false, 8},
    {15, "EtherCON", "RJ45", "Port_Mod_RJ45", true, false, 9},
    {20, "8 Channel", "I/O Module", "Port_Mod_IO8", false, false, 4},
    {21, "Quad Relay", "Module", "Port_Mod_RELAY4", false, false, 5},
    {22, "RS-232", "Module", "Port_Mod_RS232", false, false, 2},
    {23, "RS-485", "Module", "Port_Mod_RS485", false, false, 240},
    {24, "MIDI", "Module", "Port_Mod_MIDI", false, false, 3},
    {30, "5 Wire", "Station Bus", "Port_Mod_SBUS", false, true, 1},
    {31, "2 Wire", "Station Bus", "Port_Mod_SBUS", false, true, 7},
    {40, "Pixel", "Driver", "Port_Mod_Unknown", false, false, 240},
};
// Every type not listed above, -1 included.
constexpr PortTypeEntry kUnknownPortType = {-1, "Unknown", "", "Port_Mod_Unknown", false, false, 240};

const PortTypeEntry& PortTypeOf(qint64 type) {
  for (const PortTypeEntry& entry : kPortTypes) {
    if (entry.type == type) return entry;
  }
  return kUnknownPortType;
}

struct ModuleEntry {
  quint8 moduleID;
  qint64 type;
};

constexpr ModuleEntry kModules[] = {{1, 30},  {2, 22},  {3, 24},  {4, 20},  {5, 21},  {7, 31},  {8, 14},  {9, 15},
                                    {10, 23}, {12, 12}, {13, 13}, {14, 10}, {15, 11}, {136, 1}, {137, 2}, {255, 0}};

bool Contains(std::initializer_list<qint64> list, qint64 value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

enum class PortModel { None, Vestro2Modules, Vestro2Terminal, Vestro3Modules, Vestro3RJ45 };

// The port-relevant kind of a controller model, told by family and bits 4 to 7.
PortModel PortModelOf(qint64 modelID) {
  const qint64 bits = modelID & 0xF0;
  if (DeviceExtensions::IsVestro2(modelID)) {
    if (bits == 0xA0 || bits == 0xB0) return PortModel::Vestro2Modules;
    if (bits == 0xD0 || bits == 0xE0) return PortModel::Vestro2Terminal;
  } else if (DeviceExtensions::IsVestro3(modelID)) {
    if (bits == 0x10 || bits == 0xA0 || bits == 0xB0) return PortModel::Vestro3Modules;
    if (bits == 0x50 || bits == 0x70) return PortModel::Vestro3RJ45;
  }
  return PortModel::None;
}
}  // namespace

qint64 ConvertModuleIDToPortType(quint8 moduleID) {
  for (const ModuleEntry& entry : kModules) {
    if (entry.moduleID == moduleID) return entry.type;
  }
  return kPortTypeUnknown;
}

quint8 ConvertPortTypeToModuleID(qint64 portType) { return PortTypeOf(portType).moduleID; }

bool DoesPortTypeMatchModuleID(qint64 portType, qint64 moduleID) {
  if (Contains({1, 8, 9, 10, 12, 13, 14, 15, 136, 137}, moduleID)) {
    return Contains({1, 2, 10, 11, 12, 13, 14, 15, 23, 30}, portType);
  }
  switch (moduleID) {
    case 2:
    case 130:
      return portType == 22;
    case 3:
      return portType == 24;
    case 4:
      return portType == 20;
    case 5:
      return portType == 21;
    case 7:
      return portType == 31;
    case kModuleUnknown:
      return true;
    case kModuleEmptySlot:
      return portType == kPortTypeEmpty;
    default:
      return false;
  }
}

qint64 GetDefaultPortTypeFromID(qint64 modelID) {
  switch (PortModelOf(modelID)) {
    case PortModel::Vestro2Terminal:
      return 1;
    case PortModel::Vestro3RJ45:
      return 2;
    default:
      return kPortTypeEmpty;
  }
}

QList<qint64> GetValidPortTypesFromID(qint64 modelID) {
  switch (PortModelOf(modelID)) {
    case PortModel::Vestro2Modules:
      return {0, 15, 14, 12, 13, 10, 11};
    case PortModel::Vestro2Terminal:
      return {1};
    case PortModel::Vestro3Modules:
      return {0, 15, 14, 12, 13, 10, 11, 20, 24, 21, 22, 23, 31, 30};
    case PortModel::Vestro3RJ45:
      return {2};
    case PortModel::None:
      break;
  }
  return {};
}

bool IsDeviceModuleBased(qint64 modelID) {
  const PortModel kind = PortModelOf(modelID);
  return kind == PortModel::Vestro2Modules || kind == PortModel::Vestro3Modules;
}

void GetPortTypeLabels(qint64 portType, QString& line1, QString& line2) {
  const PortTypeEntry& entry = PortTypeOf(portType);
  line1 = QLatin1String(entry.line1);
  line2 = QLatin1String(entry.line2);
}

QString GetPortTypeThumbnail(qint64 portType) { return QLatin1String(PortTypeOf(portType).thumbnail); }

bool IsPortTypeDMX(qint64 portType) { return PortTypeOf(portType).dmx; }

bool IsPortTypeStation(qint64 portType) { return PortTypeOf(portType).station; }

QString DMXRateText(qint64 code) {
  static const char* const kRates[kDMXRateCount] = {"40Hz", "38Hz", "35Hz", "30Hz", "20Hz"};
  return QLatin1String(kRates[code > 0 && code < kDMXRateCount ? code : 0]);
}

}  // namespace VestroDeviceExtensions
