// Loads a library of 200 GDTF packages the way a show editor does, in the background, and reports
// the total time and the longest time the UI thread went without running its event loop (the stall
// probe measures the gaps).
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "FileHelpers.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "fixtures/FixtureLibrary.h"

namespace {
constexpr int kPackages = 200;

QByteArray Description(int index) {
  QByteArray channels;
  for (int c = 1; c <= 24; ++c)
    channels += "<DMXChannel Offset=\"" + QByteArray::number(c) +
                "\"><LogicalChannel Attribute=\"Dimmer\"><ChannelFunction Name=\"F\" DMXFrom=\"0/1\"/>"
                "</LogicalChannel></DMXChannel>";
  return "<?xml version=\"1.0\"?><GDTF DataVersion=\"1.1\"><FixtureType Name=\"Bench " + QByteArray::number(index) +
         "\" Manufacturer=\"Bench\" FixtureTypeID=\"" + QByteArray::number(0x10000000 + index, 16) +
         "-0000-0000-0000-000000000000\"><DMXModes><DMXMode Name=\"Full\"><DMXChannels>" + channels +
         "</DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>";
}
}  // namespace

class FixtureLibraryBench : public QObject {
  Q_OBJECT

 private slots:
  void load200Packages() {
    QTemporaryDir home;
    const QString folder = home.filePath("Documents/Vestro Studio/Fixture Definitions");
    QVERIFY(QDir().mkpath(folder));
    QTemporaryDir scratch;
    for (int i = 0; i < kPackages; ++i) {
      QFile description(scratch.filePath("description.xml"));
      QVERIFY(description.open(QIODevice::WriteOnly) && description.write(Description(i)) > 0);
      description.close();
      QCOMPARE(QProcess::execute("zip", {"-q", "-j", QDir(folder).filePath(QStringLiteral("Bench %1.gdtf").arg(i)),
                                         scratch.filePath("description.xml")}),
               0);
    }
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("HOME", savedHome); });

    FixtureLibrary fixtures;
    QSignalSpy loaded(&fixtures, &FixtureLibrary::Loaded);
    QElapsedTimer clock;
    StallProbe probe;
    clock.start();
    probe.Start();
    fixtures.LoadAvailableFixtures();
    QVERIFY(loaded.wait(120000));
    probe.Stop();
    const qint64 longestStall = probe.LongestGapMs();
    const qint64 total = clock.elapsed();
    QCOMPARE(fixtures.availableFixtureDefinitions().size(), size_t(kPackages));
    std::printf("fixture library: %d packages loaded in %lld ms; longest UI-thread stall %lld ms\n", kPackages,
                static_cast<long long>(total), static_cast<long long>(longestStall));
  }
};

VS_TEST(FixtureLibraryBench)
#include "FixtureLibrary_bench.moc"
