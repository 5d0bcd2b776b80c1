#include "panels/PanelTitle.h"
#include "ConsoleSettingsPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "DebugExtensions.h"
#include "GeneralValues.h"
#include "SettingsPage.h"
#include "ShowConfig.h"
#include "VSShowConfig.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "controller/Vestro.h"
#include "controller/VestroLive.h"
#include "EditorWindow.h"
#include "help/HelpRegionControl.h"

namespace {
const QString kConsoleFirewallRows =
    QStringLiteral("0|Allow from All\r1|Allow from Local Subnet\r2|Allow from IP Address");
const QString kConsoleAny = QStringLiteral("any");
const QString kConsoleLocal = QStringLiteral("local");
// The longest texts the console's fields take.
constexpr int kAddressLength = 15;
constexpr int kPortLength = 5;
constexpr int kBannerLength = 63;
constexpr int kPasswordLength = 15;
constexpr int kPromptLength = 23;
// The default playback that stands for "Live".
constexpr qint64 kLivePlayback = -1;

QGridLayout* ConsoleGrid(QVBoxLayout* layout) {
  auto* grid = new QGridLayout();
  grid->setContentsMargins(24, 0, 0, 8);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);
  return grid;
}

SuperPopupMenu* ConsoleMenu(QWidget* owner, const QString& name, const QString& rows, int width) {
  auto* menu = new SuperPopupMenu(owner);
  menu->setObjectName(name);
  menu->BuildMenu(rows);
  menu->setMinimumWidth(width);
  return menu;
}

SuperTextField* ConsoleField(QWidget* owner, const QString& name, int maxLength, int width) {
  auto* field = new SuperTextField(owner);
  field->setObjectName(name);
  field->setMaxLength(maxLength);
  field->setMinimumWidth(width);
  return field;
}

// A row of `grid`: the caption and its control, beside it (as wide as the control wants) or, with
// `ownLine`, on a line of its own below the caption across the whole grid.
QLabel* ConsoleRow(QGridLayout* grid, QWidget* owner, int row, const QString& caption, QWidget* control,
                   bool ownLine = false) {
  auto* label = new QLabel(caption, owner);
  label->setBuddy(control);
  if (control->accessibleName().isEmpty()) control->setAccessibleName(caption.chopped(1));
  if (ownLine) {
    grid->addWidget(label, row, 0, 1, 3);
    grid->addWidget(control, row + 1, 0, 1, 3);
  } else {
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1, Qt::AlignLeft);
  }
  return label;
}
}  // namespace

