// Pictures of every transfer window in its main states, in the light and the dark appearance,
// left in the test-output folder for a person to look at.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "../../show/ShowTestDoubles.h"
#include "../controls/DrawnControlTestSupport.h"
#include "ColorExtensions.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "TransferTestSupport.h"
#include "Transfers.h"
#include "base/SuperPushButton.h"
#include "bundle/DownloadBundleWindow.h"
#include "bundle/UploadBundleWindow.h"
#include "catalogue/Node.h"
#include "firmware/FirmwareUpdateWindow.h"
#include "firmware/TFTPWriteClient.h"
#include "folders/DownloadShowWindow.h"
#include "folders/UploadFileWindow.h"
#include "folders/UploadShowWindow.h"
#include "password/ChangePasswordWindow.h"
#include "transport/VSWebDAVSocket.h"

using namespace DrawnControlTest;

namespace {
// Keeps the window's picture; the text of each label given must read (4.5:1) on what it is drawn on.
void Picture(QWidget* window, const QString& name, bool dark, const QList<QWidget*>& texts = {}) {
  QCoreApplication::processEvents();
  const QImage image = Grab(*window);
  Keep(image, QStringLiteral("transfer-") + name + u'-' + DesktopAppearance::Name(dark));
  for (QWidget* text : texts) {
    const DesktopAppearance::TextSample seen =
        DesktopAppearance::MeasureText(image, QRect(text->mapTo(window, QPoint(0, 0)), text->size()));
    const auto* label = qobject_cast<QLabel*>(text);
    QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast,
             qPrintable(name + QStringLiteral(" \"") + (label ? label->text() : QString()) + QStringLiteral("\" ") +
                        seen.Describe()));
  }
}

// A title too long for its line is cut with "…" to fit, and the whole of it is the tip.
void CheckCut(QLabel* label, const QString& whole) {
  QVERIFY2(label->text().endsWith(u'…'), qPrintable(label->text()));
  QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
  QCOMPARE(label->toolTip(), whole);
}

// Every line of the firmware log is drawn in a colour that reads on the log's background.
void CheckLog(FirmwareUpdateWindow* window) {
  const QColor background = window->ProgressField()->palette().color(QPalette::Base);
  for (QTextBlock block = window->ProgressField()->document()->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QColor ink = fragment.fragment().charFormat().foreground().color();
      QVERIFY2(ColorExtensions::ContrastRatio(ink, background) >= DesktopAppearance::kTextContrast,
               qPrintable(fragment.fragment().text() + u' ' + ink.name() + u' ' + background.name()));
    }
  }
}

// The two lines of a progress window.
QList<QWidget*> Lines(TransferProgressWindow* window) { return {window->TitleLabel(), window->ProgressLabel()}; }

template <typename Window>
void Close(const QPointer<Window>& window) {
  if (!window) return;
  if (auto* transfer = qobject_cast<TransferProgressWindow*>(window.data());
      transfer && transfer->CancelButton()->isEnabled())
    transfer->CancelButton()->click();
  else
    window->close();
  QVERIFY(TransferTest::WaitClosed(window));
}
}  // namespace

class ScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(mShows.isValid());
    for (const char* name : {"Stall", "Gala", "Broken"})
      QVERIFY(TransferTest::WriteFile(mShows.filePath(QLatin1String(name) + QStringLiteral(".vs2")),
                                      TransferTest::Pattern(3 * 1024 * 1024)));
    QVERIFY(mHTTP.Start(QStringLiteral("http_peer.py"), {mShows.path()}));
    QVERIFY(mController.Start(QStringLiteral("controller_peer.py")));
    TransferTest::Point(mVestro, mHTTP.Address(), QStringLiteral("Stage Left"));
    TransferTest::Point(mControllerDevice, mController.Address(), QStringLiteral("Stage Left"));
  }

  void bundleWindows_data() { AppearanceRows(); }
  void bundleWindows() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    QTemporaryDir destination;

    QPointer<DownloadBundleWindow> download =
        Transfers::DownloadBundle(&mVestro, QStringLiteral("shows/Stall/"), destination.path());
    QVERIFY(EventLoopWait::Until(
        [&] {
          return download->progressText().startsWith(QLatin1String("Downloaded")) &&
                 download->ProgressIndicator()->value() > 0;
        },
        15000));
    Picture(download, QStringLiteral("download-bundle-running"), dark, Lines(download));
    Close(download);

    download = Transfers::DownloadBundle(&mVestro, QStringLiteral("shows/Missing/"), destination.path());
    QVERIFY(EventLoopWait::Until([&] { return download->showsError(); }, 15000));
    Picture(download, QStringLiteral("download-bundle-refused"), dark, Lines(download));
    Close(download);

    download = Transfers::DownloadBundle(&mVestro, QStringLiteral("shows/Gala/"), destination.path());
    QVERIFY(EventLoopWait::Until([&] { return download->closeTimerActive(); }, 15000));
    Picture(download, QStringLiteral("download-bundle-done"), dark, Lines(download));
    QVERIFY(TransferTest::WaitClosed(download));

    const QString gala = destination.filePath(QStringLiteral("Gala.vs2"));
    QPointer<UploadBundleWindow> upload = Transfers::UploadBundle(&mVestro, gala);
    QVERIFY(EventLoopWait::Until([&] { return upload->closeTimerActive(); }, 15000));
    Picture(upload, QStringLiteral("upload-bundle-done"), dark, Lines(upload));
    QVERIFY(TransferTest::WaitClosed(upload));

    const QString broken = destination.filePath(QStringLiteral("Broken.vs2"));
    QVERIFY(QFile::copy(gala, broken));
    upload = Transfers::UploadBundle(&mVestro, broken);
    QVERIFY(EventLoopWait::Until([&] { return upload->showsError(); }, 15000));
    Picture(upload, QStringLiteral("upload-bundle-error"), dark, Lines(upload));
    Close(upload);
  }

  // The folder windows before and while they run: shown with a state set through their frame,
  // not opened (opening starts the transfer).
  void folderWindows_data() { AppearanceRows(); }
  void folderWindows() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    Vestro offline;
    {
      DownloadShowWindow window(&offline, QStringLiteral("shows/Gala/"), QStringLiteral("/home/tech/Shows"));
      window.AddProgress(QStringLiteral("Downloading Gala/cues/12.cue"));
      window.ProgressIndicator()->setRange(0, 9);
      window.ProgressIndicator()->setValue(4);
      Picture(&window, QStringLiteral("download-show-running"), dark, Lines(&window));
    }
    {
      const QString show = QStringLiteral(
          "Gala Night at the Grand Theatre with the Winter Orchestra, the Youth Choir and the Friends of the House");
      UploadShowWindow window(&offline, QStringLiteral("/home/tech/Shows/") + show);
      CheckCut(window.TitleLabel(), QStringLiteral("Uploading ") + show);
      window.AddProgress(
          QStringLiteral("Uploading shows/Gala/sounds/Overture with a very long name that goes on "
                         "and on past the edge of the window.wav"));
      window.ProgressIndicator()->setRange(0, 40);
      window.ProgressIndicator()->setValue(31);
      Picture(&window, QStringLiteral("upload-show-long-text"), dark, Lines(&window));
    }
    {
      ControllerEditorWindow project(&offline, QString());
      UploadFileWindow window(project, QStringLiteral("shows/Gala/sounds/"), {QStringLiteral("/tmp/intro.wav")});
      window.AddProgress(QStringLiteral("Uploading shows/Gala/sounds/intro.wav (131.1MB of 268.4MB)"));
      window.ProgressIndicator()->setValue(60);
      Picture(&window, QStringLiteral("upload-files-running"), dark, Lines(&window));
    }
    QTemporaryDir source;
    QVERIFY(TransferTest::WriteFile(source.filePath(QStringLiteral("Gala/show.cfg")), "x"));
    QPointer<UploadShowWindow> refused;
    // The controller peer refuses every file request with 405, as a controller refuses to make
    // the folder of a show it has.
    refused = Transfers::UploadFolder(&mControllerDevice, source.filePath(QStringLiteral("Gala")));
    QVERIFY(EventLoopWait::Until([&] { return refused->showsError(); }, 15000));
    Picture(refused, QStringLiteral("upload-show-error"), dark, Lines(refused));
    Close(refused);
  }

  void passwordWindow_data() { AppearanceRows(); }
  void passwordWindow() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    QVERIFY(mController.Command(QStringLiteral("password hunter2")));
    mControllerDevice.hasPassword = true;
    QPointer<ChangePasswordWindow> window = Transfers::ChangePassword(&mControllerDevice);
    QVERIFY(EventLoopWait::WindowExposed(window));
    window->CurrentField()->setText(QStringLiteral("hunter3"));
    window->NewField()->setText(QStringLiteral("lights"));
    window->ConfirmField()->setText(QStringLiteral("light"));
    Picture(window, QStringLiteral("password-mismatch"), dark, {window->TitleLabel()});
    window->ConfirmField()->setText(QStringLiteral("lights"));
    window->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return window->currentMark() == QLatin1String("Validate_Bad"); }, 15000));
    Picture(window, QStringLiteral("password-incorrect"), dark, {window->TitleLabel()});
    window->CurrentField()->setText(QStringLiteral("hunter2"));
    window->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return window->currentMark() == QLatin1String("Validate_Good"); }, 15000));
    Picture(window, QStringLiteral("password-changed"), dark, {window->TitleLabel()});
    QVERIFY(TransferTest::WaitClosed(window));

    mControllerDevice.hasPassword = false;
    const QString name = mControllerDevice.deviceName;
    mControllerDevice.deviceName = QStringLiteral("Stage Left Rack by the Orchestra Pit");
    window = Transfers::ChangePassword(&mControllerDevice);
    QVERIFY(EventLoopWait::WindowExposed(window));
    mControllerDevice.deviceName = name;
    Picture(window, QStringLiteral("password-none-long-name"), dark, {window->TitleLabel(), window->NoneLabel()});
    CheckCut(
        window->TitleLabel(),
        QStringLiteral("Password for Stage Left Rack by the Orchestra Pit (%1):").arg(mControllerDevice.ipAddress()));
    Close(window);
  }

  void firmwareWindow_data() { AppearanceRows(); }
  void firmwareWindow() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    QTemporaryDir dir;
    const QString nodeFile = dir.filePath(QStringLiteral("node2.0.1.n2f"));
    QVERIFY(TransferTest::WriteFile(nodeFile, TransferTest::Pattern(40000)));
    RecordingPresenter presenter;

    TransferTest::TftpServer server;
    QVERIFY(server.Start());
    Node node;
    node.deviceName = QStringLiteral("Truss Node");
    node.setIPAddress(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    QPointer<FirmwareUpdateWindow> window = Transfers::SendNodeFirmware(&node, nodeFile);
    QVERIFY(EventLoopWait::Until([&] { return window->DoneButton()->isEnabled(); }, 15000));
    Picture(window, QStringLiteral("firmware-node-success"), dark, {window->MainLabel(), window->LogLabel()});
    CheckLog(window);
    Close(window);

    QVERIFY(mController.Command(QStringLiteral("upload warning")));
    const QString controllerFile = dir.filePath(QStringLiteral("vestro5.1.2.v3f"));
    QVERIFY(TransferTest::WriteFile(controllerFile, TransferTest::Pattern(4000)));
    window = new FirmwareUpdateWindow;
    QVERIFY(window->SendFirmwareFile(&mControllerDevice, controllerFile, nullptr));
    QVERIFY(EventLoopWait::Until([&] { return window->DoneButton()->isEnabled(); }, 15000));
    Picture(window, QStringLiteral("firmware-controller-warning"), dark, {window->MainLabel(), window->LogLabel()});
    CheckLog(window);
    Close(window);

    QVERIFY(mController.Command(QStringLiteral("upload errorpage")));
    window = new FirmwareUpdateWindow;
    QVERIFY(window->SendFirmwareFile(&mControllerDevice, controllerFile, nullptr));
    QVERIFY(EventLoopWait::Until([&] { return window->DoneButton()->isEnabled(); }, 15000));
    Picture(window, QStringLiteral("firmware-controller-error-page"), dark, {window->MainLabel(), window->LogLabel()});
    CheckLog(window);
    Close(window);

    TransferTest::TftpPeer silent;
    QVERIFY(silent.Start({QStringLiteral("silent")}));
    node.setIPAddress(silent.Address());
    window = new FirmwareUpdateWindow;
    window->tftpClient()->setTimeout(30);
    QVERIFY(window->SendFirmwareFile(&node, nodeFile, nullptr));
    Picture(window, QStringLiteral("firmware-running"), dark, {window->MainLabel(), window->LogLabel()});
    CheckLog(window);
    QVERIFY(EventLoopWait::Until([&] { return window->DoneButton()->isEnabled(); }, 15000));
    Picture(window, QStringLiteral("firmware-node-timeout"), dark, {window->MainLabel(), window->LogLabel()});
    CheckLog(window);
    Close(window);
  }

 private:
  QTemporaryDir mShows;
  TransferTest::PeerScript mHTTP;
  TransferTest::PeerScript mController;
  Vestro mVestro;
  Vestro mControllerDevice;
};
VS_TEST(ScreenshotsTest)

#include "Screenshots_test.moc"
