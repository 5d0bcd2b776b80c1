// The station properties panel: what it shows for each kind of station, every edit written into
// the record and reported, the pages and web-access rows, the viewport chooser, and the password
// kept as the controller reads it and out of the log.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <libconfig.h++>

#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "ScopedInstall.h"
#include "ScopedLog.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationStyles.h"
#include "StationTestSupport.h"
#include "TestRegistry.h"
#include "ViewportChooserWindow.h"
#include "base/SuperCheckbox.h"
#include "base/SuperListBox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "base/WarningListCanvas.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "panels/CollapseGroup.h"
#include "popovers/ColorPropertyButton.h"

namespace {
// A station as the station editor loads it from its file.
std::shared_ptr<StationResource> PanelStation(qint64 number, qint64 driver, const QString& style) {
  auto station = std::make_shared<StationResource>();
  station->resID = number;
  if (driver != -1) station->setDriverID(driver);
  if (!style.isEmpty()) station->setStyle(style);
  station->SetStringValue(station->StringValue());
  return station;
}

// Keeps the pages the panel asked the system to open.
class RecordingPages : public DeviceWindowPresenter {
 public:
  RecordingPages() : mInstalled(this) {}
  void OpenURL(const QUrl& url) override { opened << url; }
  void ShowNetworkSettingsWindow(Device&) override {}
  QList<QUrl> opened;

 private:
  ScopedInstall<DeviceWindowPresenter> mInstalled;
};

// Waits for the answer to one file request.
struct StoreAnswer : VSWebDAVListener {
  void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override { acked = true; }
  void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
  void FILE_ReceiveError(qint64 code, const QString&, const QVariant&) override { error = code; }
  void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override {}
  bool acked = false;
  qint64 error = 0;
};

// The panel in a host that answers its events as the station editor does.
struct PanelHost {
  explicit PanelHost(EditorWindow* window = nullptr, Vestro* vestro = nullptr, bool shown = true)
      : panel(vestro, window) {
    QObject::connect(
        &panel, &StationPropertiesPanel::DataChanged, &panel,
        [this](StationPropertiesPanel* sender, const std::shared_ptr<StationResource>& record, bool refresh) {
          QVERIFY(sender == &panel);
          QVERIFY(record == panel.station());
          ++changes;
          if (refresh) panel.CopyToFields(record, true);
        });
    QObject::connect(&panel, &StationPropertiesPanel::SetDefaultStationParams, &panel,
                     [this](StationPropertiesPanel*, const std::shared_ptr<StationResource>& record, bool custom) {
                       defaults << custom;
                       if (!custom || panel.newResource) StationStyles::SetDefaultStationParams(*record);
                     });
    if (shown) Open();
    beepBefore = SystemBeep::SetBeep([this] { ++beeps; });
  }
  ~PanelHost() { SystemBeep::SetBeep(beepBefore); }
  void Open() {
    panel.show();
    panel.activateWindow();
    if (!EventLoopWait::WindowActive(&panel)) qWarning("panel not active");
  }

  void Show(const std::shared_ptr<StationResource>& station, bool isNew = false) {
    panel.stationID = station->resID;
    panel.newResource = isNew;
    panel.CopyToFields(station, false);
  }
  static void Type(SuperTextField* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field, Qt::Key_Backspace);
    else
      QTest::keyClicks(field, text);
  }
  // Chooses the row with the tag, as the user does.
  static void Choose(SuperPopupMenu* menu, qint64 tag) {
    for (int row = 0; row < menu->count(); ++row) {
      if (menu->RowTag(row) == tag) {
        menu->setCurrentIndex(row);
        return;
      }
    }
    QFAIL(qPrintable(QStringLiteral("no row with tag %1").arg(tag)));
  }
  static QStringList Rows(const SuperPopupMenu* menu) {
    QStringList rows;
    for (int row = 0; row < menu->count(); ++row)
      rows << QStringLiteral("%1|%2").arg(menu->RowTag(row)).arg(menu->RowText(row));
    return rows;
  }

  StationPropertiesPanel panel;
  int changes = 0;
  int beeps = 0;
  QList<bool> defaults;
  std::function<void()> beepBefore;
};

// "o" open, "c" closed, for the groups color, buttons, address, pages, layout, definitions.
QString Groups(const StationPropertiesPanel& panel) {
  QString state;
  for (const CollapseGroup* group : {panel.ColorGroup(), panel.ButtonsGroup(), panel.AddressGroup(), panel.PagesGroup(),
                                     panel.LayoutGroup(), panel.ResourcesGroup()})
    state += group->Visible() ? u'o' : u'c';
  return state;
}
}  // namespace

