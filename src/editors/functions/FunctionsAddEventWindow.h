#pragma once
// The function and event picker: lists the built-in function modules (functions mode only), the
// show's plugins and their instances (left), the event handlers or functions of the selected one
// (right) and the help page of the selected entry (below). It hands its result to its opener
// through AddEventHandler, AddFunction or AddText and then closes itself; Cancel and Escape close
// it without a result. It never changes the show.
//
// Handlers mode ("Add Event Handler") greys out the handlers the show has already, one whose
// deletion is on its way among them (FunctionResourceManager::NameTaken); functions mode
// ("Insert Function Call") offers every function. The window's size and the positions of its two
// splitters are kept in the preferences as they change; which module-list rows are expanded is
// kept in "ExpandedFunctionsList" across windows and runs.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "AppearanceListeners.h"
#include "ResourceManager.h"

class DisclosureListBox;
class EditorWindow;
class ElidingLabel;
class PluginResource;
class QLabel;
class QProgressBar;
class QSplitter;
class QTextBrowser;
class SuperListBox;
class SuperPushButton;

class FunctionsAddEventWindow : public QDialog,
                                public AppearanceListener,
                                public ResourceManager::ResourceListDelegate {
  Q_OBJECT

 public:
  using Json = nlohmann::ordered_json;

  // Handlers mode when eventMode is true, functions mode otherwise. The window opens (and
  // follows the window's plugin list) when shown. The picker belongs to the editor window: it
  // closes when the window has closed and never outlives it.
  FunctionsAddEventWindow(EditorWindow& editorWindow, bool eventMode);
  ~FunctionsAddEventWindow() override;

  // Centres the picker over `over`'s window and shows it application-modal; returns at once.
  void ShowOver(QWidget* over);

  // The entry whose help page is shown; null when none.
  const Json* currentHandler() const { return mCurrentHandler ? &*mCurrentHandler : nullptr; }
  const QStringList& examples() const { return mExamples; }
  const QString& instance() const { return mInstance; }
  const std::shared_ptr<PluginResource>& plugin() const { return mPlugin; }
  bool eventMode() const { return mEventMode; }
  // The HTML of the help page on display.
  const QString& helpPage() const { return mHelpPage; }

  // Adds the selected entry (nothing when none is selected) and closes.
  void DoAdd();
  // Builds and shows the help page of the entry (none: the empty page).
  void DisplayHelp(const Json* entry);
  // A navigation of the help view: an "Add" link raises AddText with its example and closes
  // the window (answer true: the navigation is cancelled).
  bool HelpView_CancelLoad(const QString& url);
  // Bounds both splitters by the window's size.
  void UpdateSplitterLimits();

  void AppearanceChanged() override;
  void ResourceListChanged(qint64 code, const ResourceManager::ResourceList& resources) override;

  // Controls.
  QLabel* ModuleLabel() const { return mModuleLabel; }
  ElidingLabel* HandlerLabel() const { return mHandlerLabel; }
  QLabel* InUseWarningLabel() const { return mInUseWarningLabel; }
  DisclosureListBox* PluginList() const { return mPluginList; }
  SuperListBox* HandlerList() const { return mHandlerList; }
  QProgressBar* Spinner() const { return mSpinner; }
  QTextBrowser* HelpView() const { return mHelpView; }
  QSplitter* SplitterHorizontal() const { return mSplitterHorizontal; }
  QSplitter* SplitterVertical() const { return mSplitterVertical; }
  SuperPushButton* AddButton() const { return mAddButton; }
  SuperPushButton* CancelButton() const { return mCancelButton; }

 signals:
  // The entry and the target name: the selected instance, else the module's or plugin's class.
  void AddEventHandler(const nlohmann::ordered_json& entry, const QString& target);
  void AddFunction(const nlohmann::ordered_json& entry, const QString& target);
  // The code of an example whose "Add" link was followed.
  void AddText(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  // The least width of the list of modules, and the most lines its empty text takes.
  static constexpr int kModulesLeastWidth = 120;
  static constexpr int kModulesBannerLines = 3;
  // What a module-list row stands for; its row tag is the key of one in mModuleRows.
  struct ModuleRow {
    enum Kind { kBuiltIn, kModule, kGroup, kInstance };
    Kind kind = kBuiltIn;
    std::shared_ptr<PluginResource> plugin;  // the module or plugin (of a group or instance too)
    QString name;                            // the group or instance name
    bool builtIn = false;                    // a built-in module or one of its groups
  };

  void CreateControls();
  void Opening();
  void Closing();
  void BuildPluginList(const QList<std::shared_ptr<PluginResource>>& plugins);
  // Gives the modules' column the width its names need (the first time it has names, where the
  // user has no divider of their own), the window growing for it as far as its screen lets it and
  // staying on it; a name still too long is cut, the whole in its row's tool tip.
  void FitModuleNames();
  void AddModuleRow(const std::shared_ptr<PluginResource>& module, qint64 at, qint64 depth, bool builtIn);
  void BuildHandlerList(const std::shared_ptr<PluginResource>& plugin, const QString& instance,
                        const QList<Json>* entries);
  bool IsInUse(const QString& name, const QString& className, const QString& instance) const;
  const ModuleRow* Row(qint64 row) const;
  qint64 AddRowTag(const ModuleRow& row);

  void PluginList_RowExpanding(qint64 row);
  void PluginList_RowCollapsing(qint64 row);
  bool PluginList_PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);
  void PluginList_UserChanged();
  void PluginList_DoublePressed();
  bool HandlerList_PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);
  void HandlerList_UserChanged();
  void HandlerList_DoublePressed();
  void SplitterHorizontal_UserMoved();
  void SplitterVertical_UserMoved();
  // The selected entry row's entry; none for no row or a row that holds none.
  const Json* SelectedEntry() const;

  EditorWindow* mEditorWindow;
  const bool mEventMode;
  std::optional<Json> mCurrentHandler;
  QStringList mExamples;
  QString mInstance;
  std::shared_ptr<PluginResource> mPlugin;
  QList<std::shared_ptr<PluginResource>> mPlugins;
  // The rows of the module list (one per row, in row order) and the entries of the handler list
  // (a row's tag is its index here).
  QHash<qint64, ModuleRow> mModuleRows;
  qint64 mNextModuleRow = 1;
  QList<Json> mEntries;
  QString mHelpPage;
  bool mOpened = false;
  bool mFitModules = false;  // the modules' column is still to take its names' width
  bool mClosed = false;

  QLabel* mModuleLabel = nullptr;
  ElidingLabel* mHandlerLabel = nullptr;
  QLabel* mInUseWarningLabel = nullptr;
  DisclosureListBox* mPluginList = nullptr;
  SuperListBox* mHandlerList = nullptr;
  QProgressBar* mSpinner = nullptr;
  QTextBrowser* mHelpView = nullptr;
  QSplitter* mSplitterHorizontal = nullptr;
  QSplitter* mSplitterVertical = nullptr;
  SuperPushButton* mAddButton = nullptr;
  SuperPushButton* mCancelButton = nullptr;
};
