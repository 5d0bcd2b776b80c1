#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"

#include "SmartSplitterTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"

using namespace SplitterTest;

namespace {
using PixelMap = QMap<QPair<int, int>, QRgb>;

// Every pixel of the image is either a listed mark pixel in its colour or the background.
void CompareMarks(const QImage& image, const PixelMap& marks, QRgb background, const char* file, int line) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb expected = marks.value({x, y}, background);
      const QRgb actual = image.pixel(x, y) & 0xFFFFFF;
      if (actual != (expected & 0xFFFFFF)) {
        QTest::qFail(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(actual, 6, 16, QLatin1Char('0'))
                                    .arg(expected & 0xFFFFFF, 6, 16, QLatin1Char('0'))),
                     file, line);
        return;
      }
    }
  }
}
#define COMPARE_MARKS(image, marks, background)                 \
  do {                                                          \
    CompareMarks(image, marks, background, __FILE__, __LINE__); \
    if (QTest::currentTestFailed()) return;                     \
  } while (false)

void AddLine(PixelMap& marks, int x1, int y1, int x2, int y2, QRgb colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) marks[{x, y}] = colour;
  }
}

QRgb Background(QWidget* widget) { return widget->palette().color(QPalette::Window).rgb(); }

// Shows the window and makes it the active one.
void Activate(QWidget* window) {
  window->show();
  window->activateWindow();
  QVERIFY(EventLoopWait::WindowActive(window));
}

void Save(const QImage& image, const QString& name) {
  const QImage large = image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  QVERIFY(large.save(TestSupport::OutputDir() + QStringLiteral("/SmartSplitter-") + name + QStringLiteral(".png")));
}

void Enter(QWidget* widget) {
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(widget, &enter);
}
}  // namespace

