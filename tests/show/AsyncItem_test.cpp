#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <optional>
#include <utility>

#include "../device/VestroRequests.h"
#include "AppliedStore.h"
#include "AsyncItem.h"
#include "EventLoopWait.h"
#include "PeerProcess.h"
#include "Resource.h"
#include "ShowTestDoubles.h"
#include "TestRegistry.h"
#include "transport/ListenerErrors.h"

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

struct ListCall {
  QString name;
  QDateTime modified;
  qint64 size;
  bool isDirectory;
  QVariant userData;
  qint64 result;
};

// A window with files and folders, and a listing item of `path` whose delegate calls collect.
std::shared_ptr<AsyncItem> Listing(const QString& path, QList<ListCall>& calls, const QVariant& userData = {}) {
  return AsyncItem::GetDirectory(
      path,
      [&calls](const QString& n, const QDateTime& m, qint64 s, bool d, const QVariant& u, qint64 r) {
        calls.append({n, m, s, d, u, r});
      },
      userData);
}

// Every request kind, refused or failing, for the table of outcomes.
enum class Kind { CreateDirectory, Delete, List, Move, Copy, StoreResource };

class NamedRecord : public Resource {
 public:
  QString FileExtension() const override { return QStringLiteral(".txt"); }
  std::shared_ptr<Resource> NewInstance() const override { return std::make_shared<NamedRecord>(); }
  QByteArray text;

