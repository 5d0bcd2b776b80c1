// Work an earlier program left in working folders, offered back: at start every project that has
// some opens, and a project's gate offers each of its left folders for Recover, Discard or Cancel,
// saying why no program holds it, what became of its project file since, and where it is kept.
// Work whose project cannot be told is told of once at start, and kept.
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <optional>
#include <utility>

#include "App.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "FileHelpers.h"
#include "OfferedWork.h"
#include "StringHelpers.h"
#include "TimeTexts.h"
#include "WorkingFolders.h"
#include "controller/Vestro.h"

namespace {
QString LeftWorkQuoted(const QString& text) { return QStringLiteral("\"") + text + QStringLiteral("\""); }

// Why no program holds the work.
QString LeftWorkCause(const WorkingFolders::Left& left) {
  using Lock = WorkingFolders::LeftLock;
  if (left.releasedHere) return QStringLiteral("They could not be saved when the project's window closed.");
  switch (left.lock) {
    case Lock::OtherComputer:
      return QStringLiteral("They were left by Vestro Studio on the computer %1, which no longer has them open.")
          .arg(LeftWorkQuoted(left.lockHost));
    case Lock::Nameless:
      return QStringLiteral("No running program holds them, and their folder's lock file names no program.");
    case Lock::Unreadable:
      return QStringLiteral("No running program holds them, and their folder's lock file cannot be read.");
    case Lock::Unlockable:
      return QStringLiteral(
          "Their folder is on a disk that cannot be locked, so whether another Vestro Studio has them open cannot be "
          "told: recover them only if none has.");
    case Lock::Ended:
    case Lock::Missing:
      break;
  }
  return QStringLiteral("Vestro Studio ended before it saved them.");
}

// What the disk that keeps them takes.
QString LeftWorkDisk(const WorkingFolders::Left& left) {
  switch (left.disk) {
    case WorkingFolders::LeftDisk::ReadOnly:
      return QStringLiteral(" That disk is read-only: recovered, they can be saved, but not changed further there.");
    case WorkingFolders::LeftDisk::Full:
      return QStringLiteral(" That disk is full: make room on it before changing them further.");
    case WorkingFolders::LeftDisk::Writable:
      break;
  }
  return QString();
}

// What the changes replaced that only the project file holds, this program having not read it.
QString LeftWorkGivenUp(const WorkingFolders::Left& left) {
  if (left.givenUp.isEmpty()) return QString();
  return QStringLiteral(" They replace what this version of Vestro Studio could not read, which only the project "
                        "file still holds: ") +
         left.givenUp.join(QStringLiteral("; ")) +
         QStringLiteral(". Recovered and saved, that is given up; discarded, it stays in the file.");
}

// The work's project file is gone, its folder is still there: saving the recovered work writes the
// file anew, which the offer says, so that the save does so without asking again.
bool LeftWorkWritesAnew(const WorkingFolders::Left& left) {
  return left.file == WorkingFolders::FileSince::Gone && QFileInfo(QFileInfo(left.projectFile).absolutePath()).isDir();
}

// What became of the project file since, and what Recover and Discard then do; `writesAnew` as
// LeftWorkWritesAnew found it.
QString LeftWorkChoices(const WorkingFolders::Left& left, bool writesAnew) {
  const QString name = LeftWorkQuoted(QFileInfo(left.projectFile).fileName());
  switch (left.file) {
    case WorkingFolders::FileSince::Changed:
      return name + QStringLiteral(
                        " has changed since they were made: it was saved again or replaced (from another computer "
                        "or a backup, for example).\n\nRecover opens the project with these changes; saving them "
                        "asks before it replaces the file as it is now. Discard deletes them, and the project opens "
                        "as the file is now.");
    case WorkingFolders::FileSince::Untold:
      return QStringLiteral("Whether ") + name +
             QStringLiteral(
                 " has changed since they were made cannot be told: an older Vestro Studio left them.\n\n"
                 "Recover opens the project with these changes; saving them asks before it replaces the "
                 "file. Discard deletes them, and the project opens as the file is now.");
    case WorkingFolders::FileSince::Gone: {
      const QString folder = QFileInfo(left.projectFile).absolutePath();
      return QStringLiteral("There is no file ") + LeftWorkQuoted(StringExtensions::PlatformPath(left.projectFile)) +
             QStringLiteral(" any more.\n\n") +
             (writesAnew
                  ? QStringLiteral("Recover opens the project with these changes; saving them writes the file anew.")
                  : QStringLiteral("Recover opens the project with these changes; its folder ") +
                        LeftWorkQuoted(StringExtensions::PlatformPath(folder)) +
                        QStringLiteral(" is gone too, so save them elsewhere with Save As\u2026.")) +
             QStringLiteral(" Discard deletes them.");
    }
    case WorkingFolders::FileSince::Same:
      break;
  }
  return QStringLiteral(
      "Recover opens the project with these changes; save it to keep them. Discard deletes them, and the project "
      "opens as it was last saved.");
}

// A project's changes that a program left unpacked: Recover, Discard (the alternate) or Cancel.
std::optional<DialogPresenter::Button> AskAboutLeftWork(const QObject* subject, const WorkingFolders::Left& left,
                                                        bool writesAnew) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.title = QStringLiteral("Unsaved Changes");
  dialog.message =
      LeftWorkQuoted(QFileInfo(left.projectFile).fileName()) + QStringLiteral(" has changes that were not saved.");
  dialog.explanation = LeftWorkCause(left) + QStringLiteral(" They were last changed on ") +
                       StringConversions::MediumDateTime(QLocale(), left.lastChange.toLocalTime()) +
                       QStringLiteral(" and are kept in the folder ") +
                       LeftWorkQuoted(StringExtensions::PlatformPath(left.showFolder)) + u'.' + LeftWorkDisk(left) +
                       LeftWorkGivenUp(left) + QStringLiteral("\n\n") + LeftWorkChoices(left, writesAnew);
  dialog.actionCaption = QStringLiteral("Recover");
  dialog.cancelVisible = true;
  dialog.alternateVisible = true;
  dialog.alternateCaption = QStringLiteral("Discard\u2026");
  return DialogPresenter::AskAbout(subject, dialog);
}

