// A settings page edited while its section's store is under way, in the show editor window
// against Apache (the file channel) and the fake controller ("LOAD CONFIG"). The store starts and
// the next edit is made before the event loop runs again, so the store's answer cannot come in
// between: once it has come, the section is still touched with Apply enabled, and the next Apply
// stores the later edit beside the first. Every "/show.cfg" is read back with libconfig.
#include <QHash>
#include <QTest>
#include <functional>

#include "ConsoleSettingsPanel.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "LCDDisplayEditorPanel.h"
#include "LocationEditorPanel.h"
#include "SettingsPagesTestSupport.h"
#include "SettingsSectionPanel.h"
#include "StationEditorPanel.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "editor/FileOperationQueue.h"
#include "popovers/ColorPropertyButton.h"

using SettingsTest::Read;
using SettingsTest::Section;

namespace {
const QByteArray kEditedConfig =
    "name = \"Demo\";\npreferredModel = 224;\ntalvic = {\n  protocol = 2;\n  port = 2323;\n};\n"
    "lcd = {\n  top-left = 1;\n  backlight = 127;\n};\n";

// Replaces a field's text as the user does: focus, select all, type key by key, leave.
void EditedRetype(SuperTextField* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
  field->clearFocus();
}

template <typename Page>
Page* EditedPage(VSEditorPanel* page) {
  return dynamic_cast<Page*>(page);
}

// How a row edits its section: the page the first edit is made on, the edit itself, how the
// store starts (Apply pressed, or another page chosen, which stores the page left), the page the
// later edit is made on and that edit, and what the file holds at the end.
struct EditedSteps {
  const char* section;
  void (*registerSection)();
  QString item;
  qint64 firstRow;
  std::function<bool(VSEditorPanel*)> first;
  // -1: Apply; otherwise the row chosen, whose page takes the later edit.
  qint64 storeByChoosing;
  std::function<bool(VSEditorPanel*)> later;
  std::function<bool(const Read&)> holds;
};

bool EditedTalvicPort(VSEditorPanel* shown) {
  auto* page = EditedPage<ConsoleSettingsPanel>(shown);
  if (!page) return false;
  EditedRetype(page->ServerPortField(), QStringLiteral("2424"));
  return true;
}

// A colour picked on an indicator's button, as its popover's palette does.
std::function<bool(VSEditorPanel*)> EditedColour(int indicator, quint32 colour) {
  return [indicator, colour](VSEditorPanel* shown) {
    auto* page = EditedPage<StationEditorPanel>(shown);
    if (!page) return false;
    ColorPropertyButton* button = page->Indicator(indicator);
    (*button->propertyColors)[0] = colour;
    emit button->UserChanged();
    return true;
  };
}

std::function<bool(VSEditorPanel*)> EditedCoordinate(int coordinate, const QString& typed) {
  return [coordinate, typed](VSEditorPanel* shown) {
    auto* page = EditedPage<LocationEditorPanel>(shown);
    if (!page) return false;
    EditedRetype(page->row(coordinate).decimal, typed);
    return true;
  };
}

const QHash<QString, EditedSteps>& EditedTable() {
  static const QHash<QString, EditedSteps> table = {
      {QStringLiteral("talvic port, then a colour on the page chosen next"),
       {EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register, QStringLiteral("General"),
        GeneralEditorPanel::kTalvicRow, EditedTalvicPort, GeneralEditorPanel::kIndicatorsRow,
        EditedColour(1, 0x0000FF00),
        [](const Read& read) { return read.Int("talvic.port") == 2424 && read.Text("station.user2") == QLatin1String("00FF00"); }}},
      {QStringLiteral("talvic port, then its banner"),
       {EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register, QStringLiteral("General"),
        GeneralEditorPanel::kTalvicRow, EditedTalvicPort, -1,
        [](VSEditorPanel* shown) {
          auto* page = EditedPage<ConsoleSettingsPanel>(shown);
          if (!page) return false;
          EditedRetype(page->ServerBannerField(), QStringLiteral("Stage left"));
          return true;
        },
        [](const Read& read) {
          return read.Int("talvic.port") == 2424 && read.Text("talvic.banner") == QLatin1String("Stage left");
        }}},
      {QStringLiteral("a colour, then another"),
       {EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register, QStringLiteral("General"),
        GeneralEditorPanel::kIndicatorsRow, EditedColour(0, 0x00123456), -1, EditedColour(1, 0x00654321),
        [](const Read& read) {
          return read.Text("station.user1") == QLatin1String("123456") &&
                 read.Text("station.user2") == QLatin1String("654321");
        }}},
      {QStringLiteral("latitude, then longitude"),
       {EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register, QStringLiteral("General"),
        GeneralEditorPanel::kLocationRow, EditedCoordinate(LocationEditorPanel::kLatitude, QStringLiteral("52.5")),
        -1, EditedCoordinate(LocationEditorPanel::kLongitude, QStringLiteral("13.25")),
        [](const Read& read) {
          double latitude = 0, longitude = 0;
          return read.config.lookupValue("astro.latitude", latitude) &&
                 read.config.lookupValue("astro.longitude", longitude) && latitude == 52.5 && longitude == 13.25;
        }}},
      {QStringLiteral("an LCD corner, then the brightness"),
       {EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register, QStringLiteral("Hardware"),
        HardwareEditorPanel::kDisplayRow,
        [](VSEditorPanel* shown) {
          auto* page = EditedPage<LCDDisplayEditorPanel>(shown);
          if (!page) return false;
          SuperPopupMenu* menu = page->CornerMenu(1);
          menu->setFocus();
          menu->setItemIndex(9);
          emit menu->UserChanged();
          return true;
        },
        -1,
        [](VSEditorPanel* shown) {
          auto* page = EditedPage<LCDDisplayEditorPanel>(shown);
          if (!page) return false;
          EditedRetype(page->BrightnessField(), QStringLiteral("100"));
          return true;
        },
        [](const Read& read) { return read.Int("lcd.top-left") == 9 && read.Int("lcd.backlight") == 255; }}},
  };
  return table;
}
}  // namespace

class EditedWhileStoringTest : public QObject {
  Q_OBJECT
 private slots:
  void laterEditOutlivesTheStoresAnswer_data() {
    QTest::addColumn<QString>("steps");
    for (const QString& name : EditedTable().keys()) QTest::newRow(qPrintable(name)) << name;
  }
  void laterEditOutlivesTheStoresAnswer() {
    QFETCH(QString, steps);
    const EditedSteps& row = EditedTable()[steps];
    Section section(row.section, row.registerSection);
    QVERIFY(section.Start(kEditedConfig));
    auto* panel = section.Open<SettingsSectionPanel>(row.item);
    QVERIFY(panel);
    Section::Click(panel->SettingListBox(), row.firstRow);
    QVERIFY(row.first(panel->currentPage()));
    QVERIFY(panel->touched());

    if (row.storeByChoosing < 0)
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    else
      Section::Click(panel->SettingListBox(), row.storeByChoosing);
    // The store is queued and not answered: the event loop has not run since the click.
    QVERIFY(!section.window->Queue().idle());
    QVERIFY(row.later(panel->currentPage()));

    // The first store's end: the controller is told to reload after its answer was taken.
    QVERIFY(section.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG"), 10000));
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY2(row.holds(read), section.StoredConfig().constData());
    QVERIFY(!panel->touched());
    QVERIFY2(section.presenter.shown.isEmpty(), qPrintable(section.presenter.messages().join(u'\n')));
  }
};
VS_TEST(EditedWhileStoringTest)

#include "EditedWhileStoring_test.moc"
