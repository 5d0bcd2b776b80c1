#include "DMXUniverseDetailsWindow.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "DMXKeys.h"
#include "NumberNotations.h"
#include "ResourcePictures.h"
#include "ShowConfig.h"
#include "VestroUIHelpersDrawing.h"
#include "base/BackdropCanvas.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperSeparator.h"
#include "base/SuperTextField.h"

namespace {
using VestroUIHelpers::Pin;

// What reading an absent protocol key gives; also the "nothing picked" of an edit.
constexpr qint64 kAbsentProtocol = -1;

// "0" to "last" (decimal or upper-case hexadecimal), tagged with their values.
QString NumberItems(int first, int last, int base, int tagOffset = 0) {
  QStringList lines;
  for (int value = first; value <= last; ++value)
    lines << QStringLiteral("%1|%2").arg(value - tagOffset).arg(QString::number(value, base).toUpper());
  return lines.join(u'\r');
}

SuperPopupMenu* DetailsMenu(QWidget* parent, const QString& items) {
  auto* menu = new SuperPopupMenu(parent);
  menu->BuildMenu(items);
  return menu;
}

SuperTextField* NumberField(QWidget* parent, qint64 minimum, qint64 maximum) {
  auto* field = new SuperTextField(parent);
  field->allowNumbersOnly = true;
  field->pinDuringEntry = true;
  field->pinMin = minimum;
  field->pinMax = maximum;
  return field;
}

// Widths in characters of the fields, so that they follow the font.
int CharactersWide(const QWidget* widget, int characters) {
  return QFontMetrics(widget->font()).horizontalAdvance(QLatin1Char('0')) * characters + 16;
}

// The number a field shows as it reads, not pinned to the field's range, so that a value it cannot
// hold reads as itself until the user changes it.
qint64 ShownNumber(const SuperTextField* field) {
  bool number = false;
  const qint64 value = field->text().toLongLong(&number);
  return number ? value : field->numericValue();
}

// Drops what a layout and those inside it know of their sizes: a row hidden before the popover is
// first shown tells no layout that it went.
void Invalidate(QLayout& layout) {
  for (int i = 0; i < layout.count(); ++i)
    if (QLayout* inner = layout.itemAt(i)->layout()) Invalidate(*inner);
  layout.invalidate();
}

// Takes away the mark of ShowStoredNumber.
void UnmarkStoredNumber(SuperTextField* field) {
  // An empty palette follows the appearance again.
  field->setPalette(QPalette());
  field->setToolTip(QString());
}

// Shows a stored number. One outside what the field takes shows whole, in red and with a tip
// saying why, until the user edits the field; it stays stored until then.
void ShowStoredNumber(SuperTextField* field, qint64 value, qint64 minimum, qint64 maximum) {
  field->setMText(QString::number(value));
  UnmarkStoredNumber(field);
  if (value >= minimum && value <= maximum) return;
  field->setToolTip(QStringLiteral("The stored value is outside the range %1 to %2 that this field takes. It is kept "
                                   "as it is until you change it.")
                        .arg(minimum)
                        .arg(maximum));
  QPalette palette = field->palette();
  palette.setColor(QPalette::Text, SuperTextField::UncommittedColour(palette.color(QPalette::Base)));
  field->setPalette(palette);
  QObject::connect(
      field, &QLineEdit::textEdited, field, [field] { UnmarkStoredNumber(field); }, Qt::SingleShotConnection);
}
}  // namespace

DMXUniverseDetailsWindow::DMXUniverseDetailsWindow(QWidget* anchor, std::shared_ptr<ShowConfig> config, qint64 index,
                                                   const QPoint& at)
    : Popover(anchor), mConfig(std::move(config)), mIndex(index), mAt(at) {
  setObjectName(QStringLiteral("DMXUniverseDetailsWindow"));
  CreateControls();
  PopulateUIFromConfig();
  mShown = EditFromControls();
  FitToRows();
}

QString DMXUniverseDetailsWindow::Key(const char* key) const {
  return DMXKeys::UniversePrefix(mIndex) + QLatin1String(key);
}

