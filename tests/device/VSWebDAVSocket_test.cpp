#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

#include "EventLoopWait.h"
#include "RefusingPort.h"
#include "TestRegistry.h"
#include "TimeoutWatch.h"
#include "WebDAVTestDoubles.h"
#include "transport/VSWebDAVSocket.h"
#include "transport/WebDAVListing.h"

using namespace WebDAVTest;

namespace {
// Called from a listener's first entry: the slice that handed it over ends here, so the rest of
// a long listing goes in later turns of the event loop on any machine (a fast one, in a released
// build, hands 20,000 entries over within one slice).
void WaitOutTheListingSlice() {
  const QDeadlineTimer sliceOver(VSWebDAVSocket::kListingSliceMs);
  while (!sliceOver.hasExpired()) {
  }
}

// A file-channel server that reads one request and answers it with scripted segments, each sent
// after its own delay, so replies arrive split where a test wants them.
class ScriptedPeer : public QObject {
 public:
  struct Step {
    int delayMs = 0;
    QByteArray bytes;
    std::function<void()> before;  // runs just before the segment is sent
  };

  explicit ScriptedPeer(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0) {
    mServer.listen(address, port);
    connect(&mServer, &QTcpServer::newConnection, this, [this] {
      mConnection = mServer.nextPendingConnection();
      connect(mConnection, &QTcpSocket::readyRead, this, &ScriptedPeer::OnRead);
    });
  }

  QString address() const { return QStringLiteral("127.0.0.1:%1").arg(mServer.serverPort()); }
  bool listening() const { return mServer.isListening(); }
  quint16 port() const { return mServer.serverPort(); }

  // The whole reply in one segment.
  void Reply(const QByteArray& bytes) { steps = {{0, bytes, {}}}; }

  QList<Step> steps;
  bool closeAtEnd = true;
  QByteArray request;

  QByteArray RequestLine() const { return request.left(request.indexOf("\r\n")); }
  QByteArray RequestBody() const { return request.mid(request.indexOf("\r\n\r\n") + 4); }
  // Every "Name: value" header line, in order.
  QList<QByteArray> HeaderLines() const {
    const QByteArray head = request.left(request.indexOf("\r\n\r\n"));
    QList<QByteArray> lines = head.split('\n');
    lines.removeFirst();
    for (QByteArray& line : lines) line = line.trimmed();
    return lines;
  }
  QByteArray Header(const QByteArray& name) const {
    for (const QByteArray& line : HeaderLines()) {
      const qsizetype colon = line.indexOf(':');
      if (line.left(colon).compare(name, Qt::CaseInsensitive) == 0) return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
  }

 private:
  void OnRead() {
    request += mConnection->readAll();
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (mAnswering || end < 0 || RequestBody().size() < Header("Content-Length").toLongLong()) return;
    mAnswering = true;
    SendStep(0);
  }

  void SendStep(qsizetype i) {
    if (i == steps.size()) {
      if (closeAtEnd && mConnection) mConnection->disconnectFromHost();
      return;
    }
    QTimer::singleShot(steps.at(i).delayMs, this, [this, i] {
      if (!mConnection) return;
      if (steps.at(i).before) steps.at(i).before();
      mConnection->write(steps.at(i).bytes);
      mConnection->flush();
      SendStep(i + 1);
    });
  }

  QTcpServer mServer;
  QPointer<QTcpSocket> mConnection;
  bool mAnswering = false;
};

// A file-channel server that keeps its connections open and answers every request on any of
// them with the next scripted reply (200 "ok" when none is left); an empty reply closes the
// connection without answering. It writes down each request as "connection method path",
// connections numbered from 0 in the order they came.
class KeptAlivePeer : public QObject {
 public:
  KeptAlivePeer() {
    mServer.listen(QHostAddress::LocalHost);
    connect(&mServer, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* connection = mServer.nextPendingConnection()) {
        const int number = connections++;
        open << connection;
        auto buffer = std::make_shared<QByteArray>();
        connect(connection, &QTcpSocket::readyRead, this,
                [this, connection, number, buffer] { OnRead(connection, number, *buffer); });
      }
    });
  }
  QString address() const { return QStringLiteral("127.0.0.1:%1").arg(mServer.serverPort()); }

  QList<QByteArray> replies;
  QStringList requests;
  int connections = 0;
  QList<QPointer<QTcpSocket>> open;  // the server's side of each connection

 private:
  void OnRead(QTcpSocket* connection, int number, QByteArray& buffer) {
    buffer += connection->readAll();
    for (;;) {
      const qsizetype end = buffer.indexOf("\r\n\r\n");
      if (end < 0) return;
      qint64 length = 0;
      for (const QByteArray& line : buffer.left(end).split('\n')) {
        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
      }
      if (buffer.size() < end + 4 + length) return;
      const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
      requests << QStringLiteral("%1 %2 %3")
                      .arg(number)
                      .arg(QString::fromLatin1(words.value(0)), QString::fromLatin1(words.value(1)));
      buffer.remove(0, end + 4 + length);
      const QByteArray reply =
          replies.isEmpty() ? QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok") : replies.takeFirst();
      if (reply.isEmpty()) {
        connection->abort();
        return;
      }
      connection->write(reply);
    }
  }

  QTcpServer mServer;
};

// Runs its hook before each queued call the object it watches is handed, the reading of a
// listing's next slice among them.
class QueuedCallHook : public QObject {
 public:
  explicit QueuedCallHook(std::function<void()> hook) : mHook(std::move(hook)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MetaCall) mHook();
    return false;
  }

 private:
  std::function<void()> mHook;
};

QByteArray Status(int code, const QByteArray& body = QByteArray()) {
  return "HTTP/1.1 " + QByteArray::number(code) + " Reason\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\n\r\n" + body;
}

QByteArray Chunked(const QList<QByteArray>& chunks) {
  QByteArray out = "HTTP/1.1 207 Multi-Status\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (const QByteArray& chunk : chunks) out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
  return out + "0\r\n\r\n";
}

const QByteArray kListing =
    "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" xmlns:lp1=\"DAV:\">"
    "<D:response><D:href>/sdcard/cues/</D:href><D:propstat><D:prop>"
    "<lp1:getlastmodified>Tue, 15 Dec 2026 09:05:07 GMT</lp1:getlastmodified>"
    "<lp1:resourcetype><D:collection/></lp1:resourcetype></D:prop></D:propstat></D:response>"
    "<D:response><D:href>/sdcard/cues/1%20a.cue</D:href><D:propstat><D:prop>"
    "<lp1:getlastmodified>Wed, 02 Dec 2026 18:00:59 GMT</lp1:getlastmodified>"
    "<lp1:getcontentlength>24576</lp1:getcontentlength><lp1:resourcetype/></D:prop></D:propstat></D:response>"
    "</D:multistatus>";
