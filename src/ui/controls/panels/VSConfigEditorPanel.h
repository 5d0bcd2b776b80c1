#pragma once
// An editor panel bound to one configuration file of the show ("/show.cfg", "/variables.cfg"):
// loads it on every activation into a working tree and a separate backup, knows whether the
// working tree changed, stores it through the editor window's queue and has the controller
// reload its configuration, and reverts.
#include <memory>

#include "ShowConfig.h"
#include "panels/VSEditorPanel.h"
#include "transport/VSWebDAVListener.h"

class VSConfigEditorPanel : public VSEditorPanel, public VSWebDAVListener {
  Q_OBJECT
 public:
  explicit VSConfigEditorPanel(QWidget* parent = nullptr);

  // When true the controller is told "LOAD CONFIG" after each successful store; read when the
  // store has finished, not when the changes were applied.
  bool autoReloadConfig = true;
  // The working tree and its backup: distinct trees, none until a load has been read.
  std::shared_ptr<ShowConfig> config;
  std::shared_ptr<ShowConfig> configBackup;
  // The file on the device, set by the subclass's constructor.
  QString path;

  // Requests the file; an editor window that refuses raises the assertion "Failed to load ".
  virtual void LoadConfig();
  // Sets touched to whether the working tree's text differs from the backup's.
  virtual void CheckTouched();
  // The same comparison, exact to the letter; false while either tree is missing.
  virtual bool IsConfigTouched() const;
  // Queues the store of the working tree when it was touched. The panel stays touched until
  // the device acknowledged the store; a refused store keeps the edits unsaved.
  void ApplyChanges() override;
  // Returns the working tree to the backup; before any load there is nothing to return to.
  virtual void RevertConfig();

  // The load's reply. A file that does not parse whole is not taken: the trees stay as they
  // were and the user is told.
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 protected:
  // Every activation (not a resume) loads the file again before subclasses hear of it.
  void HandlePanelDidBecomeActive() final;
  // Subclasses of configuration panels do not receive VisibilityChanged.
  void VisibilityChanged(bool) final {}

 private:
  // Run by the queue after the store item: sends "LOAD CONFIG" when the store succeeded.
  void StoreFinishedCallback(bool stored);
  // The store item's outcome for `text`.
  void StoreFinished(const QByteArray& text, qint64 result);
};
