#pragma once
// The list editor that the record editors of the list pages share (macros, groups, rules,
// timers, triggers, shared controls): the records of one device folder in a list above a
// scrolled properties area, the live column and the count caption, Apply and Revert, New,
// Duplicate and Delete. What depends on the kind of record is asked of the subclass; the records'
// state and every change of them are the record road's (RecordRoad), which the page answers with
// the subclass's answers.
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "ListEditorTexts.h"
#include "ListWords.h"
#include "SummaryText.h"
#include "base/RecordNumberField.h"
#include "base/SuperListBox.h"
#include "controller/WebSocketObserver.h"
#include "panels/VSEditorPanel.h"
#include "transport/VSWebDAVListener.h"

class HelpRegionControl;
class ListControlFillerBar;
class QLabel;
class QMenu;
class QPainter;
class RecordRoad;
class RecordRows;
class Resource;
class ScrollContainer;
class SmartSplitter;
class SuperPushButton;
class SuperSpriteButton;
class SuperTextField;
class VSResourceListBox;
class BackdropCanvas;

class ListEditorPanel : public VSEditorPanel, public VSWebDAVListener, public WebSocketObserver {
  Q_OBJECT
 public:
  // What differs between the rules and the timers editor.
  struct Kind {
    QString title;          // "Global Rules"
    QString helpTopic;      // "rules"
    QString icon;           // navigation picture of the section
    QString folder;         // "rules/"
    QString extension;      // "rule"
    QString className;      // "RuleResource"
    QString resourceName;   // "Rule"
    QString columnWidths;   // "30,72,40%"
    QString numberHeader = QStringLiteral("Number");    // header of the number column
    QString detailsHeader = QStringLiteral("Details");  // header of the summary column
    QString splitterKey;    // preference of the splitter's top
    ListWords::Counted caption;
    QString reloadLine;     // command line after a change was acknowledged
    bool reloadAfterDelete = false;  // also after a deletion or move
    qint64 largestNumber = RecordNumberField::kLargest;  // the highest number the kind takes
    QList<quint32> liveCodes;
  };

  ~ListEditorPanel() override;

  // ---- Controls
  VSResourceListBox* ObjectList() const { return mObjectList; }
  ListControlFillerBar* ListCaption() const { return mListCaption; }
  SuperPushButton* ApplyButton() const { return mApplyButton; }
  SuperPushButton* RevertButton() const { return mRevertButton; }
  SuperSpriteButton* NewButton() const { return mNewButton; }
  SuperSpriteButton* DeleteButton() const { return mDeleteButton; }
  SuperSpriteButton* SettingsButton() const { return mSettingsButton; }
  SmartSplitter* Splitter() const { return mSplitter; }
  ScrollContainer* ScrollView() const { return mScrollView; }
  QLabel* LoadIndicator() const { return mLoadIndicator; }
  QLabel* TitleLabel() const { return mTitleLabel; }
  HelpRegionControl* TitleHelpRegion() const { return mTitleHelpRegion; }

  const Kind& kind() const { return mKind; }
  // The number of the page's new record, while a row holds it; -1 when there is none.
  qint64 newResource() const;
  QString viewPath() const;
  // The record shown, none when nothing is.
  std::shared_ptr<Resource> shownRecord() const;
  bool liveColumnVisible() const;
  qint64 SelectedRow() const;
  // Listings the list started while the panel was active (the live list message re-lists).
  qint64 listingsStarted() const;

  // ---- Operations
  // The leave contract: the shown record's edits are applied (false when the apply refused them,
  // the user told); pending while edits are unapplied or a store is unanswered.
  bool StorePendingEdits() override;
  bool HasPendingEdits() const override;
  // Chooses the record (its file's path) whose refused store the window holds, with its edits.
  void ShowKept(const QString& record) override;
  // Makes a new record (an example when asked) under the next free number and selects it.
  void DoNew(bool example);
  // The user's own Apply (its button, the keypad's Enter) of the row's record; false when it was
  // not sent (refused question, no window, no record). It may ask the user: callers go on only
  // while the page is still there (ModalAnswer).
  bool DoApply(qint64 row);
  void ApplyButton_Pressed();
  void RevertButton_Pressed();
  // Asks, then deletes the selected record's file (a new record is only dropped).
  void DeleteSelected();
  void DuplicateShowDialog();
  // Copies the record of srcID to dstID (asking before overwriting) and selects the copy.
  void Duplicate(qint64 srcID, qint64 dstID);
  void RefreshList();
  void ShowLiveColumn(bool show);
  void UpdateListCaption();
  bool TitleHelpRegion_InternalLink(const QString& link);
  std::unique_ptr<QMenu> BuildSettingsMenu();

  // ---- Listeners
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  static quint32 Code(const char (&letters)[5]);

 protected:
  ListEditorPanel(Kind kind, QWidget* parent);

