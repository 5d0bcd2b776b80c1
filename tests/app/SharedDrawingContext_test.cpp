// The shared drawing context is made once: in a turn after the first window has drawn its first
// frame, never before that frame, or at the showing of another window when that comes first.
#include <QEvent>
#include <QTest>
#include <QWidget>

#include "EventLoopWait.h"
#include "SharedDrawingContext.h"
#include "TestRegistry.h"

namespace {
// Counts the paint events a window itself receives.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget& window) { window.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};
}  // namespace

class SharedDrawingContextTest : public QObject {
  Q_OBJECT

 private slots:
  void madeAfterTheFirstWindowsFirstFrame() {
    QWidget first;
    first.resize(200, 100);
    const PaintCount firstPaints(first);
    int makes = 0;
    int paintsWhenMade = -1;
    FirstFrameMaker maker([&] {
      ++makes;
      paintsWhenMade = firstPaints.paints;
    });
    first.show();
    QCOMPARE(makes, 0);
    QVERIFY(EventLoopWait::Until([&] { return makes > 0; }, 20000));
    QCOMPARE(makes, 1);
    QVERIFY2(paintsWhenMade >= 1, "made before the first window had drawn a frame");
    // Once only, whatever asks for it or is shown afterwards.
    maker.Make();
    QWidget second;
    second.show();
    first.update();
    QVERIFY(EventLoopWait::Until([&] { return firstPaints.paints > paintsWhenMade; }, 20000));
    QCOMPARE(makes, 1);
    QVERIFY(maker.made());
  }

  // An editor window opened from the command line may come before the first frame: it draws
  // through the context from its own first frame, so the context is made as it is shown.
  void madeAtOnceForAnotherWindow() {
    QWidget first;
    first.resize(200, 100);
    QWidget second;
    second.resize(200, 100);
    const PaintCount secondPaints(second);
    int makes = 0;
    int secondPaintsWhenMade = -1;
    FirstFrameMaker maker([&] {
      ++makes;
      secondPaintsWhenMade = secondPaints.paints;
    });
    first.show();
    QCOMPARE(makes, 0);
    second.show();
    QCOMPARE(makes, 1);
    QCOMPARE(secondPaintsWhenMade, 0);
    QVERIFY(EventLoopWait::Until([&] { return secondPaints.paints > 0; }, 20000));
    QCOMPARE(makes, 1);
  }

  // A window that draws through the context asks for it before it is shown.
  void madeWhenAskedFor() {
    int makes = 0;
    FirstFrameMaker maker([&] { ++makes; });
    QVERIFY(!maker.made());
    maker.Make();
    maker.Make();
    QCOMPARE(makes, 1);
    QWidget window;
    window.show();
    QVERIFY(EventLoopWait::Until([&] { return window.isVisible(); }, 20000));
    QCOMPARE(makes, 1);
  }
};
VS_TEST(SharedDrawingContextTest)

#include "SharedDrawingContext_test.moc"
