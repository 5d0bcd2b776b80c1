// The tall and wide layouts, the splitter between the list and the details, and the list's
// column widths with the live column; each layout's splitter place and column widths are kept in
// the preferences.
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <algorithm>

#include "CueColumnWidths.h"
#include "CueEditorLayout.h"
#include "CuesEditorPanel.h"
#include "ListControlFillerBar.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "ScrollContainer.h"
#include "base/BackdropCanvas.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "help/HelpRegionControl.h"
#include "lists/VSResourceListBox.h"
#include "splitter/SmartSplitter.h"
#include "splitter/SplitterLayout.h"

namespace {
QString Key(bool tall, const char* what) {
  return QStringLiteral("CueList") + QLatin1String(what) + (tall ? QStringLiteral("Tall") : QStringLiteral("Wide"));
}
}  // namespace

bool CuesEditorPanel::liveColumnVisible() const {
  return CueColumnWidths::LiveColumnVisible(mObjectList->ColumnWidths());
}

void CuesEditorPanel::BuildLayout() {
  // The list side: the title row, the list and its row of buttons, the same in both layouts.
  mListArea = new QWidget;
  auto* heading = new QHBoxLayout;
  heading->setSpacing(8);
  heading->addWidget(mIconCanvas);
  heading->addWidget(mTitleLabel, 1);
  heading->addWidget(mLoadIndicator);
  mIconCanvas->setMinimumSize(16, 16);
  mIconCanvas->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mTitleLabel->setMinimumHeight(20);
  // A long stack name gives way to the list; the label ends it in "…".
  mTitleLabel->setMinimumWidth(0);
  mTitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  mTitleLabel->installEventFilter(this);
  // The list's buttons touch; the caption fills the rest of their row.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  for (SuperSpriteButton* button : {mNewButton, mDeleteButton, mOrientationButton, mSettingsButton}) {
    button->setMinimumSize(CueEditorLayout::kButtonWidth, CueEditorLayout::kButtonHeight);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(button);
  }
  mListCaption->setMinimumHeight(CueEditorLayout::kButtonHeight);
  mListCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  buttons->addWidget(mListCaption, 1);
  auto* list = new QVBoxLayout(mListArea);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(0);
  list->addLayout(heading);
  list->addSpacing(8);
  list->addWidget(mObjectList, 1);
  list->addLayout(buttons);

  // The detail side: the tabs over the General and the Contents pages, which share one place.
  mDetailArea = new QWidget;
  auto* pages = new QWidget(mDetailArea);
  auto* stacked = new QGridLayout(pages);
  stacked->setContentsMargins(0, 0, 0, 0);
  stacked->addWidget(mScrollView, 0, 0);
  if (mContentPage) stacked->addWidget(mContentPage->widget(), 0, 0);
  auto* tabs = new QHBoxLayout;
  tabs->addWidget(mTabButtons);
  tabs->addStretch(1);
  auto* details = new QVBoxLayout(mDetailArea);
  details->setContentsMargins(0, 0, 0, 0);
  details->setSpacing(0);
  details->addLayout(tabs);
  details->addWidget(pages, 1);

  // The splitter between them; the area holds nothing else, so its positions are the panel's.
  mSplitArea = new QWidget;
  mSplitter->setParent(mSplitArea);
  mSplitArea->installEventFilter(this);
  mSplit = new SplitterLayout(mSplitter, Qt::Horizontal, width() / 2, mSplitArea);
  mSplit->setContentsMargins(CueEditorLayout::kMargin, CueEditorLayout::kTop, CueEditorLayout::kMargin, 0);
  mSplit->setThickness(CueEditorLayout::kSplitterThickness);
  mSplit->setBefore(mListArea);
  mSplit->setAfter(mDetailArea);

  // Apply and Revert keep their place under both layouts.
  mApplyButton->setMinimumSize(80, 20);
  mRevertButton->setMinimumSize(80, 20);
  auto* actions = new QHBoxLayout;
  actions->setContentsMargins(CueEditorLayout::kMargin, CueEditorLayout::kMargin, CueEditorLayout::kMargin,
                              CueEditorLayout::kMargin);
  actions->setSpacing(CueEditorLayout::kMargin);
  actions->addStretch(1);
  actions->addWidget(mRevertButton);
  actions->addWidget(mApplyButton);
  auto* panel = new QVBoxLayout(this);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  panel->addWidget(mSplitArea, 1);
  panel->addLayout(actions);
  // The title's help region lies over the title.
  mTitleHelpRegion->raise();
}

