#pragma once
// An installed plugin of a show: the folder "plugins/" + name + "/" with "meta.json",
// "plugin.js", "readme.md" and "icon.png", and beside it the instance file "plugins/" + name +
// ".conf". The record loads the five files through the editor window's queue, keeps a snapshot
// of what was loaded or stored and writes back only the files whose content changed.
//
// The snapshot is a full copy: lists and instances are values, so a change inside a list is a
// change. Texts compare exactly, letter case included. Its instances are held apart, each
// instance's settings read only and shared with the snapshots before it while they are unchanged:
// at its bounds a copy of them all would hold the interface for a tenth of a second at each Apply,
// so a snapshot copies only the instances changed since the last one.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "Resource.h"
#include "ResourceManager.h"

class PluginResource : public Resource {
 public:
  using Json = nlohmann::ordered_json;
  using JsonList = QList<Json>;  // entries are JSON objects

  explicit PluginResource(EditorWindow& editorWindow);

  // The instances of a snapshot, as it holds them (defined with the record's code).
  struct HeldInstances;

  // A full copy of the fields (not the snapshot, load delegate or `valid`).
  std::shared_ptr<Resource> Clone() const override;
  // Queues the deletion of the folder and of the instance file; `deleteDone`, when set, hears how
  // they ended.
  void Delete() override;
  QString FileExtension() const override { return QString(); }
  // Queues the loads of the instance file, meta.json, plugin.js, readme.md and icon.png, then the
  // reading of the two JSON files off the interface thread (FileReaders), in its place in the
  // queue; the delegate is called after that, whatever failed, then the snapshot is taken.
  void Load(ResourceLoadedDelegate delegate) override;
  // The pool the loads read the instance file and meta.json on, and the stores make the instance
  // file's text on: an instance file at its bounds (kMostInstances instances of kMostValues values)
  // takes half a second to read and a fifth of a second to format.
  static QThreadPool& FileReaders();
  std::shared_ptr<Resource> NewInstance() const override;
  // The folder path, `directory`.
  QString Path() const override { return directory; }
  // Copies every field but `name` back from the snapshot.
  void Revert() override;
  // Takes every field Clone() copies.
  void TakeReadCopy(Resource& read) override;
  // File by file (the instances, meta.json, plugin.js, readme.md, icon.png), as stores write them.
  bool TakeUntypedFrom(const Resource& before, const Resource& now) override;
  // Told once the stores queued by Store(done) have all ended: 0 (AsyncItem::kResultSuccess), or
  // the error number of the first that failed; `refusal` says in a sentence why a file was not
  // sent at all (ListenerErrors::kNotHandedOver), empty otherwise.
  using StoredDelegate = std::function<void(qint64 result, const QString& refusal)>;
  // Queues the stores of the changed files (instance file, meta.json, plugin.js, readme.md) and
  // takes the snapshot at once; a file whose store fails counts as changed again. `done` hears how
  // they ended (at once with 0 when there was nothing to store). The instance file's text is made
  // on the file readers when its store's turn comes: at its bounds it takes tens of megabytes. It
  // is indented where that keeps within ProjectBounds::kMaxInstanceFileBytes, else compact; one
  // longer even so is not sent.
  void Store(StoredDelegate done);
  void Store() override { Store(nullptr); }
  bool Touched() const override;

  // Each false without a snapshot.
  bool IsCodeChanged() const;
  bool IsInfoChanged() const;
  bool IsMetaChanged() const;
  bool IsInstancesChanged() const;

  // "plugins/<name>.conf": beside the folder.
  QString InstanceFilePath() const;
  // The texts written to meta.json and the instance file.
  QByteArray MetaText() const;
  QByteArray InstancesText() const;
  // The bytes InstancesText has formatted on the interface thread since the program started
  // (tests show that a store formats none there).
  static qint64 InstancesFormattedOnInterfaceThread();
  // The values (an instance's settings, or an instance that holds no object) the snapshots have
  // copied on the interface thread since the program started (tests show that a store copies only
  // the instances changed since the last).
  static qint64 InstanceValuesCopiedOnInterfaceThread();
  // What is said of an instance file of `bytes` bytes past ProjectBounds::kMaxInstanceFileBytes,
  // after its subject ("It holds ", "The instances would make "): "40 MB, more than …"; empty
  // within the bound.
  static QString InstanceFileBeyondBound(qint64 bytes);

