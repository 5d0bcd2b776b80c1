// The file channel against Apache with mod_dav: a large file read and stored through it, each
// beside curl on the same file in the same run (curl's own transfer time, without its start-up),
// and listings of 1,000, 10,000 and 100,000 entries timed to their last callback beside curl
// fetching the same reply.
// The store of a local file is timed from the call to its acknowledgement, reading the file
// included, and its peak memory growth is given for two file sizes.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>

#include "ApachePeer.h"
#include "PeakMemory.h"
#include "TestRegistry.h"
#include "transport/VSWebDAVListener.h"
#include "transport/VSWebDAVSocket.h"
#include "transport/WebDAVListing.h"

namespace {
constexpr qint64 kWantedBytes = 64 * 1024 * 1024;
constexpr int kRuns = 5;

class Owner : public VSWebDAVOwner {
 public:
  QString FileChannelAddress() const override { return address; }
  QString address;
};

class Listener : public VSWebDAVListener {
 public:
  void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override { done = true; }
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime&, qint64, bool, const QVariant&) override {
    ++items;
    if (path.isEmpty()) done = true;
  }
  void FILE_ReceiveError(qint64 code, const QString&, const QVariant&) override {
    error = code;
    done = true;
  }
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant&) override {
    bytes = data.toByteArray().size();
    done = true;
  }
  bool done = false;
  qint64 error = 0;
  qint64 bytes = 0;
  qint64 items = 0;
};

double MBps(qint64 bytes, double seconds) { return seconds > 0 ? bytes / seconds / 1e6 : 0; }

// Processor time of this process in seconds.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// curl's transfer time in seconds, or -1. output: where curl puts what it reads.
double Curl(const QStringList& arguments, const QString& output = QStringLiteral("/dev/null")) {
  QProcess curl;
  curl.start(QStringLiteral("curl"), QStringList{"-s", "-f", "-o", output, "-w", "%{time_total}"} + arguments);
  if (!curl.waitForFinished(120000) || curl.exitCode() != 0) return -1;
  return curl.readAllStandardOutput().toDouble();
}
}  // namespace

class VSWebDAVSocketBench : public QObject {
  Q_OBJECT

  ApachePeer mPeer;
  Owner mOwner;
  QByteArray mContent;

  // Runs one request to its end; the seconds it took, or -1 on failure.
  template <typename Operation>
  double Time(Operation start, Listener& listener) {
    VSWebDAVSocket socket(&mOwner, QString());
    QElapsedTimer clock;
    clock.start();
    start(socket, &listener);
    while (!listener.done && clock.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = clock.nsecsElapsed() / 1e9;
    return listener.done && listener.error == 0 ? seconds : -1;
  }

  static double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
  }

  void Report(const QString& what, qint64 bytes, const QList<double>& channel, const QList<double>& curl) {
    const double ours = MBps(bytes, Median(channel));
    const double theirs = MBps(bytes, Median(curl));
    qInfo().noquote() << QStringLiteral("%1 of %2 MiB, median of %3: file channel %4 MB/s, curl %5 MB/s, ratio %6")
                             .arg(what)
                             .arg(bytes / (1024 * 1024))
                             .arg(kRuns)
                             .arg(ours, 0, 'f', 0)
                             .arg(theirs, 0, 'f', 0)
                             .arg(theirs > 0 ? ours / theirs : 0, 0, 'f', 2);
  }

 private slots:
  void initTestCase() {
    QVERIFY2(mPeer.Start(), qPrintable(mPeer.errorText()));
    mOwner.address = mPeer.address();
    mOwner.httpAuthCache = QString::fromLatin1((mPeer.userName() + u':' + mPeer.password()).toUtf8().toBase64());
    // A read is held whole in memory and bounded by the file channel's limit.
    const qint64 size = std::min<qint64>(kWantedBytes, VSWebDAVSocket::kMaxFileBytes);
    mContent = QByteArray(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < mContent.size(); ++i) mContent[i] = char(i * 31 + i / 4096);
    QVERIFY(mPeer.WriteFile(QStringLiteral("big.bin"), mContent));
  }

