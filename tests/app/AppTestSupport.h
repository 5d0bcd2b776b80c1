#pragma once
// Stand-ins for the shell's tests: a file chooser that answers from a list, a recorder of the addresses handed to the
// desktop and of alert sounds, private preferences, and the service peer (tests/support/
// service_peer.py) that plays the maker's web services.
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <deque>
#include <functional>
#include <optional>

#include "App.h"
#include "EventLoopWait.h"
#include "FileChooser.h"
#include "PreferencesModule.h"
#include "ScopedInstall.h"
#include "ScriptedChooser.h"
#include "ServiceAddresses.h"
#include "SmallDisk.h"
#include "TestSupport.h"
#include "VestroProjectArchiver.h"
#include "WaitGuard.h"
#include "WorkingFolders.h"
#include "base/SystemBeep.h"
#include "updates/VersionChecker.h"

namespace AppTest {

// The scripted file chooser every test area shares (tests/support/ScriptedChooser.h).
using ::ScriptedChooser;

// Keeps the addresses handed to the desktop (web pages, folders) and counts alert sounds.
class DesktopRecorder : public QObject {
  Q_OBJECT
 public:
  DesktopRecorder() {
    for (const char* scheme : {"http", "https", "file", "mailto"})
      QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    mPreviousBeep = SystemBeep::SetBeep([this] { ++beeps; });
  }
  ~DesktopRecorder() override {
    for (const char* scheme : {"http", "https", "file", "mailto"}) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    SystemBeep::SetBeep(mPreviousBeep);
  }
  QList<QUrl> opened;
  int beeps = 0;

 public slots:
  void Open(const QUrl& url) { opened.append(url); }

 private:
  std::function<void()> mPreviousBeep;
};

// Preferences of the test's own in a private configuration folder, read from there.
struct ScopedPreferences {
  explicit ScopedPreferences(const QString& name = QStringLiteral("Vestro Studio Test")) {
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    QStandardPaths::setTestModeEnabled(false);
    PreferencesModule::Initialize(name);
    PreferencesModule::Preferences()->Load();
  }
  PreferencesModule::Prefs& prefs() { return *PreferencesModule::Preferences(); }
  QTemporaryDir folder;
};

// tests/support/service_peer.py on a free port; every service address points at it while the
// object lives.
class ServicePeer {
 public:
  ServicePeer() : mSaved(ServiceAddresses::Current()) {}
  ~ServicePeer() {
    ServiceAddresses::Current() = mSaved;
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(3000)) mProcess.kill();
    mProcess.waitForFinished();
  }
  bool Start() {
    mProcess.start(QStringLiteral("/usr/bin/python3"), {TestSupport::SupportDir() + QStringLiteral("/service_peer.py")});
    if (!mProcess.waitForStarted() || !mProcess.waitForReadyRead(WaitGuard::kGuardMs)) return false;
    mPort = mProcess.readLine().trimmed().toInt();
    if (mPort <= 0) return false;
    ServiceAddresses::Current() = ServiceAddresses::Defaults(Root());
    return true;
  }
  QString Root() const { return QStringLiteral("http://127.0.0.1:%1").arg(mPort); }
  // Sets how PATH is answered (see the script).
  bool Route(const QString& path, int status, const QByteArray& body, const QString& headers = QStringLiteral("-"),
             const QString& mode = QStringLiteral("whole"), int delayMs = 0) {
    const QString encoded = body.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(body.toBase64());
    mProcess.write(QStringLiteral("route %1 %2 %3 %4 %5 %6\n")
                       .arg(path)
                       .arg(status)
                       .arg(delayMs)
                       .arg(mode, headers, encoded)
                       .toUtf8());
    return WaitFor([](const QString& line) { return line == QLatin1String("DONE"); });
  }
  // The request lines ("METHOD PATH") printed so far, with their bodies.
  QStringList Requests() {
    Read();
    return mRequests;
  }
  QList<QByteArray> Bodies() {
    Read();
    return mBodies;
  }
  bool WaitForRequests(int count, int ms = 5000) {
    return EventLoopWait::Until([&] { return Requests().size() >= count; }, ms);
  }
  // A body is printed on the line after its request's: a request seen may not have its body yet.
  bool WaitForBodies(int count, int ms = 5000) {
    return EventLoopWait::Until([&] { return Bodies().size() >= count; }, ms);
  }

