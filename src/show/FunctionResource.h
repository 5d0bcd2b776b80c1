#pragma once
// A user function ("functions/") or event handler ("handlers/") of a show: one JSON ".code" file
// with the members "class", "code", "language", "name", "params" and "returns", all texts. The
// record keeps a snapshot of what was last loaded or stored, and stores only when it differs.
#include <QString>
#include <memory>

#include "Resource.h"
#include "ResourceManager.h"

class FunctionResource : public Resource {
 public:
  enum Language : qint64 { kTalvic = 0, kJavaScript = 1 };

  explicit FunctionResource(EditorWindow& editorWindow);

  std::shared_ptr<Resource> Clone() const override;
  // Queues the deletion of the file at Path().
  void Delete() override;
  QString FileExtension() const override { return QStringLiteral(".code"); }
  // Queues the load; the delegate is called when it has ended, also when it failed (then
  // `valid` and the fields stay as they were).
  void Load(ResourceLoadedDelegate delegate) override;
  std::shared_ptr<Resource> NewInstance() const override;
  void Revert() override;
  // When touched, queues the store (after deleting the file under the old name when the function
  // was renamed); takes a new snapshot in any case.
  void Store() override;
  // True without a snapshot or when any field differs from it. Texts compare exactly: scripts and
  // names tell letter case apart, so a change of case is a change to store.
  bool Touched() const override;

  // The file's JSON text, members in their written order.
  QByteArray JSONText() const;
  // Reads the file's content into the fields; false, changing nothing, unless it is a JSON object.
  bool ReadJSON(const QByteArray& data);

  // The snapshot as a function record; none before the first load or store.
  std::shared_ptr<FunctionResource> mOriginalResource() const;
  void setOriginalResource(const std::shared_ptr<FunctionResource>& original) { mOriginal = original; }
  // The name the function is stored under: the snapshot's name; empty without a snapshot.
  QString oldName() const;

  QString className;
  QString code;
  qint64 language = kTalvic;
  QString name;
  QString parameters;
  QString returns;

 private:
  void TakeSnapshot();

  // Queued loads reach the record only while it lives.
  std::shared_ptr<FunctionResource*> mSelf = std::make_shared<FunctionResource*>(this);
};

class FunctionResourceManager : public ResourceManager {
 public:
  // Lists "handlers/" when eventMode is true, else "functions/".
  FunctionResourceManager(EditorWindow& editorWindow, bool eventMode);

  // By name, by character code (capitals first); the class does not take part.
  int CompareResources(const Resource& a, const Resource& b) const override;
  // A record for a ".code" file (extension in any letter case), named after the file: a handler
  // file "class.name.code" gives className "class" and name "name". None for anything else.
  std::shared_ptr<Resource> CreateResource(const QString& name, const QDateTime& modified, qint64 size,
                                           bool isDirectory) override;

  bool eventMode() const { return mEventMode; }

 private:
  const bool mEventMode;
};
