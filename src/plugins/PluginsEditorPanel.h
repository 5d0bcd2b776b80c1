#pragma once
// The Plugins page of the show editor window: the plugins installed for the show, following the
// window's plugin manager, with add, remove and settings buttons under the list; the displayed
// plugin's Overview, Instances and Information tabs; Apply and Revert of its edits. Packages and plugin
// folders dropped on the list, or chosen with the add button, are installed.
#include <QListWidget>

#include "PluginListWidget.h"
#include <memory>

#include "ResourceManager.h"
#include "panels/VSEditorPanel.h"

class PluginCodePanel;
class PluginListWidget;
class PluginInfoPanel;
class PluginMetaEditorPanel;
class PluginOverviewPanel;
class PluginResource;
class PluginSettingsPanel;
class PluginTabsArea;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

class PluginsEditorPanel : public VSEditorPanel, public ResourceManager::ResourceListDelegate {
  Q_OBJECT

 public:
  // The tab bar's segments (Code only in developer mode), and the metadata editor, which has
  // none: it is reached from the Overview's Edit button in developer mode.
  enum Tab { kOverview = 0, kInstances = 1, kInformation = 2, kCode = 3, kMetaEditor = 100 };

  // Makes the show editor window's "Plugins" item show this page.
  static void Register();

  explicit PluginsEditorPanel(QWidget* parent = nullptr);
  ~PluginsEditorPanel() override;

  void ResourceListChanged(qint64 code, const ResourceManager::ResourceList& resources) override;
  // The shown plugin while an instance name is being typed in its cell.
  bool HoldsEditsOf(const Resource& record) const override;

  bool developerMode() const { return mDeveloperMode; }
  void setDeveloperMode(bool on);

  const std::shared_ptr<PluginResource>& DisplayedPlugin() const { return mPlugin; }
  void DisplayPlugin(const std::shared_ptr<PluginResource>& plugin);
  void ShowTabPanel(int index);
  // Installs a package or plugin folder.
  void UploadPlugin(const QFileInfo& item);
  // Removes the plugin after asking (the Alt key held skips the question).
  void DeletePlugin(const std::shared_ptr<PluginResource>& plugin);
  void ApplyChanges() override;
  void RevertChanges();
  // Chooses the plugin (its folder's path) whose refused store the window holds, with its edits.
  void ShowKept(const QString& record) override;
  // The leave contract: the shown plugin's edits go to their store.
  bool StorePendingEdits() override;
  // An instance name the list refused is told in the instance list's words.
  void TellCellRefused(const QString& typed) override;

  PluginListWidget* List() const { return mList; }
  QLabel* ListCaption() const { return mCaption; }
  // "Loading" over a busy wheel, over the empty list while the plugins are first listed.
  QFrame* LoadingPlacard() const { return mLoading; }
  QToolButton* AddButton() const { return mAdd; }
  QToolButton* DeleteButton() const { return mDelete; }
  QToolButton* SettingsButton() const { return mSettings; }
  QTabBar* TabButtons() const { return mTabs; }
  QPushButton* ApplyButton() const { return mApply; }
  QPushButton* RevertButton() const { return mRevert; }
  PluginOverviewPanel* OverviewPanel() const { return mOverviewPanel; }
  PluginInfoPanel* InfoPanel() const { return mInfoPanel; }
  PluginSettingsPanel* SettingsPanel() const { return mSettingsPanel; }
  PluginMetaEditorPanel* MetaEditorPanel() const { return mMetaEditorPanel; }
  PluginCodePanel* CodePanel() const { return mCodePanel; }

 protected:
  void Opening() override;
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  void TouchedChanged(bool touched) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Asks the list for the width its rows' texts need in its font.
  void FitListToRows();
  void AddRow(const std::shared_ptr<PluginResource>& plugin);
  void RefreshRow(QListWidgetItem* row);
  QListWidgetItem* RowOf(const Resource* resource) const;
  std::shared_ptr<PluginResource> PluginOfRow(const QListWidgetItem* row) const;
  void UpdateListCaption();
  // What the Overview says while no plugin is chosen: what to choose, or, with none installed,
  // how to add one; nothing while the plugins are being listed.
  QString NothingChosenText() const;
  void SelectionChanged();
  bool EditingState() const;
  void UpdateApplyButtons();
  void CheckTouched();
  void ClosePanel(QWidget* panel);
  static bool AcceptsDrop(const QMimeData* data);

  std::shared_ptr<PluginResource> mPlugin;
  QList<std::shared_ptr<PluginResource>> mRows;  // the row's plugin, by row
  PluginOverviewPanel* mOverviewPanel = nullptr;
  PluginSettingsPanel* mSettingsPanel = nullptr;
  PluginInfoPanel* mInfoPanel = nullptr;
  PluginMetaEditorPanel* mMetaEditorPanel = nullptr;
  PluginCodePanel* mCodePanel = nullptr;
  bool mDeveloperMode = false;
  bool mSubscribed = false;
  // The plugins have been listed (the list holds them all, or none is installed).
  bool mListed = false;

  PluginListWidget* mList;
  QFrame* mLoading;
  QToolButton* mAdd;
  QToolButton* mDelete;
  QToolButton* mSettings;
  QLabel* mCaption;
  PluginTabsArea* mTabsArea;
  QTabBar* mTabs;
  QStackedWidget* mPanelView;
  QPushButton* mRevert;
  QPushButton* mApply;
  QGridLayout* mGrid = nullptr;
};
