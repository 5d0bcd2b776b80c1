#include "PluginResource.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "DictionaryExtensions.h"
#include "EditorWindow.h"
#include "JsonReading.h"
#include "ProjectBounds.h"
#include "ShowFolder.h"
#include "StringHelpers.h"
#include "UnwaitedWork.h"
#include "transport/ListenerErrors.h"

struct PluginResource::HeldInstances {
  // An object's members in its order, each value shared and never changed again; `whole` instead
  // holds instances that are no object (null when there are none).
  bool object = false;
  std::vector<std::pair<std::string, std::shared_ptr<const Json>>> members;
  std::shared_ptr<const Json> whole;
};

namespace {
using Json = PluginResource::Json;
using Held = PluginResource::HeldInstances;

std::atomic<qint64> gInstancesFormattedOnInterfaceThread{0};
std::atomic<qint64> gInstanceValuesCopiedOnInterfaceThread{0};

bool OnInterfaceThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A value as a snapshot keeps it: a copy of its own.
std::shared_ptr<const Json> HeldCopy(const Json& value) {
  if (OnInterfaceThread())
    gInstanceValuesCopiedOnInterfaceThread += value.is_object() ? qint64(value.size()) : qint64(1);
  return std::make_shared<const Json>(value);
}

// Whether `current` equals the instances `before` holds (members by key in any order, as
// DictionaryExtensions::DeepEqual compares them). With `into`, `current` is held there too, each
// member equal to its own in `before` shared with it and only the others copied.
bool HoldInstances(const Json& current, const Held* before, Held* into) {
  if (!current.is_object()) {
    const bool same = before && !before->object && DictionaryExtensions::DeepEqual(current, *before->whole);
    if (into) into->whole = same ? before->whole : HeldCopy(current);
    return same;
  }
  const auto& members = current.get_ref<const Json::object_t&>();
  const bool object = before && before->object;
  bool same = object && before->members.size() == members.size();
  if (!same && !into) return false;
  if (into) {
    into->object = true;
    into->members.reserve(members.size());
  }
  // Members in the same order are matched side by side; from the first that is not, through an
  // index of the keys (a search of the members for each would cost the square of their number).
  std::unordered_map<std::string_view, const std::shared_ptr<const Json>*> keyed;
  bool sideBySide = object;
  size_t place = 0;
  for (const auto& [key, value] : members) {
    const std::shared_ptr<const Json>* match = nullptr;
    if (sideBySide && place < before->members.size() && before->members[place].first == key) {
      match = &before->members[place].second;
    } else if (object) {
      if (sideBySide) {
        sideBySide = false;
        for (const auto& [heldKey, heldValue] : before->members) keyed.emplace(heldKey, &heldValue);
      }
      if (const auto found = keyed.find(key); found != keyed.end()) match = found->second;
    }
    ++place;
    const bool equal = match && DictionaryExtensions::DeepEqual(value, **match);
    same = same && equal;
    if (!into) {
      if (!same) return false;
      continue;
    }
    into->members.emplace_back(key, equal ? *match : HeldCopy(value));
  }
  return same;
}

// The instances held, as a document of their own.
Json WholeInstances(const Held& held) {
  if (!held.object) return *held.whole;
  Json object = Json::object();
  auto& members = object.get_ref<Json::object_t&>();
  members.reserve(held.members.size());
  // Straight into the list: the keys are known to differ.
  for (const auto& [key, value] : held.members) members.Container::emplace_back(key, *value);
  return object;
}

std::shared_ptr<const Held> HeldAnew(const Json& instances) {
  auto held = std::make_shared<Held>();
  HoldInstances(instances, nullptr, held.get());
  return held;
}

// The instance file holding `instances`, as compact as JSON is: what its bound counts, whether the
// file is read or stored.
std::string CompactInstanceFile(const Json& instances) { return "{\"instances\":" + instances.dump() + '}'; }

// The sentence that refuses instances whose file would take `bytes` bytes written compactly;
// empty within the bound.
QString InstancesRefusal(qint64 bytes) {
  const QString beyond = PluginResource::InstanceFileBeyondBound(bytes);
  return beyond.isEmpty() ? QString() : QStringLiteral("Its instances would make a file of ") + beyond + u'.';
}

// The instance file's text: indented, as the Plugins page writes it, where that keeps within the
// bound, else compact, so that every file read within the bound can be stored back, however it
// was indented.
QByteArray InstanceFileText(Json instances) {
  Json file = Json::object();
  file["instances"] = std::move(instances);
  std::string text = file.dump(4);
  if (qint64(text.size()) > ProjectBounds::kMaxInstanceFileBytes) text = CompactInstanceFile(file["instances"]);
  if (OnInterfaceThread()) gInstancesFormattedOnInterfaceThread += qint64(text.size());
  return QByteArray::fromStdString(text);
}

// A member's whole text: a text as it is, a number or flag in its written form, else empty.
QString WholeMemberText(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return QString();
  if (!it->is_string()) return it->is_number() || it->is_boolean() ? QString::fromStdString(it->dump()) : QString();
  return QString::fromStdString(it->get_ref<const std::string&>());
}

// Each text member of meta.json, with the record's field and the most characters shown of it.
struct MetaTextMember {
  const char* key;
  QString PluginResource::*field;
  qsizetype longest;
};
constexpr MetaTextMember kMetaTextMembers[] = {
    {"author", &PluginResource::author, PluginResource::kLongestMetaLine},
    {"brief", &PluginResource::brief, PluginResource::kLongestMetaLine},
    {"class", &PluginResource::className, PluginResource::kLongestMetaLine},
    {"date", &PluginResource::date, PluginResource::kLongestMetaLine},
    {"description", &PluginResource::description, PluginResource::kLongestMetaDescription},
    {"email", &PluginResource::email, PluginResource::kLongestMetaLine},
    {"version", &PluginResource::version, PluginResource::kLongestMetaLine},
    {"web", &PluginResource::web, PluginResource::kLongestMetaLine},
};

Json ToArray(const PluginResource::JsonList& list) {
  Json array = Json::array();
  for (const Json& entry : list) array.push_back(entry);
  return array;
}

bool ListsEqual(const PluginResource::JsonList& a, const PluginResource::JsonList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!DictionaryExtensions::DeepEqual(a[i], b[i])) return false;
  return true;
}

