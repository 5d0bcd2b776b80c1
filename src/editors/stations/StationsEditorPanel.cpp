// The panel's form, lifecycle, derived state and paths, and what it shows for a station and a page.
#include "StationsEditorPanel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <optional>
#include <utility>

#include "EditorWindow.h"
#include "LayoutMessages.h"
#include "ListControlFillerBar.h"
#include "ListWords.h"
#include "ModalAnswer.h"
#include "PageResource.h"
#include "ScrollContainer.h"
#include "StationChange.h"
#include "StationResource.h"
#include "StationStore.h"
#include "StationStyles.h"
#include "TextResources.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerResource.h"
#include "WebLibViewer.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "editor/EditorPanelRegistry.h"
#include "lists/ResourceBundle.h"
#include "lists/VSPageMenu.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSStationMenu.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "transport/ListenerErrors.h"

namespace {
// What the area beside the empty station list says; the narrow list says its head.
QString StationsEmptyText() { return ListWords::Empty(QStringLiteral("Stations"), QStringLiteral("Station")); }

// The form's design sizes: the list column on the left, the editor area on the right, at least as
// wide as the property panels' form (400) beside the scroll bar.
constexpr int kStationsMargin = 12;
constexpr int kStationsListWidth = 208;
constexpr int kStationsStripHeight = 21;
constexpr int kStationsEditorAreaWidth = 420;
constexpr int kStationsActionWidth = 80;
constexpr int kStationsActionGap = 12;

std::shared_ptr<TriggerResource> StationsNewTrigger(qint64 number, qint64 kind, const QString& folder) {
  auto trigger = std::make_shared<TriggerResource>(number);
  trigger->resType = kind;
  trigger->directory = folder;
  return trigger;
}

template <typename Record>
std::shared_ptr<Record> StationsNumbered(qint64 number, const QString& folder) {
  auto record = std::make_shared<Record>(number);
  record->directory = folder;
  return record;
}
}  // namespace

void StationsEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kStations),
                                [](const QVariant&) { return new StationsEditorPanel; });
}

quint32 StationsEditorPanel::TriggersChangedCode() {
  return quint32('T') << 24 | quint32('R') << 16 | quint32('G') << 8 | 'C';
}

StationsEditorPanel::StationsEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  CreateControls();
  LayOutControls();
  resize(sizeHint().expandedTo(QSize(kStationsListWidth + kStationsEditorAreaWidth + 3 * kStationsMargin, 500)));
}

void StationsEditorPanel::LayOutControls() {
  // The list column keeps its width; the editor area and its buttons take the rest of the panel.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(kStationsMargin, 8, kStationsMargin, kStationsMargin);
  grid->setHorizontalSpacing(kStationsMargin);
  grid->setVerticalSpacing(10);
  grid->addWidget(mTitleLabel, 0, 0, 1, 2);

  const auto row = [](std::initializer_list<QWidget*> controls, QWidget* stretched) {
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    for (QWidget* control : controls) {
      line->addWidget(control, control == stretched ? 1 : 0);
      if (control == stretched) line->addSpacing(4);
    }
    return line;
  };
  auto* column = new QVBoxLayout;
  column->setSpacing(10);
  column->addLayout(row({mStationMenu, mStationAddButton, mStationDeleteButton}, mStationMenu));
  column->addLayout(row({mPageLabel, mPageMenu, mPageAddButton, mPageDeleteButton}, mPageMenu));
  // The strip sits right under the list.
  auto* listAndStrip = new QVBoxLayout;
  listAndStrip->setSpacing(0);
  listAndStrip->addWidget(mNavigationList, 1);
  auto* strip = new QHBoxLayout;
  strip->setSpacing(0);
  strip->addWidget(mResourceAddButton);
  strip->addWidget(mResourceDeleteButton);
  strip->addWidget(mResourceListCaption, 1);
  listAndStrip->addLayout(strip);
  column->addLayout(listAndStrip, 1);
  grid->addLayout(column, 1, 0);
  grid->setColumnMinimumWidth(0, kStationsListWidth);

  // The property panels and the layout editor share the area; one of them is shown.
  grid->addWidget(mScrollView, 1, 1);
  grid->addWidget(mLayoutEditor, 1, 1);
  grid->setColumnMinimumWidth(1, kStationsEditorAreaWidth);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(kStationsActionGap);
  actions->addStretch(1);
  actions->addWidget(mRevertButton);
  actions->addWidget(mApplyButton);
  grid->addLayout(actions, 2, 1);
}

StationsEditorPanel::~StationsEditorPanel() {
  Subscribe(false);
  if (editorWindow()) editorWindow()->CancelRequestsForListener(this);
  // The window may have left its device already: the device forgets the panel's requests itself.
  if (vestro()) vestro()->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(this));
  // The controls go after this object: their last signals, and their models' (a list emptied as it
  // goes), must not reach it.
  for (QObject* child : children()) child->disconnect(this);
  mNavigationList->model()->disconnect(this);
}