ConsoleSettingsPanel::ConsoleSettingsPanel(MODE mode, QWidget* parent)
    : VSEditorPanel(parent),
      mMode(mode == kTalvic ? kTalvic : kJavaScript),
      mDomain(mMode == kTalvic ? QStringLiteral("talvic") : QStringLiteral("javaScript")) {
  const bool talvic = mMode == kTalvic;
  resize(500, talvic ? 502 : 280);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(6);

  // The Talvic console's command line.
  mBehaviorGroup = new QWidget(this);
  mBehaviorGroup->setObjectName(QStringLiteral("BehaviorGroup"));
  auto* behavior = new QVBoxLayout(mBehaviorGroup);
  behavior->setContentsMargins(0, 0, 0, 0);
  PanelTitle::Add(behavior, mBehaviorGroup, QStringLiteral("Talvic Behavior:"), QString());
  QGridLayout* behaviorGrid = ConsoleGrid(behavior);
  mDefaultPlayback = ConsoleMenu(mBehaviorGroup, QStringLiteral("DefaultPlaybackPopup"), QString(), 120);
  // The long caption stands above its menu, which lines up with the menus below.
  auto* playbackLabel = new QLabel(QStringLiteral("Default Playback for Command Line:"), mBehaviorGroup);
  playbackLabel->setBuddy(mDefaultPlayback);
  mDefaultPlayback->setAccessibleName(QStringLiteral("Default Playback for Command Line"));
  behaviorGrid->addWidget(playbackLabel, 0, 0, 1, 3);
  behaviorGrid->addWidget(mDefaultPlayback, 1, 1, Qt::AlignLeft);
  auto* playbackHelp = new HelpRegionControl(mBehaviorGroup);
  playbackHelp->setUri(QStringLiteral("general-talvic-default"));
  playbackHelp->Cover(playbackLabel);
  layout->addWidget(mBehaviorGroup);
  mBehaviorGroup->setVisible(talvic);

  PanelTitle::Add(
      layout, this, talvic ? QStringLiteral("Talvic Console Server:") : QStringLiteral("JavaScript Console Server:"),
      talvic ? QStringLiteral("general-talvic-server") : QStringLiteral("general-javascript-server"));
  QGridLayout* server = ConsoleGrid(layout);
  mServerMode =
      ConsoleMenu(this, QStringLiteral("ServerModePopup"), QStringLiteral("0|Disabled\r1|Raw TCP\r2|TELNET"), 100);
  mCaptions << ConsoleRow(server, this, 0, QStringLiteral("Mode:"), mServerMode);
  mServer.menu = ConsoleMenu(this, QStringLiteral("ServerFirewallPopup"), kConsoleFirewallRows, 200);
  mCaptions << ConsoleRow(server, this, 1, QStringLiteral("Firewall:"), mServer.menu);
  mServer.field = ConsoleField(this, QStringLiteral("ServerIPField"), kAddressLength, 120);
  mServer.label = ConsoleRow(server, this, 2, QStringLiteral("IP Address:"), mServer.field);
  mCaptions << mServer.label;
  mServerPort = ConsoleField(this, QStringLiteral("ServerPortField"), kPortLength, 60);
  mServerPort->allowNumbersOnly = true;
  mServerPort->pinMin = 0;
  mServerPort->pinMax = 65535;
  mServerPort->pinDuringEntry = true;
  mCaptions << ConsoleRow(server, this, 3, QStringLiteral("Port:"), mServerPort);
  mServerBanner = ConsoleField(this, QStringLiteral("ServerBannerField"), kBannerLength, 200);
  // The banner's defaults name placeholders and run to some fifty characters: the field takes a
  // line of its own, so that they show whole in a narrow window.
  ConsoleRow(server, this, 4, QStringLiteral("Login Banner:"), mServerBanner, true);
  mServerPassword = ConsoleField(this, QStringLiteral("ServerPasswordField"), kPasswordLength, 120);
  mServerPassword->setEchoMode(QLineEdit::Password);
  mServerPassword->setPlaceholderText(QStringLiteral("None"));
  mCaptions << ConsoleRow(server, this, 6, QStringLiteral("Password:"), mServerPassword);
  mServerPrompt = ConsoleField(this, QStringLiteral("ServerPromptField"), kPromptLength, 200);
  mCaptions << ConsoleRow(server, this, 7, QStringLiteral("Prompt:"), mServerPrompt);

  // The Talvic console's inbound UDP messages.
  mUDPGroup = new QWidget(this);
  mUDPGroup->setObjectName(QStringLiteral("UDPGroup"));
  auto* udp = new QVBoxLayout(mUDPGroup);
  udp->setContentsMargins(0, 0, 0, 0);
  PanelTitle::Add(udp, mUDPGroup, QStringLiteral("Inbound UDP Messages:"), QStringLiteral("general-talvic-udp"));
  QGridLayout* udpGrid = ConsoleGrid(udp);
  mUDPMode = ConsoleMenu(mUDPGroup, QStringLiteral("UDPModePopup"), QStringLiteral("0|Disabled\r1|Enabled"), 100);
  mCaptions << ConsoleRow(udpGrid, mUDPGroup, 0, QStringLiteral("Mode:"), mUDPMode);
  mUDP.menu = ConsoleMenu(mUDPGroup, QStringLiteral("UDPFirewallPopup"), kConsoleFirewallRows, 200);
  mCaptions << ConsoleRow(udpGrid, mUDPGroup, 1, QStringLiteral("Firewall:"), mUDP.menu);
  mUDP.field = ConsoleField(mUDPGroup, QStringLiteral("UDPIPField"), kAddressLength, 120);
  mUDP.label = ConsoleRow(udpGrid, mUDPGroup, 2, QStringLiteral("IP Address:"), mUDP.field);
  mCaptions << mUDP.label;
  auto* udpPort = new QLabel(QString::number(kUDPPort), mUDPGroup);
  udpPort->setObjectName(QStringLiteral("UDPPortValue"));
  QFont bold = udpPort->font();
  bold.setBold(true);
  udpPort->setFont(bold);
  udpPort->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  mCaptions << ConsoleRow(udpGrid, mUDPGroup, 3, QStringLiteral("Port:"), udpPort);
  layout->addWidget(mUDPGroup);
  mUDPGroup->setVisible(talvic);
  layout->addStretch(1);
  mGrids = {behaviorGrid, server, udpGrid};
  AlignCaptions();

  connect(mServerMode, &SuperPopupMenu::UserChanged, this, [this] {
    setCurrentProtocol(currentProtocol());
    UpdateTouched();
  });
  connect(mServer.menu, &SuperPopupMenu::UserChanged, this, [this] {
    setCurrentIP(currentIP());
    UpdateTouched();
  });
  connect(mUDPMode, &SuperPopupMenu::UserChanged, this, [this] {
    setCurrentUDP(currentUDP());
    UpdateTouched();
  });
  connect(mUDP.menu, &SuperPopupMenu::UserChanged, this, [this] {
    setCurrentUDPIP(currentUDPIP());
    UpdateTouched();
  });
  connect(mDefaultPlayback, &SuperPopupMenu::UserChanged, this, &ConsoleSettingsPanel::UpdateTouched);
  for (SuperTextField* field : {mServer.field, mServerPort, mServerBanner, mServerPassword, mServerPrompt, mUDP.field})
    connect(field, &SuperTextField::TextChanged, this, &ConsoleSettingsPanel::UpdateTouched);
  // Leaving a field shows its value in normal form.
  connect(mServer.field, &SuperTextField::FocusLost, this, [this] { setCurrentIP(currentIP()); });
  connect(mServerPort, &SuperTextField::FocusLost, this, [this] { setCurrentPort(currentPort()); });
  connect(mUDP.field, &SuperTextField::FocusLost, this, [this] { setCurrentUDPIP(currentUDPIP()); });
}

