// The panel's form, lifecycle, title and list caption.
#include "CuesEditorPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <algorithm>
#include <utility>

#include "AppliedStore.h"
#include "CueCapturePanel.h"
#include "CueColumnWidths.h"
#include "CueListTexts.h"
#include "CueNumbering.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueZonePanel.h"
#include "CuesEditorPanelRoad.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "ListControlFillerBar.h"
#include "ListWords.h"
#include "ModalAnswer.h"
#include "PendingStore.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "ScrollContainer.h"
#include "ZoneResource.h"
#include "base/BackdropCanvas.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "controller/Vestro.h"
#include "editor/EditorPanelRegistry.h"
#include "help/HelpRegionControl.h"
#include "lists/RecordRereads.h"
#include "lists/RecordRoad.h"
#include "lists/ResourceListRows.h"
#include "lists/VSResourceListBox.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "splitter/SmartSplitter.h"
#include "transport/ListenerErrors.h"

namespace {
quint32 Code(const char (&letters)[5]) {
  return quint32(quint8(letters[0])) << 24 | quint32(quint8(letters[1])) << 16 | quint32(quint8(letters[2])) << 8 |
         quint8(letters[3]);
}
}  // namespace

CuesEditorPanel::ContentPageMaker& CuesEditorPanel::ContentPages() {
  static ContentPageMaker maker;
  return maker;
}

const QList<quint32>& CuesEditorPanel::LiveCodes() {
  static const QList<quint32> codes = {Code("STAT"), Code("CULC"), Code("PREC")};
  return codes;
}

CuesEditorPanel::CuesEditorPanel(bool cueIdiom, QWidget* parent) : VSEditorPanel(parent), mCueIdiom(cueIdiom) {
  mZoneKept = std::make_shared<ZoneSettingsKept>();
  mTimer.setSingleShot(true);
  mTimer.setInterval(1);
  connect(&mTimer, &QTimer::timeout, this, &CuesEditorPanel::RefreshTimerHandler);
  connect(&mHandOverTimer, &WebLibAnswerTimer::timeout, this, [this] {
    EndHandOver(QStringLiteral("Its levels could not be read from the content editor, which did not hand them over "
                               "within %1.")
                    .arg(WebLibAnswerTimer::LimitText()),
                false);
  });
  resize(620, 500);
  CreateControls();
  mAnswers = std::make_unique<RoadAnswers>(*this);
  RecordRoad::Words words;
  words.resourceName = mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset");
  words.largestNumber = RecordNumberField::kLargest;
  words.numberBackOnCancel = true;
  words.idMultiplier = double(CueNumbering::Multiplier(mCueIdiom));
  words.folderName = mCueIdiom ? QStringLiteral("cue stack") : QStringLiteral("zone");
  mRows = std::make_unique<ResourceListRows>(*mObjectList);
  mRoad = std::make_unique<RecordRoad>(*this, *mAnswers, *mRows, *this, words);
}

CuesEditorPanel::~CuesEditorPanel() {
  // The content page goes first: nothing of it reaches the panel from here on.
  mContentPage.reset();
  mHandOverTimer.stop();
  if (const std::shared_ptr<AppliedStore> handOver = std::exchange(mHandOver, nullptr))
    handOver->pending->Answer(
        ListenerErrors::kNotHandedOver, false,
        QStringLiteral("The cue editor closed before the content editor handed over its levels."));
  StopPolling();
  Subscribe(false);
  if (editorWindow()) editorWindow()->CancelRequestsForListener(this);
  if (vestro()) vestro()->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(this));
  // The controls go after this object: their last signals must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

CuePropertiesPanel* CuesEditorPanel::PropertiesPanel() const { return mPropertiesPanel; }
CueCapturePanel* CuesEditorPanel::CapturePanel() const { return mCapturePanel; }
CueZonePanel* CuesEditorPanel::ZonePanel() const { return mZonePanel; }

