#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <limits>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperUpDownArrows.h"
#include "base/SystemBeep.h"

using namespace DrawnControlTest;

namespace {
struct ScopedBeeps {
  ScopedBeeps() {
    previous = SystemBeep::SetBeep([this] { ++count; });
  }
  ~ScopedBeeps() { SystemBeep::SetBeep(previous); }
  int count = 0;
  std::function<void()> previous;
};

struct ArrowsWindow {
  ArrowsWindow() {
    window.resize(120, 40);
    field.setGeometry(10, 9, 60, 22);
    arrows.setGeometry(72, 8, 15, 24);
    window.show();
    if (!EventLoopWait::WindowExposed(&window)) qWarning("window not exposed");
  }
  void Up() { QTest::mouseClick(&arrows, Qt::LeftButton, {}, QPoint(7, 3)); }
  void Down() { QTest::mouseClick(&arrows, Qt::LeftButton, {}, QPoint(7, 21)); }
  QWidget window;
  QLineEdit field{&window};
  SuperUpDownArrows arrows{&window};
};
}  // namespace

class SuperUpDownArrowsTest : public QObject {
  Q_OBJECT
 private slots:
  void steps_data() {
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("beeps");
    QTest::newRow("up at the maximum") << qint64(1) << qint64(10) << "10" << true << "10" << 1;
    QTest::newRow("down from the maximum") << qint64(1) << qint64(10) << "10" << false << "9" << 0;
    QTest::newRow("up from no number") << qint64(1) << qint64(10) << "abc" << true << "1" << 0;
    QTest::newRow("down from no number") << qint64(1) << qint64(10) << "abc" << false << "1" << 1;
    QTest::newRow("down at the minimum") << qint64(1) << qint64(10) << "1" << false << "1" << 1;
    QTest::newRow("up above the maximum") << qint64(1) << qint64(10) << "15" << true << "10" << 1;
    QTest::newRow("down above the maximum") << qint64(1) << qint64(10) << "15" << false << "14" << 0;
    QTest::newRow("unset limits, up from 0") << qint64(0) << qint64(0) << "0" << true << "0" << 1;
    QTest::newRow("unset limits, down from 0") << qint64(0) << qint64(0) << "0" << false << "0" << 1;
    QTest::newRow("unset limits, up from 5") << qint64(0) << qint64(0) << "5" << true << "0" << 1;
    QTest::newRow("unset limits, down from 5") << qint64(0) << qint64(0) << "5" << false << "4" << 0;
    QTest::newRow("leading number") << qint64(0) << qint64(100) << " 12 fixtures" << true << "13" << 0;
    QTest::newRow("fraction truncated up") << qint64(0) << qint64(100) << "3.7" << true << "4" << 0;
    QTest::newRow("negative fraction truncated") << qint64(-10) << qint64(10) << "-3.7" << false << "-4" << 0;
    QTest::newRow("rewritten in decimal") << qint64(0) << qint64(100) << "+007" << false << "6" << 0;
    QTest::newRow("huge text held at the maximum")
        << qint64(0) << qint64(1000) << "99999999999999999999999999" << true << "1000" << 1;
    QTest::newRow("huge negative text held at the minimum")
        << qint64(-1000) << qint64(0) << "-99999999999999999999999999" << false << "-1000" << 1;
    QTest::newRow("exponent is not part of the number")
        << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::max() << "-1e400 and more digits" << false
        << "-2" << 0;
    // Held at the 64-bit end, from where a step down would leave the range: the limit, with a beep.
    QTest::newRow("beyond 64 bits, 64-bit limits")
        << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::max() << "-99999999999999999999999999"
        << false << "-9223372036854775808" << 1;
    QTest::newRow("beyond 64 bits, stepping back")
        << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::max() << "-99999999999999999999999999"
        << true << "-9223372036854775807" << 0;
  }
  void steps() {
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, result);
    QFETCH(int, beeps);
    ScopedBeeps beep;
    ArrowsWindow w;
    w.arrows.minimum = minimum;
    w.arrows.maximum = maximum;
    w.arrows.textField = &w.field;
    w.field.setText(text);
    QSignalSpy edits(&w.field, &QLineEdit::textChanged);
    QSignalSpy upPressed(&w.arrows, &SuperUpDownArrows::UpPressed);
    QSignalSpy downPressed(&w.arrows, &SuperUpDownArrows::DownPressed);
    up ? w.Up() : w.Down();
    QCOMPARE(w.field.text(), result);
    QCOMPARE(beep.count, beeps);
    QCOMPARE(edits.size(), result == text ? 0 : 1);  // written only when it changes
    QCOMPARE(upPressed.size() + downPressed.size(), 0);
  }

  void withoutAFieldOnlyTell() {
    ScopedBeeps beep;
    ArrowsWindow w;
    w.field.setText("5");
    QSignalSpy upPressed(&w.arrows, &SuperUpDownArrows::UpPressed);
    QSignalSpy downPressed(&w.arrows, &SuperUpDownArrows::DownPressed);
    w.Up();
    QCOMPARE(upPressed.size(), 1);
    QCOMPARE(downPressed.size(), 0);
    w.Down();
    w.Down();
    QCOMPARE(upPressed.size(), 1);
    QCOMPARE(downPressed.size(), 2);
    QCOMPARE(w.field.text(), QString("5"));
    QCOMPARE(beep.count, 0);
  }

  void fieldGoneUnbindsTheArrows() {
    ArrowsWindow w;
    auto* field = new QLineEdit(&w.window);
    w.arrows.textField = field;
    w.arrows.maximum = 10;
    delete field;
    QSignalSpy upPressed(&w.arrows, &SuperUpDownArrows::UpPressed);
    w.Up();
    QCOMPARE(upPressed.size(), 1);
  }

  void renderStates() {
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      const QString suffix = dark ? "-dark" : "-light";
      ArrowsWindow w;
      w.field.setText("7");
      Keep(Grab(w.window), "SuperUpDownArrows-idle" + suffix);
      QTest::mousePress(&w.arrows, Qt::LeftButton, {}, QPoint(7, 3));
      Keep(Grab(w.window), "SuperUpDownArrows-up-pressed" + suffix);
      QTest::mouseRelease(&w.arrows, Qt::LeftButton, {}, QPoint(7, 3));
      w.arrows.setEnabled(false);
      Keep(Grab(w.window), "SuperUpDownArrows-disabled" + suffix);
    }
  }
};

VS_TEST(SuperUpDownArrowsTest)
#include "SuperUpDownArrows_test.moc"