void ConsoleSettingsPanel::AlignCaptions() {
  // The controls of the three sections line up: each caption column as wide as the widest.
  int captions = 0;
  for (const QLabel* caption : std::as_const(mCaptions)) captions = std::max(captions, caption->sizeHint().width());
  for (QGridLayout* grid : std::as_const(mGrids)) grid->setColumnMinimumWidth(0, captions);
}

void ConsoleSettingsPanel::changeEvent(QEvent* event) {
  VSEditorPanel::changeEvent(event);
  // The captions' width follows the font.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) AlignCaptions();
}

QString ConsoleSettingsPanel::FirewallValue(const Firewall& firewall, const QString& stored) {
  switch (firewall.menu->itemIndex()) {
    case 0:
      return kConsoleAny;
    case 1:
      return kConsoleLocal;
    default: {
      // An address shown as it was read stays in its own form ("010.001.002.003", "1.2.3") until
      // the user edits it; what the user types is taken in normal form.
      const QString text = firewall.field->mText();
      return text == stored ? stored : GeneralValues::NormalAddress(text);
    }
  }
}

void ConsoleSettingsPanel::ShowFirewallValue(const Firewall& firewall, const QString& value) {
  const bool any = value.compare(kConsoleAny, Qt::CaseInsensitive) == 0;
  const bool local = value.compare(kConsoleLocal, Qt::CaseInsensitive) == 0;
  firewall.menu->setItemIndex(any ? 0 : local ? 1 : 2);
  firewall.label->setVisible(!any && !local);
  firewall.field->setVisible(!any && !local);
  if (!any && !local && firewall.field->mText() != value) SettingsPage::ShowStoredText(*firewall.field, value, kAddressLength);
}

