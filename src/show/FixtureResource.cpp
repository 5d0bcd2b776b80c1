#include "FixtureResource.h"

#include <QFile>
#include <utility>

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "DictionaryExtensions.h"
#include "EditorWindow.h"
#include "GDTFHelpers.h"
#include "JsonReading.h"
#include "RuntimeException.h"
#include "StringHelpers.h"

namespace {
// The hexadecimal digits at the start of the text; no digit reads 0; only the low 32 bits count.
quint32 LeadingHex32(const QString& text) {
  quint32 value = 0;
  for (const QChar c : text) {
    const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
    if (digit < 0) break;
    value = (value << 4) | static_cast<quint32>(digit);
  }
  return value;
}

// A wheel image name from a definition becomes a file name in two folders: it must stay in them.
bool SafeMediaName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         name != QStringLiteral("..") && name != QStringLiteral(".");
}
}  // namespace

FixtureResource::FixtureResource(EditorWindow& editorWindow) : Resource(editorWindow) {}

std::shared_ptr<Resource> FixtureResource::NewInstance() const {
  return std::make_shared<FixtureResource>(*mEditorWindow);
}

std::shared_ptr<Resource> FixtureResource::Clone() const {
  const std::shared_ptr<Resource> copy = Resource::Clone();
  auto& fixture = static_cast<FixtureResource&>(*copy);
  fixture.uuid = uuid;
  fixture.json = DictionaryExtensions::DeepClone(json);
  return copy;
}

void FixtureResource::TakeReadCopy(Resource& read) {
  Resource::TakeReadCopy(read);
  auto& fixture = static_cast<FixtureResource&>(read);
  uuid = fixture.uuid;
  json = std::move(fixture.json);
}

bool FixtureResource::TakeUntypedFrom(const Resource& before, const Resource& now) {
  const auto& was = static_cast<const FixtureResource&>(before);
  const auto& is = static_cast<const FixtureResource&>(now);
  const auto jsonEqual = [](const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    return DictionaryExtensions::DeepEqual(a, b);
  };
  const bool uuidTaken = TakeUntyped(uuid, was.uuid, is.uuid);
  return TakeUntyped(json, was.json, is.json, jsonEqual) || uuidTaken;
}

void FixtureResource::Delete() {
  AsyncItem::DeleteFileDelegate report;
  if (std::function<void(qint64)> done = std::exchange(deleteDone, nullptr))
    report = [done](const QString&, qint64 result, const QVariant&) { done(result); };
  mEditorWindow->AsyncAdd(AsyncItem::DeleteFile(StringExtensions::PathDir(Path()), QVariant(), report));
}

void FixtureResource::Load(ResourceLoadedDelegate delegate) {
  Resource::Load(std::move(delegate));
  mEditorWindow->AsyncAdd(AsyncItem::LoadFile(
      Path(),
      [weak = std::weak_ptr<FixtureResource*>(mSelf)](const QString&, const QByteArray& data, const QVariant&, qint64) {
        const auto self = weak.lock();
        if (!self) return;
        FixtureResource& record = **self;
        bool uuidRead = false;
        if (record.ReadJSON(data, &uuidRead) && uuidRead) {
          record.valid = true;
          record.TakeSnapshot();
        }
        if (record.mResourceLoadedDelegate) record.mResourceLoadedDelegate(record);
      },
      QVariant()));
}

bool FixtureResource::ReadJSON(const QByteArray& data, bool* uuidRead) {
  *uuidRead = false;
  nlohmann::ordered_json object = JsonReading::ReadObject(data, Path());
  if (object.is_null()) return false;
  json = std::move(object);
  const auto it = json.find("uuid");
  if (it == json.end()) return true;
  QString text;
  if (it->is_string())
    text = QString::fromStdString(it->get<std::string>());
  else if (it->is_number())
    text = QString::fromStdString(it->dump());
  uuid = LeadingHex32(text);
  *uuidRead = true;
  return true;
}