// The list members of meta.json.
constexpr PluginResource::JsonList PluginResource::*kMetaLists[] = {
    &PluginResource::exports, &PluginResource::handlers, &PluginResource::instanceExports,
    &PluginResource::instanceHandlers, &PluginResource::settings};

// Runs `work` on the plugin's file readers when its turn in the queue comes, and what it answers
// on the interface thread afterwards; the queue waits for it meanwhile, so what comes after it
// (the end of a listing, which counts the plugins loaded) sees it done.
class PluginFileReading : public AsyncItem {
 public:
  using Work = std::function<std::function<void()>()>;
  PluginFileReading(QString description, Work work) : mDescription(std::move(description)), mWork(std::move(work)) {}
  QString Description() const override { return mDescription; }
  bool Execute() override {
    mWatcher = std::make_unique<QFutureWatcher<std::function<void()>>>();
    QObject::connect(mWatcher.get(), &QFutureWatcherBase::finished, mWatcher.get(), [this] {
      const std::function<void()> take = mWatcher->result();
      mWatcher.release()->deleteLater();  // not from within its own signal
      Finish(take);                       // the window may free this item here
    });
    mWatcher->setFuture(QtConcurrent::run(&PluginResource::FileReaders(), mWork));
    return true;
  }

 private:
  const QString mDescription;
  const Work mWork;
  std::unique_ptr<QFutureWatcher<std::function<void()>>> mWatcher;
};