std::shared_ptr<StationChange> StationsEditorPanel::NewChange() { return StationChange::Make(this); }

void StationsEditorPanel::ListStationsAgain() {
  // A New meanwhile waits for the listing. A listing beside a change could find a folder the change
  // is moving and drop the row whose store moves it: it waits for the changes under way.
  mStationMenu->Unlisted();
  if (mChangesUnderWay > 0)
    mListStationsAgain = true;
  else
    mStationMenu->RefreshListing(-1);
}

void StationsEditorPanel::StartChange(const std::shared_ptr<StationChange>& change) {
  EditorWindow* window = editorWindow();
  if (!change || change->started() || !window) return;
  const StationChange* started = change.get();
  // Heard only while the panel is there (the change asks for it).
  change->keptEdits = [this, started] { return KeepFailedEdits(started); };
  change->ended = [this, started](bool) {
    --mChangesUnderWay;
    mHandedOver.removeIf([started](const HandedOverRow& handed) { return handed.change == started; });
    if (mChangesUnderWay == 0 && std::exchange(mListStationsAgain, false)) mStationMenu->RefreshListing(-1);
  };
  ++mChangesUnderWay;
  ++mChangesStarted;
  change->Start(*window);
  // A listing on its way lists the stations and pages as they were before this change.
  mStationMenu->ListBehindChange();
  mPageMenu->ListBehindChange();
  ListButtonsBehindChange();
}

void StationsEditorPanel::CreateControls() {
  mTitleLabel = new QLabel(QStringLiteral("Stations"), this);
  QFont bold = mTitleLabel->font();
  bold.setBold(true);
  mTitleLabel->setFont(bold);
  mStationMenu = new VSStationMenu(this);
  mStationMenu->path = QStringLiteral("stations/");
  mStationMenu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  mStationMenu->setAccessibleName(QStringLiteral("Station"));
  mStationMenu->GetRowText = [this](const std::shared_ptr<Resource>& record) {
    return MenuRowText(mStationMenu, record);
  };
  // A station whose store is on its way is not read meanwhile: read before that store has landed,
  // it would be told as its file was, and the store's answer decides what the row holds.
  mStationMenu->IsResourceUnsaved = [this](const std::shared_ptr<Resource>& record) {
    return StoreOnItsWay(mStationMenu->rowData(mStationMenu->RowWithResource(record)));
  };
  connect(mStationMenu, &VSResourceMenu::UserChanged, this, [this] {
    const qint64 number = mStationMenu->itemIndex();
    if (number == -1) return;
    // Leaving a station stores its edits; a station being created and never sent, the station
    // left, is dropped. One sent (on its way, or refused and kept) is left and chosen again as a
    // stored one is, and so is the station shown while it waits.
    if (mNewResource >= 0 && !mNewResourceSent) {
      if (mNewResource == number) return;
      DropNewStation();
      setTouched(false);
      TouchedChanged(false);
    } else if (const QPointer<StationsEditorPanel> alive(this); !LeaveStores()) {
      // The station shown stays, and so does its row in the menu (unless the page went).
      if (alive && mStationMenu->itemIndex() == number) mStationMenu->TakeBackUserChoice();
      return;
    }
    ShowStation(number);
  });
  connect(mStationMenu, &VSResourceMenu::DirectoryUpdated, this, [this] {
    if (!mCheckingRows) CheckForDirtyRows();
  });

  mStationAddButton = MakeButton(true, QStringLiteral("New Station"), &StationsEditorPanel::DoNewStation);
  mStationDeleteButton =
      MakeButton(false, QStringLiteral("Delete Station"), &StationsEditorPanel::DeleteSelectedStation);
  // The column keeps its design width whatever the names in the menus and the list: the menus
  // take what the buttons beside them leave.
  const int buttons = mStationAddButton->width() + mStationDeleteButton->width() + 4;
  mStationMenu->setMinimumWidth(kStationsListWidth - buttons);
  mStationDeleteButton->setEnabled(false);

  mPageLabel = new QLabel(QStringLiteral("Page:"), this);
  mPageLabel->setMinimumWidth(52);
  mPageMenu = new VSPageMenu(this);
  mPageMenu->setMinimumWidth(kStationsListWidth - 52 - buttons);
  mPageMenu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  mPageMenu->setAccessibleName(QStringLiteral("Page"));
  mPageMenu->GetRowText = [this](const std::shared_ptr<Resource>& record) { return MenuRowText(mPageMenu, record); };
  connect(mPageMenu, &VSResourceMenu::UserChanged, this, [this] {
    const qint64 number = mPageMenu->itemIndex();
    if (number == -1) return;
    const QPointer<StationsEditorPanel> alive(this);
    if (!LeaveStores()) {
      if (alive && mPageMenu->itemIndex() == number) mPageMenu->TakeBackUserChoice();
      return;
    }
    ChangeNavigationToPage(number);
  });
  connect(mPageMenu, &VSResourceMenu::DirectoryUpdated, this, [this] {
    if (mPageMenu->PageCount() == 0) return;
    DisplayPagesUI(true);
    if (!mCheckingRows) CheckForDirtyRows();
  });
  mPageAddButton = MakeButton(true, QStringLiteral("New Page"), &StationsEditorPanel::DoNewPage);
  mPageDeleteButton = MakeButton(false, QStringLiteral("Delete Page"), &StationsEditorPanel::DeleteSelectedPage);

  mNavigationList = new VSResourceListBox(this);
  ConfigureNavigationList();

  mResourceAddButton = MakeButton(true, QStringLiteral("New Button"), &StationsEditorPanel::DoResourceAdd);
  mResourceDeleteButton = MakeButton(false, QStringLiteral("Delete Button"), &StationsEditorPanel::DoResourceDelete);
  mResourceListCaption = new ListControlFillerBar(this);
  mResourceListCaption->setMinimumHeight(kStationsStripHeight);
  mResourceListCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  mScrollView = new ScrollContainer(this);
  mScrollView->setBorderVisible(false);
  mScrollView->setScrollBarVisible(false);
  SayWhatToChoose();


  mLayoutEditor = new LayoutEditorPanel(this);
  mLayoutEditor->mParentPanel = this;
  mLayoutEditor->setVisible(false);

  mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
  mRevertButton->setMinimumWidth(kStationsActionWidth);
  mRevertButton->setEnabled(false);
  mRevertButton->setAutoDefault(false);
  connect(mRevertButton, &QPushButton::clicked, this, &StationsEditorPanel::DoRevert);
  mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
  mApplyButton->setMinimumWidth(kStationsActionWidth);
  mApplyButton->setEnabled(false);
  connect(mApplyButton, &QPushButton::clicked, this, [this] { DoApply(mCurrentRowData(), false); });

  MenuDispatcher::AddHandler(this, QStringLiteral("FileNew"), [this] {
    DoNewStation();
    return true;
  });

  setTabOrder(mStationMenu, mStationAddButton);
  setTabOrder(mStationAddButton, mStationDeleteButton);
  setTabOrder(mStationDeleteButton, mPageMenu);
  setTabOrder(mPageMenu, mPageAddButton);
  setTabOrder(mPageAddButton, mPageDeleteButton);
  setTabOrder(mPageDeleteButton, mNavigationList);
  setTabOrder(mNavigationList, mResourceAddButton);
  setTabOrder(mResourceAddButton, mResourceDeleteButton);
  setTabOrder(mResourceDeleteButton, mScrollView);
  setTabOrder(mScrollView, mRevertButton);
  setTabOrder(mRevertButton, mApplyButton);
  DisplayPagesUI(false);
  EnableResourceButtons();
}

