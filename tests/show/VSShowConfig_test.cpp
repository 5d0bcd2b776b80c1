#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "EventLoopWait.h"
#include "ShowTestDoubles.h"
#include "TestRegistry.h"
#include "VSShowConfig.h"

using Int64List = QList<qint64>;

namespace {
const QByteArray kShowText =
    "preferredModel = 224;\n"
    "dmx = {\n"
    "    universeCount = 2;\n"
    "    universes = (\n"
    "        {\n"
    "            name = \"Stage\";\n"
    "            channels = 256;\n"
    "        },\n"
    "        {\n"
    "            name = \"House\";\n"
    "        }\n"
    "    );\n"
    "    playbackCount = 1;\n"
    "    playbacks = (\n"
    "        {\n"
    "            name = \"Main \\\"A\\\"\";\n"
    "        }\n"
    "    );\n"
    "};\n";

QByteArray UniversesText(qint64 count, const QList<QByteArray>& universes) {
  QByteArray text = "dmx = {\n    universeCount = " + QByteArray::number(count) + ";\n    universes = (\n";
  for (qsizetype i = 0; i < universes.size(); ++i) {
    text += "        {\n" + universes[i] + "        }" + (i + 1 < universes.size() ? ",\n" : "\n");
  }
  return text + "    );\n};\n";
}

QByteArray Universe(const QByteArray& name, const QByteArray& channels) {
  QByteArray body = "            name = \"" + name + "\";\n";
  if (!channels.isEmpty()) body += "            channels = " + channels + ";\n";
  return body;
}
}  // namespace

class VSShowConfigTest : public QObject {
  Q_OBJECT

 private slots:
  void emptyBeforeData() {
    FakeVestro vestro;
    VSShowConfig show(&vestro, "/shows/a/", "/home/me/a.vs2");
    QCOMPARE(show.vestro(), &vestro);
    QCOMPARE(show.showPath(), QString("/shows/a/"));
    QCOMPARE(show.bundlePath(), QString("/home/me/a.vs2"));
    QVERIFY(!show.config());
    QCOMPARE(show.Universes(), qint64(0));
    QCOMPARE(show.Playbacks(), qint64(0));
    QCOMPARE(show.PlaybackName(1), QString());
    QVERIFY(show.UniverseChannels().isEmpty());
    QVERIFY(show.UniverseNames().isEmpty());
    QVERIFY(vestro.loads.isEmpty());  // the constructor reads nothing
  }

  void readsShowConfig() {
    FakeVestro vestro;
    vestro.files.insert("show.cfg", kShowText);
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QSignalSpy loaded(&show, &VSShowConfig::ConfigLoaded);
    QSignalSpy failed(&show, &VSShowConfig::ConfigError);
    show.ReadConfig();
    QCOMPARE(loaded.size(), 0);  // the data comes later, through the event loop
    QVERIFY(EventLoopWait::Signalled(loaded));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(vestro.loads.size(), 1);
    QCOMPARE(vestro.loads[0].showPath, QString("/shows/a/"));
    QCOMPARE(vestro.loads[0].path, QString("show.cfg"));
    QVERIFY(show.config());
    QCOMPARE(show.config()->PreferredModel(), qint64(224));
    QCOMPARE(show.Universes(), qint64(2));
    QCOMPARE(show.UniverseChannels(), Int64List({256, 512}));
    QCOMPARE(show.UniverseNames(), QStringList({"Stage", "House"}));
    QCOMPARE(show.Playbacks(), qint64(1));
    QCOMPARE(show.PlaybackName(1), QString("Main \"A\""));
    QCOMPARE(show.PlaybackName(2), QString());
    QCOMPARE(show.PlaybackName(0), QString());
    QCOMPARE(show.PlaybackName(std::numeric_limits<qint64>::min()), QString());
  }

  void emptyFileIsAnEmptyConfiguration() {
    FakeVestro vestro;
    vestro.files.insert("show.cfg", QByteArray());
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QSignalSpy loaded(&show, &VSShowConfig::ConfigLoaded);
    show.ReadConfig();
    QVERIFY(EventLoopWait::Signalled(loaded));
    QVERIFY(show.config());
    QCOMPARE(show.config()->StringValue(0), QByteArray());
    QCOMPARE(show.Universes(), qint64(0));
    QCOMPARE(show.Playbacks(), qint64(0));
  }

