// Reading and writing a large show configuration (a fixture patch of 10,000 entries beside 64
// DMX universes), with libconfig reading the same text in the same run for comparison, and a
// tenth of the text to show that the time grows linearly.
#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <libconfig.h++>

#include "LibConfig.h"
#include "TestRegistry.h"

namespace {

// The configuration text for `patchEntries` fixtures and `universes` universes, written by our
// own writer. Each universe lists its 512 channels with a name and a level.
QByteArray ShowText(int patchEntries, int universes) {
  LibConfig::Config config;
  config.SetIntValue("preferredModel", 224);
  config.SetIntValue("dmx,universeCount", universes);
  for (int u = 0; u < universes; ++u) {
    const QString prefix = QStringLiteral("dmx,universes,%1,").arg(u);
    config.SetStringValue(prefix + "name", QStringLiteral("Universe %1").arg(u + 1), false);
    for (int c = 0; c < 512; ++c) {
      const QString channel = prefix + QStringLiteral("channels,%1,").arg(c);
      config.SetStringValue(channel + "name", QStringLiteral("Ch %1").arg(c + 1), false);
      config.SetIntValue(channel + "level", (c * 37) % 256);
    }
  }
  for (int i = 0; i < patchEntries; ++i) {
    const QString prefix = QStringLiteral("patch,%1,").arg(i);
    config.SetIntValue(prefix + "fixture", i + 1);
    config.SetIntValue(prefix + "channel", (i * 16) % 512 + 1);
    config.SetStringValue(prefix + "name", QStringLiteral("Moving Head \"Spot\" %1 (stage left)").arg(i + 1), false);
    config.SetStringValue(prefix + "uuid", QStringLiteral("%1").arg(0x1000ABCDu + i, 8, 16, QChar('0')).toUpper(),
                          false);
    config.SetDoubleValue(prefix + "pan", i * 0.25);
    config.SetBoolValue(prefix + "inverted", i % 2);
  }
  return config.StringValue(0);
}

const QByteArray& Text(int tenths) {
  static const QByteArray small = ShowText(1000, 6);
  static const QByteArray large = ShowText(10000, 64);
  return tenths == 1 ? small : large;
}

void ParseOurs(int tenths) {
  LibConfig::Config config;
  if (!config.AddDataToConfig(Text(tenths))) qFatal("%s", qPrintable(config.parseError()));
}

void ParseLibconfig(int tenths) {
  libconfig::Config config;
  config.readString(Text(tenths).constData());
}

void Write(int tenths) {
  static LibConfig::Config trees[2];
  LibConfig::Config& tree = trees[tenths == 1 ? 0 : 1];
  if (tree.names().isEmpty()) tree.AddDataToConfig(Text(tenths));
  if (tree.StringValue(0) != Text(tenths)) qFatal("the written text differs from the text read");
}

// Best of several runs, in milliseconds.
double BestMs(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

}  // namespace

class LibConfigBench : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { qInfo("text sizes: %.2f MB and %.2f MB", Text(1).size() / 1e6, Text(10).size() / 1e6); }

  void work_data() {
    QTest::addColumn<int>("tenths");
    QTest::addColumn<int>("what");
    for (int tenths : {1, 10}) {
      const char* size = tenths == 1 ? "0.5 MB" : "5 MB";
      QTest::addRow("parse ours %s", size) << tenths << 0;
      QTest::addRow("parse libconfig %s", size) << tenths << 1;
      QTest::addRow("write ours %s", size) << tenths << 2;
    }
  }

  void work() {
    QFETCH(int, tenths);
    QFETCH(int, what);
    void (*const run[])(int) = {ParseOurs, ParseLibconfig, Write};
    run[what](tenths);  // builds the text and tree outside the timed part
    QBENCHMARK { run[what](tenths); }
  }

  void summary() {
    const double ours[2] = {BestMs([] { ParseOurs(1); }), BestMs([] { ParseOurs(10); })};
    const double theirs[2] = {BestMs([] { ParseLibconfig(1); }), BestMs([] { ParseLibconfig(10); })};
    const double written[2] = {BestMs([] { Write(1); }), BestMs([] { Write(10); })};
    qInfo("%-10s %12s %12s %12s", "size", "parse ours", "libconfig", "write ours");
    qInfo("%-10s %9.2f ms %9.2f ms %9.2f ms", "0.5 MB", ours[0], theirs[0], written[0]);
    qInfo("%-10s %9.2f ms %9.2f ms %9.2f ms", "5 MB", ours[1], theirs[1], written[1]);
    qInfo("libconfig / ours (parse, 5 MB): %.2f", theirs[1] / ours[1]);
    qInfo("5 MB / 0.5 MB: parse ours %.1f, libconfig %.1f, write ours %.1f (text %.1f)", ours[1] / ours[0],
          theirs[1] / theirs[0], written[1] / written[0], double(Text(10).size()) / Text(1).size());
  }
};

VS_TEST(LibConfigBench)
#include "LibConfig_bench.moc"