SuperSpriteButton* StationsEditorPanel::MakeButton(bool add, const QString& tip,
                                                   void (StationsEditorPanel::*action)()) {
  auto* button = new SuperSpriteButton(this);
  button->setSprites(add ? QStringLiteral("List_Add_Sprite") : QStringLiteral("List_Remove_Sprite"));
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  // As large as a frame of its strip: the strip's frames are drawn one to one.
  button->setFixedSize(button->frameSize());
  // Reached with Tab and pressed with Space or Return, like a push button.
  button->setFocusPolicy(Qt::TabFocus);
  button->installEventFilter(this);
  connect(button, &SuperSpriteButton::Action, this, action);
  return button;
}

bool StationsEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<SuperSpriteButton*>(watched);
  if (button && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (button->isEnabled()) emit button->Action();
      return true;
    }
  }
  return VSEditorPanel::eventFilter(watched, event);
}

void StationsEditorPanel::SayWhatToChoose() {
  mScrollView->setNothingChosenText(
      mNavigationList->RowCount() == 0
          ? StationsEmptyText()
          : QStringLiteral("Nothing chosen.\nWhat you choose in the list at the left is edited here."));
}

void StationsEditorPanel::ConfigureNavigationList() {
  VSResourceListBox& list = *mNavigationList;
  list.setMinimumWidth(kStationsListWidth);
  list.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  list.setAccessibleName(QStringLiteral("Station contents"));
  // Only a show without stations leaves the list empty. The list is narrow: it says the head of
  // what every empty list says, the area beside it, where a station's properties would be, all of it.
  list.setEmptyText(ListWords::Head(QStringLiteral("Stations")));
  connect(list.model(), &QAbstractItemModel::rowsInserted, this, &StationsEditorPanel::SayWhatToChoose);
  connect(list.model(), &QAbstractItemModel::rowsRemoved, this, &StationsEditorPanel::SayWhatToChoose);
  connect(list.model(), &QAbstractItemModel::modelReset, this, &StationsEditorPanel::SayWhatToChoose);
  list.setHeaderHidden(true);
  list.setColumnCount(1);
  list.SetDefaultRowHeight(18);
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows stay in the order they are built in: headings, then each section's numbers.
  list.RowComparison = [](qint64 a, qint64 b, qint64, qint64& result) {
    result = a - b;
    return true;
  };
  list.GetCellTextEvent = [this](const std::shared_ptr<Resource>& record, qint64 column) -> std::optional<QString> {
    if (column != 0) return QString();
    return RowText(record);
  };
  list.PasteResourceEvent = [this](std::shared_ptr<Resource>& record) { return NavigationList_PasteResource(record); };
  // A definition whose file was not read is not copied: pasted, the copy would hold none of what
  // the file holds, and replace another definition with nothing the user saw.
  list.NotReadToCopy = [this](const std::shared_ptr<Resource>& record) { return NotReadToCopy(record); };
  // A cut would delete a definition's file behind the editor (no "LOAD STATIONS", the row kept):
  // definitions are copied and pasted over, and removed with the strip's "-".
  list.HandleEditCut = [] {
    SystemBeep::Beep();
    return true;
  };
  list.EnableMenuItems = [this] {
    const qint64 row = mNavigationList->selectedRow();
    const VSResourceListRowDataPtr rd = row < 0 ? nullptr : mNavigationList->rowData(row);
    MainMenuBar::EditCut()->setEnabled(false);
    MainMenuBar::EditCopy()->setEnabled(rd && rd->res() && !rd->loading);
    MainMenuBar::EditPaste()->setEnabled(ResourceBundle::IsClassAvailable(QStringLiteral("TriggerResource")) ||
                                         ResourceBundle::IsClassAvailable(QStringLiteral("OutputResource")) ||
                                         ResourceBundle::IsClassAvailable(QStringLiteral("PortResource")));
    return true;
  };
  connect(&list, &SuperListBox::UserChanged, this, &StationsEditorPanel::NavigationList_UserChanged);
  // Delete and Backspace in the list remove a button of a touchscreen page, as its "-" does.
  connect(&list, &VSResourceListBox::DeleteSelectedItems, this, &StationsEditorPanel::DoResourceDelete);
}

