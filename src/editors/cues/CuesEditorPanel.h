#pragma once
// The cue stack editor: the editor panel of the show editor window for the "Cues" item, for each
// cue stack under it (cue-stack mode) and for each zone under "Presets" (zone-preset mode). It
// lists the cues of "cues/<stack>/" (or the presets of "presets/<zone>/"), shows which playbacks
// run them, edits one record at a time in a tabbed detail area (General, Contents, Capture, Zone
// Settings), stores it through the window's queue and tells the controller to reload, plays cues
// and presets from the list, and creates, renames, duplicates and deletes stacks and zones.
//
// The cues' state and every change of them (the record shown, stores, refusals kept by the window,
// renumberings, paste, Duplicate, cut and delete, reads into copies) are the record road's
// (RecordRoad), which the page answers with what is its own: cue numbers in hundredths ("1.00"),
// the content page's levels handed over as a step of a cue's store, a cue of which only the head
// was read read whole before it is renumbered, the question before a new cue replaces another,
// and the copy of a cue's file for Duplicate. The page is touched while the record shown differs
// from its row's copy or the content page reports changes. Leaving a record with unapplied edits
// stores it without asking; only Revert discards edits.
//
// Levels edited on the content page are asked of the page when the record is applied; the page
// hands them over in a message of its own. That hand-over is the first part of the record's store:
// the window counts the store from the asking on (a leave waits for it), and the record (with the
// levels) is stored when they come. The page has kLevelsHandOverMs to hand them over; a page that
// does not, or whose renderer has gone, leaves the store answered as not stored, the record's
// edits kept.
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "CueStackInfo.h"
#include "WebLibAnswerTimer.h"
#include "controller/WebSocketObserver.h"
#include "panels/VSEditorPanel.h"
#include "transport/VSHTTPListener.h"
#include "transport/VSWebDAVListener.h"

struct AppliedStore;
class AsyncItem;
class CueCapturePanel;
class CuePropertiesPanel;
class CueZonePanel;
struct ZoneSettingsKept;
class CueResource;
class EditorWindow;
class RecordRoad;
class RecordRows;
class QLabel;
class QMenu;
class QPainter;
class ListControlFillerBar;
class HelpRegionControl;
class BackdropCanvas;
class Resource;
class ScrollContainer;
class SmartSplitter;
class SplitterLayout;
class SuperPushButton;
class SuperSpriteButton;
class QTabBar;
class VSResourceListBox;
class VSResourceListRowData;
class ZoneResource;

// What the panel needs of the web library viewer that shows the content editor page. The page is
// made with the panel's two hooks: `message` for each of its messages (name, JSON object), `gone`
// when what it held is lost and no answer of it will come (its renderer ended); such a page loads
// itself afresh.
class CueContentPage {
 public:
  virtual ~CueContentPage() = default;
  // The viewer; the panel places and shows it.
  virtual QWidget* widget() = 0;
  virtual void Launch(const QString& address, const QString& route) = 0;
  virtual void SendMessage(const QString& name, const QVariantList& arguments) = 0;
};

class CuesEditorPanel : public VSEditorPanel, public VSWebDAVListener, public VSHTTPListener, public WebSocketObserver {
  Q_OBJECT
 public:
  // Makes the content editor page with its hooks (see CueContentPage).
  using ContentPageMaker = std::function<std::unique_ptr<CueContentPage>(
      QWidget* parent, std::function<void(const QString& name, const QJsonValue& data)> message,
      std::function<void()> gone)>;
  // How long the content page has to hand over the levels asked of it.
  static constexpr int kLevelsHandOverMs = WebLibAnswerTimer::kAnswerMs;
  static ContentPageMaker& ContentPages();

  // Registers the panel with the show editor window's registry (and the web library's content
  // page, unless one is installed already). Called once at start-up.
  static void Register();

  explicit CuesEditorPanel(bool cueIdiom, QWidget* parent = nullptr);
  ~CuesEditorPanel() override;

  bool cueIdiom() const { return mCueIdiom; }
  QString stackName() const { return mStackName; }
  // The record shown in the detail area, and its path; none and empty when nothing is shown.
  std::shared_ptr<CueResource> cue() const;
  QString viewPath() const;
  // The number of a new record not stored yet, while a row holds it; -1 when none.
  qint64 newResource() const;
  std::shared_ptr<ZoneResource> zone() const { return mZone; }
  bool liveColumnVisible() const;
  int shownTab() const { return mShownTab; }
  const std::optional<CueStackInfo>& csi() const { return mCSI; }
  bool polling() const { return mTimer.isActive(); }
  int pollInterval() const { return mTimer.interval(); }

