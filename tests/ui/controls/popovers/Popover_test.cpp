#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "EventLoopWait.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "popovers/VSHeaderWindow.h"

using namespace PopoverTest;

namespace {
// A popover that counts how often it was told it lost activation.
class CountingPopover : public Popover {
 public:
  using Popover::Popover;
  int deactivations = 0;
  void Place(int dx, int dy) { PlaceNextToAnchor(dx, dy); }

 protected:
  void Deactivated() override {
    ++deactivations;
    Popover::Deactivated();
  }
};
}  // namespace

class PopoverBaseTest : public QObject {
  Q_OBJECT
 private slots:
  void installedTriggerClosesOnFire() {
    ManualCloseTrigger trigger;
    Host<QWidget> host;
    QPointer<CountingPopover> popover = new CountingPopover(host.widget);
    popover->resize(100, 50);
    QSignalSpy closed(popover.data(), &Popover::Closed);
    popover->ShowPopover();
    QCOMPARE(trigger.watched.size(), 1);
    QVERIFY(popover->isVisible());
    // Showing again only brings it to the front; it is watched once.
    popover->ShowPopover();
    QCOMPARE(trigger.watched.size(), 1);
    trigger.Fire();
    QVERIFY(!popover);
    QCOMPARE(closed.size(), 1);
  }

  // The deactivation that its own closing may cause reports nothing a second time.
  void closingIgnoresFurtherDeactivation() {
    ManualCloseTrigger trigger;
    Host<QWidget> host;
    auto* header = new VSHeaderWindow(host.widget, 5);
    QSignalSpy reports(header, &VSHeaderWindow::ChangeHeaderMask);
    QSignalSpy closing(header, &VSHeaderWindow::WillBeClosing);
    header->ShowPopover();
    connect(header, &VSHeaderWindow::WillBeClosing, header, [header] { header->LoseActivation(); });
    header->LoseActivation();
    header->LoseActivation();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(closing.size(), 1);
  }

  // Without an installed trigger the window system's deactivation of a popover that was active
  // closes it; one that never became active stays.
  void windowSystemTrigger() {
    Host<QWidget> host;
    QPointer<CountingPopover> popover = new CountingPopover(host.widget);
    popover->resize(80, 40);
    popover->ShowPopover();
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(popover, &deactivate);
    QVERIFY(popover && popover->isVisible());
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(popover, &activate);
    QCoreApplication::sendEvent(popover, &deactivate);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!popover);
  }

  // An active popover that goes with its window (or is deleted) is deactivated by that very
  // destruction; nothing of it may run then.
  void deletedWhileActive() {
    auto host = std::make_unique<Host<QWidget>>();
    QPointer<CountingPopover> popover = new CountingPopover(host->widget);
    popover->resize(80, 40);
    popover->ShowPopover();
    QVERIFY(EventLoopWait::WindowActive(popover));
    host.reset();
    QVERIFY(!popover);
    CountingPopover alone(nullptr);
    alone.setAttribute(Qt::WA_DeleteOnClose, false);
    alone.resize(80, 40);
    alone.ShowPopover();
    QVERIFY(EventLoopWait::WindowActive(&alone));
  }

  void placementBesideTheAnchorStaysOnScreen() {
    ManualCloseTrigger trigger;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    Host<QWidget> host(QRect(20, 20, 100, 20), QPoint(room.left() + 40, room.top() + 40));
    auto* popover = new CountingPopover(host.widget);
    popover->resize(120, 60);
    popover->Place(host.widget->width() + 2, 1);
    QCOMPARE(popover->pos(), host.Global(102, 1));
    // Far to the right and below, it is moved back onto the screen.
    popover->Place(room.width() * 2, room.height() * 2);
    QCOMPARE(popover->geometry().right(), room.right());
    QCOMPARE(popover->geometry().bottom(), room.bottom());
    popover->close();
  }
};

VS_TEST(PopoverBaseTest)
#include "Popover_test.moc"