  // curl either drops what it reads (/dev/null) or writes it to a file; the channel holds the
  // whole body in memory, which costs fresh pages that a dropped transfer never touches.
  void get() {
    QTemporaryDir folder;
    QList<double> channel, curl, curlToFile;
    for (int run = 0; run < kRuns; ++run) {
      Listener listener;
      const double seconds =
          Time([](VSWebDAVSocket& s, Listener* l) { s.GetDataForObjectAtPath("big.bin", QVariant(), l, 0); }, listener);
      QVERIFY(seconds > 0);
      QCOMPARE(listener.bytes, mContent.size());
      channel.append(seconds);
      const double curlSeconds = Curl({"-u", mPeer.userName() + u':' + mPeer.password(), mPeer.baseURL() + "big.bin"});
      QVERIFY(curlSeconds > 0);
      curl.append(curlSeconds);
      const double fileSeconds = Curl({"-u", mPeer.userName() + u':' + mPeer.password(), mPeer.baseURL() + "big.bin"},
                                      folder.filePath(QStringLiteral("got%1.bin").arg(run)));
      QVERIFY(fileSeconds > 0);
      curlToFile.append(fileSeconds);
    }
    Report(QStringLiteral("GET (curl to /dev/null)"), mContent.size(), channel, curl);
    Report(QStringLiteral("GET (curl to a file)"), mContent.size(), channel, curlToFile);
  }

  void put() {
    const QByteArray data(kWantedBytes, 'p');
    QTemporaryFile source;
    QVERIFY(source.open());
    QCOMPARE(source.write(data), data.size());
    source.flush();
    QList<double> channel, curl;
    for (int run = 0; run < kRuns; ++run) {
      Listener listener;
      const double seconds =
          Time([&](VSWebDAVSocket& s, Listener* l) { s.PutDataAtPath("put.bin", data, l, 0); }, listener);
      QVERIFY(seconds > 0);
      channel.append(seconds);
      const double curlSeconds = Curl({"-u", mPeer.userName() + u':' + mPeer.password(), "-T", source.fileName(),
                                       mPeer.baseURL() + "put-curl.bin"});
      QVERIFY(curlSeconds > 0);
      curl.append(curlSeconds);
    }
    QCOMPARE(QFileInfo(mPeer.root() + "/put.bin").size(), data.size());
    Report(QStringLiteral("PUT (curl from a file)"), data.size(), channel, curl);
  }

