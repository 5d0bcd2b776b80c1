// The transfer windows end to end against real servers on 127.0.0.1, each timed from the window's
// opening to its "Done":
//   - a show folder of 1,000 small files uploaded to Apache with mod_dav (files per second);
//   - a 200 MB show package downloaded from the HTTP peer, beside curl fetching the same package
//     from the same peer into a file, with the growth of the process's peak memory (it must not
//     grow with the package);
//   - 8 MB of firmware sent by TFTP to tftpd-hpa.
// Run by hand: QT_QPA_PLATFORM=offscreen VS_TEST_SUPPORT=tests/support build/bench/bench_ui_transfer
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "../../tests/ui/transfer/TransferTestSupport.h"
#include "ApachePeer.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "Transfers.h"
#include "bundle/DownloadBundleWindow.h"
#include "firmware/TFTPWriteClient.h"
#include "folders/UploadShowWindow.h"
#include "transport/VSWebDAVSocket.h"

namespace {
constexpr int kFiles = 1000;
constexpr qint64 kPackageBytes = 200LL * 1024 * 1024;
constexpr qint64 kFirmwareBytes = 8LL * 1024 * 1024;

// The process's resident high-water mark in bytes, reset to the current resident size by Reset.
qint64 PeakResident() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
  return -1;
}
void ResetPeakResident() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

double MBps(qint64 bytes, double seconds) { return seconds > 0 ? double(bytes) / seconds / 1e6 : 0; }
}  // namespace

class TransfersBench : public QObject {
  Q_OBJECT

 private slots:
  void folderUpload() {
    ApachePeer apache;
    QVERIFY2(apache.Start(), qPrintable(apache.errorText()));
    QVERIFY(apache.MakeFolder(QStringLiteral("shows")));
    Vestro vestro;
    TransferTest::Point(vestro, apache.address());
    vestro.httpAuthCache = VSWebDAVSocket::Credential(apache.userName(), apache.password());
    QTemporaryDir source;
    const QString show = source.filePath(QStringLiteral("Thousand"));
    for (int i = 0; i < kFiles; ++i)
      QVERIFY(TransferTest::WriteFile(show + QStringLiteral("/cues/%1.cue").arg(i), QByteArray(512 + i % 700, 'c')));
    QElapsedTimer clock;
    clock.start();
    const QPointer<UploadShowWindow> window = Transfers::UploadFolder(&vestro, show);
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 600000));
    const double seconds = clock.nsecsElapsed() / 1e9;
    QVERIFY2(!window->showsError(), qPrintable(window->progressText()));
    qInfo().noquote() << QStringLiteral("folder upload: %1 files (and 2 folders) in %2 s: %3 files/s")
                             .arg(kFiles)
                             .arg(seconds, 0, 'f', 2)
                             .arg(kFiles / seconds, 0, 'f', 0);
    QVERIFY(TransferTest::WaitClosed(window));
  }

  void bundleDownload() {
    QTemporaryDir shows;
    {
      QFile package(shows.filePath(QStringLiteral("Big.vs2")));
      QVERIFY(package.open(QIODevice::WriteOnly));
      const QByteArray block = TransferTest::Pattern(1024 * 1024);
      for (qint64 written = 0; written < kPackageBytes; written += block.size()) QVERIFY(package.write(block) > 0);
    }
    TransferTest::PeerScript peer;
    QVERIFY(peer.Start(QStringLiteral("http_peer.py"), {shows.path()}));
    QTemporaryDir destination;

    QProcess curl;
    curl.start(QStringLiteral("curl"), {"-s", "-f", "-o", destination.filePath(QStringLiteral("curl.vs2")), "-w",
                                        "%{time_total}", "http://" + peer.Address() + "/download.cgi/Big"});
    QVERIFY(curl.waitForFinished(300000) && curl.exitCode() == 0);
    const double curlSeconds = curl.readAllStandardOutput().toDouble();

    Vestro vestro;
    TransferTest::Point(vestro, peer.Address());
    ResetPeakResident();
    const qint64 residentBefore = PeakResident();
    QElapsedTimer clock;
    clock.start();
    const QPointer<DownloadBundleWindow> window =
        Transfers::DownloadBundle(&vestro, QStringLiteral("shows/Big/"), destination.path());
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 600000));
    const double seconds = clock.nsecsElapsed() / 1e9;
    const qint64 growth = PeakResident() - residentBefore;
    QVERIFY2(!window->showsError(), qPrintable(window->progressText()));
    QCOMPARE(QFileInfo(destination.filePath(QStringLiteral("Big.vs2"))).size(), kPackageBytes);
    qInfo().noquote() << QStringLiteral(
                             "bundle download of %1 MiB: window %2 MB/s (%3 s), curl %4 MB/s (%5 s); "
                             "peak resident memory grew by %6 MiB")
                             .arg(kPackageBytes / (1024 * 1024))
                             .arg(MBps(kPackageBytes, seconds), 0, 'f', 0)
                             .arg(seconds, 0, 'f', 2)
                             .arg(MBps(kPackageBytes, curlSeconds), 0, 'f', 0)
                             .arg(curlSeconds, 0, 'f', 2)
                             .arg(double(growth) / (1024 * 1024), 0, 'f', 1);
    QVERIFY(TransferTest::WaitClosed(window));
  }

  void tftp() {
    TransferTest::TftpServer server;
    QVERIFY(server.Start());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("node.bin"));
    QVERIFY(TransferTest::WriteFile(file, TransferTest::Pattern(kFirmwareBytes)));
    TFTPWriteClient client;
    bool finished = false;
    connect(&client, &TFTPWriteClient::Finished, this, [&] { finished = true; });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(client.Start(file, QHostAddress::LocalHost, server.port(), "firmware.bin"));
    QVERIFY(EventLoopWait::Until([&] { return finished || !client.isRunning(); }, 600000));
    const double seconds = clock.nsecsElapsed() / 1e9;
    QVERIFY(finished);
    QCOMPARE(server.Received(QStringLiteral("firmware.bin")).size(), kFirmwareBytes);
    qInfo().noquote() << QStringLiteral("TFTP of %1 MiB to tftpd-hpa (16,385 blocks, lock-step): %2 s, %3 MB/s")
                             .arg(kFirmwareBytes / (1024 * 1024))
                             .arg(seconds, 0, 'f', 2)
                             .arg(MBps(kFirmwareBytes, seconds), 0, 'f', 1);
  }
};
VS_TEST(TransfersBench)

#include "Transfers_bench.moc"
