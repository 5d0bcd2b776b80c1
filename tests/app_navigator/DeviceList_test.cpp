// The device list: rows following the device manager, cell and status texts, show rows listed
// from the controller's file channel (Apache), the sweep that follows them, the password prompt
// for the controller that refused, keys and the drop target.
#include <QImage>
#include <QMimeData>
#include <QPalette>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTreeWidgetItem>
#include <QWidget>

#include "../device/VestroRequests.h"
#include "EventLoopWait.h"
#include "NavigatorTestSupport.h"
#include "ScopedLog.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "devicelist/DeviceContext.h"
#include "devicelist/DeviceListTexts.h"

using namespace NavigatorTest;

class DeviceListTest : public QObject {
  Q_OBJECT

 private slots:
  void cellTexts_data() {
    QTest::addColumn<qint64>("model");
    QTest::addColumn<qint64>("state");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("online controller")
        << qint64(224) << qint64(1) << false << "10.0.0.9" << QStringList{"1", "Stage", "10.0.0.9", "S1", "", "5.2.4"};
    QTest::newRow("remote, not yet known")
        << qint64(-1) << qint64(7) << true << "stage.example.com:8080"
        << QStringList{"7R", "Stage", "stage.example.com:8080", "S1", "", "5.2.4"};
    QTest::newRow("remote timed out") << qint64(224) << qint64(5) << true << "10.1.2.3"
                                      << QStringList{"5R", "Stage", "10.1.2.3", "S1", "", "5.2.4"};
    QTest::newRow("connecting") << qint64(8256) << qint64(2) << false << "10.0.0.9"
                                << QStringList{"2", "Stage", "10.0.0.9", "S1", "", "5.2.4"};
  }
  void cellTexts() {
    QFETCH(qint64, model);
    QFETCH(qint64, state);
    QFETCH(bool, remote);
    QFETCH(QString, address);
    QFETCH(QStringList, cells);
    Vestro vestro;
    vestro.setIPAddress(address);
    vestro.deviceName = "Stage";
    vestro.serialNumber = "S1";
    vestro.model = model;
    vestro.firmware = "5.2.4";
    vestro.onlineState = state;
    vestro.isRemote = remote;
    cells[4] = DeviceExtensions::GetModelFromID(model);
    for (qint64 column = 0; column < 6; ++column)
      QCOMPARE(DeviceListTexts::CellText(&vestro, false, QString(), column), cells.at(column));
    QCOMPARE(DeviceListTexts::CellText(&vestro, false, QString(), 6), QStringLiteral("?"));
    QCOMPARE(DeviceListTexts::StatusCode(cells.first()), state);
    // A show row shows only its name.
    QCOMPARE(DeviceListTexts::CellText(nullptr, true, "shows/Gala/", 1), QStringLiteral("Gala"));
    QCOMPARE(DeviceListTexts::CellText(nullptr, true, "shows/Gala/", 2), QString());
  }

