// The patch list engine: where added fixtures go, the next free fixture and channel, which cell
// values are accepted, which profiles are outdated, and the rows of each view for a small patch
// with a gap, an overlap and a missing profile.
#include <QTest>

#include "GDTFHelpers.h"
#include "PatchList.h"
#include "ProfileAge.h"
#include "TestRegistry.h"

using namespace PatchList;

namespace {
PatchedFixture Fixture(qint64 index, qint64 number, qint64 channel, quint32 uuid, const QString& name = QString()) {
  PatchedFixture f;
  f.index = index;
  f.fixtureNumber = number;
  f.startChannel = channel;
  f.uuid = uuid;
  f.name = name;
  return f;
}

QList<qint64> StartChannels(const AddPlan& plan) {
  QList<qint64> channels;
  for (const PatchedFixture& f : plan.added) channels << f.startChannel;
  return channels;
}

// One line per row: its kind, its value or fixture number, and what marks it.
QStringList Describe(const std::vector<Row>& rows, const std::vector<PatchedFixture>& patch) {
  QStringList lines;
  for (const Row& row : rows) {
    if (row.kind == kFixtureRow) {
      QString line =
          QStringLiteral("F%1@%2").arg(patch[row.fixtureIndex].fixtureNumber).arg(patch[row.fixtureIndex].startChannel);
      if (row.overlaps) line += QStringLiteral(" overlap");
      if (row.outsideUniverse) line += QStringLiteral(" outside");
      lines << line;
    } else {
      lines << QStringLiteral("k%1 v%2 first%3").arg(qint64(row.kind)).arg(row.value).arg(row.first);
    }
  }
  return lines;
}

constexpr quint32 kPar = 0x10;   // 8 channels
constexpr quint32 kSpot = 0x20;  // 16 channels
constexpr quint32 kGone = 0x30;  // no profile on the device

Profiles SmallProfiles() {
  Profiles profiles;
  profiles.insert(kPar, {QStringLiteral("Par"), QStringLiteral("8ch"), 8, false});
  profiles.insert(kSpot, {QStringLiteral("Spot"), QStringLiteral("Std"), 16, true});
  return profiles;
}

// Fixture 1 at 1 (8ch), fixture 2 at 20 (16ch, after a gap), fixture 3 at 30 (overlaps 2),
// fixture 6 at 600 with a missing profile in universe 2.
std::vector<PatchedFixture> SmallPatch() {
  return {Fixture(0, 2, 20, kSpot), Fixture(1, 1, 1, kPar), Fixture(2, 3, 30, kPar), Fixture(3, 6, 600, kGone)};
}

Universes TwoUniverses() {
  Universes u;
  u.channels = {512, 512};
  u.names = {QStringLiteral("Stage"), QStringLiteral("untitled universe")};
  u.universeCount = 2;
  return u;
}
}  // namespace

class PatchListTest : public QObject {
  Q_OBJECT
 private slots:
  void adding_data() {
    QTest::addColumn<qint64>("spacing");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("modeChannels");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("tightest fit") << qint64(kTightestFit) << qint64(0) << qint64(1) << qint64(3) << qint64(12)
                                  << QList<qint64>{1, 13, 25};
    QTest::newRow("skipping 4") << qint64(kSkipping) << qint64(4) << qint64(1) << qint64(3) << qint64(12)
                                << QList<qint64>{1, 17, 33};
    QTest::newRow("advancing 16") << qint64(kAdvancing) << qint64(16) << qint64(1) << qint64(3) << qint64(12)
                                  << QList<qint64>{1, 17, 33};
    // 506 would end at 521, past the first universe: the next fixture starts the second one.
    QTest::newRow("wrap to next universe")
        << qint64(kTightestFit) << qint64(0) << qint64(490) << qint64(3) << qint64(16) << QList<qint64>{490, 513, 529};
    // The first fixture stays where it was asked for, even across the universe's end.
    QTest::newRow("first stays") << qint64(kTightestFit) << qint64(0) << qint64(510) << qint64(2) << qint64(16)
                                 << QList<qint64>{510, 526};
    QTest::newRow("count 0 adds nothing")
        << qint64(kTightestFit) << qint64(0) << qint64(1) << qint64(0) << qint64(12) << QList<qint64>{};
  }
  void adding() {
    QFETCH(qint64, spacing);
    QFETCH(qint64, n);
    QFETCH(qint64, first);
    QFETCH(qint64, count);
    QFETCH(qint64, modeChannels);
    QFETCH(QList<qint64>, expected);
    const qint64 step = Step(spacing, modeChannels, n);
    const AddPlan plan = PlanAdd({}, 7, 1, first, count, step, modeChannels, {512, 512});
    QCOMPARE(StartChannels(plan), expected);
    for (size_t i = 0; i < plan.added.size(); ++i) {
      QCOMPARE(plan.added[i].fixtureNumber, qint64(i + 1));
      QCOMPARE(plan.added[i].uuid, 7u);
      QVERIFY(plan.added[i].name.isEmpty());
    }
  }