void CuesEditorPanel::CreateControls() {
  mTitleHelpRegion = new HelpRegionControl(this);
  mTitleHelpRegion->setGeometry(36, 8, 77, 20);
  mTitleHelpRegion->helpIcon = true;
  mTitleHelpRegion->setUri(QStringLiteral("cues"));

  mObjectList = new VSResourceListBox(this);
  ConfigureList();

  mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
  mApplyButton->setEnabled(false);
  connect(mApplyButton, &QPushButton::clicked, this, &CuesEditorPanel::ApplyButton_Pressed);
  mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
  mRevertButton->setEnabled(false);
  mRevertButton->setAutoDefault(false);
  connect(mRevertButton, &QPushButton::clicked, this, &CuesEditorPanel::RevertButton_Pressed);

  mScrollView = new ScrollContainer(this);
  mScrollView->setBorderVisible(false);
  mScrollView->setScrollBarVisible(false);
  mScrollView->setLeastPanelWidth(CueCapturePanel::LeastWidth(mCueIdiom));

  mLoadIndicator = new QLabel(QStringLiteral("Loading…"), this);
  mLoadIndicator->hide();

  mTitleLabel = new QLabel(QStringLiteral("Cue List"), this);
  // The title names the stack or zone, a folder on the controller: shown as it is.
  mTitleLabel->setTextFormat(Qt::PlainText);
  QFont bold = mTitleLabel->font();
  bold.setBold(true);
  mTitleLabel->setFont(bold);

  mDeleteButton = new SuperSpriteButton(this);
  mDeleteButton->setSprites(QStringLiteral("List_Remove_Sprite"));
  mDeleteButton->setToolTip(mCueIdiom ? QStringLiteral("Delete Cue") : QStringLiteral("Delete Preset"));
  mDeleteButton->setEnabled(false);
  connect(mDeleteButton, &SuperSpriteButton::Action, this, &CuesEditorPanel::DeleteSelectedCue);
  mListCaption = new ListControlFillerBar(this);
  mNewButton = new SuperSpriteButton(this);
  mNewButton->setSprites(QStringLiteral("List_Add_Sprite"));
  mNewButton->setToolTip(mCueIdiom ? QStringLiteral("New Cue") : QStringLiteral("New Preset"));
  connect(mNewButton, &SuperSpriteButton::Action, this, &CuesEditorPanel::DoNewCue);
  mSettingsButton = new SuperSpriteButton(this);
  mSettingsButton->setSprites(QStringLiteral("List_Settings_Sprite"));
  mSettingsButton->setToolTip(QStringLiteral("Extras"));
  mSettingsButton->BuildMenu = [this] { return BuildSettingsMenu(); };
  connect(mSettingsButton, &SuperSpriteButton::MenuAction, this,
          [this](QAction* item) { RunSettingsAction(item->data().toLongLong()); });

  mSplitter = new SmartSplitter(this);
  mSplitter->StopAtMinOffset = true;
  mSplitter->StopAtMaxOffset = true;
  connect(mSplitter, &SmartSplitter::UserMoved, this, [this] {
    (mTall ? mSplitterTall : mSplitterWide) = int(mSplitter->position());
    if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
      prefs->SetIntegerValue(mTall ? QStringLiteral("CueListSplitterTall") : QStringLiteral("CueListSplitterWide"),
                             mSplitter->position());
  });

  mIconCanvas = new BackdropCanvas(this);

  mOrientationButton = new SuperSpriteButton(this);
  mOrientationButton->setSprites(QStringLiteral("List_Wide_Sprite"));
  connect(mOrientationButton, &SuperSpriteButton::Action, this, &CuesEditorPanel::OrientationButton_Action);

  mTabButtons = new QTabBar(this);
  mTabButtons->setFocusPolicy(Qt::NoFocus);
  mTabButtons->setDrawBase(false);
  mTabButtons->setExpanding(false);
  // The tabs' names are read whole: the detail side is at least as wide as the bar (the splitter
  // keeps that room), so that "Gene…" and "Capt…" never stand for the tabs.
  mTabButtons->setElideMode(Qt::ElideNone);
  mTabButtons->setUsesScrollButtons(false);
  for (const char* tab : {"General", "Contents", "Capture"}) mTabButtons->addTab(QLatin1String(tab));
  // The zone's own settings, for a zone's presets only.
  if (!mCueIdiom) mTabButtons->addTab(QStringLiteral("Zone Settings"));
  EnableRecordTabs(false);
  connect(mTabButtons, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0 && mTabButtons->isTabEnabled(index)) ShowTabPanel(index);
  });

  if (ContentPages()) {
    mContentPage = ContentPages()(
        this, [this](const QString& name, const QJsonValue& data) { HandleMessageFromWebLib(name, data); },
        [this] { ContentPageGone(); });
  }
  if (mContentPage) mContentPage->widget()->hide();

  MenuDispatcher::AddHandler(this, QStringLiteral("FileNew"), [this] {
    DoNewCue();
    return true;
  });
  MenuDispatcher::SetMenuBarSelected(this, [this] {
    if (QAction* item = MainMenuBar::FileNew())
      item->setText(mCueIdiom ? QStringLiteral("New Cue…") : QStringLiteral("New Preset…"));
  });

  BuildLayout();
  setTabOrder(mObjectList, mApplyButton);
  setTabOrder(mApplyButton, mRevertButton);
  UpdatePanelTitle();
  SetWindowOrientation(StoredTall());
}