QWidget* DMXUniverseDetailsWindow::AddRow(QList<Row>& rows, const QString& name, const QString& caption,
                                          QList<QWidget*> controls) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  if (!caption.isEmpty()) {
    auto* label = new QLabel(caption, row);
    label->setMinimumWidth(mLabelWidth);
    layout->addWidget(label);
  } else {
    layout->addSpacing(mLabelWidth + 4);
  }
  for (QWidget* control : controls) {
    control->setParent(row);
    layout->addWidget(control);
  }
  layout->addStretch(1);
  rows.append({name, row});
  return row;
}

void DMXUniverseDetailsWindow::CreateControls() {
  const QFontMetrics metrics(font());
  for (const char* caption : {"Protocol:", "Universe:", "Port-Addr:", "Priority:", "Channels:", "Address:"})
    mLabelWidth = std::max(mLabelWidth, metrics.horizontalAdvance(QLatin1String(caption)) + 4);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(6);

  auto* top = new QHBoxLayout();
  auto* nameLabel = new QLabel(QStringLiteral("Name:"), this);
  nameLabel->setMinimumWidth(mLabelWidth);
  top->addWidget(nameLabel);
  mNameField = new SuperTextField(this);
  mNameField->setMinimumWidth(CharactersWide(this, 14));
  top->addWidget(mNameField, 1);
  top->addSpacing(12);
  top->addWidget(new QLabel(QStringLiteral("Channels:"), this));
  mChannelsField = NumberField(this, 1, 512);
  mChannelsField->setMaximumWidth(CharactersWide(this, 4));
  top->addWidget(mChannelsField);
  layout->addLayout(top);
  layout->addWidget(new SuperSeparator(this));

  auto* columns = new QGridLayout();
  columns->setHorizontalSpacing(16);
  columns->setVerticalSpacing(4);
  QFont bold = font();
  bold.setBold(true);
  mRxHeading = new QLabel(QStringLiteral("Input"), this);
  mRxHeading->setFont(bold);
  auto* txHeading = new QLabel(QStringLiteral("Output"), this);
  txHeading->setFont(bold);
  columns->addWidget(mRxHeading, 0, 0);
  columns->addWidget(txHeading, 0, 1);

  // Input column.
  auto* rxProtocolRow = new QHBoxLayout();
  mRxProtocolLabel = new QLabel(QStringLiteral("Protocol:"), this);
  mRxProtocolLabel->setMinimumWidth(mLabelWidth);
  rxProtocolRow->addWidget(mRxProtocolLabel);
  mRxProtocolMenu = DetailsMenu(this, DMXKeys::ProtocolMenuItems());
  mRxProtocolMenu->setObjectName(QStringLiteral("RxProtocolMenu"));
  rxProtocolRow->addWidget(mRxProtocolMenu, 1);
  mRxColumn = new QVBoxLayout();
  mRxColumn->setSpacing(4);
  mRxColumn->addLayout(rxProtocolRow);
  mRxUniverseField = NumberField(this, 1, 63999);
  mRxUniverseField->setMinimumWidth(CharactersWide(this, 6));
  mRxAny = new SuperCheckbox(QStringLiteral("Any"), this);
  AddRow(mRxRows, QStringLiteral("Universe"), QStringLiteral("Universe:"), {mRxUniverseField, mRxAny});
  for (int i = 0; i < 3; ++i) mRxArt[i] = DetailsMenu(this, NumberItems(0, i == 0 ? 127 : 15, 16));
  AddRow(mRxRows, QStringLiteral("Port-Address"), QStringLiteral("Port-Addr:"), {mRxArt[0], mRxArt[1], mRxArt[2]});
  mRxPortMenu = DetailsMenu(this, NumberItems(1, 16, 10, 1));
  AddRow(mRxRows, QStringLiteral("Port"), QStringLiteral("Port:"), {mRxPortMenu});
  mRxPriority1 = DetailsMenu(this, NumberItems(0, 200, 10));
  mRxPriority2 = DetailsMenu(this, NumberItems(0, 200, 10));
  AddRow(mRxRows, QStringLiteral("Priority"), QStringLiteral("Priority:"),
         {mRxPriority1, new QLabel(QStringLiteral("to"), this), mRxPriority2});
  for (const Row& row : mRxRows) mRxColumn->addWidget(row.widget);
  mRxColumn->addStretch(1);
  columns->addLayout(mRxColumn, 1, 0);

  // Output column.
  auto* txProtocolRow = new QHBoxLayout();
  auto* txProtocolLabel = new QLabel(QStringLiteral("Protocol:"), this);
  txProtocolLabel->setMinimumWidth(mLabelWidth);
  txProtocolRow->addWidget(txProtocolLabel);
  mTxProtocolMenu = DetailsMenu(this, DMXKeys::ProtocolMenuItems());
  mTxProtocolMenu->setObjectName(QStringLiteral("TxProtocolMenu"));
  txProtocolRow->addWidget(mTxProtocolMenu, 1);
  mTxColumn = new QVBoxLayout();
  mTxColumn->setSpacing(4);
  mTxColumn->addLayout(txProtocolRow);
  mTxChannels1 = NumberField(this, 1, 512);
  mTxChannels2 = NumberField(this, 1, 512);
  mTxChannels1->setMinimumWidth(CharactersWide(this, 4));
  mTxChannels2->setMinimumWidth(CharactersWide(this, 4));
  AddRow(mTxRows, QStringLiteral("Channels"), QStringLiteral("Channels:"),
         {mTxChannels1, new QLabel(QStringLiteral("to"), this), mTxChannels2});
  mTxUniverseField = NumberField(this, 1, 63999);
  mTxUniverseField->setMinimumWidth(CharactersWide(this, 6));
  mTxAny = new SuperCheckbox(QStringLiteral("Any"), this);
  AddRow(mTxRows, QStringLiteral("Universe"), QStringLiteral("Universe:"), {mTxUniverseField, mTxAny});
  for (int i = 0; i < 3; ++i) mTxArt[i] = DetailsMenu(this, NumberItems(0, i == 0 ? 127 : 15, 16));
  AddRow(mTxRows, QStringLiteral("Port-Address"), QStringLiteral("Port-Addr:"), {mTxArt[0], mTxArt[1], mTxArt[2]});
  mTxPortMenu = DetailsMenu(this, NumberItems(1, 16, 10, 1));
  AddRow(mTxRows, QStringLiteral("Port"), QStringLiteral("Port:"), {mTxPortMenu});
  mTxPriorityMenu = DetailsMenu(this, NumberItems(0, 200, 10));
  AddRow(mTxRows, QStringLiteral("Priority"), QStringLiteral("Priority:"), {mTxPriorityMenu});
  mTxModeMenu = DetailsMenu(this, QStringLiteral("0|Limited Broadcast\r1|Directed Broadcast\r2|Unicast"));
  AddRow(mTxRows, QStringLiteral("Mode"), QStringLiteral("Mode:"), {mTxModeMenu});
  mTxAddressField = new SuperTextField(this);
  mTxAddressField->setObjectName(QStringLiteral("TxAddressField"));
  mTxAddressField->setMinimumWidth(CharactersWide(this, 15));
  mAddressMark = new BackdropCanvas(this);
  mAddressMark->setBackdrop(ResourcePictures::Picture(QStringLiteral("Bullet_Warning")));
  mAddressMark->setMinimumSize(16, 16);
  mAddressMark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mAddressMark->setToolTip(
      QStringLiteral("Type an address of four numbers from 0 to 255, such as 10.0.3.101. "
                     "Until then the address stored before is kept."));
  mAddressMark->hide();
  AddRow(mTxRows, QStringLiteral("Address"), QStringLiteral("Address:"), {mTxAddressField, mAddressMark});
  mTxChromasic = new SuperCheckbox(QStringLiteral("Chromasic"), this);
  AddRow(mTxRows, QStringLiteral("Chromasic"), QString(), {mTxChromasic});
  mTxSync = new SuperCheckbox(QStringLiteral("Sync Packets"), this);
  AddRow(mTxRows, QStringLiteral("Sync"), QString(), {mTxSync});
  for (const Row& row : mTxRows) mTxColumn->addWidget(row.widget);
  mTxColumn->addStretch(1);
  columns->addLayout(mTxColumn, 1, 1);
  columns->setColumnStretch(0, 1);
  columns->setColumnStretch(1, 1);
  layout->addLayout(columns, 1);

  connect(mRxProtocolMenu, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::RxProtocolMenu_UserChanged);
  connect(mTxProtocolMenu, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::TxProtocolMenu_UserChanged);
  connect(mTxModeMenu, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::TxModeMenu_UserChanged);
  connect(mRxAny, &SuperCheckbox::UserChanged, this, &DMXUniverseDetailsWindow::RxUniverseAnyCheckbox_UserChanged);
  connect(mTxAny, &SuperCheckbox::UserChanged, this, &DMXUniverseDetailsWindow::TxUniverseAnyCheckbox_UserChanged);
  connect(mRxPriority1, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::RxPriorityMenu1_UserChanged);
  connect(mRxPriority2, &SuperPopupMenu::UserChanged, this, &DMXUniverseDetailsWindow::RxPriorityMenu2_UserChanged);
  connect(mTxAddressField, &QLineEdit::textChanged, this, &DMXUniverseDetailsWindow::CheckAddress);

  setTabOrder(mNameField, mChannelsField);
}

