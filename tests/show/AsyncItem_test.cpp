#include <QTest>

#include "AsyncItem.h"
#include "ShowTestDoubles.h"
#include "TestRegistry.h"

namespace {
struct LoadCall {
  QString path;
  QByteArray contents;
  QVariant userData;
  qint64 result;
};

struct StoreCall {
  QString path;
  qint64 result;
  QVariant userData;
};
}  // namespace

class AsyncItemTest : public QObject {
  Q_OBJECT

 private slots:
  void descriptions_data() {
    QTest::addColumn<std::shared_ptr<AsyncItem>>("item");
    QTest::addColumn<QString>("description");
    QTest::newRow("callback") << AsyncItem::Callback([](const QVariant&) {}, QVariant()) << "Callback";
    QTest::newRow("load") << AsyncItem::LoadFile("fixtures/patch.cfg", nullptr, QVariant())
                          << "Load fixtures/patch.cfg";
    QTest::newRow("store") << AsyncItem::StoreFile("show.cfg", "a = 1;\n", QVariant(), nullptr) << "Store show.cfg";
  }

  void descriptions() {
    QFETCH(std::shared_ptr<AsyncItem>, item);
    QFETCH(QString, description);
    QCOMPARE(item->Description(), description);
    QVERIFY(!item->finished());
    QCOMPARE(item->editorWindow(), nullptr);
  }