  void stepOfEachSpacing() {
    QCOMPARE(Step(kTightestFit, 12, 4), 12);
    QCOMPARE(Step(kSkipping, 12, 4), 16);
    QCOMPARE(Step(kAdvancing, 12, 16), 16);
    QCOMPARE(Step(7, 12, 16), 0);
  }

  // A number already patched is never replaced: the new fixtures skip it and say which.
  void addingSkipsPatchedNumbers() {
    const std::vector<PatchedFixture> patch = {Fixture(0, 5, 100, kPar, QStringLiteral("keep")),
                                               Fixture(1, 6, 108, kPar)};
    const AddPlan plan = PlanAdd(patch, kSpot, 4, 1, 3, 16, 16, {512});
    QList<qint64> numbers;
    for (const PatchedFixture& f : plan.added) numbers << f.fixtureNumber;
    QCOMPARE(numbers, (QList<qint64>{4, 7, 8}));
    QCOMPARE(plan.skippedNumbers, (QList<qint64>{5, 6}));
    QCOMPARE(StartChannels(plan), (QList<qint64>{1, 17, 33}));
  }

  // A fixture number or start channel past the last one the patch reads is never written: the plan
  // ends there and says how many fixtures it left out. 32 universes of 512 channels run past it.
  void addingStopsAtTheLastNumber_data() {
    QTest::addColumn<qint64>("fixture");
    QTest::addColumn<qint64>("channel");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QList<qint64>>("numbers");
    QTest::addColumn<QList<qint64>>("channels");
    QTest::addColumn<QString>("told");
    const QString leftOut = QStringLiteral(" not added: fixture numbers and start channels run from 1 to 16383.");
    QTest::newRow("the last number") << qint64(16383) << qint64(1) << qint64(1) << QList<qint64>{16383}
                                     << QList<qint64>{1} << QString();
    // Fixture 16382 is patched: skipped, and the count goes on past it.
    QTest::newRow("numbers run out") << qint64(16381) << qint64(1) << qint64(3) << QList<qint64>{16381, 16383}
                                     << QList<qint64>{1, 9}
                                     << "Already patched, so skipped: fixture 16382. 1 fixture was" + leftOut;
    QTest::newRow("no number left") << qint64(16382) << qint64(1) << qint64(4) << QList<qint64>{16383}
                                    << QList<qint64>{1}
                                    << "Already patched, so skipped: fixture 16382. 3 fixtures were" + leftOut;
    // The fourth would start past the last universe's end, at 16385.
    QTest::newRow("channels run out") << qint64(1) << qint64(16360) << qint64(5) << QList<qint64>{1, 2, 3}
                                      << QList<qint64>{16360, 16368, 16376} << "2 fixtures were" + leftOut;
  }
  void addingStopsAtTheLastNumber() {
    QFETCH(qint64, fixture);
    QFETCH(qint64, channel);
    QFETCH(qint64, count);
    QFETCH(QList<qint64>, numbers);
    QFETCH(QList<qint64>, channels);
    const QList<qint64> universes(32, 512);
    const AddPlan plan = PlanAdd({Fixture(0, 16382, 1, kPar)}, kPar, fixture, channel, count, 8, 8, universes);
    QList<qint64> added;
    for (const PatchedFixture& f : plan.added) added << f.fixtureNumber;
    QCOMPARE(added, numbers);
    QCOMPARE(StartChannels(plan), channels);
    QCOMPARE(plan.leftOut, count - numbers.size());
    QTEST(PlanText(plan), "told");
  }

