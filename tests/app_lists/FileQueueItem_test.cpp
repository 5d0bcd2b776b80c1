// The station editor's queue steps: what each kind asks of the editor window and names itself,
// steps run strictly one after another, exactly one reply per step whatever the peer does (twice,
// an error, no answer, a request not taken), local files read when their step runs, and a
// listener that has gone.
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "../device/VestroRequests.h"
#include "AsyncItem.h"
#include "ListTestSupport.h"
#include "StationResource.h"
#include "TestRegistry.h"
#include "lists/FileQueueItem.h"

using namespace ListTest;

namespace {
QString Text(const QVariant& userData) { return userData.isNull() ? QStringLiteral("none") : userData.toString(); }

// Runs steps as the stations editor does: one at a time, the next when the listener hears the
// reply of the one before; a callback step starts the next itself. Writes down every reply.
class StepQueue : public QObject, public VSWebDAVListener {
 public:
  explicit StepQueue(EditorWindow& window) : window(window) {}
  void Add(std::shared_ptr<FileQueueItem> step) { steps.push_back(std::move(step)); }
  std::shared_ptr<FileQueueItem> Callback(const QString& name) {
    return FileQueueItem::Callback(
        [this](const QVariant& value) {
          replies << QStringLiteral("callback ") + value.toString();
          Next();
        },
        name);
  }
  void Next() {
    if (steps.empty()) {
      done = true;
      return;
    }
    const std::shared_ptr<FileQueueItem> step = steps.front();
    steps.pop_front();
    started << step->Execute(window);
  }
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override {
    replies << QStringLiteral("ack %1 %2 %3").arg(path).arg(ackType).arg(Text(userData));
    Next();
  }
  void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override {
    replies << QStringLiteral("error %1 %2 %3").arg(code).arg(path, Text(userData));
    Next();
  }
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override {
    replies << QStringLiteral("data %1 %2").arg(QString::fromLatin1(data.toByteArray()), Text(userData));
    Next();
  }

  EditorWindow& window;
  std::deque<std::shared_ptr<FileQueueItem>> steps;
  QStringList replies;
  QList<bool> started;
  bool done = false;
};
}  // namespace

class FileQueueItemTest : public QObject {
  Q_OBJECT

