#pragma once
// What the port table of the hardware settings shows, worked out without drawing: its rows for a
// model and a port list, its column edges, the entries of a port's type menu, and the picture,
// lines and warning of each port's Type and Function cells, read from "/show.cfg".
#include <QList>
#include <QString>
#include <QtGlobal>

class ShowConfig;

namespace PortTable {

// Row tags that are not ports.
constexpr qint64 kVirtualHeader = -1;  // heading of the configured ports the model does not have
constexpr qint64 kFixedHeader = -2;    // "Fixed Terminals", before port 4 of a VM-3E
// A module slot whose module has not been reported.
constexpr quint8 kModuleUnknown = 240;

// The port types the type menu offers, in its order, with their names.
struct CatalogueEntry {
  qint64 type;
  const char* name;
};
const QList<CatalogueEntry>& Catalogue();

// "A" for port 0, "B" for port 1…
QString PortLetter(qint64 port);
// "dmx,ports,<port>,".
QString PortPath(qint64 port);

// The model's physical ports; 0 for a model the catalogue does not know.
qint64 PhysicalPorts(qint64 model);
bool IsVM3E(qint64 model);

struct Row {
  QString text;  // "-" makes the list's section row
  qint64 tag;
};
QList<Row> Rows(qint64 model, qint64 configuredPorts);
QString Title(qint64 model);

// Beside a label's words in its cell: the menu mark and the cell's edges.
constexpr int kLabelPadding = 24;
// Beside a type's words in its cell: the picture at the left and the marker at the right.
constexpr int kTypeTextLeft = 42;
constexpr int kTypeMarkerRoom = 20;
// Beside a function's details in its cell: the picture at the left and the marker at the right.
constexpr int kFunctionTextLeft = 44;
constexpr int kFunctionMarkerRoom = 20;

// What the columns' words need, in pixels of the list's fonts.
struct Needs {
  int labelText = 0;      // the widest label
  int typeText = 0;       // the widest line of a type
  int typeLeast = 0;      // the Type heading
  int functionLeast = 0;  // the Function heading, or the widest line of its details if wider
  int functionHeading = 0;  // the Function heading
  int labelWord = 0;      // the widest first word of a label, with its "…" where more follows
  int labelLetter = 0;    // the widest first letter of a label with its "…"
  int labelHeading = 0;   // the Label heading
};

// Column edges inside the list, from its width and what the words need.
struct Columns {
  int portLeft = 0, portWidth = 0;
  int labelLeft = 0, labelWidth = 0;
  int typeLeft = 0, typeWidth = 0;
  int functionLeft = 0, functionWidth = 0;
  // Where the row has no room for the types' words beside a label and the Function column's
  // least, the Type column shows its pictures only (the type's name in the cell's tool tip).
  bool typeWords = true;
  // Where the row has no room for even a label's first letter beside the Function column's
  // least, the Label column shows its tiles only (the label in the cell's tool tip).
  bool labelWords = true;
};
Columns Layout(int listWidth, const Needs& needs);

// The type menu of a port.
struct MenuEntry {
  enum Kind { kHeading, kType, kSeparator } kind = kType;
  QString text;
  qint64 tag = 0;
  bool checked = false;
};
// Appends the catalogue's entries that are (forThisModel) or are not in the model's valid types,
// the one `onlyType` standing for that list when it is not 0; `excluded` is left out. Answers how
// many it appended.
int AppendTypesForModel(QList<MenuEntry>& menu, qint64 model, qint64 current, bool forThisModel, qint64 excluded,
                        qint64 onlyType);
// The whole menu of the port. `module`: the module id of the port's slot, kModuleUnknown for none.
QList<MenuEntry> TypeMenu(const ShowConfig& config, qint64 port, quint8 module);

// A run of cell text for the print cursor; the two characters backslash and "n" end a line.
struct Run {
  QString text;
  bool bold = false;
  bool operator==(const Run&) const = default;
};
using Runs = QList<Run>;

// The Type cell.
struct TypeCell {
  QString picture;
  QString line1, line2;
  bool warned = false;  // tinted tile and warning marker
  QString tooltip;      // the warning's text
};
TypeCell DescribeType(const ShowConfig& config, qint64 port, const QList<quint8>& modules);

// The Function cell.
struct FunctionCell {
  enum Kind { kBlank, kTileOnly, kText, kChannels } kind = kBlank;
  QString picture;
  bool oneLine = false;  // one plain line, centred lower
  Runs text;             // kText
  QList<Runs> columns;   // kChannels: two channel lines a column, those that fit the cell whole
  int columnWidth = 0;   // kChannels
  QString tooltip;       // kChannels: the channels the cell has no room for, in full words
  bool tinted = false;   // the tile is tinted (the function does not fit the port)
  QString warning;       // a warning marker with this tooltip instead of the menu triangle
};
// `leastColumn`: the narrowest a channel column may be, for its shortest words to show whole.
FunctionCell DescribeFunction(const ShowConfig& config, qint64 port, const QList<quint8>& modules, int cellWidth,
                              int leastColumn = 32);

// How long the mode words of a channel line may be for a column width: 1, 3 or 10.
int ChannelDetailLevel(int columnWidth);
// One channel's line: "1: " then "C5", "Con5" or "Contact 5" (bold) for a contact, "O"/"Out"/
// "Output " for an output, "-" for off; relay channels are named A to D.
Runs IOChannelDetails(int channel, qint64 mode, qint64 io, int detail);
Runs RelayChannelDetails(int channel, qint64 mode, qint64 io, int detail);

}  // namespace PortTable
