#include <QSignalSpy>
#include <QTest>

#include "ShowConfig.h"
#include "ShowTestDoubles.h"
#include "TestRegistry.h"
#include "VSPatchConfig.h"

namespace {
// "patch" as a list of the given group bodies, one entry line per element of a body.
QByteArray PatchText(const QList<QByteArrayList>& entries) {
  QByteArray text = "patch = (\n";
  for (qsizetype i = 0; i < entries.size(); ++i) {
    text += "    {\n";
    for (const QByteArray& line : entries[i]) text += "        " + line + "\n";
    text += QByteArray("    }") + (i + 1 < entries.size() ? ",\n" : "\n");
  }
  return text + ");\n";
}

const QByteArray kThreeFixtures =
    PatchText({{"fixture = 1;", "channel = 1;", "name = \"Spot 1\";", "uuid = \"0000ABCD\";"},
               {"fixture = 2;", "channel = 17;", "uuid = \"FFFFFFFF\";"},
               {"fixture = 9;", "channel = 33;", "name = \"Wash\";"}});

struct Fixture {
  FakeVestro vestro;
  QueueEditorWindow window{&vestro};
  VSPatchConfig patch{&window};
  QSignalSpy loaded{&patch, &VSPatchConfig::ConfigLoaded};
  QSignalSpy failed{&patch, &VSPatchConfig::ConfigError};
  QSignalSpy stored{&patch, &VSPatchConfig::ConfigStored};
};

// Loads `text` (or nothing, when null: the file is missing) and waits for the queue.
void Load(Fixture& f, const QByteArray& text) {
  if (!text.isNull()) f.vestro.files.insert(VSPatchConfig::kPatchPath, text);
  f.patch.LoadConfig();
  QTRY_VERIFY(f.window.idle());
}

PatchedFixture Record(qint64 number, qint64 channel, const QString& name, quint32 uuid) {
  PatchedFixture record;
  record.fixtureNumber = number;
  record.startChannel = channel;
  record.name = name;
  record.uuid = uuid;
  return record;
}

// A record whose entry holds neither number: both read as the least and show as nothing.
PatchedFixture Unnumbered(const QString& name, quint32 uuid) {
  PatchedFixture record = Record(PatchedFixture::kLeastNumber, PatchedFixture::kLeastNumber, name, uuid);
  record.fixtureOutside = QString();
  record.channelOutside = QString();
  return record;
}
}  // namespace

Q_DECLARE_METATYPE(PatchedFixture)

class VSPatchConfigTest : public QObject {
  Q_OBJECT

 private slots:
  void newPatchIsEmptyAndUnread() {
    Fixture f;
    QVERIFY(f.patch.config());
    QCOMPARE(f.patch.PatchedFixtureCount(), qint64(0));
    QVERIFY(!f.patch.PatchedFixture(0));
    QVERIFY(!f.patch.isRead());
    QVERIFY(f.window.log.isEmpty());  // the constructor queues nothing
  }

  void loadsThroughTheQueue() {
    Fixture f;
    Load(f, kThreeFixtures);
    QCOMPARE(f.window.log, QStringList({"run Load fixtures/patch.cfg", "load fixtures/patch.cfg"}));
    QCOMPARE(f.vestro.loads[0].showPath, f.window.showPath);
    QCOMPARE(f.loaded.size(), 1);
    QCOMPARE(f.failed.size(), 0);
    QVERIFY(f.patch.isRead());
    QCOMPARE(f.patch.PatchedFixtureCount(), qint64(3));
  }

