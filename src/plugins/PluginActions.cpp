#include "PluginActions.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include "AsyncItem.h"
#include "DialogPresenter.h"
#include "FileHelpers.h"
#include "PluginPackage.h"
#include "PluginResource.h"
#include "editor/ShowEditorWindow.h"

namespace {

const QString kPluginsFolder = QStringLiteral("plugins/");

void Tell(const QString& message, const QString& explanation = QString()) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  DialogPresenter::Ask(dialog);
}

std::shared_ptr<PluginResource> Installed(ShowEditorWindow& window, const QString& name) {
  for (const auto& resource : window.plugins()->List()) {
    auto plugin = std::dynamic_pointer_cast<PluginResource>(resource);
    if (plugin && plugin->name.compare(name, Qt::CaseInsensitive) == 0) return plugin;
  }
  return nullptr;
}

QString InQuotes(const QString& text) { return u'"' + PluginPackage::ShownText(text) + u'"'; }

}  // namespace

namespace PluginActions {

void Install(ShowEditorWindow& window, const QFileInfo& item, std::function<void(bool)> done) {
  const QString file = item.fileName();
  const auto refuse = [&](const QString& reason) {
    Tell(PluginPackage::FailureMessage(file), reason);
    if (done) done(false);
  };
  // A working folder of its own: two packages of one file name from two folders, installed one
  // after the other, must not share it. It goes when the upload no longer needs it.
  auto work =
      std::make_shared<QTemporaryDir>(FileExtensions::GetTemporaryFolder().absoluteFilePath() + QStringLiteral("/plugin-XXXXXX"));
  if (!work->isValid()) return refuse(QStringLiteral("No working folder could be made for it."));
  const QString copy = work->filePath(QStringLiteral("plugin"));
  QString reason;
  if (!PluginPackage::MakeWorkingCopy(item, copy, &reason)) return refuse(reason);
  const std::optional<PluginPackage::Meta> meta = PluginPackage::ReadMeta(copy);
  if (!meta) return refuse(QStringLiteral("Its \"meta.json\" is missing or holds no usable plugin name."));
  if (const auto installed = Installed(window, meta->name)) {
    const PluginPackage::Question question = PluginPackage::QuestionFor(meta->name, installed->version, meta->version);
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Question;
    dialog.message = question.message;
    dialog.explanation = question.explanation;
    dialog.actionCaption = question.action;
    dialog.cancelVisible = true;
    // The window may close while the question is up: then nothing is installed and nobody hears.
    const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(&window, dialog);
    if (!answer) return;
    if (answer != DialogPresenter::Button::Action) {
      if (done) done(false);
      return;
    }
  }
  const QString name = meta->name;
  QPointer<ShowEditorWindow> target(&window);
  window.AsyncUpload(copy, kPluginsFolder + name, [target, name, done, work](bool ok, const QString& failedStep) {
    if (!target) return;
    if (ok) {
      target->SendTalvic(PluginPackage::ReloadCommand(name));
      target->plugins()->Refresh();
    } else {
      Tell(QStringLiteral("The plugin ") + InQuotes(name) + QStringLiteral(" could not be installed."),
           QStringLiteral("Could not ") + failedStep + QStringLiteral(". The installed plugin was left as it was."));
    }
    if (done) done(ok);
  });
  window.AsyncOpenProgressModal(QStringLiteral("Uploading ") + file, nullptr);
}

void Remove(ShowEditorWindow& window, const std::shared_ptr<PluginResource>& plugin) {
  if (!plugin) return;
  const QString name = plugin->name;
  if (PluginPackage::IsSafeName(name)) window.SendTalvic(PluginPackage::RemovedCommand(name));
  window.plugins()->RemoveResource(plugin);
  // The deletes report to nobody: the folder's presence afterwards tells whether they worked.
  auto stillThere = std::make_shared<bool>(false);
  window.AsyncAdd(AsyncItem::GetDirectory(
                      kPluginsFolder,
                      [stillThere, name](const QString& entry, const QDateTime&, qint64, bool isDirectory,
                                         const QVariant&, qint64 result) {
                        if (result == AsyncItem::kResultSuccess && isDirectory && QString(entry).remove(u'/') == name)
                          *stillThere = true;
                        if (result != AsyncItem::kResultEndOfListing) return;
                        if (*stillThere)
                          Tell(QStringLiteral("The plugin ") + InQuotes(name) +
                                   QStringLiteral(" could not be removed from the controller."),
                               QStringLiteral("Its folder could not be deleted; it shows again when the plugins are "
                                              "listed next."));
                      },
                      QVariant()),
                  false);
}

void Store(ShowEditorWindow& window, const std::shared_ptr<PluginResource>& plugin, std::function<void(bool)> done) {
  if (!plugin || !plugin->Touched()) return;
  plugin->Store();
  std::weak_ptr<PluginResource> stored = plugin;
  QPointer<ShowEditorWindow> target(&window);
  window.AsyncAdd(AsyncItem::Callback(
                      [stored, target, done](const QVariant&) {
                        const auto plugin = stored.lock();
                        if (!plugin || !target) return;
                        // A write that failed marks its file changed again.
                        if (plugin->Touched()) {
                          Tell(QStringLiteral("The changes of the plugin ") + InQuotes(plugin->name) +
                                   QStringLiteral(" could not all be stored."),
                               QStringLiteral("The plugin was not reloaded. Its changes are kept; apply them again "
                                              "to retry."));
                          if (done) done(false);
                          return;
                        }
                        if (PluginPackage::IsSafeName(plugin->name))
                          target->SendTalvic(PluginPackage::ReloadCommand(plugin->name));
                        if (done) done(true);
                      },
                      QVariant()),
                  false);
}

}  // namespace PluginActions
