#include "LeaveDrivers.h"

#include <QFormLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QWebEnginePage>

#include "../editors/cues/CueEditorTestSupport.h"
#include "../editors/dmx/DMXTestSupport.h"
#include "../editors/functions/FunctionsEditorTestSupport.h"
#include "../editors/lists/AllListEditors.h"
#include "../editors/stations/StationsEditorTestSupport.h"
#include "../editors/variables/VariablesEditorTestSupport.h"
#include "../editors/zones/ZoneTestSupport.h"
#include "../plugins/PluginsTestSupport.h"
#include "CuePropertiesPanel.h"
#include "CuesEditorPanel.h"
#include "DMXEditorPanel.h"
#include "DMXUniverseDetailsWindow.h"
#include "DMXUniversesEditorPanel.h"
#include "DescriptionEditorPanel.h"
#include "DialogPresenter.h"
#include "EventLoopWait.h"
#include "FileBrowserPanel.h"
#include "FunctionsEditorPanel.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "LibConfigRead.h"
#include "ListEditorPanel.h"
#include "LocationEditorPanel.h"
#include "PluginResource.h"
#include "PluginSettingsPanel.h"
#include "PluginsEditorPanel.h"
#include "PresetsListPanel.h"
#include "RecordingPresenter.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationsEditorPanel.h"
#include "StatusEditorPanel.h"
#include "TouchscreenEditorPanel.h"
#include "VariablesEditorPanel.h"
#include "WebPageScript.h"
#include "ZoneListPanel.h"
#include "ZoneResource.h"
#include "base/RecordNumberField.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "lists/VSFileBrowserListBox.h"
#include "lists/VSResourceListBox.h"
#include "panels/ConfigSectionPanel.h"
#include "popovers/NewCueStackWindow.h"
#include "web/LiveWebViewPanel.h"
#include "WebLibViewer.h"

