// The fit table of the show editor's editors and property panels: each editor as the editor window
// holds it, and each property panel in the scrolling area its editor shows it in, at 800×600 and
// at its own size, with a 10 and a 12 point font, in the light and the dark palette.
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "ConsoleSettingsPanel.h"
#include "../show/ShowTestDoubles.h"
#include "ControlsEditorPanel.h"
#include "CueCapturePanel.h"
#include "CuePropertiesPanel.h"
#include "CueZonePanel.h"
#include "CueResource.h"
#include "CueRuleView.h"
#include "CueStackDialogs.h"
#include "CuesEditorPanel.h"
#include "DescriptionEditorPanel.h"
#include "DMXTriggersEditorPanel.h"
#include "DMXTriggersPropertiesPanel.h"
#include "DMXUniversesEditorPanel.h"
#include "EventLoopWait.h"
#include "FitRows.h"
#include "GroupPropertiesPanel.h"
#include "GroupsEditorPanel.h"
#include "HelpExtensions.h"
#include "InputTriggerResources.h"
#include "LayoutEditorPanel.h"
#include "MIDIEditorPanel.h"
#include "MIDIPropertiesPanel.h"
#include "MacroPropertiesPanel.h"
#include "MacrosEditorPanel.h"
#include "OutputPropertiesPanel.h"
#include "PagePropertiesPanel.h"
#include "PageResource.h"
#include "PluginCodePanel.h"
#include "PluginMetaEditorPanel.h"
#include "PluginResource.h"
#include "PluginTabPanels.h"
#include "PluginsEditorPanel.h"
#include "PortPropertiesPanel.h"
#include "PreferencesModule.h"
#include "PresetsListPanel.h"
#include "RulePropertiesPanel.h"
#include "RulesEditorPanel.h"
#include "StationEditorPanel.h"
#include "PortSettingsPanel.h"
#include "panels/VSConfigEditorPanel.h"
#include "ShowConfig.h"
#include "SerialEditorPanel.h"
#include "SerialPropertiesPanel.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationsEditorPanel.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TimecodeEditorPanel.h"
#include "TimecodePropertiesPanel.h"
#include "TimerPanelDate.h"
#include "TimerPanelHeader.h"
#include "TimerPanelTime.h"
#include "TimerResource.h"
#include "TimersEditorPanel.h"
#include "TouchscreenEditorPanel.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerPropertiesPanelTexts.h"
#include "ZoneResource.h"
#include "base/WindowScreenFit.h"
#include "controller/Vestro.h"
#include "TriggerResource.h"
#include "VariablesEditorPanel.h"
#include "ZoneListPanel.h"
#include "lists/VSPageMenu.h"
#include "view/VSRuleView.h"

namespace {
// A window holding a property panel in a scrolling area as wide as the editor area beside the
// list at the window's size; the panel spans the area's width and scrolls when it is taller.
FitRows::Made InEditorArea(QWidget* panel) {
  auto* window = new QWidget;
  window->setWindowTitle(panel->metaObject()->className());
  auto* layout = new QVBoxLayout(window);
  auto* area = new QScrollArea(window);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setMinimumSize(420, 300);
  area->setWidget(panel);
  layout->addWidget(area);
  window->resize(620, 520);
  return FitRows::Made(window);
}

// A page of a configuration section, stretched to the section's view as the section shows it,
// showing the file's text.
template <typename Page>
FitRows::Made PageInSection(const char* title, const QByteArray& file) {
  auto* section = new VSConfigEditorPanel;
  section->setWindowTitle(QLatin1String(title));
  section->config = LibConfig::ParseText<ShowConfig>(file, section->path).tree;
  section->configBackup = LibConfig::ParseText<ShowConfig>(file, section->path).tree;
  auto* page = new Page;
  page->parentPanel = section;
  auto* layout = new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);
  page->CopyToFields(QVariant(), false);
  section->resize(560, 480);
  return FitRows::Made(section);
}