  // The readers of the files, as the loads use them. Data that is not what the file holds
  // changes nothing or, for meta.json, stops at the first member that is not; a file that holds
  // no object JsonReading takes (no JSON, nested too deep, an object too wide) changes nothing
  // and is logged, and the reason is kept in `metaError` or `instancesError`. A meta.json that
  // declares more than kMostSettings settings changes nothing either, and says so in `metaError`.
  void ReadConfig(const QByteArray& data);
  void ReadMeta(const QByteArray& data);
  // A JSON file as it is read without the record, on any thread, for the record to take.
  struct JsonFile {
    bool empty = true;      // a failed load arrives empty
    Json object;            // null when the file holds no object the reader takes
    QString error;          // why
    std::shared_ptr<const HeldInstances> instancesHeld;  // of the instance file: a copy, for the snapshot
  };
  static JsonFile ReadJsonFile(QByteArrayView data, bool instanceFile);

  // The most characters shown of a text meta.json gives, longer ones cut there and ended with "…"
  // (StringExtensions::CutText): the card, the editor's fields and the lists lay them out whole, and a package's megabytes
  // would hold the interface for minutes. A fact of one line (author, brief, class, date,
  // e-mail, version, web site) and the description of a few paragraphs. The text fields below
  // hold the shown form; the file's own text is kept and written back (WholeText).
  static constexpr qsizetype kLongestMetaLine = 256;
  static constexpr qsizetype kLongestMetaDescription = 4 * 1024;
  // The text one of the meta text fields stands for: the file's own text while the field still
  // holds the cut form of it, else the field as it is (as typed).
  QString WholeText(QString PluginResource::*field) const;
  // The most settings a plugin declares: each is a row of its instances' form and a value of each
  // new instance, and a form of thousands would hold the interface for minutes. A meta.json that
  // declares more is no plugin the page reads.
  static constexpr qsizetype kMostSettings = 256;
  // Why a meta.json declaring `count` settings is refused, as a sentence about the file ("It …");
  // empty when it is not.
  static QString SettingsRefusal(qsizetype count);

  std::shared_ptr<PluginResource> mOriginalResource() const;
  // `original` becomes the snapshot; a record (a Clone()) given so hands its instances to it.
  void setOriginalResource(const std::shared_ptr<PluginResource>& original);

  QString name;  // the folder name; never loaded from a file nor written
  // Why meta.json was not read when it was last loaded (JsonReading::ReadObject, SettingsRefusal);
  // empty when it was. Cleared when the record's own meta.json is stored.
  QString metaError;
  // Why the instance file was not read when it was last loaded (JsonReading, or longer than
  // ProjectBounds::kMaxInstanceFileBytes, itself or its instances written compactly); empty when it
  // was, or when there is none. While it is set the user's instances are still in that file: they
  // are not changed here, so that no store replaces the file.
  QString instancesError;
  QString author;
  QString brief;
  QString className;
  QString date;
  QString description;
  QString email;
  bool service = false;
  QString version;
  QString web;
  JsonList exports;
  JsonList handlers;
  JsonList instanceExports;
  JsonList instanceHandlers;
  JsonList settings;
  // The file's own texts of the meta members shown cut, by key ("author", "description", …).
  QMap<QByteArray, QString> wholeTexts;
  Json instances;  // an object; null when absent
  QString code;
  QString info;
  QByteArray icon;  // the PNG bytes as loaded; empty when absent (the interface decodes them)
  // Told how the deletion queued by the next Delete() ended: 0 (AsyncItem::kResultSuccess) or the
  // error number of the deletion that failed.
  std::function<void(qint64 result)> deleteDone;

 private:
  void CopyMetaFrom(const PluginResource& other);
  // Whether a meta.json field differs from `other`'s.
  bool MetaDiffers(const PluginResource& other) const;
  // What ReadConfig and ReadMeta do with a file read: whether the instances were taken.
  bool TakeConfig(JsonFile& file);
  void TakeMeta(JsonFile& file);
  // A copy without instances, holding these as a snapshot does.
  std::shared_ptr<PluginResource> SnapshotWith(std::shared_ptr<const HeldInstances> held) const;
  // The fields beyond the file image (of which a plugin has none) but the instances.
  void CopyFieldsFrom(const PluginResource& other);

  std::shared_ptr<PluginResource*> mSelf = std::make_shared<PluginResource*>(this);
  // A snapshot's instances; `instances` stays null in a snapshot.
  std::shared_ptr<const HeldInstances> mHeldInstances;
};

class PluginResourceManager : public ResourceManager {
 public:
  explicit PluginResourceManager(EditorWindow& editorWindow);

  // By name, by character code (capitals first).
  int CompareResources(const Resource& a, const Resource& b) const override;
  // A record for a folder entry (trailing "/" optional); none for files and for names that are
  // no single folder name ("", ".", "..", or holding "/").
  std::shared_ptr<Resource> CreateResource(const QString& name, const QDateTime& modified, qint64 size,
                                           bool isDirectory) override;
};
