// The General section in the show editor window against Apache (the file channel) and the fake
// controller: a page left alone stores nothing, and the web page's policy reaches "/show.cfg"
// (read back with libconfig) with everything else kept as it was.
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "GeneralEditorPanel.h"
#include "LocationEditorPanel.h"
#include "ModifierKeyDetector.h"
#include "SettingsPagesTestSupport.h"
#include "TestRegistry.h"
#include "TimecodeSettingsPanel.h"
#include "WebSettingsPanel.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "panels/EditorPanelScrollContainer.h"

using SettingsTest::Read;
using SettingsTest::Section;

namespace {
const QByteArray kGeneralConfig =
    "name = \"Demo\";\npreferredModel = 224;\nweb = {\n  corsOrigin = \"http://a.example\";\n};\n"
    "astro = { latitude = 33.7489289; longitude = -84.3879929; };\n";
}  // namespace

class GeneralSectionTest : public QObject {
  Q_OBJECT

  static WebSettingsPanel* OpenWeb(GeneralEditorPanel* panel) {
    Section::Click(panel->SettingListBox(), GeneralEditorPanel::kWebRow);
    return dynamic_cast<WebSettingsPanel*>(panel->currentPage());
  }
  static LocationEditorPanel* OpenLocation(GeneralEditorPanel* panel) {
    Section::Click(panel->SettingListBox(), GeneralEditorPanel::kLocationRow);
    return dynamic_cast<LocationEditorPanel*>(panel->currentPage());
  }

