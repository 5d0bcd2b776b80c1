// Which keys name the same record of a folder: a store under a key another record holds is asked
// about before it replaces that record's file, and a folder's names differ in more than case.
#include <QTest>

#include "RecordKey.h"
#include "TestRegistry.h"

Q_DECLARE_METATYPE(RecordKey)

class RecordKeyTest : public QObject {
  Q_OBJECT

 private slots:
  void sameRecord_data() {
    QTest::addColumn<RecordKey>("a");
    QTest::addColumn<RecordKey>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("one number") << RecordKey::Number(12) << RecordKey::Number(12) << true;
    QTest::newRow("two numbers") << RecordKey::Number(12) << RecordKey::Number(21) << false;
    QTest::newRow("a name in another case") << RecordKey::Name("Dim") << RecordKey::Name("dIM") << true;
    QTest::newRow("two names") << RecordKey::Name("dim") << RecordKey::Name("dim2") << false;
    QTest::newRow("a name and the number it reads as") << RecordKey::Name("12") << RecordKey::Number(12) << false;
    QTest::newRow("none and none") << RecordKey() << RecordKey() << true;
    QTest::newRow("none and the number none reads as") << RecordKey() << RecordKey::Number(-1) << false;
    QTest::newRow("none and an empty name") << RecordKey() << RecordKey::Name(QString()) << false;
  }
  void sameRecord() {
    QFETCH(RecordKey, a);
    QFETCH(RecordKey, b);
    QFETCH(bool, same);
    QCOMPARE(a == b, same);
    QCOMPARE(b == a, same);
    QCOMPARE(a != b, !same);
  }
};

VS_TEST(RecordKeyTest)
#include "RecordKey_test.moc"