  void statusTexts_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<qint64>("model");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("warning");
    const int none = int(DeviceListTexts::AddressWarning::None);
    const int missing = int(DeviceListTexts::AddressWarning::Missing);
    const int selfAssigned = int(DeviceListTexts::AddressWarning::SelfAssigned);
    QTest::newRow("no address") << "0.0.0.0" << qint64(224) << "No IP Address" << missing;
    QTest::newRow("self-assigned, not connected") << "169.254.3.4" << qint64(224) << "169.254.3.4"
                                                  << selfAssigned;
    QTest::newRow("plain address") << "10.0.0.9" << qint64(224) << "10.0.0.9" << none;
  }
  void statusTexts() {
    QFETCH(QString, address);
    QFETCH(qint64, model);
    Vestro vestro;
    vestro.model = model;
    const DeviceListTexts::Address look = DeviceListTexts::AddressLook(vestro, address);
    QTEST(look.text, "shown");
    QTEST(int(look.warning), "warning");
    QCOMPARE(DeviceListTexts::SDCardWarning(3), QStringLiteral("There is no SD Card in this Vestro"));
    QCOMPARE(DeviceListTexts::SDCardWarning(2), QStringLiteral("The SD Card in this Vestro is not writable"));
    QCOMPARE(DeviceListTexts::SDCardWarning(0), QString());
  }

  void upgradeOffer_data() {
    QTest::addColumn<qint64>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("offer");
    QTest::newRow("older second generation") << qint64(224) << "5.1.0" << "This Vestro processor can be upgraded to "
                                                                           "firmware version 5.2.4";
    QTest::newRow("same as shipped") << qint64(224) << "5.2.4" << "";
    QTest::newRow("third generation has its own") << qint64(8256) << "5.2.4" << "This Vestro processor can be "
                                                                                 "upgraded to firmware version 5.3.0";
    QTest::newRow("station") << qint64(4200) << "1.0.0" << "This Tarbel touchscreen can be upgraded to firmware "
                                                           "version 2.0.0";
    QTest::newRow("first generation never") << qint64(12) << "1.0.0" << "";
    QTest::newRow("nothing reported") << qint64(224) << "" << "";
  }
  void upgradeOffer() {
    QFETCH(qint64, model);
    QFETCH(QString, firmware);
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    App app(services);
    app.vestro2Version = StringConversions::VersionStringToNumber(u"5.2.4");
    app.vestro2VersionStr = "5.2.4";
    app.vestro3Version = StringConversions::VersionStringToNumber(u"5.3.0");
    app.vestro3VersionStr = "5.3.0";
    app.tarbelVersion = StringConversions::VersionStringToNumber(u"2.0.0");
    app.tarbelVersionStr = "2.0.0";
    std::unique_ptr<Device> device(Device::NewInstanceFromModel(model));
    device->model = model;
    device->firmware = firmware;
    QTEST(DeviceListTexts::UpgradeOffer(*device, app), "offer");
  }

  // Rows follow the device manager: one per device, sorted by name, gone when the device goes.
  void rowsFollowTheDeviceManager() {
    Fixture f;
    QSignalSpy empty(&f.devices(), &VSDeviceListBox::ListBecameEmpty);
    Vestro* stage = f.Add("Stage", "S1");
    Vestro* booth = f.Add("Booth", "S2");
    f.Add<Node>("Node", "N1", 12300);
    QCOMPARE(f.devices().RowCount(), 3);
    QCOMPARE(f.devices().CellText(0, VSDeviceListBox::kName), QStringLiteral("Booth"));
    QCOMPARE(f.devices().CellText(2, VSDeviceListBox::kName), QStringLiteral("Stage"));
    f.devices().DeviceListUpdated();
    QCOMPARE(f.devices().RowCount(), 3);
    QCOMPARE(f.devices().RowForDevice(stage), 2);
    QCOMPARE(f.devices().FindDeviceBySerial("s2"), static_cast<Device*>(booth));
    QCOMPARE(f.devices().FindDeviceByIPAddress("127.0.0.1:9"), static_cast<Device*>(booth));
    QVERIFY(!f.devices().FindDeviceBySerial("S9"));
    // The manager drops a device: its row goes, the others stay.
    f.app.deviceManager->RemoveDevice(booth);
    QCOMPARE(f.devices().RowCount(), 2);
    QCOMPARE(f.devices().RowForDevice(booth), -1);
    // Delete on a device row removes it from the list and from the manager.
    f.SelectDevice(f.devices().RowForDevice(stage));
    QTest::keyClick(&f.devices(), Qt::Key_Delete);
    QCOMPARE(f.devices().RowCount(), 1);
    QVERIFY(!f.app.deviceManager->devices.contains(stage));
    f.SelectDevice(0);
    QTest::keyClick(&f.devices(), Qt::Key_Backspace);
    QCOMPARE(f.devices().RowCount(), 0);
    QCOMPARE(empty.last().first().toBool(), true);
  }

  // Replies from 4,000 hosts of a network, a burst of 100 each turn as the discovery sockets hand
  // them over: the rows come a batch a turn into their sorted places, up to the bound (said once
  // in the log), and the interface keeps running. Each new row once searched the list for its
  // place, and each reply passed over the whole list: the turns grew with the list, to seconds.
  void repliesFromManyHostsListedInBatches() {
    constexpr int kHosts = 4000;
    constexpr int kPerTurn = 100;
    Fixture f;
    ScopedLog log;
    DeviceManager& manager = *f.app.deviceManager;
    const auto reply = [](int i) {
      QStringList fields(21);
      fields[0] = QStringLiteral("VS2-%1").arg(10000 + i);
      fields[1] = QStringLiteral("10.%1.%2.%3").arg(20 + i / 62500).arg(i / 250 % 250).arg(i % 250 + 1);
      // Firmware below the live channel's: no connection is tried to these addresses.
      fields[2] = QStringLiteral("4.9.0");
      fields[3] = QStringLiteral("Truss %1").arg((i * 7919) % kHosts, 4, 10, QLatin1Char('0'));
      fields[7] = QStringLiteral("224");
      fields[13] = QStringLiteral("1");
      fields[17] = QStringLiteral("02:00:%1").arg(i, 8, 16, QLatin1Char('0'));
      return fields;
    };
    int sent = 0;
    QTimer feed;
    connect(&feed, &QTimer::timeout, [&] {
      for (const int end = std::min(kHosts, sent + kPerTurn); sent < end; ++sent) {
        const QStringList fields = reply(sent);
        manager.ProcessPingReply(fields, 0, QString(), fields.at(1));
      }
      if (sent == kHosts) feed.stop();
    });
    StallProbe probe;
    probe.Start();
    feed.start(0);
    const bool listed = probe.RunUntil(
        [&] { return sent == kHosts && f.devices().RowCount() == DeviceManager::kMaximumDevices; }, 120000);
    probe.Stop();
    QVERIFY2(listed, qPrintable(QStringLiteral("%1 sent, %2 rows").arg(sent).arg(f.devices().RowCount())));
    // What one turn cost the interface thread's processor: the machine's load does not stretch it
    // (the stall, which it does, is the benchmark's).
    QVERIFY2(probe.MostWorkInAGapMs() < 500, qPrintable(QStringLiteral("%1 ms of processor time").arg(probe.MostWorkInAGapMs())));
    QCOMPARE(manager.devices.size(), DeviceManager::kMaximumDevices);
    QCOMPARE(log.lines.filter(QStringLiteral("the device list holds")).size(), 1);
    // Sorted by name, every device once.
    QSet<const Device*> rows;
    for (qint64 row = 0; row < f.devices().RowCount(); ++row) {
      rows.insert(f.devices().rowData(row)->device);
      if (row > 0)
        QVERIFY(f.devices().CellText(row - 1, VSDeviceListBox::kName) <
                f.devices().CellText(row, VSDeviceListBox::kName));
    }
    QCOMPARE(rows.size(), DeviceManager::kMaximumDevices);
    for (const Device* device : std::as_const(manager.devices)) QVERIFY(f.devices().RowForDevice(device) >= 0);
  }

  // A discovery reply's name and serial number written as markup show as text: drawn as typed, with
  // no tool tip that would read them as markup (and so read the file they name).
  void repliedTextsShowAsText() {
    Fixture f;
    const QString markup = QStringLiteral("<img src=/dev/zero>");
    Vestro* stage = f.Add(markup, markup);
    f.Add<Node>(markup + "Node", "<b>N1</b>", 12300);
    const qint64 row = f.devices().RowForDevice(stage);
    QCOMPARE(f.devices().CellText(row, VSDeviceListBox::kName), markup);
    f.SelectDevice(row);
    // Painted whole: every cell, its texts and pictures.
    QVERIFY(!f.devices().viewport()->grab().isNull());
    for (qint64 each = 0; each < f.devices().RowCount(); ++each) {
      QTreeWidgetItem* item = f.devices().topLevelItem(int(each));
      QVERIFY(item);
      for (int column = 0; column < f.devices().columnCount(); ++column) {
        QVERIFY2(!Qt::mightBeRichText(item->toolTip(column)), qPrintable(item->toolTip(column)));
      }
    }
  }

  // A controller becomes expandable when it is online; a time-out collapses it and keeps its row.
  void stateChangesAndTimeOuts() {
    Fixture f;
    CardPeer card;
    QVERIFY2(card.Start({"Gala"}), qPrintable(card.apache.errorText()));
    Vestro* stage = f.Add("Stage", "S1", 224, Device::kStateNoLiveChannel, card.apache.address());
    stage->httpAuthCache = card.Credential();
    Node* node = f.Add<Node>("Node", "N1", 12300, Device::kStateAnswering);
    const qint64 row = f.devices().RowForDevice(stage);
    QVERIFY(!f.devices().rowData(row)->expandable);
    QVERIFY(!f.devices().rowData(f.devices().RowForDevice(node))->expandable);
    stage->onlineState = Device::kStateAnswering;
    f.devices().DeviceChangedState(stage);
    QVERIFY(f.devices().rowData(f.devices().RowForDevice(stage))->expandable);
    QCOMPARE(f.devices().CellText(f.devices().RowForDevice(stage), 0), QStringLiteral("1"));
    f.devices().SetRowExpanded(f.devices().RowForDevice(stage), true);
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(stage) == QStringList{"Gala"}; }, 5000));
    stage->onlineState = Device::kStateNotAnswering;
    f.devices().DeviceTimedOut(stage);
    QCOMPARE(f.ShowNames(stage), QStringList());
    QVERIFY(!f.devices().RowExpanded(f.devices().RowForDevice(stage)));
    QCOMPARE(f.devices().CellText(f.devices().RowForDevice(stage), 0), QStringLiteral("5"));
  }

  // Opening a controller reads its active-show file and lists its shows: sorted by name with
  // letter case ignored; the folder itself, hidden entries and names no command can carry are left
  // out.
  void showRowsOfAController() {
    Fixture f;
    CardPeer card;
    QVERIFY2(card.Start({"beta", "Alpha", "charlie", ".hidden"}, "Alpha"), qPrintable(card.apache.errorText()));
    QVERIFY(card.apache.WriteFile("shows/plain-file", "x"));
    QVERIFY(card.apache.WriteFile("shows/Say \"hi\"/show.cfg", "x"));
    Vestro* stage = f.AddOnCard(card);
    stage->setActiveShowPath("shows/Alpha/");
    QVERIFY(f.OpenShows(stage, 4));
    QCOMPARE(f.ShowNames(stage), QStringList({"Alpha", "beta", "charlie", "plain-file"}));
    const qint64 alpha = f.ShowRow(stage, "alpha");
    QCOMPARE(f.devices().rowData(alpha)->showPath, QStringLiteral("shows/Alpha/"));
    QVERIFY(f.devices().RefreshActiveShow(alpha));
    QVERIFY(!f.devices().RefreshActiveShow(f.ShowRow(stage, "beta")));
    QCOMPARE(f.devices().FindParentDeviceForRow(alpha), static_cast<Device*>(stage));
    // Listing again without marks adds nothing twice.
    f.devices().RequestGetShowDirectoryListing(f.devices().RowForDevice(stage));
    QTRY_VERIFY(Answered(*stage));
    QCOMPARE(f.ShowNames(stage).size(), 4);
  }

  // The sweep after a listing removes only the listed controller's shows that are gone.
  void sweepRemovesOnlyTheListedControllersShows() {
    Fixture f;
    CardPeer first, second;
    QVERIFY(first.Start({"One", "Two"}));
    QVERIFY(second.Start({"Other"}));
    Vestro* a = f.Add("A Stage", "S1", 224, Device::kStateAnswering, first.apache.address());
    Vestro* b = f.Add("B Stage", "S2", 224, Device::kStateAnswering, second.apache.address());
    a->httpAuthCache = first.Credential();
    b->httpAuthCache = second.Credential();
    f.devices().SetRowExpanded(f.devices().RowForDevice(a), true);
    f.devices().SetRowExpanded(f.devices().RowForDevice(b), true);
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(a).size() == 2 && f.ShowNames(b).size() == 1; }, 5000));
    // B's show is marked (a listing of B is due) when A's listing ends.
    f.devices().MarkRowsForDelete(b);
    QVERIFY(first.apache.WriteFile("shows/Three/show.cfg", "x"));
    QVERIFY(QDir(first.apache.root() + "/shows/Two").removeRecursively());
    f.devices().UpdateShowListForVestro(a);
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(a) == QStringList({"One", "Three"}); }, 5000));
    QCOMPARE(f.ShowNames(b), QStringList{"Other"});
    QVERIFY(f.devices().rowData(f.ShowRow(b, "Other"))->markedForDelete);
  }

  // A listing of thousands of shows goes into the list over several turns of the event loop, in
  // sorted places among the rows there; a show listed again keeps its row, and the sweep comes
  // once every show is in.
  void longListingGoesInOverSeveralTurns() {
    Fixture f;
    Vestro* stage = f.Add("Stage", "S1");
    VSDeviceListBox& list = f.devices();
    const QVariant context = DeviceContexts::Of(stage);
    const auto listShows = [&](const QStringList& names) {
      for (const QString& name : names)
        list.FILE_ReceiveDirectoryItem("shows/" + name + '/', QDateTime(), 0, true, context);
      list.FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, context);
    };
    listShows({"Keep", "Gone"});
    QCOMPARE(f.ShowNames(stage), QStringList({"Gone", "Keep"}));
    list.MarkRowsForDelete(stage);
    QStringList names;
    for (int i = 0; i < 4000; ++i) names << QStringLiteral("show %1").arg((i * 7919) % 4000, 4, 10, QLatin1Char('0'));
    names << "KEEP"
          << "Show 0001";
    int turns = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { ++turns; });
    counter.start(0);
    listShows(names);
    QVERIFY(f.ShowNames(stage).size() < 4002);
    QTRY_COMPARE(f.ShowNames(stage).size(), qsizetype(4001));
    QVERIFY2(turns > 1, qPrintable(QString::number(turns)));
    QStringList expected;
    expected << "Keep";
    for (int i = 0; i < 4000; ++i) expected << QStringLiteral("show %1").arg(i, 4, 10, QLatin1Char('0'));
    QCOMPARE(f.ShowNames(stage), expected);
    QVERIFY(!list.rowData(f.ShowRow(stage, "Keep"))->markedForDelete);
  }

  // A controller that refuses the listing is asked for its password; the prompt names the
  // controller that answered, whichever row was opened last; Cancel closes its row.
  void refusedListingAsksTheControllerThatAnswered() {
    Fixture f;
    CardPeer locked, open;
    QVERIFY(locked.Start({"Secret"}, QString(), "locked-pass"));
    QVERIFY(open.Start({"Public"}));
    Vestro* guarded = f.Add("Guarded", "S1", 224, Device::kStateAnswering, locked.apache.address());
    Vestro* other = f.Add("Other", "S2", 224, Device::kStateAnswering, open.apache.address());
    guarded->hasPassword = true;
    other->httpAuthCache = open.Credential();
    f.devices().SetRowExpanded(f.devices().RowForDevice(guarded), true);
    // Another row is opened before the refusal arrives.
    f.devices().SetRowExpanded(f.devices().RowForDevice(other), true);
    QVERIFY(EventLoopWait::Until([&] { return f.OpenDialog<PasswordWindow>() != nullptr; }, 5000));
    PasswordWindow* prompt = f.OpenDialog<PasswordWindow>();
    QVERIFY(prompt->TitleLabel->text().contains("Guarded"));
    QCOMPARE(f.app.timerSemaphore, qint64(1));
    prompt->PasswordField->setText(locked.apache.password());
    prompt->OKButton->click();
    QVERIFY(EventLoopWait::Until([&] { return f.app.timerSemaphore == 0; }, 2000));
    QCOMPARE(guarded->httpAuthCache, locked.Credential());
    QVERIFY(other->httpAuthCache != locked.Credential());
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(guarded) == QStringList{"Secret"}; }, 5000));
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(other) == QStringList{"Public"}; }, 5000));

    // Refused again and cancelled: the row closes.
    guarded->httpAuthCache = PasswordWindow::Credential("admin", "wrong");
    f.devices().SetRowExpanded(f.devices().RowForDevice(guarded), false);
    f.devices().SetRowExpanded(f.devices().RowForDevice(guarded), true);
    QVERIFY(EventLoopWait::Until([&] { return f.OpenDialog<PasswordWindow>() != nullptr; }, 5000));
    f.OpenDialog<PasswordWindow>()->CancelButton->click();
    QVERIFY(!f.devices().RowExpanded(f.devices().RowForDevice(guarded)));
    QVERIFY(EventLoopWait::Until([&] { return f.app.timerSemaphore == 0; }, 2000));
  }

  // A show row's Delete asks the window; the row stays until the controller deletes the show.
  void deleteOnAShowRowAsksTheWindow() {
    Fixture f;
    CardPeer card;
    QVERIFY(card.Start({"Gala"}));
    Vestro* stage = f.AddOnCard(card);
    QVERIFY(f.OpenShows(stage, 1));
    QSignalSpy asked(&f.devices(), &VSDeviceListBox::DeleteShow);
    f.SelectDevice(f.ShowRow(stage, "Gala"));
    f.presenter.answer = Button::Cancel;
    QTest::keyClick(&f.devices(), Qt::Key_Delete);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(f.presenter.messages(), QStringList{"Are you sure you want to delete the show \"Gala\" from \"Stage\"?"});
    QVERIFY(f.ShowRow(stage, "Gala") >= 0);
  }

  // Right opens a controller, Left closes it; the keys of the list go to the window first.
  void keyboardOpensAndClosesAController() {
    Fixture f;
    CardPeer card;
    QVERIFY(card.Start({"Gala"}));
    Vestro* stage = f.AddOnCard(card);
    f.SelectDevice(0);
    QTest::keyClick(&f.devices(), Qt::Key_Right);
    QVERIFY(EventLoopWait::Until([&] { return f.ShowRow(stage, "Gala") >= 0; }, 5000));
    QTest::keyClick(&f.devices(), Qt::Key_Down);
    QCOMPARE(f.devices().selectedRow(), qint64(1));
    QTest::keyClick(&f.devices(), Qt::Key_Left);
    QCOMPARE(f.devices().selectedRow(), qint64(0));
    QTest::keyClick(&f.devices(), Qt::Key_Left);
    QVERIFY(!f.devices().RowExpanded(0));
    QCOMPARE(f.devices().RowCount(), 1);
  }

  // The controller under a dragged project is the drop target: its own row and its shows'.
  void dropTarget_data() {
    QTest::addColumn<qint64>("model");
    QTest::addColumn<bool>("target");
    QTest::newRow("second generation") << qint64(224) << true;
    QTest::newRow("model 100 is none") << qint64(100) << false;
    QTest::newRow("first generation") << qint64(12) << false;
  }
  void dropTarget() {
    QFETCH(qint64, model);
    QFETCH(bool, target);
    Fixture f;
    Vestro* stage = f.Add("Stage", "S1", model);
    QMimeData project;
    project.setData("vs2.project", "/tmp/x.vs2");
    QVERIFY(VSDeviceListBox::ShouldAcceptDrag(&project));
    QMimeData text;
    text.setText("hello");
    QVERIFY(!VSDeviceListBox::ShouldAcceptDrag(&text));
    const QPoint onRow = f.devices().visualItemRect(f.devices().topLevelItem(0)).center();
    QDragEnterEvent enter(onRow, Qt::CopyAction, &project, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.devices().viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(onRow, Qt::CopyAction, &project, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.devices().viewport(), &move);
    QCOMPARE(f.devices().dropHighlightVestro.data(), target ? stage : nullptr);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(f.devices().viewport(), &leave);
    QVERIFY(!f.devices().dropHighlightVestro);
  }

  // While discovery has not had its time the empty list says it looks; only then that none is
  // online. Both say how to fill it.
  void bannerSaysItLooksThenThatNoneAnswered() {
    Fixture f;
    QVERIFY(!f.devices().enableBannerMessage());
    QCOMPARE(f.devices().BannerLines(), QStringList({"Looking for controllers on this network.",
                                                     "They appear here as they answer; add others with Add Remote."}));
    // Said on the list, in its band, from the start.
    QWidget* viewport = f.devices().viewport();
    const QImage looking = viewport->grab().toImage();
    QVERIFY(looking.pixelColor(30, 30) != viewport->palette().color(QPalette::Base));
    f.devices().EnableNoDevicesMessage();
    QVERIFY(f.devices().enableBannerMessage());
    QCOMPARE(f.devices().BannerLines(),
             QStringList({"No online Vestros.",
                          "Those on this network appear here once they answer; add others with Add Remote."}));
  }

  // The spinner turns for connecting controllers, one frame per tick.
  void spinnerTurns() {
    Fixture f;
    f.Add("Stage", "S1", 224, Device::kStateNoLiveChannel);
    const qint64 before = f.devices().spinnerStep();
    QVERIFY(EventLoopWait::Until([&] { return f.devices().spinnerStep() != before; }, 1000));
    for (int tick = 0; tick < VSDeviceListBox::kSpinnerFrames; ++tick) f.devices().SpinnerTimer();
    QVERIFY(f.devices().spinnerStep() >= 0 && f.devices().spinnerStep() < VSDeviceListBox::kSpinnerFrames);
  }
};
VS_TEST(DeviceListTest)

#include "DeviceList_test.moc"