  // An entry whose number is outside the range holds its nearest bound as a number, but no fixture
  // number: the next number and the numbers taken pass over it, as the cell check does.
  void entriesOutsideTheRangeHoldNoNumber() {
    PatchedFixture clamped = Fixture(1, 16383, 30, kPar);
    clamped.fixtureOutside = QStringLiteral("99999");
    PatchedFixture clampedLow = Fixture(2, 1, 40, kPar);
    clampedLow.fixtureOutside = QStringLiteral("0x");
    const std::vector<PatchedFixture> patch = {Fixture(0, 7, 1, kPar), clamped, clampedLow};
    QCOMPARE(NextFixture(patch), 8);
    QCOMPARE(NextFixture({clamped}), 1);
    QCOMPARE(NextFixture({Fixture(0, 16383, 1, kPar)}), 16383);
    const AddPlan plan = PlanAdd(patch, kPar, 1, 100, 1, 8, 8, {512});
    QCOMPARE(plan.added.size(), size_t(1));
    QCOMPARE(plan.added[0].fixtureNumber, 1);
    QVERIFY(plan.skippedNumbers.isEmpty());
    QCOMPARE(int(ValidateCell(0, QStringLiteral("1"), patch, 0)), int(CellError::kNone));
    Profiles profiles;
    profiles.insert(kPar, {QStringLiteral("Par"), QStringLiteral("8ch"), 8, false});
    QCOMPARE(NextChannel({Fixture(0, 1, 16380, kPar)}, profiles), 16383);
  }

  void universeArithmetic() {
    const QList<qint64> counts = {512, 512};
    qint64 first = 0, last = 0;
    UniverseChannels(counts, 1, first, last);
    QCOMPARE((QList<qint64>{first, last}), (QList<qint64>{1, 512}));
    UniverseChannels(counts, 2, first, last);
    QCOMPARE((QList<qint64>{first, last}), (QList<qint64>{513, 1024}));
    UniverseChannels(counts, 3, first, last);
    QCOMPARE((QList<qint64>{first, last}), (QList<qint64>{1025, -1}));
    UniverseChannels(counts, 0, first, last);
    QCOMPARE((QList<qint64>{first, last}), (QList<qint64>{0, 0}));
    QCOMPARE(UniverseIndex(counts, 512), 0);
    QCOMPARE(UniverseIndex(counts, 513), 1);
    QCOMPARE(UniverseIndex(counts, 1025), 2);
    QCOMPARE(UniverseIndex(counts, -4), 0);
    QVERIFY(ChannelsFit(counts, 510, 3));
    QVERIFY(!ChannelsFit(counts, 511, 3));
    QVERIFY(ChannelsFit(counts, 513, 512));
    QVERIFY(!ChannelsFit(counts, 1025, 1));
    QVERIFY(!ChannelsFit(counts, 0, 1));
    QVERIFY(ChannelsFit(counts, 512, 0));
    // Past the last universe nothing moves.
    QCOMPARE(FitChannel({512}, 600, 16), 600);
    QCOMPARE(FitChannel(counts, 506, 16), 513);
  }

  void nextFree() {
    QCOMPARE(NextFixture({}), 1);
    // The number after the last entry's, not after the highest.
    QCOMPARE(NextFixture({Fixture(0, 7, 1, kPar), Fixture(1, 3, 9, kPar)}), 4);
    Profiles profiles;
    profiles.insert(1, {QStringLiteral("Ten"), QString(), 10, false});
    // The entry at 100 has no profile on the device and is skipped.
    QCOMPARE(NextChannel({Fixture(0, 1, 1, 1), Fixture(1, 2, 100, 99)}, profiles), 11);
    QCOMPARE(NextChannel({}, profiles), 1);
  }

