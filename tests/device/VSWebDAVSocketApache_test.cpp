#include <utime.h>

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ApachePeer.h"
#include "EventLoopWait.h"
#include "PeakMemory.h"
#include "TestRegistry.h"
#include "WebDAVTestDoubles.h"
#include "transport/ListenerErrors.h"
#include "transport/VSWebDAVSocket.h"

using namespace WebDAVTest;

namespace {
// Passes every connection made to its own port on to another port of 127.0.0.1, as a router
// forwarding a port to a device does.
class PortForwarder : public QObject {
 public:
  explicit PortForwarder(quint16 target) {
    mServer.listen(QHostAddress::LocalHost);
    connect(&mServer, &QTcpServer::newConnection, this, [this, target] {
      QTcpSocket* outside = mServer.nextPendingConnection();
      auto* inside = new QTcpSocket(outside);
      const auto pipe = [](QTcpSocket* from, QTcpSocket* to) {
        connect(from, &QTcpSocket::readyRead, to, [from, to] {
          if (to->state() == QAbstractSocket::ConnectedState) to->write(from->readAll());
        });
        connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
      };
      pipe(outside, inside);
      pipe(inside, outside);
      connect(inside, &QTcpSocket::connected, outside, [outside, inside] { inside->write(outside->readAll()); });
      inside->connectToHost(QHostAddress::LocalHost, target);
    });
  }
  QString address() const { return QStringLiteral("127.0.0.1:%1").arg(mServer.serverPort()); }

 private:
  QTcpServer mServer;
};

// A request the server logged: the connection (the client's port), the number of requests that
// connection carried before it, the method and the path.
struct Logged {
  QByteArray port;
  int before = 0;
  QByteArray method;
  QByteArray path;
};

// The server's log lines of the requests for paths below `below`, once there are `count` of them.
QList<Logged> LoggedRequests(const ApachePeer& peer, const QByteArray& below, qsizetype count) {
  QList<Logged> logged;
  EventLoopWait::Until(
      [&] {
        logged.clear();
        for (const QByteArray& line : peer.AccessLog()) {
          const QList<QByteArray> fields = line.split(' ');
          if (fields.size() == 4 && fields.at(3).startsWith(below))
            logged.append({fields.at(0), fields.at(1).toInt(), fields.at(2), fields.at(3)});
        }
        return logged.size() >= count;
      },
      10000);
  return logged;
}

QByteArray FilePattern(qsizetype size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 7 + seed + i / 256) & 0xFF);
  return bytes;
}
}  // namespace

