#include "diagnostics/ProjectDiagnostics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "App.h"
#include "DelayedProgress.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "FileHelpers.h"
#include "StringHelpers.h"
#include "TimeTexts.h"
#include "UnwaitedWork.h"
#include "VestroProjectArchiver.h"
#include "WorkingFolders.h"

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

// How often the progress window's bar follows the work.
constexpr int kDiagnosticsProgressMs = 100;
// The steps of a bar that follows bytes.
constexpr int kDiagnosticsProgressSteps = 1000;

// Runs `work` on the workers, its progress window ("text") shown with Cancel once it takes a
// moment; the bar follows `progress` once its total is known (an unpack's never is: its bar stays
// busy, and only the cancel is shared). Cancel, or the program's quit, raises the cancel and ends
// the window at once, and `cancelledHeard` runs: the work is abandoned, and stops soon. `ended`
// hears its outcome when it is over, and whether it had been cancelled by then (its outcome is
// then for cleaning up only: nobody waits to hear it).
template <typename Outcome>
void RunWithProgress(const QString& text, const std::shared_ptr<VestroProjectArchiver::PackProgress>& progress,
                     std::function<Outcome()> work, std::function<void(const Outcome&, bool cancelled)> ended,
                     std::function<void()> cancelledHeard) {
  QCoreApplication* app = QCoreApplication::instance();
  // Belongs to no window, as the commands' messages do.
  const QPointer<QProgressDialog> dialog = DelayedProgress::Start(text, nullptr);
  auto* bar = new QProgressBar;
  bar->setRange(0, 0);
  dialog->setBar(bar);
  auto* watcher = new QFutureWatcher<Outcome>(app);
  auto* ticker = new QTimer(watcher);
  // The bar itself: the dialog's own setValue would run the event loop from inside this timer.
  QObject::connect(ticker, &QTimer::timeout, bar, [bar, progress] {
    const qint64 total = progress->total;
    if (total <= 0) return;
    bar->setRange(0, kDiagnosticsProgressSteps);
    bar->setValue(int(qMin(progress->done.load(), total) * kDiagnosticsProgressSteps / total));
  });
  ticker->start(kDiagnosticsProgressMs);
  const auto abandon = [dialog, progress, cancelledHeard] {
    if (progress->cancelled.exchange(true)) return;
    if (dialog) DelayedProgress::Dismiss(dialog);
    if (cancelledHeard) cancelledHeard();
  };
  QObject::connect(app, &QCoreApplication::aboutToQuit, watcher, abandon);
  QObject::connect(dialog, &QProgressDialog::canceled, watcher, abandon);
  QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, dialog, progress, ended] {
    watcher->deleteLater();
    const bool cancelled = progress->cancelled;
    if (!cancelled && dialog) DelayedProgress::Dismiss(dialog);
    ended(watcher->result(), cancelled);
  });
  watcher->setFuture(QtConcurrent::run(&Workers(), std::move(work)));
}

void AppendEditMarker(const QString& folder) {
  std::unique_ptr<QFile> marker = FileExtensions::OpenOrCreate(QFileInfo(folder + QStringLiteral("/edit.tag")));
  if (marker->size() > 0) {
    marker->seek(marker->size());
    marker->write(",");
  }
  if (marker->write(EditMarkerRecord(QDateTime::currentDateTime())) < 0)
    throw FileExtensions::FileError(QStringLiteral("Could not write ") + marker->fileName());
}
// An empty folder of its own beside `folder`, hidden: its name is `folder`'s after a ".", then
// `purpose` and a random number. Empty when none could be made.
QString MakeFolderBeside(const QString& folder, const QString& purpose) {
  const QString base = StringExtensions::PathDir(folder) + u'.' + StringExtensions::PathLeaf(folder) + purpose;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QString candidate = base + QString::number(QRandomGenerator::global()->generate(), 16);
    if (QDir().mkdir(candidate)) return candidate;
  }
  return QString();
}