void DMXUniverseDetailsWindow::ShowRows(QVBoxLayout* column, QList<Row>& rows, const QStringList& names) {
  // Shown rows stack below the protocol row in the protocol's order, without gaps.
  for (const Row& row : rows) {
    column->removeWidget(row.widget);
    row.widget->hide();
  }
  int at = 1;
  for (const QString& name : names) {
    for (const Row& row : rows) {
      if (row.name != name) continue;
      column->insertWidget(at++, row.widget);
      row.widget->show();
    }
  }
  for (const Row& row : rows)
    if (!names.contains(row.name)) column->insertWidget(column->count() - 1, row.widget);
  FitToRows();
}

void DMXUniverseDetailsWindow::FitToRows() {
  // As high as the rows its protocols show, growing and shrinking with them; as wide as drawn, or
  // as the rows need at the font in use.
  if (QLayout* own = layout()) {
    Invalidate(*own);
    // Lowers the window's minimum, which the layout keeps at what the rows before needed.
    own->activate();
  }
  resize(std::max(428, minimumSizeHint().width()), sizeHint().height());
  // Centred on the point it was opened at and kept on the screen at every size it takes.
  PlaceNextToAnchor(mAt.x() - width() / 2, mAt.y());
}

QStringList DMXUniverseDetailsWindow::ShownRows(bool output) const {
  QStringList names;
  QVBoxLayout* column = output ? mTxColumn : mRxColumn;
  const QList<Row>& rows = output ? mTxRows : mRxRows;
  for (int i = 0; i < column->count(); ++i) {
    QWidget* widget = column->itemAt(i)->widget();
    for (const Row& row : rows)
      if (row.widget == widget && !row.widget->isHidden()) names << row.name;
  }
  return names;
}

