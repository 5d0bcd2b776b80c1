#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "ScrollContainer.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
// A container laid out as every host lays it out: no border, no bar, no content.
struct ScrollHost {
  ScrollHost() {
    container.resize(300, 300);
    container.setBorderVisible(false);
    container.setScrollBarVisible(false);
    container.setContentHeight(0);
    container.show();
  }
  QWidget* Panel(int height) {
    auto* panel = new QWidget;
    panel->resize(100, height);
    return panel;
  }
  ScrollContainer container;
};

// An enclosing view that counts the wheel events reaching it.
struct WheelRecorder : QWidget {
  void wheelEvent(QWheelEvent* event) override {
    ++wheels;
    event->accept();
  }
  int wheels = 0;
};

bool Wheel(ScrollContainer& container, int pixelsTowardsEnd) {
  // Qt counts wheel-away-from-the-user as positive.
  QWheelEvent event(QPointF(50, 50), container.mapToGlobal(QPointF(50, 50)), QPoint(0, -pixelsTowardsEnd),
                    QPoint(0, -pixelsTowardsEnd), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  event.ignore();
  QApplication::sendEvent(&container, &event);
  return event.isAccepted();
}
}  // namespace

class ScrollContainerTest : public QObject {
  Q_OBJECT
 private slots:
  void embeddingATallPanelSetsRangeAndSteps() {
    ScrollHost host;
    host.container.EmbedPanel(host.Panel(500), 0, 0, true);
    QCOMPARE(host.container.ScrollCanvas->geometry(), QRect(1, 1, 283, 298));
    QCOMPARE(host.container.ScrollBarV->geometry(), QRect(284, 1, 15, 298));
    QCOMPARE(host.container.contentHeight(), 500);
    QCOMPARE(host.container.ScrollBarV->minimum(), 0);
    QCOMPARE(host.container.ScrollBarV->maximum(), 202);
    QCOMPARE(host.container.ScrollBarV->pageStep(), 269);
    QCOMPARE(host.container.ScrollBarV->singleStep(), 27);
    QCOMPARE(host.container.currentPanel()->width(), 283);
    QVERIFY(host.container.currentPanel()->isVisible());
  }

  // The least width kept for panels holds whatever panel is fitted, and a wider panel's own
  // width wins over it; each beside the bar (15) and inside the border allowance (2).
  void leastPanelWidthHolds_data() {
    QTest::addColumn<int>("panel");  // the fitted panel's least width; 0: no panel
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("expected");
    QTest::newRow("panel alone") << 120 << 0 << 137;
    QTest::newRow("least over a narrower panel") << 120 << 200 << 217;
    QTest::newRow("wider panel over the least") << 250 << 200 << 267;
    QTest::newRow("least before any panel, no bar") << 0 << 200 << 202;
  }
  void leastPanelWidthHolds() {
    QFETCH(int, panel);
    QFETCH(int, least);
    QFETCH(int, expected);
    ScrollHost host;
    host.container.setLeastPanelWidth(least);
    if (panel > 0) {
      auto* form = new QWidget;
      auto* row = new QHBoxLayout(form);
      row->setContentsMargins(0, 0, 0, 0);
      auto* field = new QWidget;
      field->setMinimumWidth(panel);
      row->addWidget(field);
      host.container.EmbedPanel(form, 0, 0, true);
    }
    QCOMPARE(host.container.minimumSizeHint().width(), expected);
  }

  void embedGrowsContentHeightOnly() {
    ScrollHost host;
    host.container.EmbedPanel(host.Panel(500), 0, 0, true);
    QWidget* second = host.Panel(200);
    host.container.EmbedPanel(second, 0, 0, true);
    QCOMPARE(host.container.contentHeight(), 500);
    QCOMPARE(host.container.currentPanel(), second);
    host.container.setContentHeight(200);
    QCOMPARE(host.container.ScrollBarV->maximum(), 0);
  }

  void stackedPanelsAddUp() {
    ScrollHost host;
    host.container.EmbedPanel(host.Panel(100), 0, 0, true);
    host.container.EmbedPanel(host.Panel(150), 0, 100, true);
    host.container.EmbedPanel(host.Panel(80), 0, 250, true);
    QCOMPARE(host.container.contentHeight(), 330);
    QCOMPARE(host.container.ScrollBarV->maximum(), 32);
  }

  void contentShorterThanTheViewNeverGivesANegativeMaximum() {
    ScrollHost host;
    host.container.EmbedPanel(host.Panel(50), 0, 0, true);
    host.container.setContentHeight(-1000);
    QCOMPARE(host.container.ScrollBarV->maximum(), 0);
  }

  void showingTheBarTwiceNarrowsOnce_hidingTwiceResetsOnce() {
    ScrollHost host;
    QCOMPARE(host.container.ScrollCanvas->width(), 298);
    host.container.setScrollBarVisible(true);
    host.container.setScrollBarVisible(true);
    QCOMPARE(host.container.ScrollCanvas->width(), 283);
    host.container.setContentHeight(700);
    host.container.setScrollBarVisible(false);
    QCOMPARE(host.container.contentHeight(), 0);
    QCOMPARE(host.container.ScrollCanvas->width(), 298);
    host.container.setContentHeight(700);
    host.container.setScrollBarVisible(false);
    QCOMPARE(host.container.contentHeight(), 700);
  }

  void embeddingWithoutTheBarStretchesThePanel() {
    ScrollHost host;
    QWidget* first = host.Panel(500);
    host.container.EmbedPanel(first, 0, 0, true);
    QWidget* plain = host.Panel(40);
    host.container.EmbedPanel(plain, 0, 0, false);
    QCOMPARE(plain->geometry(), QRect(0, 0, 298, 298));
    QCOMPARE(host.container.contentHeight(), 0);
    QCOMPARE(host.container.ScrollBarV->maximum(), 0);
    QCOMPARE(host.container.currentPanel(), first);
  }

