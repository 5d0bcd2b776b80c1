#include "VSPatchConfig.h"

#include <QPointer>
#include <memory>

#include "AsyncItem.h"
#include "EditorWindow.h"
#include "NumberNotations.h"
#include "ShowConfig.h"
#include "StringHelpers.h"
#include "transport/ListenerErrors.h"

namespace {
QString EntryPath(qint64 index) { return QStringLiteral("patch,%1").arg(index); }
}  // namespace

VSPatchConfig::VSPatchConfig(EditorWindow* editorWindow, QObject* parent)
    : QObject(parent), mConfig(std::make_shared<LibConfig::Config>()), mEditorWindow(editorWindow) {}

void VSPatchConfig::LoadConfig() {
  // The queue may outlive this object; its delegate must not reach a destroyed one.
  QPointer<VSPatchConfig> self(this);
  mEditorWindow->AsyncAdd(
      AsyncItem::LoadFile(
          kPatchPath,
          [self](const QString& path, const QByteArray& data, const QVariant& userData, qint64 resultCode) {
            if (self) self->LoadFileCallback(path, data, userData, resultCode);
          },
          QVariant()),
      false);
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
                           [result](const QString&, qint64 code, const QVariant&) { *result = code; }),
      false);
  mEditorWindow->AsyncAdd(AsyncItem::Callback(
                              [self, result](const QVariant&) {
                                if (self) self->StoreFinishedCallback(*result);
                              },
                              QVariant()),
                          false);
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
  record.fixtureNumber = entry->GetIntValue(QStringLiteral("fixture"), -1);
  record.name = entry->GetStringValue(QStringLiteral("name"), QString());
  // Leading hexadecimal digits; none (or more than a number holds) reads as 0.
  const qint64 uuid = StringExtensions::HexValue(entry->GetStringValue(QStringLiteral("uuid"), QString()));
  record.uuid = uuid < 0 ? 0 : quint32(uuid);
  record.startChannel = entry->GetIntValue(QStringLiteral("channel"), -1);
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
  const QString prefix = EntryPath(index) + QLatin1Char(',');
  mConfig->SetIntValue(prefix + QStringLiteral("fixture"), record->fixtureNumber);
  mConfig->SetIntValue(prefix + QStringLiteral("channel"), record->startChannel);
  if (record->name.isEmpty())
    mConfig->RemoveValue(prefix + QStringLiteral("name"));
  else
    mConfig->SetStringValue(prefix + QStringLiteral("name"), record->name, false);
  mConfig->SetStringValue(prefix + QStringLiteral("uuid"), StringConversions::Hex32(record->uuid), false);
}
