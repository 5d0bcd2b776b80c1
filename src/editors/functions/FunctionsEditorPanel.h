#pragma once
// The editor of the show's user functions ("functions/", function mode) or of its event handlers
// ("handlers/", event mode): a list of them (in event mode grouped under the plugin that
// provides each handler's class, or under "Missing Plugin"), in-place editing of a function's
// name, parameters and returns under the naming rule, and the code of the selected one between
// its generated header and footer, in Talvic or JavaScript, with Apply and Revert.
//
// Stores and deletions go through the editor window's queue; the controller is told of a stored
// or removed function ("[_functionReload('…');]" and the like) only after the file operation
// succeeded. Each store is one the window counts (EditorWindow::BeginStore) and tells the refusal
// of; a refused store leaves the function changed, so nothing looks applied that is not: the page
// is touched while it shows it, and the window holds its edits as pending while it does not.
#include <QPointer>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "ResourceManager.h"
#include "panels/VSEditorPanel.h"

class DisclosureListBox;
class EditorWindow;
class ElidingLabel;
class FunctionResource;
class FunctionResourceManager;
class HelpRegionControl;
class PendingStore;
class ListControlFillerBar;
class PluginResource;
class PluginResourceManager;
class QFrame;
class QLabel;
class QLineEdit;
class QSplitter;
class SuperPopupMenu;
class SuperPushButton;
class SuperSpriteButton;
class SuperTextArea;
class TalvicDisplay;

class FunctionsEditorPanel : public VSEditorPanel, public ResourceManager::ResourceListDelegate {
  Q_OBJECT

 public:
  // Registers the editor with the show editor window ("Functions" and "Event Handlers").
  static void Register();

  // The window's functions, or its event handlers; none without a window.
  static FunctionResourceManager* ManagerOf(const EditorWindow* window, bool eventMode);

  explicit FunctionsEditorPanel(bool eventMode, QWidget* parent = nullptr);
  ~FunctionsEditorPanel() override;

  bool eventMode() const { return mEventMode; }
  const std::shared_ptr<FunctionResource>& shownFunction() const { return mFunction; }

  // ---- Operations
  void DisplayFunction(const std::shared_ptr<FunctionResource>& function);
  void UpdateFunctionHeader(const FunctionResource* function);
  void CheckTouched();
  void ApplyChanges() override;
  void RevertChanges();
  // Chooses the function (its file's path) whose refused store the window holds, with its edits.
  void ShowKept(const QString& record) override;
  // The leave contract: the shown function's edits go to their store.
  bool StorePendingEdits() override;
  // A name cell the list refused (empty, against the naming rule, another function's) is told in
  // the naming rule's words.
  void TellCellRefused(const QString& typed) override;
  // 0 blank, 1 the Talvic example, 2 the JavaScript example.
  void CreateNewFunction(qint64 kind);
  // Opens the event picker.
  void CreateNewEvent();
  // New button and File > New: a function, or in event mode the event picker.
  void NewButton_Action();
  // Asks (unless Alt is held) and deletes the function.
  void DeleteFunction(const std::shared_ptr<FunctionResource>& function);
  void DuplicateShowDialog();
  void OpenInsertFunctionDialog();
  // The picker's results.
  void AddEventHandler(const nlohmann::ordered_json& entry, const QString& owner);
  void AddFunction(const nlohmann::ordered_json& entry, const QString& className);
  void AddText(const QString& text);
  // The copy named in the duplicate dialog.
  void DuplicateFunction(const QString& newName);
  // A name the page offers or takes (New, a copy's proposal and its name, a name cell) for a
  // function of that class (a handler's; none in function mode) is taken when a function other
  // than the one on `row` has it (FunctionResourceManager::NameTaken).
  bool DoesFunctionNameExist(const QString& className, const QString& name, qint64 row) const;
  // A help link: "//example1/" and "//example2/" make the example functions.
  bool TitleHelpRegion_InternalLink(const QString& link);

  void ResourceListChanged(qint64 code, const ResourceManager::ResourceList& resources) override;
  // The shown function while its name cell is being typed (edits not in the record yet).
  bool HoldsEditsOf(const Resource& record) const override;

  // ---- Controls
  QLabel* TitleLabel() const { return mTitleLabel; }
  HelpRegionControl* TitleHelpRegion() const { return mTitleHelpRegion; }
  DisclosureListBox* List() const { return mList; }
  QFrame* LoadingPlacard() const { return mLoadingPlacard; }
  SuperSpriteButton* NewButton() const { return mNewButton; }
  SuperSpriteButton* DeleteButton() const { return mDeleteButton; }
  SuperSpriteButton* SettingsButton() const { return mSettingsButton; }
  ListControlFillerBar* ListCaption() const { return mListCaption; }
  QSplitter* Splitter() const { return mSplitter; }
  ElidingLabel* CodeHeaderLabel() const { return mCodeHeaderLabel; }
  ElidingLabel* CodeFooterLabel() const { return mCodeFooterLabel; }
  SuperPushButton* InsertFunctionButton() const { return mInsertFunctionButton; }
  SuperPopupMenu* LanguageMenu() const { return mLanguageMenu; }
  SuperTextArea* CodeField() const { return mCodeField; }
  TalvicDisplay* ScriptDisplay() const { return mScriptDisplay; }
  SuperPushButton* ApplyButton() const { return mApplyButton; }
  SuperPushButton* RevertButton() const { return mRevertButton; }