namespace {
// Presses a button as the user does.
bool LeaveDriversPress(QWidget* button) {
  if (!button || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

// Clicks the row of a list editor's record, as the user chooses it, and waits until the page shows
// the record named so.
bool LeaveDriversChooseRecord(const TriggersEditorTest::Editor& editor, ListEditorPanel* panel, qint64 id,
                              const QString& name) {
  VSResourceListBox* list = panel->ObjectList();
  const qint64 row = list->RowWithID(id, QString(), list->recordType);
  if (row < 0) return false;
  ListEditorTest::Show::SelectRow(panel, row);
  return EventLoopWait::Until([&] { return editor.nameField(panel)->mText() == name; }, 5000);
}

// A list editor: record 3 "Door" renamed "Dormer"; refused, numbered 123456789; record 4 "Hall"
// is the other one.
LeaveDriver LeaveDriversListEditor(const ListEditorTest::ListEditor& list) {
  const TriggersEditorTest::Editor editor = list.editor;
  LeaveDriver driver;
  driver.item = list.section + u'/' + editor.item;
  driver.files = {{editor.Path(3), editor.file(3, QStringLiteral("Door"))},
                  {editor.Path(4), editor.file(4, QStringLiteral("Hall"))}};
  driver.file = editor.Path(3);
  driver.ready = [editor](VSEditorPanel* page) {
    auto* panel = dynamic_cast<ListEditorPanel*>(page);
    return panel && ListEditorTest::Show::Loaded(panel, 2) &&
           LeaveDriversChooseRecord(editor, panel, 3, QStringLiteral("Door"));
  };
  driver.other = [editor](VSEditorPanel* page) {
    auto* panel = static_cast<ListEditorPanel*>(page);
    VSResourceListBox* list = panel->ObjectList();
    const qint64 row = list->RowWithID(4, QString(), list->recordType);
    if (row < 0) return false;
    ListEditorTest::Show::SelectRow(panel, row);
    return EventLoopWait::Until([&] { return panel->shownRecord() && panel->shownRecord()->resID == 4; }, 5000);
  };
  // "Hall" renamed "Hallway", and back.
  driver.typeOther = [editor](VSEditorPanel* page) {
    auto* panel = static_cast<ListEditorPanel*>(page);
    SuperTextField* name = editor.nameField(panel);
    const QString other = name->mText() == QLatin1String("Hallway") ? QStringLiteral("Hall") : QStringLiteral("Hallway");
    ListEditorTest::Retype(name, other);
    QTest::keyClick(name, Qt::Key_Tab);
    return panel->HasPendingEdits();
  };
  driver.revert = [](VSEditorPanel* page) { return LeaveDriversPress(static_cast<ListEditorPanel*>(page)->RevertButton()); };
  driver.storeRefusal = QStringLiteral("%1 3 could not be stored.").arg(editor.word);
  driver.storeUnanswered = QStringLiteral("%1 3 may not have been stored.").arg(editor.word);
  // Every list editor is the same page: the first tries its kept edits with a controller that
  // does not answer.
  driver.keptSilence = editor.item == QLatin1String("Macros");
  driver.type = [editor](VSEditorPanel* page) {
    auto* panel = static_cast<ListEditorPanel*>(page);
    SuperTextField* name = editor.nameField(panel);
    ListEditorTest::Retype(name, QStringLiteral("Dormer"));
    QTest::keyClick(name, Qt::Key_Tab);
    return panel->HasPendingEdits();
  };
  driver.shows = [editor](VSEditorPanel* page) {
    auto* panel = static_cast<ListEditorPanel*>(page);
    return editor.nameField(panel)->mText() == QLatin1String("Dormer") && panel->HasPendingEdits();
  };
  driver.holds = [editor](const QByteArray& file) { return editor.storedName(file) == QLatin1String("Dormer"); };
  driver.apply = [](VSEditorPanel* page) { return LeaveDriversPress(static_cast<ListEditorPanel*>(page)->ApplyButton()); };
  // A timecode event is numbered by its time, which has no number to refuse.
  if (editor.item == QLatin1String("Timecode")) return driver;
  driver.typeRefused = [](VSEditorPanel* page) {
    auto* number = page->findChild<RecordNumberField*>();
    if (!number) return false;
    ListEditorTest::Retype(number, QStringLiteral("123456789"));
    QTest::keyClick(number, Qt::Key_Tab);
    return true;
  };
  driver.showsRefused = [shows = driver.shows](VSEditorPanel* page) {
    auto* number = page->findChild<RecordNumberField*>();
    return number && number->text() == QLatin1String("123456789") && shows(page);
  };
  driver.mend = [](VSEditorPanel* page) {
    auto* number = page->findChild<RecordNumberField*>();
    ListEditorTest::Retype(number, QStringLiteral("3"));
    QTest::keyClick(number, Qt::Key_Tab);
    return number->text() == QLatin1String("3");
  };
  driver.refusal = QStringLiteral("“123456789” cannot be a %1 number.").arg(editor.word);
  return driver;
}

// Variables: "Level" added with the default value 7; refused, a name left empty in its cell.
LeaveDriver LeaveDriversVariables() {
  LeaveDriver driver;
  driver.item = QStringLiteral("RESOURCES/Variables");
  driver.file = QStringLiteral("variables.cfg");
  driver.ready = [](VSEditorPanel* page) {
    auto* panel = dynamic_cast<VariablesEditorPanel*>(page);
    return panel && EventLoopWait::Until([&] { return panel->config != nullptr; }, 10000);
  };
  driver.type = [](VSEditorPanel* page) {
    auto* panel = static_cast<VariablesEditorPanel*>(page);
    return VariablesTest::AddVariableAsUser(panel, QStringLiteral("Level"), QStringLiteral("7"), true) &&
           panel->HasPendingEdits();
  };
  driver.shows = [](VSEditorPanel* page) {
    auto* panel = static_cast<VariablesEditorPanel*>(page);
    return VariablesTest::RowOf(panel, QStringLiteral("Level")) >= 0 && panel->HasPendingEdits();
  };
  driver.holds = [](const QByteArray& file) { return VariablesTest::StoredVariables(file) == QLatin1String("Level=7"); };
  driver.apply = [](VSEditorPanel* page) {
    return LeaveDriversPress(static_cast<VariablesEditorPanel*>(page)->applyButton());
  };
  driver.typeRefused = [](VSEditorPanel* page) {
    auto* panel = static_cast<VariablesEditorPanel*>(page);
    QTest::mouseClick(panel->newButton(), Qt::LeftButton);
    return EventLoopWait::Until([&] { return panel->cellEditor() != nullptr; }, 2000);
  };
  driver.showsRefused = [](VSEditorPanel* page) {
    auto* panel = static_cast<VariablesEditorPanel*>(page);
    return panel->cellEditor() && panel->cellEditor()->text().isEmpty();
  };
  // The message asks for a name or Escape: Escape takes the new row back, and "Level" stays.
  driver.mend = [](VSEditorPanel* page) {
    auto* panel = static_cast<VariablesEditorPanel*>(page);
    QLineEdit* cell = panel->cellEditor();
    if (!cell) return false;
    QTest::keyClick(cell, Qt::Key_Escape);
    return EventLoopWait::Until([&] { return panel->cellEditor() == nullptr; }, 2000) &&
           VariablesTest::RowOf(panel, QStringLiteral("Level")) >= 0 && panel->HasPendingEdits();
  };
  driver.refusal = QStringLiteral("The variable has no name.");
  driver.openCell = [](VSEditorPanel* page) {
    auto* panel = static_cast<VariablesEditorPanel*>(page);
    return VariablesTest::AddVariableAsUser(panel, QStringLiteral("Level"), QStringLiteral("7"), false) &&
           panel->cellEditor() != nullptr;
  };
  return driver;
}

// Notes: a line typed into the notes, kept as "description" of "show.cfg".
LeaveDriver LeaveDriversNotes() {
  LeaveDriver driver;
  driver.item = QStringLiteral("SETTINGS/Notes");
  driver.file = QStringLiteral("show.cfg");
  driver.ready = [](VSEditorPanel* page) {
    auto* panel = dynamic_cast<DescriptionEditorPanel*>(page);
    return panel && EventLoopWait::Until([&] { return panel->config != nullptr; }, 10000);
  };
  driver.type = [](VSEditorPanel* page) {
    auto* panel = static_cast<DescriptionEditorPanel*>(page);
    panel->descriptionField()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(panel->descriptionField(), QStringLiteral("Fog at the interval."));
    return panel->HasPendingEdits();
  };
  driver.shows = [](VSEditorPanel* page) {
    auto* panel = static_cast<DescriptionEditorPanel*>(page);
    return panel->descriptionField()->mText() == QLatin1String("Fog at the interval.") && panel->HasPendingEdits();
  };
  driver.holds = [](const QByteArray& file) {
    return LibConfigRead(file).Text("description") == QLatin1String("Fog at the interval.");
  };
  driver.apply = [](VSEditorPanel* page) {
    return LeaveDriversPress(static_cast<DescriptionEditorPanel*>(page)->applyButton());
  };
  return driver;
}

// Clicks a row of a list as the user does.
void LeaveDriversClickRow(SuperListBox* list, qint64 row, int column = 0) {
  list->setFocus(Qt::MouseFocusReason);
  list->scrollToItem(list->topLevelItem(int(row)));
  const QRect cell = list->visualRect(list->model()->index(int(row), column));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// Types over a field's whole text, as the user does.
void LeaveDriversRetype(QWidget* field, const QString& text) {
  field->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, text);
}

// The dialog presenter of the table answers the next question with `answer`.
void LeaveDriversAnswerNext(DialogPresenter::Button answer) {
  if (auto* presenter = dynamic_cast<RecordingPresenter*>(DialogPresenter::Current())) presenter->answers << answer;
}

// A section over "show.cfg": waits for its file, then for the page of its list's row to show.
template <typename Section, typename Page>
std::function<bool(VSEditorPanel*)> LeaveDriversSectionPage(qint64 row) {
  return [row](VSEditorPanel* page) {
    auto* section = dynamic_cast<Section*>(page);
    if (!section || !EventLoopWait::Until([&] { return section->config != nullptr; }, 10000)) return false;
    LeaveDriversClickRow(section->SettingListBox(), row);
    return EventLoopWait::Until([&] { return dynamic_cast<Page*>(section->currentPage()) != nullptr; }, 5000);
  };
}
template <typename Page>
Page* LeaveDriversPageOf(VSEditorPanel* section) {
  return dynamic_cast<Page*>(static_cast<ConfigSectionPanel*>(section)->currentPage());
}

// General: the latitude typed on the Location page; refused, one beyond 90°.
LeaveDriver LeaveDriversGeneral() {
  LeaveDriver driver;
  driver.item = QStringLiteral("SETTINGS/General");
  driver.file = QStringLiteral("show.cfg");
  driver.ready = LeaveDriversSectionPage<GeneralEditorPanel, LocationEditorPanel>(GeneralEditorPanel::kLocationRow);
  const auto latitude = [](VSEditorPanel* page) {
    return LeaveDriversPageOf<LocationEditorPanel>(page)->row(LocationEditorPanel::kLatitude).decimal;
  };
  driver.type = [latitude](VSEditorPanel* page) {
    LeaveDriversRetype(latitude(page), QStringLiteral("-45.25"));
    return page->HasPendingEdits();
  };
  driver.shows = [latitude](VSEditorPanel* page) {
    return latitude(page)->mText() == QLatin1String("-45.25") && page->HasPendingEdits();
  };
  driver.holds = [](const QByteArray& file) {
    double value = 0;
    return LibConfigRead(file).config.lookupValue("astro.latitude", value) && value == -45.25;
  };
  driver.apply = [](VSEditorPanel* page) { return LeaveDriversPress(static_cast<ConfigSectionPanel*>(page)->ApplyButton()); };
  driver.typeRefused = [latitude](VSEditorPanel* page) {
    LeaveDriversRetype(latitude(page), QStringLiteral("95"));
    return page->HasPendingEdits();
  };
  driver.showsRefused = [latitude](VSEditorPanel* page) {
    return latitude(page)->mText() == QLatin1String("95") && page->HasPendingEdits();
  };
  driver.mend = [latitude](VSEditorPanel* page) {
    LeaveDriversRetype(latitude(page), QStringLiteral("-45.25"));
    return latitude(page)->mText() == QLatin1String("-45.25");
  };
  driver.refusal = QStringLiteral("The latitude must lie between");
  return driver;
}

// Hardware: a touchscreen model whose Shows menu is given a PIN; refused, the PIN taken away
// while it is still required.
LeaveDriver LeaveDriversHardware() {
  using Touch = TouchscreenEditorPanel;
  LeaveDriver driver;
  driver.item = QStringLiteral("SETTINGS/Hardware");
  driver.showConfig = "name = \"Demo\";\npreferredModel = 8256;\nlcd = {\n  backlight = 200;\n};\n";
  driver.file = QStringLiteral("show.cfg");
  driver.ready = LeaveDriversSectionPage<HardwareEditorPanel, Touch>(HardwareEditorPanel::kDisplayRow);
  const auto pin = [](VSEditorPanel* page) { return LeaveDriversPageOf<Touch>(page)->PINField(Touch::kMenuShows); };
  driver.type = [pin](VSEditorPanel* page) {
    QTest::mouseClick(LeaveDriversPageOf<Touch>(page)->PINCheckmark(Touch::kMenuShows), Qt::LeftButton);
    LeaveDriversRetype(pin(page), QStringLiteral("123456"));
    return page->HasPendingEdits();
  };
  driver.shows = [pin](VSEditorPanel* page) {
    return pin(page)->mText() == QLatin1String("123456") && page->HasPendingEdits();
  };
  driver.holds = [](const QByteArray& file) {
    return LibConfigRead(file).Text("lcd.showsPIN") == QLatin1String("123456");
  };
  driver.apply = [](VSEditorPanel* page) { return LeaveDriversPress(static_cast<ConfigSectionPanel*>(page)->ApplyButton()); };
  driver.typeRefused = [pin](VSEditorPanel* page) {
    pin(page)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(pin(page), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pin(page), Qt::Key_Backspace);
    return pin(page)->mText().isEmpty();
  };
  driver.showsRefused = [pin](VSEditorPanel* page) {
    return pin(page)->mText().isEmpty() && LeaveDriversPageOf<Touch>(page)->PINCheckmark(Touch::kMenuShows)->selected() &&
           page->HasPendingEdits();
  };
  driver.mend = [pin](VSEditorPanel* page) {
    LeaveDriversRetype(pin(page), QStringLiteral("123456"));
    return pin(page)->mText() == QLatin1String("123456");
  };
  driver.refusal = QStringLiteral("The main menu's Shows requires a PIN");
  return driver;
}

// DMX: the first universe renamed in its details popover; left open, the popover is the open editor.
LeaveDriver LeaveDriversDMX() {
  LeaveDriver driver;
  driver.item = QStringLiteral("SETTINGS/DMX");
  driver.showConfig =
      "name = \"Demo\";\npreferredModel = 0;\ndmx = {\n  universeCount = 1;\n  channelCount = 512;\n"
      "  universes = ( { name = \"Stage\"; channels = 512; rx_protocol = 0; tx_protocol = 0; } );\n};\n";
  driver.file = QStringLiteral("show.cfg");
  driver.ready = [](VSEditorPanel* page) {
    auto* panel = dynamic_cast<DMXEditorPanel*>(page);
    return panel && EventLoopWait::Until([&] { return panel->config != nullptr; }, 10000) &&
           DMXTest::Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
  };
  // Opens the first universe's popover with Return and types the name; the popover stays open.
  const auto typeName = [](VSEditorPanel* page) -> DMXUniverseDetailsWindow* {
    auto* universes = dynamic_cast<DMXUniversesEditorPanel*>(static_cast<DMXEditorPanel*>(page)->currentPage());
    if (!universes) return nullptr;
    LeaveDriversClickRow(universes->UniverseList(), 0);
    QTest::keyClick(universes->UniverseList(), Qt::Key_Return);
    DMXUniverseDetailsWindow* popover = nullptr;
    if (!EventLoopWait::Until([&] { return (popover = page->window()->findChild<DMXUniverseDetailsWindow*>()) != nullptr; },
                         5000))
      return nullptr;
    LeaveDriversRetype(popover->NameField(), QStringLiteral("Front"));
    return popover;
  };
  driver.type = [typeName](VSEditorPanel* page) {
    QPointer<DMXUniverseDetailsWindow> popover = typeName(page);
    if (!popover) return false;
    QTest::keyClick(popover, Qt::Key_Escape);
    return EventLoopWait::Until([&] { return popover.isNull(); }, 5000) && page->HasPendingEdits();
  };
  driver.shows = [](VSEditorPanel* page) {
    auto* panel = static_cast<DMXEditorPanel*>(page);
    return panel->config &&
           panel->config->GetStringValue(QStringLiteral("dmx,universes,0,name"), QString()) == QLatin1String("Front") &&
           page->HasPendingEdits();
  };
  driver.holds = [](const QByteArray& file) {
    return LibConfigRead(file).Text("dmx.universes.[0].name") == QLatin1String("Front");
  };
  driver.apply = [](VSEditorPanel* page) { return LeaveDriversPress(static_cast<DMXEditorPanel*>(page)->ApplyButton()); };
  driver.openCell = [typeName](VSEditorPanel* page) { return typeName(page) != nullptr; };
  return driver;
}

// Zones: a zone made with "+" and its name typed into the sheet; it is stored as it is made.
LeaveDriver LeaveDriversZones() {
  LeaveDriver driver;
  driver.item = QStringLiteral("RESOURCES/Zones");
  driver.files = {{QStringLiteral("presets/House/0.zone"), ZoneTest::ZoneFile(0, {1, 2})}};
  driver.storesAsTyped = true;
  driver.file = QStringLiteral("presets/Balcony/0.zone");
  driver.ready = [](VSEditorPanel* page) {
    auto* panel = dynamic_cast<ZoneListPanel*>(page);
    return panel && EventLoopWait::Until(
                        [&] {
                          const qsizetype row = panel->GetRowForZoneName(QStringLiteral("House"));
                          return row >= 0 && !panel->rows().at(row).loading;
                        },
                        10000);
  };
  driver.type = [](VSEditorPanel* page) {
    auto* panel = static_cast<ZoneListPanel*>(page);
    QTest::mouseClick(panel->newButton(), Qt::LeftButton);
    NewCueStackWindow* sheet = nullptr;
    if (!EventLoopWait::Until([&] { return (sheet = panel->window()->findChild<NewCueStackWindow*>()) && sheet->isVisible(); },
                         5000))
      return false;
    QTest::keyClicks(sheet->NameField(), QStringLiteral("Balcony"));
    QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);
    return true;
  };
  driver.shows = [](VSEditorPanel* page) {
    return static_cast<ZoneListPanel*>(page)->GetRowForZoneName(QStringLiteral("Balcony")) >= 0;
  };
  driver.holds = [](const QByteArray& file) {
    ZoneResource zone(0);
    zone.SetStringValue(file);
    return zone.valid;
  };
  return driver;
}

// Presets, while the show has no zone: it says so and stores nothing.
LeaveDriver LeaveDriversPresetsList() {
  LeaveDriver driver;
  driver.item = QStringLiteral("RESOURCES/Presets");
  driver.storesNothing = true;
  driver.ready = [](VSEditorPanel* page) { return dynamic_cast<PresetsListPanel*>(page) != nullptr; };
  driver.type = [](VSEditorPanel* page) {
    page->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(page, QStringLiteral("zone"));
    return true;
  };
  return driver;
}

// A file browser (Sounds, Web Pages): a file deleted after the question; stored as it is done.
LeaveDriver LeaveDriversFileBrowser(const QString& item, const QString& file) {
  LeaveDriver driver;
  driver.item = QStringLiteral("RESOURCES/") + item;
  driver.files = {{file, QByteArray("RIFF old")}};
  driver.storesAsTyped = true;
  driver.file = file;
  driver.ready = [file](VSEditorPanel* page) {
    auto* panel = dynamic_cast<FileBrowserPanel*>(page);
    return panel && EventLoopWait::Until([&] { return panel->ObjectList()->RowWithPath(file) >= 0; }, 10000);
  };
  driver.type = [file](VSEditorPanel* page) {
    auto* panel = static_cast<FileBrowserPanel*>(page);
    VSFileBrowserListBox* list = panel->ObjectList();
    list->setFocus(Qt::MouseFocusReason);
    const QRect cell = list->visualItemRect(list->topLevelItem(int(list->RowWithPath(file))));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    LeaveDriversAnswerNext(DialogPresenter::Button::Action);
    return LeaveDriversPress(panel->DeleteButton());
  };
  driver.shows = [](VSEditorPanel*) { return true; };
  // The file is gone.
  driver.holds = [](const QByteArray& stored) { return stored.isEmpty(); };
  return driver;
}

// The Status page of the running show: its rows looked at, keys typed; it stores nothing.
LeaveDriver LeaveDriversStatus() {
  LeaveDriver driver;
  driver.item = QStringLiteral("LIVE/Status");
  driver.live = true;
  driver.storesNothing = true;
  driver.ready = [](VSEditorPanel* page) { return dynamic_cast<StatusEditorPanel*>(page) != nullptr; };
  driver.type = [](VSEditorPanel* page) {
    for (SuperListBox* list : page->findChildren<SuperListBox*>())
      for (qint64 row = 0; row < list->RowCount(); ++row) LeaveDriversClickRow(list, row);
    page->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(page, QStringLiteral("status"));
    return true;
  };
  return driver;
}

// Stage Layouts of the controller's running show (the web library's page shows nothing else): a
// fixture placed on the stage plan, kept in "stageplan.json".
LeaveDriver LeaveDriversLiveWebView() {
  LeaveDriver driver;
  driver.item = QStringLiteral("RESOURCES/Stage Layouts");
  driver.live = true;
  driver.files = {{QStringLiteral("fixtures/patch.cfg"),
                   "patch = (\n  { fixture = 1; channel = 1; name = \"Key\"; uuid = \"0000ABCD\"; },\n"
                   "  { fixture = 4; channel = 9; name = \"Fill\"; uuid = \"0000ABCD\"; }\n);\n"},
                  {QStringLiteral("fixtures/0000ABCD/profile.json"), R"({"manufacturer":"Acme","name":"Spot 300"})"},
                  {QStringLiteral("stageplan.json"), R"({"version":1,"width":1000,"height":600,"fixtures":[]})"}};
  driver.file = QStringLiteral("stageplan.json");
  const auto page = [](VSEditorPanel* panel) -> QWebEnginePage& {
    return *static_cast<LiveWebViewPanel*>(panel)->WebLibView()->page();
  };
  driver.ready = [page](VSEditorPanel* panel) {
    auto* live = dynamic_cast<LiveWebViewPanel*>(panel);
    return live && EventLoopWait::Until([&] { return !live->WebLibView()->isHidden(); }, 20000) &&
           WebPageScript::WaitFor(page(panel), QStringLiteral("document.body.dataset.route === 'layouts' && "
                                                              "document.querySelector(\"button[aria-label='Place "
                                                              "fixture 4']\") && !document.querySelector('.live-loading')"));
  };
  driver.type = [page](VSEditorPanel* panel) {
    WebPageScript::Evaluate(page(panel),
                            QStringLiteral("document.querySelector(\"button[aria-label='Place fixture 4']\").click()"));
    return EventLoopWait::Until([&] { return panel->touched(); }, 10000);
  };
  driver.shows = [](VSEditorPanel* panel) { return panel->touched(); };
  driver.holds = [](const QByteArray& file) {
    const QJsonArray fixtures = QJsonDocument::fromJson(file).object().value(QStringLiteral("fixtures")).toArray();
    return fixtures.size() == 1 && fixtures.at(0).toObject().value(QStringLiteral("fixture")).toInt() == 4;
  };
  driver.apply = [](VSEditorPanel* panel) {
    return LeaveDriversPress(static_cast<LiveWebViewPanel*>(panel)->ApplyButton());
  };
  return driver;
}

// Cues: the first cue of a stack renamed.
LeaveDriver LeaveDriversCues() {
  LeaveDriver driver;
  driver.item = QStringLiteral("RESOURCES/Cues/Main");
  driver.showConfig = CueEditorTest::kShowConfig;
  driver.files = {{QStringLiteral("cues/Main/1.00.cue"), CueEditorTest::CueFile(100, QStringLiteral("Walk-in"))},
                  {QStringLiteral("cues/Main/2.00.cue"), CueEditorTest::CueFile(200, QStringLiteral("Interval"))}};
  driver.file = QStringLiteral("cues/Main/1.00.cue");
  // Clicks the row of a cue and waits until the page shows it.
  const auto choose = [](CuesEditorPanel* panel, qint64 id, const QString& name) {
    const qint64 row = panel->ObjectList()->RowWithID(id, QString(), 0);
    if (row < 0) return false;
    CueEditorTest::Show::SelectRow(panel, row);
    return EventLoopWait::Until([&] { return panel->PropertiesPanel()->NameField()->mText() == name; }, 5000);
  };
  driver.ready = [choose](VSEditorPanel* page) {
    auto* panel = dynamic_cast<CuesEditorPanel*>(page);
    return panel && CueEditorTest::Show::Loaded(panel, 2) && choose(panel, 100, QStringLiteral("Walk-in"));
  };
  driver.other = [choose](VSEditorPanel* page) {
    return choose(static_cast<CuesEditorPanel*>(page), 200, QStringLiteral("Interval"));
  };
  driver.storeRefusal = QStringLiteral("Cue 1 could not be stored.");
  driver.storeUnanswered = QStringLiteral("Cue 1 may not have been stored.");
  driver.type = [](VSEditorPanel* page) {
    SuperTextField* name = static_cast<CuesEditorPanel*>(page)->PropertiesPanel()->NameField();
    LeaveDriversRetype(name, QStringLiteral("House out"));
    QTest::keyClick(name, Qt::Key_Tab);
    return page->HasPendingEdits();
  };
  driver.shows = [](VSEditorPanel* page) {
    return static_cast<CuesEditorPanel*>(page)->PropertiesPanel()->NameField()->mText() == QLatin1String("House out") &&
           page->HasPendingEdits();
  };
  driver.holds = [](const QByteArray& file) {
    const std::shared_ptr<CueResource> cue = CueEditorTest::Decoded(file);
    return cue && cue->name == QLatin1String("House out");
  };
  driver.apply = [](VSEditorPanel* page) { return LeaveDriversPress(static_cast<CuesEditorPanel*>(page)->ApplyButton()); };
  return driver;
}

// Stations: the station renamed.
LeaveDriver LeaveDriversStations() {
  LeaveDriver driver;
  driver.item = QStringLiteral("TRIGGERS/Stations");
  driver.files = {{QStringLiteral("stations/0/station.cfg"),
                   StationsEditorTest::StationFile(0, QStringLiteral("Desk"), QStringLiteral("Selvane"), 1, 2)}};
  driver.file = QStringLiteral("stations/0/station.cfg");
  const auto name = [](VSEditorPanel* page) { return static_cast<StationsEditorPanel*>(page)->stationPanel->NameField(); };
  driver.ready = [name](VSEditorPanel* page) {
    auto* panel = dynamic_cast<StationsEditorPanel*>(page);
    return panel && StationsEditorTest::Show::Settled(panel) &&
           EventLoopWait::Until([&] { return panel->stationPanel && name(page)->mText() == QLatin1String("Desk"); }, 5000);
  };
  driver.type = [name](VSEditorPanel* page) {
    LeaveDriversRetype(name(page), QStringLiteral("Foyer"));
    QTest::keyClick(name(page), Qt::Key_Tab);
    return page->HasPendingEdits();
  };
  driver.shows = [name](VSEditorPanel* page) {
    return static_cast<StationsEditorPanel*>(page)->stationPanel && name(page)->mText() == QLatin1String("Foyer") &&
           page->HasPendingEdits();
  };
  driver.holds = [](const QByteArray& file) {
    const auto station = StationsEditorTest::Decoded(file, std::make_shared<StationResource>());
    return station && station->name() == QLatin1String("Foyer");
  };
  driver.apply = [](VSEditorPanel* page) {
    return LeaveDriversPress(static_cast<StationsEditorPanel*>(page)->ApplyButton());
  };
  driver.applyBlocks = true;
  return driver;
}

// Chooses a function of the functions page as the user does, and waits until its code shows.
bool LeaveDriversChooseFunction(VSEditorPanel* page, const QString& name, const QString& code) {
  auto* panel = dynamic_cast<FunctionsEditorPanel*>(page);
  if (!panel) return false;
  qint64 row = -1;
  if (!EventLoopWait::Until([&] { return (row = FunctionsEditorTest::Show::RowOf(panel->List(), name)) >= 0; }, 15000))
    return false;
  FunctionsEditorTest::Show::Choose(panel->List(), row);
  return EventLoopWait::Until([&] { return panel->CodeField()->toPlainText() == code; }, 5000);
}

// Functions: a letter typed at the start of the code of "fade"; "dim" is the other function.
LeaveDriver LeaveDriversFunctions() {
  LeaveDriver driver;
  driver.item = QStringLiteral("RESOURCES/Functions");
  driver.files = FunctionsEditorTest::UsualFiles();
  driver.files.append({QStringLiteral("functions/dim.code"),
                       FunctionsEditorTest::FunctionFile(QString(), QStringLiteral("dim"), QStringLiteral("DIM"))});
  driver.file = QStringLiteral("functions/fade.code");
  driver.ready = [](VSEditorPanel* page) {
    return LeaveDriversChooseFunction(page, QStringLiteral("fade"), QStringLiteral("GO"));
  };
  driver.other = [](VSEditorPanel* page) {
    return LeaveDriversChooseFunction(page, QStringLiteral("dim"), QStringLiteral("DIM"));
  };
  driver.revert = [](VSEditorPanel* page) {
    return LeaveDriversPress(static_cast<FunctionsEditorPanel*>(page)->RevertButton());
  };
  driver.storeRefusal = QStringLiteral("The function \"fade\" could not be stored.");
  driver.storeUnanswered = QStringLiteral("The function \"fade\" may not have been stored.");
  driver.type = [](VSEditorPanel* page) {
    SuperTextArea* code = static_cast<FunctionsEditorPanel*>(page)->CodeField();
    code->setFocus(Qt::MouseFocusReason);
    code->moveCursor(QTextCursor::Start);
    QTest::keyClicks(code, QStringLiteral("A"));
    return page->HasPendingEdits();
  };
  driver.shows = [](VSEditorPanel* page) {
    return static_cast<FunctionsEditorPanel*>(page)->CodeField()->toPlainText() == QLatin1String("AGO") &&
           page->HasPendingEdits();
  };
  driver.holds = [](const QByteArray& file) {
    return QJsonDocument::fromJson(file).object().value(QStringLiteral("code")).toString() == QLatin1String("AGO");
  };
  driver.apply = [](VSEditorPanel* page) {
    return LeaveDriversPress(static_cast<FunctionsEditorPanel*>(page)->ApplyButton());
  };
  return driver;
}

// Plugins: the city of an instance of a service plugin typed on its Instances tab; "Tides" is the
// other plugin.
LeaveDriver LeaveDriversPlugins() {
  LeaveDriver driver;
  driver.item = QStringLiteral("SETTINGS/Plugins");
  driver.files = {{QStringLiteral("plugins/Weather/meta.json"),
                   PluginsTest::Meta("Weather", "1.0",
                                     ", \"service\": true, \"settings\": [{\"type\": \"text\", \"key\": \"city\", "
                                     "\"name\": \"City\", \"default\": \"Oslo\"}]")},
                  {QStringLiteral("plugins/Weather/plugin.js"), "// weather\n"},
                  {QStringLiteral("plugins/Weather.conf"), "{\"instances\":{\"Roof\":{\"city\":\"Oslo\"}}}"},
                  {QStringLiteral("plugins/Tides/meta.json"), PluginsTest::Meta("Tides", "2.0", ", \"service\": true")},
                  {QStringLiteral("plugins/Tides/plugin.js"), "// tides\n"}};
  driver.file = QStringLiteral("plugins/Weather.conf");
  const auto city = [](VSEditorPanel* page) -> QLineEdit* {
    PluginSettingsPanel* settings = static_cast<PluginsEditorPanel*>(page)->SettingsPanel();
    if (!settings) return nullptr;
    QFormLayout* form = settings->PropertyPanel()->Form();
    for (int row = 0; row < form->rowCount(); ++row)
      if (QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole))
        if (auto* line = qobject_cast<QLineEdit*>(field->widget())) return line;
    return nullptr;
  };
  // The Instances tab and the plugin's one instance chosen, as the user does.
  const auto instance = [](VSEditorPanel* page) {
    auto* panel = static_cast<PluginsEditorPanel*>(page);
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInstances);
    PluginSettingsPanel* settings = panel->SettingsPanel();
    if (!settings || settings->InstanceList()->count() != 1) return false;
    settings->InstanceList()->setCurrentRow(0);
    return true;
  };
  driver.ready = [city, instance](VSEditorPanel* page) {
    auto* panel = dynamic_cast<PluginsEditorPanel*>(page);
    if (!panel || !PluginsTest::Show::Rows(panel, 2)) return false;
    panel->List()->setCurrentItem(PluginsTest::Show::Row(panel, QStringLiteral("Weather")));
    return instance(page) && city(page) && city(page)->text() == QLatin1String("Oslo");
  };
  driver.other = [](VSEditorPanel* page) {
    auto* panel = static_cast<PluginsEditorPanel*>(page);
    panel->List()->setCurrentItem(PluginsTest::Show::Row(panel, QStringLiteral("Tides")));
    return panel->DisplayedPlugin() && panel->DisplayedPlugin()->name == QLatin1String("Tides");
  };
  driver.revisit = instance;
  driver.revert = [](VSEditorPanel* page) { return LeaveDriversPress(static_cast<PluginsEditorPanel*>(page)->RevertButton()); };
  driver.storeRefusal = QStringLiteral("The changes of the plugin \"Weather\" could not all be stored.");
  driver.storeUnanswered = QStringLiteral("The changes of the plugin \"Weather\" may not all have been stored.");
  driver.type = [city](VSEditorPanel* page) {
    LeaveDriversRetype(city(page), QStringLiteral("Bergen"));
    return page->HasPendingEdits();
  };
  driver.shows = [city](VSEditorPanel* page) {
    return city(page) && city(page)->text() == QLatin1String("Bergen") && page->HasPendingEdits();
  };
  driver.holds = [](const QByteArray& file) {
    return QJsonDocument::fromJson(file)
               .object()
               .value(QStringLiteral("instances"))
               .toObject()
               .value(QStringLiteral("Roof"))
               .toObject()
               .value(QStringLiteral("city"))
               .toString() == QLatin1String("Bergen");
  };
  driver.apply = [](VSEditorPanel* page) {
    return LeaveDriversPress(static_cast<PluginsEditorPanel*>(page)->ApplyButton());
  };
  return driver;
}

