// The list editor's form, lifecycle, list and live column.
#include "ListEditorPanel.h"

#include <algorithm>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "ListControlFillerBar.h"
#include "PreferencesModule.h"
#include "Resource.h"
#include "ResourcePictures.h"
#include "ScrollContainer.h"
#include "StringHelpers.h"
#include "base/BackdropCanvas.h"
#include "base/GraphicsExtensions.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "controller/Vestro.h"
#include "editor/ShowEditorWindow.h"
#include "help/HelpRegionControl.h"
#include "lists/VSResourceListBox.h"
#include "menus/MenuDispatcher.h"
#include "splitter/SmartSplitter.h"

namespace {
constexpr int kEditorMargin = 12;
constexpr int kListTop = 36;
constexpr int kButtonRow = 21;
constexpr int kSplitterHeight = 10;
constexpr int kBottomRow = 44;  // Apply and Revert with the margin below them
constexpr int kMinSplitter = 100;
constexpr int kRoomBelow = 100;
constexpr int kDesignSplitter = 257;

void SetListButtonSprites(SuperSpriteButton& button, const QString& name) {
  button.setSprite(ResourcePictures::Picture(name));
  button.setDarkSprite(ResourcePictures::Picture(name + QStringLiteral("_Dark")));
}
}  // namespace

quint32 ListEditorPanel::Code(const char (&letters)[5]) {
  return quint32(quint8(letters[0])) << 24 | quint32(quint8(letters[1])) << 16 | quint32(quint8(letters[2])) << 8 |
         quint8(letters[3]);
}

ListEditorPanel::ListEditorPanel(Kind kind, QWidget* parent) : VSEditorPanel(parent), mKind(std::move(kind)) {
  resize(620, 500);
  mLoadRetry = new QTimer(this);
  mLoadRetry->setSingleShot(true);
  mLoadRetry->setInterval(50);
  connect(mLoadRetry, &QTimer::timeout, this, &ListEditorPanel::LoadDirtyRows);
  CreateControls();
}

ListEditorPanel::~ListEditorPanel() {
  Subscribe(false);
  if (editorWindow()) editorWindow()->CancelRequestsForListener(this);
  if (vestro()) vestro()->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(this));
  for (QObject* child : children()) child->disconnect(this);
}

ShowEditorWindow* ListEditorPanel::window() const { return dynamic_cast<ShowEditorWindow*>(editorWindow()); }

void ListEditorPanel::CreateControls() {
  mTitleHelpRegion = new HelpRegionControl(this);
  mTitleHelpRegion->helpIcon = true;
  mTitleHelpRegion->setUri(mKind.helpTopic);
  mTitleHelpRegion->InternalLink = [this](const QString& link) { return TitleHelpRegion_InternalLink(link); };

  mLoadIndicator = new QLabel(QStringLiteral("Loading…"), this);
  mLoadIndicator->hide();

  mTitleLabel = new QLabel(mKind.title, this);
  QFont bold = mTitleLabel->font();
  bold.setBold(true);
  mTitleLabel->setFont(bold);
  PlaceTitle();
  mTitleLabel->installEventFilter(this);

  mObjectList = new VSResourceListBox(this);
  ConfigureList();

  mNewButton = new SuperSpriteButton(this);
  SetListButtonSprites(*mNewButton, QStringLiteral("List_Add_Sprite"));
  mNewButton->setToolTip(QStringLiteral("New ") + mKind.resourceName);
  connect(mNewButton, &SuperSpriteButton::Action, this, [this] { DoNew(false); });
  mDeleteButton = new SuperSpriteButton(this);
  SetListButtonSprites(*mDeleteButton, QStringLiteral("List_Remove_Sprite"));
  mDeleteButton->setToolTip(QStringLiteral("Delete ") + mKind.resourceName);
  mDeleteButton->setEnabled(false);
  connect(mDeleteButton, &SuperSpriteButton::Action, this, &ListEditorPanel::DeleteSelected);
  mSettingsButton = new SuperSpriteButton(this);
  SetListButtonSprites(*mSettingsButton, QStringLiteral("List_Settings_Sprite"));
  mSettingsButton->setToolTip(QStringLiteral("Extras"));
  mSettingsButton->BuildMenu = [this] { return BuildSettingsMenu(); };
  connect(mSettingsButton, &SuperSpriteButton::MenuAction, this, [this](QAction* item) {
    const qint64 tag = item->data().toLongLong();
    if (tag == 0) DuplicateShowDialog();
    if (tag == 1) RefreshList();
  });
  mListCaption = new ListControlFillerBar(this);

  mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
  mApplyButton->setEnabled(false);
  connect(mApplyButton, &QPushButton::clicked, this, &ListEditorPanel::ApplyButton_Pressed);
  mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
  mRevertButton->setEnabled(false);
  mRevertButton->setAutoDefault(false);
  connect(mRevertButton, &QPushButton::clicked, this, &ListEditorPanel::RevertButton_Pressed);

  mScrollView = new ScrollContainer(this);
  mScrollView->setBorderVisible(false);
  mScrollView->setScrollBarVisible(false);

  mSplitter = new SmartSplitter(this);
  mSplitter->setGeometry(kEditorMargin, kDesignSplitter, 596, kSplitterHeight);
  mSplitter->StopAtMinOffset = true;
  mSplitter->StopAtMaxOffset = true;
  connect(mSplitter, &SmartSplitter::Moved, this, [this] { PlaceSplitterControls(); });
  connect(mSplitter, &SmartSplitter::UserMoved, this, [this] {
    if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
      prefs->SetIntegerValue(mKind.splitterKey, mSplitter->position());
  });

  mIconCanvas = new BackdropCanvas(this);
  mIconCanvas->setGeometry(kEditorMargin, 10, 16, 16);
  mIconCanvas->setBackdrop(ResourcePictures::Picture(mKind.icon));

  MenuDispatcher::AddHandler(this, QStringLiteral("FileNew"), [this] {
    DoNew(false);
    return true;
  });

  setTabOrder(mObjectList, mScrollView);
  setTabOrder(mScrollView, mRevertButton);
  setTabOrder(mRevertButton, mApplyButton);
  PlaceSplitterControls();
}