QString StationsEditorPanel::NotReadToCopy(const std::shared_ptr<Resource>& record) const {
  // Asked of the row: a Revert gives it a record anew, as blank as the one not read.
  const VSResourceListRowDataPtr row = mNavigationList->rowData(mNavigationList->RowWithResource(record));
  const RowUnread* unread = RowUnreadNote(row.get());
  if (!unread) return QString();
  return RowText(record) + QStringLiteral(" was not copied: ") + UnreadWhy(*row, *unread) +
         (unread->failure == 0 ? QStringLiteral(", and a copy would hold none of them.")
                               : QStringLiteral(". A copy would hold none of what it holds."));
}

QString StationsEditorPanel::UnreadWhy(const VSResourceListRowData& row, const RowUnread& unread) const {
  if (unread.failure == ListenerErrors::kNotFound && ReadOnItsWay(row)) return QStringLiteral("its file is still being read");
  if (unread.failure == 0) return QStringLiteral("its file holds settings Vestro Studio does not understand");
  return QStringLiteral("its file could not be read: ") + StationChange::FailureReason(unread.failure);
}

QString StationsEditorPanel::RowText(const std::shared_ptr<Resource>& record) const {
  if (const auto station = std::dynamic_pointer_cast<StationResource>(record)) {
    const QString name = station->name();
    return QString::number(station->resID) + (name.isEmpty() ? QString() : QStringLiteral(": ") + name);
  }
  if (const auto page = std::dynamic_pointer_cast<PageResource>(record))
    return QStringLiteral("Page %1").arg(page->resID) +
           (page->name.isEmpty() ? QString() : QStringLiteral(": ") + page->name);
  if (!record) return QString();
  const QString kind = StationChange::DefinitionKind(*record);
  if (kind.isEmpty()) return QString();
  QString name;
  if (const auto trigger = std::dynamic_pointer_cast<TriggerResource>(record))
    name = trigger->name;
  else if (const auto output = std::dynamic_pointer_cast<OutputResource>(record))
    name = output->name;
  else if (const auto port = std::dynamic_pointer_cast<PortResource>(record))
    name = port->name;
  const qint64 number = record->newResID >= 0 ? record->newResID : record->resID;
  return kind + u' ' + QString::number(number) + (name.isEmpty() ? QString() : QStringLiteral(": ") + name);
}

