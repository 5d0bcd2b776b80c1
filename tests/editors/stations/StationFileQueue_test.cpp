// The station editor's queue of file steps: steps one after another with the progress window
// following them, each sequence one store of the window answered at its end, "LOAD STATIONS" only
// after every step went through, a failure ending the sequence and answering its store with the
// step's error and the steps done (the queue itself tells nothing), the expected failures going
// on, doubled replies, and the real thing against Apache and the fake controller.
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <libconfig.h++>
#include <optional>

#include "../../show/ShowTestDoubles.h"
#include "../../ui/controls/DrawnControlTestSupport.h"
#include "RecordingPresenter.h"
#include "PendingStore.h"
#include "ScopedLog.h"
#include "StationFileQueue.h"
#include "StationResource.h"
#include "StationTestSupport.h"
#include "StationStyles.h"
#include "TestRegistry.h"
#include "TriggerResource.h"
#include "dialogs/FileQueueProgressWindow.h"
#include "transport/ListenerErrors.h"

using StationTest::Button;

namespace {
// The log lines of the window that are requests (not talvic lines).
qsizetype Requests(const QStringList& log) {
  return std::count_if(log.cbegin(), log.cend(), [](const QString& line) { return !line.startsWith("talvic "); });
}

// The queue's window, keeping every store it handed out.
class StationQueueWindow : public QueueEditorWindow {
 public:
  using QueueEditorWindow::QueueEditorWindow;
  std::shared_ptr<PendingStore> BeginStore(const QString& failureMessage) override {
    stores << std::make_shared<PendingStore>(failureMessage, nullptr);
    return stores.last();
  }
  QList<std::shared_ptr<PendingStore>> stores;
};
}  // namespace

class StationFileQueueTest : public QObject {
  Q_OBJECT

 private slots:
  // Five steps under one progress window: the bar's maximum is 4 and it reads 0 to 4 as the
  // steps start; the window closes when the last has ended. A second title reuses the window.
  void progressFollowsTheSteps() {
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    QWidget editor;
    StationFileQueue queue(window, &editor);
    QList<int> values;
    for (int i = 0; i < 4; ++i) queue.AddCallback([&] { values << queue.progressWindow()->Progress->value(); });
    queue.AddCreateDirectory(QStringLiteral("stations/3/"));
    queue.OpenFileProgressModal(QStringLiteral("Creating new Station…"));
    QPointer<FileQueueProgressWindow> progress = queue.progressWindow();
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(progress->Progress->maximum(), 4);
    QCOMPARE(progress->TitleLabel->text(), QStringLiteral("Creating new Station…"));
    // Retitled and reset, not a second window.
    queue.OpenFileProgressModal(QStringLiteral("Updating Station…"));
    QCOMPARE(queue.progressWindow(), progress.data());
    QCOMPARE(progress->TitleLabel->text(), QStringLiteral("Updating Station…"));
    QSignalSpy finished(&queue, &StationFileQueue::Finished);
    queue.ProcessFileQueue();
    QCOMPARE(values, QList<int>({0, 1, 2, 3}));
    QCOMPARE(progress->Progress->value(), 4);  // the directory step is out
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(!queue.progressWindow());
    QTRY_VERIFY(progress.isNull());
    QCOMPARE(window.log, QStringList({"mkdir stations/3/"}));
    // One store, from the first step to the end.
    QCOMPARE(window.stores.size(), 1);
    QVERIFY(window.stores.at(0)->stored());
  }