  // ---- Controls
  VSResourceListBox* ObjectList() const { return mObjectList; }
  QLabel* TitleLabel() const { return mTitleLabel; }
  HelpRegionControl* TitleHelpRegion() const { return mTitleHelpRegion; }
  ListControlFillerBar* ListCaption() const { return mListCaption; }
  SuperSpriteButton* NewButton() const { return mNewButton; }
  SuperSpriteButton* DeleteButton() const { return mDeleteButton; }
  SuperSpriteButton* OrientationButton() const { return mOrientationButton; }
  SuperSpriteButton* SettingsButton() const { return mSettingsButton; }
  SmartSplitter* Splitter() const { return mSplitter; }
  QTabBar* TabButtons() const { return mTabButtons; }
  ScrollContainer* ScrollView() const { return mScrollView; }
  CueContentPage* ContentPage() const { return mContentPage.get(); }
  SuperPushButton* ApplyButton() const { return mApplyButton; }
  SuperPushButton* RevertButton() const { return mRevertButton; }
  CuePropertiesPanel* PropertiesPanel() const;
  // The Capture and Zone Settings tabs' panels while their tab is shown; null otherwise.
  CueCapturePanel* CapturePanel() const;
  CueZonePanel* ZonePanel() const;
  // The layout shown: the one the user chose, except that the list lies above the details
  // wherever the window is too narrow to show it whole beside them.
  bool tallLayout() const { return mTall; }

  // ---- Records
  void DoNewCue();
  void DeleteSelectedCue();
  void RevertButton_Pressed();
  // ---- Apply
  // The user's own Apply of the row's cue; false when nothing went to a store.
  bool DoApply(qint64 row);
  void ApplyButton_Pressed();
  // ---- Live
  void DoPlayCueInRow(qint64 row, qint64 playback);
  void DoPlayPresetInRow(qint64 row, qint64 level);
  void ShowLiveColumn(bool show);
  // ---- Stacks and zones
  std::unique_ptr<QMenu> BuildSettingsMenu();
  void RunSettingsAction(qint64 tag);
  // The stack this page shows is the one named (the section list's, in any letter case).
  bool ShowsStack(const QString& name) const;
  void DuplicateShowDialog();
  void CreateNewCueStack(const QString& name);
  void RenameCueStack(const QString& oldName, const QString& newName);
  void DeleteCueStack();
  void Duplicate(qint64 srcID, qint64 dstID);
  // ---- Tabs and content
  void ShowTabPanel(int index);
  void HandleMessageFromWebLib(const QString& name, const QJsonValue& data);
  // ---- Layout
  // The user's choice of layout, shown where it has room.
  void SetWindowOrientation(bool tall);
  void OrientationButton_Action();

  // ---- Listeners
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  // The live-channel codes the panel subscribes to.
  static const QList<quint32>& LiveCodes();

  // The leave contract: the shown cue's edits (or the zone settings') are applied; false when
  // they were kept unapplied, the user told. Pending while edits are unapplied and not on their way
  // (the levels asked of the content page are).
  bool StorePendingEdits() override;
  bool HasPendingEdits() const override;
  // Chooses the cue or preset (its file's path) whose refused store the window holds, with its edits.
  void ShowKept(const QString& record) override;
  // Levels asked of the content page are on their way.
  bool handingOver() const { return mHandOver != nullptr; }
  // A cue or preset as the user reads it: "Cue 1.5", "Preset 7".
  QString RecordName(qint64 id) const;

 protected:
  void PanelDidBecomeActive() override;
  void PanelDidResume() override;
  void PanelWillBecomeInactive() override;
  bool PanelWillBeSuspended() override;
  void TouchedChanged(bool touched) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What the page answers the record road of its records.
  class RoadAnswers;

  // Form and lifecycle.
  void CreateControls();
  void ConfigureList();
  void UpdatePanelTitle();
  // Fits the title's text to its label and places the help icon after it.
  void FitPanelTitle();
  void UpdateListCaption();
  QString ListFolder() const;
  void Send(const std::optional<QString>& line);
  void Subscribe(bool on);

