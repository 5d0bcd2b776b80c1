// The developer overlay exists only in builds with VS_SPLITTER_DEBUG.
#ifdef VS_SPLITTER_DEBUG
#include <QPushButton>
#include <QTest>

#include "SmartSplitterTestSupport.h"
#include "TestRegistry.h"
#include "splitter/SmartSplitterDebugger.h"

using namespace SplitterTest;

namespace {
constexpr int kLineAlpha = 187;
constexpr int kBoxAlpha = 221;

// The strongest mark around a point: lines are 2 pixels wide, so one of the neighbours holds it.
QColor MarkNear(const QImage& image, int x, int y) {
  QColor best(0, 0, 0, 0);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const QColor c = image.pixelColor(x + dx, y + dy);
      if (c.alpha() > best.alpha()) best = c;
    }
  }
  return best;
}

bool IsMark(const QColor& colour, int alpha, QColor rgb) {
  return colour.alpha() == alpha && std::abs(colour.red() - rgb.red()) <= 1 &&
         std::abs(colour.green() - rgb.green()) <= 1 && std::abs(colour.blue() - rgb.blue()) <= 1;
}

const QColor kGreen(0, 150, 0), kBlue(0, 0, 150), kRed(200, 0, 0);
}  // namespace

class SmartSplitterDebuggerTest : public QObject {
  Q_OBJECT
 private slots:
  void switchedOffOverlayDoesNothing() {
    SplitterHost host(800, 600);
    SmartSplitter* splitter = host.addSplitter(300, 40, 10, 400);
    auto* overlay = new SmartSplitterDebugger(host.window.get());
    QCOMPARE(overlay->geometry(), QRect(0, 0, 800, 600));
    QCOMPARE(overlay->boxHeight(), 11);
    overlay->clearP();
    overlay->markSplitter(splitter, 100, 600, true);
    overlay->markControl(splitter);
    QVERIFY(overlay->p().isNull());
    QVERIFY(overlay->drawnRect().isEmpty());
  }

  void verticalSplitterMarks() {
    SplitterHost host(800, 600);
    SmartSplitter* splitter = host.addSplitter(300, 40, 10, 400);
    splitter->MinLimitOffset = 40;
    splitter->MaxLimitOffset = 50;
    auto* overlay = new SmartSplitterDebugger(host.window.get());
    overlay->debug = true;
    overlay->clearP();
    QVERIFY(!overlay->p().isNull());
    overlay->markSplitter(splitter, 100, 600, true);
    const QImage& p = overlay->p();
    // Offset lines from the splitter's top to 2 above its bottom.
    QVERIFY(IsMark(MarkNear(p, 140, 100), kLineAlpha, kBlue));
    QVERIFY(IsMark(MarkNear(p, 550, 100), kLineAlpha, kBlue));
    QCOMPARE(p.pixelColor(140, 445).alpha(), 0);
    // Labels: left-aligned at (140, 229), ending at x 550 with the top at 240; 11 high.
    QVERIFY(IsMark(p.pixelColor(140, 229), kBoxAlpha, kBlue));
    QCOMPARE(p.pixelColor(140, 239).alpha(), kBoxAlpha);
    QCOMPARE(p.pixelColor(141, 240).alpha(), 0);
    QCOMPARE(p.pixelColor(549, 240).alpha(), kBoxAlpha);
    QCOMPARE(p.pixelColor(549, 250).alpha(), kBoxAlpha);
    QCOMPARE(p.pixelColor(545, 251).alpha(), 0);
    QCOMPARE(p.pixelColor(551, 245).alpha(), 0);
    // The range of the left edge, its diagonal and the limit labels.
    QVERIFY(IsMark(MarkNear(p, 100, 300), kLineAlpha, kGreen));
    QVERIFY(IsMark(MarkNear(p, 600, 300), kLineAlpha, kGreen));
    QVERIFY(IsMark(MarkNear(p, 349, 239), kLineAlpha, kGreen));
    QVERIFY(IsMark(p.pixelColor(100, 41), kBoxAlpha, kGreen));
    QVERIFY(IsMark(p.pixelColor(599, 429), kBoxAlpha, kGreen));
    QCOMPARE(p.pixelColor(601, 435).alpha(), 0);
    // The splitter's own outline.
    QVERIFY(IsMark(MarkNear(p, 305, 40), kLineAlpha, kGreen));
    QCOMPARE(overlay->drawnRect(), QRect(100, 40, 500, 400));
  }

