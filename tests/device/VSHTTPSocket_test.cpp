#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>

#include "DebugExtensions.h"
#include "EventLoopWait.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TimeoutWatch.h"
#include "WaitGuard.h"
#include "transport/VSHTTPListener.h"
#include "transport/VSHTTPSocket.h"

namespace {
struct SocketCall {
  QByteArray text;
  qint64 requestType;
  QVariant userData;
  qint64 code;
};

class SocketListener : public VSHTTPListener {
 public:
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override {
    calls.push_back({text, requestType, userData, errorCode});
    if (onCall) onCall();
  }
  std::vector<SocketCall> calls;
  std::function<void()> onCall;
};

// Nothing is left that could bring the listener more: the connection is closed, no timer of the
// socket runs, and what was posted meanwhile has been handled.
bool Quiet(VSHTTPSocket& socket) {
  const QList<QAbstractSocket*> connections = socket.findChildren<QAbstractSocket*>();
  const QList<QTimer*> timers = socket.findChildren<QTimer*>();
  return std::all_of(connections.cbegin(), connections.cend(),
                     [](const QAbstractSocket* c) { return c->state() == QAbstractSocket::UnconnectedState; }) &&
         std::none_of(timers.cbegin(), timers.cend(), [](const QTimer* t) { return t->isActive(); }) &&
         EventLoopWait::PostedHandled();
}

// A port on 127.0.0.1 where nothing listens.
quint16 ClosedHTTPPort() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost);
  return server.serverPort();
}
}  // namespace

class VSHTTPSocketTest : public QObject {
  Q_OBJECT

  QProcess mPeer;
  QString mBase;

  QString Url(const QString& path) const { return mBase + path; }

  // Runs one GET to completion and returns the listener's calls.
  std::vector<SocketCall> Get(const QString& path, int waitMs = 5000) {
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    socket.SendGETRequest(Url(path), 42, &listener, QStringLiteral("context"));
    if (!EventLoopWait::Signalled(released, waitMs)) return {};
    return listener.calls;
  }

 private slots:
  void initTestCase() {
    mPeer.start(QStringLiteral("/usr/bin/python3"), {TestSupport::SupportDir() + QStringLiteral("/http_peer.py")});
    QVERIFY(mPeer.waitForStarted());
    QVERIFY(mPeer.waitForReadyRead(WaitGuard::kGuardMs));
    const int port = mPeer.readLine().trimmed().toInt();
    QVERIFY(port > 0);
    mBase = QStringLiteral("http://127.0.0.1:%1/").arg(port);
  }

  void cleanupTestCase() {
    mPeer.kill();
    mPeer.waitForFinished();
  }