void DMXUniverseDetailsWindow::KiNETUniverse(SuperTextField* field, SuperCheckbox* any, qint64 universe, bool picked) {
  field->pinMin = 0;
  field->pinMax = 2147483647;
  if (universe == -1) {
    UnmarkStoredNumber(field);
    field->setMText(QString());
    field->setEnabled(false);
    any->setSelected(true);
  } else {
    ShowStoredNumber(field, picked ? Pin(universe, 0, 2147483647) : universe, 0, 2147483647);
    any->setSelected(false);
  }
}

void DMXUniverseDetailsWindow::SACNUniverse(SuperTextField* field, qint64 universe, bool picked) {
  field->pinMin = 1;
  field->pinMax = 63999;
  // An absent universe shows the first.
  ShowStoredNumber(field, universe == -1 || picked ? Pin(universe, 1, 63999) : universe, 1, 63999);
}

void DMXUniverseDetailsWindow::DisplayRxProtocol(qint64 code, bool picked) {
  mRxProtocolMenu->setItemIndex(code);
  mRxUniverseField->setEnabled(true);
  const qint64 port = mConfig->GetIntValue(Key(DMXKeys::kRxPort), -1);
  const qint64 universe = mConfig->GetIntValue(Key(DMXKeys::kRxUniverse), -1);
  QStringList rows;
  switch (code) {
    case DMXKeys::kSACN:
      SACNUniverse(mRxUniverseField, universe, picked);
      mRxPriority1->setItemIndex(mConfig->GetIntValue(Key(DMXKeys::kRxPriorityLow), 0));
      mRxPriority2->setItemIndex(mConfig->GetIntValue(Key(DMXKeys::kRxPriorityHigh), 200));
      rows = {QStringLiteral("Universe"), QStringLiteral("Priority")};
      break;
    case DMXKeys::kKiNETv1:
      KiNETUniverse(mRxUniverseField, mRxAny, universe, picked);
      rows = {QStringLiteral("Universe")};
      break;
    case DMXKeys::kKiNETv2:
      KiNETUniverse(mRxUniverseField, mRxAny, universe, picked);
      mRxPortMenu->setItemIndex(Pin(port, 1, 16) - 1);
      rows = {QStringLiteral("Universe"), QStringLiteral("Port")};
      break;
    case DMXKeys::kArtNet: {
      const DMXKeys::ArtNetAddress address = DMXKeys::ArtNetAddress::FromPortAddress(universe);
      mRxArt[0]->setItemIndex(address.net);
      mRxArt[1]->setItemIndex(address.subNet);
      mRxArt[2]->setItemIndex(address.universe);
      rows = {QStringLiteral("Port-Address")};
      break;
    }
    default:
      break;
  }
  ShowRows(mRxColumn, mRxRows, rows);
  mRxAny->setVisible(DMXKeys::IsKiNET(code));
}

