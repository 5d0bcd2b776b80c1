#include "DMXEditorPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "DMXKeys.h"
#include "DMXPlaybackEditorPanel.h"
#include "DMXSettingsEditorPanel.h"
#include "DMXUniversesEditorPanel.h"
#include "DebugExtensions.h"
#include "ResourcePictures.h"
#include "VSShowConfig.h"
#include "base/BackdropCanvas.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"
#include "editor/ShowWarnings.h"
#include "help/HelpRegionControl.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/EditorPanelScrollContainer.h"

namespace {
DMXEditorPanel::FixturePatchMaker& FixturePatchMakerSlot() {
  static DMXEditorPanel::FixturePatchMaker maker;
  return maker;
}

// The Fixture Patch page until the fixture patch editor provides its own.
class FixturePatchNotAvailablePanel : public VSEditorPanel {
 public:
  FixturePatchNotAvailablePanel() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    auto* title = new QLabel(QStringLiteral("Fixture Patch"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* text =
        new QLabel(QStringLiteral("The fixture patch is not available yet in this version of the program."), this);
    text->setWordWrap(true);
    text->setObjectName(QStringLiteral("NotAvailableLabel"));
    layout->addWidget(text);
    layout->addStretch(1);
  }
};

// The remembered rows of the Setup section in design order.
const char* const kSetupRows[] = {"  Resources", "  Universe Patch", "  Fixture Patch"};
}  // namespace

void DMXEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kDMX),
                                [](const QVariant&) -> VSEditorPanel* { return new DMXEditorPanel(); });
}

void DMXEditorPanel::SetFixturePatchMaker(FixturePatchMaker maker) { FixturePatchMakerSlot() = std::move(maker); }

DMXEditorPanel::DMXEditorPanel(QWidget* parent) : VSConfigEditorPanel(parent) {
  path = QStringLiteral("/show.cfg");
  resize(620, 403);
  CreateControls();
}

DMXEditorPanel::~DMXEditorPanel() {
  if (mObserving && window()) window()->WarningsChangedObserverRemove(this);
}

ShowEditorWindow* DMXEditorPanel::window() const { return dynamic_cast<ShowEditorWindow*>(editorWindow()); }

