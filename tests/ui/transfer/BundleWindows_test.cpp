#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "ApachePeer.h"
#include "ControllerPeer.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "TransferTestSupport.h"
#include "Transfers.h"
#include "WaitGuard.h"
#include "base/SuperPushButton.h"
#include "bundle/DownloadBundleWindow.h"
#include "bundle/UploadBundleWindow.h"

namespace {
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
}  // namespace

class BundleWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(mShows.isValid());
    for (const char* name : {"Gala", "Gala Night", "Evil", "NameFirst", "Cut", "Stall"})
      QVERIFY(TransferTest::WriteFile(mShows.filePath(QLatin1String(name) + QStringLiteral(".vs2")),
                                      TransferTest::Pattern(3 * 1024 * 1024 + 17)));
    QVERIFY(mPeer.Start(QStringLiteral("http_peer.py"), {mShows.path()}));
    TransferTest::Point(mVestro, mPeer.Address());
  }

  // The package arrives whole under the show's name with ".vs2"; the finished event names that
  // file, and nothing else is left in the folder.
  void download_data() {
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<qint64>("size");
    QTest::newRow("plain") << "Gala"
                           << "Gala.vs2" << qint64(3 * 1024 * 1024 + 17);
    QTest::newRow("blank in the name") << "Gala Night"
                                       << "Gala Night.vs2" << qint64(3 * 1024 * 1024 + 17);
    QTest::newRow("device names a path") << "Evil"
                                         << "evil.vs2" << qint64(3 * 1024 * 1024 + 17);
    QTest::newRow("name before the size") << "NameFirst"
                                          << "NameFirst.vs2" << qint64(0);
  }
  void download() {
    QFETCH(QString, show);
    QFETCH(QString, announced);
    QFETCH(qint64, size);
    QTemporaryDir destination;
    QStringList finished;
    const QPointer<DownloadBundleWindow> window =
        Transfers::DownloadBundle(&mVestro, QStringLiteral("shows/") + show + u'/', destination.path(),
                                  [&](const QString& file) { finished << file; });
    QCOMPARE(window->TitleLabel()->text(), QStringLiteral("Downloading ") + show);
    QCOMPARE(window->windowTitle(), QStringLiteral("Download Show"));
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 10000));
    QVERIFY2(!window->showsError(), qPrintable(window->progressText()));
    QCOMPARE(window->progressText(), QStringLiteral("Done"));
    QCOMPARE(window->CancelButton()->text(), QStringLiteral("Close"));
    QVERIFY(!window->CancelButton()->isEnabled());
    QCOMPARE(window->ProgressIndicator()->value(), 100);
    QCOMPARE(window->downloadName(), announced);
    QCOMPARE(window->approxSize(), size);
    QVERIFY(TransferTest::WaitClosed(window));
    const QString file = destination.filePath(show + QStringLiteral(".vs2"));
    QCOMPARE(finished, QStringList{file});
    QCOMPARE(TransferTest::ReadFile(file), TransferTest::Pattern(3 * 1024 * 1024 + 17));
    QCOMPARE(Entries(destination.path()), QStringList{show + QStringLiteral(".vs2")});
    QVERIFY(!QFileInfo::exists(destination.filePath(QStringLiteral("../evil.vs2"))));
  }

  // A refused or broken download writes nothing: a file of that name stays as it was, no
  // temporary file is left, and the window says what went wrong in red.
  void failedDownload_data() {
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("error");
    QTest::newRow("refused") << "Missing"
                             << "The controller refused the download (HTTP status 404).";
    QTest::newRow("cut short") << "Cut"
                               << "The controller ended the connection before the whole show had arrived.";
    QTest::newRow("malformed chunk size") << "BadChunk"
                                          << "The controller's reply is malformed; the download was stopped.";
    // Bounded by the limit set below, as it would be by the free space.
    QTest::newRow("no end") << "Endless"
                            << "The show is larger than 8 MB, the most the folder can take; the download was stopped.";
    QTest::newRow("endless interim replies") << "Continue"
                                             << "The controller's reply is malformed; the download was stopped.";
    // A byte every 50 ms keeps the connection alive, far below the pace asked for here.
    QTest::newRow("dripping") << "Drip"
                              << "The controller sends the show too slowly or not at all; the download was stopped.";
    QTest::newRow("name that cannot be a file") << "a\"b"
                                                << "The show \"a\"b\" cannot be downloaded: A show name cannot "
                                                   "contain quotation marks.";
  }
  void failedDownload() {
    QFETCH(QString, show);
    QFETCH(QString, error);
    QTemporaryDir destination;
    const QString existing = destination.filePath(show + QStringLiteral(".vs2"));
    QVERIFY(TransferTest::WriteFile(existing, "the old package"));
    bool finished = false;
    const QPointer<DownloadBundleWindow> window = Transfers::DownloadBundle(
        &mVestro, QStringLiteral("shows/") + show + u'/', destination.path(), [&](const QString&) { finished = true; });
    // The download starts from the event loop: the limits still apply.
    window->SetLimits(1000, 64 * 1024, 8 * 1024 * 1024);
    QVERIFY(EventLoopWait::Until([&] { return window->showsError(); }, 10000));
    QVERIFY2(window->progressText().startsWith(error), qPrintable(window->progressText()));
    QCOMPARE(window->CancelButton()->text(), QStringLiteral("Close"));
    QVERIFY(window->CancelButton()->isEnabled());
    QCOMPARE(TransferTest::ReadFile(existing), QByteArray("the old package"));
    QCOMPARE(Entries(destination.path()), QStringList{show + QStringLiteral(".vs2")});
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QVERIFY(!finished);
    QCOMPARE(TransferTest::ReadFile(existing), QByteArray("the old package"));
  }

  // Cancel in the middle: the partial download goes, the old file stays, no event.
  void cancelDownload() {
    QTemporaryDir destination;
    const QString existing = destination.filePath(QStringLiteral("Stall.vs2"));
    QVERIFY(TransferTest::WriteFile(existing, "kept"));
    bool finished = false;
    const QPointer<DownloadBundleWindow> window = Transfers::DownloadBundle(
        &mVestro, QStringLiteral("shows/Stall"), destination.path(), [&](const QString&) { finished = true; });
    QVERIFY(EventLoopWait::Until([&] { return window->bytesReceived() > 0; }, 10000));
    QVERIFY(
        EventLoopWait::Until([&] { return window->progressText().startsWith(QLatin1String("Downloaded ")); }, 2000));
    QCOMPARE(window->approxSize(), qint64(3 * 1024 * 1024 + 17));
    // Return does not press the button: a stray key does not stop a transfer. Escape cancels.
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window->CancelButton(), Qt::Key_Return);
    QVERIFY(window->isVisible());
    QCOMPARE(window->CancelButton()->text(), QStringLiteral("Cancel"));
    // As a key pressed on the desktop: to the window's focus widget, then on up.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QVERIFY(TransferTest::WaitClosed(window));
    QVERIFY(!finished);
    QCOMPARE(Entries(destination.path()), QStringList{QStringLiteral("Stall.vs2")});
    QCOMPARE(TransferTest::ReadFile(existing), QByteArray("kept"));
  }

  // The package streams to the controller with its headers; success needs status 200 and a log
  // without "[Error]", found also when it is split between two pieces.
  void upload_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("text");
    QTest::newRow("done split across pieces") << "Gala" << true << "Upload complete";
    QTest::newRow("log without markers") << "Quiet" << true << "Upload complete";
    QTest::newRow("error split across pieces") << "Broken" << false << "An error occurred while uploading data";
    QTest::newRow("done and error in one piece") << "Mixed" << false << "An error occurred while uploading data";
    QTest::newRow("refused") << "Refused" << false << "The controller refused the show (HTTP status 500).";
  }
  void upload() {
    QFETCH(QString, name);
    QFETCH(bool, success);
    QFETCH(QString, text);
    QTemporaryDir source;
    const QString file = source.filePath(name + QStringLiteral(".vs2"));
    const QByteArray content = TransferTest::Pattern(2 * 1024 * 1024 + 5);
    QVERIFY(TransferTest::WriteFile(file, content));
    int finished = 0;
    const QPointer<UploadBundleWindow> window = Transfers::UploadBundle(&mVestro, file, [&] { ++finished; });
    QCOMPARE(window->TitleLabel()->text(), QStringLiteral("Uploading ") + name);
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 15000));
    QCOMPARE(window->progressText(), text);
    QCOMPARE(window->showsError(), !success);
    QCOMPARE(window->CancelButton()->text(), QStringLiteral("Close"));
    QCOMPARE(window->CancelButton()->isEnabled(), !success);
    QCOMPARE(mPeer.WaitFor(QStringLiteral("UPLOAD name=") + name),
             QStringLiteral("UPLOAD name=%1.vs2 size=%2 type=application/x-vestro-package agent=Vestro Studio "
                            "encoding=identity")
                 .arg(name)
                 .arg(content.size()));
    QCOMPARE(TransferTest::ReadFile(mShows.filePath(QStringLiteral("uploaded/") + name + QStringLiteral(".vs2"))),
             content);
    if (!success) window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(finished, success ? 1 : 0);
  }

  // A controller that drips its processing log keeps the connection moving but falls behind the
  // pace (shortened here): the upload ends with a message.
  void uploadWithDrippingLogEnds() {
    QTemporaryDir source;
    const QString file = source.filePath(QStringLiteral("Drip.vs2"));
    QVERIFY(TransferTest::WriteFile(file, TransferTest::Pattern(64 * 1024)));
    int finished = 0;
    const QPointer<UploadBundleWindow> window = Transfers::UploadBundle(&mVestro, file, [&] { ++finished; });
    window->SetPace(1000, 256 * 1024);
    // It ends by itself: the wait's time only ends a hang.
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 30000));
    QCOMPARE(window->progressText(),
             QStringLiteral("The controller answers too slowly or not at all; the upload was stopped."));
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(finished, 0);
  }

  // Names the controller could not take as a show (or that would break the request's header) are
  // refused before anything is sent; so is a file that cannot be read.
  void uploadRefusedBeforeSending_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("quote") << "Big\"Show.vs2"
                           << "The show \"Big\"Show\" cannot be uploaded: A show name cannot contain quotation marks.";
    QTest::newRow("line break")
        << "Gala\r\nX-Evil: 1.vs2"
        << "The show \"Gala\r\nX-Evil: 1\" cannot be uploaded: A show name cannot contain control "
           "characters.";
    QTest::newRow("missing") << ""
                             << "Could not upload file: The file \"Gone.vs2\" does not exist.";
  }
  void uploadRefusedBeforeSending() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QTemporaryDir source;
    QString file = source.filePath(QStringLiteral("Gone.vs2"));
    if (!name.isEmpty()) {
      file = source.filePath(name);
      QVERIFY(TransferTest::WriteFile(file, "package"));
    }
    mPeer.Clear();
    const QPointer<UploadBundleWindow> window = Transfers::UploadBundle(&mVestro, file);
    QVERIFY(EventLoopWait::Until([&] { return window->showsError(); }, 5000));
    QCOMPARE(window->progressText(), text);
    QVERIFY(!TransferTest::OpenedConnection(*window));
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
  }

  // An address as discovery gave it may carry more than a host and a port ("user@host", another
  // host after the port, a path): both transfers refuse it before connecting anywhere, and the
  // peer sees no request naming another host.
  void hostileAddressIsRefused_data() {
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("address");
    for (const bool upload : {true, false}) {
      const char* road = upload ? "upload" : "download";
      QTest::addRow("%s, another host after the port", road) << upload << "127.0.0.1:%1@localhost:%1";
      QTest::addRow("%s, credentials before the host", road) << upload << "evil.example@127.0.0.1:%1";
      QTest::addRow("%s, a path after the port", road) << upload << "127.0.0.1:%1/x?";
    }
  }
  void hostileAddressIsRefused() {
    QFETCH(bool, upload);
    QFETCH(QString, address);
    Vestro vestro;
    TransferTest::Point(vestro, address.arg(mPeer.port()));
    mPeer.Clear();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Gala.vs2"));
    QVERIFY(TransferTest::WriteFile(file, "package"));
    QPointer<TransferProgressWindow> window;
    if (upload)
      window = Transfers::UploadBundle(&vestro, file);
    else
      window = Transfers::DownloadBundle(&vestro, QStringLiteral("shows/Gala/"), folder.path(), [](const QString&) {});
    QVERIFY(EventLoopWait::Until([&] { return window->showsError() || window->closeTimerActive(); }, 10000));
    QCOMPARE(window->progressText(), QStringLiteral("The controller's address is not a host name or an IP address."));
    const QString expected = QStringLiteral("host=127.0.0.1:%1").arg(mPeer.port());
    QVERIFY(!TransferTest::OpenedConnection(*window));
    for (const QString& line : mPeer.Lines().filter(QStringLiteral("REQUEST ")))
      QVERIFY2(line.endsWith(u' ' + expected), qPrintable(line));
    QCOMPARE(TransferTest::ReadFile(file), QByteArray("package"));
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
  }

  // The controller simulator's arrangement (Apache as the card, the fake controller behind it):
  // a packed show is unpacked on the card under the file's name; a file that is no show package
  // is refused, and the window ends failed with the reason.
  void uploadToTheSimulatedController() {
    ControllerPeer controller;
    QVERIFY(controller.Start());
    ApachePeer card;
    card.ForwardOtherRequestsTo(controller.port());
    if (!card.Start()) QSKIP(qPrintable("Apache could not start: " + card.errorText()));
    QVERIFY(card.MakeFolder(QStringLiteral("shows")));
    QVERIFY(controller.Command(QStringLiteral("shows ") + card.root()));
    Vestro vestro;
    TransferTest::Point(vestro, card.address());

    QTemporaryDir source;
    const QString folder = source.filePath(QStringLiteral("Encore"));
    const QByteArray cue = TransferTest::Pattern(300);
    QVERIFY(TransferTest::WriteFile(folder + QStringLiteral("/show.cfg"), "name = \"Encore\";\n"));
    QVERIFY(TransferTest::WriteFile(folder + QStringLiteral("/cues/Main/1.00.cue"), cue));
    QProcess tar;
    tar.start(QStringLiteral("tar"), {"--format=gnu", "-cf", "-", "-C", folder, "."});
    QVERIFY(tar.waitForFinished(WaitGuard::kGuardMs) && tar.exitCode() == 0);
    const QString file = source.filePath(QStringLiteral("Encore.vs2"));
    QVERIFY(TransferTest::WriteFile(
        file, QByteArray("Vestro 2 Data File v1.1, Created by a test") + '\0' + tar.readAllStandardOutput()));
    int finished = 0;
    QPointer<UploadBundleWindow> window = Transfers::UploadBundle(&vestro, file, [&] { ++finished; });
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 15000));
    QCOMPARE(window->progressText(), QStringLiteral("Upload complete"));
    QVERIFY(controller.WaitFor(QStringLiteral("SHOWUPLOAD done")));
    QCOMPARE(card.ReadFile(QStringLiteral("shows/Encore/show.cfg")), QByteArray("name = \"Encore\";\n"));
    QCOMPARE(card.ReadFile(QStringLiteral("shows/Encore/cues/Main/1.00.cue")), cue);
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(finished, 1);

    const QString broken = source.filePath(QStringLiteral("Broken.vs2"));
    QVERIFY(TransferTest::WriteFile(broken, "not a show package"));
    window = Transfers::UploadBundle(&vestro, broken, [&] { ++finished; });
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 15000));
    QVERIFY(window->showsError());
    QCOMPARE(window->progressText(), QStringLiteral("An error occurred while uploading data"));
    QVERIFY(controller.WaitFor(QStringLiteral("SHOWUPLOAD refused Not a show package")));
    QVERIFY(!card.Exists(QStringLiteral("shows/Broken/")));
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(finished, 1);
  }

 private:
  QTemporaryDir mShows;
  TransferTest::PeerScript mPeer;
  Vestro mVestro;
};
VS_TEST(BundleWindowsTest)

#include "BundleWindows_test.moc"
