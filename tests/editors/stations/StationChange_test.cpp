// A change of the stations on the window's queue: its steps one after another and together (no
// item queued meanwhile comes between them), the progress window following them, each change one
// store of the window answered at its end, "LOAD STATIONS" only after every step went through, a
// failure ending the change and answering its store with the step's error and the steps done (the
// change itself tells nothing), the expected failures going on, the editor gone meanwhile, and the
// real thing against Apache and the fake controller.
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
#include "AsyncItem.h"
#include "StationChange.h"
#include "StationResource.h"
#include "StationTestSupport.h"
#include "StationStyles.h"
#include "TestRegistry.h"
#include "TriggerResource.h"
#include "dialogs/FileQueueProgressWindow.h"
#include "transport/ListenerErrors.h"

using StationTest::Button;

namespace {
// The requests and command lines of the window's log, without the queue's own lines.
QStringList Sent(const QStringList& log) {
  QStringList sent;
  for (const QString& line : log)
    if (!line.startsWith("run ")) sent << line;
  return sent;
}

// The log lines of the window that are requests (not talvic lines, not the queue's).
qsizetype Requests(const QStringList& log) {
  const QStringList sent = Sent(log);
  return std::count_if(sent.cbegin(), sent.cend(), [](const QString& line) { return !line.startsWith("talvic "); });
}

// The change's window, keeping every store it handed out.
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

class StationChangeTest : public QObject {
  Q_OBJECT

 private slots:
  // Five steps under one progress window: the bar's maximum is 4 and it reads 0 to 4 as the
  // steps start; the window closes when the last has ended. A second title reuses the window.
  void progressFollowsTheSteps() {
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    QWidget editor;
    const std::shared_ptr<StationChange> change = StationChange::Make(&editor);
    QList<int> values;
    for (int i = 0; i < 4; ++i) change->AddCallback([&] { values << change->progressWindow()->Progress->value(); });
    change->AddCreateDirectory(QStringLiteral("stations/3/"));
    change->ShowProgress(QStringLiteral("Creating new Station…"));
    QVERIFY(!change->progressWindow());
    QList<bool> ended;
    change->ended = [&](bool succeeded) { ended << succeeded; };
    change->Start(window);
    QPointer<FileQueueProgressWindow> progress = change->progressWindow();
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(progress->Progress->maximum(), 4);
    QCOMPARE(progress->TitleLabel->text(), QStringLiteral("Creating new Station…"));
    QCOMPARE(values, QList<int>({0, 1, 2, 3}));
    QCOMPARE(progress->Progress->value(), 4);  // the directory step is out
    QTRY_COMPARE(ended.size(), 1);
    QVERIFY(ended.at(0));
    QVERIFY(!change->progressWindow());
    QTRY_VERIFY(progress.isNull());
    QCOMPARE(Sent(window.log), QStringList({"mkdir stations/3/"}));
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
    const std::shared_ptr<StationChange> change = StationChange::Make(&editor);
    StationChange& queue = *change;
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
    queue.ShowProgress(QStringLiteral("Adding Pages to Station…"));
    QList<bool> finished;
    QList<qint64> failed;
    queue.ended = [&](bool succeeded) { finished << succeeded; };
    queue.OnFailed([&](qint64 failure, const QString&, const QStringList&) { failed << failure; });
    queue.Start(window);
    QTRY_VERIFY(!finished.isEmpty());
    QVERIFY(window.idle());
    QVERIFY(!queue.progressWindow());
    QVERIFY(!queue.running());
    QCOMPARE(presenter.shown.size(), 0);
    QCOMPARE(window.stores.size(), 1);
    const PendingStore& store = *window.stores.at(0);
    QVERIFY(store.answered());
    QCOMPARE(store.failureMessage(), QStringLiteral("The change to the stations could not be made."));
    if (explanation.isEmpty()) {
      QVERIFY(store.stored());
      QCOMPARE(ran, QStringList("callback"));
      QCOMPARE(Sent(window.log).last(), QStringLiteral("talvic LOAD STATIONS"));
      QCOMPARE(finished, QList<bool>{true});
      QVERIFY(failed.isEmpty());
      return;
    }
    // The station's web-access password reaches neither the log nor the words.
    QVERIFY(!log.all().contains("door-9173"));
    QVERIFY(!store.detail().contains("door-9173"));
    QVERIFY(!log.lines.isEmpty());
    QCOMPARE(finished, QList<bool>{false});
    QCOMPARE(failed, QList<qint64>{code});
    QCOMPARE(store.result(), code);
    // No editor said it keeps the edits.
    QVERIFY(!store.kept());
    QCOMPARE(store.detail(), explanation);
    QVERIFY(ran.isEmpty());
    QVERIFY(!window.log.contains("talvic LOAD STATIONS"));
    // Nothing after the failed step was asked for.
    QVERIFY(Sent(window.log).last().contains(path));
  }

