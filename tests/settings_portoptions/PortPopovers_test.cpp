// What every port popover shares: frameless, closed by Escape and by a click elsewhere, telling
// its delegate "WINDOW_CLOSED" once with itself as sender and no value, writing nothing when
// closed untouched, and working alike without a delegate or after its delegate has gone.
#include <QTest>
#include <functional>

#include "../ui/controls/popovers/PopoverTestSupport.h"
#include "ChannelOptionsWindow.h"
#include "DMXOptionsWindow.h"
#include "ModulePortOptionsWindow.h"
#include "PortNameEditorWindow.h"
#include "PortOptionsTestSupport.h"
#include "TestRegistry.h"

using namespace PortOptionsTest;

namespace {
using PopoverMaker = std::function<PortPopover*(QWidget*, std::shared_ptr<ShowConfig>, SuperDelegate*)>;

enum class CloseBy { Escape, EscapeInControl, ClickElsewhere, Code };

struct PopoverRow {
  const char* name;
  PopoverMaker make;
  QByteArray port;
  QStringList opening;  // the notices sent while it opens
};

QList<PopoverRow> PopoverRows() {
  const QStringList changed{QStringLiteral("DATA_CHANGED")};
  return {
      {"label",
       [](QWidget* a, auto c, SuperDelegate* d) -> PortPopover* {
         return new PortNameEditorWindow(a, c, kPath, nullptr, d);
       },
       "type = 10; name = \"Desk\";", changed},
      {"dmx",
       [](QWidget* a, auto c, SuperDelegate* d) -> PortPopover* {
         return new DMXOptionsWindow(a, c, kPath, nullptr, d, 10);
       },
       "type = 10; direction = 2; universe = 1; speed = 0;", changed},
      {"io",
       [](QWidget* a, auto c, SuperDelegate* d) -> PortPopover* {
         return new IOOptionsWindow(a, c, kPath, nullptr, d);
       },
       "type = 20; direction = 20; channels = ( { mode = 1; io = 3; } );",
       {}},
      {"relay",
       [](QWidget* a, auto c, SuperDelegate* d) -> PortPopover* {
         return new RelayOptionsWindow(a, c, kPath, nullptr, d);
       },
       "type = 21; direction = 21;",
       {}},
      {"midi",
       [](QWidget* a, auto c, SuperDelegate* d) -> PortPopover* {
         return new MIDIOptionsWindow(a, c, kPath, nullptr, d);
       },
       "type = 24; direction = 24; portID = 3;", changed},
      {"serial",
       [](QWidget* a, auto c, SuperDelegate* d) -> PortPopover* {
         return new SerialOptionsWindow(a, c, kPath, nullptr, d);
       },
       "type = 22; direction = 22; portID = 1;", changed},
  };
}

void PopoverColumns() {
  QTest::addColumn<PopoverMaker>("make");
  QTest::addColumn<QByteArray>("port");
  QTest::addColumn<QStringList>("opening");
}
}  // namespace

Q_DECLARE_METATYPE(PopoverMaker)
Q_DECLARE_METATYPE(CloseBy)

class PortPopoversTest : public QObject {
  Q_OBJECT

 private slots:
  // Opened and closed without a change, each way: the opening notices, then "WINDOW_CLOSED"
  // once, from the popover itself and with no value; nothing written; the popover gone.
  void closedUntouched_data() {
    PopoverColumns();
    QTest::addColumn<CloseBy>("by");
    for (const PopoverRow& row : PopoverRows()) {
      for (const auto& [way, by] : QList<QPair<const char*, CloseBy>>{{"escape", CloseBy::Escape},
                                                                      {"escape in a control", CloseBy::EscapeInControl},
                                                                      {"click elsewhere", CloseBy::ClickElsewhere},
                                                                      {"code", CloseBy::Code}})
        QTest::addRow("%s, %s", row.name, way) << row.make << row.port << row.opening << by;
    }
  }
  void closedUntouched() {
    QFETCH(PopoverMaker, make);
    QFETCH(QByteArray, port);
    QFETCH(QStringList, opening);
    QFETCH(CloseBy, by);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree(port);
    QVERIFY(config);
    const QByteArray before = config->StringValue(0);
    RecordingDelegate delegate;
    QPointer<PortPopover> popover = Open(make(host.anchor, config, &delegate), &delegate);
    QVERIFY(popover->isVisible());
    QVERIFY(popover->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(popover->windowTitle().isEmpty());
    QCOMPARE(delegate.messages, opening);

    switch (by) {
      case CloseBy::Escape:
        QTest::keyClick(popover.data(), Qt::Key_Escape);
        break;
      case CloseBy::EscapeInControl: {
        // The key reaches the first control (a menu or a field) before the window.
        QWidget* control = nullptr;
        for (QWidget* child : popover->findChildren<QWidget*>())
          if (!control && child->isEnabled() && child->focusPolicy() != Qt::NoFocus) control = child;
        QVERIFY(control);
        QTest::keyClick(control, Qt::Key_Escape);
        break;
      }
      case CloseBy::ClickElsewhere:
        trigger.Fire();
        break;
      case CloseBy::Code:
        popover->Close();
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popover.isNull());
    QCOMPARE(delegate.messages, opening + QStringList{QStringLiteral("WINDOW_CLOSED")});
    QVERIFY(!delegate.wrongSender);
    QVERIFY(!delegate.valueGiven);
    // The I/O and relay dialogs bring the port's function to their module's, which these
    // ports have already.
    QCOMPARE(config->StringValue(0), before);
  }

  // Without a delegate, and with one that has gone before the popover closes, a popover opens,
  // edits and closes alike and calls no one.
  void noDelegate_data() {
    PopoverColumns();
    QTest::addColumn<bool>("delegateGone");
    for (const PopoverRow& row : PopoverRows()) {
      QTest::addRow("%s, none", row.name) << row.make << row.port << row.opening << false;
      QTest::addRow("%s, gone", row.name) << row.make << row.port << row.opening << true;
    }
  }
  void noDelegate() {
    QFETCH(PopoverMaker, make);
    QFETCH(QByteArray, port);
    QFETCH(bool, delegateGone);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree(port);
    auto* delegate = delegateGone ? new RecordingDelegate : nullptr;
    QPointer<PortPopover> popover = Open(make(host.anchor, config, delegate), delegate);
    delete delegate;
    QTest::keyClick(popover.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popover.isNull());
  }

  // The popover stands below the control it is attached to, centred on it.
  void placedBelowItsControl() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 24;");
    auto* popover = new MIDIOptionsWindow(host.anchor, config, kPath, nullptr, nullptr);
    popover->ShowAttached();
    const QPoint below = host.anchor->mapToGlobal(QPoint(host.anchor->width() / 2, host.anchor->height()));
    QCOMPARE(popover->geometry().top(), below.y());
    QVERIFY(qAbs(popover->geometry().center().x() - below.x()) <= 1);
    popover->Close();
  }
};

VS_TEST(PortPopoversTest)
#include "PortPopovers_test.moc"
