// The list editor's form, lifecycle, list and live column.
#include "ListEditorPanel.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <algorithm>

#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "ListControlFillerBar.h"
#include "ListWords.h"
#include "ModalAnswer.h"
#include "PreferencesModule.h"
#include "Resource.h"
#include "ResourcePictures.h"
#include "ScrollContainer.h"
#include "base/SuperListBox.h"
#include "StringHelpers.h"
#include "base/BackdropCanvas.h"
#include "base/GraphicsExtensions.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "controller/Vestro.h"
#include "help/HelpRegionControl.h"
#include "lists/RecordRoad.h"
#include "lists/VSResourceListBox.h"
#include "menus/MenuDispatcher.h"
#include "splitter/SmartSplitter.h"
#include "splitter/SplitterLayout.h"

namespace {
constexpr int kEditorMargin = 12;
constexpr int kListTop = 36;
constexpr int kButtonRow = 21;
constexpr int kSplitterHeight = 10;
constexpr int kMinSplitter = 100;
constexpr int kRoomBelow = 100;
constexpr int kDesignSplitter = 257;

// The Details column's summary: the list's font at 10 points, after the red bullet of a disabled
// record where it has one.
QFont ListEditorSummaryFont(QFont font) {
  font.setPointSize(10);
  return font;
}
constexpr int kListEditorMarkWidth = 16;
const QString kListEditorUnreadable = QStringLiteral("The file could not be read");

void SetListButtonSprites(SuperSpriteButton& button, const QString& name) {
  button.setSprite(ResourcePictures::Picture(name));
  button.setDarkSprite(ResourcePictures::Picture(name + QStringLiteral("_Dark")));
}
}  // namespace

quint32 ListEditorPanel::Code(const char (&letters)[5]) {
  return quint32(quint8(letters[0])) << 24 | quint32(quint8(letters[1])) << 16 | quint32(quint8(letters[2])) << 8 |
         quint8(letters[3]);
}