 protected:
  void Opening() override;
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  void TouchedChanged(bool touched) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The function shown holds nothing of its file (FunctionResource::Unread): no copy is made, and
  // the user is told why. True when refused.
  bool RefuseCopyOfUnread();
  // The show editor window's widget, what the page's dialogs belong to; none without.
  QWidget* WindowWidget() const;
  FunctionResourceManager* mResourceManager() const;
  PluginResourceManager* mPluginManager() const;
  void CreateControls();
  void Closing();
  // Until the folder's listing has come a name past the rows may be one the folder holds: no new
  // function (nor copy) is made, and the user is told why (true).
  bool RefuseNewWhileListing();

  // ---- List
  void ListAddResource(const std::shared_ptr<Resource>& resource);
  void ListRemoveResources(const ResourceManager::ResourceList& resources);
  void ListUpdateResources(const ResourceManager::ResourceList& resources);
  void SortList();
  void UpdateListCaption();
  void RefreshRow(qint64 row);
  qint64 RowWithResource(const Resource* resource) const;
  std::shared_ptr<Resource> RowResource(qint64 row) const;
  std::shared_ptr<PluginResource> ProvidingPlugin(const QString& className);
  void List_RowExpanding(qint64 row);
  void List_UserChanged();
  void List_DoublePressed();
  bool List_PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);
  bool List_ValidateCell(qint64 row, qint64 column, const QString& text);
  void List_CellAction(qint64 row, qint64 column);
  // Starts editing a cell of the selected function's row, typed under the naming rule.
  void EditCell(qint64 row, qint64 column);
  // The controller the panel's notices go to. A store or removal may end after the panel has
  // gone (it is released when another section is chosen): its notice still reaches this one.
  QPointer<Vestro> NoticeTarget() const;
  // Tells the controller, after every notice given before.
  static void SendNotice(Vestro* device, const std::optional<QString>& line);
  // Tells the controller of a function stored (`now`): its old name removed when it was renamed
  // from `before` and no file is left under that, then the reload of the new.
  static void TellStored(Vestro* device, bool eventMode, const FunctionResource* before, const FunctionResource& now,
                         bool oldFileLeft);
  // The function as the user reads it in a message: "The function \"fade\"".
  static QString Named(bool eventMode, const QString& className, const QString& name);
  // What the user reads when the store of a function is refused.
  static QString StoreRefusal(bool eventMode, const QString& className, const QString& name);
  // The store keeps the function's edits in the window's list when it is refused (an Apply's, a
  // copy's): the window holds them as pending while the list has them.
  void HoldWhileKept(PendingStore& pending, const std::shared_ptr<FunctionResource>& function) const;
  // Answers a refused store of `function` (an Apply's, a copy's): its edits are kept while it is
  // listed and holds them or a later store of it carries them; gone from the list, it was deleted
  // since, and they with it. Shown then, it counts as changed again, so that leaving it stores it
  // again.
  std::function<void(qint64 result, const QString& detail)> RefusalAnswer(
      const std::shared_ptr<PendingStore>& pending, const std::shared_ptr<FunctionResource>& function);
  // Why a store under a name its file did not have (new, or renamed), which first checks that no
  // file of the folder has that name, was refused as onto a name found taken; empty for any other
  // refusal (the window tells a check whose listing failed by its number).
  static QString NameCheckRefusal(bool eventMode, qint64 result);
  // Why a store onto the file the function holds was refused while that file was in doubt (a
  // deletion of it refused or not answered in time): the file holds something else now.
  static QString InDoubtRefusal();
  // A store of the page (an Apply's, a copy's) has been answered as stored: edits typed on the
  // function shown while it was on its way are stored behind it, as on every record page, unless
  // the function was never stored (its Save is the user's) or its name cell is still being typed
  // (left for the user's Apply).
  void StoreTypedMeanwhile();

  const bool mEventMode;
  std::shared_ptr<FunctionResource> mFunction;
  std::shared_ptr<PluginResource> mMissingPlugin;
  // What the cell under edit showed as it opened.
  QString mCellOpenedWith;
  bool mSubscribed = false;
  // Edits typed on the function shown since it was shown, applied or reverted.
  bool mTypedSinceApply = false;
  QPointer<QObject> mCellEditor;

  QLabel* mIconCanvas = nullptr;
  QLabel* mTitleLabel = nullptr;
  HelpRegionControl* mTitleHelpRegion = nullptr;
  DisclosureListBox* mList = nullptr;
  QFrame* mLoadingPlacard = nullptr;
  SuperSpriteButton* mNewButton = nullptr;
  SuperSpriteButton* mDeleteButton = nullptr;
  SuperSpriteButton* mSettingsButton = nullptr;
  ListControlFillerBar* mListCaption = nullptr;
  QSplitter* mSplitter = nullptr;
  ElidingLabel* mCodeHeaderLabel = nullptr;
  SuperPushButton* mInsertFunctionButton = nullptr;
  SuperPopupMenu* mLanguageMenu = nullptr;
  SuperTextArea* mCodeField = nullptr;
  TalvicDisplay* mScriptDisplay = nullptr;
  ElidingLabel* mCodeFooterLabel = nullptr;
  SuperPushButton* mRevertButton = nullptr;
  SuperPushButton* mApplyButton = nullptr;
};
