#include "DMXOptionsWindow.h"

#include <QLabel>

#include "LibConfig.h"
#include "ShowConfig.h"
#include "base/SuperPopupMenu.h"
#include "controller/VestroDeviceExtensions.h"

namespace {
// Port functions ("direction").
constexpr qint64 kOff = 0;
constexpr qint64 kDMXInput = 1;
constexpr qint64 kDMXOutput = 2;
constexpr qint64 kRS485 = 23;
constexpr qint64 kStationBus = 30;
// Port types that change the heading and the functions offered.
constexpr qint64 kRS485Module = 23;
constexpr qint64 kFiveWireBus = 30;
constexpr qint64 kTwoWireBus = 31;
// The universe list holds at most this many entries; a larger stored count offers no more.
constexpr qint64 kMostUniverses = ShowConfig::kMostUniverseEntries;

const char* const kUniverse = "universe";
const char* const kSpeed = "speed";
const char* const kHubID = "hubID";
const char* const kPortID = ShowConfig::kPortIDKey;

QString Lines(std::initializer_list<const char*> lines) {
  QStringList list;
  for (const char* line : lines) list << QLatin1String(line);
  return list.join(u'\r');
}

QString RateItems() {
  QStringList lines;
  for (qint64 code = 0; code < VestroDeviceExtensions::kDMXRateCount; ++code)
    lines << QStringLiteral("%1|%2").arg(code).arg(VestroDeviceExtensions::DMXRateText(code));
  return lines.join(u'\r');
}

QString HubItems() {
  QStringList lines{QStringLiteral("0|Any"), QStringLiteral("-")};
  for (qint64 hub = 1; hub <= ShowConfig::kMostHubID; ++hub) lines << QStringLiteral("%1|%1").arg(hub);
  return lines.join(u'\r');
}

QString UniverseItems(qint64 count) {
  QStringList lines;
  for (qint64 universe = 1; universe <= std::min(count, kMostUniverses); ++universe)
    lines << QStringLiteral("%1|%1").arg(universe);
  return lines.join(u'\r');
}
}  // namespace

