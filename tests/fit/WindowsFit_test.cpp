// The fit table of the application's own windows: the navigator, the show editor window with no
// editor in its section and with pages as a show fills them (macros, shared controls with long
// names, the empty variables, plugins and stations, the fixture patch of unnamed fixtures),
// preferences, the password and firmware windows, the transfers, the crash reporter, the small
// dialogs and every popover.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "App.h"
#include "ControlsEditorPanel.h"
#include "CueResource.h"
#include "CuesEditorPanel.h"
#include "DMXEditorPanel.h"
#include "DMXFixtureEditorPanel.h"
#include "EventLoopWait.h"
#include "FileChooser.h"
#include "FitRows.h"
#include "FixtureResource.h"
#include "GeneralEditorPanel.h"
#include "GroupsEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "HelpExtensions.h"
#include "MacrosEditorPanel.h"
#include "PluginListWidget.h"
#include "PluginTabPanels.h"
#include "PluginsEditorPanel.h"
#include "PortSettingsPanel.h"
#include "PreferencesModule.h"
#include "SoundsEditorPanel.h"
#include "StationsEditorPanel.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TextResources.h"
#include "TransferProgressWindow.h"
#include "TriggerResource.h"
#include "VSShowConfig.h"
#include "VariablesEditorPanel.h"
#include "ViewportChooserWindow.h"
#include "base/SuperListBox.h"
#include "catalogue/Node.h"
#include "controller/Vestro.h"
#include "crash/ErrorReporterWindow.h"
#include "devicelist/VSDeviceListBox.h"
#include "devicelist/VSProjectListBox.h"
#include "devices/NodeWindow.h"
#include "devices/WaitForConnectionWindow.h"
#include "dialogs/FileQueueProgressWindow.h"
#include "dialogs/IdentifyWindow.h"
#include "dialogs/LogDebugWindow.h"
#include "dialogs/LogTextWindow.h"
#include "dialogs/PasswordWindow.h"
#include "dialogs/SetThresholdWindow.h"
#include "editor/DuplicateWindow.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/FileOperationQueue.h"
#include "editor/ShowEditorWindow.h"
#include "firmware/FirmwareUpdateWindow.h"
#include "fixtures/FixtureLibrary.h"
#include "lists/VSResourceListBox.h"
#include "navigator/AddRemoteWindow.h"
#include "navigator/NavigatorWindow.h"
#include "navigator/NewOrRenameShowWindow.h"
#include "navigator/SendCommandWindow.h"
#include "panels/ConfigSectionPanel.h"
#include "password/ChangePasswordWindow.h"
#include "popovers/ColorPropertyWindow.h"
#include "popovers/NewCueStackWindow.h"
#include "popovers/VSDateWindow.h"
#include "popovers/VSFadeWindow.h"
#include "popovers/VSHeaderWindow.h"
#include "popovers/VSHourlyScheduleWindow.h"
#include "popovers/VSKeycapString.h"
#include "popovers/VSKeycapWindow.h"
#include "popovers/VSScriptWindow.h"
#include "queue/AsyncProgressWindow.h"
#include "updates/UpdateWindow.h"
#include "windows/LegalWindow.h"
#include "windows/PreferencesWindow.h"

using FitRows::Made;