void ListEditorPanel::CreateControls() {
  // Above the splitter: the section's icon and title, the list and its buttons; below it: the
  // properties and Revert and Apply. Each area is a container the splitter layout sizes.
  auto* above = new QWidget(this);
  above->setObjectName(QStringLiteral("ListArea"));
  auto* below = new QWidget(this);
  below->setObjectName(QStringLiteral("PropertiesArea"));

  mLoadIndicator = new QLabel(QStringLiteral("Loading…"), above);
  mLoadIndicator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mLoadIndicator->hide();

  mTitleLabel = new QLabel(mKind.title, above);
  QFont bold = mTitleLabel->font();
  bold.setBold(true);
  mTitleLabel->setFont(bold);
  mTitleLabel->setMinimumHeight(20);
  mTitleHelpRegion = new HelpRegionControl(above);
  mTitleHelpRegion->helpIcon = true;
  mTitleHelpRegion->setUri(mKind.helpTopic);
  mTitleHelpRegion->InternalLink = [this](const QString& link) { return TitleHelpRegion_InternalLink(link); };
  mTitleHelpRegion->Cover(mTitleLabel);

  mObjectList = new VSResourceListBox(above);
  ConfigureList();

  mNewButton = new SuperSpriteButton(above);
  SetListButtonSprites(*mNewButton, QStringLiteral("List_Add_Sprite"));
  mNewButton->setToolTip(QStringLiteral("New ") + mKind.resourceName);
  connect(mNewButton, &SuperSpriteButton::Action, this, [this] { DoNew(false); });
  mDeleteButton = new SuperSpriteButton(above);
  SetListButtonSprites(*mDeleteButton, QStringLiteral("List_Remove_Sprite"));
  mDeleteButton->setToolTip(QStringLiteral("Delete ") + mKind.resourceName);
  mDeleteButton->setEnabled(false);
  connect(mDeleteButton, &SuperSpriteButton::Action, this, &ListEditorPanel::DeleteSelected);
  mSettingsButton = new SuperSpriteButton(above);
  SetListButtonSprites(*mSettingsButton, QStringLiteral("List_Settings_Sprite"));
  mSettingsButton->setToolTip(QStringLiteral("Extras"));
  mSettingsButton->BuildMenu = [this] { return BuildSettingsMenu(); };
  connect(mSettingsButton, &SuperSpriteButton::MenuAction, this, [this](QAction* item) {
    const qint64 tag = item->data().toLongLong();
    if (tag == 0) DuplicateShowDialog();
    if (tag == 1) RefreshList();
  });
  mListCaption = new ListControlFillerBar(above);

  mApplyButton = new SuperPushButton(QStringLiteral("Apply"), below);
  mApplyButton->setEnabled(false);
  connect(mApplyButton, &QPushButton::clicked, this, &ListEditorPanel::ApplyButton_Pressed);
  mRevertButton = new SuperPushButton(QStringLiteral("Revert"), below);
  mRevertButton->setEnabled(false);
  mRevertButton->setAutoDefault(false);
  connect(mRevertButton, &QPushButton::clicked, this, &ListEditorPanel::RevertButton_Pressed);

  mScrollView = new ScrollContainer(below);
  mScrollView->setBorderVisible(false);
  mScrollView->setScrollBarVisible(false);

  mSplitter = new SmartSplitter(this);
  mSplitter->StopAtMinOffset = true;
  mSplitter->StopAtMaxOffset = true;
  connect(mSplitter, &SmartSplitter::UserMoved, this, [this] {
    if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
      prefs->SetIntegerValue(mKind.splitterKey, mSplitter->position());
  });

  mIconCanvas = new BackdropCanvas(above);
  mIconCanvas->setMinimumSize(16, 16);
  mIconCanvas->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mIconCanvas->setBackdrop(ResourcePictures::Picture(mKind.icon));

  auto* heading = new QHBoxLayout;
  heading->setSpacing(8);
  heading->addWidget(mIconCanvas);
  heading->addWidget(mTitleLabel);
  heading->addStretch(1);
  heading->addWidget(mLoadIndicator);
  // The list's buttons touch; the caption fills the rest of their row.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  for (SuperSpriteButton* button : {mNewButton, mDeleteButton, mSettingsButton}) {
    button->setMinimumSize(25, kButtonRow);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(button);
  }
  mListCaption->setMinimumHeight(kButtonRow);
  mListCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  buttons->addWidget(mListCaption, 1);
  // The list's place keeps its room while the list is hidden (it shows with the panel).
  auto* listPlace = new QWidget(above);
  auto* placed = new QVBoxLayout(listPlace);
  placed->setContentsMargins(0, 0, 0, 0);
  placed->addWidget(mObjectList);
  auto* list = new QVBoxLayout(above);
  list->setContentsMargins(0, 8, 0, 1);
  list->setSpacing(0);
  list->addLayout(heading);
  list->addSpacing(8);
  list->addWidget(listPlace, 1);
  list->addLayout(buttons);

  mApplyButton->setMinimumSize(80, 20);
  mRevertButton->setMinimumSize(80, 20);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(kEditorMargin);
  actions->addStretch(1);
  actions->addWidget(mRevertButton);
  actions->addWidget(mApplyButton);
  auto* properties = new QVBoxLayout(below);
  properties->setContentsMargins(0, 1, 0, kEditorMargin);
  properties->setSpacing(kEditorMargin);
  properties->addWidget(mScrollView, 1);
  properties->addLayout(actions);

  auto* split = new SplitterLayout(mSplitter, Qt::Vertical, kDesignSplitter, this);
  split->setContentsMargins(kEditorMargin, 0, kEditorMargin, 0);
  split->setThickness(kSplitterHeight);
  split->setBefore(above);
  split->setAfter(below);

  MenuDispatcher::AddHandler(this, QStringLiteral("FileNew"), [this] {
    DoNew(false);
    return true;
  });

  // The list's buttons follow it in the Tab order.
  for (SuperSpriteButton* button : {mNewButton, mDeleteButton, mSettingsButton}) button->setKeyboardReachable(true);
  setTabOrder(mObjectList, mNewButton);
  setTabOrder(mNewButton, mDeleteButton);
  setTabOrder(mDeleteButton, mSettingsButton);
  setTabOrder(mSettingsButton, mScrollView);
  setTabOrder(mScrollView, mRevertButton);
  setTabOrder(mRevertButton, mApplyButton);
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
  // A press on a heading sorts by its column; the choice holds until the section is left.
  list.setHeadingsPressable(true);
  // An empty list says in its middle what to do.
  list.setEmptyText(mKind.caption.none);
  list.setContextMenuPolicy(Qt::CustomContextMenu);
  // Records are read a few at a time, so that a controller slow to answer each request does not
  // keep the list waiting for every reply in turn.
  list.parallelLoads = 4;
  list.ValidateFilePath = [this](const QString& path) {
    return StringExtensions::PathExtension(path).compare(mKind.extension, Qt::CaseInsensitive) == 0;
  };
  list.GetCellTextEvent = [this](const std::shared_ptr<Resource>& record, qint64 column) -> std::optional<QString> {
    if (!record) return std::nullopt;
    if (column == 1) return ListEditorTexts::NumberSortKey(record->resID, record->newResID);
    if (!record->valid) return QString();
    if (column == 2) return NameOf(*record);
    return column == 3 ? DetailsSortKey(*record) : QString();
  };
  list.PaintCellBackground = [this](QPainter& g, qint64 row, qint64 column) { return PaintCellBackground(g, row, column); };
  list.PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return PaintCellText(g, row, column, x, y);
  };
  list.CellDrawnText = [this](qint64 row, qint64 column) { return CellDrawnText(row, column); };
  connect(&list, &VSResourceListBox::DeleteSelectedItems, this, &ListEditorPanel::DeleteSelected);
  connect(&list, &SuperListBox::HoverAction, this, [this](qint64 row) { LiveAction(row); });
  connect(&list, &VSResourceListBox::Loading, this,
          [this](bool loading) { mLoadIndicator->setVisible(loading); });
  connect(&list, &QWidget::customContextMenuRequested, this, &ListEditorPanel::ContextMenu);
}

