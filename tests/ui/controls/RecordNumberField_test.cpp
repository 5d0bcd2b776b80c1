// The record number field on its own: which texts give a record number, the mark of a refused
// one and the number shown once editing ends. (Typed into the list editors against the
// controller, and its room in their panels: tests/editors/lists.)
#include <QTest>

#include "TestRegistry.h"
#include "base/RecordNumberField.h"

class RecordNumberFieldTest : public QObject {
  Q_OBJECT
 private slots:
  void reading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");  // -1: refused
    QTest::newRow("digits") << "12" << qint64(12);
    QTest::newRow("leading zeros") << "007" << qint64(7);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("largest") << "99999999" << qint64(99999999);
    QTest::newRow("nine digits") << "100000000" << qint64(-1);
    QTest::newRow("thirty digits") << QString(30, u'9') << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("fraction") << "13.8" << qint64(-1);
    QTest::newRow("letters after") << "13ab" << qint64(-1);
    QTest::newRow("letters only") << "ab" << qint64(-1);
    QTest::newRow("minus alone") << "-" << qint64(-1);
    QTest::newRow("negative") << "-4" << qint64(-1);
    QTest::newRow("plus") << "+4" << qint64(-1);
    QTest::newRow("blank around") << " 4" << qint64(-1);
    QTest::newRow("minus sign U+2212") << QStringLiteral("\u22124") << qint64(-1);
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << qint64(-1);
    QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12") << qint64(-1);
  }
  void reading() {
    QFETCH(QString, text);
    QTEST(RecordNumberField::Read(text), "number");
  }

  // Typed key by key: no key is filtered out, the text stays as typed and is marked while it is
  // refused; Return shows the number taken.
  void settlesOnReturn() {
    RecordNumberField field;
    field.show();
    const QColor plain = field.palette().color(QPalette::Text);
    QTest::keyClicks(&field, QStringLiteral("-4"));
    QCOMPARE(field.text(), QStringLiteral("-4"));
    QVERIFY(field.refused());
    QCOMPARE(field.palette().color(QPalette::Text).hsvHue(), 0);
    QVERIFY(!field.toolTip().isEmpty());
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(field.text(), QStringLiteral("-4"));
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("13.8"));
    QCOMPARE(field.text(), QStringLiteral("13.8"));
    QVERIFY(field.refused());
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(field.text(), QStringLiteral("13.8"));
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("007"));
    QCOMPARE(field.text(), QStringLiteral("007"));
    QVERIFY(!field.refused());
    QCOMPARE(field.palette().color(QPalette::Text), plain);
    QVERIFY(field.toolTip().isEmpty());
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(field.text(), QStringLiteral("7"));
  }
};

VS_TEST(RecordNumberFieldTest)
#include "RecordNumberField_test.moc"