QString CuesEditorPanel::WithLiveColumn(const QString& widths, bool show, bool tall) {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  const QString key = Key(tall, "HiddenLiveWidth");
  QString kept = prefs ? prefs->StringValue(key, QString()) : QString();
  const QString before = kept;
  const QString result = CueColumnWidths::Validated(CueColumnWidths::WithLiveColumn(widths, show, kept), show);
  if (prefs && kept != before) prefs->SetStringValue(key, kept);
  return result;
}

QString CuesEditorPanel::StoredColumnWidths(bool tall) {
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  const QString widths = prefs ? prefs->StringValue(Key(tall, "Columns"), QString()) : QString();
  return widths.isEmpty() ? CueColumnWidths::kDefault : widths;
}

bool CuesEditorPanel::TallHasRoom() const {
  // An area not shown has no size to judge yet; it is judged again once shown.
  if (!mSplitArea->isVisible()) return true;
  const QString widths = mTall ? mObjectList->ColumnWidths() : StoredColumnWidths(true);
  const int list = std::max(mObjectList->LeastWidth(widths), mListArea->minimumSizeHint().width());
  return CueEditorLayout::TallFits(mSplitArea->width(), list, mDetailArea->minimumSizeHint().width());
}

void CuesEditorPanel::FitLayout(bool always) {
  const bool room = TallHasRoom();
  // Where the tall layout has no room the button would change nothing the user sees.
  mOrientationButton->setEnabled(room);
  mOrientationButton->setToolTip(room ? QStringLiteral("Switch Layout")
                                      : QStringLiteral("Switch Layout (the window is too narrow to show the "
                                                       "list beside the details)"));
  const bool tall = mTallChosen && room;
  if (always || tall != mTall) ShowLayout(tall);
}

void CuesEditorPanel::FitLayoutLater() {
  if (mFitQueued) return;
  mFitQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        mFitQueued = false;
        FitLayout(false);
      },
      Qt::QueuedConnection);
}

void CuesEditorPanel::SetWindowOrientation(bool tall) {
  mTallChosen = tall;
  FitLayout(true);
}

void CuesEditorPanel::ShowLayout(bool tall) {
  mTall = tall;
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  const int stored = prefs ? int(prefs->IntegerValue(Key(tall, "Splitter"), -1)) : -1;
  (tall ? mSplitterTall : mSplitterWide) = stored > 0 ? stored : -1;
  // The live column follows the show, not the layout: the widths stored for the layout shown
  // now may date from another state of the show. Hidden, its width there is kept for the layout;
  // shown, it takes the width the layout kept.
  QString widths = StoredColumnWidths(tall);
  if (mLayoutShown) widths = WithLiveColumn(widths, liveColumnVisible(), tall);
  mLayoutShown = true;
  // Each layout keeps widths of its own: those dragged in the other one do not come along.
  mObjectList->ResetColumnWidths(widths);
  ValidateColumnWidths();
  mLastColumnWidths = mObjectList->ColumnWidths();
  const QString sprite = tall ? QStringLiteral("List_Tall_Sprite") : QStringLiteral("List_Wide_Sprite");
  mOrientationButton->setSprite(ResourcePictures::Picture(sprite));
  mOrientationButton->setDarkSprite(ResourcePictures::Picture(sprite + QStringLiteral("_Dark")));
  // The details start level with the list in the tall layout, just under the bar in the wide one.
  mDetailArea->layout()->setContentsMargins(
      0,
      tall ? std::max(0, mListArea->layout()->itemAt(0)->sizeHint().height() + 8 - mTabButtons->sizeHint().height())
           : 2,
      0, 0);
  {
    const QSignalBlocker quiet(mSplitter);
    mSplit->setAxis(tall ? Qt::Horizontal : Qt::Vertical, tall ? mSplitArea->width() / 2 : mSplitArea->height() / 2);
    // The areas lie on their sides of the turned bar before the bar takes its orientation from
    // its new shape and attaches them.
    layout()->activate();
    mSplit->setGeometry(mSplitArea->rect());
    mSplitter->reInitializeSmartSplitter();
    // The layout, not the bar, moves and shows the areas: the bar carries nothing.
    mSplitter->unAttachAllControls();
  }
  PlaceSplitter();
}

