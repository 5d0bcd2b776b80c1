#pragma once
// A fixture profile folder of a show, "fixtures/" + the mode's identifier in 8 hexadecimal
// digits + "/": the fixture description "profile.json", the fixture profile "profile.cfg" made
// from it, and the wheel images. Loading reads the description only.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "AsyncItem.h"
#include "Resource.h"
#include "ResourceManager.h"

class FixtureResource : public Resource {
 public:
  explicit FixtureResource(EditorWindow& editorWindow);

  // Copies the identifier and a deep copy of the description; not the media list or source folder.
  std::shared_ptr<Resource> Clone() const override;
  // Queues the deletion of the whole folder; `deleteDone`, when set, hears how it ended.
  void Delete() override;
  QString FileName() const override { return QStringLiteral("profile.json"); }
  void Load(ResourceLoadedDelegate delegate) override;
  std::shared_ptr<Resource> NewInstance() const override;
  void Revert() override;
  // Takes the identifier and the description.
  void TakeReadCopy(Resource& read) override;
  // The identifier and the description, each whole.
  bool TakeUntypedFrom(const Resource& before, const Resource& now) override;
  // When touched, queues the description, the profile made from it and every wheel image found
  // in sourceDirectory's "wheels" folder, then takes a new snapshot. A record without a
  // description, or whose profile cannot be made, writes nothing and stays touched.
  void Store() override;
  // True without a snapshot, or when the identifier or the description differs from it.
  bool Touched() const override;

  // Reads profile.json's text: false, changing nothing, unless it is a JSON object JsonReading
  // takes (any other is logged with its reason); then the description is replaced and, when it
  // carries "uuid", the identifier with it (`uuidRead`).
  bool ReadJSON(const QByteArray& data, bool* uuidRead);

  std::shared_ptr<FixtureResource> mOriginalResource() const;
  void setOriginalResource(const std::shared_ptr<FixtureResource>& original) { mOriginal = original; }

  nlohmann::ordered_json json;  // the description; null when absent
  quint32 uuid = 0;
  QStringList mediaList;    // wheel image names, without ".png", in order and with repeats
  QString sourceDirectory;  // local folder of the unpacked definition; empty when none
  // Told the outcome of every file Store writes, when set: a store that fails need not go unnoticed.
  AsyncItem::StoreFileDelegate storeDelegate;
  // Told how the deletion queued by the next Delete() ended: 0 (AsyncItem::kResultSuccess) or its
  // error number.
  std::function<void(qint64 result)> deleteDone;

 private:
  void TakeSnapshot();

  std::shared_ptr<FixtureResource*> mSelf = std::make_shared<FixtureResource*>(this);
};

class FixtureResourceManager : public ResourceManager {
 public:
  explicit FixtureResourceManager(EditorWindow& editorWindow);

  // By identifier, ascending as unsigned numbers.
  int CompareResources(const Resource& a, const Resource& b) const override;
  // A record for a folder whose name is 8 characters read as a non-zero hexadecimal identifier;
  // none for anything else (the patch file among them).
  std::shared_ptr<Resource> CreateResource(const QString& name, const QDateTime& modified, qint64 size,
                                           bool isDirectory) override;
  // The first record of the list with that identifier; none when no record has it.
  virtual std::shared_ptr<FixtureResource> FixtureWithUUID(quint32 uuid) const;

 protected:
  // A profile is listed as its folder.
  QString ListedPath(const Resource& resource) const override;
};