// Stores the instance file of the instances `held`, its text made on the plugin's file readers
// when the item's turn comes (at its bounds tens of megabytes, a fifth of a second of formatting),
// and sent only within ProjectBounds::kMaxInstanceFileBytes.
class PluginInstancesStore : public AsyncItem {
 public:
  using Done = std::function<void(qint64 result, const QString& refusal)>;
  PluginInstancesStore(QString path, std::shared_ptr<const Held> held, Done done)
      : mPath(std::move(path)), mHeld(std::move(held)), mDone(std::move(done)) {}
  QString Description() const override { return QStringLiteral("Store ") + mPath; }
  bool Modifies() const override { return true; }
  bool Execute() override {
    mWatcher = std::make_unique<QFutureWatcher<QByteArray>>();
    QObject::connect(mWatcher.get(), &QFutureWatcherBase::finished, mWatcher.get(), [this] {
      const QByteArray text = mWatcher->result();
      mWatcher.release()->deleteLater();  // not from within its own signal
      Send(text);                         // the window may free this item here
    });
    mWatcher->setFuture(QtConcurrent::run(&PluginResource::FileReaders(),
                                          [held = mHeld] { return InstanceFileText(WholeInstances(*held)); }));
    return true;
  }
  void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override { Report(kResultSuccess, QString()); }
  void FILE_ReceiveError(qint64 code, const QString&, const QVariant&) override {
    Report(FailureCode(code), QString());
  }

 private:
  void Send(const QByteArray& text) {
    if (const QString refusal = InstancesRefusal(text.size()); !refusal.isEmpty()) {
      DebugExtensions::Log(mPath + QStringLiteral(" is not stored. ") + refusal);
      Report(ListenerErrors::kNotHandedOver, refusal);
      return;
    }
    ShowFolder* show = folder();
    RequestStarted(show && show->RequestStoreFile(mPath, text, this, QVariant()), mPath, QVariant());
  }
  void Report(qint64 result, const QString& refusal) {
    Finish([&] {
      if (mDone) mDone(result, refusal);
    });
  }

  const QString mPath;
  const std::shared_ptr<const Held> mHeld;
  const Done mDone;
  std::unique_ptr<QFutureWatcher<QByteArray>> mWatcher;
};

// The instance file as a read brings it: no more than a byte past its bound, so that a file far
// past it is refused once that byte has come, never fetched and held whole.
class InstanceFileImage : public Resource {
 public:
  explicit InstanceFileImage(QString path) : mPath(std::move(path)) {}
  QString FileExtension() const override { return QStringLiteral(".conf"); }
  QString Path() const override { return mPath; }
  std::optional<ByteRange> Range() const override { return ByteRange{0, ProjectBounds::kMaxInstanceFileBytes + 1}; }
  QByteArray bytes;

 protected:
  void DecodeImage(const QByteArray& image) override { bytes = image; }

 private:
  const QString mPath;
};

// Reads the instance file within its bound when its turn comes; `read` gets its bytes, empty when
// the read failed (a plugin without instances has no such file).
class PluginInstancesLoad : public AsyncItem {
 public:
  using Read = std::function<void(const QByteArray& bytes)>;
  PluginInstancesLoad(QString path, Read read)
      : mImage(std::make_shared<InstanceFileImage>(std::move(path))), mRead(std::move(read)) {}
  QString Description() const override { return QStringLiteral("Load ") + mImage->Path(); }
  bool Execute() override {
    ShowFolder* show = folder();
    return RequestStarted(show && show->RequestLoadResource(mImage, this, QVariant()), mImage->Path(), QVariant());
  }
  void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override { Report(mImage->bytes); }
  void FILE_ReceiveError(qint64, const QString&, const QVariant&) override { Report(QByteArray()); }

 private:
  void Report(const QByteArray& bytes) {
    Finish([&] {
      if (mRead) mRead(bytes);
    });
  }

  const std::shared_ptr<InstanceFileImage> mImage;
  const Read mRead;
};
}  // namespace

PluginResource::PluginResource(EditorWindow& editorWindow) : Resource(editorWindow) {}

std::shared_ptr<Resource> PluginResource::NewInstance() const {
  return std::make_shared<PluginResource>(*mEditorWindow);
}

void PluginResource::CopyMetaFrom(const PluginResource& other) {
  author = other.author;
  brief = other.brief;
  className = other.className;
  date = other.date;
  description = other.description;
  email = other.email;
  service = other.service;
  version = other.version;
  web = other.web;
  exports = other.exports;
  handlers = other.handlers;
  instanceExports = other.instanceExports;
  instanceHandlers = other.instanceHandlers;
  settings = other.settings;
  wholeTexts = other.wholeTexts;
  metaError = other.metaError;
}

