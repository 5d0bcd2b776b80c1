// Every popover behaves alike: frameless, never blocking its window, titled after what it edits,
// and closed by Escape from wherever its focus is.
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <functional>

#include "EventLoopWait.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "popovers/ColorPropertyWindow.h"
#include "popovers/VSDateWindow.h"
#include "popovers/VSFadeWindow.h"
#include "popovers/VSHeaderWindow.h"
#include "popovers/VSHourlyScheduleWindow.h"
#include "popovers/VSKeycapString.h"
#include "popovers/VSKeycapWindow.h"
#include "popovers/VSScriptWindow.h"

namespace {
using PopoverMannersMaker = std::function<QWidget*(QWidget* anchor)>;
}
Q_DECLARE_METATYPE(PopoverMannersMaker)

class PopoverMannersTest : public QObject {
  Q_OBJECT

 private slots:
  void escapeAndTitle_data() {
    QTest::addColumn<PopoverMannersMaker>("make");
    QTest::addColumn<QString>("title");
    QTest::newRow("fade") << PopoverMannersMaker([](QWidget* anchor) {
      return new VSFadeWindow(anchor, ResourceExtensions::FadeTimes());
    }) << "Fade Times";
    QTest::newRow("date") << PopoverMannersMaker([](QWidget* anchor) { return new VSDateWindow(anchor, 0, 380); })
                          << "Date";
    QTest::newRow("header") << PopoverMannersMaker([](QWidget* anchor) { return new VSHeaderWindow(anchor, 1026); })
                            << "Header";
    QTest::newRow("hourly") << PopoverMannersMaker([](QWidget* anchor) {
      return new VSHourlyScheduleWindow(anchor, {90});
    }) << "Hourly Schedule";
    QTest::newRow("keycap") << PopoverMannersMaker([](QWidget* anchor) {
      auto keycap = std::make_shared<VSKeycapString>();
      keycap->setStr(QStringLiteral("Play"));
      return new VSKeycapWindow(anchor, keycap);
    }) << "Keycap";
    QTest::newRow("script") << PopoverMannersMaker([](QWidget* anchor) {
      return new VSScriptWindow(anchor, QStringLiteral("GO 1"), false, 0, 0, -1, -1, false, QVariant());
    }) << "Script";
    QTest::newRow("indicator colours") << PopoverMannersMaker([](QWidget* anchor) {
      auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x00FF0000u, 0xFF000000u});
      return new ColorPropertyWindow(anchor, {QStringLiteral("On"), QStringLiteral("Off")}, colours, {0, 1}, true,
                                     false);
    }) << "Indicator Colors";
  }
  void escapeAndTitle() {
    QFETCH(PopoverMannersMaker, make);
    PopoverTest::ManualCloseTrigger trigger;
    QWidget window;
    window.resize(400, 300);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(20, 20, 100, 20);
    window.show();
    QPointer<QWidget> popover = make(anchor);
    popover->show();
    popover->activateWindow();
    QVERIFY(EventLoopWait::WindowExposed(popover));
    QTEST(popover->windowTitle(), "title");
    QVERIFY(popover->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(popover->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QWidget* focus = popover->focusWidget() ? popover->focusWidget() : popover.data();
    QTest::keyClick(focus, Qt::Key_Escape);
    QVERIFY(EventLoopWait::Until([&] { return !popover || !popover->isVisible(); }, 2000));
  }
};
VS_TEST(PopoverMannersTest)
#include "PopoverManners_test.moc"