bool CuesEditorPanel::StoredTall() {
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  return !prefs || prefs->IntegerValue(QStringLiteral("CueListOrientation"), 0) == 0;
}

void CuesEditorPanel::OrientationButton_Action() {
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetIntegerValue(QStringLiteral("CueListOrientation"), mTallChosen ? 1 : 0);
  SetWindowOrientation(!mTallChosen);
}

void CuesEditorPanel::PlaceSplitter() {
  const bool tall = mTall;
  const QSize room = mSplitArea->size();
  const QSize listMinimum = mListArea->minimumSizeHint();
  const QSize detailMinimum = mDetailArea->minimumSizeHint();
  const CueEditorLayout::Limits limits =
      CueEditorLayout::SplitterLimits(tall, room, tall ? listMinimum.width() : listMinimum.height(),
                                      tall ? detailMinimum.width() : detailMinimum.height());
  mSplitter->setLimits(limits.min, limits.max, 0, 0);
  int kept = tall ? mSplitterTall : mSplitterWide;
  // Standing in for the tall layout the user chose, the wide one keeps for the details the room
  // their page needs, as far as it can, and gives the list the rest (unless a place of its own is
  // kept); it is placed again when another tab is chosen.
  if (!tall && mTallChosen && kept <= 0) {
    const int width = std::max(mScrollView->ScrollCanvas->width(), room.width() - 2 * CueEditorLayout::kMargin);
    const int needed = mScrollView->PanelHeightFor(width);
    // The tabs above the page and the page's frame.
    kept = needed > 0 ? std::max(limits.min, room.height() - (detailMinimum.height() + needed + 2) -
                                                 CueEditorLayout::kSplitterThickness)
                      : limits.min;
  }
  const int position = CueEditorLayout::SplitterPosition(tall, room, kept, limits);
  if (position != int(mSplitter->position())) {
    mSplit->setAxis(mSplit->axis(), position);
    mSplit->setGeometry(mSplitArea->rect());
  }
}

bool CuesEditorPanel::eventFilter(QObject* watched, QEvent* event) {
  // The area has its new size before its layout places the areas: the bar's place comes first.
  if (watched == mSplitArea && event->type() == QEvent::Resize) PlaceSplitter();
  // The room and what the list needs in it change with the size and the font.
  if (watched == mSplitArea && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
    FitLayoutLater();
  // A new font moves the title's end too, where the label keeps its size.
  if (watched == mTitleLabel &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::FontChange))
    FitPanelTitle();
  return VSEditorPanel::eventFilter(watched, event);
}

void CuesEditorPanel::ValidateColumnWidths() {
  const QString widths = mObjectList->ColumnWidths();
  const QString validated = CueColumnWidths::Validated(widths, CueColumnWidths::LiveColumnVisible(widths));
  if (validated != widths) mObjectList->SetColumnWidths(validated);
}

void CuesEditorPanel::SaveColumnWidths() {
  if (mObjectList->ColumnWidths() == mLastColumnWidths) return;
  ValidateColumnWidths();
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetStringValue(Key(mTall, "Columns"), mObjectList->ColumnWidths());
  mLastColumnWidths = mObjectList->ColumnWidths();
}

void CuesEditorPanel::ShowLiveColumn(bool show) {
  if (show == liveColumnVisible()) return;
  mObjectList->SetColumnWidths(WithLiveColumn(mObjectList->ColumnWidths(), show, mTall));
  if (show) StartPolling();
  SaveColumnWidths();
}
