#include "PortTypeRules.h"

#include "controller/VestroDeviceExtensions.h"

using VestroDeviceExtensions::IsPortTypeDMX;
using VestroDeviceExtensions::IsPortTypeStation;

namespace PortTypeRules {

namespace {
constexpr quint8 kNotReported = 240;

bool Among(qint64 value, std::initializer_list<qint64> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}
}  // namespace

QString PortPrefix(int port) { return QStringLiteral("dmx,ports,%1,").arg(port); }

bool ChangePortType(LibConfig::Config& config, int port, qint64 newType) {
  const QString prefix = PortPrefix(port);
  const qint64 old = config.GetIntValue(prefix + QStringLiteral("type"), -1);
  if (old == newType) return false;
  config.SetIntValue(prefix + QStringLiteral("type"), newType);
  auto set = [&](const char* key, qint64 value) { config.SetIntValue(prefix + QLatin1String(key), value); };
  auto remove = [&](std::initializer_list<const char*> keys) {
    for (const char* key : keys) config.RemoveValue(prefix + QLatin1String(key));
  };
  const bool wasDMX = IsPortTypeDMX(old);
  if (old != 0 && newType == 0) {
    remove({"channels", "direction", "hubID", "portID", "speed", "universe"});
  } else if (!wasDMX && Among(newType, {1, 2, 10, 12, 14, 15})) {
    set("direction", 2);
    set("universe", 1);
    set("speed", 0);
    remove({"channels", "hubID", "portID"});
  } else if (!wasDMX && Among(newType, {11, 13})) {
    set("direction", 1);
    set("universe", 1);
    remove({"channels", "hubID", "portID"});
  } else if (wasDMX && Among(newType, {10, 12})) {
    set("direction", 2);
    if (config.GetIntValue(prefix + QStringLiteral("speed"), -1) < 0) set("speed", 0);
  } else if (wasDMX && Among(newType, {11, 13})) {
    set("direction", 1);
    remove({"speed"});
  } else if (wasDMX && Among(newType, {1, 2, 14, 15})) {
    // A DMX connector for another: its universe and rate still hold.
  } else if (newType == 20) {
    set("direction", 20);
    remove({"hubID", "portID", "speed", "universe"});
  } else if (newType == 24) {
    set("direction", 24);
    remove({"channels", "hubID", "speed", "universe"});
  } else if (newType == 22) {
    set("direction", 22);
    remove({"channels", "hubID", "speed", "universe"});
  } else if (newType == 23) {
    set("direction", 23);
    remove({"channels"});
    set("portID", 0);
    remove({"hubID", "speed", "universe"});
  } else if (newType == 21) {
    set("direction", 21);
    remove({"hubID", "portID", "speed", "universe"});
  } else if (!IsPortTypeStation(old) && IsPortTypeStation(newType)) {
    set("direction", 30);
    set("hubID", 0);
    remove({"channels", "portID", "speed", "universe"});
  }
  return true;
}

QList<int> ModuleSync(LibConfig::Config& config, const QList<quint8>& moduleMap, const QList<int>& listedPorts) {
  QList<int> changed;
  for (int slot = 0; slot < 8 && slot < moduleMap.size(); ++slot) {
    const quint8 module = moduleMap[slot];
    if (module == kNotReported || !listedPorts.contains(slot)) continue;
    const qint64 target = VestroDeviceExtensions::ConvertModuleIDToPortType(module);
    // A module without a port type of its own would store "no type"; the port keeps the one it has.
    if (target < 0) continue;
    if (ChangePortType(config, slot, target)) changed.append(slot);
  }
  return changed;
}

}  // namespace PortTypeRules