void CuesEditorPanel::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the panel itself (no control took them) stop here.
  event->accept();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void CuesEditorPanel::Subscribe(bool on) {
  Vestro* device = vestro();
  if (!device || on == mSubscribed) return;
  mSubscribed = on;
  if (on)
    device->WebSocketObserverAdd(this, QWidget::window(), LiveCodes());
  else
    device->WebSocketObserverRemove(this, LiveCodes());
}

void CuesEditorPanel::PanelDidBecomeActive() {
  mRoad->Activate();
  mObjectList->columnToSort = CueListTexts::kNumber;
  mObjectList->hoverColumn = CueListTexts::kLive;
  mStackName = data.isNull() ? QString() : data.toString();
  if (mPropertiesPanel) mPropertiesPanel->stackName = mStackName;
  if (!mCueIdiom && editorWindow() && editorWindow()->TakeZoneSettings()) {
    ShowTabPanel(3);
  } else {
    ShowTabPanel(0);
  }
  if (!mCueIdiom && editorWindow()) {
    auto zone = std::make_shared<ZoneResource>(-1);
    zone->resID = 0;
    zone->directory = QStringLiteral("presets/") + (mStackName.isEmpty() ? QString() : mStackName + u'/');
    mZoneAsked = zone;
    mObjectList->rereads().Ask(*editorWindow(), zone, this);
  }
  mObjectList->path = ListFolder();
  mRoad->RefreshList();
  mRoad->ClearFields();
  UpdatePanelTitle();
  UpdateListCaption();
  SetWindowOrientation(StoredTall());
  Subscribe(true);
  StartPolling();
  mLastCueData.clear();
  if (mContentPage && !mPageLaunched) {
    mPageLaunched = true;
    mContentPage->Launch(vestro() ? vestro()->ipAddress() : QString(), QStringLiteral("cue-editor"));
  }
}

void CuesEditorPanel::PanelDidResume() {
  StartPolling();
  Subscribe(true);
  if (!mCueIdiom && editorWindow() && editorWindow()->TakeZoneSettings()) ShowTabPanel(3);
  mLastCueData.clear();
}