  // Records. (Not VSEditorPanel's CopyToFields and ClearFields hooks, which the host calls with the
  // panel's data and which change nothing here.)
  void ShowInEditors(const std::shared_ptr<CueResource>& record, bool redisplay);
  void ClearEditors();
  void DataChangedHandler(const std::shared_ptr<CueResource>& record, bool redisplay);
  void ObjectList_ContextMenu(const QPoint& at);
  bool ObjectList_PasteResource(std::shared_ptr<Resource>& record);
  void ObjectList_HoverAction(qint64 row);
  void ObjectList_HoverContextualAction(qint64 row, qint64 x, qint64 y);
  qint64 SelectedRow() const;

  // Apply.
  // The Apply and Revert buttons follow the record's touched state, unless the zone settings hold
  // them; so does the Capture tab.
  void UpdateButtons();
  void CueChangedCallback();
  // Before a renumbering of a cue of which only the head was read: its whole file is read first
  // (true), and the row applied again once it has come (`applyAgain`, for whoever asked first).
  bool ReadWholeFirst(const std::shared_ptr<CueResource>& record, const std::function<void(qint64 row)>& applyAgain);
  void WholeRecordLoaded(qint64 row, const QString& path, const QByteArray& image, qint64 result,
                         const std::function<void(qint64 row)>& applyAgain);
  // Nothing when the page went while the question was up.
  std::optional<bool> AskToReplaceExisting(qint64 number);