// ---------------------------------------------------------------------------------------------
// Layout: the splitter decides where the list ends and the properties area begins.

// The splitter keeps room for the properties below it, and stays in it as the panel shrinks.
void ListEditorPanel::PlaceSplitterControls() {
  const QSize action = mApplyButton->sizeHint().expandedTo(mRevertButton->sizeHint()).expandedTo(QSize(80, 20));
  const int scrollBottom = height() - action.height() - 2 * kEditorMargin;
  const int maxTop = std::max(kMinSplitter, scrollBottom - kRoomBelow);
  mSplitter->setLimits(kMinSplitter, maxTop, 0, 0);
  const int top = int(mSplitter->y());
  const int kept = std::clamp(top, kMinSplitter, maxTop);
  if (kept != top) mSplitter->setPosition(kept);
}

void ListEditorPanel::resizeEvent(QResizeEvent* event) {
  VSEditorPanel::resizeEvent(event);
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
  mRoad->Activate();
  mObjectList->columnToSort = 1;
  mObjectList->SetSort(1, true);
  mObjectList->hoverColumn = 0;
  if (!mEditorsMade) {
    mEditorsMade = true;
    CreateEditors();
    if (RecordNumberField* field = NumberField())
      connect(field, &RecordNumberField::EntryEnded, this, &ListEditorPanel::NumberEntryEnded, Qt::QueuedConnection);
  }
  mObjectList->setEditorWindow(editorWindow());
  mObjectList->setVestro(vestro());
  RefreshList();
  ClearFields();
  UpdateListCaption();
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  const qint64 stored = prefs ? prefs->IntegerValue(mKind.splitterKey, -1) : -1;
  if (stored >= 1) {
    mSplitter->setPosition(stored);
    PlaceSplitterControls();
  }
  Subscribe(true);
}

void ListEditorPanel::PanelDidResume() { Subscribe(true); }

bool ListEditorPanel::StorePendingEdits() { return mRoad->StorePendingEdits(); }

bool ListEditorPanel::HasPendingEdits() const { return mRoad->HasPendingEdits(); }

bool ListEditorPanel::PanelWillBeSuspended() {
  if (!StorePendingEdits()) return false;
  Subscribe(false);
  return true;
}

