#pragma once
// The "Variables" page of the show editor window: the show's variables from "/variables.cfg"
// (name, default value, non-volatile) with their current values in the running show, which the
// controller's live channel brings (VARL; each STAT says whether the show is the running one).
//
// While the window edits the running show, every edit also reaches it at once as a statement
// (VariableStatements); Apply stores the file and tells the controller which variables keep their
// values over a restart. The file's store and the scope request are each a store of the window: a
// leave waits for both, a refusal of either is told by the window and the page stays changed. A
// refused scope is the window's to hold (its record) until an Apply sends it again: Close and Quit
// ask about it instead of sending it once more.
// A "/variables.cfg" that exists but cannot be read is never replaced: only a missing one is made.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "VariablesTable.h"
#include "controller/Vestro.h"
#include "controller/WebSocketObserver.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/VSConfigEditorPanel.h"
#include "transport/VSHTTPListener.h"

class ListControlFillerBar;
class QLabel;
class QLineEdit;
class SuperListBox;
class SuperPushButton;
class SuperSpriteButton;

class VariablesEditorPanel : public VSConfigEditorPanel,
                             public ApplyRevertDelegate,
                             public VSHTTPListener,
                             public WebSocketObserver {
  Q_OBJECT
 public:
  // Registers the variables and the notes page with the show editor window. Called at start-up.
  static void Register();

  explicit VariablesEditorPanel(QWidget* parent = nullptr);
  ~VariablesEditorPanel() override;

  void CopyToFields(const QVariant& data, bool flag) override;
  void CopyFromFields(const QVariant& data) override;
  void LoadConfig() override;
  // Takes a cell under edit first; a name that may not stay keeps its cell open and stores nothing.
  void ApplyChanges() override;
  // Refuses (and tells why) while the open cell holds a name that may not stay. A refused scope
  // with nothing else unstored is not sent again: the window asks about it.
  bool StorePendingEdits() override;
  // Edits not handed to a store; a refused scope alone is the window's kept store, not one of them.
  bool HasPendingEdits() const override;
  // A name that may not stay: the page's own words for it.
  void TellCellRefused(const QString& typed) override;
  bool IsConfigTouched() const override;
  void DoApply() override;
  void DoRevert() override {}
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  // What the user does, also reached from the list, the buttons and the File menu.
  void DoNewVariable();
  void DeleteSelectedRows();
  // Opens the cell's editor; a name under edit that may not stay keeps its editor (a beep).
  void ListboxEditCell(qint64 row, qint64 column);
  void ToggleNonVolatile(qint64 row);

  const VariablesTable& table() const { return mTable; }
  SuperListBox* list() const { return mList; }
  ListControlFillerBar* listCaption() const { return mCaption; }
  SuperPushButton* applyButton() const { return mApplyButton; }
  SuperPushButton* revertButton() const { return mRevertButton; }
  SuperSpriteButton* newButton() const { return mNewButton; }
  SuperSpriteButton* deleteButton() const { return mDeleteButton; }
  // The cell editor while a cell is under edit.
  QLineEdit* cellEditor() const { return mCellEditor; }
  // The line below the list that says why a name under edit cannot be kept; shown while it cannot.
  QLabel* nameRefusalNote() const { return mNameRefusal; }
  bool liveColumnVisible() const;

 protected:
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  void TouchedChanged(bool touched) override;
  bool LoadNotTaken(qint64 result) override;
  // Names the page as the user knows it, not by its file.
  QString StoreFailureMessage() const override;
  void Stored() override;
  // The scope request, once the file is stored; the controller reloads once it has answered. Its
  // ticket of the window is taken as the changes are applied.
  std::function<void(std::function<void()> reload)> AfterStore() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What is known of "/variables.cfg": only a read or a missing file lets the rows be stored.
  enum class FileState { Unknown, Loading, Read, Missing, Unreadable };

  // The controller refused the scope and the page holds nothing else unstored (no open cell, the
  // file as stored).
  bool OnlyScopeOwed() const;
  // Gives up the refused scope (the window's Discard): the page is as stored.
  void DiscardScope();
  void Subscribe(bool on);
  bool IsShowRunning() const;
  void Send(const std::optional<QString>& line);
  // Rebuilds the working tree from the rows and decides the changed state.
  void Update();
  // Puts the rows into the list, keeping the selected row selected.
  void ShowRows();
  // Tells the list the rows it draws otherwise than it last measured them: it measures those
  // alone, whatever the length of the list.
  void TellDrawnRows();
  void SortRows();
  void ShowLiveColumn(bool show);
  // The widths the user dragged the columns to, or else each text column as wide as its texts
  // (as far as the list has room); the Non-Volatile column takes the rest.
  void FitColumns(bool live);
  int TextColumnWidth(qint64 column) const;
  void KeepColumnWidths();
  bool ValidateName(qint64 row, const QString& name) const;
  // Why the name typed in the row cannot be kept, and what to do.
  struct NameRefusalText {
    QString message;
    QString explanation;
  };
  NameRefusalText NameRefusal(qint64 row, const QString& typed) const;
  // While the name under edit may not stay: a beep, the reason below the list and in the cell's
  // tool tip, and true (the cell stays open).
  bool RefuseOpenName();
  void ClearNameRefusal();
  // Takes the cell under edit; false, with the user told, when its name may not stay.
  bool TakeOpenCell();
  void CellEdited(qint64 row, qint64 column);
  void ReportFailure(const QString& message, const QString& explanation);
  bool PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);
  bool PaintCellBackground(QPainter& g, qint64 row, qint64 column);

  VariablesTable mTable;
  FileState mFileState = FileState::Unknown;
  bool mScopeFailed = false;
  bool mSubscribed = false;
  // A cell under edit, or a deletion running: live lists wait.
  bool mIsEditing = false;
  qint64 mEditingRow = -1;
  qint64 mEditingColumn = -1;
  // The cell to open once the edit that ends now has been taken: row key and column.
  quint64 mPendingKey = 0;
  qint64 mPendingColumn = -1;

  SuperListBox* mList = nullptr;
  // Of each row of the list, what its text cells were drawn with when the list was last told.
  QList<QStringList> mDrawnRows;
  SuperSpriteButton* mNewButton = nullptr;
  SuperSpriteButton* mDeleteButton = nullptr;
  SuperSpriteButton* mSettingsButton = nullptr;
  ListControlFillerBar* mCaption = nullptr;
  QLabel* mNameRefusal = nullptr;
  SuperPushButton* mApplyButton = nullptr;
  SuperPushButton* mRevertButton = nullptr;
  QPointer<QLineEdit> mCellEditor;
};
