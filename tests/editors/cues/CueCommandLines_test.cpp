#include <QTest>

#include "CueCommandLines.h"
#include "Talvic.h"
#include "TalvicCommand.h"
#include "TalvicToken.h"
#include "TestRegistry.h"

namespace {
// The tokens the command language reads in a line, one word each: keywords by their keyword,
// numbers by their value, strings between quotes; "|" between them.
QString ReadBack(const QString& line) {
  const Talvic read(line);
  QStringList words;
  for (const auto& token : read.tokens) {
    if (token->type == TalvicToken::Newline) continue;
    if (token->IsNumber())
      words << QString::number(token->value);
    else if (token->IsFadeTime())
      // A time after "Time" is read as a fade time: the same seconds up and down.
      words << QString::number(double(token->fadeTimes.upTime)) + u'/' + QString::number(double(token->fadeTimes.downTime));
    else if (token->IsString())
      words << u'"' + token->str + u'"';
    else
      words << Talvic::KeywordForID(token->keyword);
  }
  return words.join(u'|');
}
}  // namespace

class CueCommandLinesTest : public QObject {
  Q_OBJECT
 private slots:
  void playCue_data() {
    QTest::addColumn<QString>("stack");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<qint64>("playback");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("line");
    QTest::newRow("playback 2 of 4") << "Main" << qint64(150) << qint64(2) << qint64(4) << "P2 STACK \"Main\" Q1.5G";
    QTest::newRow("playback 1 of 8") << "Main" << qint64(225) << qint64(1) << qint64(8) << "P1 STACK \"Main\" Q2.25G";
    QTest::newRow("beyond the count") << "Main" << qint64(225) << qint64(9) << qint64(8) << "L STACK \"Main\" Q2.25G";
    QTest::newRow("playback 0") << "Main" << qint64(225) << qint64(0) << qint64(8) << "STACK \"Main\" Q2.25G";
    QTest::newRow("whole cue") << "A b" << qint64(1200) << qint64(1) << qint64(1) << "P1 STACK \"A b\" Q12G";
  }
  void playCue() {
    QFETCH(QString, stack);
    QFETCH(qint64, id);
    QFETCH(qint64, playback);
    QFETCH(qint64, count);
    QFETCH(QString, line);
    QCOMPARE(CueCommandLines::PlayCue(stack, id, playback, count), std::optional<QString>(line));
  }

  void playPreset() {
    QCOMPARE(CueCommandLines::PlayPreset(QStringLiteral("2"), 5, 40), QStringLiteral("ZONE \"2\" PR5@40"));
    QCOMPARE(CueCommandLines::PlayPreset(QStringLiteral("2"), 5, 100), QStringLiteral("ZONE \"2\" PR5ON"));
    QCOMPARE(CueCommandLines::PlayPreset(QStringLiteral("2"), 5, 0), QStringLiteral("ZONE \"2\" PR5@0"));
  }

  void reload() {
    QCOMPARE(CueCommandLines::Reload(true, QStringLiteral("Main")), QStringLiteral("LOAD CUES"));
    QCOMPARE(CueCommandLines::Reload(false, QStringLiteral("Stage")), QStringLiteral("LOAD ZONE \"Stage\""));
  }

