#pragma once
// What a port's type means for its other settings in "/show.cfg" ("dmx,ports,<n>,…"): a new type
// brings the port to that type's defaults, and the module sync sets every port to the type of the
// module its slot reports. Only the configuration tree changes; storing it is the page's Apply.
#include <QList>

#include "LibConfig.h"

namespace PortTypeRules {

// "dmx,ports,<port>," — the prefix of one port's settings.
QString PortPrefix(int port);

// Stores the new type and the settings that go with it; false (nothing written) when the port
// already has that type.
bool ChangePortType(LibConfig::Config& config, int port, qint64 newType);

// Sets each listed port whose slot reports a module to that module's port type. A slot not reported
// yet (240), and a module the catalogue has no port type for, leave the port as it is. Answers the
// ports that changed.
QList<int> ModuleSync(LibConfig::Config& config, const QList<quint8>& moduleMap, const QList<int>& listedPorts);

}  // namespace PortTypeRules
