// The time-of-day field as typed into: a colon after a part the field left by itself is not a
// second step.
#include <QLineEdit>
#include <QTest>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/TimeOfDayEdit.h"

class TimeOfDayEditTest : public QObject {
  Q_OBJECT

 private slots:
  void typedTimes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("stored");
    QTest::newRow("colon after two hour digits") << "19:30" << QTime(19, 30);
    QTest::newRow("digits only") << "1930" << QTime(19, 30);
    QTest::newRow("one hour digit that cannot grow") << "7:05" << QTime(7, 5);
    QTest::newRow("one hour digit, no colon") << "705" << QTime(7, 5);
    QTest::newRow("one hour digit that could grow") << "1:05" << QTime(1, 5);
    QTest::newRow("all three parts") << "23:59:58" << QTime(23, 59, 58);
    QTest::newRow("single digits, colons") << "2:3:4" << QTime(2, 3, 4);
    QTest::newRow("a second colon moves on") << "19::45" << QTime(19, 0, 45);
  }
  void typedTimes() {
    QFETCH(QString, typed);
    QFETCH(QTime, stored);
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* field = new TimeOfDayEdit(&window);
    field->setGeometry(0, 30, 120, 24);
    window.show();
    QVERIFY(EventLoopWait::WindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(field->hasFocus());
    QCOMPARE(field->currentSection(), QDateTimeEdit::HourSection);
    for (const QChar c : typed) QTest::keyClick(field, c.toLatin1());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->time(), stored);
    QCOMPARE(field->text(), stored.toString(QStringLiteral("HH:mm:ss")));
  }

  // Digits typed after a click replace the clicked part, as after Tab.
  void digitsAfterAClick_data() {
    QTest::addColumn<QString>("clickedAfter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("stored");
    QTest::newRow("hours") << "1" << "07" << QTime(7, 30, 15);
    QTest::newRow("minutes") << "12:4" << "05" << QTime(12, 5, 15);
    QTest::newRow("seconds") << "12:30:1" << "59" << QTime(12, 30, 59);
  }
  void digitsAfterAClick() {
    QFETCH(QString, clickedAfter);
    QFETCH(QString, typed);
    TimeOfDayEdit field;
    field.setTime(QTime(12, 30, 15));
    field.resize(120, 24);
    field.show();
    QVERIFY(EventLoopWait::WindowActive(&field));
    // Where the user clicks: into the field's text.
    QLineEdit* text = field.findChild<QLineEdit*>();
    QVERIFY(text);
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->fontMetrics().horizontalAdvance(clickedAfter) + 3, 10));
    QVERIFY(field.hasFocus());
    QTest::keyClicks(&field, typed);
    QTest::keyClick(&field, Qt::Key_Return);
    QTEST(field.time(), "stored");
  }

  // A part chosen with the mouse after the field moved on: the colon then moves on as usual.
  void colonAfterAClickMovesOn() {
    TimeOfDayEdit field;
    field.resize(120, 24);
    field.show();
    QVERIFY(EventLoopWait::WindowActive(&field));
    field.setFocus(Qt::TabFocusReason);
    QTest::keyClicks(&field, QStringLiteral("19"));
    QCOMPARE(field.currentSection(), QDateTimeEdit::MinuteSection);
    QLineEdit* text = field.findChild<QLineEdit*>();
    QVERIFY(text);
    QTest::mouseClick(text, Qt::LeftButton, {},
                      QPoint(text->fontMetrics().horizontalAdvance(QStringLiteral("19:0")) + 2, 10));
    QCOMPARE(field.currentSection(), QDateTimeEdit::MinuteSection);
    QTest::keyClicks(&field, QStringLiteral(":45"));
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(field.time(), QTime(19, 0, 45));
  }
};

VS_TEST(TimeOfDayEditTest)
#include "TimeOfDayEdit_test.moc"