  // A name from the controller's listing that would end the quotes or break the line makes no line.
  void refusesNamesThatWouldChangeTheLine_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "A\" CLEAR ALL \"";
    QTest::newRow("line break") << "A\nRESET";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("dots") << "..";
    QTest::newRow("empty") << "";
    QTest::newRow("backslash at the end") << "ends\\";
    QTest::newRow("line separator") << QString("A") + QChar(0x2028) + "RESET";
  }
  void refusesNamesThatWouldChangeTheLine() {
    QFETCH(QString, name);
    QCOMPARE(CueCommandLines::PlayCue(name, 100, 1, 4), std::nullopt);
    QCOMPARE(CueCommandLines::PlayPreset(name, 1, 100), std::nullopt);
    QCOMPARE(CueCommandLines::Reload(false, name), std::nullopt);
    QCOMPARE(CueCommandLines::Snapshot(true, name, 0, 255, 100), std::nullopt);
    QCOMPARE(CueCommandLines::Snapshot(false, name, 0, 255, 1), std::nullopt);
    QCOMPARE(CueCommandLines::StreamStart(name, QString(), QString(), 100), std::nullopt);
  }

  // Capture lines per idiom, channel mode and source; each read back by the command language as
  // one command with the name as typed.
  void snapshot_data() {
    QTest::addColumn<bool>("cueStack");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("mode");
    QTest::addColumn<qint64>("source");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("line");
    QTest::newRow("all from playback 2 into cue 12.5")
        << true << "Main" << qint64(0) << qint64(2) << qint64(1250) << R"(Update Stack "Main" All Playback 2 Cue 12.5)";
    QTest::newRow("existing from output into preset 7")
        << false << "Stage" << qint64(2) << qint64(255) << qint64(7) << R"(Update Zone "Stage" Preset 7)";
    QTest::newRow("selected from live into cue 0.05")
        << true << "Main" << qint64(1) << qint64(254) << qint64(5) << R"(Update Stack "Main" Selected Live Cue 0.05)";
    QTest::newRow("active from input into cue 1.5")
        << true << "A b" << qint64(3) << qint64(0) << qint64(150) << R"(Update Stack "A b" Active Input Cue 1.5)";
    QTest::newRow("no channels into cue 10")
        << true << "Main" << qint64(4) << qint64(255) << qint64(1000) << R"(Update Stack "Main" Empty Cue 10)";
    QTest::newRow("merge active into cue 10.25") << true << "Main" << qint64(5) << qint64(12) << qint64(1025)
                                                 << R"(Update Stack "Main" Merge Active Playback 12 Cue 10.25)";
    QTest::newRow("merge selected into preset 3")
        << false << "Stage" << qint64(6) << qint64(0) << qint64(3) << R"(Update Zone "Stage" Merge Selected Input Preset 3)";
    QTest::newRow("a mode no row has") << false << "Stage" << qint64(-9999) << qint64(255) << qint64(3)
                                       << R"(Update Zone "Stage" Preset 3)";
  }
  void snapshot() {
    QFETCH(bool, cueStack);
    QFETCH(QString, name);
    QFETCH(qint64, mode);
    QFETCH(qint64, source);
    QFETCH(qint64, id);
    QFETCH(QString, line);
    const std::optional<QString> built = CueCommandLines::Snapshot(cueStack, name, mode, source, id);
    QCOMPARE(built, std::optional<QString>(line));
    const Talvic read(*built);
    QVERIFY2(read.unparsedStr.isEmpty(), qPrintable(read.unparsedStr));
    QCOMPARE(read.GetCommands().size(), 1);
    QVERIFY(ReadBack(*built).contains(u'"' + name + u'"'));
  }

  // With no source row chosen nothing is sent.
  void snapshotWithoutSource() {
    QCOMPARE(CueCommandLines::Snapshot(true, QStringLiteral("Main"), 0, -1, 100), std::nullopt);
    QCOMPARE(CueCommandLines::Snapshot(false, QStringLiteral("Stage"), 2, -9999, 1), std::nullopt);
  }

  // The start line keeps the controller's own form, no blank after the channel or the length, and
  // the command language reads each number with its keyword.
  void streamStart_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("length");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("read");
    QTest::newRow("plain") << "" << "" << qint64(500) << R"(Update Stack "Main" Stream 5)"
                           << R"(Update|Stack|"Main"|Stream|5)";
    QTest::newRow("channel and time") << "12" << "30" << qint64(500)
                                      << R"(Update Stack "Main" Channel 12Time 30Stream 5)"
                                      << R"(Update|Stack|"Main"|Channel|12|Time|30/30|Stream|5)";
    QTest::newRow("time with a point") << "" << "2.5" << qint64(1250) << R"(Update Stack "Main" Time 2.5Stream 12.5)"
                                       << R"(Update|Stack|"Main"|Time|2.5/2.5|Stream|12.5)";
    QTest::newRow("channel only") << "3" << "" << qint64(100) << R"(Update Stack "Main" Channel 3Stream 1)"
                                  << R"(Update|Stack|"Main"|Channel|3|Stream|1)";
  }
  void streamStart() {
    QFETCH(QString, trigger);
    QFETCH(QString, length);
    QFETCH(qint64, id);
    QFETCH(QString, line);
    QFETCH(QString, read);
    const std::optional<QString> built = CueCommandLines::StreamStart(QStringLiteral("Main"), trigger, length, id);
    QCOMPARE(built, std::optional<QString>(line));
    QCOMPARE(ReadBack(*built), read);
    QCOMPARE(Talvic(*built).GetCommands().size(), 1);
  }

  // The trigger channel field takes any typing; what is not a number never reaches the line.
  void streamStartRefusesTypedStatements_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("length");
    QTest::newRow("statement after the channel") << "1;RESET" << "";
    QTest::newRow("quote in the channel") << "1\" x" << "";
    QTest::newRow("line break in the length") << "" << "3\nCLEAR";
    QTest::newRow("letters") << "x" << "";
  }
  void streamStartRefusesTypedStatements() {
    QFETCH(QString, trigger);
    QFETCH(QString, length);
    QCOMPARE(CueCommandLines::StreamStart(QStringLiteral("Main"), trigger, length, 100), std::nullopt);
  }
};
VS_TEST(CueCommandLinesTest)
#include "CueCommandLines_test.moc"