class SmartSplitterDrawingTest : public QObject {
  Q_OBJECT
 private slots:
  void smallBars_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("look");
    QTest::addColumn<double>("grey");
    QTest::newRow("horizontal") << QSize(596, 10) << "normal" << 0.55;
    QTest::newRow("horizontal, window inactive") << QSize(596, 10) << "inactive" << 0.70;
    QTest::newRow("horizontal, disabled") << QSize(596, 10) << "disabled" << 0.70;
    QTest::newRow("vertical") << QSize(10, 174) << "normal" << 0.55;
    QTest::newRow("vertical, window inactive") << QSize(10, 174) << "inactive" << 0.70;
  }
  void smallBars() {
    QFETCH(QSize, size);
    QFETCH(QString, look);
    QFETCH(double, grey);
    SplitterHost host(640, 400);
    SmartSplitter* splitter = host.addSplitter(12, 178, size.width(), size.height());
    Activate(host.window.get());
    QWidget other;
    if (look == "inactive") Activate(&other);
    if (look == "disabled") splitter->setEnabled(false);
    const QImage image = Render(splitter);
    PixelMap marks;
    const bool vertical = size.width() < size.height();
    const int cx = size.width() / 2, cy = size.height() / 2;
    for (int m : {-2, 0, 2}) {
      if (vertical) {
        AddLine(marks, cx + m, cy - 5, cx + m, cy + 5, GreyPixel(grey));
      } else {
        AddLine(marks, cx - 5, cy + m, cx + 5, cy + m, GreyPixel(grey));
      }
    }
    // The marks of the common bars: three lines of 11 pixels, 2 apart, in the middle.
    if (!vertical) {
      QCOMPARE(marks.firstKey(), qMakePair(293, 3));
      QCOMPARE(marks.lastKey(), qMakePair(303, 7));
    } else {
      QCOMPARE(marks.firstKey(), qMakePair(3, 82));
      QCOMPARE(marks.lastKey(), qMakePair(7, 92));
    }
    COMPARE_MARKS(image, marks, Background(splitter));
    Save(image, QString::fromLatin1(QTest::currentDataTag())
                    .replace(QLatin1String(", "), QLatin1String("-"))
                    .replace(QLatin1Char(' '), QLatin1Char('-')));
  }

  void largeBars_data() {
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal") << false;
    QTest::newRow("vertical") << true;
  }
  void largeBars() {
    QFETCH(bool, vertical);
    SplitterHost host(640, 400);
    SmartSplitter* splitter = vertical ? host.addSplitter(100, 10, 20, 300) : host.addSplitter(10, 100, 300, 20);
    Activate(host.window.get());
    QCOMPARE(splitter->handleCount, 2);
    QVERIFY(splitter->handleLarge);
    const QRgb light = GreyPixel(0.75), medium = GreyPixel(0.62);
    PixelMap marks;
    // Offsets -1 and +2 from the middle at 10 (across) and 150 (along); each a light line
    // with medium ends, and a medium line before it.
    for (int m : {-1, 2}) {
      const int across = 10 + m;
      for (int along = 141; along <= 159; ++along) {
        const bool end = along == 141 || along == 159;
        if (vertical) {
          marks[{across, along}] = end ? medium : light;
          marks[{across - 1, along}] = medium;
        } else {
          marks[{along, across}] = end ? medium : light;
          marks[{along, across - 1}] = medium;
        }
      }
    }
    const QImage image = Render(splitter);
    COMPARE_MARKS(image, marks, Background(splitter));
    Save(image, vertical ? "large-bars-vertical" : "large-bars");
  }

  void thinBarGetsTwoSmallBars() {
    SplitterHost host(640, 400);
    SmartSplitter* splitter = host.addSplitter(10, 100, 200, 8);
    Activate(host.window.get());
    PixelMap marks;
    AddLine(marks, 95, 3, 105, 3, GreyPixel(0.55));
    AddLine(marks, 95, 5, 105, 5, GreyPixel(0.55));
    COMPARE_MARKS(Render(splitter), marks, Background(splitter));
  }

  void largeDimple_data() {
    QTest::addColumn<bool>("enabled");
    QTest::newRow("normal") << true;
    QTest::newRow("disabled") << false;
  }
  void largeDimple() {
    QFETCH(bool, enabled);
    // Percent shades of the mark, row by row; -1 leaves the pixel alone.
    const int normal[5][5] = {
        {-1, 49, 9, 48, -1}, {48, 2, 22, 29, 56}, {11, 37, 64, 75, 65}, {57, 64, 100, 100, 83}, {-1, 75, 96, 84, -1}};
    const int disabled[5][5] = {
        {-1, 62, 42, 62, -1}, {61, 38, 48, 51, 65}, {44, 57, 71, 76, 72}, {67, 70, 88, 89, 80}, {-1, 77, 87, 81, -1}};
    SplitterHost host(640, 400);
    SmartSplitter* splitter = host.addSplitter(10, 100, 200, 20);
    splitter->HandleType = 4;
    Activate(host.window.get());
    splitter->setEnabled(enabled);
    PixelMap marks;
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 5; ++column) {
        const int percent = (enabled ? normal : disabled)[row][column];
        if (percent >= 0) marks[{98 + column, 8 + row}] = GreyPixel(std::min(1.0, percent / 100.0 * 1.1));
      }
    }
    const QImage image = Render(splitter);
    COMPARE_MARKS(image, marks, Background(splitter));
    if (enabled) QCOMPARE(image.pixel(101, 11) & 0xFFFFFF, 0xFFFFFFu);
    Save(image, enabled ? "large-dimple" : "large-dimple-disabled");
  }

  void smallDimples_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<double>("raise");
    QTest::newRow("normal") << true << 0.0;
    QTest::newRow("disabled") << false << 0.2;
  }
  void smallDimples() {
    QFETCH(bool, enabled);
    QFETCH(double, raise);
    SplitterHost host(640, 400);
    SmartSplitter* splitter = host.addSplitter(10, 100, 200, 10);
    splitter->HandleType = 3;
    Activate(host.window.get());
    splitter->setEnabled(enabled);
    PixelMap marks;
    // Along a horizontal bar, 6 apart around the middle at 100, 5.
    for (int x : {94, 100, 106}) {
      AddLine(marks, x - 1, 4, x + 1, 6, GreyPixel(0.8 + raise));
      marks[{x - 1, 5}] = marks[{x, 4}] = GreyPixel(0.44 + raise);
      marks[{x, 6}] = marks[{x + 1, 5}] = GreyPixel(0.6 + raise);
      marks[{x, 5}] = GreyPixel(0.3 + raise);
    }
    const QImage image = Render(splitter);
    COMPARE_MARKS(image, marks, Background(splitter));
    Save(image, enabled ? "small-dimples" : "small-dimples-disabled");
  }

  void noMarks_data() {
    QTest::addColumn<qint64>("style");
    QTest::addColumn<bool>("concealed");
    QTest::newRow("style 7") << qint64(7) << false;
    QTest::newRow("concealed") << qint64(0) << true;
  }
  void noMarks() {
    QFETCH(qint64, style);
    QFETCH(bool, concealed);
    SplitterHost host(640, 400);
    SmartSplitter* splitter = host.addSplitter(10, 100, 300, 10);
    splitter->HandleType = style;
    Activate(host.window.get());
    splitter->setConceal(concealed);
    int paints = 0;
    connect(splitter, &SmartSplitter::Paint, splitter, [&](QPainter* g) {
      QVERIFY(g && g->isActive());
      ++paints;
    });
    COMPARE_MARKS(Render(splitter), PixelMap(), Background(splitter));
    QCOMPARE(paints, 1);
  }

  void hostPaintsOverTheMarks() {
    SplitterHost host(640, 400);
    SmartSplitter* splitter = host.addSplitter(10, 100, 300, 10);
    Activate(host.window.get());
    connect(splitter, &SmartSplitter::Paint, splitter, [](QPainter* g) { g->fillRect(150, 5, 1, 1, Qt::red); });
    const QImage image = Render(splitter);
    QCOMPARE(image.pixel(150, 5) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(image.pixel(150, 3), GreyPixel(0.55));
  }

  void cursor() {
    SplitterHost host(640, 400);
    SmartSplitter* across = host.addSplitter(100, 10, 10, 300);
    SmartSplitter* along = host.addSplitter(120, 100, 300, 10);
    Activate(host.window.get());
    QCOMPARE(across->cursor().shape(), Qt::SplitHCursor);
    QCOMPARE(along->cursor().shape(), Qt::SplitVCursor);
    QSignalSpy entered(along, &SmartSplitter::MouseEnter);
    // Concealing keeps the cursor until the pointer comes in again.
    along->setConceal(true);
    QCOMPARE(along->cursor().shape(), Qt::SplitVCursor);
    Enter(along);
    QCOMPARE(along->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(entered.count(), 1);
    along->setConceal(false);
    Enter(along);
    QCOMPARE(along->cursor().shape(), Qt::SplitVCursor);
    across->setEnabled(false);
    QCOMPARE(across->cursor().shape(), Qt::SplitHCursor);
    Enter(across);
    QCOMPARE(across->cursor().shape(), Qt::ArrowCursor);
  }

  void concealedBarIgnoresPresses() {
    SplitterHost host(640, 400);
    SmartSplitter* splitter = host.addSplitter(0, 100, 400, 10);
    host.add<QListWidget>(0, 110, 400, 200);
    Activate(host.window.get());
    splitter->setConceal(true);
    QSignalSpy down(splitter, &SmartSplitter::MouseDown);
    QSignalSpy moved(splitter, &SmartSplitter::Moved);
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(50, 5));
    QVERIFY(!splitter->mouseDownTriggered());
    QCOMPARE(down.count(), 0);
    // Still moved by code.
    splitter->setPosition(150);
    QCOMPARE(splitter->position(), 150);
    QCOMPARE(moved.count(), 1);
  }

  void liveDrag() {
    SplitterHost host(400, 400);
    auto* above = host.add<QListWidget>(0, 0, 400, 150);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    auto* below = host.add<QListWidget>(0, 160, 400, 240);
    Activate(host.window.get());
    splitter->setLimits(0, 390, 0, 0);
    QSignalSpy down(splitter, &SmartSplitter::MouseDown);
    QSignalSpy drag(splitter, &SmartSplitter::MouseDrag);
    QSignalSpy up(splitter, &SmartSplitter::MouseUp);
    QSignalSpy moved(splitter, &SmartSplitter::Moved);
    QSignalSpy userMoved(splitter, &SmartSplitter::UserMoved);
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(50, 5));
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.first(), (QVariantList{50ll, 5ll}));
    QVERIFY(splitter->mouseDownTriggered());
    QTest::mouseMove(splitter, QPoint(60, 25));
    QCOMPARE(splitter->position(), 170);
    QCOMPARE(above->height(), 170);
    QCOMPARE(below->geometry(), QRect(0, 180, 400, 220));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().first().toLongLong(), 20);
    QCOMPARE(userMoved.count(), 1);
    QCOMPARE(drag.first(), (QVariantList{60ll, 25ll}));
    // The grab point is under the pointer again: no travel, no move.
    QTest::mouseMove(splitter, QPoint(60, 5));
    QCOMPARE(moved.count(), 1);
    QTest::mouseMove(splitter, QPoint(60, -5));
    QCOMPARE(splitter->position(), 160);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(60, 5));
    QCOMPARE(up.count(), 1);
    QCOMPARE(moved.count(), 2);
    QCOMPARE(userMoved.count(), 2);
    QVERIFY(!splitter->mouseDownTriggered());
    // Moves by code are not the user's.
    splitter->setPosition(200);
    QCOMPARE(moved.count(), 3);
    QCOMPARE(userMoved.count(), 2);
  }

  void pressAndReleaseWithoutMoving_data() {
    QTest::addColumn<bool>("deferred");
    QTest::newRow("live") << false;
    QTest::newRow("deferred") << true;
  }
  void pressAndReleaseWithoutMoving() {
    QFETCH(bool, deferred);
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    host.add<QListWidget>(0, 160, 400, 240);
    splitter->DisableLiveDrag = deferred;
    Activate(host.window.get());
    QSignalSpy moved(splitter, &SmartSplitter::Moved);
    QSignalSpy userMoved(splitter, &SmartSplitter::UserMoved);
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(50, 5));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(50, 5));
    QCOMPARE(moved.count(), deferred ? 1 : 0);
    QCOMPARE(userMoved.count(), deferred ? 1 : 0);
    if (deferred) QCOMPARE(moved.first().first().toLongLong(), 0);
  }

  void deferredDrag() {
    SplitterHost host(400, 300);
    auto* left = host.add<QListWidget>(0, 0, 150, 300);
    SmartSplitter* splitter = host.addSplitter(150, 0, 10, 300);
    auto* right = host.add<QListWidget>(160, 0, 240, 300);
    splitter->DisableLiveDrag = true;
    Activate(host.window.get());
    splitter->setLimits(0, 390, 0, 0);
    QSignalSpy moved(splitter, &SmartSplitter::Moved);
    QSignalSpy userMoved(splitter, &SmartSplitter::UserMoved);
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(5, 100));
    QTest::mouseMove(splitter, QPoint(45, 100));
    QCOMPARE(splitter->position(), 190);
    QTest::mouseMove(splitter, QPoint(-10, 100));
    QCOMPARE(splitter->position(), 175);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(left->width(), 150);
    // While the press lasts the bar shows its outline in the medium grey.
    const QImage outline = Render(splitter);
    PixelMap marks;
    const QRgb medium = GreyPixel(0.62);
    AddLine(marks, 0, 0, 9, 0, medium);
    AddLine(marks, 0, 299, 9, 299, medium);
    AddLine(marks, 0, 0, 0, 299, medium);
    AddLine(marks, 9, 0, 9, 299, medium);
    for (int m : {-2, 0, 2}) AddLine(marks, 5 + m, 145, 5 + m, 155, GreyPixel(0.55));
    COMPARE_MARKS(outline, marks, Background(splitter));
    Save(outline, "deferred-drag");
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(5, 100));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().first().toLongLong(), 25);
    QCOMPARE(userMoved.count(), 1);
    QCOMPARE(userMoved.first().first().toLongLong(), 25);
    QCOMPARE(left->width(), 175);
    QCOMPARE(right->geometry(), QRect(185, 0, 215, 300));
    // The outline goes with the press.
    QCOMPARE(Render(splitter).pixel(0, 0), Background(splitter));
  }

  void draggingPastALimitAndBack() {
    SplitterHost host(400, 400);
    SmartSplitter* splitter = host.addSplitter(0, 150, 400, 10);
    host.add<QListWidget>(0, 160, 400, 240);
    Activate(host.window.get());
    splitter->setLimits(0, 200, 0, 0);
    splitter->StopAtMaxOffset = true;
    const int grab = 5;
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(50, grab));
    // The pointer's place in the host, told to the bar in its own coordinates as it is now.
    auto moveTo = [&](int hostY) { QTest::mouseMove(splitter, QPoint(50, hostY - splitter->y())); };
    moveTo(235);
    QCOMPARE(splitter->position(), 200);
    moveTo(215);
    QCOMPARE(splitter->position(), 200);
    moveTo(205);
    QCOMPARE(splitter->position(), 200);
    moveTo(195);
    QCOMPARE(splitter->position(), 190);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(50, grab));
  }

  // Limits taken from panes at the window's edges lie a bar's thickness beyond them. A bar dragged
  // past an edge collapses that pane but stays inside the window, where it is grabbed again and
  // dragged back to bring the pane back.
  void barDraggedPastTheWindowsEdgeStaysGrabbable_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("past");  // pointer travel beyond the edge, toward it
    QTest::newRow("vertical, past the left edge") << true << -400;
    QTest::newRow("vertical, past the right edge") << true << 400;
    QTest::newRow("horizontal, past the top edge") << false << -400;
    QTest::newRow("horizontal, past the bottom edge") << false << 400;
  }
  void barDraggedPastTheWindowsEdgeStaysGrabbable() {
    QFETCH(bool, vertical);
    QFETCH(int, past);
    SplitterHost host(400, 300);
    const int extent = vertical ? 400 : 300;
    const int middle = extent / 2 - 5;
    QWidget* first = vertical ? host.add<QListWidget>(0, 0, middle, 300) : host.add<QListWidget>(0, 0, 400, middle);
    SmartSplitter* splitter = vertical ? host.addSplitter(middle, 0, 10, 300) : host.addSplitter(0, middle, 400, 10);
    QWidget* second = vertical ? host.add<QListWidget>(middle + 10, 0, extent - middle - 10, 300)
                               : host.add<QListWidget>(0, middle + 10, 400, extent - middle - 10);
    Activate(host.window.get());
    const auto at = [vertical](int along) { return vertical ? QPoint(5, along) : QPoint(along, 5); };
    const auto travel = [vertical](int distance) { return vertical ? QPoint(5 + distance, 100) : QPoint(100, 5 + distance); };
    QTest::mousePress(splitter, Qt::LeftButton, {}, at(100));
    QTest::mouseMove(splitter, travel(past));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, travel(past));
    QVERIFY2(splitter->position() >= 0 && splitter->position() + 10 <= extent,
             qPrintable(QString::number(splitter->position())));
    QWidget* collapsed = past < 0 ? first : second;
    QVERIFY(collapsed->isHidden());
    // Grabbed where it now is, it brings the pane back.
    QWidget* grabbed = host.window->childAt(splitter->geometry().center());
    QCOMPARE(grabbed, splitter);
    QTest::mousePress(splitter, Qt::LeftButton, {}, at(100));
    QTest::mouseMove(splitter, travel(past < 0 ? 80 : -80));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, travel(past < 0 ? 80 : -80));
    QVERIFY(!collapsed->isHidden());
    QVERIFY((vertical ? collapsed->width() : collapsed->height()) >= 70);
  }

  void windowBeforeAndAfterADrag_data() { DesktopAppearance::AppearanceRows(); }
  void windowBeforeAndAfterADrag() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    const QString look = QLatin1Char('-') + DesktopAppearance::Name(dark);
    // The function picker's layout: two lists side by side with captions, a help view below.
    SplitterHost host(600, 450);
    host.add<QLabel>(12, 20, 162, 16)->setText("Modules");
    host.add<QLabel>(192, 20, 396, 16)->setText("Handlers");
    host.add<QListWidget>(12, 40, 162, 174);
    host.add<QListWidget>(192, 40, 396, 174);
    SmartSplitter* across = host.addSplitter(178, 40, 10, 174);
    SmartSplitter* below = host.addSplitter(12, 218, 576, 10);
    auto* help = host.add<QTextEdit>(12, 232, 576, 200);
    Activate(host.window.get());
    Save(Render(host.window.get()), "window-before" + look);
    QTest::mousePress(below, Qt::LeftButton, {}, QPoint(300, 5));
    QTest::mouseMove(below, QPoint(300, -35));
    QTest::mouseRelease(below, Qt::LeftButton, {}, QPoint(300, 5));
    QCOMPARE(below->position(), 178);
    QCOMPARE(help->geometry(), QRect(12, 192, 576, 240));
    QCOMPARE(across->height(), 134);
    QTest::mousePress(across, Qt::LeftButton, {}, QPoint(5, 50));
    QTest::mouseMove(across, QPoint(65, 50));
    QTest::mouseRelease(across, Qt::LeftButton, {}, QPoint(5, 50));
    QCOMPARE(across->position(), 238);
    Save(Render(host.window.get()), "window-after-drags" + look);
  }
};
VS_TEST(SmartSplitterDrawingTest)

#include "SmartSplitterDrawing_test.moc"