bool ConfirmDiscardingLeftWork(const QObject* subject, const WorkingFolders::Left& left) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("Delete the unsaved changes to ") +
                   LeftWorkQuoted(QFileInfo(left.projectFile).fileName()) + QStringLiteral("?");
  dialog.explanation = QStringLiteral("They cannot be brought back.");
  dialog.actionCaption = QStringLiteral("Delete Changes");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  return DialogPresenter::AskAbout(subject, dialog) == DialogPresenter::Button::Action;
}

void InformAboutLeftWork(const QObject* subject, const QString& message, const QString& explanation) {
  MessageDialog dialog;
  dialog.message = message;
  dialog.explanation = explanation;
  DialogPresenter::AskAbout(subject, dialog);
}

// Work found at start whose project cannot be told: where it is kept, and why it is not offered.
void TellUnmatchedWork(const QObject* subject, const QList<WorkingFolders::Unmatched>& unmatched) {
  // A screen's worth; the rest are in the same place.
  constexpr qsizetype kUnmatchedShown = 10;
  QStringList lines;
  for (qsizetype i = 0; i < std::min(unmatched.size(), kUnmatchedShown); ++i) {
    const WorkingFolders::Unmatched& folder = unmatched.at(i);
    QString why;
    switch (folder.why) {
      case WorkingFolders::Unmatched::Why::NoRecord:
        why = QStringLiteral("it has no record of its project");
        break;
      case WorkingFolders::Unmatched::Why::Unreadable:
        why = QStringLiteral("its record of the project cannot be read");
        break;
      case WorkingFolders::Unmatched::Why::NoProject:
        why = QStringLiteral("its record names no project file");
        break;
      case WorkingFolders::Unmatched::Why::NoShow:
        why = QStringLiteral("the show its record names is not in it");
        break;
    }
    lines << QStringLiteral("\u2022 ") + LeftWorkQuoted(StringExtensions::PlatformPath(folder.folder)) +
                 QStringLiteral(": ") + why;
  }
  if (unmatched.size() > kUnmatchedShown)
    lines << QStringLiteral("\u2022 and %1 more folders beside them").arg(unmatched.size() - kUnmatchedShown);
  InformAboutLeftWork(subject, QStringLiteral("Unsaved changes were found whose project cannot be told."),
                      QStringLiteral("Vestro Studio cannot offer them back:\n") + lines.join(u'\n') +
                          QStringLiteral("\n\nThey are kept in these folders; nothing was deleted."));
}

