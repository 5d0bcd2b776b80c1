#include "ModulePortOptionsWindow.h"

#include "LibConfig.h"
#include "ShowConfig.h"
#include "base/SuperPopupMenu.h"

namespace {
// "MIDI1" to "MIDI8" (or "COM…"), tagged 0 to 7 by their rows.
QString PortItems(const QString& prefix) {
  QStringList lines;
  for (qint64 port = 1; port <= ShowConfig::kModulePorts; ++port) lines << prefix + QString::number(port);
  return lines.join(u'\r');
}
}  // namespace

ModulePortOptionsWindow::ModulePortOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config,
                                                 const QString& path, Vestro* vestro, SuperDelegate* delegate,
                                                 const QString& heading, const QString& portPrefix,
                                                 const QString& functionRow)
    : PortFunctionOptionsWindow(anchor, std::move(config), path, vestro, delegate, QVariant()) {
  BuildFrame(heading, 2);
  auto addRow = [this](const QString& caption, int menuWidth, const QString& items) {
    SuperPopupMenu* menu = AddMenuRow(caption, menuWidth).menu;
    menu->BuildMenu(items);
    return menu;
  };
  if (!functionRow.isEmpty()) {
    mFunctionMenu = addRow(QStringLiteral("Function:"), 120, QStringLiteral("0|") + functionRow);
    mFunctionMenu->setObjectName(QStringLiteral("FunctionMenu"));
  }
  mPortMenu = addRow(QStringLiteral("Port:"), 64, PortItems(portPrefix));
  mPortMenu->setObjectName(QStringLiteral("PortMenu"));
  connect(mPortMenu, &SuperPopupMenu::UserChanged, this, [this] { PortMenu_UserChanged(); });
  // The function menu has one row: picking it writes nothing.
  SetDesignSize(QSize(266, functionRow.isEmpty() ? 80 : 105));
}

void ModulePortOptionsWindow::Opening() {
  PopulateUIFromConfig();
  PortFunctionOptionsWindow::Opening();
}

void ModulePortOptionsWindow::PopulateUIFromConfig() {
  // A stored port outside 0 to 7 leaves the menu without a selection and is not written back.
  const qint64 port = config().GetIntValue(Key(QLatin1String(ShowConfig::kPortIDKey)), 0);
  if (mFunctionMenu) mFunctionMenu->setItemIndex(0);
  mPortMenu->setItemIndex(port);
  Notify(QStringLiteral("DATA_CHANGED"));
}

void ModulePortOptionsWindow::PortMenu_UserChanged() {
  config().SetIntValue(Key(QLatin1String(ShowConfig::kPortIDKey)), mPortMenu->itemIndex());
  PopulateUIFromConfig();
}

MIDIOptionsWindow::MIDIOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path,
                                     Vestro* vestro, SuperDelegate* delegate)
    : ModulePortOptionsWindow(anchor, std::move(config), path, vestro, delegate, QStringLiteral("MIDI Module Options:"),
                              QStringLiteral("MIDI"), QString()) {
  setObjectName(QStringLiteral("MIDIOptionsWindow"));
}

SerialOptionsWindow::SerialOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config,
                                         const QString& path, Vestro* vestro, SuperDelegate* delegate)
    : ModulePortOptionsWindow(anchor, std::move(config), path, vestro, delegate,
                              QStringLiteral("Serial Module Options:"), QStringLiteral("COM"),
                              QStringLiteral("RS-232 Serial")) {
  setObjectName(QStringLiteral("SerialOptionsWindow"));
}