void ListEditorPanel::ConfigureList() {
  VSResourceListBox& list = *mObjectList;
  list.hide();
  list.className = mKind.className;
  list.path = mKind.folder;
  list.resourceName = mKind.resourceName;
  list.setHeaderLabels({QStringLiteral(" "), mKind.numberHeader, QStringLiteral("Name"), mKind.detailsHeader});
  list.setHeaderHidden(false);
  list.header()->setSectionsMovable(false);
  // A dragged divider sets its column's width.
  list.header()->setSectionResizeMode(QHeaderView::Interactive);
  // A hidden live column takes no room at all.
  list.header()->setMinimumSectionSize(0);
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list.SetColumnWidths(mKind.columnWidths);
  // An empty list says in its middle what to do.
  list.setEmptyText(mKind.caption.none);
  list.setContextMenuPolicy(Qt::CustomContextMenu);
  list.ValidateFilePath = [this](const QString& path) {
    return StringExtensions::PathExtension(path).compare(mKind.extension, Qt::CaseInsensitive) == 0;
  };
  list.MakeNewResource = [this](qint64 id, qint64) { return MakeRecord(id); };
  // The new record and a record with unapplied edits live only here: the sweep keeps them and a
  // load never writes over them.
  list.IsResourceUnsaved = [this](const std::shared_ptr<Resource>& record) {
    if (!record) return false;
    if (mNewResource >= 0 && record->resID == mNewResource) return true;
    if (mStoring.contains(record.get())) return true;
    const VSResourceListRowDataPtr rd = mObjectList->rowData(mObjectList->RowWithResource(record));
    return rd && rd->resCopy && !record->IsEqualTo(rd->resCopy.get());
  };
  list.GetCellTextEvent = [this](const std::shared_ptr<Resource>& record, qint64 column) -> std::optional<QString> {
    if (!record) return std::nullopt;
    if (column == 1) return ListEditorTexts::NumberSortKey(record->resID, record->newResID);
    if (!record->valid) return QString();
    if (column == 2) return NameOf(*record);
    return column == 3 ? DetailsSortKey(*record) : QString();
  };
  list.SelectionWillChange = [this](qint64 current, qint64 next) { return ObjectList_SelectionWillChange(current, next); };
  list.PaintCellBackground = [this](QPainter& g, qint64 row, qint64 column) { return PaintCellBackground(g, row, column); };
  list.PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return PaintCellText(g, row, column, x, y);
  };
  connect(&list, &SuperListBox::UserChanged, this, &ListEditorPanel::ObjectList_UserChanged);
  connect(&list, &VSResourceListBox::DirectoryUpdated, this, &ListEditorPanel::ObjectList_DirectoryUpdated);
  connect(&list, &VSResourceListBox::DeleteSelectedItems, this, &ListEditorPanel::DeleteSelected);
  connect(&list, &SuperListBox::HoverAction, this, [this](qint64 row) { LiveAction(row); });
  connect(&list, &VSResourceListBox::Loading, this,
          [this](bool loading) { mLoadIndicator->setVisible(loading || !mLoading.isEmpty()); });
  connect(&list, &QWidget::customContextMenuRequested, this, &ListEditorPanel::ContextMenu);
}

// ---------------------------------------------------------------------------------------------
// Layout: the splitter decides where the list ends and the properties area begins.