void DMXUniverseDetailsWindow::ShowAddress(quint32 address) {
  mTxAddressField->setMText(StringConversions::IPToString(address));
}

void DMXUniverseDetailsWindow::DisplayTxProtocol(qint64 code, bool picked) {
  mTxProtocolMenu->setItemIndex(code);
  mTxUniverseField->setEnabled(true);
  mTxAddressField->setEnabled(true);
  const qint64 flags = mConfig->GetIntValue(Key(DMXKeys::kTxFlags), 0);
  quint32 address = DMXKeys::StoredAddress(*mConfig, mIndex);
  if (address == 0) address = DMXKeys::PreviousAddress(*mConfig, mIndex);
  const qint64 mode = mConfig->GetIntValue(Key(DMXKeys::kTxMode), -1);
  const qint64 port = mConfig->GetIntValue(Key(DMXKeys::kTxPort), -1);
  const qint64 priority = mConfig->GetIntValue(Key(DMXKeys::kTxPriority), -1);
  const qint64 universe = mConfig->GetIntValue(Key(DMXKeys::kTxUniverse), -1);
  const qint64 offset = mConfig->GetIntValue(Key(DMXKeys::kTxOffset), -1);
  const qint64 count = mConfig->GetIntValue(Key(DMXKeys::kTxCount), 512);
  QStringList rows;
  switch (code) {
    case DMXKeys::kSACN:
      SACNUniverse(mTxUniverseField, universe, picked);
      mTxPriorityMenu->setItemIndex(Pin(priority < 0 ? 150 : priority, 0, 200));
      rows = {QStringLiteral("Universe"), QStringLiteral("Priority")};
      break;
    case DMXKeys::kKiNETv1:
      KiNETUniverse(mTxUniverseField, mTxAny, universe, picked);
      ShowAddress(address);
      rows = {QStringLiteral("Universe"), QStringLiteral("Address")};
      break;
    case DMXKeys::kKiNETv2: {
      const auto shown = DMXKeys::ShownChannels(offset, count, ShownNumber(mChannelsField));
      mTxChannels1->setMText(QString::number(shown.first));
      mTxChannels2->setMText(QString::number(shown.second));
      KiNETUniverse(mTxUniverseField, mTxAny, universe, picked);
      ShowAddress(address);
      mTxPortMenu->setItemIndex(Pin(port, 1, 16) - 1);
      mTxChromasic->setSelected((flags & DMXKeys::kFlagChromasic) != 0);
      mTxSync->setSelected((flags & DMXKeys::kFlagSync) != 0);
      rows = {QStringLiteral("Channels"), QStringLiteral("Universe"),  QStringLiteral("Port"),
              QStringLiteral("Address"),  QStringLiteral("Chromasic"), QStringLiteral("Sync")};
      break;
    }
    case DMXKeys::kArtNet: {
      const DMXKeys::ArtNetAddress artNet = DMXKeys::ArtNetAddress::FromPortAddress(universe);
      mTxArt[0]->setItemIndex(artNet.net);
      mTxArt[1]->setItemIndex(artNet.subNet);
      mTxArt[2]->setItemIndex(artNet.universe);
      const DMXKeys::ArtNetMode artNetMode = DMXKeys::ArtNetModeOf(mode, address);
      mTxModeMenu->setItemIndex(artNetMode);
      if (artNetMode == DMXKeys::kUnicast) {
        ShowAddress(address);
      } else {
        mTxAddressField->setMText(artNetMode == DMXKeys::kLimited
                                      ? StringConversions::IPToString(DMXKeys::kLimitedBroadcast)
                                      : QLatin1String(DMXKeys::kDirectedBroadcastText));
        mTxAddressField->setEnabled(false);
      }
      rows = {QStringLiteral("Port-Address"), QStringLiteral("Mode"), QStringLiteral("Address")};
      break;
    }
    default:
      break;
  }
  ShowRows(mTxColumn, mTxRows, rows);
  mTxAny->setVisible(DMXKeys::IsKiNET(code));
  CheckAddress();
}

