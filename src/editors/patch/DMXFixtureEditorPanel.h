#pragma once
// The Fixture Patch page of the DMX section: the show's "fixtures/patch.cfg" as a list by start
// channel, by fixture number or by fixture type, with header rows, empty rows for unpatched
// channels and unused numbers, fixtures added from the fixture library, numbers, channels and
// names edited in place, and fixtures deleted. Apply stores the patch and, once the store has
// succeeded, has the controller reload it and removes the profiles no fixture uses any more.
#include <QColor>
#include <QPointer>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "PatchList.h"
#include "ResourceManager.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/VSEditorPanel.h"

class AddFixtureWindow;
class DMXMode;
class EditorWindow;
class FixtureLibrary;
class FixtureResource;
class QMessageBox;
class QButtonGroup;
class PendingStore;
class QLabel;
class QPushButton;
class QToolButton;
class SuperListBox;
class VSPatchConfig;

class DMXFixtureEditorPanel : public VSEditorPanel,
                              public ApplyRevertDelegate,
                              public ResourceManager::ResourceListDelegate {
  Q_OBJECT
 public:
  // Sets the page as the DMX section's Fixture Patch page. Called at start-up.
  static void Register();

  explicit DMXFixtureEditorPanel(EditorWindow* window, QWidget* parent = nullptr);
  ~DMXFixtureEditorPanel() override;

  void DoApply() override;
  void DoRevert() override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void ResourceListChanged(qint64 code, const ResourceManager::ResourceList& resources) override;

  // Opens the add-fixture dialog; -1 asks for the next free number or channel, uuid 0 for no
  // preselected type. The dialog is window-modal and answers through AddFixture.
  AddFixtureWindow* DoAddFixture(qint64 fixture, qint64 channel, quint32 uuid);
  // Adds `count` fixtures of the mode, creating its profile on the device when it has none.
  void AddFixture(const DMXMode& mode, qint64 fixture, qint64 channel, qint64 count, qint64 step);
  void DoDeleteSelectedFixtures();
  // Asks whether to update the outdated profile of that uuid (or says that its definition is
  // gone); the answer runs UpdateFixtureProfile.
  QMessageBox* DisplayFixtureUpdateDialog(quint32 uuid);
  // Rewrites the profile from the library; the controller reloads the patch once it is in place.
  void UpdateFixtureProfile(quint32 uuid);
  // Lists the rows of the view chosen from the patch as last read (ReadPatch).
  void BuildList();

  SuperListBox* FixtureList() const { return mList; }
  QButtonGroup* ViewControl() const { return mView; }
  QPushButton* FixtureErrorButton() const { return mErrorButton; }
  QToolButton* NewButton() const { return mNewButton; }
  QToolButton* DeleteButton() const { return mDeleteButton; }
  QLabel* MessageLabel() const { return mMessage; }
  // The rows as the list shows them, parallel to its rows.
  const std::vector<PatchList::Row>& rows() const { return mRows; }
  const std::vector<PatchedFixture>& patch() const { return mFixtures; }
  // The text an empty row (unpatched channels, unused fixtures, "Add Fixtures") shows as drawn
  // from x in its first cell (the list draws from SuperListBox::kTextInset): it runs through the
  // Name and Profile cells, which such a row leaves empty, from the first of them as the heading
  // shows them; where the two together are narrower than it, a shorter form
  // that reads whole ("496 Unpatched →"), and "…" only where even the shortest does not fit. Empty
  // for other rows.
  QString EmptyRowText(qint64 row, qint64 x) const;
  VSPatchConfig* patchConfig() const { return mPatch.get(); }
  // False while the patch file could not be read: nothing is stored over it.
  bool patchReadable() const;

 protected:
  void Opening() override;
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Tab, Shift-Tab, Return and Shift-Return in an open cell move the edit to the next cell.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void LayoutColumns();
  // The widest name and profile of the fixture rows in view, measured as PaintCell shows them;
  // kept in mShownWidths, which grows as rows come into view until the rows are built again.
  // Answers whether it grew.
  bool MeasureShownRows();
  // How wide a fixture's name draws, measured as far as `most` pixels show it.
  static int NameWidth(const QFontMetrics& metrics, const QString& name, qint64 most);
  void ConnectPatch();
  void PatchLoaded();
  void PatchError(qint64 code);
  void PatchStored(qint64 result, const QByteArray& stored);
  void LibraryLoaded();
  void CheckTouched();
  // Reads every entry of the patch again: after a change of more than one entry.
  void ReadPatch();
  // The four cell texts of a row as the list holds them.
  QStringList RowTexts(const PatchList::Row& row) const;
  // The list's row shows its row's texts again.
  void RefreshRow(qint64 row);
  void ReadProfiles();
  PatchList::Universes ReadUniverses() const;
  void ShowMessage(const QString& text);
  static void RemoveUnusedProfiles(EditorWindow* window, const QByteArray& storedText);
  void SetParentTouched(bool touched);
  void CellEdited(qint64 row, qint64 column);
  void OpenCellLater(qint64 index, qint64 column);
  // The patch index of the next (direction 1) or previous (-1) fixture row, wrapping round.
  qint64 StepFixtureRow(qint64 index, int direction) const;
  void DoublePressed();
  void PaintCell(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);
  bool PaintBackground(QPainter& g, qint64 row, qint64 column);
  // The fill of a header or empty row.
  QColor BandBackground(qint64 row) const;
  // Column 3 of a fixture row: the profile's name, mode and channel count in their styles, the
  // update notice after them; cut with "…" at `limit`.
  void PaintProfile(QPainter& g, qint64 row, qint64 x, qint64 y, qint64 limit);
  // Whether a fixture row's profile, cut in its own cell when drawn from x there, runs on into its
  // empty Name cell.
  bool ProfileRunsThroughName(qint64 row, qint64 x) const;
  // The Name and Profile columns a line across both runs through, in the order the heading shows
  // them (the user may move its sections): the first and the last; the first alone where another
  // column stands between them.
  std::pair<qint64, qint64> LineColumns() const;
  // Where the cell of column `from` starts in the coordinates of the cell of `column`, in any row.
  qint64 CellStartIn(qint64 from, qint64 column) const;
  // Gives each heading row the longest of its texts that fits the list's width.
  void FitHeaderTexts();
  FixtureLibrary* library() const;
  std::shared_ptr<FixtureResource> MakeProfile(const DMXMode& mode, const QString& directory);
  void ProfileUpdated(quint32 uuid, const nlohmann::ordered_json& json);
  QByteArray PatchText(const VSPatchConfig* patch) const;

  EditorWindow* mEditorWindow = nullptr;
  std::unique_ptr<VSPatchConfig> mPatch;
  QByteArray mPatchOrigText;     // the patch as loaded or last stored
  QByteArray mPatchStoringText;  // the text of the last store asked for
  // The stores queued and not yet finished, oldest first, each with its text and the window's
  // count of it: the patch's stores finish in the order they were queued, so each outcome belongs
  // to the front one. Shared with the patch's handler of their outcomes, which outlives the page.
  struct PatchStore {
    QByteArray text;
    std::shared_ptr<PendingStore> pending;
  };
  std::shared_ptr<std::deque<PatchStore>> mStoresUnderWay = std::make_shared<std::deque<PatchStore>>();
  bool mSubscribed = false;
  bool mLoadFailed = false;
  bool mLoading = true;
  qint64 mBuildInterlock = 0;
  qint64 mEditingFixtureIndex = -1;
  qint64 mEditingColumn = -1;
  std::pair<qint64, qint64> mPendingEdit{-1, -1};  // the cell to open after the rebuild
  bool mBuildAfterCell = false;                    // a build asked for while a cell was open
  bool mForwardingKey = false;

  std::vector<PatchedFixture> mFixtures;
  std::vector<PatchList::Row> mRows;
  PatchList::Profiles mProfiles;
  PatchList::Universes mUniverses;
  std::pair<int, int> mShownWidths{0, 0};  // names, profiles (MeasureShownRows)

  QLabel* mTitle = nullptr;
  QButtonGroup* mView = nullptr;
  QPushButton* mErrorButton = nullptr;
  SuperListBox* mList = nullptr;
  QLabel* mPlacard = nullptr;
  QLabel* mMessage = nullptr;
  QToolButton* mNewButton = nullptr;
  QToolButton* mDeleteButton = nullptr;
};
