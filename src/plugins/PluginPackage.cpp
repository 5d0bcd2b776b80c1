#include "PluginPackage.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <nlohmann/json.hpp>
#include <optional>

#include "DebugExtensions.h"
#include "JsonReading.h"
#include "NumberNotations.h"
#include "PluginResource.h"
#include "ProjectBounds.h"
#include "StringHelpers.h"
#include "VestroProjectArchiver.h"

namespace {

bool Fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return false;
}

// No more than a folder name may have.
constexpr qsizetype kLongestPluginName = 255;

// The reasons a plugin's bounds give, for a folder and a package alike.
QString PluginFileTooLarge(const QString& name) {
  return StringExtensions::ShownText(name) + QStringLiteral(" is larger than the %1 MB a plugin's file may have")
                                                 .arg(PluginPackage::kLargestPluginFile / (1024 * 1024));
}
QString PluginTooLarge() {
  return QStringLiteral("its files are larger than the %1 MB a plugin may have together")
      .arg(PluginPackage::kLargestPlugin / (1024 * 1024));
}
QString PluginTooManyEntries() {
  return QStringLiteral("it holds more than the %1 files and folders a plugin may have")
      .arg(PluginPackage::kMostPluginEntries);
}

// lstat of a path: links are looked at, never through.
std::optional<struct stat> EntryStatus(const QString& path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  return status;
}

// A plain file has one name only: a second name is a hard link, whose other end may lie outside.
bool IsPlainFile(const struct stat& status) { return S_ISREG(status.st_mode) && status.st_nlink == 1; }

// What a walk over a plugin's tree has met so far; the plugin's own folder is one entry.
struct PluginTally {
  qint64 bytes = 0;
  qint64 entries = 1;
};

// A plain file the plugin can hold: its bytes counted into the tally, which stays within the
// plugin's bound too.
bool FitsPlugin(const QString& fileName, const struct stat& status, PluginTally* tally, QString* error) {
  if (!IsPlainFile(status))
    return Fail(error, StringExtensions::ShownText(fileName) + QStringLiteral(" is a link or special file"));
  if (status.st_size > PluginPackage::kLargestPluginFile) return Fail(error, PluginFileTooLarge(fileName));
  tally->bytes += status.st_size;
  if (tally->bytes > PluginPackage::kLargestPlugin) return Fail(error, PluginTooLarge());
  return true;
}

// Every entry below `source` is a folder or a plain file the plugin can hold, and there are no
// more than a plugin may have; each file is copied below `destination` when one is given. The
// folder is read entry by entry, so one of a million files stops at the bound.
bool WalkPlainTree(const QString& source, const QString& destination, PluginTally* tally, QString* error) {
  if (!destination.isEmpty() && !QDir().mkpath(destination)) return Fail(error, QStringLiteral("cannot make a folder"));
  QDirIterator entries(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (entries.hasNext()) {
    const QFileInfo entry = entries.nextFileInfo();
    if (++tally->entries > PluginPackage::kMostPluginEntries) return Fail(error, PluginTooManyEntries());
    const QString from = entry.absoluteFilePath();
    const QString to = destination.isEmpty() ? QString() : destination + u'/' + entry.fileName();
    const auto status = EntryStatus(from);
    if (!status) return Fail(error, QStringLiteral("cannot read ") + StringExtensions::ShownText(entry.fileName()));
    if (S_ISDIR(status->st_mode)) {
      if (!WalkPlainTree(from, to, tally, error)) return false;
    } else if (!FitsPlugin(entry.fileName(), *status, tally, error)) {
      return false;
    } else if (!to.isEmpty() && !QFile::copy(from, to)) {
      return Fail(error, QStringLiteral("cannot copy ") + StringExtensions::ShownText(entry.fileName()));
    }
  }
  return true;
}

// Unpacks a package within the plugin's bounds; a package past one says which.
bool UnpackPlugin(const QString& package, const QString& destination, QString* error,
                  const std::atomic<bool>* cancelled) {
  using Failure = VestroProjectArchiver::UnpackFailure;
  const VestroProjectArchiver::UnpackBounds bounds{PluginPackage::kLargestPluginFile, PluginPackage::kLargestPlugin,
                                                   PluginPackage::kMostPluginEntries};
  Failure failure;
  if (VestroProjectArchiver::UnpackProject(package, QFileInfo(destination), bounds, &failure, cancelled)) return true;
  switch (failure.kind) {
    case Failure::Kind::EntryTooLarge:
      return Fail(error, PluginFileTooLarge(QFileInfo(QFile::decodeName(failure.entry)).fileName()));
    case Failure::Kind::TotalTooLarge:
      return Fail(error, PluginTooLarge());
    case Failure::Kind::TooManyEntries:
      return Fail(error, PluginTooManyEntries());
    case Failure::Kind::Refused:
    case Failure::Kind::NoRoom:
      return Fail(error, failure.reason);
    case Failure::Kind::Cancelled:
      return Fail(error, QStringLiteral("the install was cancelled"));
    case Failure::Kind::NotRecognised:
    case Failure::Kind::Other:
      break;
  }
  return Fail(error, QStringLiteral("the package cannot be unpacked"));
}

QString JsonText(const nlohmann::json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_number()) return QString::fromStdString(value.dump());
  return QString();
}

}  // namespace

