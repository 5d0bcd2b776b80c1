#pragma once
// An installed plugin of a show: the folder "plugins/" + name + "/" with "meta.json",
// "plugin.js", "readme.md" and "icon.png", and beside it the instance file "plugins/" + name +
// ".conf". The record loads the five files through the editor window's queue, keeps a snapshot
// of what was loaded or stored and writes back only the files whose content changed.
//
// The snapshot is a full copy: lists and instances are values, so a change inside a list is a
// change. Texts compare exactly, letter case included.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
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

  // A full copy of the fields (not the snapshot, load delegate or `valid`).
  std::shared_ptr<Resource> Clone() const override;
  // Queues the deletion of the folder and of the instance file.
  void Delete() override;
  QString FileExtension() const override { return QString(); }
  // Queues the loads of the instance file, meta.json, plugin.js, readme.md and icon.png; the
  // delegate is called after the last, whatever failed, then the snapshot is taken.
  void Load(ResourceLoadedDelegate delegate) override;
  std::shared_ptr<Resource> NewInstance() const override;
  // The folder path, `directory`.
  QString Path() const override { return directory; }
  // Copies every field but `name` back from the snapshot.
  void Revert() override;
  // Told once the stores queued by Store(done) have all ended: 0 (AsyncItem::kResultSuccess), or
  // the error number of the first that failed.
  using StoredDelegate = std::function<void(qint64 result)>;
  // Queues the stores of the changed files (instance file, meta.json, plugin.js, readme.md) and
  // takes the snapshot at once; a file whose store fails counts as changed again. `done` hears how
  // they ended (at once with 0 when there was nothing to store).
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

  // The readers of the files, as the loads use them. Data that is not what the file holds
  // changes nothing or, for meta.json, stops at the first member that is not; a file that holds
  // no object JsonReading takes (no JSON, nested too deep, an object too wide) changes nothing
  // and is logged, and for meta.json the reason is kept in `metaError`.
  void ReadConfig(const QByteArray& data);
  void ReadMeta(const QByteArray& data);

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
  // The most settings a form lays out: each is a row, and a form of thousands holds the interface
  // for minutes. The rest are said to be left out, and stay in `settings` as the file has them.
  static constexpr qsizetype kMostShownSettings = 256;
  // "1 more setting is not shown." and the like; empty when every setting is shown.
  QString SettingsLeftOutText() const;

  std::shared_ptr<PluginResource> mOriginalResource() const;
  void setOriginalResource(const std::shared_ptr<PluginResource>& original) { mOriginal = original; }

  QString name;  // the folder name; never loaded from a file nor written
  // Why meta.json was not read when it was last loaded (JsonReading::ReadObject); empty when it
  // was. Cleared when the record's own meta.json is stored.
  QString metaError;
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

 private:
  void CopyMetaFrom(const PluginResource& other);
  void TakeSnapshot();

  std::shared_ptr<PluginResource*> mSelf = std::make_shared<PluginResource*>(this);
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
