// One instance per user: a second launch hands its documents to the first over a local socket
// only this user can reach.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include "InstanceHandover.h"
#include "TestRegistry.h"

namespace {
// Another local user, played by "nobody": a script run as that user on the socket path.
constexpr uid_t kOtherUser = 65534;

class OtherUser {
 public:
  // Starts the script; false when this test cannot run as another user (not root).
  bool Start(const char* script, const QString& socketPath) {
    if (::getuid() != 0) return false;
    // What goes wrong in the script shows as its next line.
    mProcess.setProcessChannelMode(QProcess::MergedChannels);
    mProcess.start(QStringLiteral("setpriv"),
                   {QStringLiteral("--reuid=%1").arg(kOtherUser), QStringLiteral("--regid=%1").arg(kOtherUser),
                    QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                    QString::fromLatin1(script), socketPath});
    return mProcess.waitForStarted() && Line() == "ready";
  }
  // The script's next line; empty once it has ended without one. The script's own waits are
  // bounded, so it ends by itself: no clock decides here.
  QByteArray Line() {
    for (;;) {
      while (mProcess.canReadLine()) {
        const QByteArray line = mProcess.readLine().trimmed();
        if (!line.isEmpty()) return line;
      }
      if (!mProcess.waitForReadyRead(-1)) return mProcess.readAll().trimmed();
    }
  }
  ~OtherUser() {
    mProcess.kill();
    mProcess.waitForFinished();
  }

 private:
  QProcess mProcess;
};

// Listens on the path and reports how many bytes the one connection brought by the time the
// launch closed it (which it does before it returns).
const char* const kForeignListener = R"(
import os, socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
os.chmod(sys.argv[1], 0o777)
s.listen(1)
print("ready", flush=True)
c, _ = s.accept()
data = b""
try:
    while True:
        piece = c.recv(4096)
        if not piece:
            break
        data += piece
except OSError:
    pass
print("got %d" % len(data), flush=True)
)";

// Connects to the path and hands over a path, as a second launch would.
const char* const kForeignLaunch = R"(
import socket, sys
print("ready", flush=True)
c = socket.socket(socket.AF_UNIX)
c.connect(sys.argv[1])
try:
    c.sendall(b"/evil/Show.vs2\n")
    c.close()
except OSError:
    pass  # the instance may drop the connection first
print("sent", flush=True)
)";

// A folder anybody may enter, as the shared temporary folder is.
void OpenToAll(const QString& path) { QVERIFY(::chmod(QFile::encodeName(path).constData(), 0777) == 0); }

// Puts the runtime and temporary folders' variables back as they were (unset when they were).
void RestoreFolders(const QByteArray& runtime, const QByteArray& temporary) {
  for (const auto& [variable, value] : {std::pair{"XDG_RUNTIME_DIR", runtime}, std::pair{"TMPDIR", temporary}}) {
    if (value.isNull())
      qunsetenv(variable);
    else
      qputenv(variable, value);
  }
}

}  // namespace

class InstanceHandoverTest : public QObject {
  Q_OBJECT