// A stored choice or number its control cannot show is kept as it is until the user changes it.
qint64 ConsoleSettingsPanel::currentProtocol() const { return SettingsPage::MenuValue(*mServerMode, mOriginalProtocol); }
void ConsoleSettingsPanel::setCurrentProtocol(qint64 value) {
  mServerMode->setItemIndex(value);
  for (QWidget* control : std::initializer_list<QWidget*>{mServerBanner, mServer.menu, mServer.field, mServerPassword,
                                                          mServerPort, mServerPrompt})
    control->setEnabled(value != 0);
}

QString ConsoleSettingsPanel::currentIP() const { return FirewallValue(mServer, mOriginalIP); }
void ConsoleSettingsPanel::setCurrentIP(const QString& value) { ShowFirewallValue(mServer, value); }

qint64 ConsoleSettingsPanel::currentPort() const {
  const QString text = mServerPort->mText();
  return text == QString::number(mOriginalPort) ? mOriginalPort : GeneralValues::NormalPort(text);
}
void ConsoleSettingsPanel::setCurrentPort(qint64 value) {
  // A stored port of more digits than the field takes is shown whole and kept until changed.
  const QString text = QString::number(value);
  if (mServerPort->mText() != text) SettingsPage::ShowStoredText(*mServerPort, text, kPortLength);
}

// A field's text is replaced only when it differs, so the caret stays where the user left it.
QString ConsoleSettingsPanel::currentBanner() const { return mServerBanner->mText(); }
void ConsoleSettingsPanel::setCurrentBanner(const QString& value) {
  if (mServerBanner->mText() == value) return;
  SettingsPage::ShowStoredText(*mServerBanner, value, kBannerLength);
  // A banner longer than its field shows from its start.
  mServerBanner->setCursorPosition(0);
}
QString ConsoleSettingsPanel::currentPassword() const { return mServerPassword->mText(); }
void ConsoleSettingsPanel::setCurrentPassword(const QString& value) {
  if (mServerPassword->mText() != value) SettingsPage::ShowStoredText(*mServerPassword, value, kPasswordLength);
}
QString ConsoleSettingsPanel::currentPrompt() const { return mServerPrompt->mText(); }
void ConsoleSettingsPanel::setCurrentPrompt(const QString& value) {
  if (mServerPrompt->mText() != value) SettingsPage::ShowStoredText(*mServerPrompt, value, kPromptLength);
}

qint64 ConsoleSettingsPanel::currentUDP() const { return SettingsPage::MenuValue(*mUDPMode, mOriginalUDP); }
void ConsoleSettingsPanel::setCurrentUDP(qint64 value) {
  mUDPMode->setItemIndex(value);
  mUDP.menu->setEnabled(value != 0);
  mUDP.field->setEnabled(value != 0);
}

QString ConsoleSettingsPanel::currentUDPIP() const { return FirewallValue(mUDP, mOriginalUDPIP); }
void ConsoleSettingsPanel::setCurrentUDPIP(const QString& value) { ShowFirewallValue(mUDP, value); }

// The menu's rows: its playbacks, a separator, then "Live". A stored playback the menu has no row
// for shows no row and is kept as it is until the user chooses one.
qint64 ConsoleSettingsPanel::currentDefaultPlayback() const {
  const qint64 tag = mDefaultPlayback->itemIndex();
  if (tag >= 0 && tag < mPlaybacks) return tag + 1;
  if (tag == mPlaybacks + 1) return kLivePlayback;
  return mOriginalDefaultPlayback;
}
void ConsoleSettingsPanel::setCurrentDefaultPlayback(qint64 value) {
  if (value >= 1 && value <= mPlaybacks)
    mDefaultPlayback->setItemIndex(value - 1);
  else
    mDefaultPlayback->setItemIndex(value == kLivePlayback ? mPlaybacks + 1 : -1);
}

