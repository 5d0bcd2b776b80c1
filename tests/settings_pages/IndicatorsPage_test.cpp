// The indicators page of the General section against Apache (the file channel) and the fake
// controller (colour previews); every "/show.cfg" it stores is read back with libconfig.
#include <QTest>

#include "EventLoopWait.h"
#include "GeneralEditorPanel.h"
#include "SettingsPagesTestSupport.h"
#include "StationEditorPanel.h"
#include "TestRegistry.h"
#include "popovers/ColorPropertyButton.h"

using SettingsTest::Read;
using SettingsTest::Requests;
using SettingsTest::Section;

namespace {
// Colour texts as another program may have written them: lower case, and a flash code.
const QByteArray kIndicatorsConfig =
    "name = \"Demo\";\nstation = {\n  user3 = \"00ffff01\";\n  onColor = \"FF8000\";\n  offColor = \"000020\";\n};\n";

QString IndicatorText(const Read& read, const char* path) {
  std::string value;
  return read.config.lookupValue(path, value) ? QString::fromStdString(value) : QStringLiteral("<missing>");
}

// Picks a colour on an indicator's button as its popover does.
void PickIndicator(StationEditorPanel* page, int indicator, quint32 colour) {
  ColorPropertyButton* button = page->Indicator(indicator);
  (*button->propertyColors)[0] = colour;
  emit button->UserChanged();
}

StationEditorPanel* OpenIndicators(Section& section, GeneralEditorPanel*& panel) {
  panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
  if (!panel) return nullptr;
  Section::Click(panel->SettingListBox(), GeneralEditorPanel::kIndicatorsRow);
  return dynamic_cast<StationEditorPanel*>(panel->currentPage());
}
}  // namespace

class IndicatorsPageTest : public QObject {
  Q_OBJECT
 private slots:
  // Stored texts and defaults show as their colours and flash codes; "Off" is the dark phase of
  // every button; the flash runs while the page is shown; nothing is stored untouched.
  void colorsLoadAndAnimate() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kIndicatorsConfig));
    GeneralEditorPanel* panel = nullptr;
    StationEditorPanel* page = OpenIndicators(section, panel);
    QVERIFY(page);
    const quint32 expected[StationEditorPanel::kIndicators] = {
        0x0000FF00, 0x00FF0000, 0x0100FFFF, 0x03FF00FF, 0x00FF8000, 0x00000020, 0x00FFFF00, 0x003F0000, 0x02FF0000};
    for (int i = 0; i < StationEditorPanel::kIndicators; ++i) QCOMPARE(page->IndicatorColor(i), expected[i]);
    QCOMPARE(page->Indicator(8)->offColor, QColor(0, 0, 0x20));
    QVERIFY(page->Indicator(StationEditorPanel::kOffIndicator)->disableFlash);
    QVERIFY(page->animating());
    const int step = page->Indicator(2)->flashStep();
    QVERIFY(EventLoopWait::Until([&] { return page->Indicator(2)->flashStep() != step; }, 2000));
    QVERIFY(!panel->touched());
    panel->ApplyChanges();
    QCOMPARE(section.StoredConfig(), kIndicatorsConfig);
    Section::Click(panel->SettingListBox(), GeneralEditorPanel::kWebRow);
    QVERIFY(EventLoopWait::Until([&] { return panel->currentPage() != page; }, 2000));
  }

  // A picked colour is previewed at once; picking the loaded one again clears touched; Apply
  // writes all nine, those left alone exactly as stored; "Off" spreads to the dark phases.
  void pickedColorsArePreviewedAndStored() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kIndicatorsConfig));
    GeneralEditorPanel* panel = nullptr;
    StationEditorPanel* page = OpenIndicators(section, panel);
    QVERIFY(page);
    PickIndicator(page, 6, 0x0000FF00);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=stcol&mixed=00FF00"), 5000));
    QVERIFY(panel->touched());
    PickIndicator(page, 6, 0x00FFFF00);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=stcol&mixed=FFFF00"), 5000));
    QVERIFY(!panel->touched());
    PickIndicator(page, 0, 0x05123456);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=stcol&user1=12345605"), 5000));
    PickIndicator(page, StationEditorPanel::kOffIndicator, 0x00101010);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=stcol&off=101010"), 5000));
    QCOMPARE(page->Indicator(3)->offColor, QColor(0x10, 0x10, 0x10));
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QVERIFY(read.ok);
    QCOMPARE(IndicatorText(read, "station.user1"), QStringLiteral("12345605"));
    QCOMPARE(IndicatorText(read, "station.user2"), QStringLiteral("FF0000"));
    QCOMPARE(IndicatorText(read, "station.user3"), QStringLiteral("00ffff01"));
    QCOMPARE(IndicatorText(read, "station.user4"), QStringLiteral("FF00FF03"));
    QCOMPARE(IndicatorText(read, "station.onColor"), QStringLiteral("FF8000"));
    QCOMPARE(IndicatorText(read, "station.offColor"), QStringLiteral("101010"));
    QCOMPARE(IndicatorText(read, "station.mixedColor"), QStringLiteral("FFFF00"));
    QCOMPARE(IndicatorText(read, "station.lockedColor"), QStringLiteral("3F0000"));
    QCOMPARE(IndicatorText(read, "station.recordedColor"), QStringLiteral("FF000002"));
  }

  // Revert sends back the stored colours of exactly the states changed.
  void revertSendsBackTheChangedStates() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kIndicatorsConfig));
    GeneralEditorPanel* panel = nullptr;
    StationEditorPanel* page = OpenIndicators(section, panel);
    QVERIFY(page);
    PickIndicator(page, 4, 0x00000000);
    PickIndicator(page, 7, 0x00FFFFFF);
    // Both previews are out, in whichever order, before Revert.
    QVERIFY(EventLoopWait::Until(
        [&] {
          const QStringList lines = section.controller.Pending();
          return lines.contains(QStringLiteral("SET dst=stcol&on=000000")) &&
                 lines.contains(QStringLiteral("SET dst=stcol&locked=FFFFFF"));
        },
        5000));
    section.controller.Clear();
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QStringList sent;
    QVERIFY(EventLoopWait::Until(
        [&] {
          sent = Requests(section.controller.Pending(), QStringLiteral("SET dst=stcol&"));
          return sent.size() >= 2;
        },
        5000));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*section.vestro, section.controller, toldSoFar));
    sent = Requests(toldSoFar, QStringLiteral("SET dst=stcol&"));
    sent.sort();
    QCOMPARE(sent, (QStringList{QStringLiteral("locked=3F0000"), QStringLiteral("on=FF8000")}));
    page = dynamic_cast<StationEditorPanel*>(panel->currentPage());
    QVERIFY(page);
    QCOMPARE(page->IndicatorColor(4), 0x00FF8000u);
    QVERIFY(!panel->touched());
    QCOMPARE(section.StoredConfig(), kIndicatorsConfig);
  }
};

VS_TEST(IndicatorsPageTest)
#include "IndicatorsPage_test.moc"