  void scrollBarMovesTheContent() {
    ScrollHost host;
    QWidget* panel = host.Panel(500);
    host.container.EmbedPanel(panel, 0, 0, true);
    host.container.ScrollBarV->setValue(120);
    QCOMPARE(host.container.currentValue, 120);
    QCOMPARE(panel->y(), -120);
    host.container.ScrollBarV->setValue(20);
    QCOMPARE(panel->y(), -20);
    // A smaller content height limits the bar, and the content follows it back.
    host.container.ScrollBarV->setValue(150);
    host.container.setContentHeight(400);
    QCOMPARE(host.container.ScrollBarV->value(), 102);
    QCOMPARE(panel->y(), -102);
  }

  // Scrolled to its end, then grown while hidden (its section left, the window made larger): shown
  // again, the content starts at the top.
  void growingWhileHiddenShowsTheContentFromItsTop() {
    ScrollHost host;
    QWidget* panel = host.Panel(500);
    host.container.EmbedPanel(panel, 0, 0, true);
    host.container.ScrollBarV->setValue(host.container.ScrollBarV->maximum());
    QCOMPARE(panel->y(), -202);
    host.container.hide();
    host.container.setContentHeight(400);
    host.container.resize(300, 900);
    host.container.show();
    QCOMPARE(host.container.currentValue, 0);
    QCOMPARE(panel->y(), 0);
  }

  void embeddingWhileScrolledPlacesAtContentPosition() {
    ScrollHost host;
    host.container.EmbedPanel(host.Panel(500), 0, 0, true);
    host.container.ScrollBarV->setValue(100);
    QWidget* later = host.Panel(60);
    host.container.EmbedPanel(later, 0, 0, true);
    QCOMPARE(later->y(), -100);
    QWidget* below = host.Panel(60);
    host.container.EmbedPanel(below, 5, 400, true);
    QCOMPARE(below->pos(), QPoint(5, 300));
  }

  void wheelScrolling_data() {
    QTest::addColumn<int>("contentHeight");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::newRow("down") << 500 << 0 << 30 << 30;
    QTest::newRow("up") << 500 << 100 << -40 << 60;
    QTest::newRow("horizontal only") << 500 << 50 << 0 << 50;
    QTest::newRow("past the end") << 500 << 202 << 120 << 202;
    QTest::newRow("past the start") << 500 << 10 << -120 << 0;
    QTest::newRow("nothing to scroll") << 100 << 0 << 120 << 0;
  }
  void wheelScrolling() {
    QFETCH(int, contentHeight);
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, expected);
    ScrollHost host;
    QWidget* panel = host.Panel(contentHeight);
    host.container.EmbedPanel(panel, 0, 0, true);
    host.container.ScrollBarV->setValue(start);
    QVERIFY(Wheel(host.container, delta));
    QCOMPARE(host.container.ScrollBarV->value(), expected);
    QCOMPARE(host.container.currentValue, expected);
    QCOMPARE(panel->y(), -expected);
  }

  void wheelNeverReachesAnEnclosingView() {
    WheelRecorder outer;
    auto* container = new ScrollContainer(&outer);
    container->resize(300, 300);
    container->setScrollBarVisible(false);
    auto* panel = new QWidget;
    panel->resize(100, 50);
    container->EmbedPanel(panel, 0, 0, false);
    outer.show();
    QVERIFY(EventLoopWait::WindowExposed(&outer));
    QWheelEvent event(QPointF(20, 20), outer.mapToGlobal(QPointF(20, 20)), QPoint(0, -120), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel, &event);
    QCOMPARE(outer.wheels, 0);
    QCOMPARE(container->currentValue, 0);
  }

  void resizingRecomputesTheRange() {
    ScrollHost host;
    host.container.EmbedPanel(host.Panel(500), 0, 0, true);
    host.container.resize(300, 402);
    QCOMPARE(host.container.ScrollCanvas->height(), 400);
    QCOMPARE(host.container.ScrollBarV->maximum(), 100);
    QCOMPARE(host.container.ScrollBarV->pageStep(), 360);
    QCOMPARE(host.container.ScrollBarV->singleStep(), 36);
  }

  void border_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("light") << false << QColor(206, 206, 206);
    QTest::newRow("dark") << true << QColor(60, 60, 60);
  }
  void border() {
    QFETCH(bool, dark);
    QFETCH(QColor, colour);
    ScopedAppearance appearance(dark);
    ScrollHost host;
    host.container.resize(120, 80);
    host.container.setBorderVisible(true);
    QWidget* panel = host.Panel(200);
    panel->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x30, 0x90, 0xE0));
    panel->setPalette(palette);
    host.container.EmbedPanel(panel, 0, 0, true);
    const QImage image = Grab(host.container);
    Keep(image, dark ? "ScrollContainer_dark" : "ScrollContainer_light");
    const QRgb expected = ColorExtensions::CorrectSRGB(colour).rgb();
    for (const QPoint& at :
         {QPoint(0, 0), QPoint(119, 0), QPoint(0, 79), QPoint(119, 79), QPoint(60, 0), QPoint(0, 40)})
      QCOMPARE(Pixel(image, at.x(), at.y()), expected);
    QCOMPARE(Pixel(image, 1, 1), QColor(0x30, 0x90, 0xE0).rgb());
    QCOMPARE(Pixel(image, 103, 40), QColor(0x30, 0x90, 0xE0).rgb());

    host.container.setBorderVisible(false);
    QVERIFY(Pixel(Grab(host.container), 0, 0) != expected);
  }
};

VS_TEST(ScrollContainerTest)
#include "ScrollContainer_test.moc"