  void loadDeliversContentsOrError_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<qint64>("channelError");  // -1: the channel reports none of its own
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<qint64>("result");
    QTest::newRow("file") << true << qint64(-1) << QByteArray("a = 1;\n") << qint64(0);
    QTest::newRow("empty file") << true << qint64(-1) << QByteArray() << qint64(0);
    QTest::newRow("missing") << false << qint64(-1) << QByteArray() << qint64(404);
    QTest::newRow("refused credentials") << false << qint64(401) << QByteArray() << qint64(401);
    // A socket's "connection refused" is error number 0, which no delegate may take for success.
    QTest::newRow("failure numbered 0") << false << qint64(0) << QByteArray() << AsyncItem::kResultFailedWithoutCode;
  }

  void loadDeliversContentsOrError() {
    QFETCH(bool, exists);
    QFETCH(qint64, channelError);
    QFETCH(QByteArray, contents);
    QFETCH(qint64, result);
    FakeVestro vestro;
    if (exists) vestro.files.insert("dir/file.cfg", contents);
    if (channelError >= 0) vestro.errors.insert("dir/file.cfg", channelError);
    QueueEditorWindow window(&vestro);
    QList<LoadCall> calls;
    window.AsyncAdd(AsyncItem::LoadFile(
                        "dir/file.cfg",
                        [&](const QString& p, const QByteArray& c, const QVariant& u, qint64 r) {
                          calls.append({p, c, u, r});
                        },
                        QVariant(42)),
                    false);
    QTRY_VERIFY(window.idle());
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].path, QString("dir/file.cfg"));
    QCOMPARE(calls[0].contents, contents);
    QCOMPARE(calls[0].userData, QVariant(42));
    QCOMPARE(calls[0].result, result);
    QCOMPARE(vestro.loads.size(), 1);
    QCOMPARE(vestro.loads[0].showPath, window.showPath);
    QCOMPARE(vestro.loads[0].path, QString("dir/file.cfg"));
  }

  void storeReportsOutcome_data() {
    QTest::addColumn<bool>("accepting");
    QTest::addColumn<qint64>("storeError");
    QTest::addColumn<qint64>("result");
    QTest::newRow("acknowledged") << true << qint64(-1) << qint64(0);
    QTest::newRow("device error") << true << qint64(507) << qint64(507);
    QTest::newRow("failure numbered 0") << true << qint64(0) << AsyncItem::kResultFailedWithoutCode;
    QTest::newRow("not accepted") << false << qint64(-1) << Vestro::kErrorRequestNotAccepted;
  }

  // Whatever the outcome, the delegate hears it once and the next item runs.
  void storeReportsOutcome() {
    QFETCH(bool, accepting);
    QFETCH(qint64, storeError);
    QFETCH(qint64, result);
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    window.acceptingStores = accepting;
    if (storeError >= 0) window.storeErrors.insert("show.cfg", storeError);
    QList<StoreCall> calls;
    bool nextRan = false;
    window.AsyncAdd(AsyncItem::StoreFile("show.cfg", "a = 1;\n", QVariant("ctx"),
                                         [&](const QString& p, qint64 r, const QVariant& u) {
                                           calls.append({p, r, u});
                                         }),
                    false);
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { nextRan = true; }, QVariant()), false);
    QTRY_VERIFY(window.idle());
    QVERIFY(nextRan);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].path, QString("show.cfg"));
    QCOMPARE(calls[0].result, result);
    QCOMPARE(calls[0].userData, QVariant("ctx"));
    QCOMPARE(vestro.files.value("show.cfg"), result == 0 ? QByteArray("a = 1;\n") : QByteArray());
  }

  void refusedLoadReportsAndGoesOn() {
    FakeVestro vestro;
    vestro.accepting = false;
    QueueEditorWindow window(&vestro);
    QList<LoadCall> calls;
    window.AsyncAdd(AsyncItem::LoadFile(
                        "a.cfg",
                        [&](const QString& p, const QByteArray& c, const QVariant& u, qint64 r) {
                          calls.append({p, c, u, r});
                        },
                        QVariant(7)),
                    false);
    window.AsyncAdd(AsyncItem::LoadFile(
                        "b.cfg",
                        [&](const QString& p, const QByteArray& c, const QVariant& u, qint64 r) {
                          calls.append({p, c, u, r});
                        },
                        QVariant(8)),
                    false);
    // Refusals are known at once: nothing needs the event loop.
    QVERIFY(window.idle());
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].path, QString("a.cfg"));
    QCOMPARE(calls[0].result, Vestro::kErrorRequestNotAccepted);
    QCOMPARE(calls[0].userData, QVariant(7));
    QCOMPARE(calls[1].path, QString("b.cfg"));
    QCOMPARE(calls[1].result, Vestro::kErrorRequestNotAccepted);
  }

  void itemsRunInQueueOrderOneAtATime() {
    FakeVestro vestro;
    vestro.files.insert("a.cfg", "A");
    QueueEditorWindow window(&vestro);
    QStringList events;
    window.AsyncAdd(
        AsyncItem::LoadFile(
            "a.cfg", [&](const QString&, const QByteArray& c, const QVariant&, qint64) { events << "loaded " + c; },
            QVariant()),
        false);
    window.AsyncAdd(AsyncItem::StoreFile("b.cfg", "B", QVariant(),
                                         [&](const QString& p, qint64, const QVariant&) { events << "stored " + p; }),
                    false);
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant& u) { events << u.toString(); }, QVariant("first")), false);
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant& u) { events << u.toString(); }, QVariant("second")), false);
    // The load is under way; nothing else has started.
    QCOMPARE(window.log, QStringList({"run Load a.cfg", "load a.cfg"}));
    QTRY_VERIFY(window.idle());
    QCOMPARE(events, QStringList({"loaded A", "stored b.cfg", "first", "second"}));
  }

  void callbacksBackToBackRunInOneCall() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    QStringList events;
    // A running callback queues two more; both run before the first AsyncAdd returns.
    window.AsyncAdd(
        AsyncItem::Callback(
            [&](const QVariant&) {
              events << "outer";
              window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "a"; }, QVariant()), false);
              window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "b"; }, QVariant()), false);
            },
            QVariant()),
        false);
    QVERIFY(window.idle());
    QCOMPARE(events, QStringList({"outer", "a", "b"}));
  }

  void itemAddedAtFrontRunsNext() {
    FakeVestro vestro;
    vestro.files.insert("a.cfg", "A");
    QueueEditorWindow window(&vestro);
    QStringList events;
    window.AsyncAdd(
        AsyncItem::LoadFile(
            "a.cfg", [&](const QString& p, const QByteArray&, const QVariant&, qint64) { events << p; }, QVariant()),
        false);
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "back"; }, QVariant()), false);
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "front 1"; }, QVariant()), true);
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "front 2"; }, QVariant()), true);
    QVERIFY(events.isEmpty());  // the running load was not disturbed
    QTRY_VERIFY(window.idle());
    QCOMPARE(events, QStringList({"a.cfg", "front 2", "front 1", "back"}));
  }

  // An offline project reports a missing file before the request returns.
  void replyBeforeRequestReturns() {
    FakeVestro vestro;
    vestro.missingAtOnce = true;
    QueueEditorWindow window(&vestro);
    QList<LoadCall> calls;
    bool nextRan = false;
    window.AsyncAdd(AsyncItem::LoadFile(
                        "gone.cfg",
                        [&](const QString& p, const QByteArray& c, const QVariant& u, qint64 r) {
                          calls.append({p, c, u, r});
                        },
                        QVariant()),
                    false);
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { nextRan = true; }, QVariant()), false);
    QVERIFY(window.idle());
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].result, qint64(404));
    QVERIFY(nextRan);
  }

  void emptyDelegatesStillGoOn() {
    FakeVestro vestro;
    vestro.files.insert("a.cfg", "A");
    QueueEditorWindow window(&vestro);
    window.AsyncAdd(AsyncItem::LoadFile("a.cfg", nullptr, QVariant()), false);
    window.AsyncAdd(AsyncItem::StoreFile("b.cfg", "B", QVariant(), nullptr), false);
    window.AsyncAdd(AsyncItem::Callback(nullptr, QVariant()), false);
    bool lastRan = false;
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { lastRan = true; }, QVariant()), false);
    QTRY_VERIFY(window.idle());
    QVERIFY(lastRan);
    QCOMPARE(vestro.files.value("b.cfg"), QByteArray("B"));
  }

  // A reply that comes after the item has finished neither reaches the delegate again nor moves
  // the queue on a second time.
  void itemFinishesOnce() {
    FakeVestro vestro;
    vestro.files.insert("a.cfg", "A");
    vestro.slowPaths << "b.cfg";
    QueueEditorWindow window(&vestro);
    int loadCalls = 0;
    const std::shared_ptr<AsyncItem> first = AsyncItem::LoadFile(
        "a.cfg", [&](const QString&, const QByteArray&, const QVariant&, qint64) { ++loadCalls; }, QVariant());
    window.AsyncAdd(first, false);
    QStringList seconds;
    window.AsyncAdd(
        AsyncItem::LoadFile(
            "b.cfg", [&](const QString& p, const QByteArray&, const QVariant&, qint64) { seconds << p; }, QVariant()),
        false);
    bool thirdRan = false;
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { thirdRan = true; }, QVariant()), false);
    QTRY_COMPARE(vestro.unanswered.size(), 1);  // b.cfg is under way
    QVERIFY(first->finished());
    first->FILE_ReceiveError(500, "a.cfg", QVariant());
    first->FILE_ReceiveObjectData(QVariant(QByteArray("again")), QVariant());
    QCOMPARE(loadCalls, 1);
    QVERIFY(!thirdRan);  // the late replies did not end b.cfg's turn
    vestro.unanswered[0].listener->FILE_ReceiveObjectData(QVariant(QByteArray("B")), QVariant());
    QVERIFY(window.idle());
    QCOMPARE(seconds, QStringList({"b.cfg"}));
    QVERIFY(thirdRan);
  }
};

VS_TEST(AsyncItemTest)
#include "AsyncItem_test.moc"