void ListEditorPanel::PlaceSplitterControls() {
  const int w = width() - 2 * kEditorMargin;
  // Apply and Revert take the size their captions need in the font, at least the design's.
  const QSize action = mApplyButton->sizeHint().expandedTo(mRevertButton->sizeHint()).expandedTo(QSize(80, 20));
  const int bottomRow = std::max(kBottomRow, action.height() + 2 * kEditorMargin);
  const int scrollBottom = height() - bottomRow;
  const int maxTop = scrollBottom - kRoomBelow;
  int top = int(mSplitter->geometry().top());
  top = std::max(std::min(top, maxTop), kMinSplitter);
  {
    const QSignalBlocker quiet(mSplitter);
    mSplitter->setGeometry(kEditorMargin, top, w, kSplitterHeight);
    mSplitter->setLimits(kMinSplitter, std::max(kMinSplitter, maxTop), 0, 0);
  }
  const int buttonTop = top - kButtonRow - 1;
  mObjectList->setGeometry(kEditorMargin, kListTop, w, buttonTop + 1 - kListTop);
  mNewButton->setGeometry(kEditorMargin, buttonTop, 26, kButtonRow);
  mDeleteButton->setGeometry(kEditorMargin + 25, buttonTop, 26, kButtonRow);
  mSettingsButton->setGeometry(kEditorMargin + 51, buttonTop, 26, kButtonRow);
  mListCaption->setGeometry(kEditorMargin + 75, buttonTop, w - 75, kButtonRow);
  mScrollView->setGeometry(kEditorMargin, top + kSplitterHeight + 1, w, std::max(0, scrollBottom - top - kSplitterHeight - 1));
  const int actionTop = height() - kEditorMargin - action.height();
  mApplyButton->setGeometry(width() - kEditorMargin - action.width(), actionTop, action.width(), action.height());
  mRevertButton->setGeometry(width() - 2 * kEditorMargin - 2 * action.width(), actionTop, action.width(),
                             action.height());
  mLoadIndicator->setGeometry(width() - kEditorMargin - 80, 10, 80, 20);
  mLoadIndicator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The title takes the width of its text in the font it has now, the help icon right after it.
void ListEditorPanel::PlaceTitle() {
  mTitleLabel->setGeometry(36, 8, mTitleLabel->sizeHint().width(), std::max(20, mTitleLabel->sizeHint().height()));
  mTitleHelpRegion->setGeometry(36, 8, mTitleLabel->width() + 21, mTitleLabel->height());
}

bool ListEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mTitleLabel && event->type() == QEvent::FontChange) PlaceTitle();
  return VSEditorPanel::eventFilter(watched, event);
}