bool FixtureResource::Touched() const {
  if (Resource::Touched()) return true;
  const std::shared_ptr<FixtureResource> original = mOriginalResource();
  return !original || uuid != original->uuid || !DictionaryExtensions::DeepEqual(json, original->json);
}

void FixtureResource::Store() {
  if (!Touched()) {
    TakeSnapshot();
    return;
  }
  if (!json.is_object()) {
    DebugExtensions::Log(QStringLiteral("Fixture profile without description not stored: ") + Path());
    return;
  }
  QByteArray profile;
  try {
    profile = GDTFHelpers::MakeCFGFromJSON(json)->StringValue(0);
  } catch (const RuntimeException& error) {
    // Half a profile folder would be worse than none: nothing is written, the edits stay unsaved.
    DebugExtensions::Log(QStringLiteral("Fixture profile not stored: ") + error.Message());
    return;
  }
  const QString path = Path();
  const QString folder = StringExtensions::PathDir(path);
  auto queueStore = [this](const QString& dstPath, const QByteArray& data) {
    mEditorWindow->AsyncAdd(AsyncItem::StoreFile(dstPath, data, QVariant(), storeDelegate));
  };
  queueStore(path, QByteArray::fromStdString(GDTFHelpers::DescriptionText(json, -1)));
  queueStore(folder + StringExtensions::PathFileNoExtension(path) + QStringLiteral(".cfg"), profile);
  for (const QString& media : std::as_const(mediaList)) {
    if (!SafeMediaName(media) || sourceDirectory.isEmpty()) continue;
    QFile image(sourceDirectory + QStringLiteral("/wheels/") + media + QStringLiteral(".png"));
    if (!image.open(QIODevice::ReadOnly)) continue;
    queueStore(folder + media + QStringLiteral(".png"), image.readAll());
  }
  TakeSnapshot();
}

void FixtureResource::Revert() {
  const std::shared_ptr<FixtureResource> original = mOriginalResource();
  if (!original) return;
  Resource::Revert();
  uuid = original->uuid;
  json = DictionaryExtensions::DeepClone(original->json);
}

std::shared_ptr<FixtureResource> FixtureResource::mOriginalResource() const {
  return std::dynamic_pointer_cast<FixtureResource>(mOriginal);
}

void FixtureResource::TakeSnapshot() { mOriginal = Clone(); }

FixtureResourceManager::FixtureResourceManager(EditorWindow& editorWindow)
    : ResourceManager(editorWindow, QStringLiteral("fixtures/")) {}

int FixtureResourceManager::CompareResources(const Resource& a, const Resource& b) const {
  const quint32 left = static_cast<const FixtureResource&>(a).uuid;
  const quint32 right = static_cast<const FixtureResource&>(b).uuid;
  return left < right ? -1 : left > right ? 1 : 0;
}

std::shared_ptr<Resource> FixtureResourceManager::CreateResource(const QString& name, const QDateTime& modified, qint64,
                                                                 bool isDirectory) {
  if (!isDirectory) return nullptr;
  const QString leaf = StringExtensions::PathLeaf(name);
  if (leaf.size() != 8 || LeadingHex32(leaf) == 0) return nullptr;
  auto fixture = std::make_shared<FixtureResource>(editorWindow());
  fixture->resName = leaf;
  fixture->directory = directory() + leaf + QLatin1Char('/');
  fixture->resModified = modified;
  return fixture;
}

std::shared_ptr<FixtureResource> FixtureResourceManager::FixtureWithUUID(quint32 uuid) const {
  for (const std::shared_ptr<Resource>& resource : List()) {
    auto fixture = std::dynamic_pointer_cast<FixtureResource>(resource);
    if (fixture && fixture->uuid == uuid) return fixture;
  }
  return nullptr;
}

QString FixtureResourceManager::ListedPath(const Resource& resource) const { return resource.directory; }
