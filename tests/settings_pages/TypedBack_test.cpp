// A settings page whose value is applied and then set back to the one the page loaded, in the show
// editor window against Apache (the file channel) and the fake controller ("LOAD CONFIG"). The
// controller holds the applied value by then, so the value set back is an edit: the section stays
// touched, and leaving it for another section stores it. Every "/show.cfg" is read with libconfig.
#include <QHash>
#include <QScopeGuard>
#include <QTest>
#include <functional>

#include "AudioEditorPanel.h"
#include "ConsoleSettingsPanel.h"
#include "EventLoopWait.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "LCDDisplayEditorPanel.h"
#include "LocationEditorPanel.h"
#include "SettingsPagesTestSupport.h"
#include "SettingsSectionPanel.h"
#include "StationEditorPanel.h"
#include "TestRegistry.h"
#include "TimecodeSettingsPanel.h"
#include "WebSettingsPanel.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "editor/FileOperationQueue.h"
#include "popovers/ColorPropertyButton.h"

using SettingsTest::Read;
using SettingsTest::Section;

namespace {
const QByteArray kLoadedConfig =
    "name = \"Demo\";\npreferredModel = 224;\ntalvic = {\n  protocol = 2;\n  port = 2323;\n};\n"
    "lcd = {\n  top-left = 1;\n  backlight = 127;\n};\naudio = {\n  volume = 55;\n};\n"
    "web = {\n  corsOrigin = \"http://a.example\";\n};\nastro = {\n  latitude = 33.75;\n  longitude = -84.5;\n};\n"
    "smpte = {\n  skipEnable = 1;\n  skipSeconds = 300;\n};\nstation = {\n  user1 = \"FF0000\";\n};\n";

// Replaces a field's text as the user does: focus, select all, type key by key.
void TypedBackRetype(SuperTextField* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

// A field of the page shown, found by the row's getter.
template <typename Page>
std::function<bool(VSEditorPanel*, const QString&)> TypedBackField(SuperTextField* (*field)(Page*)) {
  return [field](VSEditorPanel* shown, const QString& text) {
    auto* page = dynamic_cast<Page*>(shown);
    if (!page) return false;
    TypedBackRetype(field(page), text);
    return true;
  };
}

// The first LCD corner chosen as the user does on its menu; `text` is the field code.
bool TypedBackCorner(VSEditorPanel* shown, const QString& text) {
  auto* page = dynamic_cast<LCDDisplayEditorPanel*>(shown);
  if (!page) return false;
  SuperPopupMenu* menu = page->CornerMenu(1);
  menu->setFocus();
  menu->setItemIndex(text.toLongLong());
  emit menu->UserChanged();
  return true;
}

// The first indicator's colour picked on its button, as its popover's palette does; `text` is
// the colour in hexadecimal.
bool TypedBackColour(VSEditorPanel* shown, const QString& text) {
  auto* page = dynamic_cast<StationEditorPanel*>(shown);
  if (!page) return false;
  ColorPropertyButton* button = page->Indicator(0);
  (*button->propertyColors)[0] = text.toUInt(nullptr, 16);
  emit button->UserChanged();
  return true;
}

// The section edited and the one left for.
struct TypedBackSections {
  const char* section;
  void (*registerSection)();
  QString item;
  const char* other;
  void (*registerOther)();
  QString otherItem;
};

const TypedBackSections kHardware{EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register,
                                  QStringLiteral("Hardware"),     EditorPanelRegistry::kGeneral,
                                  &GeneralEditorPanel::Register,  QStringLiteral("General")};
const TypedBackSections kGeneral{EditorPanelRegistry::kGeneral,  &GeneralEditorPanel::Register,
                                 QStringLiteral("General"),      EditorPanelRegistry::kHardware,
                                 &HardwareEditorPanel::Register, QStringLiteral("Hardware")};

// The page's row, how a value is set on it, the value applied, the value loaded, and whether a
// file holds the loaded one.
struct TypedBackSteps {
  const TypedBackSections* sections;
  qint64 row;
  std::function<bool(VSEditorPanel*, const QString&)> set;
  QString applied;
  QString loaded;
  std::function<bool(const Read&)> holdsLoaded;
};

const QHash<QString, TypedBackSteps>& TypedBackTable() {
  static const QHash<QString, TypedBackSteps> table = {
      {QStringLiteral("audio volume"),
       {&kHardware, HardwareEditorPanel::kAudioRow,
        TypedBackField<AudioEditorPanel>([](AudioEditorPanel* p) { return p->VolumeField(); }), QStringLiteral("70"),
        QStringLiteral("55"), [](const Read& read) { return read.Int("audio.volume") == 55; }}},
      {QStringLiteral("LCD corner"),
       {&kHardware, HardwareEditorPanel::kDisplayRow, TypedBackCorner, QStringLiteral("9"), QStringLiteral("1"),
        [](const Read& read) { return read.Int("lcd.top-left") == 1; }}},
      {QStringLiteral("talvic port"),
       {&kGeneral, GeneralEditorPanel::kTalvicRow,
        TypedBackField<ConsoleSettingsPanel>([](ConsoleSettingsPanel* p) { return p->ServerPortField(); }),
        QStringLiteral("2424"), QStringLiteral("2323"),
        [](const Read& read) { return read.Int("talvic.port") == 2323; }}},
      {QStringLiteral("indicator colour"),
       {&kGeneral, GeneralEditorPanel::kIndicatorsRow, TypedBackColour, QStringLiteral("123456"),
        QStringLiteral("FF0000"),
        [](const Read& read) { return read.Text("station.user1") == QLatin1String("FF0000"); }}},
      {QStringLiteral("latitude"),
       {&kGeneral, GeneralEditorPanel::kLocationRow, TypedBackField<LocationEditorPanel>([](LocationEditorPanel* p) {
          return p->row(LocationEditorPanel::kLatitude).decimal;
        }),
        QStringLiteral("10.5"), QStringLiteral("33.75"),
        [](const Read& read) {
          double latitude = 0;
          return read.config.lookupValue("astro.latitude", latitude) && latitude == 33.75;
        }}},
      {QStringLiteral("timecode skip seconds"),
       {&kGeneral, GeneralEditorPanel::kTimecodeRow,
        TypedBackField<TimecodeSettingsPanel>([](TimecodeSettingsPanel* p) { return p->PlaybackSkipField(); }),
        QStringLiteral("120"), QStringLiteral("300"),
        [](const Read& read) { return read.Int("smpte.skipSeconds") == 300; }}},
      {QStringLiteral("web origin"),
       {&kGeneral, GeneralEditorPanel::kWebRow,
        TypedBackField<WebSettingsPanel>([](WebSettingsPanel* p) { return p->CORSOriginField(); }),
        QStringLiteral("http://b.example"), QStringLiteral("http://a.example"),
        [](const Read& read) { return read.Text("web.corsOrigin") == QLatin1String("http://a.example"); }}},
  };
  return table;
}
}  // namespace

class TypedBackTest : public QObject {
  Q_OBJECT
 private slots:
  void valueSetBackAfterAnApplyIsStoredAtTheLeave_data() {
    QTest::addColumn<QString>("steps");
    for (const QString& name : TypedBackTable().keys()) QTest::newRow(qPrintable(name)) << name;
  }
  void valueSetBackAfterAnApplyIsStoredAtTheLeave() {
    QFETCH(QString, steps);
    const TypedBackSteps& row = TypedBackTable()[steps];
    const TypedBackSections& sections = *row.sections;
    Section section(sections.section, sections.registerSection);
    sections.registerOther();
    const auto unregister = qScopeGuard([&] { EditorPanelRegistry::Register(QLatin1String(sections.other), nullptr); });
    QVERIFY(section.Start(kLoadedConfig));
    auto* panel = section.Open<SettingsSectionPanel>(sections.item);
    QVERIFY(panel);
    Section::Click(panel->SettingListBox(), row.row);
    QVERIFY(row.set(panel->currentPage(), row.applied));
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    QVERIFY2(!row.holdsLoaded(Read(section.StoredConfig())), section.StoredConfig().constData());
    QVERIFY(!panel->touched());

    QVERIFY(row.set(panel->currentPage(), row.loaded));
    QVERIFY2(panel->touched(), "the page shows what was loaded, the controller holds what was applied");
    section.window->SelectItemByName(sections.otherItem, QStringLiteral("SETTINGS"));
    QVERIFY(EventLoopWait::Until([&] { return section.window->Queue().idle(); }, 10000));
    const Read read(section.StoredConfig());
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY2(row.holdsLoaded(read), section.StoredConfig().constData());
    QVERIFY2(section.presenter.shown.isEmpty(), qPrintable(section.presenter.messages().join(u'\n')));
  }
};
VS_TEST(TypedBackTest)

#include "TypedBack_test.moc"