void DMXUniverseDetailsWindow::PopulateUIFromConfig() {
  const qint64 channels = DMXKeys::StoredChannels(*mConfig, mIndex);
  if (!DMXKeys::IsExtraOutput(*mConfig, mIndex)) {
    mNameField->setMText(mConfig->GetStringValue(Key(DMXKeys::kName), QString()));
    // An absent or negative count is a whole universe.
    ShowStoredNumber(mChannelsField, channels < 0 ? 512 : channels, 1, 512);
    const qint64 rx = mConfig->GetIntValue(Key(DMXKeys::kRxProtocol), kAbsentProtocol);
    // An absent protocol is Off to the controller: the menu shows that, and the stored keys stay
    // as they are until the user picks one.
    mRxUnpicked = rx == kAbsentProtocol;
    DisplayRxProtocol(mRxUnpicked ? DMXKeys::kOff : rx);
  } else {
    // An extra output shows its universe's name and channels and has no input.
    const QString parent = DMXKeys::UniversePrefix(DMXKeys::ParentIndex(*mConfig, mIndex));
    mNameField->setMText(mConfig->GetStringValue(parent + QLatin1String(DMXKeys::kName), QString()));
    mNameField->setEnabled(false);
    mChannelsField->setMText(QString::number(DMXKeys::ChannelsOf(*mConfig, DMXKeys::ParentIndex(*mConfig, mIndex))));
    mChannelsField->setEnabled(false);
    DisplayRxProtocol(DMXKeys::kOff);
    mRxHeading->hide();
    mRxProtocolLabel->hide();
    mRxProtocolMenu->hide();
  }
  const qint64 tx = mConfig->GetIntValue(Key(DMXKeys::kTxProtocol), kAbsentProtocol);
  mTxUnpicked = tx == kAbsentProtocol;
  DisplayTxProtocol(mTxUnpicked ? DMXKeys::kOff : tx);
  // A long name shows from its beginning.
  mNameField->setCursorPosition(0);
}

void DMXUniverseDetailsWindow::RxProtocolMenu_UserChanged() {
  mRxUnpicked = false;
  DisplayRxProtocol(mRxProtocolMenu->itemIndex(), true);
}

void DMXUniverseDetailsWindow::TxProtocolMenu_UserChanged() {
  mTxUnpicked = false;
  DisplayTxProtocol(mTxProtocolMenu->itemIndex(), true);
}

void DMXUniverseDetailsWindow::TxModeMenu_UserChanged() {
  switch (mTxModeMenu->itemIndex()) {
    case DMXKeys::kLimited:
      mTxAddressField->setMText(StringConversions::IPToString(DMXKeys::kLimitedBroadcast));
      mTxAddressField->setEnabled(false);
      break;
    case DMXKeys::kDirected:
      mTxAddressField->setMText(QLatin1String(DMXKeys::kDirectedBroadcastText));
      mTxAddressField->setEnabled(false);
      break;
    case DMXKeys::kUnicast:
      ShowAddress(DMXKeys::PreviousAddress(*mConfig, mIndex));
      mTxAddressField->setEnabled(true);
      break;
    default:
      break;
  }
  CheckAddress();
}