  // ---- What the subclass answers
  // The placeholder record of a listed file.
  virtual std::shared_ptr<Resource> MakeRecord(qint64 id) const = 0;
  // A new record the user creates (valid, named), an example when asked.
  virtual std::shared_ptr<Resource> NewRecord(qint64 id, bool example) const = 0;
  // "Rule 12"; and the record's own name ("Lobby lights").
  virtual QString RecordName(qint64 id) const = 0;
  virtual QString NameOf(const Resource& record) const = 0;
  // Creates the properties area in the scroll view (first activation only).
  virtual void CreateEditors() = 0;
  virtual void ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) = 0;
  virtual void ClearEditors() = 0;
  // The editors' name field: a new record's name is chosen in it, so that typing names the record.
  virtual SuperTextField* NameField() const = 0;
  // Takes text typed in the editors over into the shown record before it is stored; false (the
  // user told why) stops the store.
  virtual bool TakeEditorsText() { return true; }
  // The user agreed to delete the record, or cut it: text the editors hold of it that is not in
  // the record yet goes into it where it reads whole, unasked (RecordRoad::Page::Deleting).
  virtual void Deleting(const std::shared_ptr<Resource>& record) { Q_UNUSED(record); }
  // Whether the text the editors hold of the record shown, not in it, changed since Deleting.
  virtual bool TypedSinceDeleting() const { return false; }
  // The editors' number field, none where the number is typed in another form (a timecode).
  // While its text is refused the record counts as changed and is not stored.
  virtual RecordNumberField* NumberField() const { return nullptr; }
  // The field the record's number is typed in: the number field, or the one standing for it (a
  // timecode event's time). A number is being typed while it has the focus; the subclass of a
  // field of its own calls NumberEntryEnded when its entry ends (Return, or the focus leaving).
  virtual QWidget* NumberEntry() const { return NumberField(); }
  virtual void LayoutPanels() {}
  // A number as the number column shows it; decimal unless the kind writes it otherwise.
  virtual QString NumberText(qint64 number) const { return QString::number(number); }
  // The Details line of a loaded record.
  virtual SummaryText Summary(const Resource& record) const = 0;
  // What the Details column sorts by; empty sorts first. Unless the kind keys it otherwise, the
  // summary's text.
  virtual QString DetailsSortKey(const Resource& record) const;
  // Whether the record is disabled: its summary starts with a red bullet.
  virtual bool SummaryMarked(const Resource&) const { return false; }
  virtual void LiveMessage(quint32 id) = 0;
  // A click released on a row's live column cell (runs the row's macro, selects its group).
  virtual void LiveAction(qint64) {}

  // ---- For the subclass's editors
  // An editor changed the shown record; refresh asks to show it again.
  void DataChangedHandler(const std::shared_ptr<Resource>& record, bool refresh);
  bool TestScriptHandler(const QString& script);
  // The entry of the record's number has ended: edits made during a store that waited for it are
  // stored now.
  void NumberEntryEnded();
  bool hasEditors() const { return mEditorsMade; }

  void PanelDidBecomeActive() override;
  void PanelDidResume() override;
  void PanelWillBecomeInactive() override;
  bool PanelWillBeSuspended() override;
  void TouchedChanged(bool touched) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // What the page answers the record road of its records.
  class RoadAnswers;

  void CreateControls();
  void ConfigureList();
  void PlaceSplitterControls();
  void Subscribe(bool on);
  bool PaintCellBackground(QPainter& g, qint64 row, qint64 column);
  bool PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);
  // What PaintCellText draws in a cell, where that is not the cell's own text in the list's font:
  // the number as shown (the cell holds its sort key), the summary in its fonts after its mark.
  std::optional<SuperListBox::DrawnText> CellDrawnText(qint64 row, qint64 column) const;
  void ContextMenu(const QPoint& at);
  void ClearFields() override;
  void UpdateButtons();

  Kind mKind;
  QString mLiveColumnWidth;
  bool mEditorsMade = false;
  bool mSubscribed = false;

  HelpRegionControl* mTitleHelpRegion = nullptr;
  QLabel* mLoadIndicator = nullptr;
  QLabel* mTitleLabel = nullptr;
  VSResourceListBox* mObjectList = nullptr;
  SuperSpriteButton* mNewButton = nullptr;
  SuperSpriteButton* mDeleteButton = nullptr;
  SuperSpriteButton* mSettingsButton = nullptr;
  ListControlFillerBar* mListCaption = nullptr;
  SuperPushButton* mApplyButton = nullptr;
  SuperPushButton* mRevertButton = nullptr;
  ScrollContainer* mScrollView = nullptr;
  SmartSplitter* mSplitter = nullptr;
  BackdropCanvas* mIconCanvas = nullptr;

  std::unique_ptr<RoadAnswers> mAnswers;
  std::unique_ptr<RecordRows> mRows;
  std::unique_ptr<RecordRoad> mRoad;
};