DMXOptionsWindow::DMXOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path,
                                   Vestro* vestro, SuperDelegate* delegate, const QVariant& userData)
    : PortFunctionOptionsWindow(anchor, std::move(config), path, vestro, delegate, userData) {
  setObjectName(QStringLiteral("DMXOptionsWindow"));
  BuildFrame(QStringLiteral("DMX Module Options:"), 2);

  mDirectionMenu = AddRow(QStringLiteral("Function"), QStringLiteral("Function:"), 120);
  mDirectionMenu->BuildMenu(Lines({"0|Off", "1|DMX Input", "2|DMX Output", "-", "30|Station Bus", "23|RS-485 Serial"}));
  mUniverseMenu = AddRow(QStringLiteral("Universe"), QStringLiteral("Universe:"), 64);
  mRateMenu = AddRow(QStringLiteral("Rate"), QStringLiteral("Rate:"), 64);
  mRateMenu->BuildMenu(RateItems());
  mHubIDMenu = AddRow(QStringLiteral("Hub ID"), QStringLiteral("Hub ID:"), 64);
  mHubIDMenu->BuildMenu(HubItems());
  mPortMenu = AddRow(QStringLiteral("Port"), QStringLiteral("Port:"), 64);
  mPortMenu->BuildMenu(Lines({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));

  connect(mDirectionMenu, &SuperPopupMenu::UserChanged, this, [this] { DirectionMenu_UserChanged(); });
  connect(mUniverseMenu, &SuperPopupMenu::UserChanged, this,
          [this] { ChoiceMenu_UserChanged(mUniverseMenu, kUniverse); });
  connect(mRateMenu, &SuperPopupMenu::UserChanged, this, [this] { ChoiceMenu_UserChanged(mRateMenu, kSpeed); });
  connect(mHubIDMenu, &SuperPopupMenu::UserChanged, this, [this] { ChoiceMenu_UserChanged(mHubIDMenu, kHubID); });
  connect(mPortMenu, &SuperPopupMenu::UserChanged, this, [this] { ChoiceMenu_UserChanged(mPortMenu, kPortID); });
  SetDesignSize(QSize(266, 0));
}

SuperPopupMenu* DMXOptionsWindow::AddRow(const QString& name, const QString& caption, int menuWidth) {
  const MenuRow row = AddMenuRow(caption, menuWidth);
  row.menu->setObjectName(QString(name).remove(u' ') + QStringLiteral("Menu"));
  mRows.append({name, row.label, row.menu});
  return row.menu;
}

void DMXOptionsWindow::SetRowShown(const QString& name, bool shown) {
  for (const Row& row : mRows) {
    if (row.name != name) continue;
    row.label->setVisible(shown);
    row.menu->setVisible(shown);
  }
}

QStringList DMXOptionsWindow::ShownRows() const {
  QStringList shown;
  for (const Row& row : mRows)
    if (row.menu != mDirectionMenu && !row.menu->isHidden()) shown << row.name;
  return shown;
}

void DMXOptionsWindow::Opening() {
  const qint64 type = userData().toLongLong();
  if (type == kTwoWireBus) {
    Heading()->setText(QStringLiteral("2 Wire Station Bus Module Options"));
    mDirectionMenu->BuildMenu(Lines({"0|Off", "30|Station Bus"}));
  } else if (type == kFiveWireBus) {
    Heading()->setText(QStringLiteral("5 Wire Station Bus Module Options"));
    mDirectionMenu->BuildMenu(
        Lines({"0|Off", "30|Station Bus", "-", "1|DMX Input", "2|DMX Output", "23|RS-485 Serial"}));
  } else if (type == kRS485Module) {
    Heading()->setText(QStringLiteral("RS-485 Module Options"));
    mDirectionMenu->BuildMenu(
        Lines({"0|Off", "23|RS-485 Serial", "-", "1|DMX Input", "2|DMX Output", "30|Station Bus"}));
  }
  PopulateUIFromConfig();
  PortFunctionOptionsWindow::Opening();
}

void DMXOptionsWindow::PopulateUIFromConfig() {
  // The universe rows follow the show's universe count. Rows that would come out the same are
  // kept, so that a pick in this menu never has the menu rebuilt beneath it.
  const QString universes = UniverseItems(config().GetIntValue(QStringLiteral("dmx,universeCount"), -1));
  if (mUniverseMenu->count() == 0 || universes != mUniverseItems) {
    mUniverseItems = universes;
    mUniverseMenu->BuildMenu(universes);
  }
  const qint64 direction = config().GetIntValue(Key(QStringLiteral("direction")), kOff);
  const qint64 universe = config().GetIntValue(Key(kUniverse), 1);
  const qint64 speed = config().GetIntValue(Key(kSpeed), 0);
  const qint64 hubID = config().GetIntValue(Key(kHubID), 0);
  const qint64 portID = config().GetIntValue(Key(kPortID), 0);

  mDirectionMenu->setItemIndex(direction);
  SetRowShown(QStringLiteral("Universe"), direction == kDMXInput || direction == kDMXOutput);
  mUniverseMenu->setItemIndex(universe);
  SetRowShown(QStringLiteral("Rate"), direction == kDMXOutput);
  mRateMenu->setItemIndex(speed);
  SetRowShown(QStringLiteral("Hub ID"), direction == kStationBus);
  mHubIDMenu->setItemIndex(hubID);
  SetRowShown(QStringLiteral("Port"), direction == kRS485);
  mPortMenu->setItemIndex(portID);
  if (isVisible()) FitToRows();
  Notify(QStringLiteral("DATA_CHANGED"));
}

void DMXOptionsWindow::ChoiceMenu_UserChanged(SuperPopupMenu* menu, const char* key) {
  config().SetIntValue(Key(key), menu->itemIndex());
  PopulateUIFromConfig();
}

void DMXOptionsWindow::DirectionMenu_UserChanged() {
  const qint64 direction = mDirectionMenu->itemIndex();
  config().SetIntValue(Key(QStringLiteral("direction")), direction);
  // A DMX port needs a universe; the settings of another function are dropped, except the one
  // that function keeps for a later return (hub ID or serial port).
  if (direction == kDMXInput || direction == kDMXOutput) {
    if (config().GetIntValue(Key(kUniverse), -1) < 0) config().SetIntValue(Key(kUniverse), 1);
  } else if (direction == kStationBus) {
    for (const char* key : {kUniverse, kSpeed, kPortID}) config().RemoveValue(Key(key));
  } else if (direction == kRS485) {
    for (const char* key : {kUniverse, kSpeed, kHubID}) config().RemoveValue(Key(key));
  }
  PopulateUIFromConfig();
}