// The folder's own entry is no item of its listing.
const QStringList kListingEvents = {QStringLiteral("ITEM cues/1 a.cue 24576 F 7"), QStringLiteral("END 7")};

// A listing of `files` cue files, "cues/1.cue" on; without its closing tag when `whole` is false.
QByteArray LargeListing(int files, bool whole = true) {
  QByteArray body = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">";
  for (int n = 1; n <= files; ++n) {
    body += "<D:response><D:href>/sdcard/cues/" + QByteArray::number(n) +
            ".cue</D:href><D:propstat><D:prop><D:getlastmodified>Wed, 02 Dec 2026 18:00:59 GMT</D:getlastmodified>"
            "<D:getcontentlength>2048</D:getcontentlength><D:resourcetype/></D:prop></D:propstat></D:response>";
  }
  return whole ? body + "</D:multistatus>" : body;
}

// The operations a table row names, each with the same paths and user data 7.
void Start(VSWebDAVSocket& socket, const QString& operation, VSWebDAVListener* listener) {
  const QVariant user(7);
  if (operation == u"copy") {
    socket.CopyFile(QStringLiteral("show.cfg"), QStringLiteral("show copy.cfg"), listener, user);
  } else if (operation == u"move") {
    socket.MoveFile(QStringLiteral("a+b%.cfg"), QStringLiteral("new dir/x.cfg"), listener, user);
  } else if (operation == u"mkcol") {
    socket.CreateDirectory(QStringLiteral("cues/"), listener, user);
  } else if (operation == u"delete") {
    socket.DeleteFileAtPath(QStringLiteral("cues/1.cue"), listener, user);
  } else if (operation == u"get") {
    socket.GetDataForObjectAtPath(QStringLiteral("a+b%.txt"), QVariant(), listener, user);
  } else if (operation == u"get range") {
    socket.GetDataForObjectAtPath(QStringLiteral("cues/1.cue"), QVariant(), listener, user,
                                  VSWebDAVSocket::ByteRange{0, 24576});
  } else if (operation == u"put") {
    socket.PutDataAtPath(QStringLiteral("show.cfg"), QByteArray("abc"), listener, user);
  } else if (operation == u"put range") {
    socket.PutDataAtPath(QStringLiteral("cues/1.cue"), QByteArray("xyz"), listener, user,
                         VSWebDAVSocket::ByteRange{0, 24576});
  } else if (operation == u"list") {
    socket.GetDirectoryListingFromPath(QStringLiteral("cues/"), listener, user);
  } else {
    QFAIL("unknown operation in the table");
  }
}
}  // namespace

class VSWebDAVSocketTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedPeer> mPeer;
  Owner mOwner;

  // Runs one operation against the scripted peer and returns the callbacks; `watch` is shown the
  // socket and its listener before the operation starts.
  QStringList Run(const QString& operation, const QString& prefix = QString(), int timeoutMs = 5000,
                  const std::function<void(VSWebDAVSocket&, Recorder&)>& watch = {}) {
    Recorder listener;
    VSWebDAVSocket socket(&mOwner, prefix);
    socket.SetInactivityTimeout(timeoutMs);
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    if (watch) watch(socket, listener);
    Start(socket, operation, &listener);
    // The socket's own inactivity time ends a silent peer; the wait only ends a hang.
    if (!WaitReleased(socket, released, 60000)) return {QStringLiteral("not released")};
    return listener.events;
  }

 private slots:
  void init() {
    mPeer = std::make_unique<ScriptedPeer>();
    mOwner.address = mPeer->address();
    mOwner.httpAuthCache = Basic(QStringLiteral("admin"), QStringLiteral("secret"));
    mOwner.authFailCount = 0;
    mOwner.httpUnlocked = false;
  }

  void requestOnTheWire_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("requestLine");
    QTest::addColumn<QList<QByteArray>>("ownHeaders");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("events");
    const QByteArray created = Status(201);
    QTest::newRow("copy") << "copy"
                          << "" << created << QByteArray("COPY /sdcard/show.cfg HTTP/1.1")
                          << QList<QByteArray>{"Destination: http://127.0.0.1:%1/sdcard/show%20copy.cfg"}
                          << QByteArray() << QStringList{"ACK show.cfg,show copy.cfg 5 7"};
    QTest::newRow("move") << "move"
                          << "" << created << QByteArray("MOVE /sdcard/a%2Bb%25.cfg HTTP/1.1")
                          << QList<QByteArray>{"Destination: http://127.0.0.1:%1/sdcard/new%20dir/x.cfg",
                                               "Overwrite: F"}
                          << QByteArray() << QStringList{"ACK a+b%.cfg,new dir/x.cfg 3 7"};
    QTest::newRow("move with prefix")
        << "move"
        << "shows/My Show/" << created << QByteArray("MOVE /sdcard/shows/My%20Show/a%2Bb%25.cfg HTTP/1.1")
        << QList<QByteArray>{"Destination: http://127.0.0.1:%1/sdcard/shows/My%20Show/new%20dir/x.cfg", "Overwrite: F"}
        << QByteArray()
        << QStringList{"ACK a+b%.cfg,new dir/x.cfg 3 7"};
    QTest::newRow("mkcol") << "mkcol"
                           << "" << created << QByteArray("MKCOL /sdcard/cues/ HTTP/1.1") << QList<QByteArray>{}
                           << QByteArray() << QStringList{"ACK cues/ 1 7"};
    QTest::newRow("delete") << "delete"
                            << "" << Status(204) << QByteArray("DELETE /sdcard/cues/1.cue HTTP/1.1")
                            << QList<QByteArray>{} << QByteArray() << QStringList{"ACK cues/1.cue 2 7"};
    QTest::newRow("get") << "get"
                         << "" << Status(200, "file text") << QByteArray("GET /sdcard/a%2Bb%25.txt HTTP/1.1")
                         << QList<QByteArray>{} << QByteArray() << QStringList{"DATA file text 7"};
    QTest::newRow("get range") << "get range"
                               << "" << Status(206, "part") << QByteArray("GET /sdcard/cues/1.cue HTTP/1.1")
                               << QList<QByteArray>{"Range: bytes=0-24575"} << QByteArray()
                               << QStringList{"DATA part 7"};
    QTest::newRow("put") << "put"
                         << "" << Status(201, "<html>created</html>") << QByteArray("PUT /sdcard/show.cfg HTTP/1.1")
                         << QList<QByteArray>{} << QByteArray("abc") << QStringList{"ACK show.cfg 4 7"};
    QTest::newRow("put range") << "put range"
                               << "" << Status(204) << QByteArray("PUT /sdcard/cues/1.cue HTTP/1.1")
                               << QList<QByteArray>{"Content-Range: bytes 0-24575/*"} << QByteArray("xyz")
                               << QStringList{"ACK cues/1.cue 4 7"};
    QTest::newRow("list") << "list"
                          << "" << Status(207, kListing) << QByteArray("PROPFIND /sdcard/cues/ HTTP/1.1")
                          << QList<QByteArray>{"Depth: 1"} << WebDAVListing::Query() << kListingEvents;
  }

  void requestOnTheWire() {
    QFETCH(QString, operation);
    QFETCH(QString, prefix);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, requestLine);
    QFETCH(QList<QByteArray>, ownHeaders);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, events);
    mPeer->Reply(reply);
    QCOMPARE(Run(operation, prefix), events);
    QCOMPARE(mPeer->RequestLine(), requestLine);
    QCOMPARE(mPeer->RequestBody(), body);
    QList<QByteArray> expected = {
        "Host: " + mPeer->address().toLatin1(),
        "User-Agent: Vestro Studio/" + QCoreApplication::applicationVersion().toUtf8(),
        "Content-Type: text/plain",
        "Content-Length: " + QByteArray::number(body.size()),
        "Accept: */*",
        "Authorization: Basic " + Basic(QStringLiteral("admin"), QStringLiteral("secret")).toLatin1(),
    };
    // "%1" stands for the peer's port.
    for (const QByteArray& header : ownHeaders)
      expected.append(QByteArray(header).replace("%1", mPeer->address().section(u':', 1).toLatin1()));
    QList<QByteArray> actual = mPeer->HeaderLines();
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    QCOMPARE(actual, expected);
  }

  // The Host header names the port the device was addressed with, so that a server comparing it
  // with a move's Destination sees one server; port 80 is left out, as it always was.
  void hostHeader_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("port80");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("other port") << "127.0.0.1" << false << QByteArray("127.0.0.1:%1");
    QTest::newRow("port 80 implied") << "127.0.0.2" << true << QByteArray("127.0.0.2");
    QTest::newRow("port 80 given") << "127.0.0.2:80" << true << QByteArray("127.0.0.2");
  }

  void hostHeader() {
    QFETCH(QString, host);
    QFETCH(bool, port80);
    QFETCH(QByteArray, expected);
    ScriptedPeer peer(port80 ? QHostAddress(QStringLiteral("127.0.0.2")) : QHostAddress::LocalHost, port80 ? 80 : 0);
    if (!peer.listening()) QSKIP("port 80 of 127.0.0.2 cannot be listened on here");
    peer.Reply(Status(201));
    mOwner.address = port80 ? host : host + u':' + QString::number(peer.port());
    QCOMPARE(Run(QStringLiteral("move")), QStringList{"ACK a+b%.cfg,new dir/x.cfg 3 7"});
    const QByteArray port = QByteArray::number(peer.port());
    QCOMPARE(peer.Header("Host"), QByteArray(expected).replace("%1", port));
    // The Destination names the device as it was addressed.
    QCOMPARE(peer.Header("Destination"), "http://" + mOwner.address.toLatin1() + "/sdcard/new%20dir/x.cfg");
  }

  // A local file goes out as the body of the store, its size as the length.
  void storeOfLocalFile() {
    QTemporaryDir folder;
    const QByteArray content = QByteArray(700000, 'f') + "end";
    QFile file(folder.filePath(QStringLiteral("local.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    mPeer->Reply(Status(201));
    Recorder listener;
    VSWebDAVSocket socket(&mOwner, QStringLiteral("shows/"));
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    socket.PutFileAtPath(QStringLiteral("a b.bin"), file.fileName(), &listener, 3);
    QVERIFY(WaitReleased(socket, released));
    QCOMPARE(listener.events, QStringList{"ACK a b.bin 4 3"});
    QCOMPARE(mPeer->RequestLine(), QByteArray("PUT /sdcard/shows/a%20b.bin HTTP/1.1"));
    QCOMPARE(mPeer->Header("Content-Length"), QByteArray::number(content.size()));
    QCOMPARE(mPeer->RequestBody(), content);
  }

  void credentials() {
    Owner owner;
    owner.address = mPeer->address();
    {
      VSWebDAVSocket socket(&owner, QString());
      QCOMPARE(owner.httpAuthCache, Basic(QStringLiteral("admin"), QString()));
    }
    // A controller's own credentials are kept.
    owner.httpAuthCache = QStringLiteral("dGVjaDpwdw==");
    { VSWebDAVSocket socket(&owner, QString()); }
    QCOMPARE(owner.httpAuthCache, QStringLiteral("dGVjaDpwdw=="));
    owner.httpAuthCache.clear();
    VSWebDAVSocket::SetDefaultLogin(QStringLiteral("tech"), QStringLiteral("pässword"));
    { VSWebDAVSocket socket(&owner, QString()); }
    VSWebDAVSocket::SetDefaultLogin(QStringLiteral("admin"), QString());
    QCOMPARE(owner.httpAuthCache, Basic(QStringLiteral("tech"), QStringLiteral("pässword")));

    // The credentials are read when the request is written; none are sent when there are none.
    mPeer->Reply(Status(204));
    Recorder listener;
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    socket.DeleteFileAtPath(QStringLiteral("x"), &listener, 1);
    mOwner.httpAuthCache.clear();
    QVERIFY(WaitReleased(socket, released));
    QVERIFY(mPeer->Header("Authorization").isEmpty());
    QCOMPARE(listener.events, QStringList{"ACK x 2 1"});
  }

  void statuses_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<qint64>("failCount");
    QTest::addColumn<bool>("unlocked");
    // The owner starts with 2 refused logins and locked.
    const QString path = QStringLiteral("a+b%.cfg,new dir/x.cfg");
    QTest::newRow("201") << 201 << QStringList{"ACK " + path + " 3 7"} << qint64(0) << true;
    QTest::newRow("204") << 204 << QStringList{"ACK " + path + " 3 7"} << qint64(0) << true;
    QTest::newRow("207") << 207 << QStringList{"ACK " + path + " 3 7"} << qint64(0) << true;
    QTest::newRow("208") << 208 << QStringList{"ERR 208 " + path + " 7"} << qint64(2) << false;
    // Only the statuses HTTP defines for a final reply reach a listener; a 101 is no answer to a
    // file request, and numbers beyond 599 are no statuses.
    QTest::newRow("101") << 101 << QStringList{QStringLiteral("ERR %1 ").arg(EPROTO) + path + " 7"} << qint64(2)
                         << false;
    QTest::newRow("600") << 600 << QStringList{QStringLiteral("ERR %1 ").arg(EPROTO) + path + " 7"} << qint64(2)
                         << false;
    QTest::newRow("302") << 302 << QStringList{"ERR 302 " + path + " 7"} << qint64(2) << false;
    QTest::newRow("401") << 401 << QStringList{"ERR 401 " + path + " 7 (count 2)"} << qint64(3) << false;
    QTest::newRow("403") << 403 << QStringList{"ERR 403 " + path + " 7"} << qint64(2) << false;
    QTest::newRow("404") << 404 << QStringList{"ERR 404 " + path + " 7"} << qint64(2) << false;
    QTest::newRow("409") << 409 << QStringList{"ERR 409 " + path + " 7"} << qint64(2) << false;
    QTest::newRow("500") << 500 << QStringList{"ERR 500 " + path + " 7"} << qint64(2) << false;
    QTest::newRow("503") << 503 << QStringList{"ERR 503 " + path + " 7"} << qint64(2) << false;
    QTest::newRow("599") << 599 << QStringList{"ERR 599 " + path + " 7"} << qint64(2) << false;
  }

  void statuses() {
    QFETCH(int, status);
    QFETCH(QStringList, events);
    QFETCH(qint64, failCount);
    QFETCH(bool, unlocked);
    mOwner.authFailCount = 2;
    mOwner.httpUnlocked = false;
    // An error's body is not awaited: this one never completes and the connection stays open.
    mPeer->Reply("HTTP/1.1 " + QByteArray::number(status) +
                 " Reason\r\nContent-Length: " + (status / 100 == 2 ? "0\r\n\r\n" : "5000\r\n\r\npartial"));
    mPeer->closeAtEnd = false;
    ScopedLog log;
    Recorder listener;
    listener.onEvent = [&](const QString& line) {
      if (line.startsWith(u"ERR 401"))
        listener.events.last() += QStringLiteral(" (count %1)").arg(mOwner.authFailCount);
    };
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    Start(socket, QStringLiteral("move"), &listener);
    QVERIFY(WaitReleased(socket, released, 3000));
    QCOMPARE(listener.events, events);
    QCOMPARE(mOwner.authFailCount, failCount);
    QCOMPARE(mOwner.httpUnlocked, unlocked);
    const QStringList permissionLine = {
        QStringLiteral("Could not store the file \"a+b%.cfg,new dir/x.cfg\" because permission was denied.")};
    QCOMPARE(log.lines, status == 403 ? permissionLine : QStringList());
  }

  void successAfterRefusalUnlocks() {
    mOwner.authFailCount = 5;
    mPeer->Reply(Status(200, "ok"));
    QCOMPARE(Run(QStringLiteral("get")), QStringList{"DATA ok 7"});
    QCOMPARE(mOwner.authFailCount, 0);
    QVERIFY(mOwner.httpUnlocked);
  }

  void splitReply_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<QByteArray>>("segments");
    QTest::addColumn<QStringList>("events");
    const QByteArray big = QByteArray(1024 * 1024, 'x');
    const QByteArray bigReply = Status(200, big);
    QTest::newRow("1 MB body in five reads")
        << "get"
        << QList<QByteArray>{bigReply.left(1100), bigReply.mid(1100, 300000), bigReply.mid(301100, 300000),
                             bigReply.mid(601100, 300000), bigReply.mid(901100)}
        << QStringList{"DATA " + QString(40, u'x') + " 7"};
    const QByteArray okReply = Status(200, "abc");
    QList<QByteArray> bytes;
    for (char c : okReply) bytes.append(QByteArray(1, c));
    QTest::newRow("one byte per read") << "get" << bytes << QStringList{"DATA abc 7"};
    const QByteArray chunked = Chunked({kListing.left(100), kListing.mid(100)});
    const qsizetype inside = chunked.indexOf(kListing.mid(100)) + 50;
    QTest::newRow("chunked listing split inside a chunk")
        << "list" << QList<QByteArray>{chunked.left(inside), chunked.mid(inside, 20), chunked.mid(inside + 20)}
        << kListingEvents;
    const QByteArray tail = Chunked({kListing});
    QTest::newRow("chunked listing without its last chunk yet")
        << "list" << QList<QByteArray>{tail.left(tail.size() - 5), tail.right(5)} << kListingEvents;
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n";
    QTest::newRow("header block ends exactly at a read")
        << "get" << QList<QByteArray>{head, "a", "bc"} << QStringList{"DATA abc 7"};
    QTest::newRow("status line alone first")
        << "get" << QList<QByteArray>{"HTTP/1.1 200 OK\r\n", "Content-Length: 3\r\n\r\nabc"}
        << QStringList{"DATA abc 7"};
  }

  // Nothing is handed on before the last byte of the body; then it is handed on once, whole.
  void splitReply() {
    QFETCH(QString, operation);
    QFETCH(QList<QByteArray>, segments);
    QFETCH(QStringList, events);
    Recorder listener;
    mPeer->steps.clear();
    for (const QByteArray& segment : segments) {
      mPeer->steps.append({5, segment, [&listener] { QVERIFY(listener.events.isEmpty()); }});
    }
    mPeer->closeAtEnd = false;
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    Start(socket, operation, &listener);
    QVERIFY(WaitReleased(socket, released));
    QCOMPARE(listener.events, events);
    if (operation == u"get") {
      const QByteArray whole = segments.join().mid(segments.join().indexOf("\r\n\r\n") + 4);
      QCOMPARE(listener.objects.first().toByteArray(), whole);
    }
  }

  void bodyFraming_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("closeAtEnd");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("empty body, length 0, connection kept") << Status(200) << false << QStringList{"DATA  7"};
    QTest::newRow("empty chunked body") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                        << false << QStringList{"DATA  7"};
    QTest::newRow("chunk extension and trailer")
        << QByteArray(
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n3;name=v\r\nabc\r\n2\r\nde\r\n0\r\nX-T: 1\r\n\r\n")
        << false << QStringList{"DATA abcde 7"};
    QTest::newRow("body ended by close") << QByteArray("HTTP/1.1 200 OK\r\n\r\nuntil close") << true
                                         << QStringList{"DATA until close 7"};
    QTest::newRow("interim reply first") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") + Status(200, "ok") << false
                                         << QStringList{"DATA ok 7"};
    QTest::newRow("bare line feeds") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << false
                                     << QStringList{"DATA ok 7"};
  }

  void bodyFraming() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, closeAtEnd);
    QFETCH(QStringList, events);
    mPeer->Reply(reply);
    mPeer->closeAtEnd = closeAtEnd;
    QCOMPARE(Run(QStringLiteral("get"), QString(), 3000), events);
  }

  void malformedReply_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("not HTTP") << "get" << QByteArray("hello there\r\n\r\n")
                              << QStringList{QStringLiteral("ERR %1 a+b%.txt 7").arg(EPROTO)};
    QTest::newRow("chunk size not hexadecimal")
        << "get" << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n")
        << QStringList{QStringLiteral("ERR %1 a+b%.txt 7").arg(EPROTO)};
    QTest::newRow("Content-Length beyond the limit")
        << "get" << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc")
        << QStringList{QStringLiteral("ERR %1 a+b%.txt 7").arg(EMSGSIZE)};
    QTest::newRow("Content-Length not a number")
        << "get" << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\na")
        << QStringList{QStringLiteral("ERR %1 a+b%.txt 7").arg(EPROTO)};
    QTest::newRow("chunk beyond the limit")
        << "get" << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\nabc")
        << QStringList{QStringLiteral("ERR %1 a+b%.txt 7").arg(EMSGSIZE)};
    QTest::newRow("endless header line") << "get" << QByteArray("HTTP/1.1 200 OK\r\nX: ") + QByteArray(20000, 'a')
                                         << QStringList{QStringLiteral("ERR %1 a+b%.txt 7").arg(EMSGSIZE)};
    QTest::newRow("cut short") << "get" << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc")
                               << QStringList{QStringLiteral("ERR %1 a+b%.txt 7").arg(ECONNRESET)};
    QTest::newRow("closed without a byte")
        << "get" << QByteArray() << QStringList{QStringLiteral("ERR %1 a+b%.txt 7").arg(ECONNRESET)};
    QTest::newRow("move cut short") << "move" << QByteArray("HTTP/1.1 201 Created\r\nContent-Length: 9\r\n\r\n")
                                    << QStringList{QStringLiteral("ERR %1 a+b%.cfg,new dir/x.cfg 7").arg(ECONNRESET)};
    QTest::newRow("listing not XML") << "list" << Status(207, "<html><body>busy</body></html>")
                                     << QStringList{QStringLiteral("ERR %1 cues/ 7").arg(EPROTO)};
    QTest::newRow("listing cut short") << "list" << Status(207, kListing.left(300))
                                       << QStringList{QStringLiteral("ERR %1 cues/ 7").arg(EPROTO)};
    QTest::newRow("listing of another root") << "list" << Status(200, "<D:error xmlns:D=\"DAV:\"/>")
                                             << QStringList{QStringLiteral("ERR %1 cues/ 7").arg(EPROTO)};
    // Read a slice at a time, a long listing still hands over no entry unless it is whole.
    QTest::newRow("long listing cut short") << "list" << Status(207, LargeListing(20000, false))
                                            << QStringList{QStringLiteral("ERR %1 cues/ 7").arg(EPROTO)};
  }

  void malformedReply() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, events);
    mPeer->Reply(reply);
    QCOMPARE(Run(operation, QString(), 3000), events);
  }

  void inactivity_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("path");
    QTest::newRow("no answer") << "get" << QByteArray() << "a+b%.txt";
    QTest::newRow("body stops") << "get" << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc")
                                << "a+b%.txt";
    QTest::newRow("listing stops") << "list"
                                   << QByteArray("HTTP/1.1 207 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab")
                                   << "cues/";
    QTest::newRow("move") << "move" << QByteArray() << "a+b%.cfg,new dir/x.cfg";
  }

  // A peer that goes silent is given up at a timeout of the socket's own timers, the first of
  // which came after the whole inactivity time (the rate check starts with that time too).
  void inactivity() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, reply);
    QFETCH(QString, path);
    mPeer->Reply(reply);
    mPeer->closeAtEnd = false;
    constexpr int kInactivityMs = 300;
    TimeoutWatch timeouts;
    QList<std::pair<bool, int>> bringers;  // the socket's own timer, its first interval
    const auto watch = [&](VSWebDAVSocket& socket, Recorder& listener) {
      listener.onEvent = [&timeouts, &bringers, &socket](const QString&) {
        QTimer* timer = timeouts.last();
        bringers.append({timer && timer->parent() == &socket, timer ? timeouts.intervals(timer).value(0) : -1});
      };
    };
    QCOMPARE(Run(operation, QString(), kInactivityMs, watch),
             QStringList{QStringLiteral("ERR %1 ").arg(ListenerErrors::kNoAnswer) + path + QStringLiteral(" 7")});
    QCOMPARE(bringers, (QList<std::pair<bool, int>>{{true, kInactivityMs}}));
  }

  void connectionRefused_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::newRow("get") << "get"
                         << "a+b%.txt";
    QTest::newRow("list") << "list"
                          << "cues/";
    QTest::newRow("copy") << "copy"
                          << "show.cfg,show copy.cfg";
  }

  void connectionRefused() {
    QFETCH(QString, operation);
    QFETCH(QString, path);
    const RefusingPort refusing;
    QVERIFY(refusing.port() != 0);
    mOwner.address = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
    QCOMPARE(Run(operation), QStringList{QStringLiteral("ERR %1 %2 7").arg(ECONNREFUSED).arg(path)});
  }

  void unusableAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "10.0.0.5 x";
    QTest::newRow("line break") << "10.0.0.5\r\nX-Evil: 1";
    QTest::newRow("port zero") << "127.0.0.1:0";
    QTest::newRow("port too large") << "127.0.0.1:70000";
    QTest::newRow("port not a number") << "127.0.0.1:http";
  }

  // A request that cannot start reports that from the event loop, never inside the call.
  void unusableAddress() {
    QFETCH(QString, address);
    mOwner.address = address;
    Recorder listener;
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    socket.DeleteFileAtPath(QStringLiteral("x"), &listener, 3);
    QVERIFY(listener.events.isEmpty());
    QVERIFY(WaitReleased(socket, released));
    QCOMPARE(listener.events, QStringList{QStringLiteral("ERR %1 x 3").arg(EINVAL)});
  }

  void noListener_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("delete") << "delete" << Status(204);
    QTest::newRow("list") << "list" << Status(207, kListing);
    QTest::newRow("error") << "get" << Status(404);
  }

  // The request is made all the same; nobody is called.
  void noListener() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, reply);
    mPeer->Reply(reply);
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    Start(socket, operation, nullptr);
    QVERIFY(WaitReleased(socket, released));
    QVERIFY(mPeer->RequestLine().startsWith(operation == u"list" ? "PROPFIND" : operation.toUpper().toLatin1()));
  }

  void endItemComesAfterRelease() {
    mPeer->Reply(Status(207, kListing));
    Recorder listener;
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    QList<bool> releasedAtItem;
    listener.onEvent = [&](const QString&) { releasedAtItem.append(socket.released()); };
    Start(socket, QStringLiteral("list"), &listener);
    QVERIFY(WaitReleased(socket, released));
    QCOMPARE(listener.events, kListingEvents);
    QCOMPARE(releasedAtItem, (QList<bool>{false, true}));
  }

  void cancelForListener() {
    // The reply comes after the listener has gone away.
    bool replied = false;
    mPeer->steps = {{300, Status(207, kListing), [&] { replied = true; }}};
    auto listener = std::make_unique<Recorder>();
    Recorder other;
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    Start(socket, QStringLiteral("list"), listener.get());
    ScriptedPeer otherPeer;
    otherPeer.steps = {{300, Status(204), {}}};
    Owner otherOwner;
    otherOwner.address = otherPeer.address();
    VSWebDAVSocket otherSocket(&otherOwner, QString());
    QSignalSpy otherReleased(&otherSocket, &VSWebDAVSocket::Released);
    otherSocket.DeleteFileAtPath(QStringLiteral("x"), &other, 1);
    QTRY_VERIFY_WITH_TIMEOUT(mPeer->request.contains("\r\n\r\n"), 20000);
    // The destructor cancels; a use of the destroyed listener would trip the address sanitizer.
    listener.reset();
    QCOMPARE(released.size(), 1);
    // The peer has sent its reply, and what its arrival set under way has run.
    QTRY_VERIFY_WITH_TIMEOUT(replied, 20000);
    QVERIFY(EventLoopWait::PostedHandled());
    QCOMPARE(released.size(), 1);
    // Another listener's request goes on.
    QVERIFY(WaitReleased(otherSocket, otherReleased));
    QCOMPARE(other.events, QStringList{"ACK x 2 1"});
  }

  // A long listing is read and handed over in slices: the event loop turns (windows repaint and
  // take input) while it arrives, and every entry comes in order before the end.
  void longListingLetsTheEventLoopTurn() {
    constexpr int kFiles = 20000;
    mPeer->Reply(Status(207, LargeListing(kFiles)));
    Recorder listener;
    int turns = 0;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    int turnsAtFirstItem = -1;
    int turnsAtEnd = -1;
    listener.onEvent = [&](const QString& line) {
      if (turnsAtFirstItem < 0) {
        turnsAtFirstItem = turns;
        WaitOutTheListingSlice();
      }
      if (line.startsWith(u"END")) turnsAtEnd = turns;
    };
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    ticker.start();
    Start(socket, QStringLiteral("list"), &listener);
    QVERIFY(WaitReleased(socket, released, 30000));
    QCOMPARE(listener.events.size(), kFiles + 1);
    QCOMPARE(listener.events.first(), QStringLiteral("ITEM cues/1.cue 2048 F 7"));
    QCOMPARE(listener.events.at(kFiles - 1), QStringLiteral("ITEM cues/%1.cue 2048 F 7").arg(kFiles));
    QCOMPARE(listener.events.last(), QStringLiteral("END 7"));
    QVERIFY2(turnsAtEnd > turnsAtFirstItem, qPrintable(QStringLiteral("%1 %2").arg(turnsAtFirstItem).arg(turnsAtEnd)));
  }

  // A listing that arrives faster than it is read waits in the connection, and meanwhile the
  // device is not timed: the silence is this side's. Here the reader's first slice waits until
  // the connection has stopped reading, longer than the inactivity time if that still ran.
  void pausedListingIsNotTimed() {
    // Some 4 MB: far more than waits for the reader before the connection stops reading.
    constexpr int kFiles = 20000;
    bool replying = false;
    mPeer->steps = {{0, Status(207, LargeListing(kFiles)), [&] { replying = true; }}};
    mPeer->closeAtEnd = false;
    Recorder listener;
    VSWebDAVSocket socket(&mOwner, QString());
    socket.SetInactivityTimeout(5000);
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    const auto timed = [&] {
      const QList<QTimer*> timers = socket.findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
      return std::any_of(timers.cbegin(), timers.cend(), [](const QTimer* timer) { return timer->isActive(); });
    };
    bool held = false;
    QueuedCallHook hook([&] {
      if (held || !replying) return;
      held = true;
      while (released.isEmpty() && timed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
    socket.installEventFilter(&hook);
    Start(socket, QStringLiteral("list"), &listener);
    QVERIFY(WaitReleased(socket, released, 60000));
    QVERIFY(held);
    QCOMPARE(listener.events.size(), kFiles + 1);
    QCOMPARE(listener.events.at(kFiles - 1), QStringLiteral("ITEM cues/%1.cue 2048 F 7").arg(kFiles));
    QCOMPARE(listener.events.last(), QStringLiteral("END 7"));
  }

  // A listener that cancels between two slices of a long listing hears nothing more, not even the
  // end, and the request is released.
  void cancelBetweenSlicesOfAListing() {
    constexpr int kFiles = 20000;
    mPeer->Reply(Status(207, LargeListing(kFiles)));
    Recorder listener;
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    bool cancelScheduled = false;
    listener.onEvent = [&](const QString&) {
      if (cancelScheduled) return;
      cancelScheduled = true;
      QTimer::singleShot(0, [&] { VSWebDAVSocket::CancelRequestsForListener(&listener); });
      WaitOutTheListingSlice();
    };
    Start(socket, QStringLiteral("list"), &listener);
    QVERIFY(WaitReleased(socket, released, 30000));
    // Slices are read in queued calls: any left would have come by now.
    QVERIFY(EventLoopWait::PostedHandled());
    QVERIFY(listener.events.size() > 0);
    QVERIFY2(listener.events.size() < kFiles, qPrintable(QString::number(listener.events.size())));
    QVERIFY(!listener.events.last().startsWith(u"END"));
  }

  void listenerGoesAwayInsideItsCallback() {
    mPeer->Reply(Status(207, kListing));
    auto listener = std::make_unique<Recorder>();
    QStringList seen;
    listener->onEvent = [&](const QString& line) {
      seen.append(line);
      listener.reset();
    };
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    Start(socket, QStringLiteral("list"), listener.get());
    QVERIFY(WaitReleased(socket, released));
    QCOMPARE(seen, QStringList{kListingEvents.first()});
  }

  // A second request on the same object is refused and leaves the first one alone.
  void oneRequestPerObject() {
    mPeer->steps = {{100, Status(204), {}}};
    Recorder first;
    Recorder second;
    ScopedLog log;
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    socket.DeleteFileAtPath(QStringLiteral("one"), &first, 1);
    socket.CreateDirectory(QStringLiteral("two/"), &second, 2);
    QVERIFY(WaitReleased(socket, released));
    QCOMPARE(first.events, QStringList{"ACK one 2 1"});
    QVERIFY(second.events.isEmpty());
    QCOMPARE(log.lines, QStringList{"A file channel connection carries only one request"});
    QCOMPARE(mPeer->RequestLine(), QByteArray("DELETE /sdcard/one HTTP/1.1"));
  }

  void readIntoObjects() {
    ImageRecord record;
    const QByteArray image("\x00\x01\xFE\xFFimage", 8);
    mPeer->Reply(Status(206, image));
    Recorder listener;
    VSWebDAVSocket socket(&mOwner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    socket.GetDataForObjectAtPath(QStringLiteral("cues/1.cue"), QVariant::fromValue<VSWebDAVRecord*>(&record),
                                  &listener, 9, VSWebDAVSocket::ByteRange{0, 24576});
    QVERIFY(WaitReleased(socket, released));
    QCOMPARE(record.calls, 1);
    QCOMPARE(record.image, image);
    QCOMPARE(listener.objects.size(), 1);
    QCOMPARE(listener.objects.first().value<VSWebDAVRecord*>(), &record);

    ScriptedPeer textPeer;
    textPeer.Reply(Status(200, "new text"));
    mOwner.address = textPeer.address();
    Recorder textListener;
    VSWebDAVSocket textSocket(&mOwner, QString());
    QSignalSpy textReleased(&textSocket, &VSWebDAVSocket::Released);
    textSocket.GetDataForObjectAtPath(QStringLiteral("t"), QStringLiteral("old text"), &textListener, 9);
    QVERIFY(WaitReleased(textSocket, textReleased));
    QCOMPARE(textListener.objects.size(), 1);
    QCOMPARE(textListener.objects.first().toByteArray(), QByteArray("new text"));
  }

  void waitUntilSent() {
    // Refused at once: the call returns, and the error has come inside it.
    const RefusingPort refusing;
    QVERIFY(refusing.port() != 0);
    Owner refused;
    refused.address = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
    Recorder listener;
    VSWebDAVSocket socket(&refused, QString());
    socket.PutDataAtPath(QStringLiteral("a"), "data", &listener, 1, std::nullopt, true);
    QCOMPARE(listener.events, QStringList{QStringLiteral("ERR %1 a 1").arg(ECONNREFUSED)});

    // A peer that answers: the whole 4 MB request is out when the call returns.
    const QByteArray data(4 * 1024 * 1024, 'd');
    mPeer->Reply(Status(204));
    Recorder putListener;
    VSWebDAVSocket putSocket(&mOwner, QString());
    QSignalSpy released(&putSocket, &VSWebDAVSocket::Released);
    putSocket.PutDataAtPath(QStringLiteral("big"), data, &putListener, 2, std::nullopt, true);
    QVERIFY(WaitReleased(putSocket, released));
    QCOMPARE(putListener.events, QStringList{"ACK big 4 2"});
    QCOMPARE(mPeer->RequestBody(), data);
  }

  // A small request goes out in one write; the call returns then, not when the peer answers
  // (it never does here) or the inactivity time-out ends the wait (an hour: a call that waited
  // for it would hold the test past its own time-out).
  void waitUntilSentReturnsWhenOut() {
    mPeer->steps.clear();
    mPeer->closeAtEnd = false;
    Recorder listener;
    VSWebDAVSocket socket(&mOwner, QString());
    socket.SetInactivityTimeout(3600000);
    socket.PutDataAtPath(QStringLiteral("small"), "abc", &listener, 3, std::nullopt, true);
    QVERIFY(listener.events.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(mPeer->RequestBody(), QByteArray("abc"), 5000);
  }

  // A controller that drops the connection in the middle of a large store: the failure is
  // reported at once, not after the inactivity time-out (an hour, far past the wait).
  void connectionDroppedDuringStore() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    connect(&server, &QTcpServer::newConnection, &server, [&server] {
      QTcpSocket* connection = server.nextPendingConnection();
      connect(connection, &QTcpSocket::readyRead, connection, [connection] { connection->abort(); });
    });
    Owner owner;
    owner.address = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    Recorder listener;
    VSWebDAVSocket socket(&owner, QString());
    socket.SetInactivityTimeout(3600000);
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    socket.PutDataAtPath(QStringLiteral("big"), QByteArray(32 * 1024 * 1024, 'd'), &listener, 4);
    QVERIFY(WaitReleased(socket, released, 60000));
    QCOMPARE(listener.events.size(), 1);
    QVERIFY2(listener.events.first().startsWith(u"ERR ") &&
                 !listener.events.first().startsWith(QStringLiteral("ERR %1 ").arg(ListenerErrors::kNoAnswer)),
             qPrintable(listener.events.first()));
  }

  // A reply that leaves its connection usable lets the next read go on it; any other reply
  // ends it, and the next read opens a new one.
  void connectionKeptAfterUsableReply_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QString>("firstEvent");
    QTest::addColumn<int>("connections");
    QTest::newRow("kept") << Status(200, "one") << "DATA one 1" << 1;
    QTest::newRow("close asked") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 3\r\n\r\none")
                                 << "DATA one 1" << 2;
    QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\none") << "DATA one 1" << 2;
    QTest::newRow("error status") << Status(404, "gone") << "ERR 404 a 1" << 2;
    QTest::newRow("more than the reply") << Status(200, "one") + Status(200, "unasked") << "DATA one 1" << 2;
  }

  void connectionKeptAfterUsableReply() {
    QFETCH(QByteArray, first);
    QFETCH(QString, firstEvent);
    QFETCH(int, connections);
    KeptAlivePeer peer;
    peer.replies = {first, Status(200, "two")};
    Owner owner;
    owner.address = peer.address();
    QStringList events;
    for (int n = 1; n <= 2; ++n) {
      Recorder listener;
      VSWebDAVSocket socket(&owner, QString());
      QSignalSpy released(&socket, &VSWebDAVSocket::Released);
      socket.GetDataForObjectAtPath(n == 1 ? QStringLiteral("a") : QStringLiteral("b"), QVariant(), &listener, n);
      QVERIFY(WaitReleased(socket, released));
      events += listener.events;
    }
    QCOMPARE(events, (QStringList{firstEvent, QStringLiteral("DATA two 2")}));
    QCOMPARE(peer.connections, connections);
    QCOMPARE(peer.requests.size(), 2);
  }

  // A read or a listing that meets a kept connection the server has just closed goes once more
  // on a fresh connection; a change is never sent twice.
  void closedKeptConnection_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<QByteArray>>("replies");  // to the second request on
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("requests");  // the second request on
    QTest::newRow("read again") << "get" << QList<QByteArray>{"", Status(200, "again")} << QStringList{"DATA again 7"}
                                << QStringList{"0 GET /sdcard/a%2Bb%25.txt", "1 GET /sdcard/a%2Bb%25.txt"};
    QTest::newRow("listed again") << "list" << QList<QByteArray>{"", Status(207, kListing)} << kListingEvents
                                  << QStringList{"0 PROPFIND /sdcard/cues/", "1 PROPFIND /sdcard/cues/"};
    QTest::newRow("read again only once")
        << "get" << QList<QByteArray>{"", ""} << QStringList{QStringLiteral("ERR %1 a+b%.txt 7").arg(ECONNRESET)}
        << QStringList{"0 GET /sdcard/a%2Bb%25.txt", "1 GET /sdcard/a%2Bb%25.txt"};
    // A change goes on a fresh connection; when that one ends unanswered, it fails.
    for (const char* change : {"put", "delete", "move", "mkcol", "copy"}) {
      QTest::newRow(change) << change << QList<QByteArray>{""} << QStringList{"ERR"} << QStringList{"1"};
    }
  }

  void closedKeptConnection() {
    QFETCH(QString, operation);
    QFETCH(QList<QByteArray>, replies);
    QFETCH(QStringList, events);
    QFETCH(QStringList, requests);
    KeptAlivePeer peer;
    peer.replies = QList<QByteArray>{Status(200, "first")} + replies;
    Owner owner;
    owner.address = peer.address();
    {
      Recorder listener;
      VSWebDAVSocket socket(&owner, QString());
      QSignalSpy released(&socket, &VSWebDAVSocket::Released);
      socket.GetDataForObjectAtPath(QStringLiteral("first"), QVariant(), &listener, 0);
      QVERIFY(WaitReleased(socket, released));
      QCOMPARE(owner.IdleConnections().idleCount(), 1);
    }
    Recorder listener;
    VSWebDAVSocket socket(&owner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    Start(socket, operation, &listener);
    QVERIFY(WaitReleased(socket, released));
    const QStringList sent = peer.requests.mid(1);
    if (events == QStringList{"ERR"}) {
      // Exactly one attempt, on a connection of its own.
      QCOMPARE(listener.events.size(), 1);
      QVERIFY2(listener.events.first().startsWith(u"ERR "), qPrintable(listener.events.first()));
      QCOMPARE(sent.size(), 1);
      QVERIFY2(sent.first().startsWith(requests.first() + u' '), qPrintable(sent.first()));
    } else {
      QCOMPARE(listener.events, events);
      QCOMPARE(sent, requests);
    }
  }

  // Idle connections that the server closes leave the pool as soon as the close arrives.
  void serverClosesIdleConnection() {
    KeptAlivePeer peer;
    Owner owner;
    owner.address = peer.address();
    {
      Recorder listener;
      VSWebDAVSocket socket(&owner, QString());
      QSignalSpy released(&socket, &VSWebDAVSocket::Released);
      peer.replies = {Status(200, "one")};
      socket.GetDataForObjectAtPath(QStringLiteral("a"), QVariant(), &listener, 1);
      QVERIFY(WaitReleased(socket, released));
    }
    QCOMPARE(owner.IdleConnections().idleCount(), 1);
    // The server ends the idle connection: the pool lets it go without being asked.
    QCOMPARE(peer.open.size(), 1);
    peer.open.first()->disconnectFromHost();
    QVERIFY(EventLoopWait::Until([&] { return owner.IdleConnections().idleCount() == 0; }, 5000));
  }

  // An idle connection is closed by the program itself once it has waited its time, before a
  // server would close it while a request is on the way.
  void idleConnectionExpires() {
    TimeoutWatch timeouts;
    KeptAlivePeer peer;
    Owner owner;
    owner.address = peer.address();
    Recorder listener;
    VSWebDAVSocket socket(&owner, QString());
    QSignalSpy released(&socket, &VSWebDAVSocket::Released);
    socket.GetDataForObjectAtPath(QStringLiteral("a"), QVariant(), &listener, 1);
    QVERIFY(WaitReleased(socket, released));
    QCOMPARE(owner.IdleConnections().idleCount(), 1);
    // It is closed at a timeout of the pool's sweep, whose first one came after the idle time.
    const QList<QTcpSocket*> kept = owner.IdleConnections().findChildren<QTcpSocket*>();
    QCOMPARE(kept.size(), 1);
    QList<int> sweepWhenClosed;
    connect(kept.first(), &QAbstractSocket::stateChanged, this, [&](QAbstractSocket::SocketState state) {
      if (state == QAbstractSocket::UnconnectedState && timeouts.last())
        sweepWhenClosed << timeouts.intervals(timeouts.last()).value(0);
    });
    QVERIFY(EventLoopWait::Until([&] { return owner.IdleConnections().idleCount() == 0; },
                                 FileChannelConnections::kIdleMs + 3000));
    QCOMPARE(sweepWhenClosed.size(), 1);
    QVERIFY2(sweepWhenClosed.first() >= FileChannelConnections::kIdleMs,
             qPrintable(QString::number(sweepWhenClosed.first())));
    // The server sees the close.
    QVERIFY(EventLoopWait::Until(
        [&] { return !peer.open.first() || peer.open.first()->state() == QAbstractSocket::UnconnectedState; }, 5000));
  }

  // However many reads end at once, the pool keeps no more than its bound.
  void idleConnectionsBounded() {
    KeptAlivePeer peer;
    Owner owner;
    owner.address = peer.address();
    constexpr int kReads = FileChannelConnections::kMaxIdle + 4;
    Recorder listener;
    std::vector<std::unique_ptr<VSWebDAVSocket>> sockets;
    for (int n = 0; n < kReads; ++n) {
      sockets.push_back(std::make_unique<VSWebDAVSocket>(&owner, QString()));
      sockets.back()->GetDataForObjectAtPath(QStringLiteral("f%1").arg(n), QVariant(), &listener, n);
    }
    QVERIFY(EventLoopWait::Until([&] { return listener.events.size() == kReads; }, 10000));
    QCOMPARE(peer.connections, kReads);
    QCOMPARE(owner.IdleConnections().idleCount(), FileChannelConnections::kMaxIdle);
    // The next reads take the kept ones.
    for (int n = 0; n < 3; ++n) {
      sockets.push_back(std::make_unique<VSWebDAVSocket>(&owner, QString()));
      sockets.back()->GetDataForObjectAtPath(QStringLiteral("g%1").arg(n), QVariant(), &listener, n);
    }
    QVERIFY(EventLoopWait::Until([&] { return listener.events.size() == kReads + 3; }, 10000));
    QCOMPARE(peer.connections, kReads);
  }

  void secretsNeverLogged() {
    const QString password = QStringLiteral("T0pSecret!");
    mOwner.httpAuthCache = Basic(QStringLiteral("admin"), password);
    ScopedLog log;
    for (int status : {401, 403, 500}) {
      ScriptedPeer peer;
      peer.Reply(Status(status, "denied"));
      mOwner.address = peer.address();
      Recorder listener;
      VSWebDAVSocket socket(&mOwner, QString());
      QSignalSpy released(&socket, &VSWebDAVSocket::Released);
      socket.PutDataAtPath(QStringLiteral("x"), password.toUtf8(), &listener, 1);
      QVERIFY(WaitReleased(socket, released));
      QCOMPARE(listener.events.size(), 1);
    }
    QVERIFY(!log.lines.isEmpty());
    for (const QString& line : log.lines) {
      QVERIFY2(!line.contains(password) && !line.contains(mOwner.httpAuthCache) &&
                   !line.contains(u"Authorization", Qt::CaseInsensitive) && !line.contains(u"Basic"),
               qPrintable(line));
    }
  }
};
VS_TEST(VSWebDAVSocketTest)

#include "VSWebDAVSocket_test.moc"
