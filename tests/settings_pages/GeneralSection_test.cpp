// The General section in the show editor window against Apache (the file channel) and the fake
// controller: a page left alone stores nothing, and the web page's policy reaches "/show.cfg"
// (read back with libconfig) with everything else kept as it was.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <array>

#include "EventLoopWait.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "LocationEditorPanel.h"
#include "MapLinkButton.h"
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
    QVERIFY2(EventLoopWait::Until(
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

  // The map button's caption names the site a click opens (a web page, Google Maps while Alt is held);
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
    QCOMPARE(location->MapButton()->text(), QStringLiteral("Show on a Map"));
    QCOMPARE(location->MapURL().toString(),
             QStringLiteral("http://maps.apple.com/?ll=33.7489289,-84.3879929&q=33.7489289,-84.3879929"));
    emit keys->OptionDown();
    QCOMPARE(location->MapButton()->text(), QStringLiteral("Show in Google Maps"));
    QCOMPARE(location->MapURL().toString(), QStringLiteral("http://maps.google.com/maps?q=33.7489289,-84.3879929"));
    emit keys->OptionUp();
    QCOMPARE(location->MapButton()->text(), QStringLiteral("Show on a Map"));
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

  // The Tab key goes through the rows as laid out: the latitude's degrees, minutes, seconds,
  // fraction and hemisphere, the same for the longitude, then the decimal latitude and the
  // decimal longitude. So a longitude typed after the decimal latitude and Tab lands in the
  // decimal longitude, also on a show that holds no location yet.
  void locationTypedAsTheUserTypes_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<double>("stored");
    const QByteArray unset = "name = \"Demo\";\npreferredModel = 224;\n";
    QTest::newRow("13.4") << kGeneralConfig << "13.4" << 13.4;
    QTest::newRow("7.25") << kGeneralConfig << "7.25" << 7.25;
    QTest::newRow("west") << kGeneralConfig << "-0.1275" << -0.1275;
    QTest::newRow("not set, east") << unset << "11.6" << 11.6;
    QTest::newRow("not set, west") << unset << "-84.3879929" << -84.3879929;
  }
  void locationTypedAsTheUserTypes() {
    QFETCH(QByteArray, config);
    QFETCH(QString, longitude);
    QFETCH(double, stored);
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(config));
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
    QTest::keyClick(lat.decimal, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), lon.decimal);
    lon.decimal->selectAll();
    QTest::keyClicks(lon.decimal, longitude);
    QTest::keyClick(lon.decimal, Qt::Key_Return);
    QCOMPARE(lon.decimal->mText(), longitude);
    QCOMPARE(location->value(LocationEditorPanel::kLongitude), std::optional<double>(stored));
    QCOMPARE(lon.direction->itemIndex(), stored < 0 ? 1 : 0);
    QCOMPARE(beeps, 0);

    lat.degrees->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> order = {lat.minutes,
                                   lat.seconds,
                                   lat.remainder,
                                   lat.direction,
                                   lon.degrees,
                                   lon.minutes,
                                   lon.seconds,
                                   lon.remainder,
                                   lon.direction,
                                   lat.decimal,
                                   lon.decimal,
                                   location->MapButton(),
                                   location->findChild<QPushButton*>(QStringLiteral("PlaceSearchButton"))};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // The arrow keys still step a menu.
    QTest::keyClick(lat.degrees, Qt::Key_Down);
    QCOMPARE(lat.degrees->itemIndex(), 53);
    QCOMPARE(lat.minutes->itemIndex(), 30);
    QCOMPARE(lat.decimal->mText(), QStringLiteral("53.5"));
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QVERIFY(read.ok);
    double value = 0;
    QVERIFY(read.config.lookupValue("astro.latitude", value));
    QCOMPARE(value, 53.5);
    QVERIFY(read.config.lookupValue("astro.longitude", value));
    QCOMPARE(value, stored);
  }

  // Digits typed on a degrees, minutes or seconds menu pick that number, digits in quick
  // succession one number; a number without a row starts again at the last digit; anything else
  // picks nothing and sounds the alert. The coordinate follows, the other one stays as stored.
  void locationDigitsTypedOnAMenu_data() {
    QTest::addColumn<int>("coordinate");
    QTest::addColumn<int>("part");  // 0 degrees, 1 minutes, 2 seconds
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<double>("value");
    const int lat = LocationEditorPanel::kLatitude;
    const int lon = LocationEditorPanel::kLongitude;
    // Stored: 33° 44' 56.1440" north, 84° 23' 16.7744" west.
    QTest::newRow("latitude degrees") << lat << 0 << "45" << 45 << 0 << 45 + 44.0 / 60 + 56.144 / 3600;
    QTest::newRow("beyond 90 starts again") << lat << 0 << "95" << 5 << 0 << 5 + 44.0 / 60 + 56.144 / 3600;
    QTest::newRow("longitude 180") << lon << 0 << "180" << 180 << 0 << -(180 + 23.0 / 60 + 16.7744 / 3600);
    QTest::newRow("a fourth digit starts again") << lon << 0 << "1807" << 7 << 0 << -(7 + 23.0 / 60 + 16.7744 / 3600);
    QTest::newRow("minutes") << lat << 1 << "7" << 7 << 0 << 33 + 7.0 / 60 + 56.144 / 3600;
    QTest::newRow("minutes beyond 59") << lat << 1 << "61" << 1 << 0 << 33 + 1.0 / 60 + 56.144 / 3600;
    QTest::newRow("seconds, a letter between") << lon << 2 << "4x2" << 42 << 1 << -(84 + 23.0 / 60 + 42.7744 / 3600);
    QTest::newRow("a decimal point") << lat << 2 << "." << 56 << 1 << 33.7489289;
    QTest::newRow("a minus") << lon << 0 << "-" << 84 << 1 << -84.3879929;
  }
  void locationDigitsTypedOnAMenu() {
    QFETCH(int, coordinate);
    QFETCH(int, part);
    QFETCH(QString, typed);
    QFETCH(int, picked);
    QFETCH(int, beeps);
    QFETCH(double, value);
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kGeneralConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    auto* location = OpenLocation(panel);
    QVERIFY(location);
    int heard = 0;
    const auto before = SystemBeep::SetBeep([&heard] { ++heard; });
    const auto restore = qScopeGuard([&] { SystemBeep::SetBeep(before); });
    const LocationEditorPanel::Row& row = location->row(coordinate);
    SuperPopupMenu* menu = std::array{row.degrees, row.minutes, row.seconds}[part];
    const std::optional<double> stored = location->value(coordinate);
    menu->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(menu, typed);
    QCOMPARE(menu->itemIndex(), picked);
    QCOMPARE(heard, beeps);
    QVERIFY(location->value(coordinate).has_value());
    QCOMPARE(*location->value(coordinate), value);
    QCOMPARE(panel->touched(), location->value(coordinate) != stored);
    const int other = 1 - coordinate;
    QCOMPARE(location->value(other), std::optional<double>(other == 0 ? 33.7489289 : -84.3879929));
    // Digits typed after the focus came back make a new number.
    QTest::keyClick(menu, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), menu);
    QTest::keyClicks(menu, QStringLiteral("1"));
    QCOMPARE(menu->itemIndex(), 1);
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

  // A coordinate the show holds, cleared in its field, is refused in words whichever way the
  // section is left: the field stays empty, the section touched, and the file as it was.
  void clearedCoordinateIsRefused_data() {
    QTest::addColumn<int>("coordinate");
    QTest::addColumn<bool>("byLeaving");
    QTest::newRow("latitude, Apply") << int(LocationEditorPanel::kLatitude) << false;
    QTest::newRow("longitude, another section") << int(LocationEditorPanel::kLongitude) << true;
  }
  void clearedCoordinateIsRefused() {
    QFETCH(int, coordinate);
    QFETCH(bool, byLeaving);
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kGeneralConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    auto* location = OpenLocation(panel);
    QVERIFY(location);
    SuperTextField* field = location->row(coordinate).decimal;
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->mText(), QString());
    QVERIFY(panel->touched());
    HardwareEditorPanel::Register();
    const auto unregister =
        qScopeGuard([] { EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kHardware), nullptr); });
    if (byLeaving)
      section.window->SelectItemByName(QStringLiteral("Hardware"), QStringLiteral("SETTINGS"));
    else
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return section.window->Queue().idle(); }, 10000));
    QCOMPARE(section.presenter.messages().size(), 1);
    QVERIFY2(section.presenter.messages().first().contains(coordinate == LocationEditorPanel::kLatitude
                                                               ? QStringLiteral("latitude field is empty")
                                                               : QStringLiteral("longitude field is empty")),
             qPrintable(section.presenter.messages().first()));
    QCOMPARE(section.window->currentPanel(), panel);
    QCOMPARE(location->row(coordinate).decimal->mText(), QString());
    QVERIFY(panel->touched());
    QCOMPARE(section.StoredConfig(), kGeneralConfig);
  }
};

VS_TEST(GeneralSectionTest)
#include "GeneralSection_test.moc"