void DMXEditorPanel::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 8, 12, 12);
  outer->setSpacing(10);

  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(8);
  auto* icon = new BackdropCanvas(this);
  icon->setObjectName(QStringLiteral("IconCanvas"));
  icon->setBackdrop(ResourcePictures::Picture(QStringLiteral("Nav_Setting_DMX")));
  icon->setFixedSize(16, 16);
  titleRow->addWidget(icon);
  // The help region lies over the title, in the same cell.
  auto* titleCell = new QGridLayout();
  mTitleLabel = new QLabel(QStringLiteral("DMX Settings"), this);
  QFont bold = mTitleLabel->font();
  bold.setBold(true);
  mTitleLabel->setFont(bold);
  mTitleLabel->setMinimumHeight(20);
  mTitleHelpRegion = new HelpRegionControl(this);
  mTitleHelpRegion->helpIcon = true;
  mTitleHelpRegion->setUri(QStringLiteral("dmx-settings"));
  titleCell->addWidget(mTitleLabel, 0, 0);
  // Room for the help icon the region draws after the title.
  mTitleHelpRegion->setMinimumWidth(mTitleLabel->sizeHint().width() + 24);
  titleCell->addWidget(mTitleHelpRegion, 0, 0);
  titleRow->addLayout(titleCell);
  titleRow->addStretch(1);
  outer->addLayout(titleRow);

  auto* body = new QHBoxLayout();
  body->setSpacing(12);
  mList = new SuperListBox(this);
  mList->setObjectName(QStringLiteral("UniverseListBox"));
  mList->setColumnCount(1);
  mList->setHeaderHidden(true);
  mList->SetDefaultRowHeight(20);
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  mList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setTextElideMode(Qt::ElideRight);
  mList->setMinimumWidth(120);
  mList->setMaximumWidth(220);
  mList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  connect(mList, &SuperListBox::UserChanged, this, &DMXEditorPanel::UniverseListBox_UserChanged);
  body->addWidget(mList, 2);
  mScrollView = new EditorPanelScrollContainer(this);
  mScrollView->setObjectName(QStringLiteral("ScrollView"));
  mScrollView->setBorderVisible(false);
  mScrollView->setScrollBarVisible(false);
  mScrollView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  body->addWidget(mScrollView, 5);
  outer->addLayout(body, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
  mRevertButton->setEnabled(false);
  mRevertButton->setAutoDefault(false);
  mRevertButton->setMinimumWidth(80);
  connect(mRevertButton, &QPushButton::clicked, this, &DMXEditorPanel::RevertButton_Pressed);
  buttons->addWidget(mRevertButton);
  mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
  mApplyButton->setEnabled(false);
  mApplyButton->setDefault(true);
  mApplyButton->setMinimumWidth(80);
  connect(mApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
  buttons->addWidget(mApplyButton);
  outer->addLayout(buttons);

  setTabOrder(mList, mScrollView);
  setTabOrder(mScrollView, mRevertButton);
  setTabOrder(mRevertButton, mApplyButton);
}

void DMXEditorPanel::PanelDidBecomeActive() {
  if (ShowEditorWindow* w = window(); w && !mObserving) {
    mObserving = true;
    w->WarningsChangedObserverAdd(this);
  }
  mScrollView->vestro = vestro();
  mScrollView->editorWindow = editorWindow();
  mScrollView->parentPanel = this;
  mScrollView->NotifyPanelDidBecomeActive();
}

void DMXEditorPanel::PanelWillBecomeInactive() {
  // Leaving the section stores its edits without asking.
  if (touched()) ApplyChanges();
  mScrollView->NotifyPanelWillBecomeInactive();
  if (mObserving && window()) window()->WarningsChangedObserverRemove(this);
  mObserving = false;
}

void DMXEditorPanel::TouchedChanged(bool touched) {
  mApplyButton->setEnabled(touched);
  mRevertButton->setEnabled(touched);
}

void DMXEditorPanel::resizeEvent(QResizeEvent* event) {
  VSConfigEditorPanel::resizeEvent(event);
  AdjustLayout();
}

void DMXEditorPanel::WarningsChanged(quint32 flags) {
  // The window's configuration is the one last stored: the bullet follows what was applied. A
  // show that allocates no channels has nothing to exceed.
  bool allocated = false;
  if (ShowEditorWindow* w = window(); w && w->config && w->config->config())
    allocated = DMXKeys::ChannelCount(*w->config->config()) >= 0;
  mChannelWarning = allocated && (flags & ShowWarnings::kChannelsExceeded) != 0;
  BuildSourceList();
}

void DMXEditorPanel::BuildSourceList() {
  if (!config) return;
  qint64 section = -1;
  qint64 item = -1;
  ShowEditorWindow* w = window();
  if (w && w->lastDMXSection != -1) {
    section = w->lastDMXSection;
    item = w->lastDMXItem;
  } else {
    mList->GetSectionedSelection(section, item);
  }
  const qint64 scroll = mList->ScrollPosition();
  mList->DeleteAllRows();
  mList->AddRow({QStringLiteral("-Setup")});
  for (const char* row : kSetupRows) mList->AddRow({QLatin1String(row)});
  mList->AddRow({QStringLiteral("-")});
  mList->AddRow({QStringLiteral("-Playbacks")});
  const qint64 count = DMXKeys::PlaybackCount(*config);
  for (qint64 i = 0; i < count; ++i) mList->AddRow({DMXKeys::PlaybackRowText(*config, i)});
  if (mChannelWarning) {
    const qint64 row = mList->FindRowByName(QStringLiteral("Universe Patch"), 0);
    if (row >= 0)
      mList->BadgeAdd(row, QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Bullet_Warning"))), true);
  }
  mList->SetScrollPosition(scroll);
  mList->SetSectionedSelection(section, item);
  if (!mScrollView->currentPanel() && section != -1) {
    mSelectLaterSection = section;
    mSelectLaterItem = item;
    QTimer::singleShot(1, this, &DMXEditorPanel::SelectLaterCallback);
  }
}

void DMXEditorPanel::SelectLaterCallback() {
  // The user may have opened a page meanwhile.
  if (!mScrollView->currentPanel()) SelectItem(mSelectLaterSection, mSelectLaterItem);
}

void DMXEditorPanel::SelectItem(qint64 section, qint64 item) {
  mResizePanel = false;
  VSEditorPanel* panel = nullptr;
  QVariant data;
  if (section == kSetupSection && item == kResourcesItem) {
    panel = new DMXSettingsEditorPanel();
  } else if (section == kSetupSection && item == kUniversePatchItem) {
    panel = new DMXUniversesEditorPanel();
    mResizePanel = true;
  } else if (section == kSetupSection && item == kFixturePatchItem) {
    const FixturePatchMaker& maker = FixturePatchMakerSlot();
    panel = maker ? maker(editorWindow()) : nullptr;
    if (!panel) panel = new FixturePatchNotAvailablePanel();
    mResizePanel = true;
  } else if (section == kPlaybackSection && item >= 0) {
    panel = new DMXPlaybackEditorPanel();
    data = item;
  }
  if (panel) {
    // Pages that keep their own height get at least what their layout needs.
    panel->resize(panel->width(), std::max(panel->height(), panel->minimumSizeHint().height()));
  }
  mScrollView->ShowPanel(panel, data, 0, 0);
  mPanel = panel;
  AdjustLayout();
}

void DMXEditorPanel::AdjustLayout() {
  if (!mResizePanel || !mPanel) return;
  const int height = std::max(200, mScrollView->height() - 16);
  mPanel->resize(mPanel->width(), height);
  mScrollView->setContentHeight(height);
}

void DMXEditorPanel::UniverseListBox_UserChanged() {
  qint64 section = -1;
  qint64 item = -1;
  mList->GetSectionedSelection(section, item);
  if (ShowEditorWindow* w = window()) {
    w->lastDMXSection = section;
    w->lastDMXItem = item;
  }
  SelectItem(section, item);
}

void DMXEditorPanel::ApplyChanges() {
  BuildSourceList();
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(mPanel.data())) delegate->DoApply();
  VSConfigEditorPanel::ApplyChanges();
}

void DMXEditorPanel::RevertButton_Pressed() {
  if (!config) return;
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(mPanel.data())) delegate->DoRevert();
  RevertConfig();
}

void DMXEditorPanel::CopyToFields(const QVariant& data, bool flag) {
  mScrollView->NotifyCopyToFields(data, flag);
  BuildSourceList();
}

void DMXEditorPanel::CopyFromFields(const QVariant&) {
  DebugExtensions::Assert(config != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  mScrollView->NotifyCopyFromFields(QVariant());
}