namespace {
// The show of the filled pages' rows, beside the show of the empty ones.
constexpr const char* kFilledShow = "Tour Night";

std::pair<QString, QByteArray> PluginMeta(const QString& name);

QList<std::pair<QString, QByteArray>> FilledProjectFiles() {
  const auto cue = [](qint64 id, const QString& name) {
    CueResource record(id);
    record.name = name;
    return record.StringValue();
  };
  // A group of the first four channels, or of none.
  const auto group = [](qint64 id, const QString& name, bool channels) {
    GroupResource record(id);
    record.name = name;
    if (channels) record.setMask(QByteArray(1, char(0xF0)) + QByteArray(63, '\0'));
    return record.StringValue();
  };
  return {
      {QStringLiteral("show.cfg"),
       "name = \"Tour Night\";\npreferredModel = 8368;\ndmx = {\n  universeCount = 2;\n  ports = ( { type = 10; direction = 2; "
       "name = \"Front of house truss, stage left\"; }, { type = 20; direction = 20; channels = ( { mode = 1; "
       "io = 12; }, { mode = 2; io = 3; } ); }, { type = 24; direction = 24; }, { type = 31; direction = 30; "
       "hubID = 4; }, { type = 1; direction = 1; universe = 9; }, { type = 1; }, { type = 22; }, { type = 1; }, "
       "{ type = 21; }, { type = 23; direction = 23; portID = 7; } );\n};\n"},
      {QStringLiteral("cues/Main/1.00.cue"), cue(100, QStringLiteral("Opening of the show"))},
      {QStringLiteral("cues/Main/2.00.cue"), cue(200, QStringLiteral("Bows"))},
      {QStringLiteral("groups/1.group"), group(1, QStringLiteral("Front of house wash, stage left"), true)},
      {QStringLiteral("groups/2.group"), group(2, QStringLiteral("Movers over the stalls"), false)},
      {QStringLiteral("variables.cfg"),
       "variables = ( { name = \"HouseLightsLevelForTheSecondAct\"; value = \"\"; },\n"
       "  { name = \"IntervalBellRungAtTheBar\"; value = \"\"; } );\n"},
      {QStringLiteral("audio/big-sound-of-the-finale.wav"), QByteArray(2048, 'w')},
      PluginMeta(QStringLiteral("WeatherForecastForStations")),
      {QStringLiteral("plugins/WeatherForecastForStations/plugin.js"), "// forecast\n"}};
}

// A plugin's description as a controller sends it, in its folder of the same name.
std::pair<QString, QByteArray> PluginMeta(const QString& name) {
  return {QStringLiteral("plugins/%1/meta.json").arg(name),
          R"({"name": ")" + name.toUtf8() + R"(", "version": "1.2", "author": "Ann Example", )"
          R"("email": "ann.example@weather-plugins.example.com", "web": "https://weather-plugins.example.com/forecast", )"
          R"("brief": "Shows the forecast of a city on the stations, every hour"})"};
}

// Shows of one plugin each, named as a controller may name it: by one long word, in Japanese.
const QList<std::pair<const char*, const char*>> kPluginShows = {
    {"one-word", "weatherforecastforstationsandcitieseverywhere"},
    {"japanese", "天気予報ステーション用プラグイン"}};

// A transfer window as its kinds make it, without a transfer behind it.
class FitTransferWindow : public TransferProgressWindow {
 public:
  FitTransferWindow()
      : TransferProgressWindow(QStringLiteral("Download Show"),
                               QStringLiteral("Downloading the show \"Gala Night\" from Stage Left"),
                               QStringLiteral("Downloaded 1.2 MB of 3.4 MB"), false, nullptr) {}
  void Start() override {}
  void CancelButton_Pressed() override {}
  void RaiseCompletion() override {}
};

// The window a popover belongs to, shown, and the control that opens it.
struct FitPopoverHost {
  FitPopoverHost() : window(new QWidget), anchor(new QWidget(window)) {
    window->resize(800, 600);
    anchor->setGeometry(20, 20, 116, 20);
    window->show();
  }
  QWidget* window;
  QWidget* anchor;
};
}  // namespace

class WindowsFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The help icons beside the pages' captions find their texts.
    HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources"));
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    mApp = std::make_unique<App>(std::move(services));
    mVestro.serialNumber = QStringLiteral("V-100");
    mVestro.deviceName = QStringLiteral("Stage Left");
    mVestro.setIPAddress(QStringLiteral("127.0.0.1"));
    QVERIFY(mProject.isValid());
    QVERIFY(QDir().mkpath(mProject.filePath(QStringLiteral("Gala Night"))));
    QFile config(mProject.filePath(QStringLiteral("Gala Night/show.cfg")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(
        "name = \"Gala Night\";\npreferredModel = 0;\ndmx = {\n    universeCount = 1;\n    channelCount = 512;\n"
        "    universes = ( { name = \"Stage\"; channels = 512; } );\n};\n");
    config.close();
    // Shared controls named at length, as a show names them.
    const QStringList controls = {QStringLiteral("House lights to half for the interval"),
                                  QStringLiteral("Stage wash for the second act"), QStringLiteral("Untitled Control")};
    for (int id = 1; id <= controls.size(); ++id) {
      TriggerResource control(id);
      control.resID = id;
      control.resType = TriggerResource::kControl;
      control.valid = true;
      control.name = controls[id - 1];
      if (id == 1) {
        control.fn = 3;
        control.param1 = QStringLiteral("1");
      }
      QVERIFY(WriteProjectFile(QStringLiteral("controls/%1.control").arg(id), control.StringValue()));
    }
    // Four RGB pars without names, patched one after another.
    QVERIFY(WriteProjectFile(
        QStringLiteral("fixtures/0000DDDD/profile.json"),
        R"({"uuid":"0000DDDD","name":"RGB PAR","mode":"4 Channel","channelCount":4,"srcType":"GDTF 4"})"));
    QVERIFY(WriteProjectFile(QStringLiteral("fixtures/patch.cfg"),
                             "patch = (\n  { fixture = 1; channel = 1; uuid = \"0000DDDD\"; },\n"
                             "  { fixture = 2; channel = 5; uuid = \"0000DDDD\"; },\n"
                             "  { fixture = 3; channel = 9; uuid = \"0000DDDD\"; },\n"
                             "  { fixture = 4; channel = 13; uuid = \"0000DDDD\"; }\n);\n"));
    // A show as a tour fills it: short cues, named groups and variables, a sound, a plugin, a
    // controller with modules and its ports.
    for (const auto& [path, content] : FilledProjectFiles())
      QVERIFY(WriteProjectFile(path, content, QString::fromLatin1(kFilledShow)));
    for (const auto& [show, plugin] : kPluginShows) {
      const QString name = QString::fromUtf8(plugin);
      for (const auto& [path, content] :
           {std::pair(QStringLiteral("show.cfg"),
                      QByteArray("name = \"Plugin Night\";\npreferredModel = 0;\ndmx = {\n  universeCount = 1;\n};\n")),
            PluginMeta(name), std::pair(QStringLiteral("plugins/%1/plugin.js").arg(name), QByteArray("// forecast\n"))})
        QVERIFY(WriteProjectFile(path, content, QString::fromLatin1(show)));
    }
    mProjectVestro.setIsRealDevice(false);
    mProjectVestro.localFile = mProject.filePath(QStringLiteral("Gala Night.vs2"));
    MacrosEditorPanel::Register();
    ControlsEditorPanel::Register();
    VariablesEditorPanel::Register();
    PluginsEditorPanel::Register();
    StationsEditorPanel::Register();
    DMXEditorPanel::Register();
    DMXFixtureEditorPanel::Register();
    CuesEditorPanel::Register();
    GroupsEditorPanel::Register();
    SoundsEditorPanel::Register();
    HardwareEditorPanel::Register();
    HardwareEditorPanel::SetPortsMaker([](EditorWindow*) { return new PortSettingsPanel; });
    GeneralEditorPanel::Register();
    // A navigator as a technician's desk fills it: controllers named at length beside short ones,
    // a remote one, and projects.
    const QList<std::pair<const char*, qint64>> controllers = {
        {"Stage Left", 224}, {"Front of house rack, second floor", 0x1020}, {"Lobby", 224}};
    for (const auto& [name, model] : controllers) {
      auto device = std::make_unique<Vestro>();
      device->deviceName = QString::fromLatin1(name);
      device->serialNumber = QStringLiteral("V-%1").arg(mDevices.size() + 200);
      device->model = model;
      device->firmware = QStringLiteral("5.2.4");
      device->setIPAddress(QStringLiteral("127.0.0.%1").arg(mDevices.size() + 2));
      device->onlineState = Device::kStateAnswering;
      device->stateUnknown = false;
      mDevices.push_back(std::move(device));
    }
    for (const char* name : {"Gala Night.vs2", "Summer festival on the lake, main stage.vs2"}) {
      QFile project(mProject.filePath(QString::fromLatin1(name)));
      QVERIFY(project.open(QIODevice::WriteOnly));
    }
  }

  void cleanupTestCase() {
    for (const char* page :
         {EditorPanelRegistry::kMacros, EditorPanelRegistry::kControls, EditorPanelRegistry::kVariables,
          EditorPanelRegistry::kHardware, EditorPanelRegistry::kGeneral, EditorPanelRegistry::kPlugins,
          EditorPanelRegistry::kStations, EditorPanelRegistry::kDMX, EditorPanelRegistry::kCues,
          EditorPanelRegistry::kGroups, EditorPanelRegistry::kSounds})
      EditorPanelRegistry::Register(QLatin1String(page), nullptr);
    DMXEditorPanel::SetFixturePatchMaker(nullptr);
    HardwareEditorPanel::SetPortsMaker(nullptr);
    // The shared windows close with the application object.
    mApp.reset();
  }

  void fits_data() { AddWindows(FitRows::Sizes()); }
  void fits() { FitRows::Check(); }

  // The same windows on a large screen: they grow with it, and their pictures are looked at.
  void large_data() { AddWindows({QSize(1600, 1000)}, {10.0}); }
  void large() { FitRows::Check(); }

  // A row chosen in the navigator's lists reads while another window is active: the selection
  // is drawn unemphasized, and its text with it.
  void inactiveSelectionReads_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("projects");
    for (const bool dark : {false, true})
      for (const bool projects : {false, true})
        QTest::newRow(
            qPrintable(QStringLiteral("%1-%2").arg(projects ? "projects" : "devices", DesktopAppearance::Name(dark))))
            << dark << projects;
  }
  void inactiveSelectionReads() {
    QFETCH(bool, dark);
    QFETCH(bool, projects);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    const Made made = MakeFilledNavigator();
    auto* navigator = qobject_cast<NavigatorWindow*>(made.window.data());
    QVERIFY(navigator);
    navigator->show();
    QVERIFY(EventLoopWait::WindowExposed(navigator));
    SuperListBox* list = projects ? static_cast<SuperListBox*>(navigator->ProjectList())
                                  : static_cast<SuperListBox*>(navigator->DeviceList());
    list->setSelectedRow(1);
    QWidget other;
    other.show();
    QVERIFY(EventLoopWait::WindowExposed(&other));
    QApplication::setActiveWindow(&other);
    QVERIFY(EventLoopWait::Until([navigator] { return !navigator->isActiveWindow(); }));
    const QImage picture = list->viewport()->grab().toImage();
    picture.save(QDir(TestSupport::OutputDir())
                     .filePath(QStringLiteral("fit-navigator-inactive-%1.png").arg(QTest::currentDataTag())));
    // The name's cell, after its picture.
    const int column = projects ? 0 : int(VSDeviceListBox::kName);
    const QRect cell = list->visualRect(list->model()->index(1, column)).adjusted(24, 2, -2, -2);
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(picture, cell);
    delete made.owner.data();
    QVERIFY2(seen.inkPixels > 0, "the row shows no text");
    QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
  }

  void popovers_data() {
    FitRows::Columns();
    const QList<QSize> own = {QSize()};
    FitRows::Add(
        QStringLiteral("fade"),
        [] {
          FitPopoverHost host;
          ResourceExtensions::FadeTimes times;
          times.upTime = 2.5;
          times.downDelay = 1;
          return Made(host.window, new VSFadeWindow(host.anchor, times));
        },
        own);
    for (const qint64 kind : {0, 1, 2, 3}) {
      FitRows::Add(
          QStringLiteral("date-%1").arg(kind),
          [kind] {
            FitPopoverHost host;
            return Made(host.window, new VSDateWindow(host.anchor, kind, kind == 1 ? 0xE800 : 380));
          },
          own);
    }
    FitRows::Add(
        QStringLiteral("header"),
        [] {
          FitPopoverHost host;
          return Made(host.window, new VSHeaderWindow(host.anchor, 1026 | 32768));
        },
        own);
    FitRows::Add(
        QStringLiteral("hourly"),
        [] {
          FitPopoverHost host;
          return Made(host.window, new VSHourlyScheduleWindow(host.anchor, {90, 1800, 2700}));
        },
        own);
    FitRows::Add(
        QStringLiteral("keycap"),
        [] {
          FitPopoverHost host;
          auto keycap = std::make_shared<VSKeycapString>();
          keycap->setStr(QStringLiteral("%size:3;icon:44;font:2%Play"));
          return Made(host.window, new VSKeycapWindow(host.anchor, keycap));
        },
        own);
    FitRows::Add(
        QStringLiteral("indicator-colours"),
        [] {
          FitPopoverHost host;
          auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x00FF0000u, 0x030000FFu, 0xFF000000u});
          auto* window = new ColorPropertyWindow(host.anchor,
                                                 {QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("Mixed")},
                                                 colours, {0, 1, 2}, true, false);
          window->SelectProperty(0);
          return Made(host.window, window);
        },
        own);
    FitRows::Add(
        QStringLiteral("script"),
        [] {
          FitPopoverHost host;
          auto* window = new VSScriptWindow(host.anchor, QStringLiteral("GO 1"), true, 0, 0, -1, -1, false, QVariant());
          // The word a test leaves beside Test is part of what must fit.
          window->TestScript = [](const QString& script) { return script.isEmpty(); };
          window->TestButton_Pressed();
          return Made(host.window, window);
        },
        own);
    FitRows::Add(
        QStringLiteral("new-cue-stack"),
        [] {
          FitPopoverHost host;
          return Made(host.window, new NewCueStackWindow(true, host.window));
        },
        own);
    // A taken name's long note, as typed: it has the sheet's whole width, above the buttons.
    FitRows::Add(
        QStringLiteral("new-zone-long-note"),
        [] {
          FitPopoverHost host;
          auto* sheet = new NewCueStackWindow(false, host.window);
          sheet->setTakenNames({QStringLiteral("Bar")}, [](const QString&) {
            return QStringLiteral("The folder \"presets/Bar/\" holds no zone record (\"0.zone\"), so it is no zone. "
                                  "Another client may be making one there; if not, Delete Zone takes the folder away "
                                  "with all it holds.");
          });
          QTest::keyClicks(sheet->NameField(), QStringLiteral("Bar"));
          return Made(host.window, sheet);
        },
        own);
  }
  void popovers() { FitRows::Check(); }

 private:
  void AddWindows(const QList<QSize>& sizes, const QList<qreal>& points = FitRows::PointSizes()) {
    FitRows::Columns();
    FitRows::Add(
        QStringLiteral("navigator"), [] { return Made(new NavigatorWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("navigator-filled"), [this] { return MakeFilledNavigator(); }, sizes, points);
    // The columns as the user left them, shares of a wider list in a smaller font: the Name column
    // takes the room its names need from the columns that hold more than theirs, not from the
    // room of a heading's sort indicator.
    FitRows::Add(
        QStringLiteral("navigator-dragged-widths"),
        [this] {
          if (!PreferencesModule::Preferences()) PreferencesModule::Initialize(QStringLiteral("VestroStudioFitTest"));
          PreferencesModule::Preferences()->SetStringValue(QStringLiteral("NavigatorColumnWidths"),
                                                           QStringLiteral("9.7%,29.1%,16.5%,13.8%,13.8%,17.1%"));
          return MakeFilledNavigator();
        },
        sizes, points);
    FitRows::Add(
        QStringLiteral("show-editor-no-editor"), [this] { return Made(OpenProject()); }, sizes, points);
    // Qt's own file dialog, where the desktop gives none, its files listed in detail: a long
    // project name beside the other columns. The folder is listed by a thread of its own.
    FitRows::Add(
        QStringLiteral("file-dialog"),
        [this] {
          QFileDialog* dialog = DesktopFileChooser::NewDialog(nullptr, QStringLiteral("Open Project"), mProject.path());
          dialog->setViewMode(QFileDialog::Detail);
          auto* files = dialog->findChild<QFileSystemModel*>();
          const auto listed = [files, this] { return files->rowCount(files->index(mProject.path())) >= 4; };
          if (!files || !EventLoopWait::Until(listed)) QTest::qFail("the folder was not listed", __FILE__, __LINE__);
          return Made(dialog);
        },
        sizes, points);
    // The section column beside a page, in the room the window gives both.
    FitRows::Add(
        QStringLiteral("show-editor-macros"),
        [this] {
          ShowEditorWindow* window = OpenProject();
          if (window) window->SelectItemByName(QStringLiteral("Macros"), QStringLiteral("RESOURCES"));
          return Made(window);
        },
        sizes, points);
    // These pages as they are filled, also at 1280×1024.
    const QList<QSize> filledSizes = sizes.contains(QSize(800, 600)) ? sizes + QList<QSize>{QSize(1280, 1024)} : sizes;
    // Long names beside their Details.
    FitRows::Add(
        QStringLiteral("show-editor-controls"),
        [this] {
          ShowEditorWindow* window = OpenSection(QStringLiteral("Shared Controls"), QStringLiteral("TRIGGERS"));
          auto* page = window ? dynamic_cast<ListEditorPanel*>(window->currentPanel()) : nullptr;
          const auto read = [page] {
            VSResourceListBox* list = page->ObjectList();
            if (list->listingInProgress() || list->RowCount() != 3) return false;
            for (qint64 row = 0; row < 3; ++row)
              if (const VSResourceListRowDataPtr data = list->rowData(row); !data || data->loading || data->dirty) return false;
            return true;
          };
          if (!page || !EventLoopWait::Until(read, 10000))
            QTest::qFail("the controls were not read", __FILE__, __LINE__);
          return Made(window);
        },
        filledSizes, points);
    // Empty lists, saying what to do, once their file or folder has been read.
    struct EmptyPage {
      const char* item;
      const char* heading;
      std::function<bool(ShowEditorWindow&)> ready;
    };
    const QList<EmptyPage> empty = {
        {"Variables", "RESOURCES",
         [](ShowEditorWindow& window) {
           auto* variables = dynamic_cast<VariablesEditorPanel*>(window.currentPanel());
           return variables && variables->config;
         }},
        {"Plugins", "SETTINGS",
         [](ShowEditorWindow& window) {
           auto* plugins = dynamic_cast<PluginsEditorPanel*>(window.currentPanel());
           return plugins && plugins->OverviewPanel() && !plugins->OverviewPanel()->nothingChosenText().isEmpty();
         }},
        {"Stations", "TRIGGERS", [](ShowEditorWindow& window) {
           auto* stations = dynamic_cast<StationsEditorPanel*>(window.currentPanel());
           return stations && !stations->busy() && window.Queue().idle();
         }}};
    for (const auto& [section, heading, ready] : empty) {
      FitRows::Add(
          QStringLiteral("show-editor-") + QString::fromLatin1(section).toLower(),
          [this, section = QString::fromLatin1(section), heading = QString::fromLatin1(heading), ready = ready] {
            ShowEditorWindow* window = OpenSection(section, heading);
            if (window && !EventLoopWait::Until([&] { return ready(*window); }, 10000))
              QTest::qFail("the page was not read", __FILE__, __LINE__);
            return Made(window);
          },
          filledSizes, points);
    }
    // The controller model the show is prepared for, in its block of rows.
    FitRows::Add(
        QStringLiteral("show-editor-hardware"),
        [this] {
          ShowEditorWindow* window = OpenSection(QStringLiteral("Hardware"), QStringLiteral("SETTINGS"));
          auto* section = window ? dynamic_cast<ConfigSectionPanel*>(window->currentPanel()) : nullptr;
          if (!section || !EventLoopWait::Until([section] { return section->config != nullptr; }, 10000))
            QTest::qFail("the section was not read", __FILE__, __LINE__);
          return Made(window);
        },
        filledSizes, points);
    // A settings section's page beside the section's list of pages, chosen as the user chooses it:
    // General's Location page, and the Ports page of a controller with modules (more configured
    // ports than it has, long labels and a warned type).
    struct SectionPage {
      const char* name;
      const char* section;
      const char* page;
      const char* show;
    };
    const QList<SectionPage> sectionPages = {{"ports", "Hardware", "Modules", kFilledShow},
                                             {"location", "General", "Location", "Gala Night"}};
    for (const SectionPage& page : sectionPages) {
      FitRows::Add(
          QStringLiteral("show-editor-") + QString::fromLatin1(page.name),
          [this, page] {
            ShowEditorWindow* window = OpenSection(QString::fromLatin1(page.section), QStringLiteral("SETTINGS"),
                                                   QString::fromLatin1(page.show));
            auto* section = window ? dynamic_cast<ConfigSectionPanel*>(window->currentPanel()) : nullptr;
            if (!section || !EventLoopWait::Until([section] { return section->config != nullptr; }, 10000) ||
                !ChooseSectionRow(*section, QString::fromLatin1(page.page)))
              QTest::qFail("the page was not shown", __FILE__, __LINE__);
            return Made(window);
          },
          filledSizes, points);
    }
    // Fixtures without names: their profiles beside the empty Name column, the unpatched channels
    // after them and the universe's heading.
    FitRows::Add(
        QStringLiteral("show-editor-patch"),
        [this] {
          ShowEditorWindow* window = OpenSection(QStringLiteral("DMX"), QStringLiteral("SETTINGS"));
          auto* section = window ? dynamic_cast<DMXEditorPanel*>(window->currentPanel()) : nullptr;
          DMXFixtureEditorPanel* page = section ? ChoosePatch(*section) : nullptr;
          if (!page || !EventLoopWait::Until(
                           [window, page] {
                             return page->patch().size() == 4 && window->fixtures()->IsValid() &&
                                    !App::Instance()->fixtureLibrary().isLoading();
                           },
                           20000))
            QTest::qFail("the patch was not shown", __FILE__, __LINE__);
          return Made(window);
        },
        filledSizes, points);
    // A show's pages as a tour fills them: short and long names beside columns that show little.
    struct FilledPage {
      const char* name;
      const char* item;
      const char* heading;
    };
    const QList<FilledPage> filled = {{"cues", "Main", "Cues"},
                                      {"groups", "Groups", "RESOURCES"},
                                      {"variables-named", "Variables", "RESOURCES"},
                                      {"sounds", "Sounds", "RESOURCES"},
                                      {"plugins-listed", "Plugins", "SETTINGS"}};
    for (const FilledPage& page : filled) {
      FitRows::Add(
          QStringLiteral("show-editor-") + QString::fromLatin1(page.name),
          [this, page] {
            ShowEditorWindow* window = OpenProject(QString::fromLatin1(kFilledShow));
            if (!window) return Made(window);
            window->show();
            if (!ShownAndRead(*window, QString::fromLatin1(page.item), QString::fromLatin1(page.heading)))
              QTest::qFail("the page was not read", __FILE__, __LINE__);
            return Made(window);
          },
          filledSizes, points);
    }
    // The Plugins page with its plugin chosen, as the user chooses it: its Overview beside the list;
    // the tour's plugin, and the plugins named at length.
    QList<std::pair<QString, QString>> chosen = {
        {QStringLiteral("show-editor-plugin-chosen"), QString::fromLatin1(kFilledShow)}};
    for (const auto& [show, plugin] : kPluginShows)
      chosen.append({QStringLiteral("show-editor-plugin-") + QString::fromLatin1(show), QString::fromLatin1(show)});
    for (const auto& [row, show] : chosen) {
      FitRows::Add(
          row,
          [this, show = show] {
            ShowEditorWindow* window = OpenProject(show);
            if (!window) return Made(window);
            window->show();
            auto* page = ShownAndRead(*window, QStringLiteral("Plugins"), QStringLiteral("SETTINGS"))
                             ? dynamic_cast<PluginsEditorPanel*>(window->currentPanel())
                             : nullptr;
            QListWidget* list = page ? page->List() : nullptr;
            if (!list || !EventLoopWait::Until([list] { return list->count() == 1; }, 10000))
              QTest::qFail("the plugins were not listed", __FILE__, __LINE__);
            else
              QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            if (!page || !EventLoopWait::Until(
                             [page] {
                               return page->OverviewPanel() && page->OverviewPanel()->isVisible() &&
                                      !page->OverviewPanel()->NameLabel()->text().isEmpty();
                             },
                             10000))
              QTest::qFail("the plugin's Overview was not shown", __FILE__, __LINE__);
            return Made(window);
          },
          filledSizes, points);
    }
    // A cue stack shown a second time, after another section.
    FitRows::Add(
        QStringLiteral("show-editor-cues-again"),
        [this] {
          ShowEditorWindow* window = OpenProject(QString::fromLatin1(kFilledShow));
          bool read = window != nullptr;
          if (window) window->show();
          for (const auto& [item, heading] :
               {std::pair("Main", "Cues"), std::pair("Groups", "RESOURCES"), std::pair("Main", "Cues")})
            read = read && ShownAndRead(*window, QString::fromLatin1(item), QString::fromLatin1(heading));
          if (!read) QTest::qFail("the page was not read", __FILE__, __LINE__);
          return Made(window);
        },
        filledSizes, points);
    FitRows::Add(
        QStringLiteral("preferences"), [] { return Made(PreferencesWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("password"),
        [this] { return Made(new PasswordWindow(&mVestro, QStringLiteral("shows/Gala/"), QVariant())); }, sizes,
        points);
    FitRows::Add(
        QStringLiteral("change-password"), [this] { return Made(new ChangePasswordWindow(&mVestro)); }, sizes, points);
    FitRows::Add(
        QStringLiteral("firmware"), [] { return Made(new FirmwareUpdateWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("transfer"), [] { return Made(new FitTransferWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("crash-reporter"), [] { return Made(new ErrorReporterWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("add-remote"), [] { return Made(AddRemoteWindow::Shared(nullptr)); }, sizes, points);
    FitRows::Add(
        QStringLiteral("new-show"), [this] { return Made(new NewOrRenameShowWindow(&mVestro, QString(), false)); },
        sizes);
    FitRows::Add(
        QStringLiteral("rename-show"),
        [this] { return Made(new NewOrRenameShowWindow(&mVestro, QStringLiteral("Gala Night"), true)); }, sizes,
        points);
    FitRows::Add(
        QStringLiteral("send-command"), [] { return Made(SendCommandWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("identify"), [] { return Made(IdentifyWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("log-debug"), [] { return Made(LogDebugWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("log-text"), [] { return Made(new LogTextWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("threshold"), [] { return Made(new SetThresholdWindow([](qint64) { return true; }, 40)); }, sizes, points);
    FitRows::Add(
        QStringLiteral("file-queue"), [] { return Made(new FileQueueProgressWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("update"), [] { return Made(new UpdateWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("legal"), [] { return Made(LegalWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("duplicate"), [] { return Made(DuplicateWindow::Over(nullptr)); }, sizes, points);
    FitRows::Add(
        QStringLiteral("viewport-chooser"), [] { return Made(new ViewportChooserWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("async-progress"), [] { return Made(new AsyncProgressWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("wait-for-connection"),
        [this] { return Made(new WaitForConnectionWindow(&mVestro, QStringLiteral("shows/Gala/"))); }, sizes, points);
    FitRows::Add(
        QStringLiteral("node"), [this] { return Made(new NodeWindow(&mNode)); }, sizes, points);
  }
  // The navigator listing the controllers and projects of the desk, a controller chosen.
  Made MakeFilledNavigator() {
    auto* navigator = new NavigatorWindow;
    QList<Device*> devices;
    for (const std::unique_ptr<Vestro>& device : mDevices) devices << device.get();
    navigator->DeviceList()->AddDevicesToList(devices);
    for (const char* name : {"Gala Night.vs2", "Summer festival on the lake, main stage.vs2"})
      navigator->ProjectList()->AddProjectToList(QFileInfo(mProject.filePath(QString::fromLatin1(name))));
    navigator->DeviceList()->setSelectedRow(1);
    return Made(navigator);
  }
  bool WriteProjectFile(const QString& path, const QByteArray& content,
                        const QString& show = QStringLiteral("Gala Night")) {
    const QString file = mProject.filePath(show + QLatin1Char('/') + path);
    QFile out(file);
    return QDir().mkpath(QFileInfo(file).path()) && out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
  }
  // The project's window showing a section, once the window has chosen it.
  ShowEditorWindow* OpenSection(const QString& item, const QString& heading,
                                const QString& show = QStringLiteral("Gala Night")) {
    ShowEditorWindow* window = OpenProject(show);
    if (!window) return nullptr;
    window->show();
    window->SelectItemByName(item, heading);
    if (!EventLoopWait::Until([window] { return window->currentPanel() && !window->leavingSection(); }, 10000))
      return window;
    return window;
  }
  // Chooses a section (once the listing that brings it has come), and waits until the window shows
  // it, its queue has ended and every list of records in it has read its listing and rows.
  static bool ShownAndRead(ShowEditorWindow& window, const QString& item, const QString& heading) {
    const VSEditorPanel* before = window.currentPanel();
    if (!EventLoopWait::Until(
            [&] {
              window.SelectItemByName(item, heading);
              return window.currentPanel() && window.currentPanel() != before && !window.leavingSection();
            },
            10000))
      return false;
    return EventLoopWait::Until(
        [&window] {
          if (window.leavingSection() || !window.Queue().idle()) return false;
          const QList<VSResourceListBox*> lists = window.findChildren<VSResourceListBox*>();
          return std::all_of(lists.cbegin(), lists.cend(), [](VSResourceListBox* list) {
            if (!list->isVisible()) return true;
            if (list->listingInProgress()) return false;
            for (qint64 row = 0; row < list->RowCount(); ++row)
              if (const VSResourceListRowDataPtr data = list->rowData(row); data && (data->loading || data->dirty))
                return false;
            return true;
          });
        },
        10000);
  }
  // A settings section's page chosen in its list as the user chooses it, once it shows.
  static bool ChooseSectionRow(ConfigSectionPanel& section, const QString& name) {
    auto* list = section.findChild<SuperListBox*>(QStringLiteral("SettingListBox"));
    if (!list) return false;
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      if (list->CellText(row, 0) != name) continue;
      const QRect cell = list->visualRect(list->model()->index(int(row), 0));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
      return list->selectedRow() == row && section.currentPage() != nullptr;
    }
    return false;
  }
  // The DMX section's Fixture Patch page, chosen as the user chooses it.
  static DMXFixtureEditorPanel* ChoosePatch(DMXEditorPanel& section) {
    if (!EventLoopWait::Until([&section] { return section.config != nullptr; }, 10000)) return nullptr;
    SuperListBox* list = section.UniverseListBox();
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      if (list->CellText(row, 0) != QLatin1String("  Fixture Patch")) continue;
      const QRect cell = list->visualRect(list->model()->index(int(row), 0));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
      return dynamic_cast<DMXFixtureEditorPanel*>(section.currentPage());
    }
    return nullptr;
  }
  ShowEditorWindow* OpenProject(const QString& show = QStringLiteral("Gala Night")) {
    const QString folder = mProject.filePath(show) + QLatin1Char('/');
    auto* config = new VSShowConfig(&mProjectVestro, folder, QString());
    QSignalSpy loaded(config, &VSShowConfig::ConfigLoaded);
    config->ReadConfig();
    if (!EventLoopWait::Signalled(loaded, 10000)) {
      delete config;
      return nullptr;
    }
    return new ShowEditorWindow(&mProjectVestro, folder, config);
  }

  std::unique_ptr<App> mApp;
  Vestro mVestro;
  Vestro mProjectVestro;
  Node mNode;
  std::vector<std::unique_ptr<Vestro>> mDevices;
  QTemporaryDir mProject;
};
VS_TEST(WindowsFitTest)
#include "WindowsFit_test.moc"
