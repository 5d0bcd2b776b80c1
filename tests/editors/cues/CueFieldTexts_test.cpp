#include <QTest>
#include <limits>

#include "CueFieldTexts.h"
#include "TestRegistry.h"

using namespace CueFieldTexts;

class CueFieldTextsTest : public QObject {
  Q_OBJECT
 private slots:
  // A text is committed exactly when it is its value's canonical text.
  void numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cueIdiom");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("commits");
    QTest::newRow("1.5") << "1.5" << true << qint64(150) << true;
    QTest::newRow("1.50") << "1.50" << true << qint64(150) << false;
    QTest::newRow("01.5") << "01.5" << true << qint64(150) << false;
    QTest::newRow("1.") << "1." << true << qint64(100) << false;
    QTest::newRow("three decimals") << "1.255" << true << qint64(125) << false;
    QTest::newRow("0.05") << "0.05" << true << qint64(5) << true;
    QTest::newRow("empty cue") << "" << true << qint64(0) << true;
    QTest::newRow("lone point") << "." << true << qint64(0) << false;
    QTest::newRow("preset 7") << "7" << false << qint64(7) << true;
    QTest::newRow("preset 07") << "07" << false << qint64(7) << false;
    // Longer than any number: held at the 64-bit end, never committed.
    QTest::newRow("cue of 25 digits") << QString(25, u'9') << true << std::numeric_limits<qint64>::max() << false;
    QTest::newRow("preset of 25 digits") << QString(25, u'9') << false << std::numeric_limits<qint64>::max() << false;
  }
  void numbers() {
    QFETCH(QString, text);
    QFETCH(bool, cueIdiom);
    QFETCH(qint64, id);
    QFETCH(bool, commits);
    const Reading reading = Number(text, cueIdiom);
    QCOMPARE(reading.id, id);
    QCOMPARE(reading.canonical == text, commits);
  }

  void links_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("commits");
    QTest::newRow("empty") << "" << qint64(-1) << true;
    QTest::newRow("3") << "3" << qint64(300) << true;
    QTest::newRow("3.25") << "3.25" << qint64(325) << true;
    QTest::newRow("3.250") << "3.250" << qint64(325) << false;
    QTest::newRow("0.") << "0." << qint64(0) << false;
    QTest::newRow("25 digits") << QString(25, u'9') << std::numeric_limits<qint64>::max() << false;
  }
  void links() {
    QFETCH(QString, text);
    QFETCH(qint64, id);
    QFETCH(bool, commits);
    QCOMPARE(Link(text).id, id);
    QCOMPARE(Link(text).canonical == text, commits);
  }

  void follows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("seconds");
    QTest::addColumn<bool>("commits");
    QTest::newRow("2.5") << "2.5" << 2.5f << true;
    QTest::newRow("0") << "0" << 0.0f << false;
    QTest::newRow("empty") << "" << 0.0f << true;
    QTest::newRow("2.50") << "2.50" << 2.5f << false;
    QTest::newRow("0.1") << "0.1" << 0.1f << true;
  }
  void follows() {
    QFETCH(QString, text);
    QFETCH(float, seconds);
    QFETCH(bool, commits);
    QCOMPARE(Follow(text).seconds, seconds);
    QCOMPARE(Follow(text).canonical == text, commits);
  }

  void displays() {
    QCOMPARE(NumberDisplay(150, true), QStringLiteral("1.5"));
    QCOMPARE(NumberDisplay(7, false), QStringLiteral("7"));
    QCOMPARE(FollowDisplay(0), QString());
    QCOMPARE(FollowDisplay(10), QStringLiteral("10"));
    QCOMPARE(LinkDisplay(-1), QString());
    QCOMPARE(LinkDisplay(325), QStringLiteral("3.25"));
    QCOMPARE(FadeDisplay(QStringLiteral("0")), QString());
    QCOMPARE(FadeDisplay(QStringLiteral("2-3/5")), QStringLiteral("2-3/5"));
  }
};
VS_TEST(CueFieldTextsTest)
#include "CueFieldTexts_test.moc"