// The hardware section's Ports page: a VM-3E with two more configured ports than it has, long
// labels and a warned type.
FitRows::Made PortTableInSection() {
  return PageInSection<PortSettingsPanel>(
      "PortSettingsPanel",
      "preferredModel = 8368;\ndmx = {\n  universeCount = 2;\n  ports = ( { type = 10; direction = 2; "
      "name = \"Front of house truss, stage left\"; }, { type = 20; direction = 20; channels = ( { mode = 1; "
      "io = 12; }, { mode = 2; io = 3; } ); }, { type = 24; direction = 24; }, { type = 31; direction = 30; "
      "hubID = 4; }, { type = 1; direction = 1; universe = 9; }, { type = 1; }, { type = 22; }, { type = 1; }, "
      "{ type = 21; }, { type = 23; direction = 23; portID = 7; } );\n};\n");
}

// A configuration page showing the file's text as if it had just arrived.
template <typename Panel>
FitRows::Made ConfigPage(const QByteArray& file) {
  auto* panel = new Panel;
  panel->config = LibConfig::ParseText<ShowConfig>(file, panel->path).tree;
  panel->configBackup = LibConfig::ParseText<ShowConfig>(file, panel->path).tree;
  panel->CopyToFields(QVariant(), false);
  return FitRows::Made(panel);
}

// An editor as the editor window shows it: hidden, then shown with its window (its lists show
// with it).
FitRows::Made Editor(VSEditorPanel* panel) {
  panel->setVisible(false);
  return FitRows::Made(panel);
}

// Every editor at the window sizes of the table and on a large screen.
QList<QSize> EditorSizes() { return FitRows::Sizes() << QSize(1600, 1000); }

// The cue editor in its tall or its wide layout.
FitRows::Made CueEditor(bool tall) {
  // The layout is the stored one: without a store every row would be the tall one.
  if (!PreferencesModule::Preferences()) PreferencesModule::Initialize(QStringLiteral("VestroStudioFitTest"));
  PreferencesModule::Preferences()->SetIntegerValue(QStringLiteral("CueListOrientation"), tall ? 0 : 1);
  auto* panel = new CuesEditorPanel(true);
  if (panel->tallLayout() != tall) QTest::qFail("the editor is not in the stored layout", __FILE__, __LINE__);
  return Editor(panel);
}

// The Capture tab of a cue stack (or of a zone's presets) of the running show, filled from a record
// of the type given; `touched` shows the save warning. Without `active` the show is another one.
FitRows::Made CaptureTab(bool cueIdiom, qint64 type, bool touched, bool active = true) {
  static NullEditorWindow window;
  // The controller outlives every row: a panel going tells it to forget its requests.
  static Vestro* const vestro = [] {
    auto* device = new Vestro;
    device->activeEditorWindow = &window;
    return device;
  }();
  const auto config = LibConfig::ParseText<ShowConfig>(
                          "dmx = { channelCount = 512; playbackCount = 4; };\n", QStringLiteral("/show.cfg"))
                          .tree;
  auto* panel = new CueCapturePanel(cueIdiom, vestro, active ? &window : nullptr, config,
                                    QStringLiteral("Main stage, act one"));
  auto cue = std::make_shared<CueResource>(type == CueResource::kPreset ? 7 : 1250);
  cue->type = type;
  cue->streamDuration = 3620;
  cue->SetStringValue(cue->StringValue());
  panel->CopyToFields(cue, false);
  panel->ChangeTouchedState(touched, false);
  return InEditorArea(panel);
}

// A loaded service plugin with long texts and a settings definition, as the plugin editors show it.
std::shared_ptr<PluginResource> FitPlugin() {
  static NullEditorWindow window;
  auto plugin = std::make_shared<PluginResource>(window);
  plugin->name = QStringLiteral("WeatherForecastForStations");
  plugin->ReadMeta(
      R"({"version":"1.2.0 beta","date":"2024-05-01","author":"Ada Lovelace","email":"ada@example.com",)"
      R"("web":"https://example.com/plugins/weather","brief":"Shows the forecast of a city on the stations",)"
      R"("description":"Fetches the forecast every hour and shows it with the temperature and the wind.",)"
      R"("service":true,"class":"WeatherForecastService","settings":[{"name":"Connection","type":"section"},)"
      R"({"name":"City","type":"text","key":"city"},{"name":"Hours ahead","type":"number","key":"hours"}]})");
  plugin->code = QStringLiteral("function forecast(city) {\n  return fetch(city);\n}\n");
  plugin->valid = true;
  return plugin;
}