QString PluginResource::SettingsRefusal(qsizetype count) {
  if (count <= kMostSettings) return QString();
  return QStringLiteral("It declares %1 settings; a plugin has at most %2.").arg(count).arg(kMostSettings);
}

QString PluginResource::WholeText(QString PluginResource::*field) const {
  for (const MetaTextMember& member : kMetaTextMembers) {
    if (member.field != field) continue;
    const QString shown = this->*field;
    const auto whole = wholeTexts.constFind(QByteArray(member.key));
    // A field the user changed is stored as typed; one still showing the cut form, as the file had it.
    return whole != wholeTexts.constEnd() && StringExtensions::CutText(*whole, member.longest) == shown ? *whole : shown;
  }
  return this->*field;
}

std::shared_ptr<Resource> PluginResource::Clone() const {
  const auto copy = std::static_pointer_cast<PluginResource>(Resource::Clone());
  copy->CopyFieldsFrom(*this);
  copy->instances = DictionaryExtensions::DeepClone(instances);
  return copy;
}

std::shared_ptr<PluginResource> PluginResource::SnapshotWith(std::shared_ptr<const HeldInstances> held) const {
  const auto copy = std::static_pointer_cast<PluginResource>(Resource::Clone());
  copy->CopyFieldsFrom(*this);
  copy->mHeldInstances = std::move(held);
  return copy;
}

void PluginResource::CopyFieldsFrom(const PluginResource& other) {
  name = other.name;
  CopyMetaFrom(other);
  instancesError = other.instancesError;
  code = other.code;
  info = other.info;
  icon = other.icon;
}

bool PluginResource::TakeUntypedFrom(const Resource& before, const Resource& now) {
  const auto& was = static_cast<const PluginResource&>(before);
  const auto& is = static_cast<const PluginResource&>(now);
  bool changed = false;
  if (HoldInstances(instances, was.mHeldInstances.get(), nullptr) &&
      !DictionaryExtensions::DeepEqual(instances, is.instances)) {
    instances = DictionaryExtensions::DeepClone(is.instances);
    instancesError = is.instancesError;
    changed = true;
  }
  // meta.json member by member, as a function's fields; a text by the whole form it stands for,
  // so that a change past where it is shown cut is one.
  for (const MetaTextMember& member : kMetaTextMembers) {
    QString whole = WholeText(member.field);
    if (!TakeUntyped(whole, was.WholeText(member.field), is.WholeText(member.field))) continue;
    this->*member.field = is.*member.field;
    const QByteArray key(member.key);
    if (const auto isWhole = is.wholeTexts.constFind(key); isWhole != is.wholeTexts.constEnd())
      wholeTexts.insert(key, *isWhole);
    else
      wholeTexts.remove(key);
    changed = true;
  }
  // A file read in part holds the lists after the one it stopped at empty: none is taken.
  if (is.metaError.isEmpty())
    for (JsonList PluginResource::*list : kMetaLists)
      changed |= TakeUntyped(this->*list, was.*list, is.*list, ListsEqual);
  changed |= TakeUntyped(service, was.service, is.service);
  changed |= TakeUntyped(metaError, was.metaError, is.metaError);
  changed |= TakeUntyped(code, was.code, is.code);
  changed |= TakeUntyped(info, was.info, is.info);
  changed |= TakeUntyped(icon, was.icon, is.icon);
  return changed;
}

void PluginResource::TakeReadCopy(Resource& read) {
  Resource::TakeReadCopy(read);
  auto& plugin = static_cast<PluginResource&>(read);
  CopyFieldsFrom(plugin);
  instances = std::move(plugin.instances);
}

QThreadPool& PluginResource::FileReaders() {
  static QThreadPool& readers = UnwaitedWork::NewPool();
  return readers;
}

QString PluginResource::InstanceFilePath() const {
  return StringExtensions::PathStripTrailingSlash(directory) + QStringLiteral(".conf");
}