 private slots:
  void webPolicy_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("stored");
    QTest::newRow("do not allow") << "CORSDisabledRadio"
                                  << "";
    QTest::newRow("allow all") << "CORSAllRadio"
                               << "*";
    QTest::newRow("origin with blanks") << "CORSOriginRadio"
                                        << " https://b.example ";
  }
  // Each choice made as the user makes it is stored as its text; an untouched Apply stores
  // nothing; the origin shows again when the page opens anew.
  void webPolicy() {
    QFETCH(QString, choice);
    QFETCH(QString, stored);
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kGeneralConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    WebSettingsPanel* web = OpenWeb(panel);
    QVERIFY(web);
    QVERIFY(web->CORSOriginRadio()->isChecked());
    QCOMPARE(web->CORSOriginField()->mText(), QStringLiteral("http://a.example"));
    QVERIFY(!panel->touched());
    panel->ApplyChanges();
    QCOMPARE(section.StoredConfig(), kGeneralConfig);

    auto* radio = web->findChild<QRadioButton*>(choice);
    QVERIFY(radio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    if (radio == web->CORSOriginRadio()) {
      web->CORSOriginField()->setFocus();
      web->CORSOriginField()->selectAll();
      QTest::keyClicks(web->CORSOriginField(), stored);
    }
    QCOMPARE(web->viewCORS(), stored);
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QVERIFY(read.ok);
    std::string value;
    QVERIFY(read.config.lookupValue("web.corsOrigin", value));
    QCOMPARE(QString::fromStdString(value), stored);
    double latitude = 0;
    QVERIFY(read.config.lookupValue("astro.latitude", latitude));
    QCOMPARE(latitude, 33.7489289);
  }

  // Leaving the origin field empty falls back to "Do Not Allow"; "*" typed becomes "Allow All".
  // Revert shows the stored origin again and stores nothing.
  void webFieldFallsBackAndReverts() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kGeneralConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    WebSettingsPanel* web = OpenWeb(panel);
    QVERIFY(web);
    SuperTextField* field = web->CORSOriginField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("*"));
    web->CORSDisabledRadio()->setFocus();
    QVERIFY(web->CORSAllRadio()->isChecked());
    QVERIFY(!field->isEnabled());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->touched());
    QVERIFY(web->CORSOriginRadio()->isChecked());
    QCOMPARE(section.StoredConfig(), kGeneralConfig);
  }

  // Each timecode change reaches the controller at once as a command line; Apply stores the
  // three settings; a Revert after another change sends the stored values back.
  void timecodeIsSentLiveStoredAndReverted() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kGeneralConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    Section::Click(panel->SettingListBox(), GeneralEditorPanel::kTimecodeRow);
    auto* timecode = dynamic_cast<TimecodeSettingsPanel*>(panel->currentPage());
    QVERIFY(timecode);
    QVERIFY(timecode->PlaybackSkipCheckbox()->selected());
    QCOMPARE(timecode->PlaybackSkipField()->mText(), QStringLiteral("300"));
    QVERIFY(!panel->touched());
    SuperTextField* field = timecode->PlaybackSkipField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("045"));
    QCOMPARE(field->mText(), QStringLiteral("45"));
    QVERIFY(section.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=\"smpte.skipSeconds\" = 45"), 5000));
    timecode->InputSourceMenu()->setItemIndex(1);
    emit timecode->InputSourceMenu()->UserChanged();
    QVERIFY(section.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=SMPTE IN 1"), 5000));
    QVERIFY(section.Apply(panel->ApplyButton()));
    {
      const Read read(section.StoredConfig());
      QVERIFY(read.ok);
      QCOMPARE(read.Int("smpte.skipEnable"), 1);
      QCOMPARE(read.Int("smpte.skipSeconds"), 45);
      QCOMPARE(read.Int("smpte.inputSource"), 1);
    }
    QTest::mouseClick(timecode->PlaybackSkipCheckbox(), Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(section.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=\"smpte.skipSeconds\" = 0"), 5000));
    QVERIFY(panel->touched());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    // The two settings go out side by side: they may arrive in either order.
    QStringList seen;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   seen += section.controller.Pending();
                   return seen.contains(QStringLiteral("EXE usr=-1 cmd=\"smpte.skipSeconds\" = 45")) &&
                          seen.contains(QStringLiteral("EXE usr=-1 cmd=SMPTE IN 1"));
                 },
                 5000),
             qPrintable(seen.join(u'\n')));
    QVERIFY(!panel->touched());
  }

  // Before a page is chosen the section says what to do, and says it again when the selection
  // is cleared; choosing a row replaces it with the page.
  void sayWhatToDoBeforeAPageIsChosen() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kGeneralConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    // The room shows the empty lists' banner while it holds no page.
    const auto hint = [panel] { return panel->currentPage() ? QString() : panel->ScrollView()->nothingChosenText(); };
    QCOMPARE(hint(), QStringLiteral("No page chosen.\nChoose a page in the list at the left."));
    QVERIFY(panel->ScrollView()->isVisible());
    QVERIFY(OpenWeb(panel));
    QVERIFY(hint().isEmpty());
    panel->SettingListBox()->setSelectedRow(-1);
    emit panel->SettingListBox()->UserChanged();
    QCOMPARE(hint(), QStringLiteral("No page chosen.\nChoose a page in the list at the left."));
  }

  // The map button's caption names the service a click opens and switches while Alt is held;
  // the addresses carry the position in the form the page shows and stores.
  void mapAndPlaceSearchAddresses() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kGeneralConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    auto* location = OpenLocation(panel);
    QVERIFY(location);
    auto* keys = location->findChild<ModifierKeyDetector*>();
    QVERIFY(keys);
    QCOMPARE(location->MapButton()->text(), QStringLiteral("Show in Apple Maps"));
    QCOMPARE(location->MapURL().toString(),
             QStringLiteral("http://maps.apple.com/?ll=33.7489289,-84.3879929&q=33.7489289,-84.3879929"));
    emit keys->OptionDown();
    QCOMPARE(location->MapButton()->text(), QStringLiteral("Show in Google Maps"));
    QCOMPARE(location->MapURL().toString(), QStringLiteral("http://maps.google.com/maps?q=33.7489289,-84.3879929"));
    emit keys->OptionUp();
    QCOMPARE(location->MapButton()->text(), QStringLiteral("Show in Apple Maps"));
    QVERIFY(location->MapURL().toString().startsWith(QStringLiteral("http://maps.apple.com/?ll=")));
    const QUrl search = LocationEditorPanel::PlaceSearchURL();
    QCOMPARE(search.scheme(), QStringLiteral("https"));
    QCOMPARE(search.host(), QStringLiteral("www.timeanddate.com"));
    // A coordinate not set gives no address.
    location->row(LocationEditorPanel::kLongitude).decimal->setFocus();
    location->row(LocationEditorPanel::kLongitude).decimal->selectAll();
    QTest::keyClick(location->row(LocationEditorPanel::kLongitude).decimal, Qt::Key_Delete);
    QVERIFY(location->MapURL().isEmpty());
  }

  // A show without a location shows both coordinates as not set; a latitude beyond 90° is
  // refused with a message and nothing is stored; a valid one is stored alone, the longitude
  // still left out.
  void locationNotSetAndOutOfRange() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    const QByteArray text = "name = \"Demo\";\npreferredModel = 224;\n";
    QVERIFY(section.Start(text));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    auto* location = OpenLocation(panel);
    QVERIFY(location);
    QCOMPARE(location->value(LocationEditorPanel::kLatitude), std::nullopt);
    QCOMPARE(location->row(LocationEditorPanel::kLongitude).decimal->mText(), QString());
    // Every control of a coordinate not set says so, none is blank.
    for (const int c : {LocationEditorPanel::kLatitude, LocationEditorPanel::kLongitude}) {
      const LocationEditorPanel::Row& row = location->row(c);
      QCOMPARE(row.decimal->placeholderText(), QStringLiteral("not set"));
      QCOMPARE(row.direction->placeholderText(), QStringLiteral("not set"));
      for (QComboBox* menu : std::initializer_list<QComboBox*>{row.degrees, row.minutes, row.seconds, row.direction}) {
        QCOMPARE(menu->currentIndex(), -1);
        QVERIFY(!menu->placeholderText().isEmpty());
      }
      QVERIFY(!row.remainder->placeholderText().isEmpty());
    }
    SuperTextField* latitude = location->row(LocationEditorPanel::kLatitude).decimal;
    latitude->setFocus();
    QTest::keyClicks(latitude, QStringLiteral("95"));
    QVERIFY(panel->touched());
    // Degrees the menu has no row for show as the number they are.
    QCOMPARE(location->row(LocationEditorPanel::kLatitude).degrees->currentIndex(), -1);
    QCOMPARE(location->row(LocationEditorPanel::kLatitude).degrees->placeholderText(), QStringLiteral("95°"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(section.presenter.messages().size(), 1);
    QVERIFY(section.presenter.messages().first().contains(QStringLiteral("latitude")));
    QVERIFY(panel->touched());
    QCOMPARE(section.StoredConfig(), text);
    latitude->selectAll();
    QTest::keyClicks(latitude, QStringLiteral("-45.25"));
    QCOMPARE(location->row(LocationEditorPanel::kLatitude).minutes->itemIndex(), 15);
    QCOMPARE(location->row(LocationEditorPanel::kLatitude).direction->itemIndex(), 1);
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QVERIFY(read.ok);
    double value = 0;
    QVERIFY(read.config.lookupValue("astro.latitude", value));
    QCOMPARE(value, -45.25);
    QVERIFY(!read.Exists("astro.longitude"));
  }

  // The Tab key goes through each coordinate as laid out: its decimal degrees, then its degrees,
  // minutes, seconds, fraction and hemisphere. Digits typed into a degrees, minutes or seconds
  // menu pick nothing (they sound the alert), so a decimal typed into the wrong control changes
  // nothing; the arrow keys still step a menu.
  void locationTypedAsTheUserTypes_data() {
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<double>("stored");
    QTest::newRow("13.4") << "13.4" << 13.4;
    QTest::newRow("7.25") << "7.25" << 7.25;
    QTest::newRow("11.6") << "11.6" << 11.6;
    QTest::newRow("west") << "-0.1275" << -0.1275;
  }
  void locationTypedAsTheUserTypes() {
    QFETCH(QString, longitude);
    QFETCH(double, stored);
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kGeneralConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    auto* location = OpenLocation(panel);
    QVERIFY(location);
    const LocationEditorPanel::Row& lat = location->row(LocationEditorPanel::kLatitude);
    const LocationEditorPanel::Row& lon = location->row(LocationEditorPanel::kLongitude);
    int beeps = 0;
    const auto before = SystemBeep::SetBeep([&beeps] { ++beeps; });
    const auto restore = qScopeGuard([&] { SystemBeep::SetBeep(before); });

    QTest::mouseClick(lat.decimal, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), lat.decimal);
    lat.decimal->selectAll();
    QTest::keyClicks(lat.decimal, QStringLiteral("52.5"));
    QCOMPARE(lat.degrees->itemIndex(), 52);
    QCOMPARE(lat.minutes->itemIndex(), 30);
    const QList<QWidget*> order = {lat.degrees, lat.minutes, lat.seconds, lat.remainder, lat.direction, lon.decimal};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
      if (next != lat.degrees) continue;
      // A decimal typed into the degrees menu picks no degrees and keeps the minutes.
      QTest::keyClicks(lat.degrees, longitude);
      QCOMPARE(lat.degrees->itemIndex(), 52);
      QCOMPARE(lat.minutes->itemIndex(), 30);
      QCOMPARE(location->value(LocationEditorPanel::kLatitude), std::optional<double>(52.5));
      QCOMPARE(beeps, int(longitude.size()));
      QTest::keyClick(lat.degrees, Qt::Key_Down);
      QCOMPARE(lat.degrees->itemIndex(), 53);
      QCOMPARE(lat.minutes->itemIndex(), 30);
      QCOMPARE(lat.decimal->mText(), QStringLiteral("53.5"));
    }
    lon.decimal->selectAll();
    QTest::keyClicks(lon.decimal, longitude);
    QCOMPARE(lon.decimal->mText(), longitude);
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QVERIFY(read.ok);
    double value = 0;
    QVERIFY(read.config.lookupValue("astro.latitude", value));
    QCOMPARE(value, 53.5);
    QVERIFY(read.config.lookupValue("astro.longitude", value));
    QCOMPARE(value, stored);
  }

  // A minutes change recomputes its own coordinate only: the other is written back as stored,
  // and the changed one keeps every digit.
  void locationDMSEditKeepsTheOtherCoordinate() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kGeneralConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    auto* location = OpenLocation(panel);
    QVERIFY(location);
    const LocationEditorPanel::Row& lat = location->row(LocationEditorPanel::kLatitude);
    QCOMPARE(lat.degrees->itemIndex(), 33);
    QCOMPARE(lat.minutes->itemIndex(), 44);
    QCOMPARE(lat.seconds->itemIndex(), 56);
    QCOMPARE(lat.remainder->mText(), QStringLiteral("1440"));
    QVERIFY(!panel->touched());
    lat.minutes->setItemIndex(45);
    emit lat.minutes->UserChanged();
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    const QByteArray stored = section.StoredConfig();
    QVERIFY2(stored.contains("longitude = -84.3879929;"), stored.constData());
    const Read read(stored);
    double value = 0;
    QVERIFY(read.config.lookupValue("astro.latitude", value));
    QCOMPARE(value, 33 + 45.0 / 60 + 56.144 / 3600);
  }
};

VS_TEST(GeneralSectionTest)
#include "GeneralSection_test.moc"