  void readErrors_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<qint64>("channelError");  // -1: the file is missing
    QTest::addColumn<qint64>("code");
    QTest::newRow("offline, missing: reported at once") << true << qint64(-1) << qint64(404);
    QTest::newRow("device, missing") << false << qint64(-1) << qint64(404);
    QTest::newRow("device, password refused") << false << qint64(401) << qint64(401);
    QTest::newRow("error number 0") << false << qint64(0) << qint64(0);
  }

  void readErrors() {
    QFETCH(bool, offline);
    QFETCH(qint64, channelError);
    QFETCH(qint64, code);
    FakeVestro vestro;
    vestro.missingAtOnce = offline;
    if (channelError >= 0) vestro.errors.insert("show.cfg", channelError);
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QVERIFY(show.UpdateConfigData("dmx = { universeCount = 3; };\n"));
    const std::shared_ptr<ShowConfig> before = show.config();
    QSignalSpy loaded(&show, &VSShowConfig::ConfigLoaded);
    QSignalSpy failed(&show, &VSShowConfig::ConfigError);
    show.ReadConfig();
    if (offline)
      QCOMPARE(failed.size(), 1);
    else
      QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].value<qint64>(), code);
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(show.config(), before);
    QCOMPARE(show.Universes(), qint64(3));
  }

  // A request the controller does not take must still be answered, or the owner waits for ever.
  void refusedRequestIsAnError() {
    FakeVestro vestro;
    vestro.accepting = false;
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QSignalSpy failed(&show, &VSShowConfig::ConfigError);
    show.ReadConfig();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].value<qint64>(), ListenerErrors::kRequestNotAccepted);
  }

  // The reply to a show configuration that has gone away reaches nothing.
  void destroyedBeforeReply() {
    FakeVestro vestro;
    vestro.files.insert("show.cfg", kShowText);
    auto show = std::make_unique<VSShowConfig>(&vestro, "/shows/a/", QString());
    show->ReadConfig();
    show.reset();
    QCOMPARE(vestro.loads.size(), 1);
    // The reply's turn in the event loop: the fake answers on a later turn, in the order asked.
    bool turned = false;
    QTimer::singleShot(0, &vestro, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
  }

  // A file that does not parse is a read error: no partial tree replaces the one in use.
  void unparseableFileIsAnError() {
    FakeVestro vestro;
    vestro.files.insert("show.cfg", "dmx = { universeCount = 5; };\nbroken = 1\n");
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QVERIFY(show.UpdateConfigData("dmx = { universeCount = 3; };\n"));
    const std::shared_ptr<ShowConfig> before = show.config();
    QSignalSpy loaded(&show, &VSShowConfig::ConfigLoaded);
    QSignalSpy failed(&show, &VSShowConfig::ConfigError);
    show.ReadConfig();
    QVERIFY(EventLoopWait::Signalled(failed));
    QCOMPARE(failed[0][0].value<qint64>(), ListenerErrors::kCouldNotParse);
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(show.config(), before);
    QCOMPARE(show.Universes(), qint64(3));
  }

  void updateConfigData() {
    FakeVestro vestro;
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QSignalSpy loaded(&show, &VSShowConfig::ConfigLoaded);
    QVERIFY(show.UpdateConfigData("dmx = { universeCount = 1; };\n"));
    const std::shared_ptr<ShowConfig> first = show.config();
    QVERIFY(show.UpdateConfigData("dmx = { universeCount = 2; };\n"));
    QVERIFY(show.config() != first);
    QCOMPARE(first->UniverseCount(), qint64(1));  // a tree taken earlier keeps its values
    QCOMPARE(show.Universes(), qint64(2));
    QVERIFY(!show.UpdateConfigData("dmx = { universeCount = 7; }\n"));
    QCOMPARE(show.Universes(), qint64(2));
    QCOMPARE(loaded.size(), 0);  // only arriving data is announced
  }

  void secondArrivalReplacesConfig() {
    FakeVestro vestro;
    vestro.files.insert("show.cfg", "dmx = { universeCount = 1; };\n");
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QSignalSpy loaded(&show, &VSShowConfig::ConfigLoaded);
    show.ReadConfig();
    QVERIFY(EventLoopWait::Signalled(loaded));
    const std::shared_ptr<ShowConfig> first = show.config();
    vestro.files.insert("show.cfg", "dmx = { universeCount = 4; };\n");
    show.ReadConfig();
    QVERIFY(EventLoopWait::Signalled(loaded));
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(first->UniverseCount(), qint64(1));
    QCOMPARE(show.Universes(), qint64(4));
  }

  void universes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Int64List>("channels");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("0 channels left out, missing is 512")
        << UniversesText(3, {Universe("A", "512"), Universe("B", "0"), Universe("C", {})}) << Int64List{512, 512}
        << QStringList{"A", "C"};
    QTest::newRow("negative counts are 512")
        << UniversesText(3, {Universe("A", "-1"), Universe("B", "-5"), Universe("C", "0")}) << Int64List{512, 512}
        << QStringList{"A", "B"};
    QTest::newRow("count below the list")
        << UniversesText(
               2, {Universe("A", "1"), Universe("B", "2"), Universe("C", "3"), Universe("D", "4"), Universe("E", "5")})
        << Int64List{1, 2} << QStringList{"A", "B"};
    QTest::newRow("count beyond the list")
        << UniversesText(2, {Universe("A", "24")}) << Int64List{24, 512} << QStringList{"A", ""};
    QTest::newRow("negative count") << UniversesText(-4, {Universe("A", "24")}) << Int64List{} << QStringList{};
    QTest::newRow("no universes") << QByteArray("preferredModel = 160;\n") << Int64List{} << QStringList{};
  }

  void universes() {
    QFETCH(QByteArray, text);
    QFETCH(Int64List, channels);
    QFETCH(QStringList, names);
    FakeVestro vestro;
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QVERIFY(show.UpdateConfigData(text));
    QCOMPARE(show.UniverseChannels(), channels);
    QCOMPARE(show.UniverseNames(), names);
  }

  // A zone's playback is one the show has, or none.
  void zonePlayback_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<qint64>("playback");
    QTest::newRow("no count") << QByteArray("dmx = { };") << qint64(0) << qint64(0);
    QTest::newRow("first of four") << QByteArray("dmx = { playbackCount = 4; };") << qint64(0) << qint64(1);
    QTest::newRow("last of four") << QByteArray("dmx = { playbackCount = 4; };") << qint64(3) << qint64(4);
    QTest::newRow("past four") << QByteArray("dmx = { playbackCount = 4; };") << qint64(4) << qint64(0);
    QTest::newRow("past the bound") << QByteArray("dmx = { playbackCount = 99999; };") << qint64(200) << qint64(0);
    QTest::newRow("negative index") << QByteArray("dmx = { playbackCount = 4; };") << qint64(-1) << qint64(0);
  }
  void zonePlayback() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, index);
    QFETCH(qint64, playback);
    FakeVestro vestro;
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QCOMPARE(show.ZonePlayback(index), qint64(0));
    QVERIFY(show.UpdateConfigData(text));
    QCOMPARE(show.ZonePlayback(index), playback);
  }

  // The counts come from a file: a huge one reads as the most a show holds, so that no walk over
  // it keeps the program busy for ever.
  void hugeCountsAreBounded() {
    FakeVestro vestro;
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QVERIFY(show.UpdateConfigData("dmx = { universeCount = 10000000000; playbackCount = 2000000000; };\n"));
    QCOMPARE(show.Universes(), ShowConfig::kMostUniverseEntries);
    const QList<qint64> channels = show.UniverseChannels();
    QCOMPARE(channels.size(), ShowConfig::kMostUniverseEntries);
    QCOMPARE(channels.front(), qint64(512));
    QCOMPARE(show.Playbacks(), ShowConfig::kMostPlaybacks);
    QVERIFY(show.UpdateConfigData("dmx = { universeCount = -7; playbackCount = 32; };\n"));
    QCOMPARE(show.Universes(), qint64(-7));
    QCOMPARE(show.Playbacks(), qint64(32));
  }
};

VS_TEST(VSShowConfigTest)
#include "VSShowConfig_test.moc"