  void cellValidation_data() {
    QTest::addColumn<qint64>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("value");
    QTest::newRow("highest number") << qint64(0) << "16383" << int(CellError::kNone) << qint64(16383);
    QTest::newRow("fraction truncated") << qint64(0) << "12.9" << int(CellError::kNone) << qint64(12);
    QTest::newRow("blanks around") << qint64(1) << " 40 " << int(CellError::kNone) << qint64(40);
    QTest::newRow("one too many") << qint64(0) << "16384" << int(CellError::kOutOfRange) << qint64(0);
    QTest::newRow("zero") << qint64(1) << "0" << int(CellError::kOutOfRange) << qint64(0);
    QTest::newRow("negative") << qint64(0) << "-3" << int(CellError::kOutOfRange) << qint64(0);
    QTest::newRow("not a number") << qint64(0) << "ten" << int(CellError::kNotANumber) << qint64(0);
    QTest::newRow("empty") << qint64(1) << "" << int(CellError::kNotANumber) << qint64(0);
    QTest::newRow("trailing letters") << qint64(1) << "12a" << int(CellError::kNotANumber) << qint64(0);
    QTest::newRow("infinite") << qint64(1) << "inf" << int(CellError::kNotANumber) << qint64(0);
    QTest::newRow("number of another fixture") << qint64(0) << "5" << int(CellError::kNumberTaken) << qint64(5);
    QTest::newRow("its own number") << qint64(0) << "2" << int(CellError::kNone) << qint64(2);
    QTest::newRow("channel of another fixture") << qint64(1) << "5" << int(CellError::kNone) << qint64(5);
    QTest::newRow("any name") << qint64(2) << "" << int(CellError::kNone) << qint64(0);
  }
  void cellValidation() {
    QFETCH(qint64, column);
    QFETCH(QString, text);
    QFETCH(int, error);
    QFETCH(qint64, value);
    const std::vector<PatchedFixture> patch = {Fixture(0, 2, 1, kPar), Fixture(1, 5, 9, kPar)};
    qint64 read = 0;
    QCOMPARE(int(ValidateCell(column, text, patch, 0, &read)), error);
    QCOMPARE(read, value);
    if (error != int(CellError::kNone)) QVERIFY(!CellErrorText(CellError(error), column).isEmpty());
  }

  void outdatedProfiles_data() {
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QDateTime>("libraryRevision");  // invalid: the library lacks the definition
    QTest::addColumn<bool>("outdated");
    const QDateTime revised(QDate(2023, 5, 1), QTime(10, 0));
    QTest::newRow("no srcType") << QByteArray(R"({"name":"x"})") << revised << true;
    QTest::newRow("GDTF 3 not in library") << QByteArray(R"({"srcType":"GDTF 3"})") << QDateTime() << true;
    QTest::newRow("GDTF 4 not in library") << QByteArray(R"({"srcType":"GDTF 4"})") << QDateTime() << false;
    QTest::newRow("no srcDate, revised") << QByteArray(R"({"srcType":"GDTF 4"})") << revised << true;
    QTest::newRow("same date") << QByteArray(R"({"srcType":"GDTF 4","srcDate":"2023-05-01 10:00:00"})") << revised
                               << false;
    QTest::newRow("newer in library") << QByteArray(R"({"srcType":"GDTF 4","srcDate":"2022-01-01 00:00:00"})")
                                      << revised << true;
    QTest::newRow("library without date")
        << QByteArray(R"({"srcType":"GDTF 4"})") << QDateTime(QDate(1, 1, 1), QTime(0, 0)) << false;
    QTest::newRow("unreadable version") << QByteArray(R"({"srcType":"GDTF"})") << QDateTime() << true;
  }
  void outdatedProfiles() {
    QFETCH(QByteArray, description);
    QFETCH(QDateTime, libraryRevision);
    QFETCH(bool, outdated);
    const auto json = nlohmann::ordered_json::parse(description.toStdString());
    AvailableFixtureDefinition definition;
    definition.revisionDate = libraryRevision;
    DMXMode mode;
    mode.fixtureDefinition = &definition;
    const DMXMode* inLibrary = libraryRevision.isValid() ? &mode : nullptr;
    QCOMPARE(ProfileAge::IsOutdated(json, inLibrary), outdated);
    if (outdated && inLibrary) QVERIFY(!ProfileAge::UpdateExplanation(json, mode).isEmpty());
  }

