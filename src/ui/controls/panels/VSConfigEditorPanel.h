#pragma once
// An editor panel bound to one configuration file of the show ("/show.cfg", "/variables.cfg"):
// loads it on every activation into a working tree and a separate backup, knows whether the
// working tree changed, stores it and has the controller reload its configuration, and reverts.
// Loads and stores go through the editor window's queue, so a load never overtakes a store, and a
// load that arrives while the page holds edits the device has not taken leaves them as they are.
#include <functional>
#include <memory>

#include "ShowConfig.h"
#include "panels/VSEditorPanel.h"

class VSConfigEditorPanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit VSConfigEditorPanel(QWidget* parent = nullptr);

  // When true the controller is told "LOAD CONFIG" after each successful store; read when the
  // store has finished, not when the changes were applied (as applied when the panel is gone by
  // then). A store of "/show.cfg" updates the window's copy of it, whether or not the panel is
  // still there when the store ends.
  bool autoReloadConfig = true;
  // The working tree and its backup: distinct trees, none until a load has been read.
  std::shared_ptr<ShowConfig> config;
  std::shared_ptr<ShowConfig> configBackup;
  // The file on the device, set by the subclass's constructor.
  QString path;

  // Queues the load of the file. Without an editor window, or when the window does not take the
  // request, the assertion "Failed to load " is raised. A file that the device does not send, or
  // that does not parse whole, is not taken: the trees stay as they were and the user is told.
  virtual void LoadConfig();
  // Sets touched to whether the working tree differs from the backup or a page holds edits.
  virtual void CheckTouched();
  // A page shown inside the panel that keeps the user's edits in its own fields until
  // CopyFromFields says whether it holds any now. The panel stays touched while it does, whatever
  // a store's answer finds in the tree: what was typed while that store was under way is the next
  // edit, not a stored one.
  void SetPageEdits(bool holds);
  // Whether the working tree would write a text other than the backup's, exact to the letter;
  // false while either tree is missing.
  virtual bool IsConfigTouched() const;
  // Queues the store of the working tree when it was touched. The panel stays touched until
  // the device acknowledged the store; a refused store keeps the edits unsaved, and the window
  // tells the user of it, whether or not the panel is still there by then.
  void ApplyChanges() override;
  // Stores the working tree when it was touched; a store the device refuses is told by the
  // window and its edits stay here.
  bool StorePendingEdits() override;
  // Touched: edits not stored, or a store not answered yet.
  bool HasPendingEdits() const override;
  // Returns the working tree to the backup; before any load there is nothing to return to.
  virtual void RevertConfig();

  // Stores made from here on are made while the panel is being left.
  void NotifyPanelWillBecomeInactive() override;

 protected:
  // Every activation (not a resume) loads the file again before subclasses hear of it.
  void HandlePanelDidBecomeActive() final;
  // Subclasses of configuration panels do not receive VisibilityChanged.
  void VisibilityChanged(bool) final {}
  // The load brought no tree: `result` is the window's error (404 for a missing file) or
  // ListenerErrors::kCouldNotParse for text that does not parse. True when the subclass has dealt
  // with it; otherwise the user is told that the file could not be read.
  virtual bool LoadNotTaken(qint64 /*result*/) { return false; }
  // What the user is told was not stored when the device refuses the file.
  virtual QString StoreFailureMessage() const;
  // The device stored the file; for "/show.cfg" the window's copy holds it by then.
  virtual void Stored() {}
  // Asked as the changes are applied: what is to follow once the device has taken the store. It
  // runs whatever became of the panel by then, never after a refused store, and is handed the
  // controller's reload, to run once it is done.
  virtual std::function<void(std::function<void()> reload)> AfterStore() { return nullptr; }
  // Right after CopyFromFields for a store: the page shown takes what it copied as its originals;
  // false when it holds a value it did not copy.
  virtual bool PageTookCopiedFields() { return true; }

 private:
  // The queued load's outcome: the file's text, or the error the window reported.
  void LoadFinished(const QByteArray& text, qint64 result);
  // Tells the user that the file could not be read, and why.
  void ShowUnreadable(const QString& explanation);
  // The store item's outcome for the tree that was stored.
  void StoreFinished(const std::shared_ptr<ShowConfig>& stored, qint64 result);

  // A load that could not start (no free connection) is tried again after these, while shown.
  static constexpr int kLoadRetryDelaysMs[] = {250, 500, 1000, 2000};
  qsizetype mLoadRetries = 0;
  quint64 mActivations = 0;
  // Between an activation and the next leave: a refused store then finds its changes kept here.
  bool mActive = false;
  // The tree of the latest store not answered yet.
  std::shared_ptr<ShowConfig> mStoring;
  // A page's fields hold edits not copied into the working tree yet.
  bool mPageEdits = false;
};