void ReleaseLeftWork(const QList<WorkingFolders::Left>& left) {
  for (const WorkingFolders::Left& folder : left) WorkingFolders::Release(folder.showFolder);
}

// What the look at start found: the projects to open, and the work it cannot offer.
struct LeftAtStart {
  QStringList projects;
  QList<WorkingFolders::Unmatched> unmatched;
};
}  // namespace

void App::OfferLeftWorkAtStart() {
  // Each project with work an earlier program left unpacked opens as a document handed over, and
  // its gate offers the work back. They are looked for off the UI thread: each show is walked.
  mLeftWorkScanRunning = true;
  auto* watcher = new QFutureWatcher<LeftAtStart>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    watcher->deleteLater();
    mLeftWorkScanRunning = false;
    const LeftAtStart found = watcher->result();
    for (const std::function<void()>& step : std::exchange(mAfterLeftWorkScan, {})) step();
    for (const QString& file : found.projects) Event_DocumentOpened(QFileInfo(file));
    if (!found.unmatched.isEmpty()) TellUnmatchedWork(this, found.unmatched);
  });
  watcher->setFuture(QtConcurrent::run(&WorkingFolders::Workers(), [] {
    const WorkingFolders::Look look = OfferedWork::Find();
    ReleaseLeftWork(look.left);
    return LeftAtStart{WorkingFolders::ProjectsOf(look.left), look.unmatched};
  }));
}

void App::TellOpenElsewhere(const QString& serial, const QString& showPath) {
  DropPending(serial, showPath);
  InformAboutLeftWork(
      this, LeftWorkQuoted(QFileInfo(showPath).fileName()) + QStringLiteral(" is open in another Vestro Studio."),
      QStringLiteral("Switch to that Vestro Studio, or close the project there and open it again here."));
}

void App::OfferLeftWork(Vestro* vestro, const QString& serial, const QString& showPath, WorkingFolders::Look look) {
  QList<WorkingFolders::Left> left = std::move(look.left);
  if (look.heldByAnother) {
    // The work stays for that program.
    ReleaseLeftWork(left);
    TellOpenElsewhere(serial, showPath);
    return;
  }
  const QPointer<Vestro> device(vestro);
  while (!left.isEmpty() && device) {
    const WorkingFolders::Left offered = left.takeFirst();
    const bool writesAnew = LeftWorkWritesAnew(offered);
    const std::optional<DialogPresenter::Button> answer = AskAboutLeftWork(this, offered, writesAnew);
    if (answer == DialogPresenter::Button::Action && device) {
      ReleaseLeftWork(left);
      // Opened from the folder, marked changed: Save packs the recovered work into the file, where
      // it was if the offer said so.
      LoadShowConfiguration(device, offered.showFolder, showPath,
                            writesAnew ? Recovery::WritesGoneFileAnew : Recovery::Recovered);
      return;
    }
    if (answer != DialogPresenter::Button::Alternate || !ConfirmDiscardingLeftWork(this, offered)) {
      left.prepend(offered);
      break;
    }
    try {
      WorkingFolders::Remove(offered.showFolder);
    } catch (const FileExtensions::FileError& error) {
      DebugExtensions::Log(error.Message());
      InformAboutLeftWork(this, QStringLiteral("The unsaved changes could not all be deleted."),
                          QStringLiteral("What is left of them stays in the folder ") +
                              LeftWorkQuoted(StringExtensions::PlatformPath(offered.showFolder)) + u'.');
      left.prepend(offered);
      break;
    }
  }
  if (!left.isEmpty() || !device) {
    // Kept as they are, and offered again next time.
    ReleaseLeftWork(left);
    DropPending(serial, showPath);
    return;
  }
  if (!QFileInfo::exists(showPath)) {
    DropPending(serial, showPath);
    TellProjectGone(showPath);
    return;
  }
  UnpackProjectFile(device, serial, showPath);
}