std::shared_ptr<TimerResource> FitTimer() {
  auto timer = std::make_shared<TimerResource>();
  timer->resID = 3;
  timer->name = QStringLiteral("Lobby lights at sunset");
  timer->timerType = 1;
  timer->time = 15 * 60;
  timer->dayType = 1;
  return timer;
}

// A trigger of the kind with a long name and an open note, as its properties panel shows it.
template <typename Panel, typename Record>
FitRows::Made FitTrigger(qint64 id, const std::function<void(Record&)>& more = {}) {
  auto* panel = new Panel;
  auto trigger = std::make_shared<Record>();
  trigger->resID = id;
  trigger->valid = true;
  trigger->name = QStringLiteral("Lighting desk go button, stage left");
  trigger->note = QStringLiteral("Wired by the crew");
  trigger->action = QStringLiteral("Playback 1; Cue 1 Go");
  if (more) more(*trigger);
  panel->CopyToFields(trigger, false);
  return InEditorArea(panel);
}

std::shared_ptr<StationResource> FitStation() {
  auto station = std::make_shared<StationResource>();
  station->resID = 0;
  station->setName(QStringLiteral("Wall panel by the main entrance"));
  station->setStyle(QStringLiteral("Tarbel"));
  station->setDriverID(4);
  station->setButtons(-1);
  station->setContacts(2);
  station->setOutputs(1);
  station->setPorts(1);
  station->setHasPages(true);
  return station;
}
}  // namespace

class EditorFitTest : public QObject {
  Q_OBJECT
  // The program fits every window it shows to its screen (its application object installs this);
  // the panels here stand in windows of their own.
  WindowScreenFit::Filter mScreenFit{nullptr};