  void rowsByChannel() {
    const std::vector<PatchedFixture> patch = SmallPatch();
    const std::vector<Row> rows = BuildRows(View::kChannel, patch, TwoUniverses(), SmallProfiles());
    QCOMPARE(Describe(rows, patch), (QStringList{
                                        "k1 v1 first0", "F1@1",
                                        "k2 v11 first9",  // channels 9 to 19 unpatched
                                        "F2@20 overlap", "F3@30 overlap",
                                        "k2 v475 first38",  // rest of universe 1
                                        "k1 v2 first0", "k2 v87 first513",
                                        "F6@600",            // missing profile: no footprint, no overlap
                                        "k2 v425 first600",  // rest of universe 2
                                    }));
    const Universes universes = TwoUniverses();
    QCOMPARE(BandText(rows[0], universes, SmallProfiles()), QStringLiteral("Universe 1 (Stage) "));
    QCOMPARE(BandText(rows[6], universes, SmallProfiles()), QStringLiteral("Universe 2 "));
    QCOMPARE(BandText(rows[2], universes, SmallProfiles()), QStringLiteral("11 Unpatched Channels \u2192"));
    QCOMPARE(UniverseRangeText(universes.channels, 2), QStringLiteral("(512 Channels, 513 thru 1024)"));
    QCOMPARE(UniverseRangeText(universes.channels, 3), QStringLiteral("(Channels 1025 and higher)"));
    QCOMPARE(CellTexts(rows[1], patch, SmallProfiles()), (QStringList{"1", "1", "", "Par, 8ch (8 channels)"}));
    QCOMPARE(CellTexts(rows[8], patch, SmallProfiles()).at(3), QStringLiteral("Missing"));
    QCOMPARE(CellTexts(rows[2], patch, SmallProfiles()).mid(0, 2), (QStringList{" \u2013 ", "9"}));
  }

  void rowsByFixture() {
    const std::vector<PatchedFixture> patch = SmallPatch();
    const std::vector<Row> rows = BuildRows(View::kFixture, patch, TwoUniverses(), SmallProfiles());
    QCOMPARE(Describe(rows, patch), (QStringList{"k3 v4 first0", "F1@1", "F2@20 overlap", "F3@30 overlap",
                                                 "k4 v2 first4", "F6@600", "k4 v0 first7"}));
    QCOMPARE(BandText(rows[0], TwoUniverses(), SmallProfiles()), QStringLiteral("4 Patched Fixtures"));
    QCOMPARE(BandText(rows[4], TwoUniverses(), SmallProfiles()), QStringLiteral("2 Unused Fixtures \u2192"));
    QCOMPARE(BandText(rows[6], TwoUniverses(), SmallProfiles()), QStringLiteral("Next Available Fixture \u2192"));
  }

  void rowsByType() {
    const std::vector<PatchedFixture> patch = SmallPatch();
    const std::vector<Row> rows = BuildRows(View::kType, patch, TwoUniverses(), SmallProfiles());
    // The missing profile has no name and sorts first; then Par, then Spot.
    QCOMPARE(Describe(rows, patch),
             (QStringList{"k5 v48 first0", "F6@600", "k6 v48 first0", "k5 v16 first0", "F1@1", "F3@30 overlap",
                          "k6 v16 first0", "k5 v32 first0", "F2@20 overlap", "k6 v32 first0"}));
    QCOMPARE(BandText(rows[2], TwoUniverses(), SmallProfiles()), QStringLiteral("Add Fixtures \u2192"));
    QCOMPARE(BandText(rows[6], TwoUniverses(), SmallProfiles()), QStringLiteral("Add More Par (8ch) \u2192"));
  }

  // What a row across the list may show, whole first and then shorter forms that still read whole.
  void bandForms() {
    const std::vector<PatchedFixture> patch = SmallPatch();
    const Universes universes = TwoUniverses();
    const std::vector<Row> channels = BuildRows(View::kChannel, patch, universes, SmallProfiles());
    QCOMPARE(BandForms(channels[0], universes, SmallProfiles()),
             (QStringList{"Universe 1 (Stage)   (512 Channels, 1 thru 512)", "Universe 1 (Stage)   (1 thru 512)",
                          "Universe 1 (Stage)"}));
    QCOMPARE(BandForms(channels[2], universes, SmallProfiles()),
             (QStringList{"11 Unpatched Channels \u2192", "11 Unpatched \u2192"}));
    const std::vector<Row> fixtures = BuildRows(View::kFixture, patch, universes, SmallProfiles());
    QCOMPARE(BandForms(fixtures[0], universes, SmallProfiles()), QStringList{"4 Patched Fixtures"});
    QCOMPARE(BandForms(fixtures[4], universes, SmallProfiles()),
             (QStringList{"2 Unused Fixtures \u2192", "2 Unused \u2192"}));
    QCOMPARE(BandForms(fixtures[6], universes, SmallProfiles()),
             (QStringList{"Next Available Fixture \u2192", "Next Fixture \u2192"}));
    const std::vector<Row> types = BuildRows(View::kType, patch, universes, SmallProfiles());
    QCOMPARE(BandForms(types[2], universes, SmallProfiles()), QStringList{"Add Fixtures \u2192"});
    QCOMPARE(BandForms(types[6], universes, SmallProfiles()),
             (QStringList{"Add More Par (8ch) \u2192", "Add More Par \u2192", "Add More \u2192"}));
    Universes one;
    one.universeCount = 3;
    one.channels = {512, 512};
    Row past;
    past.kind = kUniverseHeader;
    past.value = 3;
    QCOMPARE(BandForms(past, one, SmallProfiles()).mid(1),
             (QStringList{"Universe 3   (1025 and higher)", "Universe 3"}));
  }