QString StationsEditorPanel::MenuRowText(const QWidget* menu, const std::shared_ptr<Resource>& record) const {
  // The menu draws its text unshortened: a long name ends in "…" within the menu's text area.
  constexpr int kArrowAndMargins = 30;
  return menu->fontMetrics().elidedText(RowText(record), Qt::ElideRight, menu->width() - kArrowAndMargins);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void StationsEditorPanel::Subscribe(bool on) {
  Vestro* device = vestro();
  if (!device || on == mSubscribed) return;
  mSubscribed = on;
  if (on)
    device->WebSocketObserverAdd(this, QWidget::window(), {TriggersChangedCode()});
  else
    device->WebSocketObserverRemove(this, {TriggersChangedCode()});
}

void StationsEditorPanel::PanelDidBecomeActive() {
  mStationMenu->setVestro(vestro());
  mStationMenu->setEditorWindow(editorWindow());
  mPageMenu->setVestro(vestro());
  mPageMenu->setEditorWindow(editorWindow());
  mNavigationList->setVestro(vestro());
  mNavigationList->setEditorWindow(editorWindow());
  mStationMenu->RefreshListing(-1);
  mLayoutEditor->setVestro(vestro());
  mLayoutEditor->setEditorWindow(editorWindow());
  mLayoutEditor->mShowPath = editorWindow() ? editorWindow()->EditorShowPath() : QString();
  mLayoutEditor->mParentPanel = this;
  Subscribe(true);
}

void StationsEditorPanel::PanelDidResume() { Subscribe(true); }

void StationsEditorPanel::PanelWillBecomeInactive() { Subscribe(false); }

// The edits go to the window's queue as an Apply sends them, and the window waits for the change. An
// apply that refuses (a number no definition can take, a page number in use, an empty PIN) has
// told the user and leaves the panel touched with nothing queued: the leave does not happen.
bool StationsEditorPanel::StorePendingEdits() {
  // A refused number leaves the definition untouched, yet it is an edit that may not be lost.
  if (ShowsRefusedNumber()) {
    const std::optional<bool> told = ModalAnswer::About(this, [this] { return triggerPanel->RefuseNumber(); });
    if (!told || *told) return false;
  }
  if (!HasPendingEdits()) return true;
  if (mLayoutEditor->Visible()) {
    mLayoutEditor->DoApply();
    return true;
  }
  const std::optional<bool> sent = ModalAnswer::About(this, [this] { return DoApply(mLastRowData, false, true); });
  return sent && (*sent || !touched());
}

bool StationsEditorPanel::HasPendingEdits() const {
  return ShowsRefusedNumber() || (touched() && !EditsHandedOver());
}

bool StationsEditorPanel::EditsHandedOver() const {
  if (mLayoutEditor->Visible()) return mLayoutEditor->saving();
  return HandedOver(mLastRowData);
}

bool StationsEditorPanel::HandedOver(const VSResourceListRowDataPtr& row) const {
  return row && std::any_of(mHandedOver.cbegin(), mHandedOver.cend(), [&row](const HandedOverRow& handed) {
           return handed.row == row && row->res() && row->res()->IsEqualTo(handed.sent.get());
         });
}

bool StationsEditorPanel::StoreOnItsWay(const VSResourceListRowDataPtr& row) const {
  return row && std::any_of(mHandedOver.cbegin(), mHandedOver.cend(),
                            [&row](const HandedOverRow& handed) { return handed.row == row; });
}

bool StationsEditorPanel::ShowsRefusedNumber() const {
  return triggerPanel && mLastRowData && triggerPanel->trigger() == mLastRowData->res() &&
         triggerPanel->NumberField()->refused();
}

bool StationsEditorPanel::PanelWillBeSuspended() {
  // A station that was never sent does not outlive the panel being put away; one refused is the
  // window's to ask about.
  if (mNewResource >= 0 && !mNewResourceSent) DoRevert();
  Subscribe(false);
  return true;
}

void StationsEditorPanel::TouchedChanged(bool touched) {
  const bool pending = mNewResource >= 0;
  mApplyButton->setText(pending ? QStringLiteral("Save") : QStringLiteral("Apply"));
  mRevertButton->setText(pending ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
  mApplyButton->setEnabled(touched);
  mApplyButton->setDefault(touched);
  const VSResourceListRowDataPtr station = mStationMenu->SelectedRowData();
  mRevertButton->setEnabled(touched && ((station && station->resCopy) || pending));
}

// ---------------------------------------------------------------------------------------------
// State and paths

qint64 StationsEditorPanel::mCurrentStationID() const { return mStationMenu->itemIndex(); }

std::shared_ptr<StationResource> StationsEditorPanel::mCurrentStation() const {
  return std::dynamic_pointer_cast<StationResource>(mStationMenu->GetResourceByID(mCurrentStationID()));
}

qint64 StationsEditorPanel::mCurrentPageID() const { return mPageMenu->isHidden() ? -1 : mPageMenu->itemIndex(); }

std::shared_ptr<PageResource> StationsEditorPanel::mCurrentPage() const {
  const qint64 page = mCurrentPageID();
  return page < 0 ? nullptr : std::dynamic_pointer_cast<PageResource>(mPageMenu->GetResourceByID(page));
}

VSResourceListRowDataPtr StationsEditorPanel::mCurrentRowData() const {
  if (stationPanel) return mStationMenu->SelectedRowData();
  if (pagePanel) return mPageMenu->SelectedRowData();
  if (triggerPanel || outputPanel || portPanel) {
    const qint64 row = mNavigationList->selectedRow();
    return row < 0 ? nullptr : mNavigationList->rowData(row);
  }
  return nullptr;
}

bool StationsEditorPanel::mIsVariableButtonStation() const {
  const std::shared_ptr<StationResource> station = mCurrentStation();
  return station && station->buttons() == -1;
}

QString StationsEditorPanel::mStationPath() const {
  const qint64 station = mCurrentStationID();
  return station < 0 ? QString() : mStationMenu->path + QString::number(station) + u'/';
}

QString StationsEditorPanel::mPagePath() const {
  const qint64 page = mCurrentPageID();
  return page < 0 ? mStationPath() : mStationPath() + QStringLiteral("p%1/").arg(page);
}

QString StationsEditorPanel::GetResourcePath(const Resource& record) const {
  const auto* trigger = dynamic_cast<const TriggerResource*>(&record);
  return trigger && trigger->resType == TriggerResource::kButton ? mPagePath() : mStationPath();
}

qint64 StationsEditorPanel::FindInsertRowForResource(const Resource& record) const {
  qint64 section = -1;
  if (const auto* trigger = dynamic_cast<const TriggerResource*>(&record))
    section = trigger->resType == TriggerResource::kButton ? mButtonsSection : mContactsSection;
  else if (dynamic_cast<const OutputResource*>(&record))
    section = mOutputsSection;
  else if (dynamic_cast<const PortResource*>(&record))
    section = mPortsSection;
  else
    return -1;
  if (section < 0) return -1;
  qint64 row = mNavigationList->GetFirstRowOfSection(section);
  if (row < 0) return -1;
  for (; row < mNavigationList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
    if (!rd || !rd->res() || rd->resID() >= record.resID) return row;
  }
  return row;
}

// ---------------------------------------------------------------------------------------------
// Showing a station and a page

void StationsEditorPanel::ShowStation(qint64 number) {
  const QScopedValueRollback<bool> selecting(mSelectingRows, true);
  // A station chosen (by the user, New or a kept refusal) is not taken off the page by the first
  // station read.
  mFirstRefresh = false;
  const std::shared_ptr<StationResource> station =
      std::dynamic_pointer_cast<StationResource>(mStationMenu->GetResourceByID(number));
  mPageMenu->path = StationStore::StationFolder(number);
  // A station whose settings could not be read is read again at each visit: the file may have
  // come, or been mended, since.
  if (const VSResourceListRowDataPtr row = mStationMenu->rowData(mStationMenu->RowWithID(number));
      row && row->resCopy && !row->resCopy->valid && !StoreOnItsWay(row))
    row->dirty = true;
  mCheckingRows = false;
  mPageMenu->RemoveAllRows();
  BuildNavigationList(station, true);
  const bool paged = station && station->hasPages();
  DisplayPagesUI(paged);
  if (paged) mPageMenu->RefreshListing(-1);
  mNavigationList->setSelectedRow(1);
  if (station) CopyRecordToFields(station, false);
  mStationDeleteButton->setEnabled(station && station->resID != 0);
  mLastRowData = mCurrentRowData();
  // Touched as the station shown is, not as the one left was: a leave of it stores only its own
  // edits (those a refusal kept among them), never a station the user did not change.
  // A station not read yet shows blank fields, no edit: only what is typed on it is.
  const bool edited = mLastRowData && (mLastRowData->resCopy || NewStationRow() == mLastRowData) &&
                      RowDiffers(*mLastRowData) && !HandedOver(mLastRowData);
  setTouched(edited);
  TouchedChanged(edited);
  // A station without pages has its layout as page 0: no page number the controller could not read.
  if (layoutEditorInitialized) SendEditLayout(number, paged ? 1 : 0);
}

void StationsEditorPanel::ShowPage(qint64 page) {
  const QScopedValueRollback<bool> selecting(mSelectingRows, true);
  const std::shared_ptr<Resource> record = mPageMenu->GetResourceByID(page);
  BuildNavigationList(mCurrentStation(), false);
  mNavigationList->setSelectedRow(2);
  if (record) CopyRecordToFields(record, false);
  mLastRowData = mCurrentRowData();
  if (layoutEditorInitialized) SendEditLayout(mCurrentStationID(), page);
}

void StationsEditorPanel::ChangeNavigationToPage(qint64 page) {
  const QScopedValueRollback<bool> selecting(mSelectingRows, true);
  const std::shared_ptr<Resource> record = mPageMenu->GetResourceByID(page);
  if (!record) return;
  qint64 section = -1;
  qint64 item = -1;
  mNavigationList->GetSectionedSelection(section, item);
  BuildNavigationList(mCurrentStation(), false);
  // The page's settings, or the button of the same place, are shown untouched: the edits of the
  // page left are the store's now (or kept by it when it fails). Edits a refusal kept on the row
  // shown are the user's still: a leave stores them or asks.
  if (pagePanel) {
    CopyRecordToFields(record, false);
    mLastRowData = mCurrentRowData();
    setTouched(ShownHoldsEdits(mLastRowData));
  }
  if (mLayoutEditor->Visible()) mLayoutEditor->ShowPage(mCurrentStationID(), page);
  if (triggerPanel && section >= 0 && section == mButtonsSection) {
    mNavigationList->SetSectionedSelection(mButtonsSection, item);
    const qint64 row = mNavigationList->selectedRow();
    const VSResourceListRowDataPtr rd = row < 0 ? nullptr : mNavigationList->rowData(row);
    if (rd && rd->res() && !rd->loading) CopyRecordToFields(rd->res(), false);
    mLastRowData = mCurrentRowData();
    setTouched(ShownHoldsEdits(mLastRowData));
  }
}

void StationsEditorPanel::BuildNavigationList(const std::shared_ptr<StationResource>& station, bool clearFirst) {
  const QScopedValueRollback<bool> selecting(mSelectingRows, true);
  VSResourceListBox& list = *mNavigationList;
  // Rows kept over a rebuild: a definition of the same kind, number and folder keeps its record
  // (read or being edited) and its marks.
  QList<VSResourceListRowDataPtr> kept;
  qint64 selectedSection = -1;
  qint64 selectedItem = -1;
  if (!clearFirst) {
    list.GetSectionedSelection(selectedSection, selectedItem);
    for (qint64 row = 0; row < list.RowCount(); ++row) {
      const VSResourceListRowDataPtr rd = list.rowData(row);
      if (rd && rd->res()) kept << rd;
    }
  }
  const auto reuse = [&kept](const std::shared_ptr<Resource>& placeholder) -> VSResourceListRowDataPtr {
    const Resource& placeholderRecord = *placeholder;
    for (const VSResourceListRowDataPtr& rd : std::as_const(kept)) {
      const Resource& old = *rd->res();
      if (old.resID == placeholder->resID && old.resType == placeholder->resType &&
          typeid(old) == typeid(placeholderRecord) && old.directory == placeholder->directory)
        return rd;
    }
    return nullptr;
  };
  list.DeleteAllRows();
  mButtonsSection = mContactsSection = mOutputsSection = mPortsSection = -1;
  if (!station) {
    EnableResourceButtons();
    return;
  }
  const QString category = QString::number(station->resID);
  qint64 section = 0;
  const auto heading = [&](const QString& text, qint64& sectionField) {
    list.AddRow({text});
    sectionField = ++section;
  };
  const auto definition = [&](const std::shared_ptr<Resource>& placeholder) {
    list.AddRow({QString()});
    const qint64 row = list.RowCount() - 1;
    VSResourceListRowDataPtr rd = reuse(placeholder);
    if (rd) {
      list.setRowData(row, rd);
    } else {
      rd = list.rowData(row);
      rd->setResID(placeholder->resID);
      rd->setCategory(category);
      rd->setRes(placeholder);
      rd->dirty = true;
    }
    list.RefreshRowWithResource(rd->res(), false);
  };
  list.AddRow({QStringLiteral("-Station")});
  list.AddRow({QStringLiteral("Station Settings")});
  if (station->hasPages()) list.AddRow({QStringLiteral("Page Settings")});
  const EditorWindow* window = editorWindow();
  if (mNewResource < 0 && (station->resID > 0 || (window && window->isActive())))
    list.AddRow({QStringLiteral("Layout")});
  if (mNewResource < 0) {
    const QString stationFolder = StationStore::StationFolder(station->resID);
    const qint64 page = mCurrentPageID();
    heading(station->hasPages() && page >= 0 ? QStringLiteral("-Button Definitions (Page %1)").arg(page)
                                             : QStringLiteral("-Button Definitions"),
            mButtonsSection);
    // The buttons of a paged station live in its pages: none are listed until a page is chosen.
    const bool buttonsKnown = !station->hasPages() || page >= 0;
    if (station->buttons() == -1) {
      for (const VSResourceListRowDataPtr& rd : std::as_const(kept)) {
        const auto button = std::dynamic_pointer_cast<TriggerResource>(rd->res());
        if (button && button->resType == TriggerResource::kButton && button->directory == mPagePath())
          definition(button);
      }
    } else if (buttonsKnown) {
      for (qint64 n = 1; n <= station->buttons(); ++n)
        definition(StationsNewTrigger(n, TriggerResource::kButton, mPagePath()));
    }
    if (station->contacts() > 0) {
      heading(QStringLiteral("-Contact Definitions"), mContactsSection);
      for (qint64 n = 1; n <= station->contacts(); ++n)
        definition(StationsNewTrigger(n, TriggerResource::kContact, stationFolder));
    }
    if (station->outputs() > 0) {
      heading(QStringLiteral("-Output Definitions"), mOutputsSection);
      for (qint64 n = 1; n <= station->outputs(); ++n) definition(StationsNumbered<OutputResource>(n, stationFolder));
    }
    if (station->ports() > 0) {
      heading(QStringLiteral("-Port Definitions"), mPortsSection);
      for (qint64 n = 1; n <= station->ports(); ++n) definition(StationsNumbered<PortResource>(n, stationFolder));
    }
    if (station->buttons() == -1 && buttonsKnown) EnumerateButtonResources();
  }
  if (selectedSection >= 0) list.SetSectionedSelection(selectedSection, selectedItem);
  if (!mCheckingRows) CheckForDirtyRows();
  EnableResourceButtons();
}

void StationsEditorPanel::DisplayPagesUI(bool paged) {
  if (paged) mFirstPagesRefresh = true;
  for (QWidget* control : {static_cast<QWidget*>(mPageLabel), static_cast<QWidget*>(mPageMenu),
                           static_cast<QWidget*>(mPageAddButton), static_cast<QWidget*>(mPageDeleteButton)})
    control->setVisible(paged);
  if (paged) UpdatePageDeleteEnable();
}

void StationsEditorPanel::UpdatePageDeleteEnable() {
  const std::shared_ptr<StationResource> station = mCurrentStation();
  mPageDeleteButton->setEnabled(mPageMenu->PageCount() >= 2 ||
                                (station && station->driverID() != StationStyles::kTouchscreenDriver));
}

void StationsEditorPanel::EnableResourceButtons() {
  const VSResourceListRowDataPtr rd = mCurrentRowData();
  const auto trigger = rd ? std::dynamic_pointer_cast<TriggerResource>(rd->res()) : nullptr;
  const bool variable = mIsVariableButtonStation();
  mResourceAddButton->setVisible(variable);
  mResourceDeleteButton->setVisible(variable);
  mResourceListCaption->setVisible(variable);
  mResourceDeleteButton->setEnabled(trigger && trigger->resType == TriggerResource::kButton);
  if (!variable) return;
  qint64 buttons = 0;
  if (const qint64 heading = ButtonsHeadingRow(); heading >= 0) {
    for (qint64 row = heading + 1; row < mNavigationList->RowCount(); ++row) {
      const VSResourceListRowDataPtr button = mNavigationList->rowData(row);
      if (!button || !std::dynamic_pointer_cast<TriggerResource>(button->res())) break;
      ++buttons;
    }
  }
  // Under the narrow list, in the head's words.
  mResourceListCaption->SetText(ListWords::Caption(
      buttons, {ListWords::Head(QStringLiteral("Buttons")), QStringLiteral(" button"), QStringLiteral(" buttons")}));
}

QVariantList StationsEditorPanel::EditLayoutArguments(qint64 station, qint64 page) const {
  const std::shared_ptr<StationResource> record = mCurrentStation();
  if (!record) return {};
  return {LayoutMessages::EditLayout(station, page, record->viewportWidth(), record->viewportHeight(),
                                     record->viewportScaleMode())
              .toVariantMap()};
}

void StationsEditorPanel::SendEditLayout(qint64 station, qint64 page) {
  WebLibViewer* view = mLayoutEditor->StationView();
  const QVariantList arguments = EditLayoutArguments(station, page);
  if (!view || arguments.isEmpty()) return;
  // The page's next new button is numbered from the rows of the page it is shown.
  mLayoutEditor->setNextButtonID(HighestButtonID() + 1);
  // The object goes to the page as a value: nothing of the record is spliced into script text.
  view->SendMessage(QStringLiteral("editLayout"), arguments);
}

void StationsEditorPanel::RequestLoadLayoutFile() {
  if (!mLayoutEditor->Visible()) return;
  const std::shared_ptr<PageResource> page = mCurrentPage();
  SendEditLayout(mCurrentStationID(), page ? page->resID : 0);
}
