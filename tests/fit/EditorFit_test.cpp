// The fit table of the show editor's editors and property panels: each editor as the editor window
// holds it, and each property panel in the scrolling area its editor shows it in, at 800×600 and
// at its own size, with a 10 and a 12 point font, in the light and the dark palette.
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueRuleView.h"
#include "CueStackDialogs.h"
#include "CuesEditorPanel.h"
#include "FitRows.h"
#include "GroupPropertiesPanel.h"
#include "GroupsEditorPanel.h"
#include "HelpExtensions.h"
#include "LayoutEditorPanel.h"
#include "MacroPropertiesPanel.h"
#include "MacrosEditorPanel.h"
#include "OutputPropertiesPanel.h"
#include "PagePropertiesPanel.h"
#include "PageResource.h"
#include "PortPropertiesPanel.h"
#include "PreferencesModule.h"
#include "RulePropertiesPanel.h"
#include "RulesEditorPanel.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationsEditorPanel.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TimerPanelDate.h"
#include "TimerPanelHeader.h"
#include "TimerPanelTime.h"
#include "TimerResource.h"
#include "TimersEditorPanel.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerPropertiesPanelTexts.h"
#include "TriggerResource.h"
#include "lists/VSPageMenu.h"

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
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences())
    prefs->SetIntegerValue(QStringLiteral("CueListOrientation"), tall ? 0 : 1);
  return Editor(new CuesEditorPanel(true));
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
  }
  void fits() { FitRows::Check(); }
};

VS_TEST(EditorFitTest)
#include "EditorFit_test.moc"
