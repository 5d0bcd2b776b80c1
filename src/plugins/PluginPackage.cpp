#include "PluginPackage.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

#include "DebugExtensions.h"
#include "NumberNotations.h"
#include "VestroProjectArchiver.h"

namespace {

bool Fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return false;
}

// lstat of a path: links are looked at, never through.
std::optional<struct stat> EntryStatus(const QString& path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  return status;
}

// A plain file has one name only: a second name is a hard link, whose other end may lie outside.
bool IsPlainFile(const struct stat& status) { return S_ISREG(status.st_mode) && status.st_nlink == 1; }

QFileInfoList Entries(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A plain file the plugin can hold: counted into `total`, which stays within the bound too.
bool FitsPlugin(const QFileInfo& entry, const struct stat& status, qint64* total, QString* error) {
  const QString name = PluginPackage::ShownText(entry.fileName());
  if (!IsPlainFile(status)) return Fail(error, name + QStringLiteral(" is a link or special file"));
  if (status.st_size > PluginPackage::kLargestPluginFile)
    return Fail(error, name + QStringLiteral(" is larger than the %1 MB a plugin's file may have")
                                  .arg(PluginPackage::kLargestPluginFile / (1024 * 1024)));
  *total += status.st_size;
  if (*total > PluginPackage::kLargestPlugin)
    return Fail(error, QStringLiteral("its files are larger than the %1 MB a plugin may have together")
                           .arg(PluginPackage::kLargestPlugin / (1024 * 1024)));
  return true;
}

// Every entry below `source` is a folder or a plain file the plugin can hold; each file is copied
// below `destination` when one is given.
bool WalkPlainTree(const QString& source, const QString& destination, qint64* total, QString* error) {
  if (!destination.isEmpty() && !QDir().mkpath(destination)) return Fail(error, QStringLiteral("cannot make a folder"));
  for (const QFileInfo& entry : Entries(source)) {
    const QString from = entry.absoluteFilePath();
    const QString to = destination.isEmpty() ? QString() : destination + u'/' + entry.fileName();
    const auto status = EntryStatus(from);
    if (!status) return Fail(error, QStringLiteral("cannot read ") + PluginPackage::ShownText(entry.fileName()));
    if (S_ISDIR(status->st_mode)) {
      if (!WalkPlainTree(from, to, total, error)) return false;
    } else if (!FitsPlugin(entry, *status, total, error)) {
      return false;
    } else if (!to.isEmpty() && !QFile::copy(from, to)) {
      return Fail(error, QStringLiteral("cannot copy ") + PluginPackage::ShownText(entry.fileName()));
    }
  }
  return true;
}

QString JsonText(const nlohmann::json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_number()) return QString::fromStdString(value.dump());
  return QString();
}

QString Quoted(const QString& text) { return u'"' + PluginPackage::ShownText(text) + u'"'; }

}  // namespace

namespace PluginPackage {

bool IsSafeName(const QString& name) {
  constexpr qsizetype kLongestFolderName = 255;
  if (name.isEmpty() || name.size() > kLongestFolderName || name == u"." || name == u"..") return false;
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

bool MakeWorkingCopy(const QFileInfo& source, const QString& destination, QString* error) {
  QDir(destination).removeRecursively();
  const auto status = EntryStatus(source.absoluteFilePath());
  bool copied = false;
  qint64 total = 0;
  if (!status) {
    copied = Fail(error, QStringLiteral("cannot read ") + ShownText(source.fileName()));
  } else if (S_ISDIR(status->st_mode)) {
    copied = WalkPlainTree(source.absoluteFilePath(), destination, &total, error);
  } else if (S_ISREG(status->st_mode)) {
    if (!QDir().mkpath(destination)) {
      copied = Fail(error, QStringLiteral("cannot make a folder"));
    } else if (!VestroProjectArchiver::UnpackProject(source.absoluteFilePath(), QFileInfo(destination))) {
      copied = Fail(error, QStringLiteral("the package cannot be unpacked"));
    } else {
      // The unpacker keeps links that stay inside; a plugin has no use for them.
      copied = WalkPlainTree(destination, QString(), &total, error);
    }
  } else {
    copied = Fail(error, ShownText(source.fileName()) + QStringLiteral(" is a link or special file"));
  }
  if (!copied) QDir(destination).removeRecursively();
  return copied;
}

std::optional<Meta> ReadMeta(const QString& folder) {
  const QString path = folder + QStringLiteral("/meta.json");
  const auto status = EntryStatus(path);
  if (!status || !S_ISREG(status->st_mode)) return std::nullopt;
  QFile file(path);
  if (status->st_size > kLargestPluginFile || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  return MetaFromText(file.read(kLargestPluginFile));
}

std::optional<Meta> MetaFromText(const QByteArray& data) {
  const nlohmann::json json = nlohmann::json::parse(data.constData(), data.constData() + data.size(), nullptr, false);
  if (!json.is_object()) return std::nullopt;
  Meta meta;
  if (const auto name = json.find("name"); name != json.end()) meta.name = JsonText(*name);
  if (const auto version = json.find("version"); version != json.end()) meta.version = JsonText(*version);
  if (!IsSafeName(meta.name)) {
    DebugExtensions::Log(QStringLiteral("Plugin name refused: ") + ShownText(meta.name));
    return std::nullopt;
  }
  return meta;
}

Question QuestionFor(const QString& name, const QString& installedVersionText, const QString& newVersionText) {
  const QString installedVersion = ShownText(installedVersionText);
  const QString newVersion = ShownText(newVersionText);
  const quint64 installed = StringConversions::VersionStringToNumber(installedVersionText);
  const quint64 incoming = StringConversions::VersionStringToNumber(newVersionText);
  if (installed < incoming)
    return {QStringLiteral("Update"),
            QStringLiteral("An older version of ") + Quoted(name) +
                QStringLiteral(" already exists. Do you want to update this plugin?"),
            QStringLiteral("Version ") + installedVersion +
                QStringLiteral(" is currently installed. You are updating to version ") + newVersion + u'.'};
  if (incoming < installed)
    return {QStringLiteral("Downgrade"),
            QStringLiteral("A newer version of ") + Quoted(name) +
                QStringLiteral(" already exists. Do you want to downgrade this plugin?"),
            QStringLiteral("Version ") + installedVersion +
                QStringLiteral(" is currently installed. You are downgrading to version ") + newVersion + u'.'};
  return {QStringLiteral("Replace"),
          QStringLiteral("The plugin ") + Quoted(name) + QStringLiteral(" already exists. Do you want to replace it?"),
          QStringLiteral("Version ") + installedVersion + QStringLiteral(" is being replaced.")};
}

QString FailureMessage(const QString& file) {
  return QStringLiteral("Could not process the plugin ") + Quoted(ShownText(file)) + u'.';
}

QString ShownText(const QString& text) {
  constexpr qsizetype kShownCharacters = 64;
  QString shown;
  for (const QChar c : text) {
    if (shown.size() >= kShownCharacters) return shown + u'…';
    if (c == u'\n')
      shown += QStringLiteral("\\n");
    else if (c == u'\r')
      shown += QStringLiteral("\\r");
    else if (c == u'\t')
      shown += QStringLiteral("\\t");
    else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
             c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
      shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    else
      shown += c;
  }
  return shown;
}

}  // namespace PluginPackage