  // A step the editor window does not take fails at once (no reply would ever come): the queue
  // does not wait for ever with its progress window open.
  void stepNotTakenEndsTheSequence() {
    RecordingPresenter presenter;
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    window.acceptingRequests = false;
    QWidget editor;
    const std::shared_ptr<StationChange> change = StationChange::Make(&editor);
    change->AddCreateDirectory(QStringLiteral("stations/4/"));
    change->AddReloadStations();
    change->ShowProgress(QStringLiteral("Creating new Station…"));
    change->Start(window);
    QTRY_VERIFY(!change->progressWindow());
    QCOMPARE(presenter.shown.size(), 0);
    QCOMPARE(window.stores.size(), 1);
    QCOMPARE(window.stores.at(0)->result(), ListenerErrors::kRequestNotAccepted);
    QCOMPARE(window.stores.at(0)->detail(),
             QStringLiteral("\"Create the folder stations/4/\" failed.\n\nNothing had been changed before it.\n\n"
                            "The steps after it were not made."));
    QVERIFY(!window.log.contains("talvic LOAD STATIONS"));
  }

  // A failed change's store says kept only when the editor, asked after the failure hooks, still
  // holds the edits; a change started while another runs is a store of its own, runs after the
  // first's last step and is not dropped by its failure.
  void keptEditsAndOneStorePerChange_data() {
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept") << true;
    QTest::newRow("not kept") << false;
  }
  void keptEditsAndOneStorePerChange() {
    QFETCH(bool, kept);
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    window.requestErrors.insert(QStringLiteral("stations/2/3.button"), 403);
    QWidget editor;
    QStringList heard;
    const std::shared_ptr<StationChange> first = StationChange::Make(&editor);
    first->OnFailed([&](qint64, const QString&, const QStringList&) { heard << QStringLiteral("failed"); });
    first->keptEdits = [&]() -> std::optional<PendingStore::Record> {
      heard << QStringLiteral("asked");
      if (!kept) return std::nullopt;
      return PendingStore::Record{QStringLiteral("stations/2/5.button"), [] { return true; }, [] {}, nullptr, {}};
    };
    first->ended = [&](bool succeeded) { heard << (succeeded ? QStringLiteral("stored") : QStringLiteral("ended")); };
    first->AddStoreResource(Button(5, QStringLiteral("stations/2/")));
    first->AddDelete(QStringLiteral("stations/2/3.button"));
    first->AddReloadStations();
    first->Start(window);
    const std::shared_ptr<StationChange> second = StationChange::Make(&editor);
    second->AddStoreResource(Button(6, QStringLiteral("stations/2/")));
    second->AddReloadStations();
    second->ended = [&](bool succeeded) { heard << (succeeded ? QStringLiteral("second stored") : QString()); };
    second->Start(window);
    QTRY_VERIFY(window.stores.size() == 2 && window.stores.at(1)->answered());
    QCOMPARE(window.stores.at(0)->result(), qint64(403));
    QCOMPARE(window.stores.at(0)->kept(), kept);
    // The window holds kept edits by the record the editor names.
    QCOMPARE(window.stores.at(0)->record().path, kept ? QStringLiteral("stations/2/5.button") : QString());
    QVERIFY(window.stores.at(1)->stored());
    QCOMPARE(heard, QStringList({"failed", "asked", "ended", "second stored"}));
    QCOMPARE(Sent(window.log), QStringList({"store stations/2/5.button", "delete stations/2/3.button",
                                            "store stations/2/6.button", "talvic LOAD STATIONS"}));
  }

