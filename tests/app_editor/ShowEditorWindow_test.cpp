// The show editor window over a show on a controller (Apache as its file channel, the fake
// controller behind it for commands and the live channel) and over an offline project folder:
// its sections, navigation, panels, cue-stack and zone items, warning badges, status record,
// menus, the show configuration store and closing.
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

#include "../device/ControllerPeer.h"
#include "../ui/controls/DrawnControlTestSupport.h"
#include "DesktopAppearance.h"
#include "WindowFit.h"
#include "EditorTestSupport.h"
#include "EventLoopWait.h"
#include "ProcessorTime.h"
#include "FileHelpers.h"
#include "RecordingPresenter.h"
#include "ResourcePictures.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "base/BackdropCanvas.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "dialogs/IdentifyWindow.h"
#include "dialogs/WindowShield.h"
#include "editor/ConsoleView.h"
#include "editor/NavigationPath.h"
#include "editor/ShowWarnings.h"
#include "live/LiveRecords.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "panels/EditorPanelView.h"
#include "sourcelist/SourceList.h"

using namespace EditorTest;
using Registry = QLatin1String;

namespace {
// A status record as the controller sends it: status word, log count, processes running and
// expected, SD-card byte and the eight module ids.
QByteArray StatusRecord(quint16 statusWord, quint16 logCount, quint32 running, quint32 expected, quint8 sdCard,
                        QList<quint8> modules = QList<quint8>(8, 0xFF), quint32 length = 52) {
  QByteArray record(52, '\0');
  qToBigEndian<quint32>(LiveRecords::kSTAT, record.data());
  qToBigEndian<quint32>(length, record.data() + 4);
  qToBigEndian<quint16>(statusWord, record.data() + 12);
  qToBigEndian<quint16>(logCount, record.data() + 18);
  qToBigEndian<quint32>(running, record.data() + 20);
  qToBigEndian<quint32>(expected, record.data() + 24);
  record[28] = char(sdCard);
  for (int i = 0; i < 8; ++i) record[32 + i] = char(modules.value(i));
  return record;
}

// Writes an offline project folder with the given sub-folders.
bool WriteProject(const QString& folder, const QStringList& folders, const QByteArray& config = kShowConfig) {
  QDir().mkpath(folder);
  for (const QString& sub : folders) QDir(folder).mkpath(sub);
  QFile file(folder + QStringLiteral("/show.cfg"));
  return file.open(QIODevice::WriteOnly) && file.write(config) == config.size();
}

class Delegate : public SuperDelegate {
 public:
  void Notify(void*, const QString& message, const QVariant& data) override {
    heard << message + u'=' + data.toString();
  }
  QStringList heard;
};

bool HasBadge(const SourceListItemPtr& item) { return item && !item->BadgeList.isEmpty(); }
}  // namespace

class ShowEditorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    mPresenter = std::make_unique<RecordingPresenter>();
    mApp = MakeApp();
  }
  void cleanup() {
    mApp.reset();
    mPresenter.reset();
  }

  // The LIVE section and the console exist only while the show is the controller's running show;
  // the window follows the controller's active show and tells its delegates.
  void sectionsFollowTheRunningShow() {
    ApachePeer apache;
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache, QStringLiteral("shows/Other/"));
    ShowEditorWindow* window = Open(vestro.get(), QStringLiteral("shows/Demo/"));
    QVERIFY(window);
    QVERIFY(!window->isActive());
    QCOMPARE(Items(*window->SourceListControl()).size(), 24);
    QVERIFY(!window->SourceListControl()->GetSection("LIVE"));
    QCOMPARE(vestro->activeEditorWindow, nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Stage \u2192 Demo[*]"));
    QCOMPARE(window->StatusLabel()->text(), QStringLiteral("Not Active"));
    QVERIFY(!window->ConsoleToggleButton()->isEnabled());

    Delegate delegate;
    window->DelegateAdd(&delegate);
    vestro->setActiveShowPath(QStringLiteral("SHOWS/demo/"));
    QVERIFY(window->isActive());
    const QStringList items = Items(*window->SourceListControl());
    QCOMPARE(items.size(), 28);
    QCOMPARE(items.first(), QStringLiteral("LIVE/Stage"));
    QCOMPARE(vestro->activeEditorWindow, static_cast<EditorWindow*>(window));
    QCOMPARE(delegate.heard, QStringList({"ISACTIVE_CHANGED=true"}));
    QCOMPARE(window->StatusLabel()->text(), QStringLiteral("Active"));
    QVERIFY(window->ConsoleToggleButton()->isEnabled());

    vestro->setActiveShowPath(QStringLiteral("shows/Other/"));
    QVERIFY(!window->isActive());
    QCOMPARE(vestro->activeEditorWindow, nullptr);
    QCOMPARE(delegate.heard.last(), QStringLiteral("ISACTIVE_CHANGED=false"));
    // Assigning the state it has changes nothing.
    window->setIsActive(false);
    QCOMPARE(delegate.heard.size(), 2);
    window->DelegateRemove(&delegate);
    QVERIFY(CloseAndWait(window));
    QVERIFY(vestro->editorWindows.isEmpty());
    QVERIFY(vestro->httpAuthCache.isEmpty());
  }

  // While the controller of the running show is offline the status line does not call it active,
  // and the console cannot be opened; back online, both are as before.
  void statusFollowsTheControllerOffline_data() { DrawnControlTest::AppearanceRows(); }
  void statusFollowsTheControllerOffline() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    ApachePeer apache;
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache, QStringLiteral("shows/Demo/"));
    ShowEditorWindow* window = Open(vestro.get(), QStringLiteral("shows/Demo/"));
    QVERIFY(window);
    window->show();
    QVERIFY(window->isActive());
    const QImage green = ResourcePictures::Picture(QStringLiteral("Bullet_Green"));
    QCOMPARE(window->StatusIcon()->backdrop(), green);
    // The controller reports its live channel lost to the window of its running show.
    Vestro::Hooks().handleOnlineStatus(vestro->activeEditorWindow, false);
    QVERIFY(window->OfflineWindowShield()->isVisible());
    QCOMPARE(window->StatusLabel()->text(), QStringLiteral("Offline"));
    QCOMPARE(window->StatusLabel()->toolTip(), QStringLiteral("Offline"));
    QVERIFY(window->StatusIcon()->backdrop() != green);
    QVERIFY(!window->ConsoleToggleButton()->isEnabled());
    QCoreApplication::processEvents();
    DrawnControlTest::Keep(DrawnControlTest::Grab(*window),
                           dark ? "EditorWindowOffline_Dark" : "EditorWindowOffline_Light");
    Vestro::Hooks().handleOnlineStatus(vestro->activeEditorWindow, true);
    QVERIFY(!window->OfflineWindowShield()->isVisible());
    QCOMPARE(window->StatusLabel()->text(), QStringLiteral("Active"));
    QCOMPARE(window->StatusIcon()->backdrop(), green);
    QVERIFY(window->ConsoleToggleButton()->isEnabled());
    QVERIFY(CloseAndWait(window));
  }

  // The show's cue stacks and zones become items in natural order; later listings add and
  // remove them, renames and deletions follow, and a stack named for selection is selected.
  void cueStacksAndZonesFollowTheShow() {
    ApachePeer apache;
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", kShowConfig));
    for (const char* folder : {"cues/Main", "cues/Set 10", "cues/Set 2", "presets/Wash", "presets/Key"})
      QVERIFY(apache.MakeFolder(QStringLiteral("shows/Demo/") + folder));
    QVERIFY(apache.WriteFile("shows/Demo/cues/readme.txt", "not a stack"));
    std::unique_ptr<Vestro> vestro = Controller(apache);
    ShowEditorWindow* window = Open(vestro.get(), QStringLiteral("shows/Demo/"));
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(window->zoneList, QStringList({"Key", "Wash"}), 10000);
    QCOMPARE(ChildNames(window->cuesItem()), QStringList({"Main", "Set 2", "Set 10"}));
    QCOMPARE(window->stackList, QStringList({"Main", "Set 2", "Set 10"}));
    QCOMPARE(ChildNames(window->presetsItem()), QStringList({"Key", "Wash"}));
    QVERIFY(window->cuesItem()->Expanded());

    // A stack gone and one new: the next refresh sweeps and adds.
    QVERIFY(QDir(apache.root() + "/shows/Demo/cues/Main").removeRecursively());
    QVERIFY(apache.MakeFolder("shows/Demo/cues/Alpha"));
    window->selectStackAfterRefresh = QStringLiteral("alpha");
    window->RefreshCueStacks();
    QTRY_COMPARE_WITH_TIMEOUT(ChildNames(window->cuesItem()), QStringList({"Alpha", "Set 2", "Set 10"}), 10000);
    QTRY_VERIFY(window->IsCueStackSelected());
    QCOMPARE(window->SourceListControl()->SelectedItem()->Name, QStringLiteral("Alpha"));
    QTRY_VERIFY(window->selectStackAfterRefresh.isEmpty());

    // A rename acknowledged to the window renames the item in place.
    QVERIFY(window->RequestMoveFile("cues/Set 2/", "cues/Set 3/", window, QVariant()));
    QTRY_COMPARE_WITH_TIMEOUT(ChildNames(window->cuesItem()), QStringList({"Alpha", "Set 3", "Set 10"}), 10000);
    QCOMPARE(window->stackList, QStringList({"Alpha", "Set 3", "Set 10"}));

    window->HandleCueStackPathDeleted(QStringLiteral("presets/Key/"));
    QCOMPARE(ChildNames(window->presetsItem()), QStringList({"Wash"}));
    QCOMPARE(window->zoneList, QStringList({"Wash"}));
    QVERIFY(CloseAndWait(window));
  }

  // Two refreshes before any reply: only the second pair of listings counts.
  void supersededListingsChangeNothing() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Show");
    QVERIFY(WriteProject(folder, {"cues/One", "presets/Zone"}));
    std::unique_ptr<Vestro> vestro = Project(folder + ".vs2");
    ShowEditorWindow* window = Open(vestro.get(), folder + u'/');
    QVERIFY(window);
    QVERIFY(QDir(folder).mkpath("cues/Two"));
    window->RefreshCueStacks();
    QVERIFY(QDir(folder + "/cues/One").removeRecursively());
    window->RefreshCueStacks();
    QTRY_COMPARE(ChildNames(window->cuesItem()), QStringList({"Two"}));
    QTRY_COMPARE(window->zoneList, QStringList({"Zone"}));
    // The first refresh's answers, whenever they come, are over once the window is idle.
    QVERIFY(WaitIdle(window));
    QCOMPARE(ChildNames(window->cuesItem()), QStringList({"Two"}));
    QVERIFY(CloseAndWait(window));
  }

  void navigateTo_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("pages");  // DMX section, DMX item, hardware page, subpage
    const QStringList none = {"-1", "-1", "", ""};
    QTest::newRow("layouts") << "layouts"
                             << "RESOURCES/Stage Layouts" << none;
    QTest::newRow("item only") << "Macros"
                               << "RESOURCES/Macros" << none;
    QTest::newRow("section and item") << "Settings/DMX"
                                      << "SETTINGS/DMX" << none;
    QTest::newRow("zones without LIVE") << "Zones"
                                        << "RESOURCES/Zones" << none;
    QTest::newRow("section alone") << "Settings"
                                   << "" << none;
    QTest::newRow("empty") << ""
                           << "" << none;
    QTest::newRow("fixture patch") << "Settings/DMX/Fixture Patch"
                                   << "SETTINGS/DMX" << QStringList({"0", "2", "", ""});
    QTest::newRow("unknown DMX page") << "Settings/DMX/Somewhere"
                                      << "SETTINGS/DMX" << QStringList({"1", "0", "", ""});
    QTest::newRow("hardware page") << "Settings/Hardware/Ports/"
                                   << "SETTINGS/Hardware" << QStringList({"-1", "-1", "Ports", ""});
    QTest::newRow("hardware subpage, fifth ignored") << "Settings/Hardware/Ports/2/x"
                                                     << "SETTINGS/Hardware" << QStringList({"-1", "-1", "Ports", "2"});
    QTest::newRow("status while not running") << "Live/Status/I//O Modules/3"
                                              << "" << none;
  }
  void navigateTo() {
    QFETCH(QString, path);
    QFETCH(QString, selected);
    QFETCH(QStringList, pages);
    QTemporaryDir dir;
    QVERIFY(WriteProject(dir.filePath("Show"), {}));
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), dir.filePath("Show") + u'/');
    QVERIFY(window);
    window->NavigateTo(path);
    const SourceListItemPtr item = window->SourceListControl()->SelectedItem();
    QCOMPARE(item ? item->Parent()->Name + u'/' + item->Name : QString(), selected);
    const EditorWindow::LastPages* last = window->lastPages();
    QCOMPARE(QString::number(last->dmxSection), pages.at(0));
    QCOMPARE(QString::number(last->dmxItem), pages.at(1));
    QCOMPARE(last->hardware, pages.at(2));
    QCOMPARE(last->hardwareSubpanel, pages.at(3));
    QVERIFY(CloseAndWait(window));
  }

  void navigationPathFields_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("doubled slash") << "Live/Status/I//O Modules/3"
                                   << QStringList({"Live", "Status", "I/O Modules", "3"});
    QTest::newRow("trailing slash") << "Settings/Hardware/" << QStringList({"Settings", "Hardware", ""});
    QTest::newRow("marker in a name") << "A\U0001F534B" << QStringList({"A/B"});
    QTest::newRow("empty") << "" << QStringList();
  }
  void navigationPathFields() {
    QFETCH(QString, path);
    QTEST(NavigationPath::Parse(path).fields, "fields");
  }

  // A new window, with no section chosen yet, says what to choose (readable in both palettes)
  // instead of calling a section editor-less; a chosen section without an editor says that.
  void nothingChosenSaysWhatToChoose_data() { DrawnControlTest::AppearanceRows(); }
  void nothingChosenSaysWhatToChoose() {
    QFETCH(bool, dark);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    ScopedPanels panels({}, {});
    QTemporaryDir dir;
    QVERIFY(WriteProject(dir.filePath("Show"), {}));
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), dir.filePath("Show") + u'/');
    QVERIFY(window);
    window->show();
    EditorPanelView* view = window->EditorPanel();
    QVERIFY(!view->currentPanel());
    QVERIFY(view->nothingChosenText().startsWith("No section chosen."));
    const QImage image = DrawnControlTest::Grab(*view);
    const int line = view->fontMetrics().height();
    for (int row = 0; row < 2; ++row) {
      const DesktopAppearance::TextSample seen =
          DesktopAppearance::MeasureText(image, QRect(30, 16 + row * line, view->width() - 60, line));
      QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }
    window->NavigateTo("Resources/Groups");
    QVERIFY(!view->currentPanel());
    QVERIFY(view->nothingChosenText().isEmpty());
    QVERIFY(CloseAndWait(window));
  }

  // Kept panels are suspended and resumed; the others are closed and made anew; an item whose
  // editor is not registered leaves the host empty (the "no editor" picture).
  void panelsAreKeptOrMadeAnew() {
    ScopedPanels panels({Registry(EditorPanelRegistry::kMacros), Registry(EditorPanelRegistry::kCues)},
                        {Registry(EditorPanelRegistry::kGeneral)});
    QTemporaryDir dir;
    QVERIFY(WriteProject(dir.filePath("Show"), {"cues/Main"}));
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), dir.filePath("Show") + u'/');
    QVERIFY(window);
    window->show();
    window->NavigateTo("Resources/Macros");
    QPointer<CountingPanel> macros = dynamic_cast<CountingPanel*>(window->currentPanel());
    QVERIFY(macros);
    QCOMPARE(macros->vestro(), vestro.get());
    QCOMPARE(macros->editorWindow(), static_cast<EditorWindow*>(window));
    window->NavigateTo("Settings/General");
    QPointer<CountingPanel> general = dynamic_cast<CountingPanel*>(window->currentPanel());
    QVERIFY(general && general != macros);
    window->NavigateTo("Resources/Macros");
    QCOMPARE(window->currentPanel(), macros.data());
    QCOMPARE(macros->heard, QStringList({"active", "suspend", "resume"}));
    QCOMPARE(general->heard, QStringList({"active", "suspend", "inactive"}));
    window->NavigateTo("Settings/General");
    QVERIFY(window->currentPanel() != general.data());
    window->NavigateTo("Resources/Groups");
    QCOMPARE(window->currentPanel(), nullptr);

    // The "Cues" item and a cue stack get different panels; the stack's gets its name.
    QTRY_COMPARE(ChildNames(window->cuesItem()), QStringList({"Main"}));
    window->NavigateTo("Resources/Cues");
    VSEditorPanel* cues = window->currentPanel();
    QVERIFY(cues);
    QCOMPARE(dynamic_cast<CountingPanel*>(cues)->argument, QVariant(true));
    window->SelectItemByName("Main", "Cues");
    QVERIFY(window->currentPanel() && window->currentPanel() != cues);
    QCOMPARE(window->currentPanel()->data, QVariant("Main"));
    QVERIFY(CloseAndWait(window));
  }

  // The web items of the running show share one live view, which only changes its page.
  void liveItemsShareOneView() {
    ScopedPanels panels({Registry(EditorPanelRegistry::kLiveWebView)}, {Registry(EditorPanelRegistry::kStatus)});
    ApachePeer apache;
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache, QStringLiteral("shows/Demo/"));
    ShowEditorWindow* window = Open(vestro.get(), QStringLiteral("shows/Demo/"));
    QVERIFY(window && window->isActive());
    window->NavigateTo("Live/Stage");
    auto* live = dynamic_cast<LivePanel*>(window->currentPanel());
    QVERIFY(live);
    QCOMPARE(live->argument, QVariant("stage"));
    QVERIFY(live->routes.isEmpty());
    window->NavigateTo("Live/Playbacks");
    QCOMPARE(window->currentPanel(), static_cast<VSEditorPanel*>(live));
    QCOMPARE(live->routes, QStringList({"playbacks"}));
    QVERIFY(!live->applyRevert);
    window->NavigateTo("Layouts");
    QCOMPARE(live->routes.last(), QStringLiteral("layouts"));
    QVERIFY(live->applyRevert);
    QCOMPARE(live->heard, QStringList({"active"}));
    QVERIFY(window->isLiveViewShowing());
    // The show stops running: live views leave the host.
    vestro->setActiveShowPath(QStringLiteral("shows/Other/"));
    QCOMPARE(window->currentPanel(), nullptr);
    QVERIFY(CloseAndWait(window));
  }

  // Choosing "Presets" with zones selects the zone used last a moment later, unless the user
  // has chosen something else meanwhile.
  void presetsReselectsTheLastZone() {
    ScopedPanels panels({Registry(EditorPanelRegistry::kCues), Registry(EditorPanelRegistry::kMacros),
                         Registry(EditorPanelRegistry::kZoneList)},
                        {Registry(EditorPanelRegistry::kPresetsList)});
    QTemporaryDir dir;
    QVERIFY(WriteProject(dir.filePath("Show"), {"presets/Zone 10", "presets/Zone 2"}));
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), dir.filePath("Show") + u'/');
    QVERIFY(window);
    QTRY_COMPARE(window->zoneList, QStringList({"Zone 2", "Zone 10"}));
    window->NavigateTo("Resources/Presets");
    QCOMPARE(window->currentPanel(), nullptr);
    QTRY_VERIFY(window->SourceListControl()->SelectedItem()->Name == QLatin1String("Zone 2"));
    QCOMPARE(window->currentPanel()->data, QVariant("Zone 2"));

    window->SelectItemByName("Zone 10", "Presets");
    window->NavigateTo("Resources/Presets");
    window->NavigateTo("Resources/Macros");
    // Well after the window's reselection, however coarse its timer: the reselection has had its turn.
    QVERIFY(EventLoopWait::TimersDueWithin(ShowEditorWindow::kZoneReselectDelay * 2));
    QCOMPARE(window->SourceListControl()->SelectedItem()->Name, QStringLiteral("Macros"));
    window->NavigateTo("Resources/Presets");
    QTRY_COMPARE(window->SourceListControl()->SelectedItem()->Name, QStringLiteral("Zone 10"));

    // The zone list panel hears of changed zones once it exists.
    window->MarkZoneDirty("Zone 2");
    window->NavigateTo("Resources/Zones");
    auto* zones = dynamic_cast<ZonePanel*>(window->currentPanel());
    QVERIFY(zones);
    window->NavigateTo("Resources/Macros");
    window->MarkZoneDirty("Zone 2");
    QCOMPARE(zones->dirty, QStringList({"Zone 2"}));
    QVERIFY(CloseAndWait(window));
  }

  // The panel of a cue stack that is gone leaves the cache with its item.
  void panelsOfVanishedStacksArePruned() {
    ScopedPanels panels({Registry(EditorPanelRegistry::kCues), Registry(EditorPanelRegistry::kMacros)}, {});
    QTemporaryDir dir;
    const QString folder = dir.filePath("Show");
    QVERIFY(WriteProject(folder, {"cues/Main", "cues/Spare"}));
    std::unique_ptr<Vestro> vestro = Project(folder + ".vs2");
    ShowEditorWindow* window = Open(vestro.get(), folder + u'/');
    QVERIFY(window);
    QTRY_COMPARE(ChildNames(window->cuesItem()), QStringList({"Main", "Spare"}));
    window->SelectItemByName("Spare", "Cues");
    QPointer<VSEditorPanel> spare = window->currentPanel();
    QVERIFY(spare);
    window->NavigateTo("Resources/Macros");
    QVERIFY(QDir(folder + "/cues/Spare").removeRecursively());
    window->RefreshCueStacks();
    QTRY_COMPARE(ChildNames(window->cuesItem()), QStringList({"Main"}));
    QCOMPARE(window->CachedPanel("Cues/Spare"), nullptr);
    QTRY_VERIFY(spare.isNull());
    QVERIFY(CloseAndWait(window));
  }

  void warningFlags_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("real");
    QTest::addColumn<qint64>("model");
    QTest::addColumn<quint32>("flags");
    const QByteArray universes = "universeCount = 2;\n    universes = ( { channels = 100; }, { } );\n";
    QTest::newRow("612 used, 600 there") << "dmx = {\n    channelCount = 600;\n    " + universes + "};\n"
                                         << false << qint64(0) << quint32(ShowWarnings::kChannelsExceeded);
    QTest::newRow("612 used, 612 there") << "dmx = {\n    channelCount = 612;\n    " + universes + "};\n"
                                         << false << qint64(0) << quint32(0);
    QTest::newRow("612 used, allocation not set") << "dmx = {\n    " + universes + "};\n"
                                                  << false << qint64(0) << quint32(0);
    // Rows past the list are full universes, counted without reading each one.
    const QByteArray threeRows = "universeCount = 3;\n    universes = ( { channels = 100; }, { } );\n};\n";
    QTest::newRow("three rows, two defined, 1124 there")
        << "dmx = {\n    channelCount = 1124;\n    " + threeRows << false << qint64(0) << quint32(0);
    QTest::newRow("three rows, two defined, 1123 there")
        << "dmx = {\n    channelCount = 1123;\n    " + threeRows << false << qint64(0)
        << quint32(ShowWarnings::kChannelsExceeded);
    // Counts past what the universe list can show still ask the controller for their channels.
    const QByteArray manyRows = "universeCount = 200;\n    universes = ( { channels = 100; }, { } );\n};\n";
    QTest::newRow("200 rows, two defined, 70000 there")
        << "dmx = {\n    channelCount = 70000;\n    " + manyRows << false << qint64(0)
        << quint32(ShowWarnings::kChannelsExceeded);
    QTest::newRow("200 rows, two defined, 101988 there")
        << "dmx = {\n    channelCount = 101988;\n    " + manyRows << false << qint64(0) << quint32(0);
    QTest::newRow("two billion universes")
        << "dmx = {\n    channelCount = 1000000000;\n    universeCount = 2000000000;\n    " + universes + "};\n"
        << false << qint64(0) << quint32(ShowWarnings::kChannelsExceeded);
    QTest::newRow("model differs on a controller")
        << QByteArray("preferredModel = 8448;\ndmx = { channelCount = 0; };\n") << true << qint64(8200)
        << quint32(ShowWarnings::kModelDiffers);
    QTest::newRow("model masked equal") << QByteArray("preferredModel = 8192;\ndmx = { channelCount = 0; };\n") << true
                                        << qint64(8200) << quint32(0);
    QTest::newRow("offline never differs")
        << QByteArray("preferredModel = 8448;\ndmx = { channelCount = 0; };\n") << false << qint64(8200) << quint32(0);
  }
  void warningFlags() {
    QFETCH(QByteArray, config);
    QFETCH(bool, real);
    QFETCH(qint64, model);
    ShowConfig tree;
    QVERIFY(tree.AddDataToConfig(config));
    quint32 flags = 0;
    const qint64 spent = ProcessorTime::ThreadMsOf([&] { flags = ShowWarnings::Flags(&tree, real, model, QList<quint8>(8, 0)); });
    QTEST(flags, "flags");
    QVERIFY2(spent < 1000, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
  }

  // The badges follow the flags each time the configuration changes.
  void badgesFollowTheConfiguration() {
    QTemporaryDir dir;
    QVERIFY(WriteProject(dir.filePath("Show"), {}, "dmx = {\n    channelCount = 100;\n    universeCount = 1;\n};\n"));
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), dir.filePath("Show") + u'/');
    QVERIFY(window);
    QVERIFY(HasBadge(window->dmxItem()));
    // The mark says what it means and where to look.
    QCOMPARE(window->dmxItem()->BadgeToolTip,
             QStringLiteral("The universes use more DMX channels than the show allocates. See DMX \u203A Resources."));
    QVERIFY(!HasBadge(window->hardwareItem()));
    QVERIFY(window->hardwareItem()->BadgeToolTip.isEmpty());
    window->UpdateShowConfig("dmx = {\n    channelCount = 512;\n    universeCount = 1;\n};\n");
    QVERIFY(!HasBadge(window->dmxItem()));
    QVERIFY(window->dmxItem()->BadgeToolTip.isEmpty());
    QVERIFY(CloseAndWait(window));
  }

  void statusRecord_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("badge");
    QTest::addColumn<QList<quint8>>("modules");
    // The badge's tool tip: what it means, a line for each cause, with where to look.
    QTest::addColumn<QString>("tip");
    const QList<quint8> table = {1, 2, 3, 4, 5, 6, 7, 8};
    const QList<quint8> unknown(8, 0xF0);
    const QString process =
        QStringLiteral("A process the controller should run is not running. See Status \u203A CPU Info.");
    const QString log = QStringLiteral(
        "The controller's message indicator is set: its system log holds messages. See Status \u203A System Log.");
    QTest::newRow("all well") << StatusRecord(0x1000, 0, 0xFFF, 0, 0, table) << false << table << QString();
    QTest::newRow("process missing") << StatusRecord(0x1000, 0, 0xFFE, 0, 0, table) << true << table << process;
    QTest::newRow("own mask") << StatusRecord(0x1000, 0, 0x3, 0x3, 0, table) << false << table << QString();
    QTest::newRow("log entries") << StatusRecord(0x1000, 1, 0xFFF, 0, 0, table) << true << table << log;
    QTest::newRow("both") << StatusRecord(0x1000, 1, 0xFFE, 0, 0, table) << true << table
                          << process + QLatin1Char('\n') + log;
    QTest::newRow("no module table") << StatusRecord(0x0001, 0, 0xFFF, 0, 0, table) << false << unknown << QString();
  }
  void statusRecord() {
    QFETCH(QByteArray, record);
    ApachePeer apache;
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache, QStringLiteral("shows/Demo/"));
    ShowEditorWindow* window = Open(vestro.get(), QStringLiteral("shows/Demo/"));
    QVERIFY(window && window->statusItem());
    vestro->WebSocketObserversNotify(LiveRecords::kSTAT, record);
    QTEST(HasBadge(window->statusItem()), "badge");
    QTEST(window->statusItem()->BadgeToolTip, "tip");
    QTEST(window->moduleMap(), "modules");
    QVERIFY(CloseAndWait(window));
  }

  // A record shorter than the layout, by its bytes or by its own length, is not read.
  void shortStatusRecordsAreIgnored() {
    QTemporaryDir dir;
    QVERIFY(WriteProject(dir.filePath("Show"), {}));
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), dir.filePath("Show") + u'/');
    QVERIFY(window);
    window->WebSocketMessage(LiveRecords::kSTAT, StatusRecord(0x1000, 0, 0, 0, 2).left(30));
    window->WebSocketMessage(LiveRecords::kSTAT, StatusRecord(0x1000, 0, 0, 0, 2, {}, 20));
    QVERIFY(mPresenter->shown.isEmpty());
    QCOMPARE(window->moduleMap(), QList<quint8>(8, 0));
    QVERIFY(!window->closing());
    QVERIFY(CloseAndWait(window));
  }

  // An SD-card write error is told once ("More Information…" adds the explanation) and closes the
  // window.
  void sdCardErrorClosesTheWindow() {
    QTemporaryDir dir;
    QVERIFY(WriteProject(dir.filePath("Show"), {}));
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Show.vs2"));
    QPointer<ShowEditorWindow> window = Open(vestro.get(), dir.filePath("Show") + u'/');
    QVERIFY(window);
    mPresenter->answers = {DialogPresenter::Button::Alternate};
    window->WebSocketMessage(LiveRecords::kSTAT, StatusRecord(0x1000, 0, 0xFFF, 0, 0x02));
    window->WebSocketMessage(LiveRecords::kSTAT, StatusRecord(0x1000, 0, 0xFFF, 0, 0x02));
    QCOMPARE(mPresenter->messages(),
             QStringList({"A problem with the SD Card has been detected.", "Memory Card Issues"}));
    QTRY_VERIFY(window.isNull());
  }

  // The example show ships as a project file, and opens in the editor as any project file does.
  void exampleShowOpensInTheEditor() {
    QTemporaryDir dir;
    // A copy: closing an offline editor packs the show back into its file.
    const QString file = dir.filePath("Demo Stage.vs2");
    QVERIFY(QFile::copy(TestSupport::ResourcesDir() + "/Example Shows/Demo Stage.vs2", file));
    std::unique_ptr<Vestro> vestro = Project(file);
    mApp->InvokeEditorWindow(vestro.get(), file);
    QPointer<ShowEditorWindow> window;
    // The window goes before its project's device object, whatever the test's outcome.
    const auto closed = qScopeGuard([&] { delete window; });
    QVERIFY(EventLoopWait::Until(
        [&] {
          for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<ShowEditorWindow*>(top)) window = editor;
          return !window.isNull();
        },
        10000));
    QCOMPARE(window->windowTitle(), QStringLiteral("Demo Stage \u2014 Demo Stage.vs2[*]"));
    // The unpacked show is the example's own.
    QFile config(QDir(window->EditorShowPath()).filePath("show.cfg"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(config.readAll().startsWith("name = \"Demo Stage\";"));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
    QVERIFY(CloseAndWait(window));
  }

  void titleAndMenus() {
    QTemporaryDir dir;
    QVERIFY(WriteProject(dir.filePath("Show"), {}));
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), dir.filePath("Show") + u'/', dir.filePath("Show.vs2"));
    QVERIFY(window);
    // The show and its project file by name, not the folder it was unpacked into.
    QCOMPARE(window->windowTitle(), QStringLiteral("Show \u2014 Show.vs2[*]"));
    QCOMPARE(window->StatusLabel()->text(), QStringLiteral("Editing Offline"));
    QVERIFY(!window->ConsoleToggleButton()->isVisible());
    window->disabledMenus = {QStringLiteral("FileClose")};
    window->MenuBarSelected();
    QVERIFY(!MainMenuBar::Item("FileClose")->isEnabled());
    window->disabledMenus.clear();
    window->MenuBarSelected();
    QVERIFY(MainMenuBar::Item("FileClose")->isEnabled());
    for (const char* name :
         {"VestroIdentify", "VestroUpdateFirmware", "VestroReboot", "EditHideConsole", "EditTalvic", "EditJavaScript"})
      QVERIFY2(!MainMenuBar::Item(name)->isEnabled(), name);
    bool offered = false;
    window->activateShowChooser = [&] { return offered = true; };
    window->AskToActivateShow();
    QVERIFY(!offered);
    QVERIFY(CloseAndWait(window));

    // A name holding the changed mark's own "[*]" keeps it, changed or not.
    QVERIFY(WriteProject(dir.filePath("Act [*]"), {}));
    std::unique_ptr<Vestro> act = Project(dir.filePath("Act [*].vs2"));
    window = Open(act.get(), dir.filePath("Act [*]") + u'/', dir.filePath("Act [*].vs2"));
    QVERIFY(window);
    window->show();
    QCOMPARE(window->windowHandle()->title(), QStringLiteral("Act [*] \u2014 Act [*].vs2"));
    window->SetChanged();
    QCOMPARE(window->windowHandle()->title(), QStringLiteral("Act [*] \u2014 Act [*].vs2*"));
    QVERIFY(CloseAndWait(window));
  }

  // The section column takes the room its names need, in either font, also in the smallest
  // window, where the page beside it keeps the room the widest page needs.
  void sectionColumnFitsItsNames_data() {
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QSize>("size");
    for (const qreal points : {10.0, 12.0}) {
      for (const QSize size : {QSize(800, 600), QSize(1600, 1000)})
        QTest::addRow("%gpt-%dx%d", points, size.width(), size.height()) << points << size;
    }
  }
  void sectionColumnFitsItsNames() {
    QFETCH(qreal, points);
    QFETCH(QSize, size);
    const WindowFit::ScopedFontSize font(points);
    QTemporaryDir dir;
    QVERIFY(WriteProject(dir.filePath("Show"), {}));
    std::unique_ptr<Vestro> vestro = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(vestro.get(), dir.filePath("Show") + u'/', dir.filePath("Show.vs2"));
    QVERIFY(window);
    window->show();
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    SourceList* list = window->SourceListControl();
    QTRY_VERIFY2(list->width() >= list->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(list->width()).arg(list->sizeHint().width())));
    QVERIFY2(window->EditorPanel()->width() >= 560, qPrintable(QString::number(window->EditorPanel()->width())));
    QVERIFY(CloseAndWait(window));
  }

  // The controller's live channel drops: every open editor of it is shielded, also one whose show
  // is not (or no longer, as after a firmware update) the one the controller runs.
  void everyEditorOfTheControllerIsShieldedOffline() {
    ControllerPeer controller;
    QVERIFY(controller.Start());
    ApachePeer apache;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", kShowConfig));
    QVERIFY(apache.WriteFile("shows/Other/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache, QStringLiteral("shows/Demo/"));
    vestro->model = 100;
    vestro->setIPAddress(QString());
    vestro->setIPAddress(apache.address());
    QVERIFY(controller.WaitFor(QStringLiteral("OPEN"), 10000));
    ShowEditorWindow* running = Open(vestro.get(), QStringLiteral("shows/Demo/"));
    ShowEditorWindow* other = Open(vestro.get(), QStringLiteral("shows/Other/"));
    QVERIFY(running && other);
    running->show();
    other->show();
    QVERIFY(running->isActive());
    // Restarted after an update, the controller runs no show for a moment.
    vestro->setActiveShowPath(QString());
    QVERIFY(!running->isActive());
    QVERIFY(!running->OfflineWindowShield()->isVisible() && !other->OfflineWindowShield()->isVisible());
    QVERIFY(controller.Command(QStringLiteral("drop")));
    QTRY_VERIFY(running->OfflineWindowShield()->isVisible());
    QVERIFY(other->OfflineWindowShield()->isVisible());
    QCOMPARE(other->StatusLabel()->text(), QStringLiteral("Offline"));
    QVERIFY(CloseAndWait(other));
    QVERIFY(CloseAndWait(running));
  }

  // Identify sends "|1" with the dialog and "|0" once, as it ends: Stop is pressed, the window
  // closes, or the window is destroyed without closing (the application going away); the sheet goes
  // with its window, and no one could press Stop any more.
  void identifyStartsAndStops_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("Stop pressed") << "stop";
    QTest::newRow("its window closes") << "close";
    QTest::newRow("its window is destroyed") << "destroy";
  }
  void identifyStartsAndStops() {
    QFETCH(QString, end);
    ApachePeer apache;
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache);
    ShowEditorWindow* window = Open(vestro.get(), QStringLiteral("shows/Demo/"));
    QVERIFY(window);
    QList<QByteArray> sent;
    const auto saved = ShowEditorWindow::IdentifySender();
    ShowEditorWindow::IdentifySender() = [&](const QByteArray& text) { sent << text; };
    const auto restore = qScopeGuard([&saved] { ShowEditorWindow::IdentifySender() = saved; });
    window->show();
    window->MenuBarSelected();
    QVERIFY(MainMenuBar::Item("VestroIdentify")->isEnabled());
    window->HandleIdentify();
    QCOMPARE(sent, QList<QByteArray>({"#IDEN|V-100|1"}));
    QPointer<IdentifyWindow> sheet = IdentifyWindow::Shared();
    QTRY_VERIFY(sheet->isVisible());
    // Up, as from the menu: the call that opened it has given the event loop back.
    QVERIFY(EventLoopWait::Turn());
    if (end == "stop") {
      sheet->StopButton->click();
      QCOMPARE(sent, QList<QByteArray>({"#IDEN|V-100|1", "#IDEN|V-100|0"}));
    }
    if (end == "destroy") {
      delete window;
      QVERIFY(!sheet);
    } else {
      QVERIFY(CloseAndWait(window));
    }
    QCOMPARE(sent, QList<QByteArray>({"#IDEN|V-100|1", "#IDEN|V-100|0"}));
    QVERIFY(!sheet || !sheet->isVisible());
  }

  // Device › Reboot… from the controller's editor window: asked first, then the "reboot" line.
  void rebootFromTheEditor() {
    ControllerPeer controller;
    QVERIFY(controller.Start());
    ApachePeer apache;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) QFAIL(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache);
    ShowEditorWindow* window = Open(vestro.get(), QStringLiteral("shows/Demo/"));
    QVERIFY(window);
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(EventLoopWait::WindowActive(window));
    mPresenter->answers = {DialogPresenter::Button::Action};
    QVERIFY(MenuDispatcher::Trigger(MainMenuBar::Item("VestroReboot")));
    QCOMPARE(mPresenter->messages(), QStringList({"Do you want to reboot this Vestro?"}));
    QVERIFY(controller.WaitFor("EXE usr=-1 cmd=reboot", 10000));
    QVERIFY(CloseAndWait(window));
  }

 private:
  std::unique_ptr<RecordingPresenter> mPresenter;
  std::unique_ptr<App> mApp;
};

VS_TEST(ShowEditorWindowTest)
#include "ShowEditorWindow_test.moc"