// Puts the folder `fresh` in the place of `folder`, and only then removes what stood there. Empty
// when done, else why not (what stood there is then as it was).
QString PutInPlace(const QString& fresh, const QString& folder) {
  const QFileInfo old(folder);
  QString aside;
  if (old.exists() || old.isSymLink()) {
    // Moved into a folder of its own first, whatever it is, so that the new one can take its name.
    aside = MakeFolderBeside(folder, QStringLiteral(".replaced-"));
    if (aside.isEmpty() || ::rename(QFile::encodeName(folder).constData(),
                                    QFile::encodeName(aside + QStringLiteral("/old")).constData()) != 0) {
      const int error = errno;
      if (!aside.isEmpty()) QDir().rmdir(aside);
      return QStringLiteral("The folder ") + Quoted(folder) + QStringLiteral(" could not be replaced: ") +
             qt_error_string(error) + u'.';
    }
  }
  if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(folder).constData()) != 0) {
    const int error = errno;
    if (!aside.isEmpty()) {
      ::rename(QFile::encodeName(aside + QStringLiteral("/old")).constData(), QFile::encodeName(folder).constData());
      QDir().rmdir(aside);
    }
    return QStringLiteral("The unpacked show could not be put in the place of ") + Quoted(folder) +
           QStringLiteral(": ") + qt_error_string(error) + u'.';
  }
  // The new folder is in place: what stood there may go, and a remnant it leaves is hidden.
  if (!aside.isEmpty()) {
    try {
      FileExtensions::DeleteEntireFolder(QFileInfo(aside));
    } catch (const FileExtensions::FileError&) {
    }
  }
  return QString();
}

