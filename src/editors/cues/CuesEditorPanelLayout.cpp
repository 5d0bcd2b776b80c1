// The tall and wide layouts, the splitter between the list and the details, and the list's
// column widths with the live column; each layout's splitter place and column widths are kept in
// the preferences.
#include <QHeaderView>
#include <QTabBar>

#include "CueColumnWidths.h"
#include "CueEditorLayout.h"
#include "CuesEditorPanel.h"
#include "ListControlFillerBar.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "ScrollContainer.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "lists/VSResourceListBox.h"
#include "splitter/SmartSplitter.h"

namespace {
QString Key(bool tall, const char* what) {
  return QStringLiteral("CueList") + QLatin1String(what) + (tall ? QStringLiteral("Tall") : QStringLiteral("Wide"));
}
}  // namespace

bool CuesEditorPanel::liveColumnVisible() const {
  return CueColumnWidths::LiveColumnVisible(mObjectList->ColumnWidths());
}

void CuesEditorPanel::SetWindowOrientation(bool tall) {
  mTall = tall;
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  const int stored = prefs ? int(prefs->IntegerValue(Key(tall, "Splitter"), -1)) : -1;
  (tall ? mSplitterTall : mSplitterWide) = stored > 0 ? stored : -1;
  QString widths = prefs ? prefs->StringValue(Key(tall, "Columns"), QString()) : QString();
  if (widths.isEmpty()) widths = CueColumnWidths::kDefault;
  mObjectList->SetColumnWidths(widths);
  ValidateColumnWidths();
  mLastColumnWidths = mObjectList->ColumnWidths();
  const QString sprite = tall ? QStringLiteral("List_Tall_Sprite") : QStringLiteral("List_Wide_Sprite");
  mOrientationButton->setSprite(ResourcePictures::Picture(sprite));
  mOrientationButton->setDarkSprite(ResourcePictures::Picture(sprite + QStringLiteral("_Dark")));
  PlaceControls();
  // The bar takes its orientation from its new shape.
  const QSignalBlocker quiet(mSplitter);
  mSplitter->reInitializeSmartSplitter();
  PlaceControls();
}

void CuesEditorPanel::OrientationButton_Action() {
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetIntegerValue(QStringLiteral("CueListOrientation"), mTall ? 1 : 0);
  SetWindowOrientation(!mTall);
}

void CuesEditorPanel::PlaceControls() {
  // Apply and Revert take the size their captions need in the font, at least the design's; a
  // taller pair takes its extra height from the areas above it.
  const QSize action = mApplyButton->sizeHint().expandedTo(mRevertButton->sizeHint()).expandedTo(QSize(80, 20));
  const int extra = std::max(0, action.height() + 2 * CueEditorLayout::kMargin - CueEditorLayout::kBottomRoom);
  CueEditorLayout::Places places = CueEditorLayout::Compute(mTall, width(), height() - extra);
  const int kept = mTall ? mSplitterTall : mSplitterWide;
  places = CueEditorLayout::WithSplitterAt(places, mTall, kept > 0 ? kept : (mTall ? places.splitter.left()
                                                                                  : places.splitter.top()));
  mObjectList->setGeometry(places.list);
  mNewButton->setGeometry(places.newButton);
  mDeleteButton->setGeometry(places.deleteButton);
  mOrientationButton->setGeometry(places.orientationButton);
  mSettingsButton->setGeometry(places.settingsButton);
  mListCaption->setGeometry(places.caption);
  mScrollView->setGeometry(places.scrollView);
  if (mContentPage) mContentPage->widget()->setGeometry(places.webView);
  mTabButtons->move(places.tabs);
  mTabButtons->resize(mTabButtons->sizeHint().width(), CueEditorLayout::kTabsHeight);
  // The splitter only follows: its place is decided here, its limits with it.
  const QSignalBlocker quiet(mSplitter);
  mSplitter->setGeometry(places.splitter);
  mSplitter->unAttachAllControls();
  mSplitter->setLimits(places.minPosition, places.maxPosition, 0, 0);
  const int actionTop = height() - CueEditorLayout::kMargin - action.height();
  mApplyButton->setGeometry(width() - CueEditorLayout::kMargin - action.width(), actionTop, action.width(),
                            action.height());
  mRevertButton->setGeometry(width() - 2 * CueEditorLayout::kMargin - 2 * action.width(), actionTop, action.width(),
                             action.height());
  mLoadIndicator->setGeometry(width() - 80, 10, 68, 20);
}

void CuesEditorPanel::resizeEvent(QResizeEvent* event) {
  VSEditorPanel::resizeEvent(event);
  PlaceControls();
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
  mObjectList->SetColumnWidths(CueColumnWidths::WithLiveColumn(mObjectList->ColumnWidths(), show, mLiveColumnWidth));
  if (show) StartPolling();
  SaveColumnWidths();
}
