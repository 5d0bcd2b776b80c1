#include "diagnostics/ProjectDiagnostics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QLocale>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <memory>
#include <optional>

#include "DialogPresenter.h"
#include "FileChooser.h"
#include "FileHelpers.h"
#include "StringHelpers.h"
#include "TimeTexts.h"
#include "UnwaitedWork.h"
#include "VestroProjectArchiver.h"

namespace ProjectDiagnostics {
namespace {
// The commands belong to no window: they are asked about the application, which outlives them.
std::optional<DialogPresenter::Button> Show(const MessageDialog& dialog) {
  return DialogPresenter::AskAbout(QCoreApplication::instance(), dialog);
}

void Tell(const QString& message, const QString& explanation = QString(),
          MessageDialog::Icon icon = MessageDialog::Icon::Note) {
  MessageDialog dialog;
  dialog.icon = icon;
  dialog.message = message;
  dialog.explanation = explanation;
  Show(dialog);
}

// The warning before either command; only "Continue" goes on. Return presses "Cancel".
bool WarnFirst(const QString& message, const QString& firstParagraph) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation =
      firstParagraph + QStringLiteral(
                           "\n\nThis function is primarily intended for Korvel's technical support staff to "
                           "help diagnose problems.\n\nDo you want to continue?\n");
  dialog.actionCaption = QStringLiteral("Cancel");
  dialog.alternateVisible = true;
  dialog.alternateCaption = QStringLiteral("Continue");
  return Show(dialog) == DialogPresenter::Button::Alternate;
}

// Asks before something already there is replaced.
bool ConfirmReplace(const QString& message, const QString& explanation) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  dialog.actionCaption = QStringLiteral("Replace");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  return Show(dialog) == DialogPresenter::Button::Action;
}

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

void AppendEditMarker(const QString& folder) {
  std::unique_ptr<QFile> marker = FileExtensions::OpenOrCreate(QFileInfo(folder + QStringLiteral("/edit.tag")));
  if (marker->size() > 0) {
    marker->seek(marker->size());
    marker->write(",");
  }
  if (marker->write(EditMarkerRecord(QDateTime::currentDateTime())) < 0)
    throw FileExtensions::FileError(QStringLiteral("Could not write ") + marker->fileName());
}
}  // namespace

QString UnpackFolderPath(const QString& filePath) {
  return StringExtensions::PathDir(filePath) + StringExtensions::PathFileNoExtension(filePath) +
         QStringLiteral(" (Unpacked)");
}

QString CreatedFilePath(const QString& folderPath) {
  return StringExtensions::PathStripTrailingSlash(folderPath) + QStringLiteral(".vs2");
}

QByteArray EditMarkerRecord(const QDateTime& moment) {
  return StringConversions::MediumDateTime(QLocale(), moment).toUtf8().toBase64();
}

void UnpackToFolder(std::function<void(bool)> done) {
  if (!WarnFirst(QStringLiteral("You are about to unpack a .vs2 file into its raw components."),
                 QStringLiteral("If you make any changes to the resulting files you might cause all or part of the "
                                "show file to become corrupted, resulting in unexpected behavior in Vestro Studio "
                                "and/or Vestro itself.")))
    return;
  FileChooser::Request request;
  request.title = QStringLiteral("Choose a Vestro 2 Show File");
  request.prompt = QStringLiteral("Choose a .vs2 show file to unpack");
  request.actionCaption = QStringLiteral("Unpack");
  request.nameFilter = FileChooser::kProjectFilter;
  const std::optional<QString> file = FileChooser::File(request);
  if (!file) return;
  const QString folder = UnpackFolderPath(*file);
  const QDir existing(folder);
  if (existing.exists() && !existing.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    if (!ConfirmReplace(QStringLiteral("The folder ") + Quoted(folder) + QStringLiteral(" already exists."),
                        QStringLiteral("Its contents will be replaced by the unpacked show.")))
      return;
    FileExtensions::DeleteEntireFolder(QFileInfo(folder));
  }
  if (!QDir().mkpath(folder)) {
    Tell(QStringLiteral("Could not create the folder ") + Quoted(folder) + u'.',
         QStringLiteral("Check that you may write in the folder of the show file, or move the file to a folder "
                        "where you may, and try again."),
         MessageDialog::Icon::Stop);
    return;
  }
  // A show of gigabytes unpacks for a while: the interface goes on meanwhile. Quitting stops it.
  QCoreApplication* app = QCoreApplication::instance();
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  auto* watcher = new QFutureWatcher<bool>(app);
  auto failure = std::make_shared<VestroProjectArchiver::UnpackFailure>();
  QObject::connect(app, &QCoreApplication::aboutToQuit, watcher, [cancelled] { *cancelled = true; });
  QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, file = *file, folder, done, failure] {
    watcher->deleteLater();
    const bool unpacked = watcher->result();
    if (unpacked) {
      AppendEditMarker(folder);
    } else {
      if (QFileInfo::exists(folder)) FileExtensions::DeleteEntireFolder(QFileInfo(folder));
      Tell(QStringLiteral("Could not open the project archive ") + Quoted(file) + u'.',
           VestroProjectArchiver::FailureSentence(*failure) + QStringLiteral(" Nothing was unpacked."),
           MessageDialog::Icon::Stop);
    }
    if (done) done(unpacked);
  });
  // The chosen file may lie on a share that stops answering, where the cancel is never looked at:
  // the program's end does not wait for the unpack.
  static QThreadPool& unpackers = UnwaitedWork::NewPool();
  watcher->setFuture(QtConcurrent::run(&unpackers, [file = *file, folder, cancelled, failure] {
    return VestroProjectArchiver::UnpackProject(file, QFileInfo(folder), {}, failure.get(), cancelled.get());
  }));
}

void CreateFromFolder() {
  if (!WarnFirst(QStringLiteral("You are about to create a .vs2 file from a folder containing raw components."),
                 QStringLiteral("If you made any changes to the component files you might cause all or part of the "
                                "show file to become corrupted, resulting in unexpected behavior in Vestro Studio "
                                "and/or Vestro itself.")))
    return;
  FileChooser::Request request;
  request.title = QStringLiteral("Choose a Vestro 2 Show Folder");
  request.prompt = QStringLiteral("Choose a show folder to pack into a .vs2 show file");
  request.actionCaption = QStringLiteral("Create");
  const std::optional<QString> folder = FileChooser::Folder(request);
  if (!folder) return;
  if (!FileExtensions::IsValidVestroProject(QFileInfo(*folder))) {
    Tell(QStringLiteral("The chosen folder ") + Quoted(*folder) +
         QStringLiteral(" does not appear to be a valid Vestro show."));
    return;
  }
  const QString file = CreatedFilePath(*folder);
  if (QFileInfo::exists(file) &&
      !ConfirmReplace(QStringLiteral("The file ") + Quoted(file) + QStringLiteral(" already exists."),
                      QStringLiteral("Do you want to replace it with a new .vs2 file made from the folder?")))
    return;
  QString refusal;
  if (!VestroProjectArchiver::PackProject(*folder, file, &refusal)) {
    Tell(QStringLiteral("Could not create ") + Quoted(*folder) + u'.',
         (refusal.isEmpty() ? QStringLiteral("A file of the folder could not be read, or the show file could not be "
                                             "written beside it.")
                            : refusal) +
             QStringLiteral(" The folder was left as it was."),
         MessageDialog::Icon::Stop);
  }
}
}  // namespace ProjectDiagnostics