// Packs `folder` into `file` beside it, once the look at the working folders told whether another
// running program holds the file (`heldByAnother`): never over a file a window has open, here or
// there, and asking before anything else there is replaced.
void PackUnlessTaken(const QString& folder, const QString& file, bool heldByAnother,
                     const std::function<void(bool)>& done) {
  // A file an editor window has open is packed into by that window alone.
  const App* app = App::Instance();
  if (app && app->ProjectFileTaken(file, nullptr)) {
    Tell(Quoted(StringExtensions::PathLeaf(file)) + QStringLiteral(" is open in an editor window."),
         QStringLiteral("Close its window first, then create it again."));
    return;
  }
  if (heldByAnother) {
    Tell(Quoted(StringExtensions::PathLeaf(file)) + QStringLiteral(" is open in another Vestro Studio."),
         QStringLiteral("Close it there first, then create it again."));
    return;
  }
  if (QFileInfo::exists(file) &&
      !ConfirmReplace(StringExtensions::AlreadyExists(QStringLiteral("The file ") + Quoted(file)),
                      QStringLiteral("Do you want to replace it with a new .vs2 file made from the folder?")))
    return;
  // A show near a project's bounds packs for minutes: off the interface thread, its bar following
  // the bytes packed.
  auto progress = std::make_shared<VestroProjectArchiver::PackProgress>();
  struct Packed {
    bool packed = false;
    QString refusal;
  };
  RunWithProgress<Packed>(
      QStringLiteral("Creating ") + StringExtensions::PathLeaf(file) + QStringLiteral("\u2026"), progress,
      [folder, file, progress] {
        Packed result;
        result.packed = VestroProjectArchiver::PackProjectWithProgress(folder, file, *progress, &result.refusal);
        return result;
      },
      [folder, done](const Packed& result, bool cancelled) {
        // A pack let go leaves the file that was there, unless it was over before it heard: then
        // the new file is whole.
        if (cancelled) return;
        if (!result.packed)
          Tell(QStringLiteral("Could not create ") + Quoted(folder) + u'.',
               (result.refusal.isEmpty()
                    ? QStringLiteral("A file of the folder could not be read, or the show file could not be written "
                                     "beside it.")
                    : result.refusal) +
                   QStringLiteral(" The folder was left as it was."),
               MessageDialog::Icon::Stop);
        if (done) done(result.packed);
      },
      [done] {
        if (done) done(false);
      });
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
  const QFileInfo existing(folder);
  const auto cannotMake = [&folder] {
    Tell(QStringLiteral("Could not create the folder ") + Quoted(folder) + u'.',
         QStringLiteral("Check that you may write in the folder of the show file, or move the file to a folder "
                        "where you may, and try again."),
         MessageDialog::Icon::Stop);
  };
  if (existing.exists() && !existing.isDir()) {
    cannotMake();
    return;
  }
  if (existing.isDir() &&
      !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) &&
      !ConfirmReplace(StringExtensions::AlreadyExists(QStringLiteral("The folder ") + Quoted(folder)),
                      QStringLiteral("Its contents will be replaced by the unpacked show.")))
    return;
  // Unpacked beside it and put in its place only once whole: a failed or cancelled unpack leaves
  // the folder that was there as it was.
  const QString staging = MakeFolderBeside(folder, QStringLiteral(".unpacking-"));
  if (staging.isEmpty()) {
    cannotMake();
    return;
  }
  // A show of gigabytes unpacks for a while: the interface goes on meanwhile.
  auto progress = std::make_shared<VestroProjectArchiver::PackProgress>();
  struct Unpacked {
    bool unpacked = false;
    QString failure;  // for the person, when not unpacked
  };
  RunWithProgress<Unpacked>(
      QStringLiteral("Unpacking ") + StringExtensions::PathLeaf(*file) + QStringLiteral("\u2026"), progress,
      [file = *file, folder, staging, progress] {
        Unpacked result;
        VestroProjectArchiver::UnpackFailure failure;
        const bool unpacked =
            VestroProjectArchiver::UnpackProject(file, QFileInfo(staging), {}, &failure, &progress->cancelled);
        try {
          if (!unpacked) {
            result.failure = VestroProjectArchiver::FailureSentence(failure);
          } else if (!progress->cancelled) {
            AppendEditMarker(staging);
            result.failure = PutInPlace(staging, folder);
            result.unpacked = result.failure.isEmpty();
          }
        } catch (const FileExtensions::FileError& error) {
          result.failure = error.Message() + u'.';
        }
        // Cancelled, failed or put in place, the staging folder goes; a failed unpack removed it.
        try {
          if (!result.unpacked) FileExtensions::DeleteEntireFolder(QFileInfo(staging));
        } catch (const FileExtensions::FileError&) {
          // Hidden beside the folder: it takes no place of the user's.
        }
        return result;
      },
      [file = *file, done](const Unpacked& result, bool cancelled) {
        // Cancelled, the unpack was let go, unheard: the folder that was there stays unless it had
        // been replaced before the cancel was heard.
        if (cancelled) return;
        if (!result.unpacked)
          Tell(QStringLiteral("Could not open the project archive ") + Quoted(file) + u'.',
               result.failure + QStringLiteral(" Nothing was unpacked."), MessageDialog::Icon::Stop);
        if (done) done(result.unpacked);
      },
      [done] {
        if (done) done(false);
      });
}

QThreadPool& Workers() {
  // The chosen file or folder may lie on a share that stops answering, where the cancel is never
  // looked at: the program's end does not wait for them.
  static QThreadPool& workers = UnwaitedWork::NewPool();
  return workers;
}

void CreateFromFolder(std::function<void(bool)> done) {
  // One look for another program's window at a time: a second Create while it runs starts nothing.
  static bool looking = false;
  if (looking) return;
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
  looking = true;
  // Another running Vestro Studio's window on the file: a look at the working folders, on their
  // pool (thousands of them, or a slow disk, never hold the interface). The pack goes on once the
  // answer comes.
  WorkingFolders::AskHeldByAnother(file, QCoreApplication::instance(), [folder = *folder, file, done](bool held) {
    looking = false;
    PackUnlessTaken(folder, file, held, done);
  });
}
}  // namespace ProjectDiagnostics
