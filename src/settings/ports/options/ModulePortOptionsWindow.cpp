#include "ModulePortOptionsWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "LibConfig.h"
#include "base/SuperPopupMenu.h"

namespace {
// "MIDI1" to "MIDI8" (or "COM…"), tagged 0 to 7 by their rows.
QString PortItems(const QString& prefix) {
  QStringList lines;
  for (int port = 1; port <= 8; ++port) lines << prefix + QString::number(port);
  return lines.join(u'\r');
}
}  // namespace

ModulePortOptionsWindow::ModulePortOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config,
                                                 const QString& path, Vestro* vestro, SuperDelegate* delegate,
                                                 const QString& heading, const QString& portPrefix,
                                                 const QString& functionRow)
    : PortFunctionOptionsWindow(anchor, std::move(config), path, vestro, delegate, QVariant()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);
  mHeading = new QLabel(heading, this);
  QFont bold = font();
  bold.setBold(true);
  mHeading->setFont(bold);
  layout->addWidget(mHeading);
  auto* rows = new QGridLayout();
  rows->setContentsMargins(24, 0, 0, 0);
  rows->setHorizontalSpacing(8);
  rows->setVerticalSpacing(5);
  rows->setColumnStretch(2, 1);
  layout->addLayout(rows);
  layout->addStretch(1);

  const QFont small = SmallFont(font());
  int nextRow = 0;
  auto addRow = [&](const QString& caption, int menuWidth, const QString& items) {
    auto* label = new QLabel(caption, this);
    label->setFont(small);
    label->setMinimumWidth(60);
    auto* menu = new SuperPopupMenu(this);
    menu->setFont(small);
    menu->setMinimumWidth(menuWidth);
    menu->BuildMenu(items);
    label->setBuddy(menu);
    rows->addWidget(label, nextRow, 0);
    rows->addWidget(menu, nextRow, 1);
    ++nextRow;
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
  const qint64 port = config().GetIntValue(Key(QStringLiteral("portID")), 0);
  if (mFunctionMenu) mFunctionMenu->setItemIndex(0);
  mPortMenu->setItemIndex(port);
  Notify(QStringLiteral("DATA_CHANGED"));
}

void ModulePortOptionsWindow::PortMenu_UserChanged() {
  config().SetIntValue(Key(QStringLiteral("portID")), mPortMenu->itemIndex());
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