class StationPropertiesPanelTest : public QObject {
  Q_OBJECT
 private slots:
  // Each kind: the type row shown, the sections open, the viewport controls. A style that names
  // no kind keeps the colour, buttons and address rows of the station shown before.
  void kinds_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<qint64>("driver");
    QTest::addColumn<QString>("style");
    QTest::addColumn<qint64>("typeTag");
    QTest::addColumn<bool>("typeEnabled");
    QTest::addColumn<QString>("groups");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<bool>("viewportEditable");
    QTest::newRow("built-in Selvane") << "" << qint64(0) << "Selvane" << qint64(0) << false << "cccocc" << false
                                      << true;
    QTest::newRow("Selvane") << "" << qint64(1) << "selvane" << qint64(1) << true << "oooocc" << false << true;
    QTest::newRow("Tovra") << "" << qint64(1) << "Tovra" << qint64(2) << true << "oooocc" << false << true;
    QTest::newRow("Tarbel") << "Selvane" << qint64(4) << "Tarbel" << qint64(3) << true << "cccooc" << false << false;
    QTest::newRow("Custom") << "Selvane" << qint64(4) << "CUSTOM" << qint64(5) << true << "cccooc" << true << true;
    QTest::newRow("DX-5") << "" << qint64(1) << "DX-5" << qint64(4) << true << "ccoccc" << false << true;
    QTest::newRow("no driver entry") << "" << qint64(-1) << "Tovra" << qint64(2) << true << "oooocc" << false << true;
    QTest::newRow("unknown after Selvane")
        << "Selvane" << qint64(1) << "Other" << qint64(-1) << true << "oooocc" << false << true;
    QTest::newRow("unknown after Tarbel")
        << "Tarbel" << qint64(4) << "Other" << qint64(-1) << true << "cccocc" << false << true;
  }
  void kinds() {
    QFETCH(QString, before);
    QFETCH(qint64, driver);
    QFETCH(QString, style);
    QFETCH(qint64, typeTag);
    QFETCH(bool, typeEnabled);
    QFETCH(QString, groups);
    QFETCH(bool, choose);
    QFETCH(bool, viewportEditable);
    PanelHost host;
    if (!before.isEmpty()) host.Show(PanelStation(7, StationStyles::Is(before, "Tarbel") ? 4 : 1, before));
    host.Show(PanelStation(3, driver, style));
    QCOMPARE(Groups(host.panel), groups);
    QCOMPARE(host.panel.TypeMenu()->isEnabled(), typeEnabled);
    if (typeEnabled) {
      QCOMPARE(host.panel.TypeMenu()->count(), 7);
      QCOMPARE(host.panel.TypeMenu()->itemIndex(), typeTag);
    } else {
      QCOMPARE(PanelHost::Rows(host.panel.TypeMenu()), QStringList{"0|Built-In"});
      QCOMPARE(host.panel.TypeMenu()->currentIndex(), 0);
    }
    QCOMPARE(host.panel.ViewportChooseButton()->isVisible(), choose);
    QCOMPARE(host.panel.ViewportWidthField()->isEnabled(), viewportEditable);
    QCOMPARE(host.panel.ViewportHeightField()->isEnabled(), viewportEditable);
    QCOMPARE(host.changes, 0);
  }

  // A station handed over before the panel is first shown keeps every menu's selection: the
  // menus build their rows when first shown.
  void filledBeforeShown() {
    PanelHost host(nullptr, nullptr, false);
    auto station = PanelStation(3, 1, "Tovra");
    station->setButtons(5);
    station->setStation(9);
    station->setHubID(17);
    station->setColorID(2);
    station->setViewportScaleMode(3);
    host.Show(station);
    host.Open();
    QCOMPARE(host.panel.TypeMenu()->currentText(), QStringLiteral("Tovra Button Station"));
    QCOMPARE(host.panel.ButtonsMenu()->currentText(), QStringLiteral("5"));
    QCOMPARE(host.panel.AddressMenu()->currentText(), QStringLiteral("9"));
    QCOMPARE(host.panel.HubIDMenu()->currentText(), QStringLiteral("17"));
    QCOMPARE(host.panel.ColorMenu()->currentText(), QStringLiteral("Ivory"));
    QCOMPARE(host.panel.ZoneMenu()->currentText(), QStringLiteral("None"));
    QVERIFY(!host.panel.ViewportScaleMenu()->isVisible());
    // A menu first shown when its rows open keeps its selection too.
    auto custom = PanelStation(4, 4, "Custom");
    custom->setViewportScaleMode(5);
    host.Show(custom);
    QVERIFY(host.panel.ViewportScaleMenu()->isVisible());
    QCOMPARE(host.panel.ViewportScaleMenu()->currentText(), QStringLiteral("Fill from Top Left of Screen"));
    QCOMPARE(host.changes, 0);
  }

  // The menus that depend on the kind, and values no row carries.
  void kindMenus() {
    PanelHost host;
    auto selvane = PanelStation(3, 1, "Selvane");
    selvane->setButtons(6);
    selvane->setStation(64);
    selvane->setColorID(3);
    host.Show(selvane);
    QCOMPARE(PanelHost::Rows(host.panel.ButtonsMenu()), (QStringList{"1|1", "2|2", "3|3", "4|4", "8|8"}));
    QCOMPARE(host.panel.ButtonsMenu()->currentIndex(), -1);
    QCOMPARE(host.panel.AddressMenu()->currentText(), QStringLiteral("64"));
    QCOMPARE(host.panel.ColorMenu()->currentText(), QStringLiteral("Almond"));
    // No hub entry reads -1: the separator row after "Any" stands selected.
    QCOMPARE(host.panel.HubIDMenu()->itemIndex(), qint64(SuperPopupMenu::kSeparatorTag));
    auto tovra = PanelStation(4, 1, "Tovra");
    tovra->setButtons(6);
    host.Show(tovra);
    QCOMPARE(host.panel.ButtonsMenu()->count(), 6);
    QCOMPARE(host.panel.ButtonsMenu()->currentText(), QStringLiteral("6"));
    // The built-in station gives the next station its whole type menu back.
    host.Show(PanelStation(0, 0, ""));
    host.Show(PanelStation(5, 1, "DX-5"));
    QVERIFY(host.panel.TypeMenu()->isEnabled());
    QCOMPARE(host.panel.TypeMenu()->currentText(), QStringLiteral("DX-5 Interface"));
  }

  // Choosing a kind writes its defaults, asks the host for the kind's viewport and reports.
  void typeChoice_data() {
    QTest::addColumn<qint64>("tag");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QList<qint64>>("fields");  // driver, address, hub, buttons, contacts, outputs, ports
    QTest::addColumn<QList<qint64>>("viewport");
    QTest::addColumn<bool>("custom");
    using L = QList<qint64>;
    QTest::newRow("Selvane") << qint64(1) << false << "Selvane" << L{1, 1, 0, 8, 0, 0, 0} << L{196, 324, 2} << false;
    QTest::newRow("Tovra") << qint64(2) << false << "Tovra" << L{1, 1, 0, 6, 0, 0, 0} << L{196, 324, 2} << false;
    QTest::newRow("Tarbel") << qint64(3) << false << "Tarbel" << L{4, 0, -1, 12, 2, 2, 0} << L{640, 400, 4} << false;
    QTest::newRow("Custom existing") << qint64(5) << false << "Custom" << L{4, 0, -1, 12, 0, 0, 0} << L{300, 200, 1}
                                     << true;
    QTest::newRow("Custom new") << qint64(5) << true << "Custom" << L{4, 0, -1, 12, 0, 0, 0} << L{1024, 768, 2} << true;
    QTest::newRow("DX-5") << qint64(4) << false << "DX-5" << L{1, 0, -1, 0, 8, 8, 0} << L{300, 200, 1} << false;
  }
  void typeChoice() {
    QFETCH(qint64, tag);
    QFETCH(bool, isNew);
    QFETCH(QString, style);
    QFETCH(QList<qint64>, fields);
    QFETCH(QList<qint64>, viewport);
    QFETCH(bool, custom);
    PanelHost host;
    auto station = PanelStation(9, 0, "");
    station->setDriverID(7);  // a kind the menu has no row for
    station->setButtons(12);
    station->setStation(0);
    station->setContacts(5);
    station->setOutputs(5);
    station->setPorts(5);
    station->setViewportWidth(300);
    station->setViewportHeight(200);
    station->setViewportScaleMode(1);
    host.Show(station, isNew);
    PanelHost::Choose(host.panel.TypeMenu(), tag);
    QCOMPARE(station->style(), style);
    QCOMPARE((QList<qint64>{station->driverID(), station->station(), station->hubID(), station->buttons(),
                            station->contacts(), station->outputs(), station->ports()}),
             fields);
    QCOMPARE((QList<qint64>{station->viewportWidth(), station->viewportHeight(), station->viewportScaleMode()}),
             viewport);
    QCOMPARE(host.defaults, QList<bool>{custom});
    QCOMPARE(host.changes, 1);
    QCOMPARE(host.beeps, 0);
    // The panel shows the new kind at once.
    QCOMPARE(host.panel.TypeMenu()->itemIndex(), tag);
  }

  // The built-in station's single row names no kind: a beep, nothing written, still reported.
  void typeRowWithoutKind() {
    PanelHost host;
    auto station = PanelStation(2, 0, "Selvane");
    host.Show(station);
    const QByteArray before = station->StringValue();
    host.panel.TypeMenu()->setCurrentIndex(-1);
    host.panel.TypeMenu()->setCurrentIndex(0);
    QCOMPARE(host.beeps, 1);
    QVERIFY(host.defaults.isEmpty());
    QCOMPARE(host.changes, 1);
    QCOMPARE(station->StringValue(), before);
  }

  // Every simple edit lands in its record field and is reported once, for a refill.
  void fieldEdits_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("name untrimmed") << "name"
                                    << " Foyer "
                                    << "name"
                                    << " Foyer ";
    QTest::newRow("colour") << "color"
                            << "2"
                            << "color"
                            << "2";
    QTest::newRow("buttons") << "buttons"
                             << "4"
                             << "buttons"
                             << "4";
    QTest::newRow("address 1") << "address"
                               << "0"
                               << "station"
                               << "1";
    QTest::newRow("address 64") << "address"
                                << "63"
                                << "station"
                                << "64";
    QTest::newRow("hub any") << "hub"
                             << "0"
                             << "hubID"
                             << "0";
    QTest::newRow("hub 32") << "hub"
                            << "32"
                            << "hubID"
                            << "32";
    QTest::newRow("width") << "width"
                           << "800"
                           << "viewportWidth"
                           << "800";
    QTest::newRow("width emptied") << "width"
                                   << ""
                                   << "viewportWidth"
                                   << "1";
    QTest::newRow("height pinned") << "height"
                                   << "12345"
                                   << "viewportHeight"
                                   << "9999";
    QTest::newRow("scale") << "scale"
                           << "5"
                           << "viewportScaleMode"
                           << "5";
    QTest::newRow("extend") << "extend"
                            << ""
                            << "viewportExtendBackground"
                            << "1";
    QTest::newRow("web access") << "web"
                                << ""
                                << "webAccess"
                                << "1";
    QTest::newRow("user name") << "user"
                               << "ops "
                               << "userName"
                               << "ops ";
    QTest::newRow("password") << "key"
                              << "s3cret"
                              << "password"
                              << "s3cret";
  }
  void fieldEdits() {
    QFETCH(QString, control);
    QFETCH(QString, input);
    QFETCH(QString, field);
    QFETCH(QString, value);
    PanelHost host;
    const bool layout = control == "width" || control == "height" || control == "scale" || control == "extend";
    auto station = PanelStation(3, layout ? 4 : 1, layout ? "Custom" : "Selvane");
    station->setViewportScaleMode(2);
    const bool credentials = control == "user" || control == "key";
    station->setWebAccess(credentials);
    station->setUserName(credentials ? "x" : "");
    host.Show(station);
    StationPropertiesPanel& panel = host.panel;
    const QMap<QString, SuperPopupMenu*> menus{{"color", panel.ColorMenu()},
                                               {"buttons", panel.ButtonsMenu()},
                                               {"address", panel.AddressMenu()},
                                               {"hub", panel.HubIDMenu()},
                                               {"scale", panel.ViewportScaleMenu()}};
    const QMap<QString, SuperTextField*> fields{{"name", panel.NameField()},
                                                {"width", panel.ViewportWidthField()},
                                                {"height", panel.ViewportHeightField()},
                                                {"user", panel.PasswordNameField()},
                                                {"key", panel.PasswordKeyField()}};
    const QMap<QString, SuperCheckbox*> boxes{{"extend", panel.ViewportExtendCheckBox()},
                                              {"web", panel.WebAccessCheckBox()}};
    if (menus.contains(control)) {
      QVERIFY(menus[control]->isVisible());
      PanelHost::Choose(menus[control], input.toLongLong());
    } else if (fields.contains(control)) {
      QVERIFY(fields[control]->isEnabled());
      PanelHost::Type(fields[control], input);
    } else {
      QVERIFY(boxes[control]->isEnabled());
      QTest::mouseClick(boxes[control], Qt::LeftButton, {}, QPoint(8, boxes[control]->height() / 2));
    }
    QCOMPARE(station->config()->GetStringValue(field, "?"), value);
    // What the user typed stays in the field, an emptied field too.
    if (fields.contains(control) && fields[control]->hasFocus()) {
      const QString typed = control == "height" ? QStringLiteral("9999") : input;
      QCOMPARE(fields[control]->text(), typed);
    }
    if (control != "width" && control != "height" && control != "name" && control != "user" && control != "key")
      QCOMPARE(host.changes, 1);
    else
      QVERIFY(host.changes >= 1);
  }

  // The station's number: a new number is pending until applied; its own number is no change.
  void numberField() {
    PanelHost host;
    auto station = PanelStation(12, 1, "Selvane");
    host.Show(station);
    QCOMPARE(host.panel.NumberField()->text(), QStringLiteral("12"));
    PanelHost::Type(host.panel.NumberField(), "15");
    QCOMPARE(station->newResID, qint64(15));
    PanelHost::Type(host.panel.NumberField(), "12");
    QCOMPARE(station->newResID, qint64(-1));
    PanelHost::Type(host.panel.NumberField(), "");
    QCOMPARE(station->newResID, qint64(0));
    // The emptied field is not filled in while the user types; leaving it shows the number.
    QCOMPARE(host.panel.NumberField()->text(), QString());
    QTest::keyClicks(host.panel.NumberField(), "7");
    QCOMPARE(station->newResID, qint64(7));
    PanelHost::Type(host.panel.NumberField(), "");
    host.panel.NameField()->setFocus();
    QCOMPARE(host.panel.NumberField()->text(), QStringLiteral("0"));
    // Letters are refused; a pending renumber is what the panel shows.
    PanelHost::Type(host.panel.NumberField(), "4x");
    QCOMPARE(station->newResID, qint64(4));
    QVERIFY(host.beeps > 0);
    auto renumbered = PanelStation(20, 1, "Tovra");
    renumbered->newResID = 21;
    host.Show(renumbered);
    QCOMPARE(host.panel.NumberField()->text(), QStringLiteral("21"));
    // The built-in station keeps its number 0 and shows its definition counts.
    auto builtIn = PanelStation(0, 0, "");
    host.Show(builtIn);
    QVERIFY(!host.panel.NumberField()->isEnabled());
    QVERIFY(host.panel.ResourcesGroup()->Visible());
    QCOMPARE(host.panel.ButtonCountMenu()->itemIndex(), qint64(8));
    QCOMPARE(host.panel.PortCountMenu()->itemIndex(), qint64(2));
    PanelHost::Choose(host.panel.ButtonCountMenu(), 64);
    PanelHost::Choose(host.panel.ContactCountMenu(), 0);
    PanelHost::Choose(host.panel.OutputCountMenu(), 12);
    PanelHost::Choose(host.panel.PortCountMenu(), 8);
    QCOMPARE((QList<qint64>{builtIn->buttons(), builtIn->contacts(), builtIn->outputs(), builtIn->ports()}),
             (QList<qint64>{64, 0, 12, 8}));
    QCOMPARE(host.panel.PortCountMenu()->count(), 9);
    QCOMPARE(host.panel.ButtonCountMenu()->count(), 65);
  }

  // The "Add" for pages: only for a stored station without pages that is no I/O interface.
  void pagesRow_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("paged");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Tarbel") << "Tarbel" << false << false << true;
    QTest::newRow("Selvane") << "Selvane" << false << false << true;
    QTest::newRow("paged") << "Tarbel" << true << false << false;
    QTest::newRow("new") << "Custom" << false << true << false;
    QTest::newRow("DX-5") << "dx-5" << false << false << false;
  }
  void pagesRow() {
    QFETCH(QString, style);
    QFETCH(bool, paged);
    QFETCH(bool, isNew);
    QFETCH(bool, shown);
    PanelHost host;
    auto station = PanelStation(6, 1, style);
    station->setHasPages(paged);
    host.Show(station, isNew);
    QCOMPARE(host.panel.PagesGroup()->Visible(), shown);
    QCOMPARE(host.panel.PagesAddButton()->isVisible(), shown);
    QSignalSpy add(&host.panel, &StationPropertiesPanel::AddPagesAction);
    if (shown) {
      QTest::mouseClick(host.panel.PagesAddButton(), Qt::LeftButton);
      QCOMPARE(add.size(), 1);
      QCOMPARE(add.at(0).at(0).value<StationPropertiesPanel*>(), &host.panel);
      QCOMPARE(host.changes, 0);
    }
    // A new station once stored is handed over again unchanged: the "Add" follows.
    if (isNew) {
      host.Show(station, false);
      QCOMPARE(host.panel.PagesGroup()->Visible(), !paged);
    }
  }

  // Taking in the same station again leaves the panel alone; a refresh fills it from its own.
  void copyToFields() {
    PanelHost host;
    auto station = PanelStation(3, 1, "Selvane");
    station->setName("Door");
    host.Show(station);
    host.panel.NameField()->setFocus();
    host.panel.NameField()->setMText("Typing");
    auto sameText = PanelStation(3, 1, "SELVANE");
    sameText->setName("door");
    host.Show(sameText);
    QCOMPARE(host.panel.NameField()->text(), QStringLiteral("Typing"));
    // The host's object is the one edited from now on.
    QCOMPARE(host.panel.station(), sameText);
    PanelHost::Type(host.panel.NameField(), "Hall");
    QCOMPARE(sameText->name(), QStringLiteral("Hall"));
    QCOMPARE(station->name(), QStringLiteral("Door"));
    station = sameText;
    const int typed = host.changes;
    auto other = PanelStation(4, 1, "Tovra");
    host.panel.CopyToFields(other, true);
    QCOMPARE(host.panel.station(), station);
    QCOMPARE(host.panel.NameField()->text(), QStringLiteral("Hall"));
    // A changed record of the same station is taken.
    auto changed = PanelStation(3, 1, "Selvane");
    changed->setName("Gate");
    host.Show(changed);
    QCOMPARE(host.panel.station(), changed);
    QCOMPARE(host.panel.NameField()->text(), QStringLiteral("Gate"));
    host.panel.ClearFields();
    QVERIFY(!host.panel.NameField()->isEnabled());
    QCOMPARE(host.panel.NameField()->text(), QString());
    QCOMPARE(host.panel.station(), changed);
    QCOMPARE(host.changes, typed);
  }

  // Scale modes that fill the screen cannot extend the background; the record keeps its choice.
  void extendFollowsScale() {
    PanelHost host;
    auto station = PanelStation(3, 4, "Custom");
    station->setViewportExtendBackground(true);
    host.Show(station);
    for (qint64 mode = 0; mode <= 5; ++mode) {
      const bool extends = mode == 0 || mode == 2 || mode == 4;
      station->setViewportScaleMode(mode);
      host.panel.CopyToFields(station, true);
      QCOMPARE(host.panel.ViewportExtendCheckBox()->isEnabled(), extends);
      QCOMPARE(host.panel.ViewportExtendCheckBox()->isChecked(), extends);
      QVERIFY(station->viewportExtendBackground());
    }
    QCOMPARE(host.changes, 0);
  }

  // User name and password: the switch empties both in the record; ticking it writes nothing.
  void passwordSwitch() {
    PanelHost host;
    auto station = PanelStation(3, 1, "Selvane");
    station->setWebAccess(true);
    host.Show(station);
    QVERIFY(host.panel.PasswordCheckBox()->isEnabled());
    QVERIFY(!host.panel.PasswordCheckBox()->isChecked());
    QVERIFY(!host.panel.PasswordNameField()->isEnabled());
    QVERIFY(!host.panel.PasswordKeyField()->isEnabled());
    const QPoint box(8, host.panel.PasswordCheckBox()->height() / 2);
    QTest::mouseClick(host.panel.PasswordCheckBox(), Qt::LeftButton, {}, box);
    QCOMPARE(host.changes, 0);
    QVERIFY(host.panel.PasswordNameField()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), host.panel.PasswordNameField());
    QTest::keyClicks(host.panel.PasswordNameField(), "ops");
    PanelHost::Type(host.panel.PasswordKeyField(), "pw");
    QCOMPARE(host.panel.PasswordKeyField()->echoMode(), QLineEdit::Password);
    QCOMPARE(station->userName(), QStringLiteral("ops"));
    QCOMPARE(station->password(), QStringLiteral("pw"));
    QTest::mouseClick(host.panel.PasswordCheckBox(), Qt::LeftButton, {}, box);
    QCOMPARE(station->userName(), QString());
    QCOMPARE(station->password(), QString());
    QCOMPARE(host.panel.PasswordKeyField()->text(), QString());
    QVERIFY(!host.panel.PasswordKeyField()->isEnabled());
    // Web access off disables the switch and empties the fields, but keeps the record's.
    station->setUserName("keep");
    host.panel.CopyToFields(station, true);
    QVERIFY(host.panel.PasswordCheckBox()->isChecked());
    QTest::mouseClick(host.panel.WebAccessCheckBox(), Qt::LeftButton, {}, box);
    QVERIFY(!station->webAccess());
    QVERIFY(!host.panel.PasswordCheckBox()->isEnabled());
    QCOMPARE(host.panel.PasswordNameField()->text(), QString());
    QCOMPARE(station->userName(), QStringLiteral("keep"));
  }

  // The password goes into "station.cfg" exactly as typed, so that the controller's reader finds
  // it, and never into the log.
  void passwordStoredAsTypedNeverLogged() {
    ScopedLog log;
    StationTest::ControllerShow show;
    STATION_SHOW_START(show);
    PanelHost host(show.window, show.vestro.get());
    auto station = PanelStation(3, 1, "Selvane");
    station->setWebAccess(true);
    station->setUserName("ops");
    station->directory = QStringLiteral("stations/3/");
    host.Show(station);
    const QString password = QStringLiteral("p\"a\\ss;w=0}rd #x");
    PanelHost::Type(host.panel.PasswordKeyField(), password);
    QCOMPARE(station->password(), password);
    // Shown masked.
    QVERIFY(!host.panel.PasswordKeyField()->displayText().contains(QStringLiteral("0}rd")));

    // Stored on the controller as the station editor stores it, and read back as the controller
    // reads "station.cfg".
    QVERIFY(show.apache.MakeFolder(show.File("stations/3")));
    StoreAnswer answer;
    QVERIFY(show.window->RequestStoreResource(station, &answer, QVariant()));
    QVERIFY(EventLoopWait::Until([&] { return answer.acked || answer.error != 0; }, 5000));
    QCOMPARE(answer.error, qint64(0));
    host.panel.DoApply();
    const QByteArray text = show.apache.ReadFile(show.File("stations/3/station.cfg"));
    libconfig::Config read;
    try {
      read.readString(text.constData());
    } catch (const libconfig::ParseException& e) {
      QFAIL(qPrintable(QStringLiteral("line %1: %2").arg(e.getLine()).arg(e.getError())));
    }
    QCOMPARE(QString::fromUtf8(read.lookup("password").c_str()), password);
    QCOMPARE(QString::fromUtf8(read.lookup("userName").c_str()), QStringLiteral("ops"));
    QCOMPARE(int(read.lookup("webAccess")), 1);
    for (const QString& fragment : {password, QStringLiteral("0}rd")})
      QVERIFY2(!log.all().contains(fragment), qPrintable(log.all()));
  }

  // The station's web address, only for the running show of a controller on the network.
  void webAddress() {
    StationTest::ControllerShow show;
    STATION_SHOW_START(show);
    RecordingPages pages;
    PanelHost host(show.window, show.vestro.get());
    auto station = PanelStation(7, 4, "Tarbel");
    station->setWebAccess(true);
    show.window->setIsActive(false);
    host.Show(station);
    QVERIFY(!host.panel.URLLabel()->isVisible());
    QTest::mouseClick(host.panel.URLLabel(), Qt::LeftButton);
    QVERIFY(pages.opened.isEmpty());
    show.window->setIsActive(true);
    host.panel.CopyToFields(station, true);
    const QString address = StationPropertiesPanel::WebAddress(show.vestro->ipAddress(), 7);
    QCOMPARE(address, "http://" + show.vestro->ipAddress() + "/station/7");
    QVERIFY(host.panel.URLLabel()->isVisible());
    QVERIFY(host.panel.URLLinkButton()->isVisible());
    QCOMPARE(host.panel.URLLabel()->text(), address);
    QTest::mouseClick(host.panel.URLLabel(), Qt::LeftButton);
    QTest::mouseClick(host.panel.URLLinkButton(), Qt::LeftButton);
    QCOMPARE(pages.opened, (QList<QUrl>{QUrl(address), QUrl(address)}));
    // Too narrow for the whole address: shortened, the number still in sight, the whole opened.
    host.panel.URLLabel()->setMaximumWidth(host.panel.URLLabel()->fontMetrics().horizontalAdvance(address) / 2);
    QTRY_VERIFY(host.panel.URLLabel()->text().contains(QChar(0x2026)));
    QVERIFY(host.panel.URLLabel()->text().endsWith("/7"));
    QVERIFY(host.panel.URLLabel()->fontMetrics().horizontalAdvance(host.panel.URLLabel()->text()) <=
            host.panel.URLLabel()->width());
    QTest::mouseClick(host.panel.URLLinkButton(), Qt::LeftButton);
    QCOMPARE(pages.opened.last(), QUrl(address));
    station->setWebAccess(false);
    host.panel.CopyToFields(station, true);
    QVERIFY(!host.panel.URLLabel()->isVisible());
    show.window->setIsActive(false);
  }

  // The controller's address is what discovery or the stored list gave, any text. One that is not
  // just a host and a port gives the station no web address: the address row hides, nothing of
  // the text shows as markup, no page opens and no file it names is read.
  void webAddressShowsTheAddressAsText_data() { MarkupProbe::AddHostileRows(false, "address"); }
  void webAddressShowsTheAddressAsText() {
    QFETCH(QString, address);
    MarkupProbe::Folder pictures;
    QVERIFY(pictures.ready());
    StationTest::ControllerShow show;
    STATION_SHOW_START(show);
    RecordingPages pages;
    PanelHost host(show.window, show.vestro.get());
    auto station = PanelStation(7, 4, "Tarbel");
    station->setWebAccess(true);
    show.window->setIsActive(true);
    QLabel* label = host.panel.URLLabel();
    // The controller's own address shows first, so that the hostile one has a shown row to replace.
    host.Show(station);
    QVERIFY(label->isVisible());
    show.vestro->setIPAddress(address);
    QCOMPARE(StationPropertiesPanel::WebAddress(address, 7), QString());
    host.panel.CopyToFields(station, true);
    QVERIFY(!label->isVisible());
    QVERIFY(!host.panel.URLLinkButton()->isVisible());
    const MarkupProbe::Shown shown = MarkupProbe::Of(*label);
    QVERIFY2(!shown.text.contains(u'<') && !shown.text.contains(u'&'), qPrintable(shown.text));
    QVERIFY(shown.asked.isEmpty());
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(host.panel.URLLinkButton(), Qt::LeftButton);
    QCOMPARE(pages.opened, QList<QUrl>());
    QCOMPARE(pictures.opened(), QStringList());
    show.window->setIsActive(false);
  }

  // The show's zones, names matched without regard to case; a zone the show lacks stays shown.
  void zones() {
    StationTest::ControllerShow show;
    STATION_SHOW_START(show);
    show.window->zoneList = QStringList{"Foyer", "Stage", "Foyer"};
    PanelHost host(show.window);
    auto station = PanelStation(3, 1, "Selvane");
    station->setZone("foyer");
    host.Show(station);
    QCOMPARE(PanelHost::Rows(host.panel.ZoneMenu()),
             (QStringList{"0|None", QStringLiteral("%1|-").arg(SuperPopupMenu::kSeparatorTag), "1|Foyer", "2|Stage",
                          "3|Foyer"}));
    QCOMPARE(host.panel.ZoneMenu()->itemIndex(), qint64(3));
    PanelHost::Choose(host.panel.ZoneMenu(), 2);
    QCOMPARE(station->zone(), QStringLiteral("Stage"));
    PanelHost::Choose(host.panel.ZoneMenu(), 0);
    QCOMPARE(station->zone(), QString());
    auto attic = PanelStation(4, 1, "Selvane");
    attic->setZone("Attic");
    host.Show(attic);
    QCOMPARE(host.panel.ZoneMenu()->currentText(), QStringLiteral("???: Attic"));
    QCOMPARE(attic->zone(), QStringLiteral("Attic"));
    PanelHost::Choose(host.panel.ZoneMenu(), 1);
    QCOMPARE(attic->zone(), QStringLiteral("Foyer"));
    QCOMPARE(PanelHost::Rows(host.panel.ZoneMenu()).size(), 5);
    QCOMPARE(host.changes, 3);
  }

  // The chooser's size goes into both fields and the record, each reported; cancel changes nothing.
  void viewportChooser() {
    PanelHost host;
    auto station = PanelStation(3, 4, "Custom");
    host.Show(station);
    QTest::mouseClick(host.panel.ViewportChooseButton(), Qt::LeftButton);
    QPointer<ViewportChooserWindow> chooser = host.panel.viewportChooser();
    QVERIFY(chooser);
    QVERIFY(chooser->isModal());
    chooser->CancelButton->click();
    QTRY_VERIFY(chooser.isNull());
    QCOMPARE(host.changes, 0);
    QCOMPARE(station->viewportWidth(), qint64(640));

    QTest::mouseClick(host.panel.ViewportChooseButton(), Qt::LeftButton);
    chooser = host.panel.viewportChooser();
    QVERIFY(chooser);
    QSignalSpy chosen(chooser.data(), &ViewportChooserWindow::SetViewport);
    chooser->List->setSelectedRow(0);
    emit chooser->List->UserChanged();
    chooser->ChooseButton->click();
    QCOMPARE(chosen.size(), 1);
    const qint64 width = chosen.at(0).at(0).toInt();
    const qint64 height = chosen.at(0).at(1).toInt();
    QCOMPARE(station->viewportWidth(), width);
    QCOMPARE(station->viewportHeight(), height);
    QCOMPARE(host.panel.ViewportWidthField()->text(), QString::number(width));
    QCOMPARE(host.panel.ViewportHeightField()->text(), QString::number(height));
    QCOMPARE(host.changes, 2);
    QTRY_VERIFY(chooser.isNull());
    // A chooser still open when the panel goes closes with it.
    auto panel = std::make_unique<StationPropertiesPanel>(nullptr, nullptr);
    panel->CopyToFields(station, false);
    panel->show();
    QTest::mouseClick(panel->ViewportChooseButton(), Qt::LeftButton);
    chooser = panel->viewportChooser();
    QVERIFY(chooser);
    panel.reset();
    QTRY_VERIFY(chooser.isNull());
  }

  // The rows a kind does not use fold away and everything below moves up; widening the panel
  // widens the name and the indicators and moves nothing else.
  void groupsFoldTheForm() {
    PanelHost host;
    const int open = host.panel.WarningList()->y();
    auto station = PanelStation(5, 0, "");
    station->setHasPages(true);
    host.Show(station);
    QCOMPARE(Groups(host.panel), QStringLiteral("cccccc"));
    QTRY_VERIFY(host.panel.WarningList()->y() < open);
    const int folded = host.panel.WarningList()->y();
    QVERIFY(!host.panel.ViewportScaleMenu()->isVisible());
    host.Show(PanelStation(6, 1, "Selvane"));
    QTRY_VERIFY(host.panel.WarningList()->y() > folded);
    QVERIFY(host.panel.WarningList()->y() < open);
    QVERIFY(host.panel.PasswordCheckBox()->geometry().bottom() < host.panel.WarningList()->y());
    const QRect zone = host.panel.ZoneMenu()->geometry();
    host.panel.resize(host.panel.width() + 200, host.panel.height());
    QTRY_COMPARE(host.panel.NameField()->geometry().right(), host.panel.width() - 12 - 1);
    QCOMPARE(host.panel.IndicatorColors()->geometry().right(), host.panel.width() - 12 - 1);
    QCOMPARE(host.panel.ZoneMenu()->geometry(), zone);
  }

  // Tab reaches the value controls in reading order, the indicators among them.
  void keyboardOrder() {
    PanelHost host;
    auto station = PanelStation(3, 4, "Custom");
    station->setWebAccess(true);
    station->setUserName("ops");
    host.Show(station);
    StationPropertiesPanel& panel = host.panel;
    panel.FocusPanel();
    QList<QWidget*> reached{QApplication::focusWidget()};
    for (int i = 0; i < 12; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached << QApplication::focusWidget();
    }
    const QList<QWidget*> expected{panel.NumberField(),
                                   panel.NameField(),
                                   panel.ZoneMenu(),
                                   panel.TypeMenu(),
                                   panel.IndicatorColors(),
                                   panel.PagesAddButton(),
                                   panel.ViewportWidthField(),
                                   panel.ViewportHeightField(),
                                   panel.ViewportChooseButton(),
                                   panel.ViewportScaleMenu(),
                                   panel.ViewportExtendCheckBox(),
                                   panel.WebAccessCheckBox(),
                                   panel.PasswordCheckBox()};
    QCOMPARE(reached, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), panel.PasswordNameField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), panel.PasswordKeyField());
  }

  // Without a station nothing is written or reported.
  void nothingWithoutAStation() {
    PanelHost host;
    QSignalSpy add(&host.panel, &StationPropertiesPanel::AddPagesAction);
    host.panel.CopyToFields(nullptr, true);
    PanelHost::Type(host.panel.ViewportWidthField(), "99");
    host.panel.PagesAddButton()->click();
    host.panel.PasswordCheckBox()->click();
    QCOMPARE(host.changes, 0);
    QCOMPARE(add.size(), 0);
    QVERIFY(!host.panel.station());
  }
};
VS_TEST(StationPropertiesPanelTest)
#include "StationPropertiesPanel_test.moc"
