// The word beside a Test button: it keeps room of its own (the button neither moves nor is touched
// when a word comes or goes, in either font size), clears itself after its time and when cleared.
#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QTimer>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/TestFeedbackLabel.h"

class TestFeedbackLabelTest : public QObject {
  Q_OBJECT
 private slots:
  void keepsItsRoom_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("10 pt") << 10;
    QTest::newRow("12 pt") << 12;
  }
  void keepsItsRoom() {
    QFETCH(int, points);
    QWidget row;
    QFont font = row.font();
    font.setPointSize(points);
    row.setFont(font);
    auto* layout = new QHBoxLayout(&row);
    layout->setSpacing(0);
    auto* button = new SuperPushButton(QStringLiteral("Test"), &row);
    auto* word = new TestFeedbackLabel({QStringLiteral("Not taken by the controller.")}, &row);
    layout->addWidget(button);
    layout->addWidget(word);
    layout->addStretch(1);
    row.resize(400, 40);
    row.show();
    QVERIFY(EventLoopWait::WindowExposed(&row));
    const QRect before = button->geometry();
    for (const QString& text : {TestFeedbackLabel::SentWord(), QStringLiteral("Not taken by the controller.")}) {
      word->Show(text);
      QApplication::processEvents();
      QCOMPARE(button->geometry(), before);
      // The whole word shows, with a gap between it and the button even with no layout spacing.
      QVERIFY(word->contentsRect().width() >= word->fontMetrics().horizontalAdvance(text));
      QVERIFY(word->contentsRect().left() + word->x() >= button->geometry().right() + 1 + 6);
    }
    word->Clear();
    QApplication::processEvents();
    QCOMPARE(button->geometry(), before);
  }

  void clearsItself() {
    TestFeedbackLabel word({});
    word.ShowSent(true);
    QCOMPARE(word.text(), QStringLiteral("Sent"));
    word.ShowSent(false);
    QCOMPARE(word.text(), QStringLiteral("Not sent"));
    word.Clear();
    QCOMPARE(word.text(), QString());
    // After its time.
    word.Show(TestFeedbackLabel::SentWord(), 50);
    QCOMPARE(word.text(), QStringLiteral("Sent"));
    QTRY_COMPARE(word.text(), QString());
    // A word with no time stays until the next one, whose time then counts, also when it takes the
    // place of a timed word: no clearing is left running.
    word.Show(TestFeedbackLabel::SentWord(), 50);
    word.Show(QStringLiteral("Sending\u2026"), 0);
    const auto* clearing = word.findChild<QTimer*>();
    QVERIFY(clearing);
    QVERIFY(!clearing->isActive());
    QCoreApplication::processEvents();
    QCOMPARE(word.text(), QStringLiteral("Sending\u2026"));
    word.Show(TestFeedbackLabel::SentWord(), 50);
    QTRY_COMPARE(word.text(), QString());
  }
};

VS_TEST(TestFeedbackLabelTest)
#include "TestFeedbackLabel_test.moc"