void PluginResource::Load(ResourceLoadedDelegate delegate) {
  Resource::Load(std::move(delegate));
  const std::weak_ptr<PluginResource*> weak = mSelf;
  // Each reader runs with the record while it lives; a failed load arrives as empty data.
  auto queueLoad = [&](const QString& path, std::function<void(PluginResource&, const QByteArray&)> read) {
    mEditorWindow->AsyncAdd(AsyncItem::LoadFile(
        path,
        [weak, read](const QString&, const QByteArray& data, const QVariant&, qint64) {
          if (const auto self = weak.lock()) read(**self, data);
        },
        QVariant()));
  };
  // The JSON files are kept as they come and read off the interface thread after the last.
  struct Files {
    QByteArray config;
    QByteArray meta;
  };
  const auto files = std::make_shared<Files>();
  mEditorWindow->AsyncAdd(std::make_shared<PluginInstancesLoad>(
      InstanceFilePath(), [files](const QByteArray& data) { files->config = data; }));
  queueLoad(directory + QStringLiteral("meta.json"),
            [files](PluginResource&, const QByteArray& data) { files->meta = data; });
  queueLoad(directory + QStringLiteral("plugin.js"),
            [](PluginResource& r, const QByteArray& data) { r.code = QString::fromUtf8(data); });
  queueLoad(directory + QStringLiteral("readme.md"),
            [](PluginResource& r, const QByteArray& data) { r.info = QString::fromUtf8(data); });
  queueLoad(directory + QStringLiteral("icon.png"), [](PluginResource& r, const QByteArray& data) {
    if (!data.isEmpty()) r.icon = data;
  });
  mEditorWindow->AsyncAdd(
      std::make_shared<PluginFileReading>(
          QStringLiteral("Read %1 and %2meta.json").arg(InstanceFilePath(), directory),
          [files, weak]() -> std::function<void()> {
            struct Read {
              JsonFile config;
              JsonFile meta;
            };
            const auto read = std::make_shared<Read>(
                Read{ReadJsonFile(std::exchange(files->config, {}), true), ReadJsonFile(std::exchange(files->meta, {}), false)});
            // Taken on the interface thread; the snapshot gets the copy made here.
            return [read, weak] {
              const auto self = weak.lock();
              if (!self) return;
              PluginResource& r = **self;
              const bool instancesRead = r.TakeConfig(read->config);
              r.TakeMeta(read->meta);
              r.valid = true;
              if (r.mResourceLoadedDelegate) r.mResourceLoadedDelegate(r);
              r.mOriginal = r.SnapshotWith(instancesRead ? std::move(read->config.instancesHeld) : HeldAnew(r.instances));
            };
          }));
}

PluginResource::JsonFile PluginResource::ReadJsonFile(QByteArrayView data, bool instanceFile) {
  JsonFile file;
  file.empty = data.isEmpty();
  if (instanceFile)
    if (data.size() > ProjectBounds::kMaxInstanceFileBytes) {
      // The read stops a byte past the bound: the file holds at least that much.
      file.error = QStringLiteral("It holds more than the %1 MB a plugin's instance file may have.")
                       .arg(ProjectBounds::kMaxInstanceFileBytes >> 20);
      return file;
    }
  file.object = JsonReading::ParseObject(data, &file.error);
  if (!instanceFile || !file.object.is_object()) return file;
  const auto it = file.object.find("instances");
  // Counted as a store counts them: instances read are instances that can be stored (numbers in
  // a file's own notation may take more room written again).
  if (it != file.object.end() && it->is_object())
    if (QString refusal = InstancesRefusal(qint64(CompactInstanceFile(*it).size())); !refusal.isEmpty()) {
      file.error = std::move(refusal);
      file.object = Json();
      return file;
    }
  // A file without instances holds none: held as such, so its record is no change of it.
  file.instancesHeld = HeldAnew(it != file.object.end() ? *it : Json());
  return file;
}

bool PluginResource::TakeConfig(JsonFile& file) {
  // A load that found no file arrives empty: there are no instances to keep.
  if (file.object.is_null()) {
    if (!file.empty) JsonReading::LogRefusal(InstanceFilePath(), file.error);
    instancesError = file.empty ? QString() : file.error;
    return false;
  }
  const auto it = file.object.find("instances");
  if (it != file.object.end() && !it->is_object()) {
    instancesError = QStringLiteral("Its \"instances\" member holds no JSON object.");
    DebugExtensions::Log(InstanceFilePath() + QStringLiteral(" is not read. ") + instancesError);
    return false;
  }
  instancesError.clear();
  instances = it == file.object.end() ? Json() : std::move(*it);
  return true;
}