  void getOutcome_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("code");
    QTest::newRow("length") << "text" << QByteArray("hello controller") << qint64(0);
    QTest::newRow("chunked") << "chunked" << QByteArray("hello world") << qint64(0);
    QTest::newRow("empty body") << "empty" << QByteArray() << qint64(0);
    QTest::newRow("no content") << "nocontent" << QByteArray() << qint64(0);
    QTest::newRow("ended by close") << "close" << QByteArray("until the end") << qint64(0);
    QTest::newRow("interim response") << "interim" << QByteArray("after continue") << qint64(0);
    QTest::newRow("not found") << "status/404" << QByteArray() << qint64(404);
    QTest::newRow("server error") << "status/500" << QByteArray() << qint64(500);
    QTest::newRow("redirect") << "status/302" << QByteArray() << qint64(302);
    // Only the statuses HTTP defines for a final reply reach a listener.
    QTest::newRow("switching protocols") << "status/101" << QByteArray() << qint64(EPROTO);
    QTest::newRow("beyond 599") << "status/600" << QByteArray() << qint64(EPROTO);
    QTest::newRow("not http") << "garbage" << QByteArray() << qint64(EPROTO);
    QTest::newRow("bad chunk size") << "bad-chunk" << QByteArray() << qint64(EPROTO);
    QTest::newRow("huge length") << "huge-length" << QByteArray() << qint64(EMSGSIZE);
    QTest::newRow("huge chunk") << "huge-chunk" << QByteArray() << qint64(EMSGSIZE);
    QTest::newRow("closed unanswered") << "reset" << QByteArray() << qint64(ECONNRESET);
  }

  void getOutcome() {
    QFETCH(QString, path);
    QFETCH(QByteArray, text);
    QFETCH(qint64, code);
    const std::vector<SocketCall> calls = Get(path);
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].text, text);
    QCOMPARE(calls[0].code, code);
    QCOMPARE(calls[0].requestType, qint64(42));
    QCOMPARE(calls[0].userData, QVariant(QStringLiteral("context")));
  }

  void authenticationIsRefusedAndLogged() {
    ScopedLog log;
    const std::vector<SocketCall> calls = Get(QStringLiteral("auth?dst=passwd&old=c2VjcmV0"));
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].code, qint64(401));
    QCOMPARE(log.lines, QStringList{QStringLiteral("VestroHTTPSocket AuthenticationRequested() not implemented")});
  }

  // A device that takes the request and says nothing is given up at the watchdog's timeout, once
  // it has waited its whole time; its reply, sent after that, never reaches the listener.
  void silentDeviceTimesOutOnce() {
    QTcpServer device;
    QVERIFY(device.listen(QHostAddress::LocalHost));
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    TimeoutWatch timeouts;
    // The timer whose timeout brought the outcome, with its intervals at its timeouts until then.
    QList<std::pair<QObject*, QList<int>>> bringers;
    listener.onCall = [&] {
      QTimer* timer = timeouts.last();
      bringers.append({timer ? timer->parent() : nullptr, timer ? timeouts.intervals(timer) : QList<int>()});
    };
    socket.SendGETRequest(QStringLiteral("http://127.0.0.1:%1/x").arg(device.serverPort()), 7, &listener, 9);
    QVERIFY(EventLoopWait::Signalled(released, 20000));
    QCOMPARE(listener.calls.size(), size_t(1));
    QCOMPARE(listener.calls[0].code, qint64(ListenerErrors::kNoAnswer));
    QCOMPARE(listener.calls[0].userData, QVariant(9));
    QVERIFY(listener.calls[0].text.isEmpty());
    QCOMPARE(bringers, (QList<std::pair<QObject*, QList<int>>>{{&socket, {VSHTTPSocket::kWatchdogMs}}}));
    // The reply comes late: the connection it goes to was closed at the time-out.
    QVERIFY(device.hasPendingConnections() || device.waitForNewConnection(10000));
    QTcpSocket* late = device.nextPendingConnection();
    late->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nlate");
    QVERIFY(late->state() == QAbstractSocket::UnconnectedState ||
            EventLoopWait::Until([&] { return late->state() == QAbstractSocket::UnconnectedState; }, 10000));
    QVERIFY(EventLoopWait::PostedHandled());
    QCOMPARE(listener.calls.size(), size_t(1));
    QCOMPARE(released.size(), 1);
  }

  void hangingDeviceTimesOut() {
    const std::vector<SocketCall> calls = Get(QStringLiteral("hang"));
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].code, qint64(ListenerErrors::kNoAnswer));
  }

  // The watchdog measures silence, not the length of the whole exchange.
  void slowButSteadyReplyArrives() {
    const std::vector<SocketCall> calls = Get(QStringLiteral("drip/5/900"), 10000);
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].code, qint64(0));
    QCOMPARE(calls[0].text, QByteArray("xxxxx"));
  }

  void refusedConnection() {
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    socket.SendGETRequest(QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedHTTPPort()), 1, &listener, {});
    QVERIFY(EventLoopWait::Signalled(released, 5000));
    QCOMPARE(listener.calls.size(), size_t(1));
    QCOMPARE(listener.calls[0].code, qint64(ECONNREFUSED));
  }

  void unusableURLReportsLater_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("other scheme") << "ftp://127.0.0.1/x";
    QTest::newRow("no host") << "http:///x";
    QTest::newRow("credentials") << "http://user:pw@127.0.0.1/x";
    QTest::newRow("port too large") << "http://127.0.0.1:99999/x";
    QTest::newRow("port not a number") << "http://127.0.0.1:8o/x";
    QTest::newRow("blank in host") << "http://127.0.0.1 x/";
    QTest::newRow("empty") << "";
  }

  void unusableURLReportsLater() {
    QFETCH(QString, url);
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    socket.SendGETRequest(url, 3, &listener, 4);
    QVERIFY(listener.calls.empty());
    QVERIFY(EventLoopWait::Signalled(released, 1000));
    QCOMPARE(listener.calls.size(), size_t(1));
    QCOMPARE(listener.calls[0].code, qint64(EINVAL));
    QCOMPARE(listener.calls[0].requestType, qint64(3));
  }

  void withoutListenerTheSlotIsStillFreed() {
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    socket.SendGETRequest(Url(QStringLiteral("empty")), 1, nullptr, {});
    QVERIFY(EventLoopWait::Signalled(released, 5000));
    QCOMPARE(released.size(), 1);
    QCOMPARE(released.at(0).at(0).value<VSHTTPSocket*>(), &socket);
  }

  void releaseCancelsWithoutCallback() {
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    socket.SendGETRequest(Url(QStringLiteral("delay/300")), 1, &listener, {});
    socket.Release();
    socket.Release();
    QCOMPARE(released.size(), 1);
    QVERIFY(Quiet(socket));
    QVERIFY(listener.calls.empty());
    QVERIFY(socket.isReleased());
  }

  // The pool may delete the object as soon as it hears Released.
  // The outcome comes from inside the connection's own signal (the reply's readyRead, its close,
  // its error), and the owner deletes the object there: the connection must outlive its signal,
  // or the socket's code that follows the signal works on freed memory (a crash where the freed
  // memory is used again at once, as in a released build).
  void ownerMayDeleteOnRelease_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("reply read") << "text";
    QTest::newRow("ended by close") << "close";
    QTest::newRow("closed unanswered") << "reset";
  }
  void ownerMayDeleteOnRelease() {
    QFETCH(QString, path);
    SocketListener listener;
    auto* socket = new VSHTTPSocket;
    QPointer<VSHTTPSocket> watch(socket);
    socket->SendGETRequest(Url(path), 1, &listener, {});
    const QPointer<QTcpSocket> connection = socket->findChild<QTcpSocket*>();
    QVERIFY(connection);
    bool outlived = false;
    connect(socket, &VSHTTPSocket::Released, this, [&](VSHTTPSocket* s) {
      delete s;
      outlived = !connection.isNull();
    });
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(listener.calls.size(), size_t(1));
    QVERIFY2(outlived, "the connection was freed inside its own signal");
    // Freed once its signal is over, not left behind.
    QTRY_VERIFY(connection.isNull());
  }

  void requestLineCannotBeSplit() {
    const std::vector<SocketCall> calls = Get(QStringLiteral("echo?a=b\r\nX-Evil: 1&c=d+e/="));
    QCOMPARE(calls.size(), size_t(1));
    const QList<QByteArray> lines = calls[0].text.split('\n');
    QCOMPARE(lines.at(0), QByteArray("GET /echo?a=b%0D%0AX-Evil:%201&c=d+e/= HTTP/1.1\r"));
    QVERIFY(lines.contains(QByteArray("Host: ") + mBase.mid(7, mBase.size() - 8).toLatin1() + '\r'));
    for (const QByteArray& line : lines) QVERIFY(!line.startsWith("X-Evil"));
  }

  void loggableURLHasNoQuery() {
    VSHTTPSocket socket;
    socket.SendGETRequest(QStringLiteral("http://10.0.0.5/set.cgi?dst=passwd&old=YQ==&new=Yg=="), 30, nullptr, {});
    QCOMPARE(socket.URL(), QStringLiteral("http://10.0.0.5/set.cgi?dst=passwd&old=YQ==&new=Yg=="));
    QCOMPARE(socket.LoggableURL(), QStringLiteral("http://10.0.0.5/set.cgi"));
    socket.Release();
  }

  void uploadSendsMultipartForm() {
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    const QByteArray data(
        "\x00\x01"
        "firmware\r\n--",
        14);
    socket.UploadFormData(Url(QStringLiteral("echo")), QStringLiteral("vsfile"), QStringLiteral("fw 5.bin"), data,
                          &listener);
    QVERIFY(EventLoopWait::Signalled(released, 5000));
    QVERIFY(!listener.calls.empty());
    const SocketCall& last = listener.calls.back();
    QCOMPARE(last.requestType, qint64(0));
    QVERIFY(!last.userData.isValid());
    QCOMPARE(last.code, qint64(0));
    const QByteArray expectedBody = QByteArray(
                                        "----0xKhTmLbOuNdArY\r\n"
                                        "Content-Disposition: form-data; name=\"vsfile\"; filename=\"fw+5.bin\"\r\n"
                                        "Content-Type: application/octet-stream\r\n\r\n") +
                                    data + "\r\n----0xKhTmLbOuNdArY--\r\n\r\n";
    QCOMPARE(VSHTTPSocket::FormDataBody(QStringLiteral("vsfile"), QStringLiteral("fw 5.bin"), data), expectedBody);
    const QByteArray request = last.text;
    QVERIFY(request.startsWith("POST /echo HTTP/1.1\r\n"));
    QVERIFY(request.endsWith("\r\n\r\n" + expectedBody));
    for (const char* header :
         {"Content-Type: multipart/form-data; boundary=--0xKhTmLbOuNdArY\r\n", "User-Agent: Vestro Studio\r\n",
          "Connection: keep-alive\r\n", "Accept-Encoding: identity\r\n"}) {
      QVERIFY2(request.contains(header), header);
    }
    QVERIFY(request.contains("Content-Length: " + QByteArray::number(expectedBody.size()) + "\r\n"));
  }

  // A file streamed from disk goes out as exactly the form its bytes in memory would make.
  void uploadStreamsAFile_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty") << qint64(0);
    QTest::newRow("small") << qint64(14);
    QTest::newRow("many pieces") << qint64(2 * 1024 * 1024 + 3);
  }
  void uploadStreamsAFile() {
    QFETCH(qint64, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw 5.bin"));
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) data[i] = char(i * 13 + i / 1000);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == size);
    file.close();
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    socket.UploadFormFile(Url(QStringLiteral("echo")), QStringLiteral("vsfile"), path, &listener);
    QVERIFY(EventLoopWait::Signalled(released, 10000));
    const SocketCall& last = listener.calls.back();
    QCOMPARE(last.code, qint64(0));
    const QByteArray expectedBody =
        VSHTTPSocket::FormDataBody(QStringLiteral("vsfile"), QStringLiteral("fw 5.bin"), data);
    QVERIFY(last.text.endsWith("\r\n\r\n" + expectedBody));
    QVERIFY(last.text.contains("Content-Length: " + QByteArray::number(expectedBody.size()) + "\r\n"));
  }

  // A file that cannot be read ends the upload with EIO, from the event loop.
  void uploadOfAMissingFile() {
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath(QStringLiteral("gone.bin")), dir.path()}) {
      VSHTTPSocket one;
      SocketListener heard;
      QSignalSpy done(&one, &VSHTTPSocket::Released);
      one.UploadFormFile(Url(QStringLiteral("echo")), QStringLiteral("vsfile"), path, &heard);
      QVERIFY(heard.calls.empty());
      QVERIFY(EventLoopWait::Signalled(done, 5000));
      QCOMPARE(heard.calls.size(), size_t(1));
      QCOMPARE(heard.calls[0].code, qint64(EIO));
    }
  }

  void uploadProgress() {
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    socket.UploadFormData(Url(QStringLiteral("upload")), QStringLiteral("vsfile"), QStringLiteral("a.bin"), "x",
                          &listener);
    QVERIFY(EventLoopWait::Signalled(released, 5000));
    // Two events of progress lines, each ended by a line feed, then the whole reply.
    QCOMPARE(listener.calls.size(), size_t(6));
    const QList<QPair<QByteArray, qint64>> progress = {
        {"Erasing", 10}, {"Writing", 55}, {"", -1}, {"Done", 100}, {"", -1}};
    for (int i = 0; i < progress.size(); ++i) {
      QCOMPARE(listener.calls[i].text, progress[i].first);
      QCOMPARE(listener.calls[i].requestType, qint64(VSHTTPListener::kUploadProgress));
      QCOMPARE(listener.calls[i].userData, QVariant(progress[i].second));
      QCOMPARE(listener.calls[i].code, qint64(0));
    }
    QCOMPARE(listener.calls[5].text, QByteArray("[10]Erasing\n[55.5]Writing\n[100]Done\n"));
    QCOMPARE(listener.calls[5].requestType, qint64(0));
  }

  void progressLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("progress");
    QTest::newRow("number") << QByteArray("[42]Copying") << QByteArray("Copying") << qint64(42);
    QTest::newRow("fraction cut") << QByteArray("[7.9]x") << QByteArray("x") << qint64(7);
    QTest::newRow("no number") << QByteArray("[abc]x") << QByteArray("x") << qint64(0);
    QTest::newRow("empty brackets") << QByteArray("[]y") << QByteArray("y") << qint64(-1);
    QTest::newRow("no bracket") << QByteArray("plain") << QByteArray("plain") << qint64(-1);
    QTest::newRow("no opening bracket") << QByteArray("q]r") << QByteArray("r") << qint64(-1);
    QTest::newRow("carriage return kept") << QByteArray("[5]z\r") << QByteArray("z\r") << qint64(5);
    QTest::newRow("huge number") << QByteArray("[99999999999999999999999]h") << QByteArray("h")
                                 << qint64(1000000000000000000);
  }

  void progressLines() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, text);
    QFETCH(qint64, progress);
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    socket.UploadFormData(Url(QStringLiteral("say/") + QString::fromLatin1(line.toHex())), QStringLiteral("f"),
                          QStringLiteral("a"), "x", &listener);
    QVERIFY(EventLoopWait::Signalled(released, 5000));
    QCOMPARE(listener.calls.size(), size_t(2));
    QCOMPARE(listener.calls[0].text, text);
    QCOMPARE(listener.calls[0].userData, QVariant(progress));
    QCOMPARE(listener.calls[1].text, line);
  }

  // A reply to an upload that drips a byte every 50 ms keeps the connection moving, but falls
  // behind the pace after the time-out: the upload ends as unanswered (the whole reply would take
  // 50 seconds, past the wait).
  void uploadReplyDrippingEnds() {
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    socket.SetUploadTimeout(500);
    socket.UploadFormData(Url(QStringLiteral("drip/1000/50")), QStringLiteral("vsfile"), QStringLiteral("a.bin"), "x",
                          &listener);
    QVERIFY(EventLoopWait::Signalled(released, 20000));
    QVERIFY(!listener.calls.empty());
    QCOMPARE(listener.calls.back().code, qint64(ListenerErrors::kNoAnswer));
  }

  // A listener that cancels during the progress report hears nothing more.
  void releaseDuringProgress() {
    SocketListener listener;
    VSHTTPSocket socket;
    QSignalSpy released(&socket, &VSHTTPSocket::Released);
    listener.onCall = [&] { socket.Release(); };
    socket.UploadFormData(Url(QStringLiteral("upload")), QStringLiteral("vsfile"), QStringLiteral("a.bin"), "x",
                          &listener);
    QVERIFY(EventLoopWait::Signalled(released, 5000));
    QVERIFY(Quiet(socket));
    QCOMPARE(listener.calls.size(), size_t(1));
  }
};
VS_TEST(VSHTTPSocketTest)

#include "VSHTTPSocket_test.moc"