 private slots:
  // Each kind: its name, the request it makes and the user data its reply carries.
  void kinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("reply");
    QTest::newRow("create") << "create"
                            << "Create directoty stations/2/"
                            << "mkdir stations/2/"
                            << "ack stations/2/ 1 stations/2/";
    QTest::newRow("delete") << "delete"
                            << "Delete stations/2/p1/"
                            << "delete stations/2/p1/"
                            << "ack stations/2/p1/ 2 stations/2/p1/";
    QTest::newRow("move") << "move"
                          << "Move stations/2/1.button to stations/2/4.button"
                          << "move stations/2/1.button stations/2/4.button"
                          << "ack stations/2/1.button 3 stations/2/1.button|stations/2/4.button";
    QTest::newRow("store") << "store"
                           << "Store stations/2/layout.json"
                           << "store stations/2/layout.json"
                           << "ack stations/2/layout.json 4 stations/2/layout.json";
    QTest::newRow("store record") << "record"
                                  << "Store resource station.cfg"
                                  << "store stations/2/station.cfg"
                                  << "ack stations/2/station.cfg 4 none";
    QTest::newRow("load") << "load"
                          << "Load stations/2/layout.json"
                          << "load stations/2/layout.json"
                          << "data {} stations/2/layout.json";
    QTest::newRow("copy") << "copy"
                          << "Copy logo.png to web/logo.png"
                          << "store web/logo.png"
                          << "ack web/logo.png 4 web/logo.png";
  }
  void kinds() {
    QFETCH(QString, kind);
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    vestro.files.insert("stations/2/1.button", "b");
    vestro.files.insert("stations/2/layout.json", "{}");
    StepQueue queue(window);
    QTemporaryDir dir;
    QFile logo(dir.filePath("logo.png"));
    QVERIFY(logo.open(QIODevice::WriteOnly) && logo.write("png") == 3);
    logo.close();
    auto station = std::make_shared<StationResource>();
    station->resID = 2;
    station->directory = "stations/2/";
    std::shared_ptr<FileQueueItem> step;
    if (kind == "create") step = FileQueueItem::CreateDirectory("stations/2/", &queue);
    if (kind == "delete") step = FileQueueItem::DeleteItem("stations/2/p1/", &queue);
    if (kind == "move") step = FileQueueItem::MoveItem("stations/2/1.button", "stations/2/4.button", &queue);
    if (kind == "store") step = FileQueueItem::StoreFile("stations/2/layout.json", "{}", &queue);
    if (kind == "record") step = FileQueueItem::StoreResource(station, &queue);
    if (kind == "load") step = FileQueueItem::LoadFile("stations/2/layout.json", &queue);
    if (kind == "copy") step = FileQueueItem::CopyLocalFile(logo.fileName(), "web/logo.png", &queue);
    QTEST(step->Description(), "description");
    QCOMPARE(step->listener(), &queue);
    queue.Add(step);
    step.reset();
    queue.Next();
    QTRY_VERIFY(queue.done);
    QCOMPARE(queue.started, QList<bool>({true}));
    QFETCH(QString, request);
    QCOMPARE(window.log.filter(QRegularExpression("^(mkdir|delete|move|store|load) ")), QStringList({request}));
    QFETCH(QString, reply);
    QCOMPARE(queue.replies, QStringList({reply}));
  }

  // A delete, a store and a callback: the store starts after the delete was acknowledged, the
  // callback after the store was.
  void strictlyOneAfterAnother() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    vestro.files.insert("stations/3/old.json", "x");
    StepQueue queue(window);
    queue.Add(FileQueueItem::DeleteItem("stations/3/old.json", &queue));
    queue.Add(FileQueueItem::StoreFile("stations/3/new.json", "y", &queue));
    queue.Add(queue.Callback("reload"));
    queue.Next();
    // Nothing but the delete is asked for before its reply.
    QCOMPARE(window.log, QStringList({"delete stations/3/old.json"}));
    QTRY_VERIFY(queue.done);
    QCOMPARE(window.log, QStringList({"delete stations/3/old.json", "store stations/3/new.json"}));
    QCOMPARE(queue.replies, QStringList({"ack stations/3/old.json 2 stations/3/old.json",
                                         "ack stations/3/new.json 4 stations/3/new.json", "callback reload"}));
    QCOMPARE(queue.started, QList<bool>({true, true, true}));
  }

  // A step hands its listener one reply, however many the request brings.
  void oneReplyPerStep() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    StepQueue queue(window);
    const std::shared_ptr<FileQueueItem> step = FileQueueItem::StoreFile("a.txt", "a", &queue);
    queue.Add(step);
    queue.Add(FileQueueItem::StoreFile("b.txt", "b", &queue));
    queue.Next();
    // A request answered twice (a doubled answer, then another acknowledgement).
    step->FILE_ReceiveACK("a.txt", VSWebDAVListener::kAckStore, "a.txt");
    step->FILE_ReceiveACK("a.txt", VSWebDAVListener::kAckDelete, QVariant());
    QTRY_VERIFY(queue.done);
    QCOMPARE(queue.replies, QStringList({"ack a.txt 4 a.txt", "ack b.txt 4 b.txt"}));
  }

  // Against the http peer: a doubled answer, an error, a connection closed without an answer and
  // a reset each give one reply, and the steps behind them run.
  void peerThatMisbehaves() {
    EditorTest::HTTPPeer peer;
    QVERIFY(peer.Start());
    std::unique_ptr<Vestro> vestro = EditorTest::PeerController(peer);
    ShowEditorWindow window(vestro.get(), QString(), new VSShowConfig(vestro.get(), QString(), QString()));
    StepQueue queue(window);
    for (const char* path : {"twice/201", "status/500", "silent/300", "reset", "status/201"})
      queue.Add(FileQueueItem::StoreFile(QLatin1String(path), "data", &queue));
    queue.Add(queue.Callback("end"));
    queue.Next();
    QTRY_VERIFY_WITH_TIMEOUT(queue.done, 20000);
    QCOMPARE(queue.replies.size(), 6);
    QCOMPARE(queue.replies.at(0), QStringLiteral("ack twice/201 4 twice/201"));
    QCOMPARE(queue.replies.at(1), QStringLiteral("error 500 status/500 status/500"));
    QVERIFY(queue.replies.at(2).startsWith("error ") && queue.replies.at(2).endsWith(" silent/300 silent/300"));
    QVERIFY(queue.replies.at(3).startsWith("error ") && queue.replies.at(3).endsWith(" reset reset"));
    QCOMPARE(queue.replies.at(4), QStringLiteral("ack status/201 4 status/201"));
    QCOMPARE(queue.replies.at(5), QStringLiteral("callback end"));
    // A late second answer reaches nobody: it came on its connection before the answers to the
    // requests after it, and every connection is over.
    QTRY_VERIFY(Answered(*vestro));
    QCOMPARE(queue.replies.size(), 6);
  }

  // A request the window does not take: Execute answers false and the listener hears the error
  // from the event loop, so the queue goes on.
  void requestNotTaken() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    window.acceptingRequests = false;
    StepQueue queue(window);
    queue.Add(FileQueueItem::CreateDirectory("stations/4/", &queue));
    queue.Add(queue.Callback("after"));
    queue.Next();
    QCOMPARE(queue.started, QList<bool>({false}));
    QVERIFY(queue.replies.isEmpty());
    QTRY_VERIFY(queue.done);
    QCOMPARE(queue.replies,
             QStringList({QStringLiteral("error %1 stations/4/ stations/4/").arg(ListenerErrors::kRequestNotAccepted),
                          "callback after"}));
  }

  // The local file is read when its step runs; one that cannot be read gives an error reply and
  // no request.
  void localFileReadWhenRun() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    StepQueue queue(window);
    QTemporaryDir dir;
    const QString local = dir.filePath("sound.wav");
    queue.Add(FileQueueItem::CopyLocalFile(local, "audio/sound.wav", &queue));
    queue.Add(FileQueueItem::CopyLocalFile(dir.filePath("gone.wav"), "audio/gone.wav", &queue));
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("written after queueing") > 0);
    file.close();
    queue.Next();
    QTRY_VERIFY(queue.done);
    QCOMPARE(vestro.files.value("audio/sound.wav"), QByteArray("written after queueing"));
    QCOMPARE(window.log.filter("store"), QStringList({"store audio/sound.wav"}));
    QCOMPARE(queue.replies.last(),
             QStringLiteral("error %1 audio/gone.wav audio/gone.wav").arg(AsyncItem::kResultLocalFileUnreadable));
  }

  // A listener that has gone hears nothing; the step lets itself go.
  void listenerGone() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    auto queue = std::make_unique<StepQueue>(window);
    std::weak_ptr<FileQueueItem> watched;
    {
      std::shared_ptr<FileQueueItem> step = FileQueueItem::StoreFile("x.txt", "x", queue.get());
      watched = step;
      QVERIFY(step->Execute(window));
    }
    QVERIFY(!watched.expired());
    queue.reset();
    QTRY_VERIFY(vestro.files.contains("x.txt"));
    QVERIFY(watched.expired());
  }
};

VS_TEST(FileQueueItemTest)
#include "FileQueueItem_test.moc"
#include "transport/ListenerErrors.h"
