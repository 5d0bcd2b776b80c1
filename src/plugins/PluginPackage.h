#pragma once
// What installing a plugin needs before anything reaches the controller: the names a plugin may
// have, a local working copy of a package or folder that holds nothing but plain files and
// folders, the name and version its "meta.json" declares, and the question asked when a plugin
// of that name is already installed. No widgets, no device I/O.
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <optional>

namespace PluginPackage {

// A plugin's name travels inside command lines and folder paths, so only letters, digits, "_",
// "-" and "." are taken, neither "." nor "..", and no more than a folder name may have.
bool IsSafeName(const QString& name);

// The lines sent to the controller after an install or apply, and before a removal. Only for
// names that IsSafeName accepts.
QString ReloadCommand(const QString& name);
QString RemovedCommand(const QString& name);

// What a plugin's files may weigh, each and all together: a plugin is a script, a readme, an
// icon and a few helpers. A small package can unpack to a file of gigabytes.
constexpr qint64 kLargestPluginFile = 8 * 1024 * 1024;
constexpr qint64 kLargestPlugin = 32 * 1024 * 1024;

// Fills `destination` (made anew; an earlier copy is removed first) from a ".v2p" package or from
// a plugin folder. Only regular files and folders are copied: links of any kind, devices, FIFOs
// and sockets make the whole copy fail, so nothing from elsewhere on the computer can ride along;
// so does a file larger than kLargestPluginFile or files larger than kLargestPlugin together.
// On failure the destination is removed and `error` (when given) says why.
bool MakeWorkingCopy(const QFileInfo& source, const QString& destination, QString* error = nullptr);

struct Meta {
  QString name;
  QString version;  // empty when "meta.json" has none
};
// The "name" and "version" of the "meta.json" at the top of `folder`; none when the file is
// missing, not a JSON object, or its name is missing, empty or not a safe name.
std::optional<Meta> ReadMeta(const QString& folder);
// The same for the text of a "meta.json".
std::optional<Meta> MetaFromText(const QByteArray& data);

// The confirmation asked before a package replaces an installed plugin of the same name; the
// versions are shown as ShownText gives them.
struct Question {
  QString action;  // "Update", "Downgrade" or "Replace"
  QString message;
  QString explanation;
};
Question QuestionFor(const QString& name, const QString& installedVersion, const QString& newVersion);

// "Could not process the plugin "<file>"."
QString FailureMessage(const QString& file);

// A name or version from a package as a log line or a message shows it: control characters
// written as escapes (a line break would start a forged log line), and a long text cut short
// with "…".
QString ShownText(const QString& text);

}  // namespace PluginPackage
