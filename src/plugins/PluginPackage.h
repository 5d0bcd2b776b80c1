#pragma once
// What installing a plugin needs before anything reaches the controller: the names a plugin may
// have, a local working copy of a package or folder that holds nothing but plain files and
// folders, the name and version its "meta.json" declares, and the question asked when a plugin
// of that name is already installed. No widgets, no device I/O.
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

namespace PluginPackage {

// A plugin's name travels inside command lines and folder paths, so only letters, digits, "_",
// "-" and "." are taken, neither "." nor "..", and no more than a folder name may have.
bool IsSafeName(const QString& name);

// The lines sent to the controller after an install or apply, and before a removal. Only for
// names that IsSafeName accepts.
QString ReloadCommand(const QString& name);
QString RemovedCommand(const QString& name);

// What a plugin's files may weigh, each and all together, and how many files and folders it may
// have: a plugin is a script, a readme, an icon and a few helpers, perhaps a web page with its
// library. A small package can unpack to a file of gigabytes or to hundreds of thousands of
// empty files, each of which would be one upload to the controller and one entry of every saved
// project.
constexpr qint64 kLargestPluginFile = 8 * 1024 * 1024;
constexpr qint64 kLargestPlugin = 32 * 1024 * 1024;
constexpr qint64 kMostPluginEntries = 1000;  // files and folders, the plugin's own folder included

// Fills `destination` (made anew; an earlier copy is removed first) from a ".v2p" package or from
// a plugin folder. Only regular files and folders are copied: links of any kind, devices, FIFOs
// and sockets make the whole copy fail, so nothing from elsewhere on the computer can ride along;
// so does a file larger than kLargestPluginFile, files larger than kLargestPlugin together, or
// more than kMostPluginEntries files and folders. A package stops unpacking at the first bound
// it passes, having written no more than the bound. A package is read only as a plain or
// bzip2-compressed tar archive. `cancelled`, when given and raised, stops the unpacking of a
// package soon. On failure the destination is removed and `error` (when given) says why. Reads
// and writes files: not for the interface thread.
bool MakeWorkingCopy(const QFileInfo& source, const QString& destination, QString* error = nullptr,
                     const std::atomic<bool>* cancelled = nullptr);

struct Meta {
  QString name;
  QString version;  // empty when "meta.json" has none
};
// The "name" and "version" of the "meta.json" at the top of `folder`; none when the file is
// missing, larger than kLargestPluginFile, not a JSON object JsonReading takes (no JSON, nested
// too deep, an object too wide), declares more settings than a plugin has
// (PluginResource::SettingsRefusal), or its name is missing, empty or not a safe name. Then
// `refusal`, when given, says which, as a sentence about the plugin ("Its "meta.json" …").
std::optional<Meta> ReadMeta(const QString& folder, QString* refusal = nullptr);
// The same for the text of a "meta.json".
std::optional<Meta> MetaFromText(const QByteArray& data, QString* refusal = nullptr);

// A plugin's working copy on its way into a show: the name it is installed as (its folder
// "plugins/<name>/") and the folder MakeWorkingCopy filled.
struct Incoming {
  QString name;
  QString copy;
};
// The bounds of a project file held to plugins that come one after another into the offline
// project in the folder `project`, each in place of the plugin folder of its name. What the project
// holds and every path of theirs are counted with the bounds a pack holds them to (ProjectBounds),
// as a pack would count them: past one, the project could no longer be saved into a project file
// (nor opened from it), which Save's own reason says. A path must fit also as it lies on its way
// in, in the staging folder "plugins/.TEMP_<name>/", whose longer name a save meanwhile would pack.
// The project is walked once, at the first plugin, and each plugin once, when it comes, so that
// the hundredth of a hundred costs what it holds, not what came before it. Plugins are admitted
// off the interface thread while the interface thread forgets those that did not go in.
class InstallTally {
 public:
  explicit InstallTally(const QString& project);
  ~InstallTally();
  InstallTally(const InstallTally&) = delete;
  InstallTally& operator=(const InstallTally&) = delete;

  // Why `plugin` cannot go in beside every plugin admitted before it and not forgotten (of those
  // of one name, the last only: it goes in in place of the others, and `plugin` in place of all
  // of its name), in sentences for the person installing it; when it can (empty), it is admitted,
  // unless `cancelled` (when given) was raised before a Forget of it. Raised, it stops the walks
  // at once: nothing is admitted and the answer is empty. Reads the folders: not for the
  // interface thread.
  QString Admit(const Incoming& plugin, const std::atomic<bool>* cancelled = nullptr);
  // The plugin admitted from `copy` did not go in after all.
  void Forget(const QString& copy);
  // The files and folders walked so far, the project's and the plugins': what the checks cost.
  qint64 walked() const;

 private:
  struct State;
  const std::unique_ptr<State> mState;
};

// The confirmation asked before a package replaces an installed plugin of the same name; the
// versions are shown as StringExtensions::ShownText gives them.
struct Question {
  QString action;  // "Update", "Downgrade" or "Replace"
  QString message;
  QString explanation;
};
Question QuestionFor(const QString& name, const QString& installedVersion, const QString& newVersion);

// "Could not process the plugin "<file>"."
QString FailureMessage(const QString& file);

}  // namespace PluginPackage