void DMXUniverseDetailsWindow::RxUniverseAnyCheckbox_UserChanged() {
  UnmarkStoredNumber(mRxUniverseField);
  mRxUniverseField->setMText(mRxAny->selected() ? QString() : QStringLiteral("1"));
  mRxUniverseField->setEnabled(!mRxAny->selected());
}

void DMXUniverseDetailsWindow::TxUniverseAnyCheckbox_UserChanged() {
  UnmarkStoredNumber(mTxUniverseField);
  mTxUniverseField->setMText(mTxAny->selected() ? QString() : QStringLiteral("1"));
  mTxUniverseField->setEnabled(!mTxAny->selected());
}

void DMXUniverseDetailsWindow::RxPriorityMenu1_UserChanged() {
  if (mRxPriority2->itemIndex() < mRxPriority1->itemIndex()) mRxPriority2->setItemIndex(mRxPriority1->itemIndex());
}

void DMXUniverseDetailsWindow::RxPriorityMenu2_UserChanged() {
  if (mRxPriority2->itemIndex() < mRxPriority1->itemIndex()) mRxPriority1->setItemIndex(mRxPriority2->itemIndex());
}

bool DMXUniverseDetailsWindow::addressValid() const {
  return !mTxAddressField->isEnabled() || DMXKeys::ParseAddress(mTxAddressField->text()).has_value();
}

void DMXUniverseDetailsWindow::CheckAddress() {
  const bool marked = !mTxAddressField->isHidden() && !addressValid();
  mAddressMark->setVisible(marked);
  mTxAddressField->setToolTip(marked ? mAddressMark->toolTip() : QString());
}

void DMXUniverseDetailsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    ClosePopover();
    return;
  }
  // Return and Enter do nothing here.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  Popover::keyPressEvent(event);
}

void DMXUniverseDetailsWindow::NoticeClosing() { DoApply(); }

DMXKeys::UniverseEdit DMXUniverseDetailsWindow::EditFromControls() const {
  DMXKeys::UniverseEdit edit;
  if (mNameField->isEnabled()) edit.name = mNameField->text();
  if (mChannelsField->isEnabled()) edit.channels = ShownNumber(mChannelsField);
  DMXKeys::ColumnEdit& rx = edit.rx;
  rx.protocol = mRxUnpicked ? kAbsentProtocol : mRxProtocolMenu->itemIndex();
  rx.universe = ShownNumber(mRxUniverseField);
  rx.any = mRxAny->selected();
  rx.artNet = {mRxArt[0]->itemIndex(), mRxArt[1]->itemIndex(), mRxArt[2]->itemIndex()};
  rx.port = mRxPortMenu->itemIndex() + 1;
  rx.priorityLow = mRxPriority1->itemIndex();
  rx.priorityHigh = mRxPriority2->itemIndex();
  DMXKeys::ColumnEdit& tx = edit.tx;
  tx.protocol = mTxUnpicked ? kAbsentProtocol : mTxProtocolMenu->itemIndex();
  tx.universe = ShownNumber(mTxUniverseField);
  tx.any = mTxAny->selected();
  tx.artNet = {mTxArt[0]->itemIndex(), mTxArt[1]->itemIndex(), mTxArt[2]->itemIndex()};
  tx.port = mTxPortMenu->itemIndex() + 1;
  tx.priority = mTxPriorityMenu->itemIndex();
  tx.firstChannel = ShownNumber(mTxChannels1);
  tx.lastChannel = ShownNumber(mTxChannels2);
  tx.artNetMode = mTxModeMenu->itemIndex();
  tx.address = DMXKeys::ParseAddress(mTxAddressField->text());
  tx.chromasic = mTxChromasic->selected();
  tx.sync = mTxSync->selected();
  return edit;
}

void DMXUniverseDetailsWindow::DoApply() {
  // Closed as it opened: the entry stays as stored, byte for byte, and the section untouched.
  const DMXKeys::UniverseEdit edit = EditFromControls();
  if (edit == mShown) return;
  DMXKeys::WriteUniverse(*mConfig, mIndex, edit, &mShown);
  emit Changed();
}