 private slots:
  void pathsOfAHandOver_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("two") << QByteArray("/a/Gala.vs2\n/b/Show/\n") << QStringList({"/a/Gala.vs2", "/b/Show/"});
    QTest::newRow("relative and empty dropped") << QByteArray("x.vs2\n\n/c.vs2") << QStringList({"/c.vs2"});
    QTest::newRow("nothing") << QByteArray() << QStringList();
  }
  void pathsOfAHandOver() {
    QFETCH(QByteArray, bytes);
    QTEST(InstanceHandover::Paths(bytes), "paths");
    QByteArray many;
    for (int i = 0; i < 1000; ++i) many += "/p" + QByteArray::number(i) + "\n";
    QCOMPARE(InstanceHandover::Paths(many).size(), InstanceHandover::kMaxPaths);
  }

  void secondLaunchHandsOver() {
    QTemporaryDir folder;
    const QString name = folder.filePath("handover.socket");
    QStringList received;
    InstanceHandover first([&](const QString& path) { received << path; });
    QVERIFY(first.Listen(name));
    // Only this user may connect.
    QCOMPARE(QFile::permissions(name) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
             QFile::Permissions());
    QVERIFY(!InstanceHandover::HandOver({"/x.vs2"}, folder.filePath("nobody.socket")));
    // The second launch runs in another thread here, as it would in another process.
    bool handed = false;
    std::thread second([&] { handed = InstanceHandover::HandOver({"/shows/Gala.vs2", "/shows/Show/"}, name); });
    QTRY_VERIFY(received.size() == 2);
    second.join();
    QVERIFY(handed);
    QCOMPARE(received, QStringList({"/shows/Gala.vs2", "/shows/Show"}));
  }

  // Another user listening where the instance is looked for learns nothing, and the launch starts
  // on its own.
  void foreignListenerGetsNothing() {
    QTemporaryDir folder;
    OpenToAll(folder.path());
    const QString name = folder.filePath("taken.socket");
    OtherUser other;
    if (!other.Start(kForeignListener, name)) QSKIP("needs root to play another user");
    QVERIFY(!InstanceHandover::HandOver({"/home/me/Secret Gala.vs2"}, name));
    QCOMPARE(other.Line(), QByteArray("got 0"));
  }

  // A path from another user's process is not taken, even where it can reach the socket.
  void foreignLaunchIsRefused() {
    QTemporaryDir folder;
    const QString name = folder.filePath("own.socket");
    QStringList received;
    InstanceHandover instance([&](const QString& path) { received << path; });
    QVERIFY(instance.Listen(name));
    OpenToAll(folder.path());
    OpenToAll(name);
    OtherUser other;
    if (!other.Start(kForeignLaunch, name)) QSKIP("needs root to play another user");
    QCOMPARE(other.Line(), QByteArray("sent"));
    // A launch of this user's, after the other's, is taken; the other's had its turn before it.
    bool handed = false;
    std::thread own([&] { handed = InstanceHandover::HandOver({"/own/Marker.vs2"}, name); });
    QTRY_VERIFY(!received.isEmpty());
    own.join();
    QVERIFY(handed);
    QCOMPARE(received, QStringList("/own/Marker.vs2"));
  }

  // Without a runtime folder, or with a relative one, the socket lies in a folder of the user's
  // own, made private; a folder of that name anybody else could enter is not used.
  void socketFolderIsPrivate() {
    QTemporaryDir temporary;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const QString folder = temporary.filePath(QStringLiteral("vestro-studio-%1").arg(::getuid()));
    const QString name = InstanceHandover::ServerName();
    const QFile::Permissions shared =
        QFile::permissions(folder) & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // A relative runtime folder names another place from each working folder: it is not used.
    const QString current = QDir::currentPath();
    QDir::setCurrent(temporary.path());
    QVERIFY(QDir().mkdir("runtime"));
    qputenv("XDG_RUNTIME_DIR", "runtime");
    const QString relativeName = InstanceHandover::ServerName();
    qunsetenv("XDG_RUNTIME_DIR");
    QDir::setCurrent(current);
    OpenToAll(folder);
    const QString openName = InstanceHandover::ServerName();
    RestoreFolders(oldRuntime, oldTemporary);
    QCOMPARE(name, folder + QStringLiteral("/vestro-studio-%1.socket").arg(::getuid()));
    QCOMPARE(relativeName, name);
    QCOMPARE(shared, QFile::Permissions());
    QCOMPARE(openName, QString());
    QVERIFY(!InstanceHandover::HandOver({"/x.vs2"}, openName));
  }

  // A second start from another working folder hands its document to the first when the runtime
  // folder is given as a relative or empty value, as with none: both meet in the folder of the
  // user's own. Each working folder holds a "runtime" folder, which a relative value would name.
  void handOverWithRuntimeFolderNotUsable_data() {
    QTest::addColumn<QByteArray>("runtime");
    QTest::newRow("relative") << QByteArray("runtime");
    QTest::newRow("empty") << QByteArray("");
  }
  void handOverWithRuntimeFolderNotUsable() {
    QFETCH(QByteArray, runtime);
    QTemporaryDir temporary;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    const QString current = QDir::currentPath();
    const auto restore = qScopeGuard([&] {
      QDir::setCurrent(current);
      RestoreFolders(oldRuntime, oldTemporary);
    });
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    qputenv("XDG_RUNTIME_DIR", runtime);
    for (const char* start : {"first", "second"})
      QVERIFY(QDir(temporary.path()).mkpath(QLatin1String(start) + QStringLiteral("/runtime")));

    QDir::setCurrent(temporary.filePath("first"));
    QStringList received;
    InstanceHandover first([&](const QString& path) { received << path; });
    QVERIFY(first.Listen());
    QDir::setCurrent(temporary.filePath("second"));
    // The second start runs in another thread here, as it would in another process.
    std::atomic<bool> done = false;
    bool handed = false;
    std::thread second([&] {
      handed = InstanceHandover::HandOver({"/shows/Gala.vs2"});
      done = true;
    });
    // Its wait is bounded: it is over with or without an answer of the first.
    QTRY_VERIFY(done.load());
    second.join();
    QVERIFY(handed);
    QTRY_COMPARE(received, QStringList("/shows/Gala.vs2"));
  }

  // However deep the runtime folder, the socket lies in it, private, and a second start finds the
  // first there; the socket goes with the instance. Every length of its path is tried, from one
  // that fits a socket address with room to spare to one over twice what fits.
  void socketInAFolderOfAnyDepth() {
    QTemporaryDir temporary;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] { RestoreFolders(oldRuntime, oldTemporary); });
    const QString socketName = QStringLiteral("/vestro-studio-%1.socket").arg(::getuid());
    for (qsizetype length = 60; length <= 240; ++length) {
      // A folder whose socket path is `length` bytes long, made of parts a file name can be.
      const qsizetype wanted = length - socketName.size();
      QString folder = temporary.filePath(QString::number(length));
      if (wanted < folder.size()) continue;
      while (folder.size() < wanted) {
        const qsizetype room = wanted - folder.size();
        folder += room == 1 ? QString(u'e') : u'/' + QString(qMin<qsizetype>(room - 1, 100), u'd');
      }
      QVERIFY(QDir().mkpath(folder));
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
      const QString path = folder + socketName;
      QCOMPARE(InstanceHandover::ServerName(), path);
      QCOMPARE(QFile::encodeName(path).size(), length);
      // The program's own name, and a short one in the same folder: Qt binds a listening socket
      // first in a folder beside it, whose path is then the longer.
      for (const QString& name : {QString(), folder + QStringLiteral("/h")}) {
        const QString socket = name.isEmpty() ? path : name;
        const QString where = QStringLiteral("a socket path of %1 bytes").arg(QFile::encodeName(socket).size());
        QStringList received;
        {
          InstanceHandover first([&](const QString& handed) { received << handed; });
          QVERIFY2(name.isEmpty() ? first.Listen() : first.Listen(name), qPrintable(where));
          struct stat st {};
          QVERIFY2(::stat(QFile::encodeName(socket).constData(), &st) == 0 && S_ISSOCK(st.st_mode), qPrintable(where));
          QCOMPARE(st.st_mode & 077, 0u);
          // The second start runs in another thread here, as it would in another process; its own
          // waits are bounded, so it ends whatever the first does.
          std::atomic<bool> handed = false;
          std::thread second([&] {
            handed = name.isEmpty() ? InstanceHandover::HandOver({"/shows/Gala.vs2"})
                                    : InstanceHandover::HandOver({"/shows/Gala.vs2"}, name);
          });
          const auto join = qScopeGuard([&] {
            if (second.joinable()) second.join();
          });
          QTRY_VERIFY2(!received.isEmpty(), qPrintable(where));
          second.join();
          QVERIFY2(handed, qPrintable(where));
          QCOMPARE(received, QStringList("/shows/Gala.vs2"));
        }
        QVERIFY2(!QFileInfo::exists(socket), qPrintable(where));
      }
    }
  }

  // A socket left behind by an instance that ended is taken over.
  void staleSocketIsReplaced() {
    QTemporaryDir folder;
    const QString name = folder.filePath("stale.socket");
    QFile stale(name);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    InstanceHandover instance([](const QString&) {});
    QVERIFY(instance.Listen(name));
  }
};

VS_TEST(InstanceHandoverTest)
#include "InstanceHandover_test.moc"