 protected:
  QByteArray EncodeImage() const override { return text; }
  void DecodeImage(const QByteArray& image) override { text = image; }
};
}  // namespace
Q_DECLARE_METATYPE(Kind)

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
        QVariant(42)));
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
    QTest::newRow("not accepted") << false << qint64(-1) << ListenerErrors::kRequestNotAccepted;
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
                                         }));
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { nextRan = true; }, QVariant()));
    QTRY_VERIFY(window.idle());
    QVERIFY(nextRan);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].path, QString("show.cfg"));
    QCOMPARE(calls[0].result, result);
    QCOMPARE(calls[0].userData, QVariant("ctx"));
    QCOMPARE(vestro.files.value("show.cfg"), result == 0 ? QByteArray("a = 1;\n") : QByteArray());
  }

  // A store's local file is read off the interface thread when its turn comes. A FIFO, which would keep a reader
  // waiting for ever, and a file that is gone fail at once as unreadable, and the queue goes on after each.
  void localFileReadOffTheInterfaceThread() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.wav");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QStringList reports;
    const auto store = [&](const QString& local, const QString& path) {
      window.AsyncAdd(
          AsyncItem::StoreLocalFile(local, path, QVariant(path), [&](const QString& p, qint64 r, const QVariant& u) {
            reports << QString("%1 %2 %3").arg(p).arg(r).arg(u.toString());
          }));
    };
    QFile file(dir.filePath("sound.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("RIFF sound") > 0);
    file.close();
    store(dir.filePath("sound.wav"), "audio/sound.wav");
    store(pipe, "audio/pipe.wav");
    store(dir.filePath("gone.wav"), "audio/gone.wav");
    // Nothing is read before the event loop runs.
    QVERIFY(reports.isEmpty());
    QTRY_VERIFY(window.idle());
    const qint64 unreadable = AsyncItem::kResultLocalFileUnreadable;
    QCOMPARE(reports, QStringList({"audio/sound.wav 0 audio/sound.wav",
                                   QString("audio/pipe.wav %1 audio/pipe.wav").arg(unreadable),
                                   QString("audio/gone.wav %1 audio/gone.wav").arg(unreadable)}));
    QCOMPARE(vestro.files.value("audio/sound.wav"), QByteArray("RIFF sound"));
    QVERIFY(!vestro.files.contains("audio/pipe.wav"));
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
        QVariant(7)));
    window.AsyncAdd(AsyncItem::LoadFile(
        "b.cfg",
        [&](const QString& p, const QByteArray& c, const QVariant& u, qint64 r) {
          calls.append({p, c, u, r});
        },
        QVariant(8)));
    // Refusals are known at once: nothing needs the event loop.
    QVERIFY(window.idle());
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].path, QString("a.cfg"));
    QCOMPARE(calls[0].result, ListenerErrors::kRequestNotAccepted);
    QCOMPARE(calls[0].userData, QVariant(7));
    QCOMPARE(calls[1].path, QString("b.cfg"));
    QCOMPARE(calls[1].result, ListenerErrors::kRequestNotAccepted);
  }

  void itemsRunInQueueOrderOneAtATime() {
    FakeVestro vestro;
    vestro.files.insert("a.cfg", "A");
    QueueEditorWindow window(&vestro);
    QStringList events;
    window.AsyncAdd(AsyncItem::LoadFile(
        "a.cfg", [&](const QString&, const QByteArray& c, const QVariant&, qint64) { events << "loaded " + c; },
        QVariant()));
    window.AsyncAdd(AsyncItem::StoreFile("b.cfg", "B", QVariant(),
                                         [&](const QString& p, qint64, const QVariant&) { events << "stored " + p; }));
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant& u) { events << u.toString(); }, QVariant("first")));
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant& u) { events << u.toString(); }, QVariant("second")));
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
    window.AsyncAdd(AsyncItem::Callback(
        [&](const QVariant&) {
          events << "outer";
          window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "a"; }, QVariant()));
          window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "b"; }, QVariant()));
        },
        QVariant()));
    QVERIFY(window.idle());
    QCOMPARE(events, QStringList({"outer", "a", "b"}));
  }

  // A run's steps run one after another as the queue's running item: what is queued while a step
  // runs, or before the run, waits; a step named after its run ended does nothing.
  void runStepsFollowOneAnother() {
    FakeVestro vestro;
    vestro.files.insert("a.cfg", "A");
    vestro.files.insert("b.cfg", "B");
    QueueEditorWindow window(&vestro);
    QStringList events;
    AsyncItem::Then later;
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "before"; }, QVariant()));
    window.AsyncAdd(AsyncItem::Run([&](const AsyncItem::Then& then) {
      later = then;
      return AsyncItem::LoadFile(
          "a.cfg",
          [&, then](const QString& p, const QByteArray&, const QVariant&, qint64) {
            events << p;
            window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "queued meanwhile"; }, QVariant()));
            then(AsyncItem::LoadFile(
                "b.cfg", [&](const QString& p, const QByteArray&, const QVariant&, qint64) { events << p; },
                QVariant()));
          },
          QVariant());
    }));
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { events << "after"; }, QVariant()));
    QTRY_VERIFY(window.idle());
    QCOMPARE(events, QStringList({"before", "a.cfg", "b.cfg", "after", "queued meanwhile"}));
    later(AsyncItem::Callback([&](const QVariant&) { events << "too late"; }, QVariant()));
    QTRY_VERIFY(window.idle());
    QCOMPARE(events.size(), 5);
    QCOMPARE(window.log, QStringList({"run Callback", "run Run: Load a.cfg", "load a.cfg", "load b.cfg", "run Callback",
                                      "run Callback"}));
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
        QVariant()));
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { nextRan = true; }, QVariant()));
    QVERIFY(window.idle());
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].result, qint64(404));
    QVERIFY(nextRan);
  }

  void emptyDelegatesStillGoOn() {
    FakeVestro vestro;
    vestro.files.insert("a.cfg", "A");
    QueueEditorWindow window(&vestro);
    window.AsyncAdd(AsyncItem::LoadFile("a.cfg", nullptr, QVariant()));
    window.AsyncAdd(AsyncItem::StoreFile("b.cfg", "B", QVariant(), nullptr));
    window.AsyncAdd(AsyncItem::Callback(nullptr, QVariant()));
    bool lastRan = false;
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { lastRan = true; }, QVariant()));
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
    window.AsyncAdd(first);
    QStringList seconds;
    window.AsyncAdd(AsyncItem::LoadFile(
        "b.cfg", [&](const QString& p, const QByteArray&, const QVariant&, qint64) { seconds << p; }, QVariant()));
    bool thirdRan = false;
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { thirdRan = true; }, QVariant()));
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

  void newKindDescriptions_data() {
    QTest::addColumn<std::shared_ptr<AsyncItem>>("item");
    QTest::addColumn<QString>("description");
    auto record = std::make_shared<NamedRecord>();
    record->directory = "notes/";
    record->resName = "intro";
    QTest::newRow("create directory") << AsyncItem::CreateDirectory("functions/", nullptr, QVariant())
                                      << "Create Directory functions/";
    QTest::newRow("delete") << AsyncItem::DeleteFile("functions/a.code", QVariant(), nullptr)
                            << "Delete functions/a.code";
    QTest::newRow("list") << AsyncItem::GetDirectory("plugins/", nullptr, QVariant()) << "GetDirectory plugins/";
    QTest::newRow("move") << AsyncItem::MovePath("a/b.cfg", "c/d.cfg") << "Move a/b.cfg -> c/d.cfg";
    QTest::newRow("copy") << AsyncItem::CopyFile("a/b.cfg", "a/c.cfg", nullptr) << "Copy a/b.cfg -> a/c.cfg";
    QTest::newRow("store resource") << AsyncItem::StoreResource(record, QVariant(), nullptr)
                                    << "Store Resource notes/intro.txt";
  }

  void newKindDescriptions() {
    QFETCH(std::shared_ptr<AsyncItem>, item);
    QFETCH(QString, description);
    QCOMPARE(item->Description(), description);
  }

  void listingGivesRelativeNamesThenEnd() {
    FakeVestro vestro;
    vestro.files.insert("plugins/readme.md", "abc");
    vestro.files.insert("plugins/clock/meta.json", "{}");
    QueueEditorWindow window(&vestro);
    window.directories = {"plugins/", "plugins/clock/", "plugins/clock/img/"};
    const QDateTime when(QDate(2026, 3, 1), QTime(12, 30), Qt::UTC);
    window.modified.insert("plugins/clock/", when);
    QList<ListCall> calls;
    window.AsyncAdd(Listing("plugins/", calls, QVariant("ctx")));
    bool nextRan = false;
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { nextRan = true; }, QVariant()));
    QTRY_VERIFY(window.idle());
    QVERIFY(nextRan);
    QCOMPARE(calls.size(), 3);  // the folder itself is left out; nothing two levels down comes
    QCOMPARE(calls[0].name, QString("clock/"));
    QCOMPARE(calls[0].modified, when);
    QVERIFY(calls[0].isDirectory);
    QCOMPARE(calls[0].result, qint64(0));
    QCOMPARE(calls[0].userData, QVariant("ctx"));
    QCOMPARE(calls[1].name, QString("readme.md"));
    QCOMPARE(calls[1].size, qint64(3));
    QVERIFY(!calls[1].isDirectory);
    QCOMPARE(calls[2].name, QString());
    QVERIFY(!calls[2].modified.isValid());
    QCOMPARE(calls[2].result, AsyncItem::kResultEndOfListing);
    QCOMPARE(calls[2].userData, QVariant("ctx"));
  }

  // Entry names as a channel may send them, against the listed path.
  void listingEntryNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("delivered");  // null: skipped
    QTest::newRow("show folder passes names unchanged") << "/"
                                                        << "/show.cfg"
                                                        << "/show.cfg";
    QTest::newRow("show folder, its own entry") << "/"
                                                << "/"
                                                << "/";
    QTest::newRow("file below") << "functions/"
                                << "functions/a.code"
                                << "a.code";
    QTest::newRow("folder's own entry") << "functions/"
                                        << "functions/" << QString();
    QTest::newRow("as long as the path") << "functions/"
                                         << "handlers/!" << QString();
    QTest::newRow("shorter than the path") << "functions/"
                                           << "f" << QString();
    QTest::newRow("one character more") << "functions/"
                                        << "functions/x"
                                        << "x";
  }

  void listingEntryNames() {
    QFETCH(QString, path);
    QFETCH(QString, entry);
    QFETCH(QString, delivered);
    QueueEditorWindow window(nullptr);
    QList<ListCall> calls;
    const std::shared_ptr<AsyncItem> item = Listing(path, calls);
    item->setEditorWindow(&window);
    item->FILE_ReceiveDirectoryItem(entry, QDateTime(), 5, false, QVariant());
    QCOMPARE(calls.size(), delivered.isNull() ? 0 : 1);
    if (!delivered.isNull()) {
      QCOMPARE(calls[0].name, delivered);
      QCOMPARE(calls[0].result, qint64(0));
    }
    QVERIFY(!item->finished());  // a skipped entry does not end the listing
    item->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, QVariant());
    QVERIFY(item->finished());
    QCOMPARE(calls.last().result, AsyncItem::kResultEndOfListing);
  }

  // Whether refused or failing, every kind reports an error result once and the next item runs.
  void failuresReportAndGoOn_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("accepting");
    QTest::addColumn<qint64>("result");
    const struct {
      const char* name;
      Kind kind;
    } kinds[] = {{"create directory", Kind::CreateDirectory},
                 {"delete", Kind::Delete},
                 {"list", Kind::List},
                 {"move", Kind::Move},
                 {"copy", Kind::Copy},
                 {"store resource", Kind::StoreResource}};
    for (const auto& k : kinds) {
      QTest::addRow("%s, refused", k.name) << k.kind << false << ListenerErrors::kRequestNotAccepted;
      QTest::addRow("%s, 404", k.name) << k.kind << true << qint64(404);
      QTest::addRow("%s, failure numbered 0", k.name) << k.kind << true << AsyncItem::kResultFailedWithoutCode;
    }
  }

  void failuresReportAndGoOn() {
    QFETCH(Kind, kind);
    QFETCH(bool, accepting);
    QFETCH(qint64, result);
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    window.acceptingRequests = accepting;
    const QString path = "x/y/";
    window.requestErrors.insert(path, result == AsyncItem::kResultFailedWithoutCode ? 0 : result);
    window.listErrors = window.requestErrors;
    auto record = std::make_shared<NamedRecord>();
    record->directory = "x/";
    record->resName = "y";  // Path() "x/y.txt"
    window.requestErrors.insert(record->Path(), window.requestErrors.value(path));
    QStringList reports;
    const QVariant context("ctx");
    std::shared_ptr<AsyncItem> item;
    switch (kind) {
      case Kind::CreateDirectory:
        item = AsyncItem::CreateDirectory(
            path,
            [&](const QString& p, const QVariant& u, qint64 r) {
              reports << QString("%1 %2 %3").arg(p, u.toString()).arg(r);
            },
            context);
        break;
      case Kind::Delete:
        item = AsyncItem::DeleteFile(path, context, [&](const QString& p, qint64 r, const QVariant& u) {
          reports << QString("%1 %2 %3").arg(p, u.toString()).arg(r);
        });
        break;
      case Kind::List:
        item = AsyncItem::GetDirectory(
            path,
            [&](const QString& p, const QDateTime& m, qint64 s, bool d, const QVariant& u, qint64 r) {
              QVERIFY(!m.isValid() && s == 0 && !d);
              reports << QString("%1 %2 %3").arg(p, u.toString()).arg(r);
            },
            context);
        break;
      case Kind::Move:
        item = AsyncItem::MovePath(path, "z/", [&](const QString& src, const QString& dst, qint64 r) {
          reports << QString("%1 %2 %3").arg(src, dst).arg(r);
        });
        break;
      case Kind::Copy:
        item = AsyncItem::CopyFile(path, "z/", [&](const QString& src, const QString& dst, qint64 r) {
          reports << QString("%1 %2 %3").arg(src, dst).arg(r);
        });
        break;
      case Kind::StoreResource:
        item = AsyncItem::StoreResource(record, context,
                                        [&](const std::shared_ptr<Resource>& res, qint64 r, const QVariant& u) {
                                          reports << QString("%1 %2 %3").arg(res->Path(), u.toString()).arg(r);
                                        });
        break;
    }
    window.AsyncAdd(item);
    bool nextRan = false;
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { nextRan = true; }, QVariant()));
    QTRY_VERIFY(window.idle());
    QVERIFY(nextRan);
    const QString expected = kind == Kind::Move || kind == Kind::Copy ? QString("x/y/ z/ %1").arg(result)
                             : kind == Kind::StoreResource            ? QString("x/y.txt ctx %1").arg(result)
                                                                      : QString("x/y/ ctx %1").arg(result);
    QCOMPARE(reports, QStringList{expected});
  }

  void successesReportAndChangeFiles() {
    FakeVestro vestro;
    vestro.files.insert("old/a.cfg", "A");
    vestro.files.insert("gone.cfg", "G");
    QueueEditorWindow window(&vestro);
    auto record = std::make_shared<NamedRecord>();
    record->directory = "notes/";
    record->resName = "intro";
    record->text = "hello";
    QStringList reports;
    window.AsyncAdd(AsyncItem::CreateDirectory(
        "functions/",
        [&](const QString& p, const QVariant& u, qint64 r) {
          reports << QString("mkdir %1 %2 %3").arg(p, u.toString()).arg(r);
        },
        QVariant("own")));
    window.AsyncAdd(AsyncItem::DeleteFile("gone.cfg", QVariant(3), [&](const QString& p, qint64 r, const QVariant& u) {
      reports << QString("delete %1 %2 %3").arg(p).arg(r).arg(u.toInt());
    }));
    window.AsyncAdd(AsyncItem::MovePath("old/a.cfg", "new/a.cfg", [&](const QString& s, const QString& d, qint64 r) {
      reports << QString("move %1 %2 %3").arg(s, d).arg(r);
    }));
    window.AsyncAdd(AsyncItem::StoreResource(record, QVariant(9),
                                             [&](const std::shared_ptr<Resource>& res, qint64 r, const QVariant& u) {
                                               QCOMPARE(res, std::shared_ptr<Resource>(record));
                                               reports << QString("store %1 %2").arg(r).arg(u.toInt());
                                             }));
    window.AsyncAdd(AsyncItem::CopyFile(
        "notes/intro.txt", "notes/again.txt",
        [&](const QString& s, const QString& d, qint64 r) { reports << QString("copy %1 %2 %3").arg(s, d).arg(r); }));
    QTRY_VERIFY(window.idle());
    QCOMPARE(reports, QStringList({"mkdir functions/ own 0", "delete gone.cfg 0 3", "move old/a.cfg new/a.cfg 0",
                                   "store 0 9", "copy notes/intro.txt notes/again.txt 0"}));
    QVERIFY(window.directories.contains("functions/"));
    QVERIFY(!vestro.files.contains("gone.cfg"));
    QCOMPARE(vestro.files.value("new/a.cfg"), QByteArray("A"));
    QVERIFY(!vestro.files.contains("old/a.cfg"));
    QCOMPARE(vestro.files.value("notes/intro.txt"), QByteArray("hello"));
    QCOMPARE(vestro.files.value("notes/again.txt"), QByteArray("hello"));
  }

  // A record stored under a new number: the copy is stored under it, then the files it replaces
  // (the old number's, and an earlier store's) deleted one after the other, before the queue goes
  // on. A store that fails deletes nothing; a deletion that fails is told apart from the store (the
  // record then stands under both numbers) and the other files still go; an old file already gone
  // is nothing to delete. The stored file in other letters holding something else is another file
  // (the controller here tells case apart): it goes too.
  void renumberedStoreThenRemoval_data() {
    QTest::addColumn<QStringList>("replaced");
    QTest::addColumn<qint64>("storeError");   // 0: stored
    QTest::addColumn<QString>("failing");     // the replaced file whose deletion fails with deleteError
    QTest::addColumn<qint64>("deleteError");  // 0: deleted
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("removed");
    QTest::addColumn<QStringList>("gone");  // the replaced files the store reports taken away
    const QStringList old = {"x/old.txt"};
    const QStringList both = {"store x/new.txt", "delete x/old.txt"};
    const QStringList none;
    QTest::newRow("moved") << old << qint64(0) << "x/old.txt" << qint64(0) << both << qint64(0) << qint64(0) << old;
    QTest::newRow("store refused") << old << qint64(507) << "x/old.txt" << qint64(0) << QStringList{"store x/new.txt"}
                                   << qint64(507) << qint64(0) << none;
    QTest::newRow("old file kept") << old << qint64(0) << "x/old.txt" << qint64(403) << both << qint64(0) << qint64(403)
                                   << none;
    QTest::newRow("old file already gone")
        << old << qint64(0) << "x/old.txt" << qint64(404) << both << qint64(0) << qint64(0) << old;
    QTest::newRow("the stored file, other letters")
        << QStringList{"x/NEW.txt"} << qint64(0) << "x/NEW.txt" << qint64(0)
        << QStringList{"store x/new.txt", "delete x/NEW.txt"} << qint64(0) << qint64(0) << QStringList{"x/NEW.txt"};
    const QStringList two = {"x/old.txt", "x/older.txt"};
    const QStringList all = {"store x/new.txt", "delete x/old.txt", "delete x/older.txt"};
    QTest::newRow("two replaced") << two << qint64(0) << "x/old.txt" << qint64(0) << all << qint64(0) << qint64(0)
                                  << two;
    QTest::newRow("first of two kept") << two << qint64(0) << "x/old.txt" << qint64(403) << all << qint64(0)
                                       << qint64(403) << QStringList{"x/older.txt"};
    QTest::newRow("second of two kept") << two << qint64(0) << "x/older.txt" << qint64(403) << all << qint64(0)
                                        << qint64(403) << old;
    QTest::newRow("two replaced, store refused") << two << qint64(507) << "x/old.txt" << qint64(0)
                                                 << QStringList{"store x/new.txt"} << qint64(507) << qint64(0) << none;
    QTest::newRow("the stored file among them")
        << QStringList{"x/old.txt", "x/New.txt"} << qint64(0) << "x/old.txt" << qint64(0)
        << (both + QStringList{"delete x/New.txt"}) << qint64(0) << qint64(0) << QStringList{"x/old.txt", "x/New.txt"};
  }
  void renumberedStoreThenRemoval() {
    QFETCH(QStringList, replaced);
    QFETCH(qint64, storeError);
    QFETCH(QString, failing);
    QFETCH(qint64, deleteError);
    QFETCH(QStringList, requests);
    QFETCH(qint64, stored);
    QFETCH(qint64, removed);
    QFETCH(QStringList, gone);
    FakeVestro vestro;
    for (const QString& path : replaced) vestro.files.insert(path, "old");
    QueueEditorWindow window(&vestro);
    window.directories.insert("x/");
    auto copy = std::make_shared<NamedRecord>();
    copy->directory = "x/";
    copy->resName = "new";
    copy->text = "renumbered";
    if (storeError) window.requestErrors.insert(copy->Path(), storeError);
    if (deleteError) window.requestErrors.insert(failing, deleteError);
    QStringList reports;
    window.AsyncAdd(AsyncItem::StoreRecord(
        copy, replaced, [&](const std::shared_ptr<Resource>& res, qint64 s, qint64 r, const QStringList& g) {
          QCOMPARE(res.get(), copy.get());
          reports << QString("%1 %2").arg(s).arg(r);
          reports << g;
        }));
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { reports << "next"; }, QVariant()));
    QTRY_VERIFY(window.idle());
    QCOMPARE(reports, QStringList{QString("%1 %2").arg(stored).arg(removed)} + gone + QStringList{"next"});
    QStringList made;
    for (const QString& line : window.log)
      if (line.startsWith("store ") || line.startsWith("delete ")) made << line;
    QCOMPARE(made, requests);
    QCOMPARE(vestro.files.value("x/new.txt"), storeError ? QByteArray() : QByteArray("renumbered"));
    for (const QString& path : replaced) {
      const bool deleted = requests.contains("delete " + path) && !(path == failing && deleteError != 0);
      QCOMPARE(vestro.files.contains(path), !deleted);
    }
  }

  // A store's earlier files are checked again when their deletion comes: one another record took
  // while the store waited (a copy made to that number) is kept, and so are all of them once the
  // page has gone; the record's own old file goes all the same.
  void earlierFilesTakenMeanwhileAreKept_data() {
    QTest::addColumn<QStringList>("taken");  // files another record holds once the store has gone out
    QTest::addColumn<bool>("pageGone");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("none taken") << QStringList() << false << QStringList();
    QTest::newRow("an earlier file taken") << QStringList{"x/older.txt"} << false << QStringList{"x/older.txt"};
    QTest::newRow("taken, other letters") << QStringList{"X/OLDEST.TXT"} << false << QStringList{"x/oldest.txt"};
    QTest::newRow("own old file, though taken") << QStringList{"x/old.txt"} << false << QStringList();
    QTest::newRow("page gone") << QStringList() << true << QStringList{"x/older.txt", "x/oldest.txt"};
  }
  void earlierFilesTakenMeanwhileAreKept() {
    QFETCH(QStringList, taken);
    QFETCH(bool, pageGone);
    QFETCH(QStringList, left);
    FakeVestro vestro;
    for (const QString& path : {"x/old.txt", "x/older.txt", "x/oldest.txt"}) vestro.files.insert(path, "old");
    QueueEditorWindow window(&vestro);
    auto record = std::make_shared<NamedRecord>();
    record->directory = "x/";
    record->resName = "old";
    auto page = std::make_unique<QObject>();
    QStringList holds;
    const auto claimed = [&holds](const QString& path) { return holds.contains(path, Qt::CaseInsensitive); };
    // The record's earlier stores, still out, were to replace these.
    auto earlier = std::make_shared<AppliedStore>();
    earlier->record = record;
    earlier->replacedFiles = {"x/older.txt", "x/oldest.txt"};
    const std::shared_ptr<AppliedStore> store =
        AppliedStore::Begin(window, page.get(), record, RecordKey::Name("old"), RecordKey::Name("new"), false, nullptr,
                            "not stored", {earlier}, claimed);
    QCOMPARE(store->replacedFiles, QStringList({"x/old.txt", "x/older.txt", "x/oldest.txt"}));
    auto copy = std::make_shared<NamedRecord>();
    copy->directory = "x/";
    copy->resName = "new";
    qint64 removed = -1;
    QStringList gone;
    window.AsyncAdd(AsyncItem::StoreRecord(
        copy, store->replacedFiles,
        [&](const std::shared_ptr<Resource>&, qint64, qint64 r, const QStringList& g) {
          removed = r;
          gone = g;
        },
        store->claimed));
    // What happens between the Apply and the deletions.
    holds = taken;
    if (pageGone) page.reset();
    QVERIFY(EventLoopWait::Until([&] { return window.idle(); }, 5000));
    store->pending->Answer(0);
    QCOMPARE(removed, AsyncItem::kResultSuccess);
    QVERIFY(vestro.files.contains("x/new.txt"));
    QVERIFY(!vestro.files.contains("x/old.txt"));
    QStringList deleted{"x/old.txt"};
    for (const QString& path : {"x/older.txt", "x/oldest.txt"}) {
      QCOMPARE(vestro.files.contains(path), left.contains(path));
      if (!left.contains(path)) deleted << path;
    }
    QCOMPARE(gone, deleted);
  }

  // A replaced file that a store not answered in time may have made is read before its deletion:
  // holding what that store sent, it is the record's and goes; holding anything else, it is
  // another's and stays; not there, it is counted gone; unreadable, it stays and the store answers
  // that it left it unread (refused, or not answered in time), not the read's error as if a
  // deletion had been refused (the record may be under both files: the user is told). A file the
  // record replaces as its own goes unread.
  void replacedWhereSentOnlyWhenItHoldsWhatWasSent_data() {
    QTest::addColumn<QByteArray>("holds");  // empty: no file there
    QTest::addColumn<qint64>("readError");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<qint64>("removed");
    const QStringList read = {"store x/new.txt", "load record x/old.txt"};
    const QStringList deleted = read + QStringList{"delete x/old.txt", "delete x/own.txt"};
    const QStringList kept = read + QStringList{"delete x/own.txt"};
    QTest::newRow("what was sent") << QByteArray("sent") << qint64(0) << deleted
                                   << QStringList{"x/old.txt", "x/own.txt"} << qint64(0);
    QTest::newRow("another's") << QByteArray("other") << qint64(0) << kept << QStringList{"x/own.txt"} << qint64(0);
    QTest::newRow("not there") << QByteArray() << qint64(0) << kept << QStringList{"x/old.txt", "x/own.txt"}
                               << qint64(0);
    QTest::newRow("unreadable") << QByteArray("sent") << qint64(403) << kept << QStringList{"x/own.txt"}
                                << ListenerErrors::kOldFileUnread;
    QTest::newRow("unread in time") << QByteArray("sent") << ListenerErrors::kNoAnswer << kept
                                    << QStringList{"x/own.txt"} << ListenerErrors::kOldFileUnanswered;
  }
  void replacedWhereSentOnlyWhenItHoldsWhatWasSent() {
    QFETCH(QByteArray, holds);
    QFETCH(qint64, readError);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, gone);
    QFETCH(qint64, removed);
    FakeVestro vestro;
    if (!holds.isEmpty()) vestro.files.insert("x/old.txt", holds);
    vestro.files.insert("x/own.txt", "own");
    QueueEditorWindow window(&vestro);
    if (readError) window.loadErrors.insert("x/old.txt", readError);
    auto sent = std::make_shared<NamedRecord>();
    sent->directory = "x/";
    sent->resName = "old";
    sent->text = "sent";
    auto copy = std::make_shared<NamedRecord>();
    copy->directory = "x/";
    copy->resName = "new";
    copy->text = "sent";
    std::optional<QStringList> reported;
    qint64 answered = -1;
    window.AsyncAdd(AsyncItem::StoreRecord(
        copy, {"x/old.txt", "x/own.txt"},
        [&](const std::shared_ptr<Resource>&, qint64, qint64 r, const QStringList& g) {
          answered = r;
          reported = g;
        },
        nullptr, [sent] { return QList<std::shared_ptr<Resource>>{sent}; }));
    QVERIFY(EventLoopWait::Until([&] { return window.idle(); }, 5000));
    QCOMPARE(reported, std::optional<QStringList>(gone));
    QCOMPARE(answered, removed);
    QStringList made;
    for (const QString& line : window.log)
      if (line.startsWith("store ") || line.startsWith("delete ") || line.startsWith("load record ")) made << line;
    QCOMPARE(made, requests);
    QCOMPARE(vestro.files.value("x/old.txt"), gone.contains("x/old.txt") ? QByteArray() : holds);
    QCOMPARE(vestro.files.value("x/new.txt"), QByteArray("sent"));
  }

  // The stored file in other letters among the replaced ones ("fade" renamed "Fade"), decided by
  // the names its folder lists after the store, never by a read: on a controller blind to case
  // (one file, in the letters it had) it stays, whatever another client wrote into it since and
  // whether or not it could be read; on one that tells case apart (both listed) the one in the
  // letters before goes; a listing that fails leaves it and says so.
  void storedFileInOtherLettersGoesOnlyWhereItIsAnother_data() {
    QTest::addColumn<bool>("caseBlind");
    QTest::addColumn<QByteArray>("writtenSince");  // what another client writes after the store; empty: nothing
    QTest::addColumn<qint64>("readError");
    QTest::addColumn<qint64>("listError");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<qint64>("removed");
    QTest::addColumn<QByteArray>("left");  // what x/fade.txt holds in the end, when it is there
    const QByteArray none;
    QTest::newRow("blind to case") << true << none << qint64(0) << qint64(0) << false << qint64(0)
                                   << QByteArray("Fade");
    QTest::newRow("blind to case, written by another since the store")
        << true << QByteArray("theirs") << qint64(0) << qint64(0) << false << qint64(0) << QByteArray("theirs");
    QTest::newRow("blind to case, unreadable")
        << true << none << qint64(403) << qint64(0) << false << qint64(0) << QByteArray("Fade");
    QTest::newRow("tells case apart") << false << none << qint64(0) << qint64(0) << true << qint64(0) << none;
    QTest::newRow("tells case apart, unreadable") << false << none << qint64(403) << qint64(0) << true << qint64(0)
                                                  << none;
    QTest::newRow("folder not listed") << false << none << qint64(0) << qint64(403) << false
                                       << ListenerErrors::kOtherLettersUnlisted << QByteArray("fade");
  }
  void storedFileInOtherLettersGoesOnlyWhereItIsAnother() {
    QFETCH(bool, caseBlind);
    QFETCH(QByteArray, writtenSince);
    QFETCH(qint64, readError);
    QFETCH(qint64, listError);
    QFETCH(bool, deleted);
    QFETCH(qint64, removed);
    QFETCH(QByteArray, left);
    FakeVestro vestro;
    vestro.files.insert("x/fade.txt", "fade");
    QueueEditorWindow window(&vestro);
    window.caseBlind = caseBlind;
    window.directories.insert("x/");
    if (readError) window.loadErrors.insert("x/fade.txt", readError);
    if (listError) window.listErrors.insert("x/", listError);
    if (!writtenSince.isEmpty())
      window.afterStore = [&](const QString&) { vestro.files["x/fade.txt"] = writtenSince; };
    auto copy = std::make_shared<NamedRecord>();
    copy->directory = "x/";
    copy->resName = "Fade";
    copy->text = "Fade";
    qint64 answered = -1;
    QStringList gone;
    window.AsyncAdd(AsyncItem::StoreRecord(copy, {"x/fade.txt"},
                                           [&](const std::shared_ptr<Resource>&, qint64, qint64 r, const QStringList& g) {
                                             answered = r;
                                             gone = g;
                                           }));
    QVERIFY(EventLoopWait::Until([&] { return window.idle(); }, 5000));
    QCOMPARE(answered, removed);
    QCOMPARE(gone, deleted ? QStringList{"x/fade.txt"} : QStringList());
    QCOMPARE(vestro.files.contains("x/fade.txt"), !deleted);
    if (!deleted) QCOMPARE(vestro.files.value("x/fade.txt"), left);
    if (!caseBlind) QCOMPARE(vestro.files.value("x/Fade.txt"), QByteArray("Fade"));
  }

  // A file that an operation made after the store puts at a replaced path before the deletions
  // come (queued ahead of the store) is that operation's: the store keeps it, and does not report
  // it gone.
  void fileWrittenAheadOfTheDeletionStays() {
    FakeVestro vestro;
    vestro.files.insert("x/old.txt", "old");
    vestro.files.insert("x/older.txt", "old");
    QueueEditorWindow window(&vestro);
    auto copy = std::make_shared<NamedRecord>();
    copy->directory = "x/";
    copy->resName = "new";
    std::optional<QStringList> gone;
    // A run queued before the store makes its later step after it.
    window.AsyncAdd(AsyncItem::Run([](const AsyncItem::Then& then) {
      return AsyncItem::LoadFile(
          "x/old.txt",
          [then](const QString&, const QByteArray&, const QVariant&, qint64) {
            then(AsyncItem::StoreFile("x/old.txt", "ahead", QVariant(), nullptr));
          },
          QVariant());
    }));
    window.AsyncAdd(AsyncItem::StoreRecord(
        copy, {"x/old.txt", "x/older.txt"},
        [&](const std::shared_ptr<Resource>&, qint64, qint64, const QStringList& g) { gone = g; }));
    QVERIFY(EventLoopWait::Until([&] { return window.idle(); }, 5000));
    QCOMPARE(gone, std::optional<QStringList>(QStringList{"x/older.txt"}));
    QCOMPARE(vestro.files.value("x/old.txt"), QByteArray("ahead"));
    QVERIFY(!vestro.files.contains("x/older.txt"));
  }

  // What a store replaces: the record's own old file first, then the files of its earlier stores
  // still out, each once (letter case ignored), but none another listed record has taken since.
  void replacedFilesCarryTheEarlierStores_data() {
    QTest::addColumn<QString>("oldPath");
    QTest::addColumn<QList<QStringList>>("earlier");
    QTest::addColumn<QStringList>("claimed");
    QTest::addColumn<QStringList>("replaced");
    QTest::newRow("none") << QString() << QList<QStringList>() << QStringList() << QStringList();
    QTest::newRow("own only") << "c/5.cue" << QList<QStringList>() << QStringList() << QStringList{"c/5.cue"};
    QTest::newRow("an earlier store's") << "c/5.cue" << QList<QStringList>{{"c/3.cue"}} << QStringList()
                                        << QStringList{"c/5.cue", "c/3.cue"};
    QTest::newRow("a chain") << "c/7.cue" << QList<QStringList>{{"c/3.cue"}, {"c/5.cue", "c/3.cue"}} << QStringList()
                             << QStringList{"c/7.cue", "c/3.cue", "c/5.cue"};
    QTest::newRow("once, any letters") << "c/5.cue" << QList<QStringList>{{"C/5.CUE", "c/3.cue"}} << QStringList()
                                       << QStringList{"c/5.cue", "c/3.cue"};
    QTest::newRow("taken since") << "c/5.cue" << QList<QStringList>{{"c/3.cue", "c/4.cue"}} << QStringList{"c/3.cue"}
                                 << QStringList{"c/5.cue", "c/4.cue"};
    QTest::newRow("own old file, though listed")
        << "c/5.cue" << QList<QStringList>() << QStringList{"c/5.cue"} << QStringList{"c/5.cue"};
  }
  void replacedFilesCarryTheEarlierStores() {
    QFETCH(QString, oldPath);
    QFETCH(QList<QStringList>, earlier);
    QFETCH(QStringList, claimed);
    QFETCH(QStringList, replaced);
    const QStringList files = AsyncItem::ReplacedFiles(
        oldPath, earlier, [&](const QString& path) { return claimed.contains(path, Qt::CaseInsensitive); });
    QCOMPARE(files, replaced);
  }

  // An offline project answers create-directory and move before the request returns: the run of
  // such items works off at once, each once, in order.
  void answersBeforeRequestReturnsRunInOrder() {
    FakeVestro vestro;
    vestro.files.insert("a", "A");
    QueueEditorWindow window(&vestro);
    window.answerAtOnce = true;
    QStringList reports;
    window.AsyncAdd(AsyncItem::CreateDirectory(
        "d/", [&](const QString& p, const QVariant&, qint64 r) { reports << p + QString::number(r); }, QVariant()));
    window.AsyncAdd(AsyncItem::MovePath(
        "a", "d/a", [&](const QString&, const QString& d, qint64 r) { reports << d + QString::number(r); }));
    window.AsyncAdd(AsyncItem::MovePath("missing", "d/b"));  // no delegate: still ends
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { reports << "last"; }, QVariant()));
    QVERIFY(window.idle());
    QCOMPARE(reports, QStringList({"d/0", "d/a0", "last"}));
  }

  // A finished item's request is cancelled before the window may let the item go, whatever the
  // channel still had to deliver.
  void finishingCancelsTheItemsRequests() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    window.directories = {"functions/"};
    std::shared_ptr<AsyncItem> item;
    QList<bool> cancelledWhenReported;
    item = AsyncItem::GetDirectory(
        "functions/",
        [&](const QString&, const QDateTime&, qint64, bool, const QVariant&, qint64 result) {
          cancelledWhenReported << (window.cancelled.contains(item.get()) && result == AsyncItem::kResultEndOfListing);
        },
        QVariant());
    window.AsyncAdd(item);
    QTRY_VERIFY(window.idle());
    QCOMPARE(cancelledWhenReported, QList<bool>{true});
    QCOMPARE(window.cancelled.count(item.get()), 1);
  }

  // Listings of a real controller object whose entries name the listed folder itself: a
  // controller on the network that lists the folder and the show folder among their entries, and
  // an offline project's show folder. The item hears each entry once and the end once, and the
  // window lets it go only then (a reply reaching it afterwards trips the address sanitizer).
  void listingOfFolderNamingItself_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("controller, subfolder") << true << "cues/" << QStringList{"1.cue", "sub/"};
    QTest::newRow("controller, show folder") << true << "" << QStringList{"1.cue", "sub/"};
    QTest::newRow("offline project, show folder") << false << "" << QStringList{"cues/", "show.cfg"};
  }

  void listingOfFolderNamingItself() {
    QFETCH(bool, online);
    QFETCH(QString, path);
    QFETCH(QStringList, names);
    PeerProcess peer;
    QTemporaryDir project;
    FakeVestro vestro;
    QString showPath;
    if (online) {
      QVERIFY(peer.Start(QStringLiteral("hostile_peer.py")));
      vestro.setIPAddress(peer.Address());
      showPath = QStringLiteral("selfentry/");
    } else {
      QVERIFY(QDir(project.path()).mkpath(QStringLiteral("cues")));
      QFile config(project.filePath(QStringLiteral("show.cfg")));
      QVERIFY(config.open(QIODevice::WriteOnly) && config.write("a = 1;\n") > 0);
      showPath = project.path() + u'/';
    }
    ControllerEditorWindow window(&vestro, showPath);
    QList<ListCall> calls;
    window.AsyncAdd(Listing(path, calls));
    bool nextRan = false;
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { nextRan = true; }, QVariant()));
    QVERIFY(EventLoopWait::Until([&] { return window.idle(); }, 10000));
    // Nothing comes after the listing's end: its request is over.
    QTRY_VERIFY(Answered(vestro));
    QVERIFY(nextRan);
    QStringList delivered;
    for (const ListCall& call : calls) {
      if (call.result == AsyncItem::kResultSuccess) delivered << call.name;
    }
    delivered.sort();
    names.sort();
    QCOMPARE(delivered, names);
    QCOMPARE(calls.size(), names.size() + 1);
    QCOMPARE(calls.last().result, AsyncItem::kResultEndOfListing);
  }

  // A move onto a name that is there leaves it, answered as a name taken, unless it replaces.
  void moveOntoATakenName_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("kept") << false;
    QTest::newRow("replaced") << true;
  }
  void moveOntoATakenName() {
    QFETCH(bool, replace);
    QTemporaryDir project;
    for (const auto& [name, text] : {std::pair{"a.cfg", "A"}, std::pair{"b.cfg", "B"}}) {
      QFile file(project.filePath(QLatin1String(name)));
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == 1);
    }
    FakeVestro vestro;
    ControllerEditorWindow window(&vestro, project.path() + u'/');
    qint64 result = -1;
    window.AsyncAdd(AsyncItem::MovePath(
        "a.cfg", "b.cfg", [&](const QString&, const QString&, qint64 r) { result = r; }, replace));
    QVERIFY(EventLoopWait::Until([&] { return window.idle(); }, 10000));
    const auto read = [&](const char* name) {
      QFile file(project.filePath(QLatin1String(name)));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    if (replace) {
      QCOMPARE(result, AsyncItem::kResultSuccess);
      QCOMPARE(read("b.cfg"), QByteArray("A"));
      QCOMPARE(read("a.cfg"), QByteArray("(none)"));
    } else {
      QCOMPARE(result, ListenerErrors::kNameTaken);
      QCOMPARE(read("b.cfg"), QByteArray("B"));
      QCOMPARE(read("a.cfg"), QByteArray("A"));
    }
  }

  void emptyListingDelegateStillEnds() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    window.directories = {"functions/"};
    vestro.files.insert("functions/a.code", "{}");
    window.AsyncAdd(AsyncItem::GetDirectory("functions/", nullptr, QVariant()));
    window.AsyncAdd(AsyncItem::GetDirectory("missing/", nullptr, QVariant()));
    bool lastRan = false;
    window.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { lastRan = true; }, QVariant()));
    QTRY_VERIFY(window.idle());
    QVERIFY(lastRan);
  }
};

VS_TEST(AsyncItemTest)
#include "AsyncItem_test.moc"