bool CuesEditorPanel::PanelWillBeSuspended() {
  // Edits that cannot be stored keep the page as it is (the user has been told).
  if (!StorePendingEdits()) return false;
  if (mCapturePanel) mCapturePanel->HandlePanelSuspended();
  if (mContentPage) mContentPage->SendMessage(QStringLiteral("cueEditorSuspended"), {});
  StopPolling();
  Subscribe(false);
  return true;
}

void CuesEditorPanel::PanelWillBecomeInactive() {
  // The zone's unapplied settings are stored and a recording is stopped as the tabs close.
  CloseTabPanels(-1);
  if (!StorePendingEdits()) return;
  Subscribe(false);
}

QString CuesEditorPanel::ListFolder() const {
  const QString prefix = mCueIdiom ? QStringLiteral("cues/") : QStringLiteral("presets/");
  return mStackName.isEmpty() ? prefix : prefix + mStackName + u'/';
}

void CuesEditorPanel::UpdatePanelTitle() {
  const bool named = !data.isNull();
  QString icon;
  mTitleName = named ? data.toString() : QString();
  if (mCueIdiom) {
    mTitleText = named ? QStringLiteral("Cue Stack : ") + data.toString() : QStringLiteral("Cue List");
    icon = named ? QStringLiteral("Nav_Resource_Stack") : QStringLiteral("Nav_Resource_Cue");
  } else {
    mTitleText = named ? QStringLiteral("Zone Presets : ") + data.toString() : QStringLiteral("Default Zone Presets");
    icon = QStringLiteral("Nav_Resource_Zone");
    mTitleHelpRegion->setUri(QStringLiteral("presets"));
  }
  mIconCanvas->setBackdrop(ResourcePictures::Picture(icon));
  FitPanelTitle();
}

void CuesEditorPanel::FitPanelTitle() {
  // Where its side is too narrow the title gives up its kind before the stack's or zone's name,
  // which the user needs to tell where they are, and only then ends the name in "…"; the help
  // icon follows the text shown, so that it covers neither the title nor the tabs beside it.
  const QFontMetrics metrics(mTitleLabel->font());
  const int room = std::max(0, mTitleLabel->width() - HelpRegionControl::CoverWidth());
  // A label not laid out yet has no width of its own to fit.
  QString shown = mTitleText;
  if (mTitleLabel->isVisible() && metrics.horizontalAdvance(shown) > room) {
    if (!mTitleName.isEmpty()) shown = mTitleName;
    if (metrics.horizontalAdvance(shown) > room) shown = metrics.elidedText(shown, Qt::ElideRight, room);
  }
  if (mTitleLabel->text() != shown) mTitleLabel->setText(shown);
  const QPoint at = mTitleLabel->mapTo(this, QPoint(0, 0));
  mTitleHelpRegion->setGeometry(at.x(), at.y(), metrics.horizontalAdvance(shown) + HelpRegionControl::CoverWidth(),
                                mTitleLabel->height());
  mTitleHelpRegion->Reset();
}

void CuesEditorPanel::UpdateListCaption() {
  // An empty list says in its middle and in its caption what to do, as every list does.
  const ListWords::Counted words =
      mCueIdiom ? ListWords::Counted{ListWords::Empty(QStringLiteral("Cues"), QStringLiteral("Cue")),
                                     QStringLiteral(" cue"), QStringLiteral(" cues")}
                : ListWords::Counted{ListWords::Empty(QStringLiteral("Presets"), QStringLiteral("Preset")),
                                     QStringLiteral(" preset"), QStringLiteral(" presets")};
  mObjectList->setEmptyText(words.none);
  mListCaption->SetText(ListWords::Caption(mObjectList->RowCount(), words));
}

void CuesEditorPanel::Send(const std::optional<QString>& line) {
  if (!line) {
    DebugExtensions::Log(QStringLiteral("A stack or zone name that cannot stand in a command: nothing sent"));
    return;
  }
  if (vestro()) vestro()->SendTalvic(*line, nullptr, QVariant(), -1);
}