// The file channel against Apache with mod_dav, the server the controller runs.
class VSWebDAVSocketApacheTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ApachePeer> mPeer;
  Owner mOwner;

  // Starts one request through `start` and returns the callbacks once it has ended.
  template <typename Operation>
  QStringList Run(Operation start, Recorder& listener, const QString& prefix = QString()) {
    VSWebDAVSocket socket(&mOwner, prefix);
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    start(socket, &listener);
    if (!WaitReleased(socket, released, 30000)) return {QStringLiteral("not released")};
    return listener.events;
  }
  template <typename Operation>
  QStringList Run(Operation start, const QString& prefix = QString()) {
    Recorder listener;
    return Run(start, listener, prefix);
  }

 private slots:
  void initTestCase() {
    mPeer = std::make_unique<ApachePeer>();
    QVERIFY2(mPeer->Start(QStringLiteral("admin"), QStringLiteral("s3cret:pw")), qPrintable(mPeer->errorText()));
    mOwner.address = mPeer->address();
  }

  void cleanupTestCase() { mPeer.reset(); }

  void init() {
    mOwner.httpAuthCache = Basic(mPeer->userName(), mPeer->password());
    mOwner.authFailCount = 0;
    mOwner.httpUnlocked = false;
  }

  void cleanup() {
    if (QTest::currentTestFailed()) qWarning().noquote() << mPeer->ErrorLog().right(2000);
  }

  void get() {
    const QByteArray content = FilePattern(100000, 1);
    QVERIFY(mPeer->WriteFile(QStringLiteral("shows/a+b%.bin"), content));
    Recorder listener;
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDataForObjectAtPath("a+b%.bin", QVariant(), l, 4); },
                 listener, QStringLiteral("shows/"))
                 .size(),
             1);
    QCOMPARE(listener.objects.first().toByteArray(), content);
    QVERIFY(mOwner.httpUnlocked);
  }

  void getRange_data() {
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("length");
    QTest::newRow("cue record") << qint64(0) << qint64(24576);
    QTest::newRow("middle") << qint64(100) << qint64(50);
    QTest::newRow("last byte") << qint64(29999) << qint64(1);
  }

  void getRange() {
    QFETCH(qint64, start);
    QFETCH(qint64, length);
    const QByteArray content = FilePattern(30000, 2);
    QVERIFY(mPeer->WriteFile(QStringLiteral("range.cue"), content));
    ImageRecord record;
    Recorder listener;
    Run(
        [&](VSWebDAVSocket& s, Recorder* l) {
          s.GetDataForObjectAtPath("range.cue", QVariant::fromValue<VSWebDAVRecord*>(&record), l, 4,
                                   VSWebDAVSocket::ByteRange{start, length});
        },
        listener);
    QCOMPARE(listener.objects.size(), 1);
    QCOMPARE(listener.objects.first().value<VSWebDAVRecord*>(), &record);
    QCOMPARE(record.image, content.mid(start, length));
  }

  void put() {
    const QByteArray content = FilePattern(300000, 3);
    QVERIFY(mPeer->MakeFolder(QStringLiteral("shows")));
    QCOMPARE(Run([&](VSWebDAVSocket& s, Recorder* l) { s.PutDataAtPath("new file+%.bin", content, l, 5); },
                 QStringLiteral("shows/")),
             QStringList{"ACK new file+%.bin 4 5"});
    QCOMPARE(mPeer->ReadFile(QStringLiteral("shows/new file+%.bin")), content);
    // Storing again replaces the file.
    QCOMPARE(Run([&](VSWebDAVSocket& s, Recorder* l) { s.PutDataAtPath("new file+%.bin", "short", l, 5); },
                 QStringLiteral("shows/")),
             QStringList{"ACK new file+%.bin 4 5"});
    QCOMPARE(mPeer->ReadFile(QStringLiteral("shows/new file+%.bin")), QByteArray("short"));
  }

  // A local file streamed from disk: stored whole, in memory that does not grow with its size.
  void putFile_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty") << qint64(0);
    QTest::newRow("300 KB") << qint64(300000);
    QTest::newRow("64 MB") << qint64(64 * 1024 * 1024);
  }

  void putFile() {
    QFETCH(qint64, size);
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("local.bin"));
    {
      QFile file(local);
      QVERIFY(file.open(QIODevice::WriteOnly));
      const QByteArray piece = FilePattern(1024 * 1024, 4);
      for (qint64 written = 0; written < size; written += piece.size())
        QVERIFY(file.write(piece.left(qMin<qint64>(piece.size(), size - written))) > 0);
    }
    QVERIFY(mPeer->MakeFolder(QStringLiteral("stored")));
    const PeakMemory memory;
    QCOMPARE(Run([&](VSWebDAVSocket& s, Recorder* l) { s.PutFileAtPath("file.bin", local, l, 6); },
                 QStringLiteral("stored/")),
             QStringList{"ACK file.bin 4 6"});
    QVERIFY2(memory.GrowthBytes() < 16 * 1024 * 1024, qPrintable(QString::number(memory.GrowthBytes())));
    QFile stored(mPeer->root() + QStringLiteral("/stored/file.bin"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QFile original(local);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(stored.size(), size);
    while (!original.atEnd()) QVERIFY(original.read(1024 * 1024) == stored.read(1024 * 1024));
  }

  void putUnreadableFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
  }

  // Nothing is sent for a local file that cannot be read; a FIFO is not even opened.
  void putUnreadableFile() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("local"));
    if (kind == u"folder") QVERIFY(QDir().mkpath(local));
    if (kind == u"fifo") QCOMPARE(::mkfifo(QFile::encodeName(local).constData(), 0600), 0);
    QCOMPARE(Run([&](VSWebDAVSocket& s, Recorder* l) { s.PutFileAtPath("never.bin", local, l, 6); }),
             QStringList{QStringLiteral("ERR %1 never.bin 6").arg(ListenerErrors::kUnreadable)});
    QVERIFY(!mPeer->Exists(QStringLiteral("never.bin")));
  }

  // A device addressed as host:port behind port forwarding: the server compares the Destination
  // of a move or copy with the Host it was sent, which must carry the port the device was given.
  void moveAndCopyThroughForwardedPort() {
    PortForwarder forwarder(mPeer->port());
    QVERIFY(mPeer->WriteFile(QStringLiteral("fwd/a.cfg"), "config"));
    const QString direct = mOwner.address;
    mOwner.address = forwarder.address();
    const QStringList copied =
        Run([](VSWebDAVSocket& s, Recorder* l) { s.CopyFile("a.cfg", "b.cfg", l, 7); }, QStringLiteral("fwd/"));
    const QStringList moved =
        Run([](VSWebDAVSocket& s, Recorder* l) { s.MoveFile("b.cfg", "c.cfg", l, 7); }, QStringLiteral("fwd/"));
    mOwner.address = direct;
    QCOMPARE(copied, QStringList{"ACK a.cfg,b.cfg 5 7"});
    QCOMPARE(moved, QStringList{"ACK b.cfg,c.cfg 3 7"});
    QCOMPARE(mPeer->ReadFile(QStringLiteral("fwd/c.cfg")), QByteArray("config"));
    QVERIFY(!mPeer->Exists(QStringLiteral("fwd/b.cfg")));
  }

  void putEmptyAndWaiting() {
    QCOMPARE(Run([&](VSWebDAVSocket& s, Recorder* l) { s.PutDataAtPath("empty.txt", QByteArray(), l, 5); }),
             QStringList{"ACK empty.txt 4 5"});
    QVERIFY(mPeer->Exists(QStringLiteral("empty.txt")));
    QCOMPARE(mPeer->ReadFile(QStringLiteral("empty.txt")), QByteArray());
    const QByteArray content = FilePattern(2000000, 4);
    QCOMPARE(
        Run([&](VSWebDAVSocket& s, Recorder* l) { s.PutDataAtPath("waited.bin", content, l, 6, std::nullopt, true); }),
        QStringList{"ACK waited.bin 4 6"});
    QCOMPARE(mPeer->ReadFile(QStringLiteral("waited.bin")), content);
  }

  // Only the record's range of the file is written; the rest stays.
  void putRange() {
    const QByteArray original = FilePattern(30000, 5);
    QVERIFY(mPeer->WriteFile(QStringLiteral("cues/1.cue"), original));
    const QByteArray part = FilePattern(1000, 6);
    QCOMPARE(Run([&](VSWebDAVSocket& s, Recorder* l) {
               s.PutDataAtPath("cues/1.cue", part, l, 1, VSWebDAVSocket::ByteRange{500, 1000});
             }),
             QStringList{"ACK cues/1.cue 4 1"});
    QByteArray expected = original;
    expected.replace(500, 1000, part);
    QCOMPARE(mPeer->ReadFile(QStringLiteral("cues/1.cue")), expected);
  }

  void createDirectory() {
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.CreateDirectory("made dir/", l, 2); }),
             QStringList{"ACK made dir/ 1 2"});
    QVERIFY(QFileInfo(QDir(mPeer->root()).filePath(QStringLiteral("made dir"))).isDir());
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.CreateDirectory("made dir/", l, 2); }),
             QStringList{"ERR 405 made dir/ 2"});
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.CreateDirectory("no parent/child/", l, 2); }),
             QStringList{"ERR 409 no parent/child/ 2"});
  }

  void deletePath() {
    QVERIFY(mPeer->WriteFile(QStringLiteral("gone.txt"), "x"));
    QVERIFY(mPeer->WriteFile(QStringLiteral("gone dir/inner/file.txt"), "y"));
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.DeleteFileAtPath("gone.txt", l, 3); }),
             QStringList{"ACK gone.txt 2 3"});
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.DeleteFileAtPath("gone dir/", l, 3); }),
             QStringList{"ACK gone dir/ 2 3"});
    QVERIFY(!mPeer->Exists(QStringLiteral("gone.txt")));
    QVERIFY(!mPeer->Exists(QStringLiteral("gone dir")));
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.DeleteFileAtPath("gone.txt", l, 3); }),
             QStringList{"ERR 404 gone.txt 3"});
  }

  void moveAndCopy() {
    QVERIFY(mPeer->WriteFile(QStringLiteral("show/a b.cfg"), "config"));
    QVERIFY(mPeer->MakeFolder(QStringLiteral("show/moved")));
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.CopyFile("a b.cfg", "a b copy.cfg", l, 7); },
                 QStringLiteral("show/")),
             QStringList{"ACK a b.cfg,a b copy.cfg 5 7"});
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.MoveFile("a b.cfg", "moved/a+b.cfg", l, 7); },
                 QStringLiteral("show/")),
             QStringList{"ACK a b.cfg,moved/a+b.cfg 3 7"});
    QVERIFY(!mPeer->Exists(QStringLiteral("show/a b.cfg")));
    QCOMPARE(mPeer->ReadFile(QStringLiteral("show/a b copy.cfg")), QByteArray("config"));
    QCOMPARE(mPeer->ReadFile(QStringLiteral("show/moved/a+b.cfg")), QByteArray("config"));
    // Into a folder that does not exist: the server answers 500, which is reported like any other error.
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.MoveFile("a b copy.cfg", "none/x.cfg", l, 7); },
                 QStringLiteral("show/")),
             QStringList{"ERR 500 a b copy.cfg,none/x.cfg 7"});
    QCOMPARE(
        Run([](VSWebDAVSocket& s, Recorder* l) { s.CopyFile("missing.cfg", "x.cfg", l, 7); }, QStringLiteral("show/")),
        QStringList{"ERR 404 missing.cfg,x.cfg 7"});
  }

  // A move onto a name that is there (a file another client wrote, a folder it made since the
  // listing) leaves it as it is unless it is to replace it: the server answers 412.
  void moveOntoWhatIsThere_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("replace");
    QTest::newRow("file, kept") << false << false;
    QTest::newRow("file, replaced") << false << true;
    QTest::newRow("folder, kept") << true << false;
    QTest::newRow("folder, replaced") << true << true;
  }
  void moveOntoWhatIsThere() {
    QFETCH(bool, folder);
    QFETCH(bool, replace);
    const QString source = folder ? QStringLiteral("onto/Other/1.00.cue") : QStringLiteral("onto/2.cue");
    const QString target = folder ? QStringLiteral("onto/Main/1.00.cue") : QStringLiteral("onto/1.cue");
    QVERIFY(mPeer->WriteFile(source, "moved"));
    QVERIFY(mPeer->WriteFile(target, "there"));
    const QByteArray from = folder ? "Other/" : "2.cue";
    const QByteArray to = folder ? "Main/" : "1.cue";
    const QStringList answers = Run(
        [&](VSWebDAVSocket& s, Recorder* l) { s.MoveFile(QString::fromLatin1(from), QString::fromLatin1(to), l, 7, replace); },
        QStringLiteral("onto/"));
    const QString pair = QString::fromLatin1(from + ',' + to);
    if (replace) {
      QCOMPARE(answers, QStringList{QStringLiteral("ACK %1 3 7").arg(pair)});
      QCOMPARE(mPeer->ReadFile(target), QByteArray("moved"));
      QVERIFY(!mPeer->Exists(source));
    } else {
      QCOMPARE(answers, QStringList{QStringLiteral("ERR %1 %2 7").arg(ListenerErrors::kPreconditionFailed).arg(pair)});
      QCOMPARE(mPeer->ReadFile(target), QByteArray("there"));
      QCOMPARE(mPeer->ReadFile(source), QByteArray("moved"));
    }
    QVERIFY(QDir(QDir(mPeer->root()).filePath(QStringLiteral("onto"))).removeRecursively());
  }

  void listing() {
    QVERIFY(mPeer->WriteFile(QStringLiteral("list/cues/1 a.cue"), FilePattern(24576, 7)));
    QVERIFY(mPeer->MakeFolder(QStringLiteral("list/cues/sub")));
    // A name beyond ASCII, stored through the channel, comes back as it was given.
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.PutDataAtPath("cues/é ü €.txt", "abc", l, 1); },
                 QStringLiteral("list/")),
             QStringList{"ACK cues/é ü €.txt 4 1"});
    // A known modification time, to see that the zone the server names is honoured.
    const QString file = QDir(mPeer->root()).filePath(QStringLiteral("list/cues/1 a.cue"));
    const QDateTime modified(QDate(2026, 12, 2), QTime(18, 0, 59), Qt::UTC);
    utimbuf times{modified.toSecsSinceEpoch(), modified.toSecsSinceEpoch()};
    QCOMPARE(::utime(QFile::encodeName(file).constData(), &times), 0);
    Recorder listener;
    QStringList events = Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDirectoryListingFromPath("cues/", l, 8); },
                             listener, QStringLiteral("list/"));
    // The server's entry for the folder itself is no entry of its listing.
    QCOMPARE(events.takeLast(), QStringLiteral("END 8"));
    std::sort(events.begin(), events.end());
    QCOMPARE(events, (QStringList{"ITEM cues/1 a.cue 24576 F 8", "ITEM cues/sub/ 0 D 8", "ITEM cues/é ü €.txt 3 F 8"}));
    const qsizetype index = listener.events.indexOf(QStringLiteral("ITEM cues/1 a.cue 24576 F 8"));
    QCOMPARE(listener.dates.at(index).toUTC(), modified);
    // The name that came back reads the file it names.
    Recorder reader;
    Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDataForObjectAtPath("cues/é ü €.txt", QVariant(), l, 1); }, reader,
        QStringLiteral("list/"));
    QCOMPARE(reader.events, QStringList{"DATA abc 1"});
  }

  void emptyFolderListing() {
    QVERIFY(mPeer->MakeFolder(QStringLiteral("empty")));
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDirectoryListingFromPath("empty/", l, 8); }),
             QStringList{"END 8"});
  }

  // Large enough that the server sends it chunked.
  void listingOfTenThousand() {
    QVERIFY(mPeer->MakeFolder(QStringLiteral("many")));
    for (int i = 0; i < 10000; ++i) {
      QVERIFY(mPeer->WriteFile(QStringLiteral("many/file %1.cue").arg(i, 5, 10, QChar(u'0')), QByteArray::number(i)));
    }
    QStringList events = Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDirectoryListingFromPath("many/", l, 8); });
    QVERIFY2(events.size() == 10001, qPrintable(events.first()));
    QCOMPARE(events.takeLast(), QStringLiteral("END 8"));
    std::sort(events.begin(), events.end());
    for (int i = 0; i < 10000; ++i) {
      const QString expected =
          QStringLiteral("ITEM many/file %1.cue %2 F 8").arg(i, 5, 10, QChar(u'0')).arg(QByteArray::number(i).size());
      QCOMPARE(events.at(i), expected);
    }
  }

  void wrongPassword_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::newRow("get") << "get"
                         << "x.txt";
    QTest::newRow("list") << "list"
                          << "";
    QTest::newRow("move") << "move"
                          << "x.txt,y.txt";
  }

  void wrongPassword() {
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QVERIFY(mPeer->WriteFile(QStringLiteral("x.txt"), "x"));
    mOwner.httpAuthCache = Basic(mPeer->userName(), QStringLiteral("wrong"));
    mOwner.authFailCount = 1;
    mOwner.httpUnlocked = true;
    const auto start = [&](VSWebDAVSocket& s, Recorder* l) {
      if (operation == u"get") s.GetDataForObjectAtPath("x.txt", QVariant(), l, 1);
      if (operation == u"list") s.GetDirectoryListingFromPath("", l, 1);
      if (operation == u"move") s.MoveFile("x.txt", "y.txt", l, 1);
    };
    QCOMPARE(Run(start), QStringList{QStringLiteral("ERR 401 %1 1").arg(path)});
    QCOMPARE(mOwner.authFailCount, 2);
    QVERIFY(!mOwner.httpUnlocked);
    QVERIFY(mPeer->Exists(QStringLiteral("x.txt")));
  }

  void forbidden() {
    ScopedLog log;
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.PutDataAtPath("forbidden/x.cfg", "x", l, 1); }),
             QStringList{"ERR 403 forbidden/x.cfg 1"});
    QCOMPARE(
        log.lines,
        QStringList{QStringLiteral("Could not store the file \"forbidden/x.cfg\" because permission was denied.")});
    QVERIFY(!mPeer->Exists(QStringLiteral("forbidden/x.cfg")));
  }

  void notFound() {
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDataForObjectAtPath("missing.txt", QVariant(), l, 1); }),
             QStringList{"ERR 404 missing.txt 1"});
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDirectoryListingFromPath("missing/", l, 1); }),
             QStringList{"ERR 404 missing/ 1"});
  }

  // Reads and listings in turn share one kept-alive connection, as the server counts them; each
  // change goes on a new connection, which it leaves for the next read.
  void keptAliveConnection() {
    QVERIFY(mPeer->WriteFile(QStringLiteral("kept/a.txt"), "a"));
    mOwner.IdleConnections().Clear();
    for (int n = 0; n < 10; ++n) {
      QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDataForObjectAtPath("kept/a.txt", QVariant(), l, 1); }),
               QStringList{"DATA a 1"});
    }
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDirectoryListingFromPath("kept/", l, 2); }).size(), 2);
    const QStringList changes = {"PUT", "MKCOL", "COPY", "MOVE", "DELETE"};
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.PutDataAtPath("kept/b.txt", "b", l, 3); }).size(), 1);
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.CreateDirectory("kept/d/", l, 3); }).size(), 1);
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.CopyFile("kept/b.txt", "kept/c.txt", l, 3); }).size(), 1);
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.MoveFile("kept/c.txt", "kept/e.txt", l, 3); }).size(), 1);
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.DeleteFileAtPath("kept/e.txt", l, 3); }).size(), 1);
    QCOMPARE(Run([](VSWebDAVSocket& s, Recorder* l) { s.GetDataForObjectAtPath("kept/b.txt", QVariant(), l, 4); }),
             QStringList{"DATA b 4"});
    QVERIFY(!mPeer->Exists(QStringLiteral("kept/e.txt")));

    const QList<Logged> logged = LoggedRequests(*mPeer, "/sdcard/kept/", 17);
    QCOMPARE(logged.size(), 17);
    for (int n = 0; n < 11; ++n) {
      QCOMPARE(logged.at(n).method, QByteArray(n < 10 ? "GET" : "PROPFIND"));
      QCOMPARE(logged.at(n).port, logged.first().port);
      QCOMPARE(logged.at(n).before, n);
    }
    for (int n = 0; n < changes.size(); ++n) {
      const Logged& change = logged.at(11 + n);
      QCOMPARE(change.method, changes.at(n).toLatin1());
      QCOMPARE(change.before, 0);
      QVERIFY(change.port != logged.first().port);
    }
    QCOMPARE(logged.last().method, QByteArray("GET"));
    QVERIFY(logged.last().before > 0);
  }

  // A server that closes idle connections soon: the close is noticed while idle, and the next
  // read goes on a new connection without any failure.
  void serverClosesIdleConnections() {
    ApachePeer peer;
    peer.CloseIdleConnectionsAfter(100);
    QVERIFY2(peer.Start(), qPrintable(peer.errorText()));
    QVERIFY(peer.WriteFile(QStringLiteral("idle/a.txt"), "a"));
    Owner owner;
    owner.address = peer.address();
    owner.httpAuthCache = Basic(peer.userName(), peer.password());
    for (int n = 1; n <= 2; ++n) {
      Recorder listener;
      VSWebDAVSocket socket(&owner, QString());
      QSignalSpy released(&socket, &VSWebDAVSocket::Released);
      socket.GetDataForObjectAtPath(QStringLiteral("idle/a.txt"), QVariant(), &listener, n);
      QVERIFY(WaitReleased(socket, released));
      QCOMPARE(listener.events, QStringList{QStringLiteral("DATA a %1").arg(n)});
      QCOMPARE(owner.IdleConnections().idleCount(), 1);
      QVERIFY(EventLoopWait::Until([&] { return owner.IdleConnections().idleCount() == 0; }, 5000));
    }
    const QList<Logged> logged = LoggedRequests(peer, "/sdcard/idle/", 2);
    QCOMPARE(logged.size(), 2);
    QVERIFY(logged.at(0).port != logged.at(1).port);
    QCOMPARE(logged.at(0).before, 0);
    QCOMPARE(logged.at(1).before, 0);
  }

  // The eight connections of a controller's pool at once.
  void eightAtOnce() {
    std::vector<std::unique_ptr<VSWebDAVSocket>> sockets;
    Recorder listener;
    for (int i = 0; i < 8; ++i) {
      QVERIFY(mPeer->WriteFile(QStringLiteral("par/%1.txt").arg(i), QByteArray::number(i)));
      sockets.push_back(std::make_unique<VSWebDAVSocket>(&mOwner, QString()));
      sockets.back()->GetDataForObjectAtPath(QStringLiteral("par/%1.txt").arg(i), QVariant(), &listener, i);
    }
    QTRY_COMPARE_WITH_TIMEOUT(listener.events.size(), 8, 20000);
    std::sort(listener.events.begin(), listener.events.end());
    for (int i = 0; i < 8; ++i) QCOMPARE(listener.events.at(i), QStringLiteral("DATA %1 %1").arg(i));
  }
};
VS_TEST(VSWebDAVSocketApacheTest)

#include "VSWebDAVSocketApache_test.moc"
