#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "ScriptedChooser.h"
#include "TestRegistry.h"
#include "TransferColors.h"
#include "TransferTestSupport.h"
#include "Transfers.h"
#include "base/SuperPushButton.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "firmware/FirmwareUpdateWindow.h"
#include "firmware/TFTPWriteClient.h"
#include "transport/VSHTTPSocket.h"

using Kind = FirmwareUpdateWindow::LineKind;
using Button = DialogPresenter::Button;

namespace {
QStringList Texts(const FirmwareUpdateWindow& window) {
  QStringList lines;
  for (const FirmwareUpdateWindow::LogLine& line : window.log()) lines << line.text;
  return lines;
}

bool WaitForEnd(FirmwareUpdateWindow* window, int ms = 10000) {
  return EventLoopWait::Until([window] { return window->DoneButton()->isEnabled(); }, ms);
}
}  // namespace

class FirmwareUpdateWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(mResources.isValid());
    for (const char* name : {"vestro5.1.2.v3f", "vestro5.0.4.v2f", "node2.0.1.n2f"})
      QVERIFY(TransferTest::WriteFile(mResources.filePath(QStringLiteral("Firmware/") + QLatin1String(name)),
                                      TransferTest::Pattern(3000)));
    mPreviousResources = qgetenv("VESTRO_RESOURCES");
    qputenv("VESTRO_RESOURCES", mResources.path().toLocal8Bit());
    QVERIFY(mController.Start(QStringLiteral("controller_peer.py")));
  }
  void cleanupTestCase() { qputenv("VESTRO_RESOURCES", mPreviousResources); }

  // The shipped firmware of the controller's family, confirmed: the file is uploaded and the
  // device's reply decides the outcome. Only a clean log ends in "Success".
  void controllerUpload_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("mainText");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<Kind>>("kinds");
    QTest::addColumn<int>("bar");
    const QString sending = QStringLiteral("Sending firmware version 5.1.2 to \"Stage Left\" @ ");
    QTest::newRow("clean") << "clean"
                           << "Firmware Update finished. The Vestro processor will reboot."
                           << QStringList{sending, "Receiving", "Writing flash", "Done", "Success"}
                           << QList<Kind>{Kind::Plain, Kind::Plain, Kind::Plain, Kind::Plain, Kind::Success} << 100;
    QTest::newRow("error status") << "status"
                                  << "Firmware Update encountered an error."
                                  << QStringList{sending, "Error 500 occurred while trying to update firmware."}
                                  << QList<Kind>{Kind::Plain, Kind::Error} << 3;
    QTest::newRow("error page") << "errorpage"
                                << "Firmware Update encountered an error."
                                << QStringList{sending, "<!DOCTYPE html>", "<html><body>Bad firmware</body></html>",
                                               "The device answered with an error page."}
                                << QList<Kind>{Kind::Plain, Kind::Error, Kind::Error, Kind::Error} << 3;
    QTest::newRow("device reports an error") << "warning"
                                             << "Firmware Update finished. The Vestro processor will reboot."
                                             << QStringList{sending, "Receiving", "Checksum mismatch", "Done"}
                                             << QList<Kind>{Kind::Plain, Kind::Plain, Kind::Error, Kind::Plain} << 100;
    QTest::newRow("line without brackets")
        << "ok"
        << "Firmware Update finished. The Vestro processor will reboot."
        << QStringList{sending, "Receiving", "Writing flash", "Done", "Success"}
        << QList<Kind>{Kind::Plain, Kind::Plain, Kind::Plain, Kind::Plain, Kind::Success} << 100;
  }
  void controllerUpload() {
    QFETCH(QString, mode);
    QFETCH(QString, mainText);
    QFETCH(QStringList, lines);
    QFETCH(QList<Kind>, kinds);
    QFETCH(int, bar);
    QVERIFY(mController.Command(QStringLiteral("upload ") + mode));
    Vestro vestro;
    TransferTest::Point(vestro, mController.Address());
    vestro.firmware = QStringLiteral("5.0.0");
    RecordingPresenter presenter(Button::Action);
    const QPointer<FirmwareUpdateWindow> window = Transfers::UpdateFirmware(&vestro);
    QVERIFY(window);
    QCOMPARE(presenter.messages(), QStringList{"Are you sure you want to update this Vestro processor's firmware to "
                                               "version 5.1.2?"});
    QCOMPARE(presenter.shown.first().actionCaption, QStringLiteral("Update to 5.1.2"));
    QCOMPARE(presenter.shown.first().alternateCaption, QStringLiteral("Choose Other…"));
    QVERIFY(window->isVisible());
    QVERIFY(!window->DoneButton()->isEnabled());
    QVERIFY(WaitForEnd(window));
    QVERIFY(!mController.WaitFor(QStringLiteral("UPLOAD field=vsfile name=vestro5.1.2.v3f size=3000")).isEmpty());
    QCOMPARE(window->MainLabel()->text(), mainText);
    lines[0] += mController.Address();
    QCOMPARE(Texts(*window), lines);
    QList<Kind> got;
    for (const FirmwareUpdateWindow::LogLine& line : window->log()) got << line.kind;
    QCOMPARE(got, kinds);
    QCOMPARE(window->ProgressIndicator()->value(), bar);
    // A failure ends the bar in the failure's red where it stopped; a finished upload keeps its blue.
    const bool failed = kinds.contains(Kind::Error);
    QCOMPARE(window->ProgressIndicator()->palette().color(QPalette::Highlight) ==
                 TransferColors::ErrorText(window->ProgressIndicator()->palette().color(QPalette::Window)),
             failed);
    QCOMPARE(window->ProgressField()->toPlainText(), lines.join(u'\n'));
    window->DoneButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
  }

  // Nothing is sent when the user stops at a question or picks a file that is not the family's
  // firmware; the window is never shown then.
  void endsBeforeAnyTransfer_data() {
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QString>("chosen");  // the chooser's answer; "" for cancel
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("cancelled") << QList<Button>{Button::Cancel} << ""
                               << "5.2.0"
                               << QStringList{
                                      "Are you sure you want to update this Vestro processor's firmware to "
                                      "version 5.1.2?"};
    QTest::newRow("chooser cancelled")
        << QList<Button>{Button::Alternate} << ""
        << "5.2.0" << QStringList{"Are you sure you want to update this Vestro processor's firmware to version 5.1.2?"};
    QTest::newRow("another family's file")
        << QList<Button>{Button::Alternate} << "vestro5.3.0.v2f"
        << "5.2.0"
        << QStringList{"Are you sure you want to update this Vestro processor's firmware to version 5.1.2?",
                       "This file cannot be used to update the device."};
    QTest::newRow("no version in the name")
        << QList<Button>{Button::Alternate} << "firmware.v3f"
        << "5.2.0"
        << QStringList{"Are you sure you want to update this Vestro processor's firmware to version 5.1.2?",
                       "This file cannot be used to update the device."};
    QTest::newRow("downgrade not confirmed")
        << QList<Button>{Button::Alternate, Button::Cancel} << "vestro1.4.0.v3f"
        << "5.2.0"
        << QStringList{"Are you sure you want to update this Vestro processor's firmware to version 5.1.2?",
                       "Downgrading below version 1.4.1 will cause problems with this Vestro unless the \"Log Cache\" "
                       "feature is turned off."};
  }
  void endsBeforeAnyTransfer() {
    QFETCH(QList<Button>, answers);
    QFETCH(QString, chosen);
    QFETCH(QString, firmware);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    ScriptedChooser chooser;
    if (!chosen.isEmpty()) {
      QVERIFY(TransferTest::WriteFile(dir.filePath(chosen), "firmware"));
      chooser.answers.push_back(dir.filePath(chosen));
    }
    mController.Clear();
    Vestro vestro;
    TransferTest::Point(vestro, mController.Address());
    vestro.firmware = firmware;
    RecordingPresenter presenter;
    presenter.answers = answers;
    QVERIFY(!Transfers::UpdateFirmware(&vestro));
    QCOMPARE(presenter.messages(), messages);
    if (answers.contains(Button::Alternate)) {
      QCOMPARE(chooser.requests.size(), 1);
      QCOMPARE(chooser.requests.first().title, QStringLiteral("Choose a Vestro 3 Firmware File (.v3f)"));
      QCOMPARE(chooser.requests.first().nameFilter, QStringLiteral("x-application/vestro (*.v3f)"));
      QCOMPARE(chooser.requests.first().actionCaption, QStringLiteral("Update"));
    }
    // An upload holds its connection until answered, and the peer prints each request before it
    // answers: once none is held, every upload sent has been printed.
    QTRY_VERIFY_WITH_TIMEOUT(vestro.findChildren<VSHTTPSocket*>().isEmpty(), 10000);
    QVERIFY(mController.Lines().filter(QStringLiteral("UPLOAD")).isEmpty());
  }

  // A Vestro 3 Slot runs no firmware below 5.1.0: the update is refused with the version named.
  void slotRefusesOldFirmware() {
    QTemporaryDir dir;
    QVERIFY(TransferTest::WriteFile(dir.filePath(QStringLiteral("vestro5.0.9.v3f")), "firmware"));
    ScriptedChooser chooser;
    chooser.answers.push_back(dir.filePath(QStringLiteral("vestro5.0.9.v3f")));
    Vestro vestro;
    TransferTest::Point(vestro, mController.Address());
    vestro.model = 0x20A0;
    vestro.firmware = QStringLiteral("5.1.0");
    RecordingPresenter presenter;
    presenter.answers = {Button::Alternate};
    QVERIFY(!Transfers::UpdateFirmware(&vestro));
    QCOMPARE(presenter.messages().last(),
             QStringLiteral("Vestro 3 Slot (VM-3Sx) requires minimum firmware version 5.1.0."));
    QCOMPARE(presenter.explanations().last(), QStringLiteral("You are attempting to update to version 5.0.9."));
  }

  // A touchscreen station found on the network takes the same upload at its own address.
  void stationUpload() {
    QVERIFY(mController.Command(QStringLiteral("upload clean")));
    QTemporaryDir dir;
    QVERIFY(TransferTest::WriteFile(dir.filePath(QStringLiteral("tarbel7.1.0.t7f")), TransferTest::Pattern(700)));
    ScriptedChooser chooser;
    chooser.answers.push_back(dir.filePath(QStringLiteral("tarbel7.1.0.t7f")));
    Touchscreen station;
    station.model = 4100;
    station.deviceName = QStringLiteral("Lobby Panel");
    station.setIPAddress(mController.Address());
    RecordingPresenter presenter;
    presenter.answers = {Button::Action};  // nothing ships: the action is "Choose Other…"
    const QPointer<FirmwareUpdateWindow> window = Transfers::UpdateFirmware(&station);
    QVERIFY(window);
    QCOMPARE(presenter.shown.first().actionCaption, QStringLiteral("Choose Other…"));
    QCOMPARE(presenter.messages().first(), QStringLiteral("No firmware for this device ships with Vestro Studio."));
    QVERIFY(WaitForEnd(window));
    QVERIFY(!mController.WaitFor(QStringLiteral("UPLOAD field=vsfile name=tarbel7.1.0.t7f size=700")).isEmpty());
    QCOMPARE(window->MainLabel()->text(),
             QStringLiteral("Firmware Update finished. The Tarbel touchscreen will reboot."));
    QCOMPARE(Texts(*window).last(), QStringLiteral("Success"));
    window->close();
    QVERIFY(TransferTest::WaitClosed(window));
  }

  // Nodes take their firmware by TFTP: the real server, and a node that stops answering.
  void nodeByTFTP() {
    TransferTest::TftpServer server;
    QVERIFY(server.Start());
    Node node;
    node.deviceName = QStringLiteral("Truss Node");
    node.setIPAddress(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    RecordingPresenter presenter;
    const QPointer<FirmwareUpdateWindow> window = Transfers::UpdateFirmware(&node);
    QVERIFY(window);
    QCOMPARE(presenter.messages(),
             QStringList{"Are you sure you want to update this Node's firmware to version 2.0.1?"});
    QCOMPARE(presenter.explanations(), QStringList{"This operation will reboot the node."});
    QVERIFY(WaitForEnd(window));
    QCOMPARE(window->MainLabel()->text(), QStringLiteral("Firmware Update finished. The node will reboot."));
    QCOMPARE(Texts(*window),
             QStringList(
                 {QStringLiteral("Sending firmware version 2.0.1 to \"Truss Node\" @ 127.0.0.1:%1").arg(server.port()),
                  QStringLiteral("Success")}));
    QCOMPARE(window->ProgressIndicator()->value(), 100);
    QCOMPARE(server.Received(QStringLiteral("firmware.bin")), TransferTest::Pattern(3000));
    window->close();
    QVERIFY(TransferTest::WaitClosed(window));
  }

  // A node that stops answering or refuses with an error packet: the update ends in failure, with
  // the reason as the log's last line and no "Success".
  void nodeFailures_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("mainText");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<Kind>("lastKind");
    QTest::newRow("no answer") << "silent"
                               << "Firmware Update failed."
                               << "Failed Due to Timeout" << Kind::Timeout;
    QTest::newRow("error packet") << "error=1"
                                  << "Firmware Update encountered an error."
                                  << "Error 2 received (Access violation)" << Kind::Error;
  }
  void nodeFailures() {
    QFETCH(QString, fault);
    QFETCH(QString, mainText);
    QFETCH(QString, lastLine);
    QFETCH(Kind, lastKind);
    TransferTest::TftpPeer peer;
    QVERIFY(peer.Start({fault}));
    Node node;
    node.setIPAddress(peer.Address());
    RecordingPresenter presenter;
    auto* window = new FirmwareUpdateWindow;
    const QPointer<FirmwareUpdateWindow> guard(window);
    window->tftpClient()->setTimeout(50);
    QVERIFY(window->SendFirmwareFile(&node, mResources.filePath(QStringLiteral("Firmware/node2.0.1.n2f")), nullptr));
    QVERIFY(presenter.shown.isEmpty());
    QVERIFY(WaitForEnd(window, 5000));
    QCOMPARE(window->MainLabel()->text(), mainText);
    QCOMPARE(Texts(*window).last(), lastLine);
    QCOMPARE(window->log().last().kind, lastKind);
    QVERIFY(!Texts(*window).contains(QStringLiteral("Success")));
    if (fault == QLatin1String("silent"))
      QCOMPARE(Texts(*window).filter(QStringLiteral("write request sent again")).size(), TFTPWriteClient::kResends);
    window->close();
    QVERIFY(TransferTest::WaitClosed(guard));
  }

  // While the transfer runs only Alt with Return, Enter or Escape in the log closes the window.
  void keys() {
    TransferTest::TftpPeer peer;
    QVERIFY(peer.Start({QStringLiteral("silent")}));
    Node node;
    node.setIPAddress(peer.Address());
    RecordingPresenter presenter;
    const QPointer<FirmwareUpdateWindow> window =
        Transfers::SendNodeFirmware(&node, mResources.filePath(QStringLiteral("Firmware/node2.0.1.n2f")));
    QVERIFY(window);
    const QPointer<TFTPWriteClient> client = window->tftpClient();
    int resent = 0;
    QObject::connect(client, &TFTPWriteClient::Resent, [&resent] { ++resent; });
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::keyClick(window->ProgressField(), key);
      QTest::keyClick(window, key);
    }
    QVERIFY(window->isVisible());
    QTest::keyClick(window->ProgressField(), Qt::Key_Return, Qt::AltModifier);
    QVERIFY(TransferTest::WaitClosed(window));
    // The closed window's client stopped, so nothing more can go to the node; what went before
    // was the request and its repeats until then.
    QVERIFY(!client || !client->isRunning());
    QStringList told;
    QVERIFY(peer.LinesSoFar(told));
    QCOMPARE(told.filter(QStringLiteral("WRQ")).size(), 1 + resent);
  }

  // Devices without a firmware road open nothing and ask nothing.
  void unknownDevices() {
    RecordingPresenter presenter;
    Device device;
    QVERIFY(!Transfers::UpdateFirmware(&device));
    Vestro first;
    first.model = 50;
    QVERIFY(!Transfers::UpdateFirmware(&first));
    QVERIFY(presenter.shown.isEmpty());
  }

 private:
  QTemporaryDir mResources;
  QByteArray mPreviousResources;
  TransferTest::PeerScript mController;
};
VS_TEST(FirmwareUpdateWindowTest)

#include "FirmwareUpdateWindow_test.moc"
