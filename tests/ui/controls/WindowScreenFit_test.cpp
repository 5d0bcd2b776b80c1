// Windows fitted to the screen they open on as they are shown: minimum and size within the
// screen's available area with the frame, the frame moved onto the area, and what already stands
// there left where it is.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/WindowScreenFit.h"

namespace {
// How a window asks to open: its least size, its size and its frame's corner, each given from the
// screen's available area.
using WindowScreenFitPlace = std::function<void(QWidget& window, const QRect& area)>;
}  // namespace
Q_DECLARE_METATYPE(WindowScreenFitPlace)

class WindowScreenFitTest : public QObject {
  Q_OBJECT

 private slots:
  void fitsAsShown_data() {
    QTest::addColumn<WindowScreenFitPlace>("place");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("shrinks");
    QTest::newRow("on the screen") << WindowScreenFitPlace([](QWidget& window, const QRect& area) {
      window.resize(300, 200);
      window.move(area.topLeft() + QPoint(40, 30));
    }) << false << false;
    // An editor opened on a large screen, centred by its first small size and then made larger.
    QTest::newRow("below the screen's edge") << WindowScreenFitPlace([](QWidget& window, const QRect& area) {
      window.resize(area.width() / 2, area.height() / 2);
      window.move(area.x() + area.width() / 3, area.bottom() - area.height() / 4);
    }) << true << false;
    QTest::newRow("right of the screen's edge") << WindowScreenFitPlace([](QWidget& window, const QRect& area) {
      window.resize(area.width() / 2, area.height() / 2);
      window.move(area.right() - area.width() / 4, area.y() + 10);
    }) << true << false;
    QTest::newRow("larger than the screen") << WindowScreenFitPlace([](QWidget& window, const QRect& area) {
      window.resize(area.size() + QSize(120, 90));
      window.move(area.topLeft());
    }) << false << true;
    // A minimum of the design size on a screen of that size: with the frame it cannot stand there.
    QTest::newRow("minimum as large as the screen") << WindowScreenFitPlace([](QWidget& window, const QRect& area) {
      window.setMinimumSize(area.size());
      window.resize(area.size());
      window.move(area.topLeft());
    }) << false << true;
  }
  void fitsAsShown() {
    QFETCH(WindowScreenFitPlace, place);
    QFETCH(bool, moves);
    QFETCH(bool, shrinks);
    const WindowScreenFit::Filter fit(nullptr);
    QWidget window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    place(window, area);
    const QPoint asked = window.pos();
    const QSize askedSize = window.size();
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    const QMargins frame = window.windowHandle()->frameMargins();
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3×%4")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())));
    const QSize least = window.minimumSize().grownBy(frame);
    QVERIFY(least.width() <= area.width() && least.height() <= area.height());
    QCOMPARE(window.pos() != asked, moves);
    QCOMPARE(window.size() != askedSize, shrinks);
  }

  // Popups and tool windows place themselves by what they belong to: they are left as they are.
  void popupsLeftAlone() {
    const WindowScreenFit::Filter fit(nullptr);
    QWidget popup(nullptr, Qt::Popup);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    popup.resize(200, 100);
    popup.move(area.right() - 50, area.y() + 10);
    popup.show();
    QVERIFY(EventLoopWait::WindowExposed(&popup));
    // Still past the screen's edge, where it was put.
    QVERIFY2(popup.frameGeometry().right() > area.right(), qPrintable(QString::number(popup.frameGeometry().right())));
    QCOMPARE(popup.size(), QSize(200, 100));
  }

  // A window shown before any other with no frame of its own yet is fitted with none; the frame a
  // window of the program has is taken as the frame it will get.
  void frameOfAnotherWindow() {
    QWidget shown;
    shown.resize(200, 100);
    shown.show();
    QVERIFY(EventLoopWait::WindowExposed(&shown));
    QWidget next;
    QCOMPARE(WindowScreenFit::Frame(next), shown.windowHandle()->frameMargins());
  }
};
VS_TEST(WindowScreenFitTest)
#include "WindowScreenFit_test.moc"