  // The whole store of a file on disk: read into memory and stored, as callers had to, and
  // streamed from the file; curl stores the same file.
  void putFile() {
    QTemporaryDir folder;
    const auto makeFile = [&](qint64 size) {
      const QString path = folder.filePath(QStringLiteral("local%1.bin").arg(size));
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly)) return QString();
      const QByteArray piece(1024 * 1024, 'f');
      for (qint64 written = 0; written < size; written += piece.size()) file.write(piece);
      return path;
    };
    const QString path = makeFile(kWantedBytes);
    QVERIFY(!path.isEmpty());
    QList<double> readThenStore, streamed, curl;
    for (int run = 0; run < kRuns; ++run) {
      Listener whole;
      readThenStore.append(Time(
          [&](VSWebDAVSocket& s, Listener* l) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) s.PutDataAtPath("put-whole.bin", file.readAll(), l, 0);
          },
          whole));
      Listener stream;
      streamed.append(
          Time([&](VSWebDAVSocket& s, Listener* l) { s.PutFileAtPath("put-file.bin", path, l, 0); }, stream));
      curl.append(
          Curl({"-u", mPeer.userName() + u':' + mPeer.password(), "-T", path, mPeer.baseURL() + "put-curl.bin"}));
      QVERIFY(readThenStore.last() > 0 && streamed.last() > 0 && curl.last() > 0);
    }
    QCOMPARE(QFileInfo(mPeer.root() + "/put-file.bin").size(), kWantedBytes);
    Report(QStringLiteral("PUT of a file read whole first (curl from the file)"), kWantedBytes, readThenStore, curl);
    Report(QStringLiteral("PUT streamed from the file (curl from the file)"), kWantedBytes, streamed, curl);
    for (qint64 size : {kWantedBytes / 4, kWantedBytes}) {
      const QString file = size == kWantedBytes ? path : makeFile(size);
      Listener streamedListener;
      const PeakMemory streamedMemory;
      QVERIFY(Time([&](VSWebDAVSocket& s, Listener* l) { s.PutFileAtPath("put-file.bin", file, l, 0); },
                   streamedListener) > 0);
      const qint64 streamedGrowth = streamedMemory.GrowthBytes();
      Listener wholeListener;
      const PeakMemory wholeMemory;
      QVERIFY(Time(
                  [&](VSWebDAVSocket& s, Listener* l) {
                    QFile source(file);
                    if (source.open(QIODevice::ReadOnly)) s.PutDataAtPath("put-whole.bin", source.readAll(), l, 0);
                  },
                  wholeListener) > 0);
      qInfo().noquote() << QStringLiteral(
                               "PUT of a file of %1 MiB: peak memory growth %2 KiB streamed, %3 KiB read whole")
                               .arg(size / (1024 * 1024))
                               .arg(streamedGrowth / 1024)
                               .arg(wholeMemory.GrowthBytes() / 1024);
    }
  }

  // Listings of 1,000, 10,000 and 100,000 entries (the most a listing reads), each to its last
  // callback beside curl fetching the same reply: the time per entry should stay as it is.
  void listings() {
    QTemporaryFile query;
    QVERIFY(query.open());
    query.write(WebDAVListing::Query());
    query.flush();
    for (const int count : {1000, 10000, 100000}) {
      const QString folder = QStringLiteral("many%1/").arg(count);
      QVERIFY(mPeer.MakeFolder(folder));
      const QByteArray local = QFile::encodeName(QDir(mPeer.root()).filePath(folder));
      for (int i = 0; i < count; ++i) {
        const int fd = ::open((local + "entry " + QByteArray::number(i) + ".cue").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
      }
      // More runs than the transfers where a run is short: the server's time varies a lot on a
      // busy machine.
      const int runs = count >= 100000 ? 3 : 11;
      QList<double> times, curl, processor;
      for (int run = 0; run < runs; ++run) {
        Listener listener;
        const double processorBefore = ProcessorSeconds();
        const double seconds = Time(
            [&folder](VSWebDAVSocket& s, Listener* l) { s.GetDirectoryListingFromPath(folder, l, 0); }, listener);
        processor.append(ProcessorSeconds() - processorBefore);
        QVERIFY2(seconds > 0, qPrintable(QString::number(listener.error)));
        // The entries and the end item; the folder's own entry is none.
        QCOMPARE(listener.items, count + 1);
        times.append(seconds);
        // The same request as the channel's: its method, depth, type and body.
        curl.append(
            Curl({"-u", mPeer.userName() + u':' + mPeer.password(), "-X", "PROPFIND", "-H", "Depth: 1", "-H",
                  "Content-Type: text/plain", "--data-binary", "@" + query.fileName(), mPeer.baseURL() + folder}));
        QVERIFY(curl.last() > 0);
      }
      qInfo().noquote() << QStringLiteral(
                               "PROPFIND of %1 entries, median of %2: %3 ms to the last callback (%4 us an entry), "
                               "curl %5 ms, ratio %6; the program's processor time %7 ms")
                               .arg(count)
                               .arg(runs)
                               .arg(Median(times) * 1000, 0, 'f', 1)
                               .arg(Median(times) * 1e6 / count, 0, 'f', 2)
                               .arg(Median(curl) * 1000, 0, 'f', 1)
                               .arg(Median(times) / Median(curl), 0, 'f', 2)
                               .arg(Median(processor) * 1000, 0, 'f', 1);
    }
  }
};
VS_TEST(VSWebDAVSocketBench)

#include "VSWebDAVSocket_bench.moc"
