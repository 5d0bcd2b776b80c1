#include <QTest>

#include "CueCommandLines.h"
#include "TestRegistry.h"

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
  }
};
VS_TEST(CueCommandLinesTest)
#include "CueCommandLines_test.moc"