  // One step out at a time, every step once and in order; items queued on the window while the
  // change runs (another page's store among them) wait behind its last step.
  void stepsRunTogetherOnTheWindowsQueue() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    QWidget editor;
    const std::shared_ptr<StationChange> change = StationChange::Make(&editor);
    change->AddStoreResource(Button(5, QStringLiteral("stations/2/")));
    change->AddDelete(QStringLiteral("stations/2/4.button"));
    change->AddStoreResource(Button(6, QStringLiteral("stations/2/")));
    change->AddDelete(QStringLiteral("stations/2/3.button"));
    change->AddReloadStations();
    bool ended = false;
    change->ended = [&](bool) { ended = true; };
    change->Start(window);
    QCOMPARE(Requests(window.log), 1);
    window.AsyncAdd(AsyncItem::DeleteFile(QStringLiteral("stations/2/"), QVariant(), nullptr));
    QTRY_VERIFY(ended && window.idle());
    QCOMPARE(Sent(window.log), QStringList({"store stations/2/5.button", "delete stations/2/4.button",
                                            "store stations/2/6.button", "delete stations/2/3.button",
                                            "talvic LOAD STATIONS", "delete stations/2/"}));
  }

  // A record is stored as it stood when the change started: what is typed into it afterwards is
  // the next edit, not part of this store.
  void storesTheRecordAsStarted() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    QWidget editor;
    const std::shared_ptr<TriggerResource> button = Button(5, QStringLiteral("stations/2/"));
    button->name = QStringLiteral("House");
    // Another store out first, so the change waits on the window's queue.
    window.AsyncAdd(AsyncItem::StoreFile(QStringLiteral("show.cfg"), "x", QVariant(), nullptr));
    const std::shared_ptr<StationChange> change = StationChange::Make(&editor);
    change->AddStoreResource(button);
    change->Start(window);
    button->name = QStringLiteral("Lights");
    QTRY_VERIFY(window.idle() && !change->running());
    const auto stored = std::make_shared<TriggerResource>(5);
    stored->resType = TriggerResource::kButton;
    stored->SetStringValue(vestro.files.value(QStringLiteral("stations/2/5.button")));
    QCOMPARE(stored->name, QStringLiteral("House"));
  }

  // Stores made only where a listing saw nothing: a file the folder holds (whatever the case of
  // its letters) stays as it is and the others are stored; a folder that is not there holds
  // nothing; a listing refused ends the change before anything is stored. The record stored
  // outside that stretch is stored in every case the change goes on.
  void storesOnlyWhatIsMissing_data() {
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<qint64>("listError");
    QTest::addColumn<QStringList>("stored");
    const QString cfg = QStringLiteral("stations/6/station.cfg");
    const QString first = QStringLiteral("stations/6/1.button");
    const QString second = QStringLiteral("stations/6/2.button");
    QTest::newRow("one of them there") << QStringList{first} << qint64(0) << QStringList{cfg, second};
    QTest::newRow("there in capitals") << QStringList{QStringLiteral("stations/6/2.BUTTON")} << qint64(0)
                                       << QStringList{cfg, first};
    QTest::newRow("the folder not there") << QStringList() << qint64(404) << QStringList{cfg, first, second};
    QTest::newRow("the listing refused") << QStringList() << qint64(403) << QStringList();
  }
  void storesOnlyWhatIsMissing() {
    QFETCH(QStringList, there);
    QFETCH(qint64, listError);
    QFETCH(QStringList, stored);
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    const QString folder = QStringLiteral("stations/6/");
    if (listError == 0) window.directories.insert(folder);
    if (listError == 403) window.listErrors.insert(folder, listError);
    for (const QString& file : there) vestro.files.insert(file, QByteArrayLiteral("kept"));
    QWidget editor;
    const std::shared_ptr<StationChange> change = StationChange::Make(&editor);
    change->AddListing(folder);
    change->AddStoreFile(folder + QStringLiteral("station.cfg"), QByteArrayLiteral("made"));
    change->MakeOnlyWhatIsMissing(true);
    change->AddStoreResource(Button(1, folder));
    change->AddStoreResource(Button(2, folder));
    change->MakeOnlyWhatIsMissing(false);
    change->Start(window);
    QTRY_VERIFY(window.stores.size() == 1 && window.stores.at(0)->answered());
    QStringList sent;
    for (const QString& line : Sent(window.log))
      if (line.startsWith(QLatin1String("store "))) sent << line.mid(6);
    QCOMPARE(sent, stored);
    QCOMPARE(window.stores.at(0)->stored(), listError != 403);
    if (listError == 403) QCOMPARE(window.stores.at(0)->result(), qint64(403));
    for (const QString& file : there) QCOMPARE(vestro.files.value(file), QByteArrayLiteral("kept"));
  }

  // The editor going away with a change under way: its file steps still run and its store is
  // answered by them, "LOAD STATIONS" still follows; its own callbacks and hooks are not run.
  void editorGoneWithAChangeUnderWay() {
    FakeVestro vestro;
    StationQueueWindow window(&vestro);
    auto editor = std::make_unique<QWidget>();
    const std::shared_ptr<StationChange> change = StationChange::Make(editor.get());
    bool called = false;
    change->AddDelete(QStringLiteral("stations/9/"));
    change->AddCallback([&] { called = true; });
    change->AddReloadStations();
    change->ended = [&](bool) { called = true; };
    change->ShowProgress(QStringLiteral("Updating Station…"));
    change->Start(window);
    QPointer<FileQueueProgressWindow> progress = change->progressWindow();
    QVERIFY(progress);
    editor.reset();
    QTRY_VERIFY(window.idle() && !change->running());
    QVERIFY(progress.isNull());
    QCOMPARE(Sent(window.log), QStringList({"delete stations/9/", "talvic LOAD STATIONS"}));
    QVERIFY(!called);
    QCOMPARE(window.stores.size(), 1);
    QVERIFY(window.stores.at(0)->stored());
  }

  // The progress window in both appearances: its title readable, the bar showing the steps done.
  void progressPicture_data() { DesktopAppearance::AppearanceRows(); }
  void progressPicture() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    QWidget editor;
    const std::shared_ptr<StationChange> change = StationChange::Make(&editor);
    // Out while the picture is taken: the folder's answer comes from the event loop.
    change->AddCreateDirectory(QStringLiteral("stations/3/"));
    for (int i = 0; i < 4; ++i) change->AddCallback({});
    change->ShowProgress(QStringLiteral("Adding Pages to Station…"));
    change->Start(window);
    FileQueueProgressWindow* progress = change->progressWindow();
    QVERIFY(progress);
    progress->Progress->setValue(2);
    const QImage image = DrawnControlTest::Grab(*progress);
    DrawnControlTest::Keep(image, "StationChange_progress_" + DesktopAppearance::Name(dark));
    // The title whole above the bar, both inside the window.
    const QRect line = progress->TitleLabel->geometry();
    QVERIFY(progress->rect().contains(line) && progress->rect().contains(progress->Progress->geometry()));
    QVERIFY(line.bottom() < progress->Progress->geometry().top());
    QVERIFY(progress->TitleLabel->fontMetrics().horizontalAdvance(progress->TitleLabel->text()) <= line.width());
    const DesktopAppearance::TextSample title = DesktopAppearance::MeasureText(image, line);
    QVERIFY2(title.ratio >= DesktopAppearance::kTextContrast, qPrintable(title.Describe()));
    QTRY_VERIFY(window.idle() && !change->running());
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
    QCOMPARE(StationChange::ConfigReadMessage(12, code), message);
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
      const std::shared_ptr<StationChange> change = StationChange::Make(window);
      StationChange& queue = *change;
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
      queue.ShowProgress(QStringLiteral("Creating new Station…"));
      QList<bool> finished;
      queue.ended = [&](bool succeeded) { finished << succeeded; };
      queue.Start(*window);
      QTRY_COMPARE_WITH_TIMEOUT(finished, QList<bool>{true}, 10000);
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

VS_TEST(StationChangeTest)
#include "StationChange_test.moc"
