#include <QTest>

#include "CueColumnWidths.h"
#include "CueNumbering.h"
#include "ScopedLocale.h"
#include "TestRegistry.h"

class CueNumberingTest : public QObject {
  Q_OBJECT
 private slots:
  void nextWholeNumber_data() {
    QTest::addColumn<qint64>("highest");
    QTest::addColumn<bool>("cueStack");
    QTest::addColumn<qint64>("id");
    QTest::newRow("empty stack") << qint64(-1) << true << qint64(100);
    QTest::newRow("after 12.5") << qint64(1250) << true << qint64(1300);
    QTest::newRow("after 13") << qint64(1300) << true << qint64(1400);
    QTest::newRow("after 0.5") << qint64(50) << true << qint64(100);
    QTest::newRow("empty zone") << qint64(-1) << false << qint64(1);
    QTest::newRow("after preset 7") << qint64(7) << false << qint64(8);
    QTest::newRow("after preset 0") << qint64(0) << false << qint64(1);
  }
  void nextWholeNumber() {
    QFETCH(qint64, highest);
    QFETCH(bool, cueStack);
    QFETCH(qint64, id);
    QCOMPARE(CueNumbering::NextWholeID(highest, cueStack), id);
  }

  void pathsOfCopies() {
    // A decimal comma in the user's locale changes nothing in file names.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(CueNumbering::PathInFolderOf(QStringLiteral("cues/Main/12.50.cue"), 1300, true),
             QStringLiteral("cues/Main/13.00.cue"));
    QCOMPARE(CueNumbering::PathInFolderOf(QStringLiteral("cues/Main/1.00.cue"), 1325, true),
             QStringLiteral("cues/Main/13.25.cue"));
    QCOMPARE(CueNumbering::PathInFolderOf(QStringLiteral("presets/Stage/7.preset"), 8, false),
             QStringLiteral("presets/Stage/8.preset"));
  }

  void columnWidths() {
    using namespace CueColumnWidths;
    QVERIFY(LiveColumnVisible(kDefault));
    QVERIFY(!LiveColumnVisible(QStringLiteral("0, 72, 40%, 16%, 8%, 1*")));
    // A width the user dragged the shown column to stays; one naming no width becomes the usual.
    QCOMPARE(Validated(QStringLiteral("45, 64, 1*, 64, 48, 64"), true), QStringLiteral("45, 64, 1*, 64, 48, 64"));
    QCOMPARE(Validated(QStringLiteral("0, 64, 1*, 64, 48, 64"), true), kDefault);
    QCOMPARE(Validated(QStringLiteral(", 64, 1*, 64, 48, 64"), true), kDefault);
    // Nor does one the list would read otherwise, or one too wide to leave the tall layout room.
    for (const char* entry : {"+45", ".5", "inf", "45.5", "1e2", "100000", "201", "-5", "40%", "1*"})
      QCOMPARE(Validated(QString::fromLatin1(entry) + QStringLiteral(", 64, 1*, 64, 48, 64"), true), kDefault);
    QCOMPARE(Validated(QStringLiteral("200, 64, 1*, 64, 48, 64"), true), QStringLiteral("200, 64, 1*, 64, 48, 64"));
    QCOMPARE(Validated(kDefault, true), kDefault);
    QCOMPARE(Validated(kDefault, false), QStringLiteral("0, 64, 1*, 64, 48, 64"));
    QCOMPARE(Validated(QStringLiteral("45, 64, 1*, 64, 48, 64"), false), QStringLiteral("0, 64, 1*, 64, 48, 64"));

    QString remembered;
    const QString hidden = WithLiveColumn(kDefault, false, remembered);
    QCOMPARE(hidden, QStringLiteral("0, 64, 1*, 64, 48, 64"));
    QCOMPARE(remembered, QStringLiteral("30"));
    QCOMPARE(WithLiveColumn(hidden, false, remembered), hidden);
    QCOMPARE(WithLiveColumn(hidden, true, remembered), kDefault);
    QCOMPARE(WithLiveColumn(kDefault, true, remembered), kDefault);
    // Shown before it was ever hidden: the live column gets its usual width.
    QString nothing;
    QCOMPARE(WithLiveColumn(hidden, true, nothing), kDefault);
  }
};
VS_TEST(CueNumberingTest)
#include "CueNumbering_test.moc"