  void centredLabelsOfAHorizontalSplitter() {
    SplitterHost host(800, 600);
    SmartSplitter* splitter = host.addSplitter(100, 300, 400, 10);
    splitter->MinLimitOffset = 40;
    splitter->MaxLimitOffset = 50;
    auto* overlay = new SmartSplitterDebugger(host.window.get());
    overlay->debug = true;
    overlay->clearP();
    overlay->markSplitter(splitter, 100, 500, false);
    const QImage& p = overlay->p();
    // "minLOffset=40" boxed around x 300 from y 140.
    int left = 300, right = 300;
    while (p.pixelColor(left - 1, 145).alpha() == kBoxAlpha) --left;
    while (p.pixelColor(right + 1, 145).alpha() == kBoxAlpha) ++right;
    const int w = right - left + 1;
    QVERIFY(w > 20);
    QCOMPARE(left, 300 - w / 2);
    QCOMPARE(p.pixelColor(left, 140).alpha(), kBoxAlpha);
    QCOMPARE(p.pixelColor(left, 150).alpha(), kBoxAlpha);
    QVERIFY(p.pixelColor(left, 152).alpha() != kBoxAlpha);
    QVERIFY(IsMark(MarkNear(p, 120, 140), kLineAlpha, kBlue));
    QVERIFY(IsMark(MarkNear(p, 120, 450), kLineAlpha, kBlue));
  }

  void markedControls_data() {
    QTest::addColumn<bool>("hidden");
    QTest::newRow("shown") << false;
    QTest::newRow("hidden") << true;
  }
  void markedControls() {
    QFETCH(bool, hidden);
    SplitterHost host(800, 600);
    auto* button = host.add<QPushButton>(50, 50, 100, 60);
    button->setVisible(!hidden);
    auto* overlay = new SmartSplitterDebugger(host.window.get());
    overlay->debug = true;
    overlay->clearP();
    overlay->markControl(button);
    const QImage& p = overlay->p();
    QVERIFY(IsMark(MarkNear(p, 100, 50), kLineAlpha, kRed));
    QVERIFY(IsMark(MarkNear(p, 150, 80), kLineAlpha, kRed));
    // The cross through a hidden control.
    QCOMPARE(MarkNear(p, 99, 79).alpha() == kLineAlpha, hidden);
    QCOMPARE(MarkNear(p, 99, 80).alpha() == kLineAlpha || MarkNear(p, 99, 79).alpha() == kLineAlpha, hidden);
  }

  void resizeShowsTheMarksOnceMore() {
    SplitterHost host(400, 300);
    auto* button = host.add<QPushButton>(50, 50, 100, 60);
    auto* overlay = new SmartSplitterDebugger(host.window.get());
    overlay->debug = true;
    host.window->show();
    const QImage blank = Render(overlay);
    overlay->markControl(button);
    QVERIFY(Render(overlay).pixel(100, 50) != blank.pixel(100, 50));
    host.window->resize(500, 300);
    QCOMPARE(overlay->size(), QSize(500, 300));
    QVERIFY(Render(overlay).pixel(100, 50) != blank.pixel(100, 50));
    QCOMPARE(Render(overlay).pixel(100, 50), blank.pixel(100, 50));
  }

  void splitterConnectsToItsWindowsOverlay() {
    SplitterHost host(800, 600);
    SmartSplitter* splitter = host.addSplitter(300, 40, 10, 400);
    host.add<QPushButton>(312, 40, 50, 20);
    splitter->Debug = true;
    splitter->position();
    QVERIFY(splitter->Debug);
    SmartSplitterDebugger* overlay = splitter->debugCanvas();
    QVERIFY(overlay);
    QCOMPARE(overlay->parentWidget(), host.window.get());
    QVERIFY(overlay->debug);
    splitter->behave();
    QVERIFY(!overlay->drawnRect().isEmpty());
    QVERIFY(overlay->drawnRect().contains(QRect(300, 40, 10, 400)));
  }
};
VS_TEST(SmartSplitterDebuggerTest)

#include "SmartSplitterDebugger_test.moc"
#endif