  void readsRecords_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<PatchedFixture>("record");
    auto at = [](PatchedFixture r, qint64 i) {
      r.index = i;
      return r;
    };
    QTest::newRow("full entry") << kThreeFixtures << qint64(0) << true << at(Record(1, 1, "Spot 1", 0xABCD), 0);
    QTest::newRow("largest uuid") << kThreeFixtures << qint64(1) << true << at(Record(2, 17, "", 0xFFFFFFFF), 1);
    QTest::newRow("missing uuid") << kThreeFixtures << qint64(2) << true << at(Record(9, 33, "Wash", 0), 2);
    QTest::newRow("missing numbers") << PatchText({{"name = \"X\";"}}) << qint64(0) << true
                                     << at(Unnumbered("X", 0), 0);
    QTest::newRow("empty uuid") << PatchText({{"uuid = \"\";"}}) << qint64(0) << true << at(Unnumbered("", 0), 0);
    QTest::newRow("uuid not hexadecimal")
        << PatchText({{"uuid = \"XYZ\";"}}) << qint64(0) << true << at(Unnumbered("", 0), 0);
    QTest::newRow("uuid with trailing text")
        << PatchText({{"uuid = \"1A;z\";"}}) << qint64(0) << true << at(Unnumbered("", 0x1A), 0);
    QTest::newRow("past the end") << kThreeFixtures << qint64(3) << false << PatchedFixture();
    QTest::newRow("negative index") << kThreeFixtures << qint64(-1) << false << PatchedFixture();
    QTest::newRow("no patch entry") << QByteArray("other = 1;\n") << qint64(0) << false << PatchedFixture();
    QTest::newRow("patch holds text") << QByteArray("patch = 3;\n") << qint64(0) << false << PatchedFixture();
    QTest::newRow("element holds text") << QByteArray("patch = (\n    abc\n);\n") << qint64(0) << false
                                        << PatchedFixture();
  }

  void readsRecords() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, index);
    QFETCH(bool, exists);
    QFETCH(PatchedFixture, record);
    Fixture f;
    Load(f, text);
    QCOMPARE(f.loaded.size(), 1);
    const std::optional<PatchedFixture> read = f.patch.PatchedFixture(index);
    QCOMPARE(read.has_value(), exists);
    if (!read) return;
    QCOMPARE(read->fixtureNumber, record.fixtureNumber);
    QCOMPARE(read->startChannel, record.startChannel);
    QCOMPARE(read->name, record.name);
    QCOMPARE(read->uuid, record.uuid);
    QCOMPARE(read->index, record.index);
    QCOMPARE(read->fixtureOutside, record.fixtureOutside);
    QCOMPARE(read->channelOutside, record.channelOutside);
  }

  void countOfOddPatches_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("count");
    QTest::newRow("no patch") << QByteArray("a = 1;\n") << qint64(0);
    QTest::newRow("patch holds text") << QByteArray("patch = \"x\";\n") << qint64(0);
    QTest::newRow("patch is a group") << QByteArray("patch = { a = 1; };\n") << qint64(0);
    QTest::newRow("list of text") << QByteArray("patch = (\n    a,\n    b\n);\n") << qint64(2);
  }

  void countOfOddPatches() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, count);
    Fixture f;
    Load(f, text);
    QCOMPARE(f.patch.PatchedFixtureCount(), count);
  }

  void assignedRecordIsWrittenInKeyOrder() {
    Fixture f;
    Load(f, QByteArray());
    f.patch.PatchedFixture(0, Record(5, 101, "Front \"L\"\tA\\B", 10));
    QCOMPARE(f.patch.config()->StringValue(0), QByteArray("patch = (\n"
                                                          "    {\n"
                                                          "        fixture = 5;\n"
                                                          "        channel = 101;\n"
                                                          "        name = \"Front \\\"L\\\"\\tA\\\\B\";\n"
                                                          "        uuid = \"0000000A\";\n"
                                                          "    }\n"
                                                          ");\n"));
    const std::optional<PatchedFixture> back = f.patch.PatchedFixture(0);
    QVERIFY(back);
    QCOMPARE(back->name, QString("Front \"L\"\tA\\B"));
    QCOMPARE(back->uuid, quint32(10));
  }

  void emptyNameRemovesTheKey() {
    Fixture f;
    Load(f, kThreeFixtures);
    PatchedFixture record = *f.patch.PatchedFixture(0);
    record.name.clear();
    f.patch.PatchedFixture(0, record);
    QVERIFY(!f.patch.config()->GetValue("patch,0,name", false).IsText());
    // The existing group keeps its order, and the keys it had stay in place.
    const LibConfig::ConfigRef entry = f.patch.config()->GetConfigValue("patch,0");
    QCOMPARE(entry->names(), QByteArrayList({"fixture", "channel", "uuid"}));
  }

  void assignsByIndexArgument_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<qint64>("count");
    QTest::newRow("append at the count") << kThreeFixtures << qint64(3) << qint64(4);
    QTest::newRow("create the patch") << QByteArray() << qint64(0) << qint64(1);
    QTest::newRow("past the end of a list") << kThreeFixtures << qint64(5) << qint64(6);
    QTest::newRow("past the end of nothing") << QByteArray() << qint64(3) << qint64(4);
    QTest::newRow("replace") << kThreeFixtures << qint64(1) << qint64(3);
  }

  void assignsByIndexArgument() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, index);
    QFETCH(qint64, count);
    Fixture f;
    Load(f, text);
    PatchedFixture record = Record(40, 400, "New", 0x1234);
    record.index = 0;  // the argument, not the record, decides the entry
    f.patch.PatchedFixture(index, record);
    QCOMPARE(f.patch.PatchedFixtureCount(), count);
    const std::optional<PatchedFixture> back = f.patch.PatchedFixture(index);
    QVERIFY(back);
    QCOMPARE(back->fixtureNumber, qint64(40));
    QCOMPARE(back->index, index);
  }

  void gapsLeftByAssigning() {
    Fixture f;
    Load(f, kThreeFixtures);
    f.patch.PatchedFixture(5, Record(6, 6, "Six", 6));
    const std::optional<PatchedFixture> between = f.patch.PatchedFixture(4);
    QVERIFY(between);  // an empty group
    QCOMPARE(between->FixtureText(), QString());
    QCOMPARE(between->ChannelText(), QString());
    QCOMPARE(between->name, QString());
    QCOMPARE(between->uuid, quint32(0));

    Fixture g;
    Load(g, QByteArray());
    g.patch.PatchedFixture(3, Record(1, 1, "", 1));
    for (qint64 i = 0; i < 3; ++i) QVERIFY2(!g.patch.PatchedFixture(i), qPrintable(QString::number(i)));
    QVERIFY(g.patch.PatchedFixture(3));
  }

  void readRecordMovedToAnotherEntry() {
    Fixture f;
    Load(f, kThreeFixtures);
    PatchedFixture record = *f.patch.PatchedFixture(2);
    record.fixtureNumber = 77;
    QCOMPARE(f.patch.PatchedFixture(2)->fixtureNumber, qint64(9));  // a copy, not linked to the tree
    f.patch.PatchedFixture(5, record);
    QCOMPARE(f.patch.PatchedFixture(5)->fixtureNumber, qint64(77));
    QCOMPARE(f.patch.PatchedFixture(5)->name, QString("Wash"));
    QCOMPARE(f.patch.PatchedFixture(2)->fixtureNumber, qint64(9));
  }

  void removingAnEntryMovesTheRestDown() {
    Fixture f;
    Load(f, kThreeFixtures);
    f.patch.PatchedFixture(1, std::nullopt);
    QCOMPARE(f.patch.PatchedFixtureCount(), qint64(2));
    const std::optional<PatchedFixture> moved = f.patch.PatchedFixture(1);
    QVERIFY(moved);
    QCOMPARE(moved->fixtureNumber, qint64(9));
    QCOMPARE(moved->index, qint64(1));
    f.patch.PatchedFixture(7, std::nullopt);  // nothing there
    QCOMPARE(f.patch.PatchedFixtureCount(), qint64(2));
  }

  void negativeIndexChangesNothing() {
    Fixture f;
    Load(f, QByteArray());
    f.patch.PatchedFixture(-1, Record(1, 1, "A", 1));
    f.patch.PatchedFixture(-1, std::nullopt);
    QCOMPARE(f.patch.config()->StringValue(0), QByteArray());
    Fixture g;
    Load(g, kThreeFixtures);
    g.patch.PatchedFixture(-2, Record(1, 1, "A", 1));
    g.patch.PatchedFixture(-2, std::nullopt);
    QCOMPARE(g.patch.config()->StringValue(0), g.vestro.files.value(VSPatchConfig::kPatchPath));
  }

  // A show without a patch file yet has an empty patch, which may be stored.
  void missingFileIsAnEmptyPatch() {
    Fixture f;
    f.vestro.missingAtOnce = true;  // offline: reported while LoadConfig runs
    f.patch.LoadConfig();
    QCOMPARE(f.loaded.size(), 1);
    QCOMPARE(f.failed.size(), 0);
    QVERIFY(f.patch.isRead());
    QCOMPARE(f.patch.PatchedFixtureCount(), qint64(0));
    f.patch.PatchedFixture(0, Record(1, 1, "One", 1));
    QVERIFY(f.patch.StoreConfig());
    QTRY_COMPARE(f.stored.size(), 1);
    QCOMPARE(f.stored[0][0].value<qint64>(), qint64(0));
    QCOMPARE(f.vestro.files.value(VSPatchConfig::kPatchPath), f.patch.config()->StringValue(0));
  }

  // A patch that could not be read is an error, never an empty patch that a store would write
  // over the real one.
  void unreadablePatchIsAnError_data() {
    QTest::addColumn<qint64>("channelError");  // -1: the file arrives but does not parse
    QTest::addColumn<qint64>("code");
    QTest::newRow("password refused") << qint64(401) << qint64(401);
    QTest::newRow("connection lost") << ListenerErrors::kNoAnswer << ListenerErrors::kNoAnswer;
    QTest::newRow("failure numbered 0") << qint64(0) << AsyncItem::kResultFailedWithoutCode;
    QTest::newRow("does not parse") << qint64(-1) << ListenerErrors::kCouldNotParse;
  }

  void unreadablePatchIsAnError() {
    QFETCH(qint64, channelError);
    QFETCH(qint64, code);
    Fixture f;
    const QByteArray original = kThreeFixtures + "broken = 1\n";
    f.vestro.files.insert(VSPatchConfig::kPatchPath, original);
    if (channelError >= 0) f.vestro.errors.insert(VSPatchConfig::kPatchPath, channelError);
    const LibConfig::ConfigRef before = f.patch.config();
    f.patch.LoadConfig();
    QTRY_VERIFY(f.window.idle());
    QCOMPARE(f.failed.size(), 1);
    QCOMPARE(f.failed[0][0].value<qint64>(), code);
    QCOMPARE(f.loaded.size(), 0);
    QVERIFY(!f.patch.isRead());
    QCOMPARE(f.patch.config(), before);
    QCOMPARE(f.patch.PatchedFixtureCount(), qint64(0));
    QVERIFY(!f.patch.StoreConfig());
    QVERIFY(f.window.idle());
    QCOMPARE(f.stored.size(), 0);
    QCOMPARE(f.vestro.files.value(VSPatchConfig::kPatchPath), original);
  }

  void failedReloadKeepsTheReadPatch() {
    Fixture f;
    Load(f, kThreeFixtures);
    f.patch.PatchedFixture(0, std::nullopt);  // an unsaved change
    f.vestro.errors.insert(VSPatchConfig::kPatchPath, 401);
    f.patch.LoadConfig();
    QTRY_VERIFY(f.window.idle());
    QCOMPARE(f.failed.size(), 1);
    QVERIFY(f.patch.isRead());
    QCOMPARE(f.patch.PatchedFixtureCount(), qint64(2));
  }

  void storeBeforeLoadIsRefused() {
    Fixture f;
    QVERIFY(!f.patch.StoreConfig());
    QVERIFY(f.window.log.isEmpty());
    f.vestro.files.insert(VSPatchConfig::kPatchPath, kThreeFixtures);
    f.patch.LoadConfig();
    QVERIFY(!f.patch.StoreConfig());  // the load is still under way
    QTRY_VERIFY(f.window.idle());
    QCOMPARE(f.vestro.files.value(VSPatchConfig::kPatchPath), kThreeFixtures);
    QCOMPARE(f.stored.size(), 0);
  }

  void storeThenLoadRunInOrder() {
    Fixture f;
    Load(f, kThreeFixtures);
    f.patch.PatchedFixture(3, Record(4, 49, "Four", 4));
    const QByteArray written = f.patch.config()->StringValue(0);
    QStringList events;
    connect(&f.patch, &VSPatchConfig::ConfigStored, [&](qint64 r) { events << "stored " + QString::number(r); });
    connect(&f.patch, &VSPatchConfig::ConfigLoaded, [&] { events << "loaded"; });
    f.window.log.clear();
    QVERIFY(f.patch.StoreConfig());
    f.patch.PatchedFixture(0, std::nullopt);  // after the call: not part of that store
    f.patch.LoadConfig();
    QTRY_VERIFY(f.window.idle());
    QCOMPARE(f.window.log, QStringList({"run Store fixtures/patch.cfg", "store fixtures/patch.cfg", "run Callback",
                                        "run Load fixtures/patch.cfg", "load fixtures/patch.cfg"}));
    QCOMPARE(events, QStringList({"stored 0", "loaded"}));
    QCOMPARE(f.vestro.files.value(VSPatchConfig::kPatchPath), written);
    QCOMPARE(f.patch.PatchedFixtureCount(), qint64(4));
    QCOMPARE(f.patch.PatchedFixture(3)->name, QString("Four"));
  }

  // A store that fails or is refused is reported with its number, so the patch stays unsaved.
  void failedStoreIsReported_data() {
    QTest::addColumn<bool>("accepting");
    QTest::addColumn<qint64>("storeError");
    QTest::addColumn<qint64>("result");
    QTest::newRow("device refuses") << true << qint64(403) << qint64(403);
    QTest::newRow("connection lost") << true << ListenerErrors::kNoAnswer << ListenerErrors::kNoAnswer;
    QTest::newRow("not accepted") << false << qint64(-1) << ListenerErrors::kRequestNotAccepted;
  }

  void failedStoreIsReported() {
    QFETCH(bool, accepting);
    QFETCH(qint64, storeError);
    QFETCH(qint64, result);
    Fixture f;
    Load(f, kThreeFixtures);
    f.window.acceptingStores = accepting;
    if (storeError >= 0) f.window.storeErrors.insert(VSPatchConfig::kPatchPath, storeError);
    f.patch.PatchedFixture(0, std::nullopt);
    QVERIFY(f.patch.StoreConfig());
    QTRY_VERIFY(f.window.idle());
    QCOMPARE(f.stored.size(), 1);
    QCOMPARE(f.stored[0][0].value<qint64>(), result);
    QCOMPARE(f.vestro.files.value(VSPatchConfig::kPatchPath), kThreeFixtures);
  }

  // Queued items outlive a patch object that goes away; their delegates must not reach it.
  void destroyedWhileQueued() {
    FakeVestro vestro;
    vestro.files.insert(VSPatchConfig::kPatchPath, kThreeFixtures);
    QueueEditorWindow window(&vestro);
    auto patch = std::make_unique<VSPatchConfig>(&window);
    patch->LoadConfig();
    QTRY_VERIFY(window.idle());
    QVERIFY(patch->StoreConfig());
    patch->LoadConfig();
    patch.reset();
    QTRY_VERIFY(window.idle());
    QCOMPARE(window.log.count("run Callback"), 1);
    QCOMPARE(vestro.files.value(VSPatchConfig::kPatchPath), kThreeFixtures);
  }
};

VS_TEST(VSPatchConfigTest)
#include "VSPatchConfig_test.moc"