void PluginResource::ReadConfig(const QByteArray& data) {
  JsonFile file = ReadJsonFile(data, true);
  // Reloaded instances are no change. A snapshot anew: a store under way still reads the one it took.
  if (TakeConfig(file))
    if (const std::shared_ptr<PluginResource> original = mOriginalResource())
      mOriginal = original->SnapshotWith(std::move(file.instancesHeld));
}

void PluginResource::TakeMeta(JsonFile& file) {
  const QString path = directory + QStringLiteral("meta.json");
  if (!file.empty && !file.error.isEmpty()) JsonReading::LogRefusal(path, file.error);
  metaError = file.error;
  Json& object = file.object;
  if (object.is_null()) return;
  // Refused before anything changes: the form of so many settings would hold the interface.
  if (const auto declared = object.find("settings"); declared != object.end() && declared->is_array()) {
    metaError = SettingsRefusal(qsizetype(declared->size()));
    if (!metaError.isEmpty()) {
      DebugExtensions::Log(path + QStringLiteral(" is not read. ") + metaError);
      return;
    }
  }
  wholeTexts.clear();
  for (const MetaTextMember& member : kMetaTextMembers) {
    const QString whole = WholeMemberText(object, member.key);
    this->*member.field = StringExtensions::CutText(whole, member.longest);
    if (whole.size() > member.longest) wholeTexts.insert(QByteArray(member.key), whole);
  }
  const auto serviceMember = object.find("service");
  service = serviceMember != object.end() && serviceMember->is_boolean() && serviceMember->get<bool>();
  const std::pair<const char*, JsonList*> lists[] = {{"exports", &exports},
                                                     {"handlers", &handlers},
                                                     {"instanceExports", &instanceExports},
                                                     {"instanceHandlers", &instanceHandlers},
                                                     {"settings", &settings}};
  for (const auto& [key, list] : lists) {
    const auto it = object.find(key);
    if (it == object.end()) continue;
    list->clear();
    // Said, so that a reading under edits takes none of the lists from a file read in part.
    if (!it->is_array()) {
      metaError = QStringLiteral("Its \"%1\" member holds no JSON array.").arg(QLatin1String(key));
      return;
    }
    for (Json& entry : *it) {
      if (!entry.is_object()) {
        metaError = QStringLiteral("Its \"%1\" member holds an entry that is no JSON object.").arg(QLatin1String(key));
        return;
      }
      list->append(std::move(entry));
    }
  }
}

void PluginResource::ReadMeta(const QByteArray& data) {
  JsonFile file = ReadJsonFile(data, false);
  TakeMeta(file);
}

QByteArray PluginResource::MetaText() const {
  Json meta = Json::object();
  meta["author"] = WholeText(&PluginResource::author).toStdString();
  meta["brief"] = WholeText(&PluginResource::brief).toStdString();
  if (service) meta["class"] = WholeText(&PluginResource::className).toStdString();
  meta["date"] = WholeText(&PluginResource::date).toStdString();
  meta["description"] = WholeText(&PluginResource::description).toStdString();
  meta["email"] = WholeText(&PluginResource::email).toStdString();
  meta["exports"] = ToArray(exports);
  meta["handlers"] = ToArray(handlers);
  meta["instanceExports"] = ToArray(instanceExports);
  meta["instanceHandlers"] = ToArray(instanceHandlers);
  meta["service"] = service;
  meta["settings"] = ToArray(settings);
  meta["version"] = WholeText(&PluginResource::version).toStdString();
  meta["web"] = WholeText(&PluginResource::web).toStdString();
  return QByteArray::fromStdString(meta.dump(4));
}

QByteArray PluginResource::InstancesText() const { return InstanceFileText(instances); }

qint64 PluginResource::InstancesFormattedOnInterfaceThread() { return gInstancesFormattedOnInterfaceThread; }

qint64 PluginResource::InstanceValuesCopiedOnInterfaceThread() { return gInstanceValuesCopiedOnInterfaceThread; }

