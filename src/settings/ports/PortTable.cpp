#include "PortTable.h"

#include <QStringList>
#include <algorithm>

#include "ShowConfig.h"
#include "ShowValueNotations.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/VestroDeviceExtensions.h"

namespace PortTable {

namespace {
constexpr int kPortTableTypeWidth = 120;
// The narrowest Port and Label columns that still show the port's name (a letter, or "DMX" over
// its role) whole beside its light, and a short label.
constexpr int kPortTableMinPortWidth = 60;
constexpr int kPortTableMinLabelWidth = 60;
// What a label whole leaves the Function column at least: a line of its details.
constexpr int kPortTableMinFunctionWidth = 60;
const QString kPortTableNewLine = QStringLiteral("\\n");

QString PortTableKey(qint64 port, const char* key) { return PortPath(port) + QLatin1String(key); }

// Only type 1 counts as available on the fixed terminals of a VM-3E (its ports 4 and up).
qint64 OnlyTypeOf(qint64 model, qint64 port) { return IsVM3E(model) && port >= 4 ? 1 : 0; }

MenuEntry TypeEntry(const QString& name, qint64 type, qint64 current) {
  return {MenuEntry::kType, QStringLiteral("    ") + name, type, type == current};
}

Runs TwoLines(const QString& title, const QString& label, const QString& value) {
  return {{title + kPortTableNewLine, true}, {label, false}, {value, true}};
}

// The module port a serial or MIDI port stands for, counted from 1 after `prefix` ("COM3"); a
// stored number outside the module's ports shows as the file holds it.
QString PortTableModulePort(const ShowConfig& config, qint64 port, const QString& prefix) {
  const StringConversions::FieldNumber id =
      config.GetFieldNumber(PortTableKey(port, ShowConfig::kPortIDKey), 0, ShowConfig::kModulePorts - 1, 0);
  return id.InRange() ? prefix + QString::number(id.value + 1) : *id.outside;
}

Runs ChannelDetails(const QString& name, qint64 mode, qint64 io, int detail) {
  Runs runs{{name + QStringLiteral(": "), false}};
  const QString number = QString::number(io) + kPortTableNewLine;
  auto word = [detail](const char* one, const char* three, const char* full) {
    return QLatin1String(detail == 1 ? one : detail == 3 ? three : full);
  };
  if (mode == 1)
    runs.append({word("C", "Con", "Contact ") + number, true});
  else if (mode == 2)
    runs.append({word("O", "Out", "Output ") + number, true});
  else
    runs.append({QStringLiteral("-") + kPortTableNewLine, false});
  return runs;
}

void DescribeDMXFunction(const ShowConfig& config, qint64 port, quint32 warnings, FunctionCell& cell) {
  cell.kind = FunctionCell::kText;
  cell.tinted = warnings & ShowConfig::kWarningDirectionNotForModel;
  if (warnings & ShowConfig::kWarningDirectionNotForModel)
    cell.warning = QStringLiteral("This port can not be set to this function");
  else if (warnings & ShowConfig::kWarningUniverseOutOfRange)
    cell.warning = QStringLiteral("This port is set to an invalid universe number");
  auto value = [&](const char* key, qint64 fallback) { return config.GetIntValue(PortTableKey(port, key), fallback); };
  const QString universe =
      config.GetFieldNumber(PortTableKey(port, "universe"), 1, ShowConfig::kMostUniverseEntries, 1).Shown();
  switch (value("direction", 0)) {
    case 0:
      cell.picture = QStringLiteral("Port_Function_None");
      cell.oneLine = true;
      cell.text = {{QStringLiteral("Off"), false}};
      return;
    case 1:
      cell.picture = QStringLiteral("Port_Function_DMX_Input");
      cell.text = TwoLines(QStringLiteral("DMX Input"), QStringLiteral("Universe: "), universe);
      return;
    case 2:
      cell.picture = QStringLiteral("Port_Function_DMX_Output");
      cell.text = TwoLines(QStringLiteral("DMX Output"), QStringLiteral("Universe: "), universe);
      cell.text.append(
          {{QStringLiteral(", Speed: "), false}, {VestroDeviceExtensions::DMXRateText(value("speed", -1)), true}});
      return;
    case 23:
      cell.picture = QStringLiteral("Port_Function_Serial");
      cell.text = TwoLines(QStringLiteral("RS-485"), QStringLiteral("Port: "),
                           PortTableModulePort(config, port, QStringLiteral("COM")));
      return;
    case 30: {
      const StringConversions::FieldNumber hub =
          config.GetFieldNumber(PortTableKey(port, "hubID"), 0, ShowConfig::kMostHubID, 0);
      cell.picture = QStringLiteral("Port_Function_Station");
      cell.text = TwoLines(QStringLiteral("Station Bus"), QStringLiteral("Hub ID: "),
                           hub.InRange() && hub.value == 0 ? QStringLiteral("Any") : hub.Shown());
      return;
    }
    default:
      cell.oneLine = true;
      cell.text = {{QStringLiteral("Unknown"), false}};
  }
}

void DescribeChannels(const ShowConfig& config, qint64 port, int channels, int divisor, bool relay, int cellWidth,
                      int leastColumn, FunctionCell& cell) {
  cell.kind = FunctionCell::kChannels;
  cell.picture = relay ? QStringLiteral("Port_Function_Relay") : QStringLiteral("Port_Function_IO");
  cell.columnWidth = std::max(leastColumn, cellWidth / divisor);
  // The words' lengths step up with the room beyond the shortest words' (32 px in the design).
  const int detail = ChannelDetailLevel(cell.columnWidth * 32 / std::max(1, leastColumn));
  // The columns the cell holds whole, the first always; the channels after them go to the tooltip,
  // as a column cut to its channel's number says nothing of it.
  const int room = cellWidth - kFunctionTextLeft - kFunctionMarkerRoom;
  const int shown = std::max(1, room / cell.columnWidth);
  QStringList rest;
  for (int column = 0; column * 2 < channels; ++column) {
    Runs lines;
    for (int channel = column * 2; channel < column * 2 + 2; ++channel) {
      const QString prefix = PortPath(port) + QStringLiteral("channels,%1,").arg(channel);
      const qint64 mode = config.GetIntValue(prefix + QStringLiteral("mode"), 0);
      const qint64 io = config.GetIntValue(prefix + QStringLiteral("io"), 1);
      auto details = [&](int level) {
        return relay ? RelayChannelDetails(channel, mode, io, level) : IOChannelDetails(channel, mode, io, level);
      };
      if (column < shown) {
        lines += details(detail);
      } else {
        QString line;
        for (const Run& run : details(10)) line += run.text;
        rest << line.remove(kPortTableNewLine).trimmed();
      }
    }
    if (column < shown) cell.columns.append(lines);
  }
  cell.tooltip = rest.join(u'\n');
}
}  // namespace

const QList<CatalogueEntry>& Catalogue() {
  static const QList<CatalogueEntry> entries{
      {0, "Empty"},
      {1, "Fixed Terminal Block"},
      {2, "Fixed RJ45 Jack"},
      {10, "DMX 5-pin XLR Female"},
      {11, "DMX 5-pin XLR Male"},
      {12, "DMX 3-pin XLR Female"},
      {13, "DMX 3-pin XLR Male"},
      {14, "DMX Terminal Block"},
      {15, "DMX Ethercon RJ45"},
      {20, "8 Channel I/O Module"},
      {24, "MIDI Module"},
      {21, "Quad Relay Module"},
      {22, "RS-232 Module"},
      {23, "RS-485 Module"},
      {31, "2 Wire Station Bus Module"},
      {30, "5 Wire Station Bus Module"},
  };
  return entries;
}

QString PortLetter(qint64 port) { return QString(QChar(char16_t(65 + std::clamp<qint64>(port, 0, 0xFFFF - 65)))); }

QString PortPath(qint64 port) { return QStringLiteral("dmx,ports,%1,").arg(port); }

qint64 PhysicalPorts(qint64 model) { return std::max<qint64>(0, DeviceExtensions::GetPortCountFromID(model)); }

bool IsVM3E(qint64 model) { return DeviceExtensions::IsVestro3(model) && (model & 0xF0) == 0xB0; }

QList<Row> Rows(qint64 model, qint64 configuredPorts) {
  const qint64 physical = PhysicalPorts(model);
  QList<Row> rows;
  for (qint64 port = 0; port < physical; ++port) {
    if (port == 4 && IsVM3E(model)) rows.append({QStringLiteral(" "), kFixedHeader});
    rows.append({QStringLiteral(" "), port});
  }
  if (configuredPorts > physical) {
    rows.append({QStringLiteral("-"), kVirtualHeader});
    for (qint64 port = physical; port < configuredPorts; ++port) rows.append({QStringLiteral(" "), port});
  }
  return rows;
}

QString Title(qint64 model) {
  if (model == 0) return QStringLiteral("Port/Module Settings");
  return VestroDeviceExtensions::IsDeviceModuleBased(model) ? QStringLiteral("Module Settings")
                                                            : QStringLiteral("DMX Port Settings");
}

Columns Layout(int listWidth, const Needs& needs) {
  Columns c;
  const int usable = listWidth - 30;
  // The Type column is as wide as its words, its design width at most.
  c.typeWidth =
      std::max(needs.typeLeast, std::min(kPortTableTypeWidth, needs.typeText + kTypeTextLeft + kTypeMarkerRoom));
  // The port's letter and its light take the same room at every width.
  c.portWidth = kPortTableMinPortWidth;
  // The label takes the room its words need, from the Function column while that keeps its least
  // (its heading and the start of its details: a function cut to nothing says nothing); the rest
  // of the row is the Function column's. Where that leaves the label less than its least, the
  // types give up their words.
  const int functionLeast = std::max(kPortTableMinFunctionWidth, needs.functionLeast);
  const int labelLeast = std::max(kPortTableMinLabelWidth, needs.labelWord + kLabelPadding);
  if (usable - c.portWidth - c.typeWidth - 12 - functionLeast < labelLeast) {
    c.typeWords = false;
    c.typeWidth = std::max(needs.typeLeast, kTypeTextLeft + kTypeMarkerRoom);
  }
  // Short of its first word, the label takes the room that is left, cut; with no room for even
  // its first letter, the column keeps its tiles and its heading.
  const int room = usable - c.portWidth - c.typeWidth - 12 - functionLeast;
  if (room >= labelLeast) {
    c.labelWidth = std::max(labelLeast, std::min(needs.labelText + kLabelPadding, room));
  } else if (room >= needs.labelLetter + kLabelPadding) {
    c.labelWidth = room;
  } else if (room + functionLeast - std::max(kPortTableMinFunctionWidth, needs.functionHeading) >=
             needs.labelLetter + kLabelPadding) {
    // The details' lines give way to a label's first letter, down to the Function heading.
    c.labelWidth = needs.labelLetter + kLabelPadding;
  } else {
    c.labelWords = false;
    c.labelWidth = std::max(needs.labelHeading, kLabelPadding + 8);
  }
  c.labelLeft = c.portWidth + 4;
  c.typeLeft = c.labelLeft + c.labelWidth + 4;
  c.functionLeft = c.typeLeft + c.typeWidth + 4;
  c.functionWidth = usable - c.functionLeft;
  return c;
}

int AppendTypesForModel(QList<MenuEntry>& menu, qint64 model, qint64 current, bool forThisModel, qint64 excluded,
                        qint64 onlyType) {
  const QList<qint64> valid =
      onlyType != 0 ? QList<qint64>{onlyType} : VestroDeviceExtensions::GetValidPortTypesFromID(model);
  int added = 0;
  for (const CatalogueEntry& entry : Catalogue()) {
    if (valid.contains(entry.type) != forThisModel || entry.type == excluded) continue;
    menu.append(TypeEntry(QLatin1String(entry.name), entry.type, current));
    ++added;
  }
  return added;
}

QList<MenuEntry> TypeMenu(const ShowConfig& config, qint64 port, quint8 module) {
  const qint64 model = config.PreferredModel();
  qint64 current = config.GetIntValue(PortTableKey(port, "type"), -1);
  if (current < 0) current = VestroDeviceExtensions::GetDefaultPortTypeFromID(model);
  const qint64 only = OnlyTypeOf(model, port);
  const qint64 installed = VestroDeviceExtensions::ConvertModuleIDToPortType(module);
  QList<MenuEntry> menu;
  if (module != kModuleUnknown) {
    menu.append({MenuEntry::kHeading,
                 VestroDeviceExtensions::IsDeviceModuleBased(model) ? QStringLiteral("Installed Module:")
                                                                    : QStringLiteral("Physical Port:"),
                 0, false});
    const auto& catalogue = Catalogue();
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [installed](const CatalogueEntry& entry) { return entry.type == installed; });
    if (found != catalogue.end()) menu.append(TypeEntry(QLatin1String(found->name), found->type, current));
    menu.append({MenuEntry::kSeparator, QString(), 0, false});
  }
  if (model == 0) {
    AppendTypesForModel(menu, 0, current, false, installed, only);
    return menu;
  }
  menu.append({MenuEntry::kHeading,
               QStringLiteral("Available for This Model (%1):").arg(DeviceExtensions::GetModelFromID(model)), 0,
               false});
  if (AppendTypesForModel(menu, model, current, true, installed, only) == 0) {
    // Neither the heading nor the separator before it stands over nothing.
    for (int i = 0; i < 2 && !menu.isEmpty(); ++i) menu.removeLast();
  }
  menu.append({MenuEntry::kSeparator, QString(), 0, false});
  menu.append({MenuEntry::kHeading, QStringLiteral("Available for Other Vestro Models:"), 0, false});
  AppendTypesForModel(menu, model, current, false, installed, only);
  return menu;
}