namespace PluginPackage {

bool IsSafeName(const QString& name) {
  if (name.isEmpty() || name.size() > kLongestPluginName || name == u"." || name == u"..") return false;
  for (const QChar c : name) {
    const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                         c == u'_' || c == u'-' || c == u'.';
    if (!allowed) return false;
  }
  return true;
}

QString ReloadCommand(const QString& name) {
  Q_ASSERT(IsSafeName(name));
  return QStringLiteral("[_pluginReload('") + name + QStringLiteral("');]");
}

QString RemovedCommand(const QString& name) {
  Q_ASSERT(IsSafeName(name));
  return QStringLiteral("[_pluginRemoved('") + name + QStringLiteral("');]");
}

bool MakeWorkingCopy(const QFileInfo& source, const QString& destination, QString* error,
                     const std::atomic<bool>* cancelled) {
  QDir(destination).removeRecursively();
  const auto status = EntryStatus(source.absoluteFilePath());
  bool copied = false;
  PluginTally tally;
  if (!status) {
    copied = Fail(error, QStringLiteral("cannot read ") + StringExtensions::ShownText(source.fileName()));
  } else if (S_ISDIR(status->st_mode)) {
    copied = WalkPlainTree(source.absoluteFilePath(), destination, &tally, error);
  } else if (S_ISREG(status->st_mode)) {
    if (!QDir().mkpath(destination)) {
      copied = Fail(error, QStringLiteral("cannot make a folder"));
    } else {
      // The unpacker keeps links that stay inside; a plugin has no use for them.
      copied = UnpackPlugin(source.absoluteFilePath(), destination, error, cancelled) &&
               WalkPlainTree(destination, QString(), &tally, error);
    }
  } else {
    copied = Fail(error, StringExtensions::ShownText(source.fileName()) + QStringLiteral(" is a link or special file"));
  }
  if (!copied) QDir(destination).removeRecursively();
  return copied;
}

std::optional<Meta> ReadMeta(const QString& folder, QString* refusal) {
  const QString path = folder + QStringLiteral("/meta.json");
  const auto status = EntryStatus(path);
  if (!status || !S_ISREG(status->st_mode)) {
    if (refusal) *refusal = QStringLiteral("There is no \"meta.json\" file at the top of the plugin.");
    return std::nullopt;
  }
  if (status->st_size > kLargestPluginFile) {
    if (refusal) *refusal = PluginFileTooLarge(QStringLiteral("meta.json"));
    return std::nullopt;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (refusal) *refusal = QStringLiteral("Its \"meta.json\" could not be read: %1.").arg(file.errorString());
    return std::nullopt;
  }
  return MetaFromText(file.read(kLargestPluginFile), refusal);
}

std::optional<Meta> MetaFromText(const QByteArray& data, QString* refusal) {
  // The Plugins page reads this file again once installed: one it could not read is no plugin.
  QString error;
  const nlohmann::json json = JsonReading::Parse(data, &error);
  if (error.isEmpty() && !json.is_object()) error = JsonReading::kNoObject;
  if (error.isEmpty())
    if (const auto settings = json.find("settings"); settings != json.end() && settings->is_array())
      error = PluginResource::SettingsRefusal(qsizetype(settings->size()));
  QString reason;
  Meta meta;
  if (!error.isEmpty()) {
    reason = QStringLiteral("Its \"meta.json\" could not be read. ") + error;
  } else {
    if (const auto name = json.find("name"); name != json.end()) meta.name = JsonText(*name);
    if (const auto version = json.find("version"); version != json.end()) meta.version = JsonText(*version);
    if (meta.name.isEmpty())
      reason = QStringLiteral("Its \"meta.json\" gives no plugin name.");
    else if (!IsSafeName(meta.name))
      reason = QStringLiteral("Its \"meta.json\" gives the plugin name %1, which cannot be used: a name holds up "
                              "to %2 letters, digits, \"_\", \"-\" and \".\", and is neither \".\" nor \"..\".")
                   .arg(StringExtensions::InQuotes(meta.name))
                   .arg(kLongestPluginName);
  }
  if (reason.isEmpty()) return meta;
  DebugExtensions::Log(QStringLiteral("Plugin meta.json refused. ") + reason);
  if (refusal) *refusal = reason;
  return std::nullopt;
}

Question QuestionFor(const QString& name, const QString& installedVersionText, const QString& newVersionText) {
  const QString installedVersion = StringExtensions::ShownText(installedVersionText);
  const QString newVersion = StringExtensions::ShownText(newVersionText);
  const quint64 installed = StringConversions::VersionStringToNumber(installedVersionText);
  const quint64 incoming = StringConversions::VersionStringToNumber(newVersionText);
  if (installed < incoming)
    return {QStringLiteral("Update"),
            StringExtensions::AlreadyExists(QStringLiteral("An older version of ") + StringExtensions::InQuotes(name)) +
                QStringLiteral(" Do you want to update this plugin?"),
            QStringLiteral("Version ") + installedVersion +
                QStringLiteral(" is currently installed. You are updating to version ") + newVersion + u'.'};
  if (incoming < installed)
    return {QStringLiteral("Downgrade"),
            StringExtensions::AlreadyExists(QStringLiteral("A newer version of ") + StringExtensions::InQuotes(name)) +
                QStringLiteral(" Do you want to downgrade this plugin?"),
            QStringLiteral("Version ") + installedVersion +
                QStringLiteral(" is currently installed. You are downgrading to version ") + newVersion + u'.'};
  return {QStringLiteral("Replace"),
          StringExtensions::AlreadyExists(QStringLiteral("The plugin ") + StringExtensions::InQuotes(name)) +
              QStringLiteral(" Do you want to replace it?"),
          QStringLiteral("Version ") + installedVersion + QStringLiteral(" is being replaced.")};
}

struct InstallTally::State {
  using Tally = VestroProjectArchiver::ProjectTally;
  struct Admitted {
    QString name;
    QString copy;
    Tally tally;
  };
  QString project;
  bool read = false;
  // The project without the entries of its plugin folder, and each of those by its name
  // ("Dimmer", ".TEMP_Dimmer"): a plugin on its way in takes the place of two of them.
  Tally others;
  QMap<QString, Tally> plugins;
  QList<Admitted> admitted;
  qint64 walked = 0;
  mutable QMutex mutex;
};

InstallTally::InstallTally(const QString& project) : mState(std::make_unique<State>()) { mState->project = project; }

InstallTally::~InstallTally() = default;

QString InstallTally::Admit(const Incoming& plugin, const std::atomic<bool>* cancelled) {
  using Tally = State::Tally;
  // A plugin's folder in the project, and the one its upload fills first.
  const auto folderOf = [](const QString& name) { return QStringLiteral("plugins/") + name; };
  const auto stagingOf = [](const QString& name) { return QStringLiteral(".TEMP_") + name; };
  // A cancelled preparation stops its walks at once and admits nothing.
  const auto stopped = [cancelled] { return cancelled && cancelled->load(); };
  const auto stop = [this](qint64 walked) {
    const QMutexLocker lock(&mState->mutex);
    mState->walked += walked;
    return QString();
  };
  // The plugin on its own, walked once; on its way in, a path lies in the staging folder, whose
  // longer name a project file must hold too: a save meanwhile packs it.
  Tally own;
  std::optional<Tally::Refusal> refusal = own.Add(folderOf(plugin.name), true, 0);
  QString staged;
  qint64 walked = 1;
  const QDir copy(plugin.copy);
  QDirIterator entries(copy.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (!refusal && staged.isEmpty() && !stopped() && entries.hasNext()) {
    const QFileInfo entry = entries.nextFileInfo();
    ++walked;
    const QString relative = u'/' + copy.relativeFilePath(entry.filePath());
    refusal = own.Add(folderOf(plugin.name) + relative, entry.isDir(), entry.size());
    const QString stagedPath = QStringLiteral("plugins/") + stagingOf(plugin.name) + relative;
    if (const QString reason = ProjectBounds::RefusedPath(stagedPath); !refusal && !reason.isEmpty())
      staged = QStringLiteral(
                   "%1 cannot be installed: on its way in, as %2, it %3, more than a project file can "
                   "hold.")
                   .arg(StringExtensions::PathInQuotes(folderOf(plugin.name) + relative),
                        StringExtensions::PathInQuotes(stagedPath), reason);
  }
  if (stopped()) return stop(walked);
  // The project is read once, at the first plugin, without holding up Forget meanwhile: what the
  // plugins admitted since put into the project is counted as theirs.
  bool read = false;
  {
    const QMutexLocker lock(&mState->mutex);
    read = mState->read;
  }
  Tally others;
  QMap<QString, Tally> plugins;
  if (!read) {
    const QStringList names = QDir(mState->project + QStringLiteral("/plugins"))
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QSet<QString> leftOut;
    for (const QString& name : names) leftOut << folderOf(name);
    others.AddFolderContents(mState->project, leftOut, cancelled);
    walked += others.entries();
    for (qsizetype i = 0; i < names.size() && !stopped(); ++i) {
      Tally& tally = plugins[names.at(i)];
      tally.AddEntry(mState->project, folderOf(names.at(i)), cancelled);
      walked += tally.entries();
    }
    // A project walked in part is no count of it.
    if (stopped()) return stop(walked);
  }
  const QMutexLocker lock(&mState->mutex);
  mState->walked += walked;
  if (!mState->read) {
    mState->read = true;
    mState->others = others;
    mState->plugins = std::move(plugins);
  }
  // Everything the project would hold with the plugin in, added up from the parts.
  QSet<QString> replaced{plugin.name, stagingOf(plugin.name)};
  for (const State::Admitted& earlier : mState->admitted) replaced << earlier.name << stagingOf(earlier.name);
  Tally total;
  if (!refusal) refusal = total.Add(mState->others);
  for (auto it = mState->plugins.cbegin(); !refusal && it != mState->plugins.cend(); ++it)
    if (!replaced.contains(it.key())) refusal = total.Add(*it);
  // Of the plugins admitted under one name the last goes in last, in place of the others; under
  // the plugin's own name, none stays.
  QSet<QString> named{plugin.name};
  for (qsizetype i = mState->admitted.size() - 1; !refusal && i >= 0; --i)
    if (const State::Admitted& earlier = mState->admitted.at(i); !named.contains(earlier.name)) {
      named << earlier.name;
      refusal = total.Add(earlier.tally);
    }
  if (!refusal && staged.isEmpty()) refusal = total.Add(own);
  if (refusal) return refusal->sentence + QStringLiteral(" With the plugin installed, the project could not be saved.");
  // Read under the lock: a cancel raises it before it forgets the plugin.
  if (staged.isEmpty() && !(cancelled && cancelled->load())) mState->admitted.append({plugin.name, plugin.copy, own});
  return staged;
}

void InstallTally::Forget(const QString& copy) {
  const QMutexLocker lock(&mState->mutex);
  mState->admitted.removeIf([&](const State::Admitted& plugin) { return plugin.copy == copy; });
}

qint64 InstallTally::walked() const {
  const QMutexLocker lock(&mState->mutex);
  return mState->walked;
}

QString FailureMessage(const QString& file) {
  return QStringLiteral("Could not process the plugin ") + StringExtensions::PathInQuotes(file) + u'.';
}

}  // namespace PluginPackage