 private:
  bool WaitFor(const std::function<bool(const QString&)>& match, int ms = 5000) {
    return EventLoopWait::Until(
        [&] {
          Read();
          for (qsizetype i = 0; i < mOther.size(); ++i) {
            if (match(mOther[i])) {
              mOther.remove(0, i + 1);
              return true;
            }
          }
          return false;
        },
        ms);
  }
  void Read() {
    while (mProcess.canReadLine()) {
      const QString line = QString::fromUtf8(mProcess.readLine().trimmed());
      if (line.startsWith(QLatin1String("REQ "))) {
        mRequests.append(line.mid(4));
      } else if (line.startsWith(QLatin1String("BODY "))) {
        mBodies.append(QByteArray::fromBase64(line.mid(5).toLatin1()));
      } else {
        mOther.append(line);
      }
    }
  }
  ServiceAddresses mSaved;
  QProcess mProcess;
  int mPort = 0;
  QStringList mRequests;
  QList<QByteArray> mBodies;
  QStringList mOther;
};

// An update-service reply with the four version values (and any further lines).
inline QByteArray UpdateReply(const QByteArray& available, const QByteArray& beta, const QByteArray& extra = {}) {
  return "availableVersion=" + available + "\nbetaVersion=" + beta +
         "\nreleaseURL=https://example.test/downloads\nbetaURL=https://example.test/beta\n" + extra;
}

// Runs one version check to its end; the update window or message it showed, or nullptr.
inline QWidget* RunVersionCheck(bool verbose) {
  QWidget* shown = nullptr;
  bool done = false;
  auto* checker = new VersionChecker(verbose, App::Instance());
  QObject::connect(checker, &VersionChecker::Finished, [&](QWidget* window) {
    shown = window;
    done = true;
  });
  if (!EventLoopWait::Until([&] { return done; }, 10000)) qWarning("the check did not finish");
  return shown;
}

// Writes a small "show.cfg" into the folder, making the folder when missing.
inline bool WriteShow(const QString& folder, const QByteArray& text = "name = \"Demo\";\ndmx = {\n    universeCount = 1;\n};\n") {
  QDir().mkpath(folder);
  QFile file(folder + QStringLiteral("/show.cfg"));
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The user's data folder, where offline projects are unpacked, of one test.
struct ScopedDataHome {
  ScopedDataHome() : previous(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", folder.path().toUtf8()); }
  ~ScopedDataHome() { qputenv("XDG_DATA_HOME", previous); }
  QTemporaryDir folder;
  QByteArray previous;
};

// The user's data folder on a small disk of its own mounted at `where` (the ScopedDataHome of the
// test puts it back); why it could not be, or nothing.
inline QString DataHomeOnSmallDisk(std::optional<SmallDisk>& disk, const QString& where) {
  disk.emplace(where);
  if (!disk->mounted()) return QStringLiteral("a small disk of its own could not be mounted: ") + disk->errorText();
  qputenv("XDG_DATA_HOME", QFile::encodeName(disk->path()));
  return QString();
}

// The project file unpacked into a working folder with `notes.txt` applied there afterwards, as
// a program that ended without packing leaves it; its show folder, or nothing.
inline QString LeftWork(const QString& projectFile, const QByteArray& notes) {
  const QString show = WorkingFolders::Make(projectFile);
  if (!VestroProjectArchiver::UnpackProject(projectFile, QFileInfo(show)) ||
      !WorkingFolders::Record(show, projectFile, QDateTime::currentDateTimeUtc()) ||
      !WorkingFolders::MarkChanged(show))
    return {};
  QFile file(show + QStringLiteral("/notes.txt"));
  if (!file.open(QIODevice::WriteOnly) || file.write(notes) != notes.size()) return {};
  WorkingFolders::Release(show);
  return show;
}

// Gives the file a modification time `seconds` past now, as if written after everything written
// so far by a clock ahead: the order of the files' times is then sure without waiting for the
// clock to move on.
inline bool PutLater(const QString& path, int seconds = 5) {
  QFile file(path);
  return file.open(QIODevice::ReadWrite) &&
         file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(seconds), QFileDevice::FileModificationTime);
}

}  // namespace AppTest