  // Whichever step fails, the sequence ends there: the rest is not run, "LOAD STATIONS" is not
  // sent, the progress window closes and the sequence's store is answered with the step's error
  // and the words naming the step and what was done; the queue tells the user nothing itself (the
  // window does). The access files, a missing first button, a folder that exists, a folder or file
  // deleted already and a layout not there to move are expected to fail and the sequence goes on.
  void failuresEndTheSequence_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("explanation");  // the store's detail; empty: the sequence goes on
    // A station's first button need not exist: its move goes on when it is not found.
    QTest::newRow("first button missing") << "stations/3/1.button" << qint64(404) << "";
    QTest::newRow("configuration refused")
        << "stations/3/station.cfg" << qint64(401)
        << "\"Store stations/3/station.cfg\" failed.\n\nDone before it:\n• Delete "
           "stations/3/html/.htaccess\n• Create the folder stations/3/p1/\n• Move stations/3/1.button to "
           "stations/3/p1/1.button\n\nThe steps after it were not made.";
    QTest::newRow("first step") << "stations/3/html/.htaccess" << qint64(-1) << "";
    QTest::newRow("folder not made") << "stations/3/p1/" << qint64(500)
                                     << "\"Create the folder stations/3/p1/\" failed.\n\nDone before "
                                        "it:\n• Delete stations/3/html/.htaccess\n\nThe steps after it were not made.";
    QTest::newRow("access file") << "stations/3/html/.htaccess" << qint64(500) << "";
    // A folder that exists is what its creation wanted; a move refused the same way is a failure.
    QTest::newRow("folder there already") << "stations/3/p1/" << qint64(405) << "";
    // A layout not there is none to move; a folder not there is deleted already.
    QTest::newRow("no layout to move") << "stations/3/html/0.layout" << qint64(404) << "";
    QTest::newRow("deleted already") << "stations/3/p2/" << qint64(404) << "";
    QTest::newRow("layout not moved") << "stations/3/html/0.layout" << qint64(403)
                                      << "\"Move stations/3/html/0.layout to stations/3/html/1.layout\" failed.\n\nDone "
                                         "before it:\n• Delete "
                                         "stations/3/html/.htaccess\n• Create the folder stations/3/p1/\n• Move "
                                         "stations/3/1.button to stations/3/p1/1.button\n• Store "
                                         "stations/3/station.cfg\n\nThe steps after it were not made.";
    QTest::newRow("move not allowed") << "stations/3/1.button" << qint64(405)
                                      << "\"Move stations/3/1.button to stations/3/p1/1.button\" failed.\n\nDone "
                                         "before it:\n• Delete stations/3/html/.htaccess\n• Create the "
                                         "folder stations/3/p1/\n\nThe steps after it were not made.";
    QTest::newRow("first button of a station") << "stations/3/1.button" << qint64(403)
                                               << "\"Move stations/3/1.button to stations/3/p1/1.button\" failed."
                                                  "\n\nDone before it:\n• Delete "
                                                  "stations/3/html/.htaccess\n• Create the folder stations/3/p1/\n\n"
                                                  "The steps after it were not made.";
  }
  void failuresEndTheSequence() {
    QFETCH(QString, path);
    QFETCH(qint64, code);
    QFETCH(QString, explanation);
    RecordingPresenter presenter;
    ScopedLog log;
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    if (code >= 0) window.requestErrors.insert(path, code);
    QWidget editor;
    StationFileQueue queue(window, &editor);
    QStringList ran;
    queue.AddDelete(QStringLiteral("stations/3/html/.htaccess"));
    queue.AddCreateDirectory(QStringLiteral("stations/3/p1/"));
    queue.AddMove(QStringLiteral("stations/3/1.button"), QStringLiteral("stations/3/p1/1.button"));
    auto station = std::make_shared<StationResource>();
    station->setStation(3);
    station->setWebAccess(true);
    station->setPassword(QStringLiteral("door-9173"));
    station->directory = QStringLiteral("stations/3/");
    queue.AddStoreResource(station);
    queue.AddMove(QStringLiteral("stations/3/html/0.layout"), QStringLiteral("stations/3/html/1.layout"));
    queue.AddDelete(QStringLiteral("stations/3/p2/"));
    queue.AddCallback([&] { ran << "callback"; });
    queue.AddReloadStations();
    queue.OpenFileProgressModal(QStringLiteral("Adding Pages to Station…"));
    QSignalSpy finished(&queue, &StationFileQueue::Finished);
    QSignalSpy failed(&queue, &StationFileQueue::Failed);
    queue.ProcessFileQueue();
    QTRY_VERIFY(!finished.isEmpty() || !failed.isEmpty());
    QTest::qWait(20);
    QVERIFY(!queue.progressWindow());
    QVERIFY(!queue.busy());
    QCOMPARE(queue.pending(), 0);
    QCOMPARE(presenter.shown.size(), 0);
    QCOMPARE(window.stores.size(), 1);
    const PendingStore& store = *window.stores.at(0);
    QVERIFY(store.answered());
    QCOMPARE(store.failureMessage(), QStringLiteral("The change to the stations could not be made."));
    if (explanation.isEmpty()) {
      QVERIFY(store.stored());
      QCOMPARE(ran, QStringList("callback"));
      QCOMPARE(window.log.last(), QStringLiteral("talvic LOAD STATIONS"));
      QCOMPARE(finished.size(), 1);
      return;
    }
    // The station's web-access password reaches neither the log nor the words.
    QVERIFY(!log.all().contains("door-9173"));
    QVERIFY(!store.detail().contains("door-9173"));
    QVERIFY(!log.lines.isEmpty());
    QCOMPARE(finished.size(), 0);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toLongLong(), code);
    QCOMPARE(store.result(), code);
    // No editor said it keeps the edits.
    QVERIFY(!store.kept());
    QCOMPARE(store.detail(), explanation);
    QVERIFY(ran.isEmpty());
    QVERIFY(!window.log.contains("talvic LOAD STATIONS"));
    // Nothing after the failed step was asked for.
    QVERIFY(window.log.last().contains(path));
  }

  // A step the editor window does not take fails at once (no reply would ever come): the queue
  // does not wait for ever with its progress window open.
  void stepNotTakenEndsTheSequence() {
    RecordingPresenter presenter;
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    window.acceptingRequests = false;
    QWidget editor;
    StationFileQueue queue(window, &editor);
    queue.AddCreateDirectory(QStringLiteral("stations/4/"));
    queue.AddReloadStations();
    queue.OpenFileProgressModal(QStringLiteral("Creating new Station…"));
    queue.ProcessFileQueue();
    QTRY_VERIFY(!queue.progressWindow());
    QCOMPARE(presenter.shown.size(), 0);
    QCOMPARE(window.stores.size(), 1);
    QCOMPARE(window.stores.at(0)->result(), ListenerErrors::kRequestNotAccepted);
    QCOMPARE(window.stores.at(0)->detail(),
             QStringLiteral("\"Create the folder stations/4/\" failed.\n\nNothing had been changed before it.\n\n"
                            "The steps after it were not made."));
    QVERIFY(!window.log.contains("talvic LOAD STATIONS"));
  }

  // A failed sequence's store says kept only when the editor, asked after Failed, still holds the
  // edits; steps added while a sequence runs belong to its one store.
  void keptEditsAndOneStorePerSequence_data() {
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept") << true;
    QTest::newRow("not kept") << false;
  }
  void keptEditsAndOneStorePerSequence() {
    QFETCH(bool, kept);
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    window.requestErrors.insert(QStringLiteral("stations/2/3.button"), 403);
    QWidget editor;
    StationFileQueue queue(window, &editor);
    QStringList heard;
    connect(&queue, &StationFileQueue::Failed, &queue, [&] { heard << QStringLiteral("failed"); });
    queue.FailedEditsKept = [&]() -> std::optional<PendingStore::Record> {
      heard << QStringLiteral("asked");
      if (!kept) return std::nullopt;
      return PendingStore::Record{QStringLiteral("stations/2/5.button"), [] { return true; }, [] {}};
    };
    queue.AddStoreResource(Button(5, QStringLiteral("stations/2/")));
    queue.ProcessFileQueue();
    // Joins the sequence under way.
    queue.AddDelete(QStringLiteral("stations/2/3.button"));
    queue.AddReloadStations();
    queue.ProcessFileQueue();
    QTRY_VERIFY(!window.stores.isEmpty() && window.stores.at(0)->answered());
    QCOMPARE(window.stores.size(), 1);
    QCOMPARE(window.stores.at(0)->result(), qint64(403));
    QCOMPARE(window.stores.at(0)->kept(), kept);
    // The window holds kept edits by the record the editor names.
    QCOMPARE(window.stores.at(0)->record().path, kept ? QStringLiteral("stations/2/5.button") : QString());
    QCOMPARE(heard, QStringList({"failed", "asked"}));
  }

  // A start while a step is out starts nothing more: every step runs once and in order.
  void oneStepOutAtATime() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    QWidget editor;
    StationFileQueue queue(window, &editor);
    queue.AddStoreResource(Button(5, QStringLiteral("stations/2/")));
    queue.AddDelete(QStringLiteral("stations/2/4.button"));
    queue.AddStoreResource(Button(6, QStringLiteral("stations/2/")));
    queue.AddDelete(QStringLiteral("stations/2/3.button"));
    queue.AddReloadStations();
    QSignalSpy finished(&queue, &StationFileQueue::Finished);
    queue.ProcessFileQueue();
    queue.ProcessFileQueue();
    QCOMPARE(Requests(window.log), 1);
    QTRY_COMPARE(finished.size(), 1);
    QTest::qWait(20);
    QCOMPARE(window.log, QStringList({"store stations/2/5.button", "delete stations/2/4.button",
                                      "store stations/2/6.button", "delete stations/2/3.button",
                                      "talvic LOAD STATIONS"}));
  }

  // The queue going away with a step out: the late reply reaches nobody.
  void queueClosedWithAStepOut() {
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    auto queue = std::make_unique<StationFileQueue>(window, nullptr);
    queue->AddDelete(QStringLiteral("stations/9/"));
    queue->AddReloadStations();
    queue->OpenFileProgressModal(QStringLiteral("Updating Station…"));
    QPointer<FileQueueProgressWindow> progress = queue->progressWindow();
    queue->ProcessFileQueue();
    queue.reset();
    QTRY_VERIFY(progress.isNull());
    QTest::qWait(20);
    QCOMPARE(window.log, QStringList("delete stations/9/"));
    // Its store is answered as not stored, nothing kept: no leave waits for it.
    QCOMPARE(window.stores.size(), 1);
    QVERIFY(window.stores.at(0)->answered());
    QVERIFY(!window.stores.at(0)->stored());
    QVERIFY(!window.stores.at(0)->kept());
  }

  // The progress window in both appearances: its title readable, the bar showing the steps done.
  void progressPicture_data() { DesktopAppearance::AppearanceRows(); }
  void progressPicture() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    QWidget editor;
    StationFileQueue queue(window, &editor);
    for (int i = 0; i < 5; ++i) queue.AddCallback({});
    queue.OpenFileProgressModal(QStringLiteral("Adding Pages to Station…"));
    FileQueueProgressWindow* progress = queue.progressWindow();
    progress->Progress->setValue(2);
    const QImage image = DrawnControlTest::Grab(*progress);
    DrawnControlTest::Keep(image, "StationFileQueue_progress_" + DesktopAppearance::Name(dark));
    QCOMPARE(image.size(), QSize(500, 92));
    const DesktopAppearance::TextSample title = DesktopAppearance::MeasureText(image, QRect(20, 20, 460, 20));
    QVERIFY2(title.ratio >= DesktopAppearance::kTextContrast, qPrintable(title.Describe()));
    queue.Clear();
    queue.ProcessFileQueue();
  }

  void configReadMessages_data() {
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << qint64(404) << "Station 12 is missing its configuration data.";
    QTest::newRow("password") << qint64(401)
                              << "The configuration data of station 12 could not be read: access was refused (error 401).";
    QTest::newRow("server") << qint64(500) << "The configuration data of station 12 could not be read: error 500.";
  }
  void configReadMessages() {
    QFETCH(qint64, code);
    QFETCH(QString, message);
    QCOMPARE(StationFileQueue::ConfigReadMessage(12, code), message);
  }

  // A new paged touchscreen station on Apache: its folders, its record read back by libconfig,
  // its blank layout, two buttons, then "LOAD STATIONS" at the fake controller, after the rest.
  void storesAStationOnTheController() {
    RecordingPresenter presenter;
    StationTest::ControllerShow show;
    STATION_SHOW_START(show);
    ControllerPeer& controller = show.controller;
    ApachePeer& apache = show.apache;
    ShowEditorWindow* window = show.window;
    auto station = std::make_shared<StationResource>();
    int afterRenumber = 0;
    {
      StationFileQueue queue(*window, window);
      station->directory = QStringLiteral("stations/5/");
      station->setStation(5);
      station->setName(QStringLiteral("Foyer \"east\""));
      bool askCustom = false;
      QVERIFY(StationStyles::ApplyTypeChoice(*station, qint64(StationStyles::TypeTag::Tarbel), askCustom));
      StationStyles::SetDefaultStationParams(*station);
      station->setHasPages(true);
      queue.AddCreateDirectory(QStringLiteral("stations/5/"));
      queue.AddCreateDirectory(QStringLiteral("stations/5/p1/"));
      queue.AddCreateDirectory(QStringLiteral("stations/5/html/"));
      queue.AddStoreResource(station);
      queue.AddStoreFile(QStringLiteral("stations/5/html/1.layout"), StationStyles::CreateBlankLayoutTemplate(*station));
      queue.AddStoreResource(Button(1, QStringLiteral("stations/5/p1/")));
      queue.AddStoreResource(Button(2, QStringLiteral("stations/5/p1/")));
      // Renumbered as the station editor does it: a copy stored as 9, then the old file deleted.
      auto renumbered = Button(3, QStringLiteral("stations/5/p1/"));
      queue.AddStoreResource(renumbered);
      const std::shared_ptr<Resource> moved = renumbered->Clone();
      moved->resID = 9;
      queue.AddStoreResource(moved);
      queue.AddDelete(renumbered->Path());
      queue.AddCallback([&] { ++afterRenumber; });
      queue.AddReloadStations();
      queue.OpenFileProgressModal(QStringLiteral("Creating new Station…"));
      QSignalSpy finished(&queue, &StationFileQueue::Finished);
      queue.ProcessFileQueue();
      QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
      QVERIFY(controller.WaitFor("EXE usr=-1 cmd=LOAD STATIONS", 5000));
      QVERIFY(presenter.shown.isEmpty());
    }
    libconfig::Config read;
    read.setAutoConvert(true);
    const QByteArray text = apache.ReadFile("shows/Demo/stations/5/station.cfg");
    try {
      read.readString(text.constData());
    } catch (const libconfig::ParseException& e) {
      QFAIL(qPrintable(QStringLiteral("%1 at line %2:\n%3").arg(e.getError()).arg(e.getLine()).arg(text)));
    }
    QCOMPARE(int(read.lookup("station")), 5);
    QCOMPARE(std::string(read.lookup("name").c_str()), std::string("Foyer \"east\""));
    QCOMPARE(std::string(read.lookup("style").c_str()), std::string("Tarbel"));
    QCOMPARE(int(read.lookup("driverID")), 4);
    QCOMPARE(int(read.lookup("contacts")), 2);
    QCOMPARE(int(read.lookup("hasPages")), 1);
    const QByteArray layout = StationStyles::CreateBlankLayoutTemplate(*station);
    QVERIFY(!layout.isEmpty());
    QCOMPARE(apache.ReadFile("shows/Demo/stations/5/html/1.layout"), layout);
    QVERIFY(apache.Exists("shows/Demo/stations/5/p1/1.button"));
    QVERIFY(apache.Exists("shows/Demo/stations/5/p1/2.button"));
    QVERIFY(apache.Exists("shows/Demo/stations/5/p1/9.button"));
    QTRY_VERIFY(!apache.Exists("shows/Demo/stations/5/p1/3.button"));
    QCOMPARE(afterRenumber, 1);
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QCOMPARE(toldSoFar.count("EXE usr=-1 cmd=LOAD STATIONS"), 0);
  }
};

VS_TEST(StationFileQueueTest)
#include "StationFileQueue_test.moc"