QString PluginResource::InstanceFileBeyondBound(qint64 bytes) {
  if (bytes <= ProjectBounds::kMaxInstanceFileBytes) return QString();
  const auto megabytes = [](qint64 n) { return QString::number((n + (1 << 20) - 1) >> 20); };
  return QStringLiteral("%1 MB, more than the %2 MB a plugin's instance file may have")
      .arg(megabytes(bytes), megabytes(ProjectBounds::kMaxInstanceFileBytes));
}

bool PluginResource::IsCodeChanged() const {
  const std::shared_ptr<PluginResource> original = mOriginalResource();
  return original && code != original->code;
}

bool PluginResource::IsInfoChanged() const {
  const std::shared_ptr<PluginResource> original = mOriginalResource();
  return original && info != original->info;
}

bool PluginResource::IsMetaChanged() const {
  const std::shared_ptr<PluginResource> original = mOriginalResource();
  return original && MetaDiffers(*original);
}

bool PluginResource::MetaDiffers(const PluginResource& other) const {
  const PluginResource* const o = &other;
  return author != o->author || brief != o->brief || className != o->className || date != o->date ||
         description != o->description || email != o->email || !ListsEqual(exports, o->exports) ||
         !ListsEqual(handlers, o->handlers) || !ListsEqual(instanceExports, o->instanceExports) ||
         !ListsEqual(instanceHandlers, o->instanceHandlers) || !ListsEqual(settings, o->settings) ||
         service != o->service || version != o->version || web != o->web;
}

bool PluginResource::IsInstancesChanged() const {
  const std::shared_ptr<PluginResource> original = mOriginalResource();
  return original && !HoldInstances(instances, original->mHeldInstances.get(), nullptr);
}

bool PluginResource::Touched() const {
  if (Resource::Touched()) return true;
  return IsInstancesChanged() || IsMetaChanged() || IsCodeChanged() || IsInfoChanged();
}

void PluginResource::Store(StoredDelegate done) {
  const std::shared_ptr<PluginResource> previous = mOriginalResource();
  // Never loaded: nothing to compare with, nothing known to write.
  if (!previous) {
    if (done) done(AsyncItem::kResultSuccess, QString());
    return;
  }
  // The instances compared and held in one walk: only those changed since the last snapshot are copied.
  auto held = std::make_shared<HeldInstances>();
  const bool instancesChanged = !HoldInstances(instances, previous->mHeldInstances.get(), held.get());
  const bool metaChanged = IsMetaChanged();
  const bool codeChanged = IsCodeChanged();
  const bool infoChanged = IsInfoChanged();
  // The file about to be written is the record's own: what kept the old one from being read no
  // longer holds.
  if (metaChanged) metaError.clear();
  const std::shared_ptr<PluginResource> snapshot = SnapshotWith(std::move(held));
  mOriginal = snapshot;
  // The stores end in the order they were queued: the last one tells how they all went.
  struct Outcome {
    int left = 0;
    qint64 result = AsyncItem::kResultSuccess;
    QString refusal;
    StoredDelegate done;
  };
  const auto outcome = std::make_shared<Outcome>();
  outcome->left = int(instancesChanged) + int(metaChanged) + int(codeChanged) + int(infoChanged);
  if (outcome->left == 0) {
    if (done) done(AsyncItem::kResultSuccess, QString());
    return;
  }
  outcome->done = std::move(done);
  // A file whose store fails gets its part of the snapshot back from before, so that the record
  // shows the edits as unsaved again.
  enum Part { kInstances, kMeta, kCode, kInfo };
  const auto stored = [snapshot, previous, outcome](Part part, qint64 result, const QString& refusal) {
    if (result != AsyncItem::kResultSuccess) {
      switch (part) {
        case kInstances:
          snapshot->mHeldInstances = previous->mHeldInstances;
          break;
        case kMeta:
          snapshot->CopyMetaFrom(*previous);
          break;
        case kCode:
          snapshot->code = previous->code;
          break;
        case kInfo:
          snapshot->info = previous->info;
          break;
      }
      if (outcome->result == AsyncItem::kResultSuccess) {
        outcome->result = result;
        outcome->refusal = refusal;
      }
    }
    if (--outcome->left == 0 && outcome->done) std::exchange(outcome->done, nullptr)(outcome->result, outcome->refusal);
  };
  auto queueStore = [&](const QString& path, const QByteArray& data, Part part) {
    mEditorWindow->AsyncAdd(AsyncItem::StoreFile(
        path, data, QVariant(),
        [stored, part](const QString&, qint64 result, const QVariant&) { stored(part, result, QString()); }));
  };
  if (instancesChanged)
    mEditorWindow->AsyncAdd(std::make_shared<PluginInstancesStore>(
        InstanceFilePath(), snapshot->mHeldInstances,
        [stored](qint64 result, const QString& refusal) { stored(kInstances, result, refusal); }));
  if (metaChanged) queueStore(directory + QStringLiteral("meta.json"), MetaText(), kMeta);
  if (codeChanged) queueStore(directory + QStringLiteral("plugin.js"), code.toUtf8(), kCode);
  if (infoChanged) queueStore(directory + QStringLiteral("readme.md"), info.toUtf8(), kInfo);
}