 private slots:
  // The help icons beside the captions find their texts.
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }

  void fits_data() {
    FitRows::Columns();
    // Editors
    FitRows::Add(
        "cue-editor-tall", [] { return CueEditor(true); }, EditorSizes());
    FitRows::Add(
        "cue-editor-wide", [] { return CueEditor(false); }, EditorSizes());
    FitRows::Add(
        "rules-editor", [] { return Editor(new RulesEditorPanel); }, EditorSizes());
    FitRows::Add(
        "timers-editor", [] { return Editor(new TimersEditorPanel); }, EditorSizes());
    FitRows::Add(
        "stations-editor", [] { return Editor(new StationsEditorPanel); }, EditorSizes());
    FitRows::Add(
        "layout-editor", [] { return FitRows::Made(new LayoutEditorPanel); }, EditorSizes());
    FitRows::Add(
        "plugins-editor", [] { return FitRows::Made(new PluginsEditorPanel); }, EditorSizes());
    // The plugin editors in the page's panel area.
    FitRows::Add("plugin-meta-editor", [] {
      auto* panel = new PluginMetaEditorPanel;
      panel->CopyToFields(QVariant::fromValue(FitPlugin()), false);
      panel->resize(580, 400);
      return FitRows::Made(panel);
    });
    // The Overview as the page shows it: laid out with nothing chosen, then given the plugin.
    FitRows::Add("plugin-overview", [] {
      auto* panel = new PluginOverviewPanel;
      panel->resize(580, 400);
      panel->show();
      if (!EventLoopWait::WindowExposed(panel)) QTest::qFail("the card was not shown", __FILE__, __LINE__);
      WindowFit::Settle(*panel);
      panel->CopyToFields(QVariant::fromValue(FitPlugin()), false);
      return FitRows::Made(panel);
    });
    FitRows::Add("plugin-code", [] {
      auto* panel = new PluginCodePanel;
      panel->CopyToFields(QVariant::fromValue(FitPlugin()), false);
      panel->resize(580, 400);
      return FitRows::Made(panel);
    });
    FitRows::Add(
        "variables-editor",
        [] {
          return ConfigPage<VariablesEditorPanel>(
              "variables = ( { name = \"HouseLightsLevelForTheSecondAct\"; value = \"A rather long default value\"; },"
              " { name = \"Keep\"; value = \"\"; non-volatile = true; } );");
        },
        EditorSizes());
    FitRows::Add(
        "zone-list", [] { return FitRows::Made(new ZoneListPanel); }, EditorSizes());
    FitRows::Add(
        "presets-placeholder", [] { return FitRows::Made(new PresetsListPanel); }, EditorSizes());
    FitRows::Add(
        "notes-editor",
        [] {
          return ConfigPage<DescriptionEditorPanel>(
              "description = \"Act 1: house lights at half\\x0AAct 2: a very long line of notes that runs on past the "
              "width of the area so that it wraps\";");
        },
        EditorSizes());
    FitRows::Add(
        "dmx-triggers-editor", [] { return Editor(new DMXTriggersEditorPanel); }, EditorSizes());
    FitRows::Add(
        "midi-editor", [] { return Editor(new MIDIEditorPanel); }, EditorSizes());
    FitRows::Add(
        "serial-editor", [] { return Editor(new SerialEditorPanel); }, EditorSizes());
    FitRows::Add(
        "timecode-editor", [] { return Editor(new TimecodeEditorPanel); }, EditorSizes());
    FitRows::Add(
        "controls-editor", [] { return Editor(new ControlsEditorPanel); }, EditorSizes());
    FitRows::Add(
        "macros-editor", [] { return Editor(new MacrosEditorPanel); }, EditorSizes());
    FitRows::Add(
        "groups-editor", [] { return Editor(new GroupsEditorPanel); }, EditorSizes());
    // The cue stack sheets, with a long name.
    FitRows::Add("delete-cue-stack", [] {
      return FitRows::Made(new DeleteCueStackWindow(true, QStringLiteral("Main stage, act one"), nullptr));
    });
    FitRows::Add("rename-cue-stack", [] {
      return FitRows::Made(new RenameCueStackWindow(false, QStringLiteral("Main stage, act one"), nullptr));
    });
    // Property panels
    FitRows::Add(
        "cue-properties",
        [] {
          auto* panel = new CuePropertiesPanel(true, nullptr);
          auto cue = std::make_shared<CueResource>(250);
          cue->name = QStringLiteral("House to half, stage wash up");
          cue->SetStringValue(cue->StringValue());
          panel->CopyToFields(cue, false);
          return InEditorArea(panel);
        },
        EditorSizes());
    // The Capture tab: a cue's snapshot with the save warning, a stream cue's Stream page, a zone
    // preset's snapshot, and another show than the running one.
    FitRows::Add(
        "cue-capture-snapshot", [] { return CaptureTab(true, CueResource::kCue, true); }, EditorSizes());
    FitRows::Add(
        "cue-capture-stream", [] { return CaptureTab(true, CueResource::kStreamCue, false); }, EditorSizes());
    FitRows::Add("preset-capture", [] { return CaptureTab(false, CueResource::kPreset, false); });
    FitRows::Add("cue-capture-offline", [] { return CaptureTab(true, CueResource::kCue, false, false); });
    // The Zone Settings tab with a zone's record as loaded.
    FitRows::Add(
        "cue-zone-settings",
        [] {
          static NullEditorWindow window;
          auto* panel = new CueZonePanel(&window, QStringLiteral("Stage"));
          panel->PanelDidOpen();
          auto zone = std::make_shared<ZoneResource>(0);
          for (int channel = 0; channel < 40; channel += 3) zone->mask[channel / 8] |= char(0x80 >> (channel % 8));
          zone->SetStringValue(zone->StringValue());
          panel->FILE_ReceiveObjectData(QVariant::fromValue(std::static_pointer_cast<Resource>(zone)), QVariant());
          return InEditorArea(panel);
        },
        EditorSizes());
    // A stream cue's longer fade caption, an open note and a rule row.
    FitRows::Add(
        "stream-cue-properties",
        [] {
          if (!CuePropertiesPanel::RuleViews()) CuePropertiesPanel::RuleViews() = &CueRuleView::Make;
          auto* panel = new CuePropertiesPanel(true, nullptr);
          auto cue = std::make_shared<CueResource>(300);
          cue->type = CueResource::kStreamCue;
          cue->name = QStringLiteral("Walk-in music and house lights");
          cue->note = QStringLiteral("Starts when the doors open");
          cue->rules = {CuePropertiesPanel::NewRuleText()};
          cue->SetStringValue(cue->StringValue());
          panel->CopyToFields(cue, false);
          return InEditorArea(panel);
        },
        EditorSizes());
    FitRows::Add("rule-properties", [] {
      auto* panel = new RulePropertiesPanel;
      auto rule = std::make_shared<RuleResource>(4);
      rule->name = QStringLiteral("Doors open");
      panel->CopyToFields(rule, false);
      return InEditorArea(panel);
    });
    // A macro with a long name, a script, a note and both flags.
    FitRows::Add(
        "macro-properties",
        [] {
          auto* panel = new MacroPropertiesPanel;
          auto macro = std::make_shared<MacroResource>(12);
          macro->name = QStringLiteral("Interval with a long name for the house lights");
          macro->action = QStringLiteral("Playback 1 Cue 5 Go\nChannel 1-12 @ 50");
          macro->note = QStringLiteral("Checked at the last rehearsal");
          macro->enabled = true;
          macro->showInMenu = 1;
          panel->CopyToFields(macro, false);
          return InEditorArea(panel);
        },
        EditorSizes());
    FitRows::Add(
        "group-properties",
        [] {
          auto* panel = new GroupPropertiesPanel;
          auto group = std::make_shared<GroupResource>(3);
          group->name = QStringLiteral("Movers stage left and right");
          group->setMask(QByteArray(50, char(0xAA)));
          panel->CopyToFields(group, false);
          return InEditorArea(panel);
        },
        EditorSizes());
    FitRows::Add("timer-header", [] {
      auto* panel = new TimerPanelHeader;
      panel->CopyToFields(FitTimer(), false);
      return InEditorArea(panel);
    });
    FitRows::Add("timer-time", [] {
      auto* panel = new TimerPanelTime;
      panel->CopyToFields(FitTimer(), false);
      return InEditorArea(panel);
    });
    FitRows::Add("timer-date", [] {
      auto* panel = new TimerPanelDate;
      panel->CopyToFields(FitTimer(), false);
      return InEditorArea(panel);
    });
    FitRows::Add("station-properties", [] {
      auto* panel = new StationPropertiesPanel(nullptr, nullptr);
      panel->CopyToFields(FitStation(), false);
      return InEditorArea(panel);
    });
    FitRows::Add(
        "page-properties",
        [] {
          auto* panel = new PagePropertiesPanel(nullptr, nullptr, nullptr, QString());
          auto page = std::make_shared<PageResource>();
          page->resID = 1;
          page->name = QStringLiteral("Main");
          page->pin = QStringLiteral("1234");
          page->rules = {PagePropertiesPanel::NewRuleText()};
          panel->CopyToFields(page, false);
          return InEditorArea(panel);
        },
        EditorSizes());
    FitRows::Add(
        "button-properties",
        [] {
          auto* panel = new TriggerPropertiesPanel(nullptr, nullptr, QString());
          auto button = std::make_shared<TriggerResource>(1);
          button->resType = TriggerResource::kButton;
          button->name = QStringLiteral("House lights to half");
          panel->CopyToFields(button, false);
          return InEditorArea(panel);
        },
        EditorSizes());
    // A button of station 0 that can be renumbered: every row, an open note and a rule.
    FitRows::Add(
        "button-properties-full",
        [] {
          auto* panel = new TriggerPropertiesPanel(nullptr, nullptr, QString());
          auto button = std::make_shared<TriggerResource>(5);
          button->resType = TriggerResource::kButton;
          button->name = QStringLiteral("House lights to half");
          button->note = QStringLiteral("By the stage door");
          button->rules = {*TriggerPanelTexts::NewWheneverRule(TriggerResource::kButton)};
          panel->resID = 5;
          panel->stationID = 0;
          panel->allowButtonRenumber = true;
          panel->CopyToFields(button, false);
          return InEditorArea(panel);
        },
        EditorSizes());
    FitRows::Add("port-properties", [] {
      auto* panel = new PortPropertiesPanel;
      auto port = std::make_shared<PortResource>(1);
      port->name = QStringLiteral("Projector control line in the booth");
      panel->CopyToFields(port, false);
      return InEditorArea(panel);
    });
    FitRows::Add("output-properties", [] {
      auto* panel = new OutputPropertiesPanel;
      auto output = std::make_shared<OutputResource>(1);
      output->name = QStringLiteral("Haze machine, stage left");
      panel->CopyToFields(output, false);
      return InEditorArea(panel);
    });
    // The settings sections' pages as their section's scrolling area shows them.
    FitRows::Add("touchscreen-page", [] { return InEditorArea(new TouchscreenEditorPanel); });
    FitRows::Add("talvic-page", [] { return InEditorArea(new ConsoleSettingsPanel(ConsoleSettingsPanel::kTalvic)); });
    FitRows::Add("javascript-page",
                 [] { return InEditorArea(new ConsoleSettingsPanel(ConsoleSettingsPanel::kJavaScript)); });
    FitRows::Add("indicators-page", [] { return InEditorArea(new StationEditorPanel); });
    FitRows::Add("port-table", [] { return PortTableInSection(); });
    // The DMX section's Universe Patch: its headings over the drawn columns, a long name and a
    // universe fed and sent on.
    FitRows::Add("universe-patch", [] {
      return PageInSection<DMXUniversesEditorPanel>(
          "DMXUniversesEditorPanel",
          "dmx = { universeCount = 2; channelCount = 1024; universes = ( { name = \"Stage left and right wash "
          "over the orchestra pit\"; channels = 512; }, { name = \"Truss\"; channels = 512; } ); };\n");
    });
    // The DMX trigger of each type, with its own rows.
    for (const qint64 mode : {DMXTrigResource::kRange, DMXTrigResource::kSubmaster, DMXTrigResource::kChange}) {
      FitRows::Add(QStringLiteral("dmx-trigger-properties-type%1").arg(mode), [mode] {
        auto* panel = new DMXTriggersPropertiesPanel;
        auto trigger = std::make_shared<DMXTrigResource>();
        trigger->resID = 1;
        trigger->valid = true;
        trigger->mode = mode;
        trigger->name = QStringLiteral("Lighting desk fader, stage left");
        trigger->note = QStringLiteral("Wired by the crew");
        trigger->action = QStringLiteral("Playback 1; Cue 1 Go");
        panel->CopyToFields(trigger, false);
        return InEditorArea(panel);
      });
    }
    FitRows::Add("midi-properties", [] { return FitTrigger<MIDIPropertiesPanel, MIDIResource>(1); });
    FitRows::Add("serial-properties", [] {
      return FitTrigger<SerialPropertiesPanel, SerialResource>(
          1, [](SerialResource& t) { t.search = QStringLiteral("GO STAGE LEFT"); });
    });
    FitRows::Add("timecode-properties", [] { return FitTrigger<TimecodePropertiesPanel, TimecodeResource>(1020304); });
  }
  void fits() { FitRows::Check(); }

  // The rule rows of a cue at the narrowest its details go: every part the rule view draws lies
  // inside the view (a menu that cannot show its whole label shows its start and "…").
  void ruleRowsFit_data() {
    QTest::addColumn<qreal>("points");
    for (const qreal points : FitRows::PointSizes())
      QTest::newRow(qPrintable(QStringLiteral("%1pt").arg(points))) << points;
  }
  void ruleRowsFit() {
    QFETCH(qreal, points);
    const WindowFit::ScopedFontSize font(points);
    if (!CuePropertiesPanel::RuleViews()) CuePropertiesPanel::RuleViews() = &CueRuleView::Make;
    auto panel = std::make_unique<CuePropertiesPanel>(true, nullptr);
    auto cue = std::make_shared<CueResource>(250);
    cue->rules = {CuePropertiesPanel::NewRuleText()};
    cue->SetStringValue(cue->StringValue());
    panel->CopyToFields(cue, false);
    panel->show();
    QCoreApplication::processEvents();
    panel->resize(panel->minimumSizeHint().width(), panel->sizeHint().height());
    QCoreApplication::processEvents();
    auto* view = qobject_cast<VSRuleView*>(panel->RuleRowView(1));
    QVERIFY(view);
    WindowFit::SavePicture(*panel, QStringLiteral("fit-cue-rule-rows-%1pt").arg(points));
    const QList<VSRuleView::Part>& parts = view->parts();
    for (const VSRuleView::Part& part : parts) {
      QVERIFY2(view->rect().contains(part->Bounds()), qPrintable(QStringLiteral("a part at %1 wide %2 in a view %3 wide")
                                                                     .arg(part->x)
                                                                     .arg(part->width)
                                                                     .arg(view->width())));
      // The event row, "Whenever This Cue Is Executed", is never cut.
      if (part->y == parts.first()->y) QCOMPARE(part->width, part->NaturalWidth());
    }
  }
};

VS_TEST(EditorFitTest)
#include "EditorFit_test.moc"