QList<ConsoleSettingsPanel::Key> ConsoleSettingsPanel::ChangedKeys() const {
  // The address and the firewall words compare without regard to case ("ANY" is "any"); the
  // banner, password and prompt exactly, since the console shows them and checks them as typed.
  const auto sameWords = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
  QList<Key> changed;
  if (currentBanner() != mOriginalBanner) changed << Key::Banner;
  if (!sameWords(currentIP(), mOriginalIP)) changed << Key::IP;
  if (currentPassword() != mOriginalPassword) changed << Key::Password;
  if (currentPort() != mOriginalPort) changed << Key::Port;
  if (currentPrompt() != mOriginalPrompt) changed << Key::Prompt;
  if (currentProtocol() != mOriginalProtocol) changed << Key::Protocol;
  if (mMode != kTalvic) return changed;
  if (currentUDP() != mOriginalUDP) changed << Key::UDP;
  if (!sameWords(currentUDPIP(), mOriginalUDPIP)) changed << Key::UDPIP;
  if (currentDefaultPlayback() != mOriginalDefaultPlayback) changed << Key::DefaultPlayback;
  return changed;
}

void ConsoleSettingsPanel::UpdateTouched() { SettingsPage::SetContainerTouched(*this, !ChangedKeys().isEmpty()); }

void ConsoleSettingsPanel::CopyToFields(const QVariant&, bool) {
  const ShowConfig* tree = SettingsPage::Tree(*this);
  if (!tree) return;
  const auto key = [this](const char* name) { return mDomain + u',' + QLatin1String(name); };
  const bool talvic = mMode == kTalvic;
  // The menu lists the show's playbacks up to their bound, and its rows are read against that.
  mPlaybacks = ShowConfig::PlaybackCount(*tree);
  QStringList rows;
  for (qint64 playback = 1; playback <= mPlaybacks; ++playback) rows << QStringLiteral("Playback %1").arg(playback);
  rows << QStringLiteral("-") << QStringLiteral("Live");
  mDefaultPlayback->RebuildMenu(rows.join(u'\r'), QString());
  mOriginalDefaultPlayback = tree->GetIntValue(key("defaultPlayback"), kLivePlayback);
  setCurrentDefaultPlayback(mOriginalDefaultPlayback);

  mOriginalProtocol = tree->GetIntValue(key("protocol"), 0);
  setCurrentProtocol(mOriginalProtocol);
  mOriginalIP = tree->GetStringValue(key("ip"), kConsoleAny);
  setCurrentIP(mOriginalIP);
  mOriginalPort = tree->GetIntValue(key("port"), 23);
  setCurrentPort(mOriginalPort);
  mOriginalBanner = tree->GetStringValue(
      key("banner"), talvic ? QStringLiteral("Welcome to Vestro ${device.serial} | Talvic Console")
                            : QStringLiteral("Welcome to Vestro ${device.serial} | JavaScript Console"));
  setCurrentBanner(mOriginalBanner);
  mOriginalPassword = tree->GetStringValue(key("password"), QString());
  setCurrentPassword(mOriginalPassword);
  mOriginalPrompt = tree->GetStringValue(
      key("prompt"), talvic ? QStringLiteral("vs-${device.name}:#") : QStringLiteral("vs-${device.name}:>"));
  setCurrentPrompt(mOriginalPrompt);
  if (talvic) {
    // An older show names the one allowed UDP sender in "udpReceive".
    const QString received = tree->GetStringValue(key("udpReceive"), QString());
    mOriginalUDP = tree->GetIntValue(key("udp"), received.isEmpty() ? 0 : 1);
    setCurrentUDP(mOriginalUDP);
    mOriginalUDPIP = tree->GetStringValue(key("udpip"), received.isEmpty() ? kConsoleAny : received);
    setCurrentUDPIP(mOriginalUDPIP);
  }
  UpdateTouched();
}