void PluginResource::Revert() {
  const std::shared_ptr<PluginResource> original = mOriginalResource();
  if (!original) return;
  Resource::Revert();
  CopyMetaFrom(*original);
  code = original->code;
  info = original->info;
  icon = original->icon;
  instances = original->mHeldInstances ? WholeInstances(*original->mHeldInstances) : Json();
}

void PluginResource::Delete() {
  // What is not there (a plugin without instances has no instance file) is as good as deleted; the
  // folder's failure is the one told, as it keeps the plugin listed.
  const auto gone = [](qint64 result) {
    return result == ListenerErrors::kNotFound ? AsyncItem::kResultSuccess : result;
  };
  auto folder = std::make_shared<qint64>(AsyncItem::kResultSuccess);
  mEditorWindow->AsyncAdd(AsyncItem::DeleteFile(
      Path(), QVariant(), [folder, gone](const QString&, qint64 result, const QVariant&) { *folder = gone(result); }));
  mEditorWindow->AsyncAdd(AsyncItem::DeleteFile(
      InstanceFilePath(), QVariant(),
      [folder, gone, done = std::exchange(deleteDone, nullptr)](const QString&, qint64 result, const QVariant&) {
        if (done) done(*folder != AsyncItem::kResultSuccess ? *folder : gone(result));
      }));
}

void PluginResource::setOriginalResource(const std::shared_ptr<PluginResource>& original) {
  if (original && !original->mHeldInstances)
    original->mHeldInstances = HeldAnew(std::exchange(original->instances, Json()));
  mOriginal = original;
}

std::shared_ptr<PluginResource> PluginResource::mOriginalResource() const {
  return std::dynamic_pointer_cast<PluginResource>(mOriginal);
}

PluginResourceManager::PluginResourceManager(EditorWindow& editorWindow)
    : ResourceManager(editorWindow, QStringLiteral("plugins/")) {}

int PluginResourceManager::CompareResources(const Resource& a, const Resource& b) const {
  return static_cast<const PluginResource&>(a).name.compare(static_cast<const PluginResource&>(b).name,
                                                            Qt::CaseSensitive);
}

std::shared_ptr<Resource> PluginResourceManager::CreateResource(const QString& name, const QDateTime& modified, qint64,
                                                                bool isDirectory) {
  if (!isDirectory) return nullptr;
  const QString folder = name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name;
  // The name becomes a path that is stored to and deleted: it must be one folder inside "plugins/",
  // no longer than a folder's name may be (a listing may claim megabytes, which the page would
  // lay out).
  constexpr qsizetype kLongestPluginFolderName = 255;  // bytes
  if (folder.isEmpty() || folder == QStringLiteral(".") || folder == QStringLiteral("..") ||
      folder.contains(QLatin1Char('/')) || folder.contains(QLatin1Char('\\')) ||
      folder.size() > kLongestPluginFolderName || folder.toUtf8().size() > kLongestPluginFolderName)
    return nullptr;
  auto plugin = std::make_shared<PluginResource>(editorWindow());
  plugin->name = folder;
  plugin->directory = directory() + folder + QLatin1Char('/');
  plugin->resModified = modified;
  return plugin;
}