TypeCell DescribeType(const ShowConfig& config, qint64 port, const QList<quint8>& modules) {
  TypeCell cell;
  const qint64 type = config.PortType(port);
  cell.picture = VestroDeviceExtensions::GetPortTypeThumbnail(type);
  VestroDeviceExtensions::GetPortTypeLabels(type, cell.line1, cell.line2);
  const quint32 warnings = config.PortWarnings(port, modules);
  cell.warned = warnings & (ShowConfig::kWarningTypeNotForModel | ShowConfig::kWarningTypeNotForModule);
  if (warnings & ShowConfig::kWarningTypeNotForModule)
    cell.tooltip = QStringLiteral("This port type does not match the physically installed hardware");
  else if (warnings & ShowConfig::kWarningTypeNotForModel)
    cell.tooltip = QStringLiteral("This port type is not available on the ") +
                   DeviceExtensions::GetModelFromID(config.PreferredModel());
  return cell;
}

FunctionCell DescribeFunction(const ShowConfig& config, qint64 port, const QList<quint8>& modules, int cellWidth,
                              int leastColumn) {
  FunctionCell cell;
  const qint64 type = config.PortType(port);
  if (type == 0) return cell;
  if (VestroDeviceExtensions::IsPortTypeDMX(type) || type == 23 || type == 30 || type == 31 || type == -1) {
    DescribeDMXFunction(config, port, config.PortWarnings(port, modules), cell);
    return cell;
  }
  switch (type) {
    case 20:
      DescribeChannels(config, port, 8, 5, false, cellWidth, leastColumn, cell);
      break;
    case 21:
      DescribeChannels(config, port, 4, 3, true, cellWidth, leastColumn, cell);
      break;
    case 24:
      cell.kind = FunctionCell::kText;
      cell.picture = QStringLiteral("Port_Function_MIDI");
      cell.text = TwoLines(QStringLiteral("MIDI Interface"), QStringLiteral("Port: "),
                           PortTableModulePort(config, port, QStringLiteral("MIDI")));
      break;
    case 22:
      cell.kind = FunctionCell::kText;
      cell.picture = QStringLiteral("Port_Function_Serial");
      cell.text = TwoLines(QStringLiteral("RS-232 Serial"), QStringLiteral("Port: "),
                           PortTableModulePort(config, port, QStringLiteral("COM")));
      break;
    default:
      cell.kind = FunctionCell::kTileOnly;
  }
  return cell;
}

int ChannelDetailLevel(int columnWidth) { return columnWidth < 45 ? 1 : columnWidth < 70 ? 3 : 10; }

Runs IOChannelDetails(int channel, qint64 mode, qint64 io, int detail) {
  return ChannelDetails(QString::number(channel + 1), mode, io, detail);
}

Runs RelayChannelDetails(int channel, qint64 mode, qint64 io, int detail) {
  return ChannelDetails(QString(QChar(char16_t(u'A' + channel))), mode, io, detail);
}

}  // namespace PortTable
