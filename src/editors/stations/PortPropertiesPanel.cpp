#include "PortPropertiesPanel.h"

#include <QEvent>
#include <QLabel>

#include "BinaryHelpers.h"
#include "ColorExtensions.h"
#include "TextResources.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "help/HelpRegionControl.h"

namespace {
const QString kPortProtocolRows = QStringLiteral(
    "0|None\r-\r1|Talvic in [Brackets]\r2|Talvic with CR/LF\r-\r3|Pavilo Hub Protocol\r-\r4|Use For Plugins");
const QString kPortBaudRows = QStringLiteral(
    "300|300 bps\r600|600 bps\r1200|1,200 bps\r2400|2,400 bps\r4800|4,800 bps\r9600|9,600 bps\r"
    "14400|14,400 bps\r19200|19,200 bps\r28800|28,800 bps\r31250|31,250 bps\r38400|38,400 bps\r"
    "57600|57,600 bps\r115200|115,200 bps\r230400|230,400 bps\r250000|250,000 bps");
const QString kPortFormatRows = QStringLiteral(
    "0|8-N-1 (Default)\r1|8-N-2\r2|8-E-1\r3|8-E-2\r4|8-O-1\r5|8-O-2\r-\r"
    "6|7-N-1\r7|7-N-2\r8|7-E-1\r9|7-E-2\r10|7-O-1\r11|7-O-2\r-\r12|9-N-1");

// The two protocols that run received command lines, and so can answer them.
bool PortProtocolReplies(qint64 protocol) { return protocol == 1 || protocol == 2; }
}  // namespace

PortPropertiesPanel::PortPropertiesPanel(QWidget* parent)
    : QWidget(parent), mRows(this, QStringLiteral("Port"), QStringLiteral("port-name")) {
  CreateControls();
  mRows.Finish();
  resize(sizeHint().expandedTo(QSize(400, 272)));
}

void PortPropertiesPanel::CreateControls() {
  const auto help = [this](QWidget* control, const QString& topic) {
    auto* region = new HelpRegionControl(this);
    region->setUri(topic);
    region->Cover(control);
    return region;
  };
  const auto label = [this](const QString& text) { return new QLabel(text, this); };
  const auto menu = [this](const QString& rows, const QString& name) {
    auto* control = new SuperPopupMenu(this);
    control->setMinimumWidth(200);
    control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    control->setAccessibleName(name);
    control->itemList = rows;
    control->BuildMenu(rows);
    connect(control, &SuperPopupMenu::Opening, this, [this, control] {
      if (mMenuValues.contains(control)) control->setItemIndex(mMenuValues.value(control));
    });
    return control;
  };

  mProtocolLabel = label(QStringLiteral("Protocol:"));
  mProtocolMenu = menu(kPortProtocolRows, QStringLiteral("Protocol"));
  mRows.AddRow(mProtocolLabel, mProtocolMenu);
  mBaudLabel = label(QStringLiteral("Baud Rate:"));
  mBaudMenu = menu(kPortBaudRows, QStringLiteral("Baud Rate"));
  mRows.AddRow(mBaudLabel, mBaudMenu);
  mFormatLabel = label(QStringLiteral("Data Format:"));
  mFormatMenu = menu(kPortFormatRows, QStringLiteral("Data Format"));
  mRows.AddRow(mFormatLabel, mFormatMenu);
  mEchoCheckbox = new SuperCheckbox(QStringLiteral("Echo Received Characters"), this);
  mRows.AddRow(nullptr, mEchoCheckbox);
  mReplyCheckbox = new SuperCheckbox(QStringLiteral("Reply with Talvic result"), this);
  mRows.AddRow(nullptr, mReplyCheckbox);
  mProtocolHelpRegion = help(mProtocolLabel, QStringLiteral("port-protocol"));
  mBaudHelpRegion = help(mBaudLabel, QStringLiteral("port-baud"));
  mFormatHelpRegion = help(mFormatLabel, QStringLiteral("port-format"));
  mEchoHelpRegion = help(mEchoCheckbox, QStringLiteral("port-echo"));
  mReplyHelpRegion = help(mReplyCheckbox, QStringLiteral("port-reply"));

  connect(mRows.nameField, &SuperTextField::TextChanged, this, &PortPropertiesPanel::NameField_TextChanged);
  connect(mProtocolMenu, &SuperPopupMenu::UserChanged, this, &PortPropertiesPanel::ProtocolMenu_UserChanged);
  connect(mBaudMenu, &SuperPopupMenu::UserChanged, this, &PortPropertiesPanel::BaudMenu_UserChanged);
  connect(mFormatMenu, &SuperPopupMenu::UserChanged, this, &PortPropertiesPanel::FormatMenu_UserChanged);
  connect(mEchoCheckbox, &SuperCheckbox::UserChanged, this, &PortPropertiesPanel::EchoCheckbox_UserChanged);
  connect(mReplyCheckbox, &SuperCheckbox::UserChanged, this, &PortPropertiesPanel::ReplyCheckbox_UserChanged);

  setTabOrder(mRows.nameField, mProtocolMenu);
  setTabOrder(mProtocolMenu, mBaudMenu);
  setTabOrder(mBaudMenu, mFormatMenu);
  setTabOrder(mFormatMenu, mEchoCheckbox);
  setTabOrder(mEchoCheckbox, mReplyCheckbox);
  KeepDisabledTextLegible();
}

void PortPropertiesPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) KeepDisabledTextLegible();
}

void PortPropertiesPanel::KeepDisabledTextLegible() {
  const QPalette inherited = palette();
  const auto legible = [&inherited](QWidget* control, QPalette::ColorRole background, double contrast) {
    QPalette shades = control->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
      shades.setColor(QPalette::Disabled, role,
                      ColorExtensions::Legible(inherited.color(QPalette::Disabled, role),
                                               inherited.color(QPalette::Disabled, background), contrast));
    }
    control->setPalette(shades);
  };
  // The style paints a menu's face in shades a little lighter than the button colour: measured
  // against that colour the text needs the enhanced contrast to stay readable on all of them.
  for (SuperPopupMenu* menu : {mProtocolMenu, mBaudMenu, mFormatMenu}) legible(menu, QPalette::Button, 7.0);
  for (SuperCheckbox* box : {mEchoCheckbox, mReplyCheckbox})
    legible(box, QPalette::Window, ColorExtensions::kTextShading);
}

QList<HelpRegionControl*> PortPropertiesPanel::HelpRegions() const {
  return {mRows.nameHelpRegion, mProtocolHelpRegion, mBaudHelpRegion,
          mFormatHelpRegion,    mEchoHelpRegion,     mReplyHelpRegion};
}

QList<QLabel*> PortPropertiesPanel::Labels() const {
  return {mRows.nameLabel, mProtocolLabel, mBaudLabel, mFormatLabel};
}

void PortPropertiesPanel::ShowMenuValue(SuperPopupMenu* menu, qint64 value) {
  mMenuValues.insert(menu, value);
  menu->setItemIndex(value);
}

// ---------------------------------------------------------------------------------------------
// Showing

void PortPropertiesPanel::CopyToFields(const std::shared_ptr<PortResource>& port, bool refreshOnly) {
  PopulateUIWithData(DefinitionNameRows::RecordToShow(mPort, port, refreshOnly));
}

void PortPropertiesPanel::PopulateUIWithData(const std::shared_ptr<PortResource>& port) {
  if (!port) return;
  mRows.Show(QStringLiteral("Port %1 (COM%1)").arg(port->resID), port->name);
  mProtocolMenu->setEnabled(true);
  ShowMenuValue(mProtocolMenu, port->rxProtocol);

  // The hub protocol runs the line at fixed settings: they are shown whatever the record holds.
  const bool hub = port->rxProtocol == kHubProtocol;
  mBaudMenu->setEnabled(!hub);
  ShowMenuValue(mBaudMenu, hub ? kHubBaud : port->baud);
  mFormatMenu->setEnabled(!hub);
  ShowMenuValue(mFormatMenu, hub ? 0 : port->format);
  mEchoCheckbox->setEnabled(!hub);
  mEchoCheckbox->setSelected(!hub && (port->flags & kEchoFlag) != 0);

  const bool replies = PortProtocolReplies(port->rxProtocol);
  mReplyCheckbox->setEnabled(replies);
  mReplyCheckbox->setSelected(replies && (port->flags & kReplyFlag) != 0);
}

void PortPropertiesPanel::ClearFields() {
  mRows.Clear();
  // 0: "None", "8-N-1 (Default)", and no row of the rate menu, which then shows no selection.
  for (SuperPopupMenu* menu : {mBaudMenu, mFormatMenu, mProtocolMenu}) {
    menu->setEnabled(false);
    ShowMenuValue(menu, 0);
  }
  for (SuperCheckbox* box : {mEchoCheckbox, mReplyCheckbox}) {
    box->setEnabled(false);
    box->setSelected(false);
  }
}

void PortPropertiesPanel::FocusPanel() { mRows.nameField->setFocus(Qt::OtherFocusReason); }

// ---------------------------------------------------------------------------------------------
// Edits: each goes into the held record at once and is reported once.

void PortPropertiesPanel::Changed() { emit DataChanged(this, mPort, true); }

void PortPropertiesPanel::NameField_TextChanged() {
  if (!mPort) return;
  mPort->name = mRows.nameField->text();
  Changed();
}

void PortPropertiesPanel::ProtocolMenu_UserChanged() {
  if (!mPort) return;
  mPort->rxProtocol = mProtocolMenu->itemIndex();
  if (mPort->rxProtocol == kHubProtocol) {
    mPort->baud = kHubBaud;
    mPort->format = 0;
  }
  Changed();
}

void PortPropertiesPanel::BaudMenu_UserChanged() {
  if (!mPort) return;
  mPort->baud = mBaudMenu->itemIndex();
  Changed();
}

void PortPropertiesPanel::FormatMenu_UserChanged() {
  if (!mPort) return;
  mPort->format = mFormatMenu->itemIndex();
  Changed();
}

void PortPropertiesPanel::EchoCheckbox_UserChanged() {
  if (!mPort) return;
  mPort->flags = BinaryExtensions::BitmaskSet(mPort->flags, kEchoFlag, mEchoCheckbox->selected());
  Changed();
}

void PortPropertiesPanel::ReplyCheckbox_UserChanged() {
  if (!mPort) return;
  mPort->flags = BinaryExtensions::BitmaskSet(mPort->flags, kReplyFlag, mReplyCheckbox->selected());
  Changed();
}
