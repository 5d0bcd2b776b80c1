// The station editor against a show on Apache and the fake controller: the stations listed and
// read, the rows of a station, the panels hosted for each row, edits tracked, stations applied,
// created, renumbered and deleted, pages added, failed reads given up after a few tries and the
// controller's trigger notice.
#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "TestSupport.h"

#include "OutputPropertiesPanel.h"
#include "PagePropertiesPanel.h"
#include "PortPropertiesPanel.h"
#include "ScrollContainer.h"
#include "StationPropertiesPanel.h"
#include "StationsEditorTestSupport.h"
#include "NumberShapes.h"
#include "TestRegistry.h"
#include "TriggerPropertiesPanel.h"
#include "WindowFit.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "lists/ResourceBundle.h"
#include "lists/VSPageMenu.h"
#include "menus/MainMenuBar.h"

using namespace StationsEditorTest;

namespace {
// Station 0, a Selvane with two buttons and a contact, and station 3 "Lobby" with three buttons,
// two outputs and a port.
QList<std::pair<QString, QByteArray>> TwoStations() {
  return {{"stations/0/station.cfg", StationFile(0, "Desk", "Selvane", 1, 2, 1)},
          {"stations/0/1.button", TriggerFile(1, TriggerResource::kButton, "House")},
          {"stations/0/2.button", TriggerFile(2, TriggerResource::kButton, "Stage")},
          {"stations/0/1.contact", TriggerFile(1, TriggerResource::kContact, "Door")},
          {"stations/0/html/", {}},
          {"stations/3/station.cfg", StationFile(3, "Lobby", "Selvane", 1, 3, 0, 2, 1)},
          {"stations/3/1.button", TriggerFile(1, TriggerResource::kButton, "Walk-in")},
          {"stations/3/2.button", TriggerFile(2, TriggerResource::kButton, "Show")},
          {"stations/3/3.button", TriggerFile(3, TriggerResource::kButton, "Out")},
          {"stations/3/1.output", OutputResource(1).StringValue()},
          {"stations/3/2.output", OutputResource(2).StringValue()},
          {"stations/3/1.port", PortResource(1).StringValue()},
          {"stations/3/html/", {}}};
}

void PickStation(StationsEditorPanel* panel, qint64 number) {
  VSStationMenu* menu = panel->StationMenu();
  menu->setFocus();
  menu->setCurrentIndex(int(menu->RowWithID(number) + menu->rowOffset()));
}

// The name in a stored definition file; empty when it is not there.
QString StoredTriggerName(const Show& show, const QString& path) {
  const auto trigger = Decoded(show.File(path), std::make_shared<TriggerResource>(0));
  return trigger ? trigger->name : QString();
}

// Waits for the panel's changes to end; false when they did not.
bool QueueRanEmpty(StationsEditorPanel* panel) {
  return EventLoopWait::Until([panel] { return panel->changesUnderWay() == 0; }, 10000);
}
}  // namespace

class StationsEditorPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // The stations are listed by number and the lowest is shown; its rows are its settings and
  // its definitions, each read from the controller and named after its record.
  void listsAndReadsTheStations() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    QCOMPARE(panel->StationMenu()->MenuRowCount(), 2);
    QCOMPARE(panel->StationMenu()->RowText(int(panel->StationMenu()->rowOffset())), QStringLiteral("0: Desk"));
    QCOMPARE(panel->mCurrentStationID(), 0);
    QCOMPARE(Show::Rows(panel), QStringList({"-Station", "Station Settings", "-Button Definitions", "Button 1: House",
                                             "Button 2: Stage", "-Contact Definitions", "Contact 1: Door"}));
    QVERIFY(panel->stationPanel);
    QVERIFY(!panel->StationDeleteButton()->isEnabled());
    QVERIFY(panel->PageMenu()->isHidden());
    QCOMPARE(panel->mStationPath(), QStringLiteral("stations/0/"));
    QCOMPARE(panel->mPagePath(), QStringLiteral("stations/0/"));

    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    QCOMPARE(panel->mCurrentStationID(), 3);
    QVERIFY(panel->StationDeleteButton()->isEnabled());
    QCOMPARE(Show::Rows(panel),
             QStringList({"-Station", "Station Settings", "Layout", "-Button Definitions", "Button 1: Walk-in",
                          "Button 2: Show", "Button 3: Out", "-Output Definitions", "Output 1", "Output 2",
                          "-Port Definitions", "Port 1: COM1"}));
    QCOMPARE(panel->mButtonsSection, 1);
    QCOMPARE(panel->mContactsSection, -1);
    QCOMPARE(panel->mOutputsSection, 2);
    QCOMPARE(panel->mPortsSection, 3);
    // Every definition row carries its station's number and a clean copy of what it read.
    const VSResourceListRowDataPtr walkIn = panel->NavigationList()->rowData(4);
    QCOMPARE(walkIn->category(), QStringLiteral("3"));
    QVERIFY(walkIn->res()->IsEqualTo(walkIn->resCopy.get()));
    // A new button 4 goes before the outputs; a port 2 at the end.
    auto button = std::make_shared<TriggerResource>(4);
    QCOMPARE(panel->FindInsertRowForResource(*button), 7);
    QCOMPARE(panel->FindInsertRowForResource(PortResource(2)), 12);
    QCOMPARE(panel->FindInsertRowForResource(PageResource()), -1);
    // A row chosen after a store: by number and station, or by number alone among rows without
    // a station (none here: nothing stays selected).
    panel->SelectResourceID(QStringLiteral("2/3"));
    QCOMPARE(panel->NavigationList()->CellText(panel->NavigationList()->selectedRow(), 0),
             QStringLiteral("Button 2: Show"));
    panel->SelectResourceID(QStringLiteral("2/0"));
    QCOMPARE(panel->NavigationList()->selectedRow(), -1);
    panel->SelectResourceID(QStringLiteral("2"));
    QCOMPARE(panel->NavigationList()->selectedRow(), -1);
  }

  // A show without stations: the empty list says so, and the area beside it how to add one.
  void showWithoutStationsSaysHowToAddOne() {
    Show show;
    QVERIFY(show.Start(QList<std::pair<QString, QByteArray>>()));
    show.window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
    auto* panel = dynamic_cast<StationsEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    // The listing of the empty stations folder has ended: nothing is shown, nothing was told.
    QVERIFY(EditorTest::WaitIdle(show.window));
    QTRY_VERIFY(!panel->mCheckingRows && !panel->NavigationList()->listingInProgress());
    QCOMPARE(panel->StationMenu()->MenuRowCount(), 0);
    QCOMPARE(show.presenter.messages(), QStringList());
    QCOMPARE(panel->NavigationList()->RowCount(), qint64(0));
    // In the one form every empty list says what to do in: the narrow list its head, the area
    // beside it all of it.
    QCOMPARE(panel->NavigationList()->emptyText(), QStringLiteral("No Stations"));
    QCOMPARE(panel->ScrollView()->nothingChosenText(), QStringLiteral("No Stations (Click \"+\" to add a new Station)"));
  }

  // Each kind of row gets its own panel, reused for rows of its kind and closed for another kind;
  // the "Layout" row swaps the layout editor in for the scroll area and has no row data.
  void hostsThePanelOfTheChosenRow() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Button 2: Show");
    QPointer<TriggerPropertiesPanel> trigger = panel->triggerPanel;
    QVERIFY(trigger);
    QVERIFY(!panel->stationPanel);
    QCOMPARE(trigger->resID, 2);
    QCOMPARE(trigger->stationID, 3);
    QCOMPARE(trigger->pageID, -1);
    QVERIFY(!trigger->allowButtonRenumber);
    QCOMPARE(panel->mCurrentRowData()->resID(), 2);
    QVERIFY(panel->ResourceDeleteButton()->isEnabled());
    QVERIFY(panel->ResourceAddButton()->isHidden());

    Show::Choose(panel, "Button 3: Out");
    QCOMPARE(panel->triggerPanel.data(), trigger.data());
    QCOMPARE(trigger->resID, 3);

    Show::Choose(panel, "Output 1");
    QTRY_VERIFY(!trigger);
    QVERIFY(panel->outputPanel);
    QVERIFY(!panel->ResourceDeleteButton()->isEnabled());

    Show::Choose(panel, "Layout");
    QVERIFY(!panel->outputPanel);
    QVERIFY(panel->LayoutEditor()->Visible());
    QVERIFY(panel->ScrollView()->isHidden());
    QVERIFY(panel->layoutEditorInitialized);
    QVERIFY(!panel->mCurrentRowData());
    QCOMPARE(panel->LayoutEditor()->mParentPanel, static_cast<LayoutEditorOwner*>(panel));

    Show::Choose(panel, "Port 1: COM1");
    QVERIFY(panel->portPanel);
    QVERIFY(!panel->LayoutEditor()->Visible());
    QVERIFY(!panel->ScrollView()->isHidden());

    panel->ClearFields();
    QVERIFY(!panel->portPanel && !panel->stationPanel && !panel->triggerPanel);
    QVERIFY(!panel->ApplyButton()->isEnabled());
    QVERIFY(!panel->touched());
    // The area beside the list says what goes there, in the empty lists' banner.
    ScrollContainer* area = panel->ScrollView();
    const QRect band(40, 18, area->width() - 80, area->fontMetrics().height());
    QTRY_VERIFY(DesktopAppearance::MeasureText(area->grab().toImage(), band).inkPixels > 0);
  }

  // An edit reported by the panel makes the editor touched while the record differs from its
  // clean copy, and the row shows the edited name; a report of another record is an assertion.
  void tracksTheEditsOfTheShownRecord() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    const VSResourceListRowDataPtr rd = panel->StationMenu()->SelectedRowData();
    const auto station = std::static_pointer_cast<StationResource>(rd->res());
    QVERIFY(panel->stationPanel);
    station->setName(QStringLiteral("Desk B"));
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QVERIFY(panel->RevertButton()->isEnabled());
    QCOMPARE(panel->StationMenu()->currentText(), QStringLiteral("0: Desk B"));
    station->setName(QStringLiteral("Desk"));
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    QVERIFY(!panel->touched());
    QVERIFY(!panel->ApplyButton()->isEnabled());

    const auto other = std::static_pointer_cast<StationResource>(station->Clone());
    emit panel->stationPanel->DataChanged(panel->stationPanel, other, false);
    QCOMPARE(show.presenter.explanations().value(0),
             QStringLiteral("Resource does not match displayed resource 0, 0, 0"));
    QVERIFY(!panel->touched());

    // Revert gives the row a fresh copy of what was read.
    station->setName(QStringLiteral("Changed"));
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->touched());
    QCOMPARE(std::static_pointer_cast<StationResource>(rd->res())->name(), QStringLiteral("Desk"));
  }

  // Fewer buttons, applied: the user is asked, "station.cfg" is written, the surplus button file
  // deleted, the layout made afresh and the controller told to load its stations.
  void appliesAStationEdit() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    const auto station = std::static_pointer_cast<StationResource>(panel->StationMenu()->SelectedRowData()->res());
    station->setButtons(2);
    station->setName(QStringLiteral("Lobby East"));
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    QVERIFY(panel->touched());
    show.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages().value(0), QStringLiteral("Are you sure you want to change station properties?"));
    QCOMPARE(show.presenter.explanations().value(0), QStringLiteral("Doing so will remove 1 button."));
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    const auto stored = Decoded(show.File("stations/3/station.cfg"), std::make_shared<StationResource>());
    QVERIFY(stored);
    QCOMPARE(stored->buttons(), 2);
    QCOMPARE(stored->name(), QStringLiteral("Lobby East"));
    QVERIFY(!show.Exists("stations/3/3.button"));
    QVERIFY(show.Exists("stations/3/2.button"));
    QVERIFY(show.Exists("stations/3/html/0.layout"));
    QVERIFY(!panel->touched());
    QVERIFY(Show::Settled(panel));
    QVERIFY(!Show::Rows(panel).contains("Button 3: Out"));
  }

  // Declining the count change leaves the files alone and the station as it was stored.
  void declinedCountChangeStoresNothing() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    const VSResourceListRowDataPtr rd = panel->StationMenu()->SelectedRowData();
    std::static_pointer_cast<StationResource>(rd->res())->setButtons(1);
    emit panel->stationPanel->DataChanged(panel->stationPanel, std::static_pointer_cast<StationResource>(rd->res()),
                                          false);
    show.presenter.answer = DialogPresenter::Button::Cancel;
    show.controller.Clear();
    panel->DoApply(panel->mCurrentRowData(), false);
    QCOMPARE(panel->changesUnderWay(), 0);
    QVERIFY(!panel->touched());
    QCOMPARE(std::static_pointer_cast<StationResource>(rd->res())->buttons(), 3);
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(!toldSoFar.contains("EXE usr=-1 cmd=LOAD STATIONS"));
    QVERIFY(show.Exists("stations/3/3.button"));
  }

  // A show made without stations has no "stations/" folder, whose listing is not found: "+"
  // makes the first station all the same, nothing said, and Save stores it.
  void firstStationOfAShowWithoutTheFolder() {
    Show show;
    show.stationsFolder = false;
    QVERIFY(show.Start({}));
    show.window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
    auto* panel = dynamic_cast<StationsEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return panel->mNewResource >= 0 || !show.presenter.shown.isEmpty(); }, 10000));
    QCOMPARE(show.presenter.messages(), QStringList());
    QCOMPARE(panel->mNewResource, 1);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.Exists("stations/1/station.cfg"));
  }

  // What is typed right after "+" names the new station: its name is chosen, all of it, as in
  // every list editor, and Save stores the typed name.
  void typingAfterAddNamesTheStation() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    Show::Choose(panel, "Station Settings");
    show.window->activateWindow();
    QVERIFY(EventLoopWait::WindowActive(show.window));
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QVERIFY(panel->stationPanel);
    QCOMPARE(QApplication::focusWidget(), panel->stationPanel->NameField());
    QTest::keyClicks(QApplication::focusWidget(), "Foyer");
    QCOMPARE(panel->stationPanel->NameField()->text(), QStringLiteral("Foyer"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    const auto stored = Decoded(show.File("stations/4/station.cfg"), std::make_shared<StationResource>());
    QVERIFY(stored);
    QCOMPARE(stored->name(), QStringLiteral("Foyer"));
  }

  // A new station: numbered above the highest, pending (Save/Cancel) until applied, then its
  // folder, record, layout and button definitions are on the controller, and nothing was said.
  // A click on the row already chosen before leaves the station shown before as it was.
  void createsAStation() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    Show::Choose(panel, "Station Settings");
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QCOMPARE(panel->mNewResource, 4);
    QCOMPARE(panel->mCurrentStationID(), 4);
    QVERIFY(panel->touched());
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
    QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(Show::Rows(panel), QStringList({"-Station", "Station Settings"}));
    QVERIFY(panel->stationPanel && panel->stationPanel->newResource);
    QVERIFY(!show.Exists("stations/4"));
    show.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));
    QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Revert"));
    const auto stored = Decoded(show.File("stations/4/station.cfg"), std::make_shared<StationResource>());
    QVERIFY(stored);
    QCOMPARE(stored->name(), QStringLiteral("Untitled Station"));
    QCOMPARE(stored->buttons(), 8);
    // Nothing was read for the station before it was stored: no missing configuration was told.
    QCOMPARE(show.presenter.messages(), QStringList());
    for (int n = 1; n <= 8; ++n) QVERIFY(show.Exists(QStringLiteral("stations/4/%1.button").arg(n)));
    QVERIFY(show.File("stations/4/html/0.layout").contains("vsSelvane"));
    QVERIFY(Show::Settled(panel));
    QCOMPARE(Show::Rows(panel).size(), 3 + 1 + 8);
    // The station was never looked for on the controller before it was there, and station 0 was
    // not taken for it.
    QCOMPARE(show.presenter.messages(), QStringList());
    QCOMPARE(Decoded(show.File("stations/0/station.cfg"), std::make_shared<StationResource>())->name(),
             QStringLiteral("Desk"));
  }

  // A new station given the number of another is refused and stays pending; given a free one it
  // is stored. A store the controller stops half-way leaves it pending, and a second try stores
  // it over the folders the first one made.
  void newStationNumberAndSecondTry() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations(), {{"PUT", "stations/5/8.button"}});
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QCOMPARE(panel->mNewResource, 4);
    const VSResourceListRowDataPtr rd = panel->StationMenu()->SelectedRowData();
    const auto station = std::static_pointer_cast<StationResource>(rd->res());
    station->newResID = 3;
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(),
             QStringList("Station 3 can not be created because a Station with that ID already exists."));
    QCOMPARE(show.presenter.shown.at(0).explanation, QStringLiteral("Every Station must have a unique ID."));
    QCOMPARE(show.presenter.shown.at(0).icon, MessageDialog::Icon::Stop);
    QCOMPARE(panel->changesUnderWay(), 0);
    QCOMPARE(panel->mNewResource, 4);
    QCOMPARE(Decoded(show.File("stations/3/station.cfg"), std::make_shared<StationResource>())->name(),
             QStringLiteral("Lobby"));

    show.presenter.shown.clear();
    station->newResID = 5;
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QTRY_VERIFY(!show.presenter.shown.isEmpty());
    QCOMPARE(show.presenter.messages(), QStringList("The change to the stations could not be made."));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.Exists("stations/5/7.button"));
    QVERIFY(panel->mNewResource >= 0);
    QVERIFY(panel->touched());

    // Eight buttons cannot be stored: the user settles for seven and saves again.
    show.presenter.shown.clear();
    station->setButtons(7);
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    show.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.presenter.shown.isEmpty());
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->mCurrentStationID(), 5);
    QCOMPARE(Decoded(show.File("stations/5/station.cfg"), std::make_shared<StationResource>())->buttons(), 7);
    QVERIFY(Show::Settled(panel));
    QVERIFY(Show::Rows(panel).contains("Button 7"));
    QVERIFY(!Show::Rows(panel).contains("Button 8"));
  }

  // Cancel of a pending new station removes it and shows the station shown before.
  void cancellingANewStationShowsTheOneBefore() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    panel->DoNewStation();
    QCOMPARE(panel->StationMenu()->MenuRowCount(), 3);
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->StationMenu()->MenuRowCount(), 2);
    QCOMPARE(panel->mCurrentStationID(), 3);
    QVERIFY(!panel->touched());
  }

  // A station renumbered: its folder moves and its record is stored under the new number; a
  // number in use is refused and nothing moves.
  void renumbersAStation() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    const VSResourceListRowDataPtr rd = panel->StationMenu()->SelectedRowData();
    const auto station = std::static_pointer_cast<StationResource>(rd->res());
    station->newResID = 0;
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    panel->DoApply(rd, false);
    QCOMPARE(show.presenter.messages().value(0), QStringLiteral("Station 0 already exists."));
    QCOMPARE(station->newResID, -1);
    QCOMPARE(panel->changesUnderWay(), 0);

    station->newResID = 7;
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    show.controller.Clear();
    panel->DoApply(rd, false);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(!show.Exists("stations/3/station.cfg"));
    QVERIFY(show.Exists("stations/7/1.button"));
    QCOMPARE(Decoded(show.File("stations/7/station.cfg"), std::make_shared<StationResource>())->name(),
             QStringLiteral("Lobby"));
    QCOMPARE(panel->mCurrentStationID(), 7);
    QCOMPARE(panel->StationMenu()->RowWithID(3), -1);
  }

  // A renumbering whose folder the controller does not move leaves the station under its old
  // number, in the editor too; its other edits stay, and a second apply stores them there.
  void renumberingNotMovedKeepsTheNumber() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations(), {{"MOVE", "stations/3/"}});
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    const VSResourceListRowDataPtr rd = panel->StationMenu()->SelectedRowData();
    const auto station = std::static_pointer_cast<StationResource>(rd->res());
    station->newResID = 7;
    station->setName(QStringLiteral("Hall"));
    emit panel->stationPanel->DataChanged(panel->stationPanel, station, false);
    panel->DoApply(rd, false);
    QTRY_COMPARE(show.presenter.messages(), QStringList("The change to the stations could not be made."));
    QVERIFY(QueueRanEmpty(panel));
    QCOMPARE(panel->StationMenu()->RowWithID(7), -1);
    QVERIFY(panel->StationMenu()->RowWithID(3) >= 0);
    QCOMPARE(panel->mCurrentStationID(), 3);
    QCOMPARE(station->Path(), QStringLiteral("stations/3/station.cfg"));
    QVERIFY(panel->touched());
    QVERIFY(!show.Exists("stations/7/"));

    show.presenter.shown.clear();
    show.controller.Clear();
    panel->DoApply(rd, false);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.presenter.shown.isEmpty());
    QCOMPARE(Decoded(show.File("stations/3/station.cfg"), std::make_shared<StationResource>())->name(),
             QStringLiteral("Hall"));
    QVERIFY(!panel->touched());
    QVERIFY(!show.Exists("stations/7/"));
  }

  // Deleting asks, removes the folder, drops the row and shows station 0; a deletion the
  // controller refuses is told and the station stays.
  void deletesAStation() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    show.controller.Clear();
    QTest::mouseClick(panel->StationDeleteButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages().value(0), QStringLiteral("Do you want to delete the Station \"Lobby\"?"));
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(!show.Exists("stations/3"));
    QCOMPARE(panel->StationMenu()->RowWithID(3), -1);
    QCOMPARE(panel->mCurrentStationID(), 0);
  }

  void failedDeletionKeepsTheStation() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations(), {{"DELETE", "stations/3/"}});
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    show.controller.Clear();
    panel->DeleteSelectedStation();
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 2, 10000);
    QCOMPARE(show.presenter.messages().value(1), QStringLiteral("The change to the stations could not be made."));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.Exists("stations/3/station.cfg"));
    QVERIFY(panel->StationMenu()->RowWithID(3) >= 0);
    QCOMPARE(panel->mCurrentStationID(), 3);
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(!toldSoFar.contains("EXE usr=-1 cmd=LOAD STATIONS"));
  }

  // A definition the controller will not hand out is asked for a few times, then given up as
  // unreadable; the other rows are read and the pass ends.
  void unreadableDefinitionIsGivenUp() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations(), {{"GET", "stations/0/2.button"}});
    const qint64 row = panel->NavigationList()->FindRowByName(QStringLiteral("Button 2"), 0);
    QVERIFY(row >= 0);
    const VSResourceListRowDataPtr rd = panel->NavigationList()->rowData(row);
    QVERIFY(!rd->dirty);
    QVERIFY(!rd->res()->valid);
    QVERIFY(!rd->resCopy);
    QVERIFY(Show::Rows(panel).contains("Contact 1: Door"));
    QVERIFY(!panel->mCheckingRows);
  }

  // A page whose record cannot be read is still chosen and its buttons listed.
  void unreadablePageStillListsItsButtons() {
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                   {"stations/0/p1/0.page", PageFile(1, "Main")},
                   {"stations/0/p1/1.button", TriggerFile(1, TriggerResource::kButton, "Go")}},
                  {{"GET", "stations/0/p1/0.page"}});
    QTRY_VERIFY(Show::Rows(panel).contains("Button 1: Go"));
    QCOMPARE(panel->mCurrentPageID(), 1);
    QVERIFY(!panel->PageMenu()->rowData(0)->res()->valid);
  }

  // A station folder without "station.cfg" is told by number and not read again; when it is the
  // lowest, the next station is shown in its place.
  void stationWithoutConfigurationIsTold() {
    Show show;
    QList<std::pair<QString, QByteArray>> files = TwoStations().mid(5);
    files.append({QStringLiteral("stations/1/"), QByteArray()});
    STATIONS_OPEN(show, panel, files);
    QCOMPARE(show.presenter.messages(), QStringList("Station 1 is missing its configuration data."));
    const VSResourceListRowDataPtr rd = panel->StationMenu()->rowData(panel->StationMenu()->RowWithID(1));
    QVERIFY(!rd->dirty);
    QVERIFY(!rd->res()->valid);
    QCOMPARE(panel->mCurrentStationID(), 3);
    QVERIFY(Show::Rows(panel).contains("Button 1: Walk-in"));
  }

  // A "station.cfg" the controller refuses to hand out is told with what went wrong.
  void refusedConfigurationSaysWhy() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations(), {{"GET", "stations/3/station.cfg"}});
    QCOMPARE(show.presenter.messages(),
             QStringList("The configuration data of station 3 could not be read: access was refused (error 403)."));
    QVERIFY(!panel->StationMenu()->rowData(panel->StationMenu()->RowWithID(3))->res()->valid);
  }

  // A type chosen in the station panel brings its viewport; "Custom" only for a station being
  // created, a stored one keeps its own.
  void typeChoiceSetsTheViewport_data() {
    QTest::addColumn<bool>("creating");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("scaleMode");
    QTest::newRow("new custom") << true << "Custom" << true << qint64(1024) << qint64(2);
    QTest::newRow("stored custom") << false << "Custom" << true << qint64(640) << qint64(4);
    QTest::newRow("stored tovra") << false << "Tovra" << false << qint64(196) << qint64(2);
  }
  void typeChoiceSetsTheViewport() {
    QFETCH(bool, creating);
    QFETCH(QString, style);
    QFETCH(bool, custom);
    QFETCH(qint64, width);
    QFETCH(qint64, scaleMode);
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    if (creating) panel->DoNewStation();
    const auto station = std::static_pointer_cast<StationResource>(panel->StationMenu()->SelectedRowData()->res());
    station->setViewportWidth(640);
    station->setViewportScaleMode(4);
    station->setStyle(style);
    emit panel->stationPanel->SetDefaultStationParams(panel->stationPanel, station, custom);
    QCOMPARE(station->viewportWidth(), width);
    QCOMPARE(station->viewportScaleMode(), scaleMode);
  }

  // A command a definition's rule asks to test goes to the controller only while the window
  // edits the controller's active show.
  void testedCommandsGoToTheActiveShow() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    Show::Choose(panel, "Button 1: House");
    QVERIFY(panel->triggerPanel && panel->triggerPanel->TestScript);
    QVERIFY(!panel->triggerPanel->TestScript(panel->triggerPanel, QStringLiteral("CONTROL 3 PRESS")));
    show.vestro->activeEditorWindow = show.window;
    show.controller.Clear();
    QVERIFY(panel->triggerPanel->TestScript(panel->triggerPanel, QStringLiteral("CONTROL 3 PRESS")));
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=CONTROL 3 PRESS")));
    QVERIFY(panel->triggerPanel->TestScript(panel->triggerPanel, QString()));
    show.vestro->activeEditorWindow = nullptr;
  }

  // The controller's trigger notice reads the buttons and contacts again; a definition being
  // edited keeps the user's edits.
  void triggerNoticeReadsTheDefinitionsAgain() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    Show::Choose(panel, "Button 1: House");
    const VSResourceListRowDataPtr edited = panel->mCurrentRowData();
    std::static_pointer_cast<TriggerResource>(edited->res())->name = QStringLiteral("Typed");
    emit panel->triggerPanel->DataChanged(panel->triggerPanel, std::static_pointer_cast<TriggerResource>(edited->res()),
                                          false);
    QVERIFY(panel->touched());
    QVERIFY(
        show.apache.WriteFile(show.kShow + "stations/0/2.button", TriggerFile(2, TriggerResource::kButton, "Band")));
    QVERIFY(
        show.apache.WriteFile(show.kShow + "stations/0/1.button", TriggerFile(1, TriggerResource::kButton, "Other")));
    panel->WebSocketMessage(StationsEditorPanel::TriggersChangedCode(), QByteArray());
    QTRY_VERIFY(Show::Rows(panel).contains("Button 2: Band"));
    QVERIFY(Show::Settled(panel));
    QCOMPARE(std::static_pointer_cast<TriggerResource>(edited->res())->name, QStringLiteral("Typed"));
    QVERIFY(panel->touched());
  }

  // A page added to a paged station: its folder, record and layout on the controller, shown in
  // the page menu and selected.
  void addsAPage() {
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                   {"stations/0/p1/0.page", PageFile(1, "Main")},
                   {"stations/0/p1/1.button", TriggerFile(1, TriggerResource::kButton, "Go")},
                   {"stations/0/html/1.layout", "{}\n"}});
    QTRY_COMPARE(Show::Rows(panel), QStringList({"-Station", "Station Settings", "Page Settings",
                                                 "-Button Definitions (Page 1)", "Button 1: Go"}));
    QCOMPARE(panel->mCurrentPageID(), 1);
    QVERIFY(!panel->ResourceAddButton()->isHidden());
    QVERIFY(!panel->PageDeleteButton()->isEnabled());
    show.controller.Clear();
    QTest::mouseClick(panel->PageAddButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.Exists("stations/0/p2/0.page"));
    QVERIFY(show.Exists("stations/0/html/2.layout"));
    QCOMPARE(panel->mCurrentPageID(), 2);
    QCOMPARE(panel->PageMenu()->PageCount(), 2);
    QVERIFY(panel->PageDeleteButton()->isEnabled());
    QVERIFY(panel->pagePanel);
    QVERIFY(Show::Settled(panel));
    QVERIFY(Show::Rows(panel).contains("-Button Definitions (Page 2)"));
  }

  // A button added to a touchscreen page is stored at once and selected; deleting removes it.
  void addsAndDeletesAButtonOfAPage() {
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                   {"stations/0/p1/0.page", PageFile(1, "Main")},
                   {"stations/0/p1/1.button", TriggerFile(1, TriggerResource::kButton, "Go")},
                   {"stations/0/p1/4.button", TriggerFile(4, TriggerResource::kButton, "Stop")}});
    QTRY_VERIFY(Show::Rows(panel).contains("Button 4: Stop"));
    QVERIFY(Show::Settled(panel));
    QTest::mouseClick(panel->ResourceAddButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QTRY_VERIFY(panel->triggerPanel && panel->triggerPanel->resID == 5);
    QVERIFY(show.Exists("stations/0/p1/5.button"));
    QVERIFY(panel->triggerPanel->allowButtonRenumber);
    QCOMPARE(panel->triggerPanel->pageID, 1);
    QVERIFY(panel->ResourceDeleteButton()->isEnabled());
    show.controller.Clear();
    // Reached from the list with Tab and pressed with Space.
    panel->NavigationList()->setFocus();
    QTest::keyClick(panel->NavigationList(), Qt::Key_Tab);
    QTRY_VERIFY(panel->ResourceAddButton()->hasFocus());
    QTest::keyClick(panel->ResourceAddButton(), Qt::Key_Tab);
    QTRY_VERIFY(panel->ResourceDeleteButton()->hasFocus());
    QTest::keyClick(panel->ResourceDeleteButton(), Qt::Key_Space);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(!show.Exists("stations/0/p1/5.button"));
    QTRY_VERIFY(!Show::Rows(panel).contains("Button 5"));
    QVERIFY(Show::Rows(panel).contains("Button 4: Stop"));
  }

  // A button file whose name takes a number of any sign and length: one beyond the numbers a
  // button can have, or not written as its row would write it back, is no button of the page
  // and stays in the folder as it is, and the layout
  // editor's next number follows the highest button listed, without overflowing (the sanitizer
  // build aborts on one).
  void buttonFileNumbersOutsideTheirRange_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("listed");
    for (const NumberShapes::Shape& shape : NumberShapes::Shapes(1, RecordNumberField::kLargest))
      if (!shape.text.contains('"'))
        QTest::newRow(shape.name.constData()) << shape.text << (shape.inRange && shape.digits);
    QTest::newRow("leading zeros") << QByteArray("007") << false;
  }
  void buttonFileNumbersOutsideTheirRange() {
    QFETCH(QByteArray, name);
    QFETCH(bool, listed);
    Show show;
    const QString file = QStringLiteral("stations/3/p1/%1.button").arg(QString::fromLatin1(name));
    STATIONS_OPEN(show, panel,
                  {{"stations/3/station.cfg", StationFile(3, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                   {"stations/3/p1/0.page", PageFile(1, "Main")},
                   {"stations/3/p1/4.button", TriggerFile(4, TriggerResource::kButton, "Stop")},
                   {file, TriggerFile(1, TriggerResource::kButton, "Far")}});
    QTRY_VERIFY(Show::Rows(panel).contains("Button 4: Stop"));
    QVERIFY(Show::Settled(panel));
    const qint64 highest = listed ? std::max<qint64>(4, name.toLongLong()) : 4;
    Show::Choose(panel, "Layout");
    QVERIFY(panel->LayoutEditor()->Visible());
    QCOMPARE(Show::LayoutPageOffers(panel, highest + 1), highest + 1);
    QCOMPARE(Show::Rows(panel).contains(QStringLiteral("Button %1: Far").arg(name.toLongLong())), listed);
    QVERIFY(Show::Settled(panel));
    QVERIFY(show.Exists(file));
  }

  // A button renumbered onto a number an output also has: only button rows are considered, so
  // the output row is left as it is and the button is stored under its new number.
  void renumberedButtonLeavesOutputsAlone() {
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Custom", 4, -1, 0, 2, 0, false)},
                   {"stations/0/1.button", TriggerFile(1, TriggerResource::kButton, "Go")},
                   {"stations/0/1.output", OutputResource(1).StringValue()},
                   {"stations/0/2.output", OutputResource(2).StringValue()}});
    QTRY_VERIFY(Show::Rows(panel).contains("Button 1: Go"));
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Button 1: Go");
    const VSResourceListRowDataPtr rd = panel->mCurrentRowData();
    rd->res()->newResID = 2;
    emit panel->triggerPanel->DataChanged(panel->triggerPanel, std::static_pointer_cast<TriggerResource>(rd->res()),
                                          false);
    panel->DoApply(rd, false);
    QVERIFY(show.presenter.shown.isEmpty());
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.Exists("stations/0/2.button"));
    QVERIFY(!show.Exists("stations/0/1.button"));
    QTRY_VERIFY(Show::Rows(panel).contains("Button 2: Go"));
    const qint64 output = panel->NavigationList()->FindRowByName(QStringLiteral("Output 2"), 0);
    QVERIFY(output >= 0);
    QVERIFY(std::dynamic_pointer_cast<OutputResource>(panel->NavigationList()->rowData(output)->res()));
  }
  // A number no button can take, typed with a name, and another button chosen: the user is told,
  // the button stays chosen with both edits as typed, and nothing is stored.
  void refusedNumberKeepsTheDefinitionChosen() {
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Custom", 4, -1, 0, 0, 0, false)},
                   {"stations/0/1.button", TriggerFile(1, TriggerResource::kButton, "Go")},
                   {"stations/0/2.button", TriggerFile(2, TriggerResource::kButton, "Stop")}});
    QTRY_VERIFY(Show::Rows(panel).contains("Button 2: Stop"));
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Button 1: Go");
    QVERIFY(panel->triggerPanel);
    SuperTextField* name = panel->triggerPanel->NameField();
    RecordNumberField* number = panel->triggerPanel->NumberField();
    for (SuperTextField* field : {name, static_cast<SuperTextField*>(number)}) {
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, field == name ? QStringLiteral("Gone") : QStringLiteral("123456789"));
      QTest::keyClick(field, Qt::Key_Tab);
    }
    VSResourceListBox* list = panel->NavigationList();
    const qint64 first = list->selectedRow();
    const qint64 other = list->FindRowByName(QStringLiteral("Button 2: Stop"), 0);
    QVERIFY(other >= 0);
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(int(other), 0)).center());
    QCOMPARE(show.presenter.shown.size(), 1);
    QVERIFY(show.presenter.explanations().at(0).endsWith(QStringLiteral("Type another number, or revert the change.")));
    QCOMPARE(list->selectedRow(), first);
    QVERIFY(panel->triggerPanel);
    QCOMPARE(panel->triggerPanel->trigger()->resID, 1);
    QCOMPARE(number->text(), QStringLiteral("123456789"));
    QCOMPARE(name->mText(), QStringLiteral("Gone"));
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(!toldSoFar.contains(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS")));
    QCOMPARE(Decoded(show.File("stations/0/1.button"), std::make_shared<TriggerResource>(-1))->name,
             QStringLiteral("Go"));
    QVERIFY(!show.Exists("stations/0/123456789.button"));
  }

  // A changed contact is stored under its own number when the user goes on to another row, and
  // the row counts as stored once the controller has it.
  void leavingAChangedDefinitionStoresIt() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    Show::Choose(panel, "Contact 1: Door");
    const VSResourceListRowDataPtr rd = panel->mCurrentRowData();
    const auto contact = std::static_pointer_cast<TriggerResource>(rd->res());
    contact->name = QStringLiteral("Fire door");
    emit panel->triggerPanel->DataChanged(panel->triggerPanel, contact, false);
    QVERIFY(panel->touched());
    QCOMPARE(panel->NavigationList()->CellText(6, 0), QStringLiteral("Contact 1: Fire door"));
    show.controller.Clear();
    Show::Choose(panel, "Button 1: House");
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QCOMPARE(Decoded(show.File("stations/0/1.contact"), std::make_shared<TriggerResource>(-1))->name,
             QStringLiteral("Fire door"));
    QVERIFY(rd->res()->IsEqualTo(rd->resCopy.get()));
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // Asked to store before a leave, a number no definition can take is told, kept as typed and
  // answered false; nothing reaches the controller and the edits still count as pending.
  void storeBeforeLeaveRefusesAnUnusableNumber() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    Show::Choose(panel, "Button 1: House");
    QVERIFY(Show::TypeButtonNumber(panel, QStringLiteral("123456789")));
    QVERIFY(panel->HasPendingEdits());
    show.controller.Clear();
    QVERIFY(!panel->StorePendingEdits());
    QCOMPARE(show.presenter.shown.size(), 1);
    QVERIFY(show.presenter.explanations().at(0).endsWith(QStringLiteral("Type another number, or revert the change.")));
    QCOMPARE(panel->triggerPanel->NumberField()->text(), QStringLiteral("123456789"));
    QVERIFY(panel->HasPendingEdits());
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(!toldSoFar.contains(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS")));
    QVERIFY(!show.Exists("stations/0/123456789.button"));
    QCOMPARE(StoredTriggerName(show, "stations/0/1.button"), QStringLiteral("House"));
  }

  // A name typed and not applied is stored when a leave asks: handed to the store it is no longer
  // the page's to store, and the window counts the store pending until the controller has answered
  // it; one the controller refuses is told and the edit stays, pending again.
  void storeBeforeLeaveStoresTheEdit_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("stored") << false;
    QTest::newRow("refused") << true;
  }

  void storeBeforeLeaveStoresTheEdit() {
    QFETCH(bool, refused);
    Show show;
    QList<std::pair<QByteArray, QString>> refusals;
    if (refused) refusals.append({QByteArrayLiteral("PUT"), QStringLiteral("stations/0/1.contact")});
    STATIONS_OPEN(show, panel, TwoStations(), refusals);
    Show::Choose(panel, "Contact 1: Door");
    QVERIFY(panel->triggerPanel);
    SuperTextField* name = panel->triggerPanel->NameField();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Fire door"));
    QTest::keyClick(name, Qt::Key_Tab);
    QVERIFY(panel->touched());
    QVERIFY(panel->StorePendingEdits());
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(show.window->storesPending());
    // Asked again while the store is out, the page hands nothing over twice.
    const quint64 steps = panel->changesStarted();
    QVERIFY(panel->StorePendingEdits());
    QCOMPARE(panel->changesStarted(), steps);
    QVERIFY(QueueRanEmpty(panel));
    QCOMPARE(panel->HasPendingEdits(), refused);
    if (refused) {
      QTRY_COMPARE(show.presenter.messages(), QStringList("The change to the stations could not be made."));
      QCOMPARE(StoredTriggerName(show, "stations/0/1.contact"), QStringLiteral("Door"));
      QCOMPARE(name->mText(), QStringLiteral("Fire door"));
      QVERIFY(panel->ApplyButton()->isEnabled());
      // Reverted, the closing window has nothing left to store.
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QVERIFY(!panel->HasPendingEdits());
    } else {
      QVERIFY(show.presenter.shown.isEmpty());
      QCOMPARE(StoredTriggerName(show, "stations/0/1.contact"), QStringLiteral("Fire door"));
    }
  }

  // Leaving a station with unapplied edits for another stores them first.
  void leavingAChangedStationStoresIt() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    const auto desk = std::static_pointer_cast<StationResource>(panel->StationMenu()->SelectedRowData()->res());
    desk->setName(QStringLiteral("Desk Left"));
    emit panel->stationPanel->DataChanged(panel->stationPanel, desk, false);
    show.controller.Clear();
    QVERIFY(panel->touched());
    PickStation(panel, 3);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QCOMPARE(Decoded(show.File("stations/0/station.cfg"), std::make_shared<StationResource>())->name(),
             QStringLiteral("Desk Left"));
    QCOMPARE(panel->mCurrentStationID(), 3);
    QVERIFY(!panel->touched());
  }

  // Paging turned on for a button station: page 1 holds its buttons and its layout; deleting the
  // only page turns it back.
  void pagingOnAndOff() {
    Show show;
    QList<std::pair<QString, QByteArray>> files = TwoStations();
    files.append({QStringLiteral("stations/3/html/0.layout"), QByteArrayLiteral("{}\n")});
    STATIONS_OPEN(show, panel, files);
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    show.controller.Clear();
    emit panel->stationPanel->AddPagesAction(panel->stationPanel);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.Exists("stations/3/p1/0.page"));
    QVERIFY(show.Exists("stations/3/p1/2.button"));
    QVERIFY(!show.Exists("stations/3/2.button"));
    QVERIFY(show.Exists("stations/3/html/1.layout"));
    QVERIFY(Decoded(show.File("stations/3/station.cfg"), std::make_shared<StationResource>())->hasPages());
    QTRY_COMPARE(panel->mCurrentPageID(), 1);
    QVERIFY(Show::Settled(panel));
    QVERIFY(!panel->PageMenu()->isHidden());
    QVERIFY(Show::Rows(panel).contains("Button 2: Show"));
    QCOMPARE(panel->mPagePath(), QStringLiteral("stations/3/p1/"));
    QVERIFY(panel->PageDeleteButton()->isEnabled());

    show.controller.Clear();
    QTest::mouseClick(panel->PageDeleteButton(), Qt::LeftButton);
    QVERIFY(show.presenter.messages().last().endsWith(
        QStringLiteral("Deleting this page will convert the station to \"non-paged\" mode.")));
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(!show.Exists("stations/3/p1"));
    QVERIFY(show.Exists("stations/3/2.button"));
    QVERIFY(show.Exists("stations/3/html/0.layout"));
    QVERIFY(!Decoded(show.File("stations/3/station.cfg"), std::make_shared<StationResource>())->hasPages());
    QVERIFY(panel->PageMenu()->isHidden());
    QVERIFY(Show::Settled(panel));
    QVERIFY(Show::Rows(panel).contains("Button 2: Show"));
  }

  // A page renumbered: its folder and layout move and the menu lists it under its new number;
  // numbers out of range or in use are refused and nothing moves.
  void renumbersAPage() {
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                   {"stations/0/p1/0.page", PageFile(1, "Main")},
                   {"stations/0/p2/0.page", PageFile(2, "Lights")},
                   {"stations/0/html/2.layout", "{}\n"}});
    QTRY_COMPARE(panel->PageMenu()->PageCount(), 2);
    QVERIFY(Show::Settled(panel));
    panel->PageMenu()->setFocus();
    panel->PageMenu()->setCurrentIndex(int(panel->PageMenu()->RowWithID(2) + panel->PageMenu()->rowOffset()));
    QCOMPARE(panel->mCurrentPageID(), 2);
    Show::Choose(panel, "Page Settings");
    QVERIFY(panel->pagePanel);
    const VSResourceListRowDataPtr rd = panel->PageMenu()->SelectedRowData();
    for (const qint64 refused : {0, 1000, 1}) {
      rd->res()->newResID = refused;
      panel->DoApply(rd, false);
      QCOMPARE(rd->res()->newResID, -1);
    }
    QCOMPARE(show.presenter.messages(),
             QStringList({"That page number is invalid. Please use a page number from 1 to 999.",
                          "That page number is invalid. Please use a page number from 1 to 999.",
                          "Page 1 already exists. Please choose a different page number from 1 to 999."}));
    QCOMPARE(panel->changesUnderWay(), 0);
    rd->res()->newResID = 4;
    show.controller.Clear();
    panel->DoApply(rd, false);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.Exists("stations/0/p4/0.page"));
    QVERIFY(!show.Exists("stations/0/p2"));
    QVERIFY(show.Exists("stations/0/html/4.layout"));
    QTRY_COMPARE(panel->mCurrentPageID(), 4);
    QCOMPARE(panel->PageMenu()->PageCount(), 2);
    QVERIFY(Show::Settled(panel));
    QVERIFY(Show::Rows(panel).contains("-Button Definitions (Page 4)"));
  }

  // New Station while a new one is pending stores the pending one first, then makes the next.
  void newStationWhilePendingStoresItFirst() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    panel->DoNewStation();
    QCOMPARE(panel->mNewResource, 4);
    show.controller.Clear();
    panel->DoNewStation();
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QTRY_COMPARE(panel->mNewResource, 5);
    QVERIFY(show.Exists("stations/4/station.cfg"));
    QVERIFY(!show.Exists("stations/5"));
    QCOMPARE(panel->mCurrentStationID(), 5);
    QVERIFY(panel->touched());
    // Going to another item of the window stores the pending station, as every pending edit is
    // stored when its page is left.
    show.window->SelectItemByName(QStringLiteral("Cues"), QStringLiteral("RESOURCES"));
    QTRY_VERIFY(!show.window->leavingSection());
    QTRY_VERIFY(show.Exists("stations/5/station.cfg"));
    QVERIFY(show.Exists("stations/4/station.cfg"));
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // Revert of a changed definition gives back what was read; deleting one page of two leaves
  // the other shown.
  void revertsADefinitionAndDeletesAPage() {
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                   {"stations/0/p1/0.page", PageFile(1, "Main")},
                   {"stations/0/p2/0.page", PageFile(2, "Lights")},
                   {"stations/0/p2/1.button", TriggerFile(1, TriggerResource::kButton, "Go")},
                   {"stations/0/html/2.layout", "{}\n"}});
    QTRY_COMPARE(panel->PageMenu()->PageCount(), 2);
    QVERIFY(Show::Settled(panel));
    panel->PageMenu()->setFocus();
    panel->PageMenu()->setCurrentIndex(int(panel->PageMenu()->RowWithID(2) + panel->PageMenu()->rowOffset()));
    QTRY_VERIFY(Show::Rows(panel).contains("Button 1: Go"));
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Button 1: Go");
    const VSResourceListRowDataPtr rd = panel->mCurrentRowData();
    std::static_pointer_cast<TriggerResource>(rd->res())->name = QStringLiteral("Gone");
    emit panel->triggerPanel->DataChanged(panel->triggerPanel, std::static_pointer_cast<TriggerResource>(rd->res()),
                                          false);
    QVERIFY(panel->RevertButton()->isEnabled());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->touched());
    QCOMPARE(std::static_pointer_cast<TriggerResource>(rd->res())->name, QStringLiteral("Go"));
    QCOMPARE(panel->NavigationList()->CellText(panel->NavigationList()->selectedRow(), 0),
             QStringLiteral("Button 1: Go"));

    show.controller.Clear();
    QTest::mouseClick(panel->PageDeleteButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages().last(), QStringLiteral("Do you want to delete Page 2 (Lights)?"));
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(!show.Exists("stations/0/p2"));
    QVERIFY(!show.Exists("stations/0/html/2.layout"));
    QCOMPARE(panel->PageMenu()->PageCount(), 1);
    QCOMPARE(panel->mCurrentPageID(), 1);
    QVERIFY(!panel->PageDeleteButton()->isEnabled());
    QVERIFY(Show::Settled(panel));
    QVERIFY(!Show::Rows(panel).contains("Button 1: Go"));
  }

  // Closing the window while the editor's listing of a page's buttons is out: the reply never
  // reaches the editor that is gone.
  void closingWhileAListingIsOut() {
    for (int round = 0; round < 3; ++round) {
      Show show;
      STATIONS_OPEN(show, panel,
                    {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                     {"stations/0/p1/0.page", PageFile(1, "Main")},
                     {"stations/0/p1/1.button", TriggerFile(1, TriggerResource::kButton, "Go")}});
      panel->EnumerateButtonResources();
      QVERIFY(panel->busy());
      QVERIFY(EditorTest::CloseAndWait(show.window));
      show.window = nullptr;
      // The listing's answers reach no editor that is gone.
      QVERIFY(EventLoopWait::Until([&] { return Answered(*show.vestro); }, 10000));
    }
  }

  // While the layout has unsaved changes, choosing a button first has the layout saved; the
  // button is shown when the layout editor reports the save. A button the layout editor links to
  // is chosen the same way.
  void layoutSaveComesBeforeAnotherRow() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Layout");
    LayoutEditorPanel* layout = panel->LayoutEditor();
    emit layout->Touched(layout, true);
    QVERIFY(panel->touched());
    Show::Choose(panel, "Button 2: Show");
    QVERIFY(panel->mReselectRowAfterLayoutSave);
    QVERIFY(!panel->triggerPanel);
    QVERIFY(layout->Visible());
    emit layout->Touched(layout, false);
    emit layout->LayoutSaved(layout);
    QVERIFY(!panel->mReselectRowAfterLayoutSave);
    QVERIFY(panel->triggerPanel);
    QCOMPARE(panel->triggerPanel->resID, 2);
    QVERIFY(!layout->Visible());

    emit layout->LinkToButton(layout, 3);
    QCOMPARE(panel->triggerPanel->resID, 3);
    QCOMPARE(panel->mCurrentRowData()->resID(), 3);
    // A number that is no button changes nothing.
    emit layout->LinkToButton(layout, 9);
    QCOMPARE(panel->triggerPanel->resID, 3);
  }

  // A definition copied from one station and pasted into another's list takes the place of the
  // definition of its number there once the user agrees: stored in that station's folder, its
  // row's text following, the row chosen. Cancelled, nothing changes. A kind or a number the
  // station has no row for, or a station record, only beeps.
  void pastesADefinitionOverItsNumber() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    int beeps = 0;
    const std::function<void()> beepBefore = SystemBeep::SetBeep([&beeps] { ++beeps; });
    const auto restoreBeep = qScopeGuard([&beepBefore] { SystemBeep::SetBeep(beepBefore); });
    VSResourceListBox* list = panel->NavigationList();
    Show::Choose(panel, "Button 2: Stage");
    QVERIFY(list->EditCopy());
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Button 1: Walk-in");

    show.presenter.answer = DialogPresenter::Button::Cancel;
    QVERIFY(list->EditPaste());
    QCOMPARE(show.presenter.messages(), QStringList("Replace Button 2: Show with the pasted definition?"));
    QVERIFY(Show::Rows(panel).contains("Button 2: Show"));
    QCOMPARE(panel->triggerPanel->resID, 1);
    QCOMPARE(panel->changesUnderWay(), 0);

    show.presenter.answer = DialogPresenter::Button::Action;
    show.controller.Clear();
    QVERIFY(list->EditPaste());
    QCOMPARE(list->CellText(list->selectedRow(), 0), QStringLiteral("Button 2: Stage"));
    QVERIFY(panel->triggerPanel);
    QCOMPARE(panel->triggerPanel->resID, 2);
    const VSResourceListRowDataPtr pasted = list->rowData(list->selectedRow());
    QCOMPARE(pasted->category(), QStringLiteral("3"));
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    // Stored, the row's clean copy is the pasted definition.
    QVERIFY(!panel->touched());
    QVERIFY(pasted->res()->IsEqualTo(pasted->resCopy.get()));
    QCOMPARE(StoredTriggerName(show, "stations/3/2.button"), QStringLiteral("Stage"));
    QCOMPARE(StoredTriggerName(show, "stations/0/2.button"), QStringLiteral("Stage"));
    QCOMPARE(Show::Rows(panel).count("Button 2: Stage"), 1);
    QCOMPARE(beeps, 0);

    // Station 3 has no contacts and three buttons; a station is no definition.
    auto contact = std::make_shared<TriggerResource>(1);
    contact->resType = TriggerResource::kContact;
    auto button = std::make_shared<TriggerResource>(4);
    button->resType = TriggerResource::kButton;
    const QStringList rows = Show::Rows(panel);
    const qsizetype asked = show.presenter.shown.size();
    const std::shared_ptr<Resource> refused[] = {contact, button, std::make_shared<StationResource>()};
    for (const std::shared_ptr<Resource>& record : refused) {
      PutOnClipboard(record);
      QVERIFY(list->EditPaste());
    }
    QCOMPARE(beeps, 3);
    QCOMPARE(show.presenter.shown.size(), asked);
    QCOMPARE(Show::Rows(panel), rows);
    QCOMPARE(panel->changesUnderWay(), 0);
    QVERIFY(!show.Exists("stations/3/1.contact"));
    QVERIFY(!show.Exists("stations/3/4.button"));
    // Cut would take a definition's file away behind the editor: it only beeps.
    QVERIFY(list->EditCut());
    QCOMPARE(beeps, 4);
    QCOMPARE(panel->changesUnderWay(), 0);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(show.Exists("stations/3/2.button"));
  }

  // A touchscreen page takes a pasted button under a number it does not have yet: a row at its
  // place among the buttons, its file in the page's folder.
  void pastesANewButtonIntoAPage() {
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 1, 0, true)},
                   {"stations/0/p1/0.page", PageFile(1, "Main")},
                   {"stations/0/p1/1.button", TriggerFile(1, TriggerResource::kButton, "Go")},
                   {"stations/0/p1/9.button", TriggerFile(9, TriggerResource::kButton, "Stop")},
                   {"stations/0/1.output", OutputResource(1).StringValue()}});
    QTRY_VERIFY(Show::Rows(panel).contains("Button 9: Stop"));
    QVERIFY(Show::Settled(panel));
    auto button = std::make_shared<TriggerResource>(4);
    button->resType = TriggerResource::kButton;
    button->name = QStringLiteral("Encore");
    button->directory = QStringLiteral("stations/7/");
    PutOnClipboard(button);
    // The Edit menu offers Paste for it (and never Cut).
    panel->NavigationList()->MenuBarSelected();
    QVERIFY(MainMenuBar::EditPaste()->isEnabled());
    QVERIFY(!MainMenuBar::EditCut()->isEnabled());
    show.controller.Clear();
    QVERIFY(panel->NavigationList()->EditPaste());
    QVERIFY(show.presenter.shown.isEmpty());
    QCOMPARE(Show::Rows(panel),
             QStringList({"-Station", "Station Settings", "Page Settings", "-Button Definitions (Page 1)",
                          "Button 1: Go", "Button 4: Encore", "Button 9: Stop", "-Output Definitions", "Output 1"}));
    QCOMPARE(panel->triggerPanel->resID, 4);
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD STATIONS"), 10000));
    QVERIFY(QueueRanEmpty(panel));
    QCOMPARE(StoredTriggerName(show, "stations/0/p1/4.button"), QStringLiteral("Encore"));
    QVERIFY(!show.Exists("stations/7/4.button"));
    QVERIFY(!show.Exists("stations/0/4.button"));

    // A number above every button's: the next button made is numbered after it.
    button = std::make_shared<TriggerResource>(12);
    button->resType = TriggerResource::kButton;
    PutOnClipboard(button);
    QVERIFY(panel->NavigationList()->EditPaste());
    QCOMPARE(panel->HighestButtonID(), 12);
    QCOMPARE(Show::Rows(panel).mid(6, 3), QStringList({"Button 9: Stop", "Button 12", "-Output Definitions"}));
    QVERIFY(QueueRanEmpty(panel));
    QVERIFY(show.Exists("stations/0/p1/12.button"));
  }

  // The layout page is pointed at a station's layout by an object, never by script text: page 0
  // for a station without pages, whose layout no page command names.
  void layoutArgumentIsAnObject() {
    Show show;
    STATIONS_OPEN(show, panel, TwoStations());
    PickStation(panel, 3);
    QVERIFY(Show::Settled(panel));
    const QVariantList arguments = panel->EditLayoutArguments(3, -1);
    QCOMPARE(arguments.size(), 1);
    QCOMPARE(arguments.at(0).typeId(), int(QMetaType::QVariantMap));
    const QVariantMap object = arguments.at(0).toMap();
    QCOMPARE(object.value("stationID").toLongLong(), 3);
    QCOMPARE(object.value("pageID").toLongLong(), 0);
    QCOMPARE(object.value("layoutWidth").toLongLong(), 640);
    QCOMPARE(object.value("layoutScaleMode").toLongLong(), 4);
  }

  // The editor in both desktop palettes, left in the test-output folder: the row texts reach the
  // contrast the user needs; a touchscreen page's list stops above the strip of its button
  // controls, a button station's list covers the hidden strip and takes the page row's place.
  void picture_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("touchscreen");
    for (const bool dark : {false, true})
      for (const bool touchscreen : {true, false})
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + (touchscreen ? " touchscreen" : " buttons")))
            << dark << touchscreen;
  }
  void picture() {
    QFETCH(bool, dark);
    QFETCH(bool, touchscreen);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    const QString folder = touchscreen ? QStringLiteral("stations/0/p1/") : QStringLiteral("stations/0/");
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg",
                    touchscreen ? StationFile(0, "Wall panel by the main entrance", "Tarbel", 4, -1, 2, 2, 0, true)
                                : StationFile(0, "Desk by the main entrance", "Selvane", 1, 2, 2, 2, 0)},
                   {"stations/0/p1/0.page", PageFile(1, "Main")},
                   {folder + "1.button", TriggerFile(1, TriggerResource::kButton, "House lights to half")},
                   {folder + "2.button", TriggerFile(2, TriggerResource::kButton, "Walk-in")},
                   {"stations/0/1.contact", TriggerFile(1, TriggerResource::kContact, "Door")},
                   {"stations/0/2.contact", TriggerFile(2, TriggerResource::kContact, "Window")},
                   {"stations/0/1.output", OutputResource(1).StringValue()},
                   {"stations/0/2.output", OutputResource(2).StringValue()}});
    QTRY_VERIFY(Show::Rows(panel).contains("Button 2: Walk-in"));
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Button 1: House lights to half");
    WindowFit::Settle(*show.window);
    const QImage image = panel->grab().toImage();
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(image.save(TestSupport::OutputDir() +
                       QStringLiteral("/StationsEditor-%1-%2.png")
                           .arg(DesktopAppearance::Name(dark), touchscreen ? "touchscreen" : "buttons")));
    VSResourceListBox* list = panel->NavigationList();
    const QImage rows = list->viewport()->grab().toImage();
    for (const char* text : {"Station Settings", "-Contact Definitions", "Contact 2: Window"}) {
      const qint64 row = list->FindRowByName(QLatin1String(text), 0);
      QVERIFY2(row >= 0, text);
      const QRect cell = list->visualRect(list->model()->index(int(row), 0));
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(rows, cell.adjusted(2, 2, -2, -2));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(QString(text) + ": " + seen.Describe()));
    }
    QCOMPARE(panel->ResourceAddButton()->isHidden(), !touchscreen);
    QCOMPARE(panel->PageMenu()->isHidden(), !touchscreen);
    // The list starts below the menus shown and reaches down to the strip, or level with the
    // editor area's bottom without it; the strip lies right under the list, level with the area.
    const QWidget* menus = touchscreen ? static_cast<QWidget*>(panel->PageMenu()) : panel->StationMenu();
    QVERIFY(list->y() > menus->geometry().bottom());
    QVERIFY(list->y() - menus->geometry().bottom() <= 12);
    const QWidget* strip = panel->ResourceAddButton();
    const int areaBottom = panel->ScrollView()->geometry().bottom();
    if (touchscreen) {
      QCOMPARE(list->geometry().bottom() + 1, strip->y());
      QCOMPARE(strip->geometry().bottom(), areaBottom);
    } else {
      QCOMPARE(list->geometry().bottom(), areaBottom);
    }
  }

  // At 800×600 and on a large screen the panel fills the window's editor area, and its scroll bar
  // and buttons lie inside it where the user can reach them.
  void fillsTheWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) {
      QTest::newRow(qPrintable("800x600 " + DesktopAppearance::Name(dark))) << QSize(800, 600) << dark;
      QTest::newRow(qPrintable("1600x1000 " + DesktopAppearance::Name(dark))) << QSize(1600, 1000) << dark;
    }
  }
  void fillsTheWindow() {
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Desk by the main entrance", "Selvane", 1, 2, 2, 2, 0)},
                   {"stations/0/1.button", TriggerFile(1, TriggerResource::kButton, "House")}});
    QTRY_VERIFY(Show::Rows(panel).contains("Station Settings"));
    QVERIFY(Show::Settled(panel));
    show.window->resize(size);
    QTRY_COMPARE(show.window->size(), size);
    QTRY_VERIFY(panel->parentWidget() && panel->size() == panel->parentWidget()->size());
    WindowFit::Settle(*show.window);
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(show.window->grab().save(TestSupport::OutputDir() + QStringLiteral("/StationsEditorWindow-%1x%2-%3.png")
                                                                    .arg(size.width())
                                                                    .arg(size.height())
                                                                    .arg(DesktopAppearance::Name(dark))));
    const QRect inside = panel->rect();
    for (const QWidget* control :
         std::initializer_list<const QWidget*>{panel->ApplyButton(), panel->RevertButton(), panel->ScrollView(),
                                               panel->ScrollView()->ScrollBarV, panel->NavigationList()}) {
      const QRect place(control->mapTo(panel, QPoint(0, 0)), control->size());
      QVERIFY2(inside.contains(place), qPrintable(control->metaObject()->className()));
    }
    // The editor area takes the width and height the list column leaves.
    QVERIFY(panel->ScrollView()->geometry().right() >= panel->width() - 12 - 1);
    QVERIFY(panel->ScrollView()->height() > panel->height() / 2);
    QVERIFY(panel->ApplyButton()->geometry().right() >= panel->width() - 12 - 1);
  }
};

VS_TEST(StationsEditorPanelTest)
#include "StationsEditorPanel_test.moc"
