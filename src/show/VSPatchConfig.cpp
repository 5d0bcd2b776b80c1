#include "VSPatchConfig.h"

#include <QPointer>
#include <memory>

#include "AsyncItem.h"
#include "EditorWindow.h"
#include "NumberNotations.h"
#include "ShowConfig.h"
#include "ShowValueNotations.h"
#include "StringHelpers.h"
#include "transport/ListenerErrors.h"

namespace {
QString EntryPath(qint64 index) { return QStringLiteral("patch,%1").arg(index); }
const QString kPatchFixtureKey = QStringLiteral("fixture");
const QString kPatchChannelKey = QStringLiteral("channel");
}  // namespace

VSPatchConfig::VSPatchConfig(EditorWindow* editorWindow, QObject* parent)
    : QObject(parent), mConfig(std::make_shared<LibConfig::Config>()), mEditorWindow(editorWindow) {}

void VSPatchConfig::LoadConfig() {
  // The queue may outlive this object; its delegate must not reach a destroyed one.
  QPointer<VSPatchConfig> self(this);
  mEditorWindow->AsyncAdd(AsyncItem::LoadFile(
      kPatchPath,
      [self](const QString& path, const QByteArray& data, const QVariant& userData, qint64 resultCode) {
        if (self) self->LoadFileCallback(path, data, userData, resultCode);
      },
      QVariant()));
}

void VSPatchConfig::LoadFileCallback(const QString&, const QByteArray& data, const QVariant&, qint64 resultCode) {
  // A file that does not exist is a show without a patch yet.
  if (resultCode != AsyncItem::kResultSuccess && resultCode != ListenerErrors::kNotFound) {
    emit ConfigError(resultCode);
    return;
  }
  // A missing file reads as an empty patch.
  LibConfig::ParsedText<LibConfig::Config> parsed =
      LibConfig::ParseText(resultCode == AsyncItem::kResultSuccess ? data : QByteArray(), kPatchPath);
  if (!parsed.tree) {
    emit ConfigError(ListenerErrors::kCouldNotParse);
    return;
  }
  mConfig = std::move(parsed.tree);
  mRead = true;
  emit ConfigLoaded();
}

bool VSPatchConfig::StoreConfig() {
  if (!mRead) return false;
  QPointer<VSPatchConfig> self(this);
  // The store's outcome, handed from its delegate to the callback item queued behind it.
  auto result = std::make_shared<qint64>(AsyncItem::kResultSuccess);
  mEditorWindow->AsyncAdd(
      AsyncItem::StoreFile(kPatchPath, mConfig->StringValue(0), QVariant(),
                           [result](const QString&, qint64 code, const QVariant&) { *result = code; }));
  mEditorWindow->AsyncAdd(AsyncItem::Callback(
      [self, result](const QVariant&) {
        if (self) self->StoreFinishedCallback(*result);
      },
      QVariant()));
  return true;
}

void VSPatchConfig::StoreFinishedCallback(qint64 result) { emit ConfigStored(result); }

qint64 VSPatchConfig::PatchedFixtureCount() const {
  const LibConfig::ConfigRef patch = mConfig->GetConfigValue(QStringLiteral("patch"));
  return patch ? patch->listCount() : 0;
}

std::optional<PatchedFixture> VSPatchConfig::PatchedFixture(qint64 index) const {
  const LibConfig::ConfigRef entry = mConfig->GetConfigValue(EntryPath(index));
  if (!entry) return std::nullopt;
  ::PatchedFixture record;
  const auto number = [&entry](const QString& key, qint64& value, std::optional<QString>& outside) {
    const StringConversions::FieldNumber read =
        entry->GetFieldNumber(key, ::PatchedFixture::kLeastNumber, ::PatchedFixture::kMostNumber, std::nullopt);
    value = read.value;
    outside = read.outside;
  };
  number(kPatchFixtureKey, record.fixtureNumber, record.fixtureOutside);
  record.name = entry->GetStringValue(QStringLiteral("name"), QString());
  // Leading hexadecimal digits; none (or more than a number holds) reads as 0.
  const qint64 uuid = StringExtensions::HexValue(entry->GetStringValue(QStringLiteral("uuid"), QString()));
  record.uuid = uuid < 0 ? 0 : quint32(uuid);
  number(kPatchChannelKey, record.startChannel, record.channelOutside);
  record.index = index;
  return record;
}

void VSPatchConfig::PatchedFixture(qint64 index, const std::optional<::PatchedFixture>& record) {
  // A negative index addresses no entry; the setters would still create an empty "patch" first.
  if (index < 0) return;
  if (!record) {
    mConfig->RemoveValue(EntryPath(index));
    return;
  }
  const std::optional<::PatchedFixture> now = PatchedFixture(index);
  const QString prefix = EntryPath(index) + QLatin1Char(',');
  const auto number = [&](const QString& key, qint64 value, const std::optional<QString>& outside, qint64 nowValue,
                          const std::optional<QString>& nowOutside) {
    if (now && value == nowValue && outside == nowOutside) return;
    // A text outside the range goes back as it was read.
    if (!outside)
      mConfig->SetIntValue(prefix + key, value);
    else if (outside->isEmpty())
      mConfig->RemoveValue(prefix + key);
    else
      mConfig->SetValue(prefix + key, LibConfig::Value(outside->toUtf8()));
  };
  number(kPatchFixtureKey, record->fixtureNumber, record->fixtureOutside, now ? now->fixtureNumber : 0,
         now ? now->fixtureOutside : std::nullopt);
  number(kPatchChannelKey, record->startChannel, record->channelOutside, now ? now->startChannel : 0,
         now ? now->channelOutside : std::nullopt);
  if (!now || now->name != record->name) {
    if (record->name.isEmpty())
      mConfig->RemoveValue(prefix + QStringLiteral("name"));
    else
      mConfig->SetStringValue(prefix + QStringLiteral("name"), record->name, false);
  }
  if (!now || now->uuid != record->uuid)
    mConfig->SetStringValue(prefix + QStringLiteral("uuid"), StringConversions::Hex32(record->uuid), false);
}