void ListEditorPanel::resizeEvent(QResizeEvent* event) {
  VSEditorPanel::resizeEvent(event);
  PlaceTitle();
  PlaceSplitterControls();
  LayoutPanels();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void ListEditorPanel::Subscribe(bool on) {
  Vestro* device = vestro();
  if (!device || on == mSubscribed || mKind.liveCodes.isEmpty()) return;
  mSubscribed = on;
  if (on)
    device->WebSocketObserverAdd(this, QWidget::window(), mKind.liveCodes);
  else
    device->WebSocketObserverRemove(this, mKind.liveCodes);
}

void ListEditorPanel::PanelDidBecomeActive() {
  mObjectList->DeleteAllRows();
  mUnreadable.clear();
  mLoading.clear();
  mNewResource = -1;
  mObjectList->columnToSort = 1;
  mObjectList->hoverColumn = 0;
  if (!mEditorsMade) {
    mEditorsMade = true;
    CreateEditors();
  }
  mObjectList->setEditorWindow(editorWindow());
  mObjectList->setVestro(vestro());
  RefreshList();
  ClearFields();
  UpdateListCaption();
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  const qint64 stored = prefs ? prefs->IntegerValue(mKind.splitterKey, -1) : -1;
  if (stored >= 1) {
    mSplitter->setGeometry(kEditorMargin, int(stored), mSplitter->width(), kSplitterHeight);
    PlaceSplitterControls();
  }
  Subscribe(true);
}

void ListEditorPanel::PanelDidResume() { Subscribe(true); }

bool ListEditorPanel::PanelWillBeSuspended() {
  if (touched()) DoApply(SelectedRow());
  Subscribe(false);
  return true;
}

void ListEditorPanel::PanelWillBecomeInactive() {
  if (touched()) DoApply(SelectedRow());
  Subscribe(false);
}

void ListEditorPanel::RefreshList() {
  // A closing window's list is not read again: no reply would reach it.
  const ShowEditorWindow* shown = window();
  if (!editorWindow() || (shown && shown->closing())) return;
  ++mListingsStarted;
  mObjectList->RefreshListing(-1);
}

void ListEditorPanel::WebSocketMessage(quint32 id, const QByteArray&) { LiveMessage(id); }

// ---------------------------------------------------------------------------------------------
// The list

qint64 ListEditorPanel::SelectedRow() const { return mObjectList->selectedRow(); }

bool ListEditorPanel::liveColumnVisible() const { return !mObjectList->ColumnWidths().startsWith(u'0'); }

void ListEditorPanel::ShowLiveColumn(bool show) {
  if (show == liveColumnVisible()) return;
  QStringList widths = mObjectList->ColumnWidths().split(u',');
  if (widths.isEmpty()) return;
  if (show) {
    widths[0] = mLiveColumnWidth.isEmpty() ? QStringLiteral("30") : mLiveColumnWidth;
  } else {
    mLiveColumnWidth = widths.at(0);
    widths[0] = QStringLiteral("0");
  }
  mObjectList->SetColumnWidths(widths.join(u','));
}

void ListEditorPanel::UpdateListCaption() {
  mListCaption->SetText(ListEditorTexts::Caption(mObjectList->RowCount(), mKind.caption));
}

void ListEditorPanel::ObjectList_DirectoryUpdated() {
  LoadDirtyRows();
  UpdateListCaption();
}

bool ListEditorPanel::PaintCellBackground(QPainter& g, qint64 row, qint64 column) {
  if (column != 0 || row >= mObjectList->RowCount()) return false;
  g.fillRect(g.window(), QColor(0x33, 0x33, 0x33));
  return true;
}

bool ListEditorPanel::PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (column == 0) {
    QColor colour(0x44, 0x44, 0x44);
    if (row == mObjectList->hoverRow) {
      colour = QColor(0xDD, 0xDD, 0xDD);
      if (mObjectList->hoverInButton) colour = QColor::fromHsv(colour.hue(), colour.saturation(), colour.value() / 2);
    }
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    if (row == mObjectList->hoverRow)
      g.drawPath(Polygons::PlaybackTriangle(11, 8));
    else
      GraphicsExtensions::FillCenteredCircle(g, 11, 8, 2);
    return true;
  }
  if (!rd || !rd->res()) return false;
  const Resource& record = *rd->res();
  if (column == 1) {
    if (rd->loading)
      g.setPen(QColor(0xBB, 0xBB, 0xBB));
    else if (!record.valid)
      g.setPen(QColor(0xFF, 0x80, 0x00));
    g.drawText(QPointF(double(x), double(y)), ListEditorTexts::NumberShown(mObjectList->CellText(row, 1),
                                                                         [this](qint64 n) { return NumberText(n); }));
    return true;
  }
  if (column != 3) return false;
  QFont font = g.font();
  font.setPointSize(10);
  g.setFont(font);
  // The summary ends in "…" at the cell's right edge rather than being cut off mid-letter.
  const qint64 room = g.hasClipping() ? std::max<qint64>(1, qint64(g.clipBoundingRect().width()) - x - 2) : 99999;
  GraphicsExtensions::PrintOrigin(g, x, y - 1, room);
  if (rd->loading) return true;
  if (mUnreadable.contains(&record)) {
    GraphicsExtensions::PrintItalic(g, QStringLiteral("The file could not be read"));
    return true;
  }
  GraphicsExtensions::PrintSpace(g, PaintSummaryMark(g, record));
  for (const SummaryPiece& piece : Summary(record)) {
    switch (piece.style) {
      case SummaryPiece::Plain: GraphicsExtensions::Print(g, piece.text); break;
      case SummaryPiece::Bold: GraphicsExtensions::PrintBold(g, piece.text); break;
      case SummaryPiece::Italic: GraphicsExtensions::PrintItalic(g, piece.text); break;
    }
  }
  return true;
}

void ListEditorPanel::ContextMenu(const QPoint& at) {
  QMenu menu;
  QAction* duplicate = menu.addAction(QStringLiteral("Duplicate ") + mKind.resourceName + QStringLiteral("…"));
  duplicate->setEnabled(SelectedRow() >= 0);
  if (menu.exec(mObjectList->viewport()->mapToGlobal(at)) == duplicate) DuplicateShowDialog();
}

std::unique_ptr<QMenu> ListEditorPanel::BuildSettingsMenu() {
  auto menu = std::make_unique<QMenu>(QStringLiteral("Extras"));
  QAction* duplicate = menu->addAction(QStringLiteral("Duplicate ") + mKind.resourceName + QStringLiteral("…"));
  duplicate->setData(0);
  duplicate->setEnabled(SelectedRow() >= 0);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Refresh"))->setData(1);
  return menu;
}

bool ListEditorPanel::TitleHelpRegion_InternalLink(const QString& link) {
  if (!ListEditorTexts::IsExampleLink(link)) return false;
  DoNew(true);
  return true;
}

bool ListEditorPanel::TestScriptHandler(const QString& script) {
  Vestro* device = vestro();
  return device && device->TestTalvic(script);
}