void ConsoleSettingsPanel::CopyFromFields(const QVariant&) {
  ShowConfig* tree = SettingsPage::Tree(*this);
  DebugExtensions::Assert(tree != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  if (!tree) return;
  const auto key = [this](const char* name) { return mDomain + u',' + QLatin1String(name); };
  // Only what the user changed is written: the other keys stay as the file holds them, absent
  // ones absent, so that the controller's reading of them does not change.
  const QList<Key> changed = ChangedKeys();
  for (const Key changedKey : changed) {
    switch (changedKey) {
      case Key::Banner:
        tree->SetStringValue(key("banner"), currentBanner(), false);
        break;
      case Key::IP:
        tree->SetStringValue(key("ip"), currentIP(), false);
        break;
      case Key::Password:
        tree->SetStringValue(key("password"), currentPassword(), false);
        break;
      case Key::Port:
        tree->SetIntValue(key("port"), currentPort());
        break;
      case Key::Prompt:
        tree->SetStringValue(key("prompt"), currentPrompt(), false);
        break;
      case Key::Protocol:
        tree->SetIntValue(key("protocol"), currentProtocol());
        break;
      case Key::DefaultPlayback:
        tree->SetIntValue(key("defaultPlayback"), currentDefaultPlayback());
        break;
      case Key::UDP:
      case Key::UDPIP:
        break;
    }
  }
  if (changed.contains(Key::UDP) || changed.contains(Key::UDPIP)) {
    // The older "udpReceive" stood for both keys: it gives way to the two of them.
    tree->RemoveValue(key("udpReceive"));
    tree->SetIntValue(key("udp"), currentUDP());
    tree->SetStringValue(key("udpip"), currentUDPIP(), false);
  }
}

bool ConsoleSettingsPanel::TakeCopiedAsOriginals() {
  // Only the keys CopyFromFields wrote: one left alone keeps the form the file holds it in.
  const QList<Key> changed = ChangedKeys();
  for (const Key changedKey : changed) {
    switch (changedKey) {
      case Key::Banner:
        mOriginalBanner = currentBanner();
        break;
      case Key::IP:
        mOriginalIP = currentIP();
        break;
      case Key::Password:
        mOriginalPassword = currentPassword();
        break;
      case Key::Port:
        mOriginalPort = currentPort();
        break;
      case Key::Prompt:
        mOriginalPrompt = currentPrompt();
        break;
      case Key::Protocol:
        mOriginalProtocol = currentProtocol();
        break;
      case Key::DefaultPlayback:
        mOriginalDefaultPlayback = currentDefaultPlayback();
        break;
      case Key::UDP:
      case Key::UDPIP:
        break;
    }
  }
  if (changed.contains(Key::UDP) || changed.contains(Key::UDPIP)) {
    mOriginalUDP = currentUDP();
    mOriginalUDPIP = currentUDPIP();
  }
  // The stored values show in normal form.
  DoRevert();
  return true;
}

void ConsoleSettingsPanel::DoApply() {
  // Runs before the values are written, while the default the controller used is still known.
  if (mMode == kTalvic && currentDefaultPlayback() != mOriginalDefaultPlayback) SwitchDefaultPlayback();
}

void ConsoleSettingsPanel::SwitchDefaultPlayback() {
  EditorWindow* window = editorWindow();
  if (!window || !window->isActive()) return;
  Vestro* device = window->vestro();
  if (!device) return;
  qint64 playback = qint64(device->context().playback) + 1;
  if (!window->showConfig() || window->showConfig()->Playbacks() < playback) playback = -1;
  // A controller whose command line has moved on keeps the playback the user chose there.
  if (playback != mOriginalDefaultPlayback) return;
  const qint64 chosen = currentDefaultPlayback();
  device->SendTalvic(chosen >= 1 ? QStringLiteral("PSET%1").arg(chosen) : QStringLiteral("PSETL"), nullptr, QVariant(),
                     0);
}

void ConsoleSettingsPanel::DoRevert() {
  setCurrentBanner(mOriginalBanner);
  setCurrentIP(mOriginalIP);
  setCurrentPassword(mOriginalPassword);
  setCurrentPort(mOriginalPort);
  setCurrentPrompt(mOriginalPrompt);
  setCurrentProtocol(mOriginalProtocol);
  if (mMode != kTalvic) return;
  setCurrentUDP(mOriginalUDP);
  setCurrentUDPIP(mOriginalUDPIP);
  setCurrentDefaultPlayback(mOriginalDefaultPlayback);
}