QHash<QString, LeaveDriver> LeaveDriversMade() {
  QHash<QString, LeaveDriver> table;
  const QHash<QString, QString> listClasses = {
      {QStringLiteral("Macros"), QStringLiteral("MacrosEditorPanel")},
      {QStringLiteral("Groups"), QStringLiteral("GroupsEditorPanel")},
      {QStringLiteral("Global Rules"), QStringLiteral("RulesEditorPanel")},
      {QStringLiteral("Timers"), QStringLiteral("TimersEditorPanel")},
      {QStringLiteral("DMX"), QStringLiteral("DMXTriggersEditorPanel")},
      {QStringLiteral("MIDI"), QStringLiteral("MIDIEditorPanel")},
      {QStringLiteral("Serial"), QStringLiteral("SerialEditorPanel")},
      {QStringLiteral("Timecode"), QStringLiteral("TimecodeEditorPanel")},
      {QStringLiteral("Shared Controls"), QStringLiteral("ControlsEditorPanel")}};
  for (const ListEditorTest::ListEditor& list : ListEditorTest::ListEditors())
    table.insert(listClasses.value(list.editor.item), LeaveDriversListEditor(list));
  table.insert(QStringLiteral("VariablesEditorPanel"), LeaveDriversVariables());
  table.insert(QStringLiteral("DescriptionEditorPanel"), LeaveDriversNotes());
  table.insert(QStringLiteral("GeneralEditorPanel"), LeaveDriversGeneral());
  table.insert(QStringLiteral("HardwareEditorPanel"), LeaveDriversHardware());
  table.insert(QStringLiteral("DMXEditorPanel"), LeaveDriversDMX());
  table.insert(QStringLiteral("ZoneListPanel"), LeaveDriversZones());
  table.insert(QStringLiteral("PresetsListPanel"), LeaveDriversPresetsList());
  table.insert(QStringLiteral("SoundsEditorPanel"),
               LeaveDriversFileBrowser(QStringLiteral("Sounds"), QStringLiteral("audio/door.wav")));
  table.insert(QStringLiteral("WebEditorPanel"),
               LeaveDriversFileBrowser(QStringLiteral("Web Pages"), QStringLiteral("web/door.html")));
  table.insert(QStringLiteral("StatusEditorPanel"), LeaveDriversStatus());
  table.insert(QStringLiteral("LiveWebViewPanel"), LeaveDriversLiveWebView());
  table.insert(QStringLiteral("CuesEditorPanel"), LeaveDriversCues());
  table.insert(QStringLiteral("StationsEditorPanel"), LeaveDriversStations());
  table.insert(QStringLiteral("FunctionsEditorPanel"), LeaveDriversFunctions());
  table.insert(QStringLiteral("PluginsEditorPanel"), LeaveDriversPlugins());
  return table;
}
}  // namespace

namespace LeaveDrivers {
const QHash<QString, LeaveDriver>& Table() {
  static const QHash<QString, LeaveDriver> table = LeaveDriversMade();
  return table;
}

std::pair<QString, QString> ItemAndParent(const QString& item) {
  const QStringList parts = item.split(u'/');
  return {parts.constLast(), parts.size() > 1 ? parts.at(parts.size() - 2) : QString()};
}
}  // namespace LeaveDrivers