  // Live.
  void StartPolling();
  void StopPolling();
  void RefreshTimerHandler();
  void RefreshCueStackInfo();
  qint64 PlaybackCount() const;
  qint64 CurrentPlayback() const;
  bool PaintCellBackground(QPainter& g, qint64 row, qint64 column);
  bool PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);

  // Stacks.
  // The end of a queued change of the show's stacks or cues: the path the change answered for and
  // 0 or the error number.
  using StackChangeEnd = std::function<void(const QString& path, qint64 result)>;
  // Queues a change of the show's stacks or cues (a folder made or renamed, a record written or
  // deleted) as a store of the window, which tells a refusal, behind every change queued before it
  // (a cue's store, a copy into the stack): `failure` says what was not done, `refusalEnd` what the
  // page shows instead. `change` makes the queue item, which hands its end to the function given;
  // a success reaches the page, while it lives, as the acknowledgement `ackType` of that path.
  // `newName`, for a change that gives a folder a name (made or renamed): a name taken is told
  // in its words, and a change not answered in time has the stacks listed again, since it may
  // have been made.
  void QueueStackChange(const QString& failure, const QString& refusalEnd, qint64 ackType,
                        const std::function<std::shared_ptr<AsyncItem>(StackChangeEnd end)>& change,
                        const QString& newName = QString());
  // "The cue stack “Main”" or "The zone “Main”".
  QString StackWords(const QString& name) const;
  void CreateEmptyZone(const QString& path);
  // The names of the page's kind (stacks or zones) the window lists.
  QStringList StackNamesListed() const;
  // The shown record's edits and the zone settings' go, as Revert drops them.
  void DropEdits();
  void AddNewCueStackShowDialog();
  void RenameCueStackShowDialog(const QString& name);
  void DeleteCueStackShowDialog(const QString& name);

  // Tabs and content.
  // Enables the tabs of a record while one is shown; Zone Settings is the zone's, always there.
  void EnableRecordTabs(bool enabled);
  // Ends the Capture and Zone Settings panels, unless `keep` is their tab.
  void CloseTabPanels(int keep);
  void OverrideTouchedHandler(bool touched, bool release);
  void ZoneUpdatedHandler(const std::shared_ptr<ZoneResource>& zone, bool stored);
  void SendCueDataToWebLib();
  // Asks the content page for the levels of the store's record: they are applied to it and to the
  // copy stored, which is sent when they come. False when no levels are to be asked for.
  bool AskForLevels(const std::shared_ptr<AppliedStore>& store);
  void ReceiveDataFromContentEditor(const QJsonValue& data);
  // The levels asked for did not come: the store is answered as not stored, with `detail`; the
  // record keeps its edits, and the page's levels are asked for again at the next Apply unless
  // `levelsLost`.
  void EndHandOver(const QString& detail, bool levelsLost);
  // The user dropped the record's edits (Revert, Delete) while its levels were on their way:
  // nothing is left to store.
  void WithdrawHandOver();
  void ContentPageGone();

  // Layout.
  void BuildLayout();
  // The layout the user chose last: tall unless the wide one is stored.
  static bool StoredTall();
  // The splitter's limits and place for the area's size.
  void PlaceSplitter();
  void ShowLayout(bool tall);
  // The list's columns whole beside the details' least width fit the area.
  bool TallHasRoom() const;
  // Shows the chosen layout where it has room, the wide one where not; once the area's size or
  // font has settled (FitLayoutLater), since showing a layout lays the area out again. `always`
  // lays it out even where the layout shown stays.
  void FitLayout(bool always);
  void FitLayoutLater();
  // The column widths kept for a layout.
  static QString StoredColumnWidths(bool tall);
  void SaveColumnWidths();
  void ValidateColumnWidths();

  const bool mCueIdiom;
  QString mStackName;
  std::shared_ptr<ZoneResource> mZone;
  // The zone record whose read is on its way; none once a store of the zone settings has set mZone.
  std::shared_ptr<ZoneResource> mZoneAsked;
  QPointer<CuePropertiesPanel> mPropertiesPanel;
  QPointer<CueCapturePanel> mCapturePanel;
  QPointer<CueZonePanel> mZonePanel;
  // The zone's settings across its Zone Settings tabs: those a refused store left, once their tab
  // has closed.
  std::shared_ptr<ZoneSettingsKept> mZoneKept;
  // The zone panel holds the Apply and Revert buttons while its settings have unapplied edits.
  bool mTouchedOverride = false;
  QTimer mTimer;
  std::optional<CueStackInfo> mCSI;
  // The rows whose live cells this page set to markers: with the rows the record names, the only
  // rows a reply looks at, so that a poll costs the same in a stack of any length.
  QList<std::weak_ptr<VSResourceListRowData>> mLiveRows;
  bool mContentsTouched = false;
  // The cue whose deletion was asked for while the content page held levels moved on it: those
  // are of what the user agreed to delete. The page tells of a move as its touched state turns;
  // once it tells again, the levels are the user's since (none: no levels moved before).
  std::weak_ptr<const Resource> mLevelsAsDeleted;
  QString mLastCueData;
  // The store of a record whose levels the content page is to hand over.
  std::shared_ptr<AppliedStore> mHandOver;
  // The records levels were asked for, oldest first: the page answers in order, and an answer
  // that comes after its time limit still belongs to its record (none: dropped meanwhile).
  QList<std::weak_ptr<CueResource>> mLevelsAskedFor;
  // The answers still to come no longer belong to the record.
  void ForgetLevelsAskedFor(const Resource* record);
  WebLibAnswerTimer mHandOverTimer;
  QString mLastColumnWidths;
  // The widths with the live column shown or hidden in the layout `tall`. Hidden, the column's
  // width is kept in the preferences for the layout, apart from its widths (which hold "0" for
  // it): shown again, even after a restart, it takes back the width it had in that layout, not
  // one dragged in the other.
  static QString WithLiveColumn(const QString& widths, bool show, bool tall);
  int mShownTab = 0;
  bool mTall = true;
  bool mTallChosen = true;
  bool mFitQueued = false;
  // Whether a layout was shown yet (the first takes its live column from the stored widths).
  bool mLayoutShown = false;
  int mSplitterTall = -1;
  int mSplitterWide = -1;
  bool mSubscribed = false;
  bool mPageLaunched = false;

  VSResourceListBox* mObjectList = nullptr;
  HelpRegionControl* mTitleHelpRegion = nullptr;
  QLabel* mTitleLabel = nullptr;
  QString mTitleText = QStringLiteral("Cue List");  // the whole title; the label may show it cut
  QString mTitleName;                               // the stack's or zone's name in it; empty for none
  BackdropCanvas* mIconCanvas = nullptr;
  QWidget* mLoadIndicator = nullptr;
  SuperSpriteButton* mNewButton = nullptr;
  SuperSpriteButton* mDeleteButton = nullptr;
  SuperSpriteButton* mOrientationButton = nullptr;
  SuperSpriteButton* mSettingsButton = nullptr;
  ListControlFillerBar* mListCaption = nullptr;
  SmartSplitter* mSplitter = nullptr;
  QWidget* mListArea = nullptr;
  QWidget* mDetailArea = nullptr;
  QWidget* mSplitArea = nullptr;
  SplitterLayout* mSplit = nullptr;
  QTabBar* mTabButtons = nullptr;
  ScrollContainer* mScrollView = nullptr;
  std::unique_ptr<CueContentPage> mContentPage;
  SuperPushButton* mApplyButton = nullptr;
  SuperPushButton* mRevertButton = nullptr;

  std::unique_ptr<RoadAnswers> mAnswers;
  std::unique_ptr<RecordRows> mRows;
  std::unique_ptr<RecordRoad> mRoad;
};