  void rowsOfAnEmptyPatch() {
    Universes one;
    one.channels = {512};
    one.universeCount = 1;
    QCOMPARE(Describe(BuildRows(View::kChannel, {}, one, {}), {}), (QStringList{"k1 v1 first0", "k2 v512 first1"}));
    QCOMPARE(Describe(BuildRows(View::kFixture, {}, one, {}), {}), (QStringList{"k3 v0 first0", "k4 v0 first1"}));
    QCOMPARE(Describe(BuildRows(View::kType, {}, one, {}), {}), (QStringList{"k3 v0 first0", "k6 v0 first0"}));
  }

  // The channels after the last fixture of the last universe are listed as unpatched, whatever
  // universe the fixtures lie in; a universe filled to its end has no such row.
  void restOfTheLastUniverse_data() {
    QTest::addColumn<QList<qint64>>("channels");  // of each universe
    QTest::addColumn<QList<qint64>>("starts");    // of 8-channel fixtures
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("two fixtures at the start")
        << QList<qint64>{512} << QList<qint64>{1, 9} << QStringList{"k1 v1 first0", "F1@1", "F2@9", "k2 v496 first17"};
    QTest::newRow("one in the middle") << QList<qint64>{512} << QList<qint64>{101}
                                       << QStringList{"k1 v1 first0", "k2 v100 first1", "F1@101", "k2 v404 first109"};
    QTest::newRow("filled to the end") << QList<qint64>{16} << QList<qint64>{1, 9}
                                       << QStringList{"k1 v1 first0", "F1@1", "F2@9"};
    QTest::newRow("in the second universe")
        << QList<qint64>{512, 100} << QList<qint64>{513}
        << QStringList{"k1 v1 first0", "k2 v512 first1", "k1 v2 first0", "F1@513", "k2 v92 first521"};
    QTest::newRow("running past its universe")
        << QList<qint64>{512} << QList<qint64>{509} << QStringList{"k1 v1 first0", "k2 v508 first1", "F1@509 outside"};
  }
  void restOfTheLastUniverse() {
    QFETCH(QList<qint64>, channels);
    QFETCH(QList<qint64>, starts);
    QFETCH(QStringList, rows);
    Universes universes;
    universes.channels = channels;
    universes.universeCount = channels.size();
    std::vector<PatchedFixture> patch;
    for (qint64 start : starts) patch.push_back(Fixture(qint64(patch.size()), qint64(patch.size()) + 1, start, kPar));
    QCOMPARE(Describe(BuildRows(View::kChannel, patch, universes, SmallProfiles()), patch), rows);
  }

  // A fixture beyond the last universe still shows, under a header that says there is none.
  void fixtureBeyondTheUniverses() {
    Universes one;
    one.channels = {512};
    one.universeCount = 1;
    const std::vector<PatchedFixture> patch = {Fixture(0, 1, 700, kPar)};
    const std::vector<Row> rows = BuildRows(View::kChannel, patch, one, SmallProfiles());
    QCOMPARE(Describe(rows, patch), (QStringList{"k1 v1 first0", "k2 v512 first1", "k1 v2 first0", "F1@700 outside"}));
    QCOMPARE(BandText(rows[2], one, SmallProfiles()),
             QStringLiteral("No Universe (Add Additional Universes in Universe Patch) "));
  }
};

VS_TEST(PatchListTest)
#include "PatchList_test.moc"