// The window asks StorePendingEdits before a leave; here what is left is stored, and a refusal
// has been told by the apply itself.
void ListEditorPanel::PanelWillBecomeInactive() {
  if (!StorePendingEdits()) return;
  Subscribe(false);
}

void ListEditorPanel::RefreshList() { mRoad->RefreshList(); }

qint64 ListEditorPanel::listingsStarted() const { return mRoad->listingsStarted(); }

void ListEditorPanel::WebSocketMessage(quint32 id, const QByteArray&) { LiveMessage(id); }

// ---------------------------------------------------------------------------------------------
// The list

QString ListEditorPanel::DetailsSortKey(const Resource& record) const { return SummaryTexts::Plain(Summary(record)); }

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
  mListCaption->SetText(ListWords::Caption(mObjectList->RowCount(), mKind.caption));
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
    const QString number =
        ListEditorTexts::NumberShown(mObjectList->CellText(row, 1), [this](qint64 n) { return NumberText(n); });
    // A number wider than what shows of its column ends in "…" there, as the other texts do: a
    // digit cut off would read as another number.
    SuperListBox::DrawCellText(g, x, y, number);
    return true;
  }
  if (column != 3) return false;
  g.setFont(ListEditorSummaryFont(g.font()));
  // The summary ends in "…" where the list cuts a cell's text, rather than being cut off mid-letter.
  GraphicsExtensions::PrintOrigin(g, x, y - 1, std::max<qint64>(1, SuperListBox::CellTextRoom(g, x)));
  if (rd->loading) return true;
  if (mRoad->Unreadable(record)) {
    GraphicsExtensions::PrintItalic(g, kListEditorUnreadable);
    return true;
  }
  if (SummaryMarked(record)) {
    g.drawImage(QPoint(-2, 0), ResourcePictures::Picture(QStringLiteral("Bullet_Red")));
    GraphicsExtensions::PrintSpace(g, kListEditorMarkWidth);
  }
  for (const SummaryPiece& piece : Summary(record)) {
    switch (piece.style) {
      case SummaryPiece::Plain: GraphicsExtensions::Print(g, piece.text); break;
      case SummaryPiece::Bold: GraphicsExtensions::PrintBold(g, piece.text); break;
      case SummaryPiece::Italic: GraphicsExtensions::PrintItalic(g, piece.text); break;
    }
  }
  return true;
}

std::optional<SuperListBox::DrawnText> ListEditorPanel::CellDrawnText(qint64 row, qint64 column) const {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (!rd || !rd->res()) return std::nullopt;
  const Resource& record = *rd->res();
  SuperListBox::DrawnText drawn;
  if (column == 1) {
    drawn.texts = {{ListEditorTexts::NumberShown(mObjectList->CellText(row, 1), [this](qint64 n) { return NumberText(n); }),
                    mObjectList->font()}};
    return drawn;
  }
  if (column != 3) return std::nullopt;
  const QFont font = ListEditorSummaryFont(mObjectList->font());
  const auto styled = [&font](bool bold, bool italic) {
    QFont styled = font;
    styled.setBold(bold);
    styled.setItalic(italic);
    return styled;
  };
  if (rd->loading) return drawn;
  if (mRoad->Unreadable(record)) {
    drawn.texts = {{kListEditorUnreadable, styled(false, true)}};
    return drawn;
  }
  drawn.lead = SummaryMarked(record) ? kListEditorMarkWidth : 0;
  for (const SummaryPiece& piece : Summary(record))
    drawn.texts.append({piece.text, styled(piece.style == SummaryPiece::Bold, piece.style == SummaryPiece::Italic)});
  return drawn;
}

void ListEditorPanel::ContextMenu(const QPoint& at) {
  QMenu menu;
  QAction* duplicate = menu.addAction(QStringLiteral("Duplicate ") + mKind.resourceName + QStringLiteral("…"));
  duplicate->setEnabled(SelectedRow() >= 0);
  if (ModalAnswer::About(this, [&] { return menu.exec(mObjectList->viewport()->mapToGlobal(at)); }) == duplicate)
    DuplicateShowDialog();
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
