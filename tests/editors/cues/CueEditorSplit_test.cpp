// The cue stack editor's two layouts around its splitter, on their own: where the list and the
// details lie, where the splitter stands and what it keeps in the preferences.
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "CueCapturePanel.h"
#include "CueColumnWidths.h"
#include "CueEditorLayout.h"
#include "CuesEditorPanel.h"
#include "EventLoopWait.h"
#include "PreferencesModule.h"
#include "ScrollContainer.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "lists/VSResourceListBox.h"
#include "splitter/SmartSplitter.h"

namespace {
// Drags the divider right of `column` by `by` px, as a user's mouse does.
void DragDivider(SuperListBox& list, int column, int by) {
  QWidget* header = list.header()->viewport();
  const int divider = list.header()->sectionViewportPosition(column + 1) - 1;
  const int middle = list.header()->height() / 2;
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider, middle));
  QTest::mouseMove(header, QPoint(divider + by / 2, middle));
  QTest::mouseMove(header, QPoint(divider + by, middle));
  QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(divider + by, middle));
}

QRect InPanel(const QWidget& panel, const QWidget& control) {
  return QRect(control.mapTo(&panel, QPoint(0, 0)), control.size());
}

// The list lies before the splitter and the details after it, along the layout's axis.
void CheckSides(const CuesEditorPanel& panel, bool tall) {
  const QRect bar = InPanel(panel, *panel.Splitter());
  const QRect list = InPanel(panel, *panel.ObjectList());
  const QRect tabs = InPanel(panel, *panel.TabButtons());
  const QRect details = InPanel(panel, *panel.ScrollView());
  // Turning the bar once hid the list side for good.
  QVERIFY(panel.ObjectList()->isVisible());
  QVERIFY(panel.TabButtons()->isVisible());
  QVERIFY(list.isValid());
  if (tall) {
    QVERIFY(bar.height() > bar.width());
    QVERIFY(list.right() < bar.left());
    QVERIFY(tabs.left() > bar.right());
    QVERIFY(details.left() > bar.right());
    QVERIFY(details.right() < panel.width());
  } else {
    QVERIFY(bar.width() > bar.height());
    QVERIFY(list.bottom() < bar.top());
    QVERIFY(tabs.top() > bar.bottom());
    QVERIFY(details.top() > tabs.top());
    QVERIFY(details.bottom() < panel.ApplyButton()->y());
  }
}
}  // namespace

class CueEditorSplitTest : public QObject {
  Q_OBJECT
  static constexpr int kFromTheRight = -2;
 private slots:
  void init() {
    PreferencesModule::Initialize(QStringLiteral("VestroStudioCueSplitTest"));
    PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
    prefs->SetIntegerValue(QStringLiteral("CueListOrientation"), 0);
    for (const char* key : {"CueListSplitterTall", "CueListSplitterWide"})
      prefs->SetIntegerValue(QLatin1String(key), -1);
  }

  // The stored layout and splitter place, or the middle when none is stored; kept within the
  // room the list and the details need, the details keeping the Capture form's room from the start
  // (kFromTheRight: the bar stops that far from the right).
  void storedLayout_data() {
    QTest::addColumn<bool>("tall");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");
    // The panel is 1000 by 600; the area around the splitter leaves room for Apply and Revert.
    QTest::newRow("tall, the middle") << true << -1 << 500;
    QTest::newRow("tall, stored") << true << 400 << 400;
    QTest::newRow("tall, stored too far right") << true << 950 << kFromTheRight;
    QTest::newRow("wide, stored") << false << 200 << 200;
    QTest::newRow("wide, stored in the detail's room") << false << 590 << -1;
  }
  void storedLayout() {
    QFETCH(bool, tall);
    QFETCH(int, stored);
    QFETCH(int, expected);
    PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
    prefs->SetIntegerValue(QStringLiteral("CueListOrientation"), tall ? 0 : 1);
    prefs->SetIntegerValue(tall ? QStringLiteral("CueListSplitterTall") : QStringLiteral("CueListSplitterWide"),
                           stored);
    CuesEditorPanel panel(true);
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QCOMPARE(panel.tallLayout(), tall);
    CheckSides(panel, tall);
    const QRect bar = InPanel(panel, *panel.Splitter());
    if (expected == kFromTheRight) {
      const int details = panel.ScrollView()->minimumSizeHint().width();
      QVERIFY(details > CueCapturePanel::LeastWidth(true));
      expected = 1000 - 12 - std::max(CueEditorLayout::kMinDetailWidth, CueEditorLayout::kSplitterThickness + details);
    }
    if (expected >= 0) {
      QCOMPARE(int(panel.Splitter()->position()), expected);
      QCOMPARE(tall ? bar.left() : bar.top(), expected);
    } else {
      // Too far down: the bar stops where the tabs still show above Apply and Revert.
      QVERIFY(bar.top() < stored);
      QVERIFY(InPanel(panel, *panel.TabButtons()).bottom() < panel.ApplyButton()->y());
    }
  }

  // The layout button turns the editor, stores the choice and puts the splitter where the other
  // layout keeps it; growing the panel leaves a stored place where it is.
  void switchingLayouts() {
    PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
    prefs->SetIntegerValue(QStringLiteral("CueListSplitterWide"), 180);
    CuesEditorPanel panel(true);
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QVERIFY(panel.tallLayout());
    emit panel.OrientationButton()->Action();
    QVERIFY(!panel.tallLayout());
    QCOMPARE(prefs->IntegerValue(QStringLiteral("CueListOrientation"), -1), qint64(1));
    CheckSides(panel, false);
    QCOMPARE(int(panel.Splitter()->position()), 180);
    panel.resize(1200, 800);
    QTRY_COMPARE(panel.ScrollView()->width(), 1200 - 2 * 12);
    QCOMPARE(int(panel.Splitter()->position()), 180);
    CheckSides(panel, false);
    emit panel.OrientationButton()->Action();
    QVERIFY(panel.tallLayout());
    QCOMPARE(prefs->IntegerValue(QStringLiteral("CueListOrientation"), -1), qint64(0));
    CheckSides(panel, true);
    QCOMPARE(int(panel.Splitter()->position()), 600);
  }

  // Too narrow for the list's columns beside the details, the tall layout gives way to the wide
  // one, whose list shows every column without scrolling sideways; the choice stays stored, the
  // layout button (which could change nothing) is off, and the tall layout comes back with the room.
  void tallGivesWayWhereNarrow() {
    CuesEditorPanel panel(true);
    panel.resize(1200, 600);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QTRY_VERIFY(panel.tallLayout());
    QVERIFY(panel.OrientationButton()->isEnabled());
    CheckSides(panel, true);
    QCOMPARE(panel.ObjectList()->horizontalScrollBar()->maximum(), 0);
    panel.resize(600, 600);
    QTRY_VERIFY(!panel.tallLayout());
    CheckSides(panel, false);
    QVERIFY(!panel.OrientationButton()->isEnabled());
    QTRY_COMPARE(panel.ObjectList()->width(), 600 - 2 * 12);
    QCOMPARE(panel.ObjectList()->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(PreferencesModule::Preferences()->IntegerValue(QStringLiteral("CueListOrientation"), -1), qint64(0));
    panel.resize(1200, 600);
    QTRY_VERIFY(panel.tallLayout());
    CheckSides(panel, true);
    QVERIFY(panel.OrientationButton()->isEnabled());
    QCOMPARE(panel.ObjectList()->horizontalScrollBar()->maximum(), 0);
  }

  // The live column shows while the show is live, whichever layout the list is in: a layout
  // change, by the window's width or by the button, leaves it as it was, though the widths the
  // other layout stored say otherwise.
  void liveColumnOutlivesALayoutChange_data() {
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("byButton");
    for (const bool live : {false, true})
      for (const bool byButton : {false, true})
        QTest::newRow(
            qPrintable(QStringLiteral("%1, %2").arg(live ? "shown" : "hidden", byButton ? "button" : "narrowed")))
            << live << byButton;
  }
  void liveColumnOutlivesALayoutChange() {
    QFETCH(bool, live);
    QFETCH(bool, byButton);
    PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
    prefs->SetStringValue(QStringLiteral("CueListColumnsTall"), QStringLiteral("30, 64, 1*, 64, 48, 64"));
    prefs->SetStringValue(QStringLiteral("CueListColumnsWide"),
                          live ? QStringLiteral("0, 64, 1*, 64, 48, 64") : QStringLiteral("30, 64, 1*, 64, 48, 64"));
    CuesEditorPanel panel(true);
    panel.resize(1200, 600);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QTRY_VERIFY(panel.tallLayout());
    if (!live) panel.ShowLiveColumn(false);
    QCOMPARE(panel.liveColumnVisible(), live);
    if (byButton)
      QTest::mouseClick(panel.OrientationButton(), Qt::LeftButton);
    else
      panel.resize(600, 600);
    QTRY_VERIFY(!panel.tallLayout());
    QCOMPARE(panel.liveColumnVisible(), live);
    if (byButton)
      QTest::mouseClick(panel.OrientationButton(), Qt::LeftButton);
    else
      panel.resize(1200, 600);
    QTRY_VERIFY(panel.tallLayout());
    QCOMPARE(panel.liveColumnVisible(), live);
  }

  // The live column's divider, dragged with the mouse, holds its width through all that sets the
  // widths again on this page: another divider dragged, the column hidden and shown again as the
  // show stops being live and goes live again (also across a restart, the preferences written and
  // read back in between), the other layout and back, the page opened again.
  void draggedLiveColumnKeepsItsWidth_data() {
    QTest::addColumn<QString>("then");
    for (const char* then : {"nothing more", "another divider dragged", "hidden and shown again",
                             "hidden, shown after a restart", "the other layout and back", "the page opened again"})
      QTest::newRow(then) << QString::fromLatin1(then);
  }
  void draggedLiveColumnKeepsItsWidth() {
    QFETCH(QString, then);
    PreferencesModule::Preferences()->SetStringValue(QStringLiteral("CueListColumnsTall"), CueColumnWidths::kDefault);
    auto panel = std::make_unique<CuesEditorPanel>(true);
    const auto open = [&] {
      panel->resize(1200, 600);
      panel->show();
      return EventLoopWait::WindowExposed(panel.get()) && EventLoopWait::Until([&] { return panel->tallLayout(); });
    };
    QVERIFY(open());
    constexpr int by = 26;
    const int live = panel->ObjectList()->columnWidth(0);
    DragDivider(*panel->ObjectList(), 0, by);
    QCOMPARE(panel->ObjectList()->columnWidth(0), live + by);
    if (then == QLatin1String("another divider dragged")) {
      DragDivider(*panel->ObjectList(), 1, 20);
    } else if (then == QLatin1String("hidden and shown again")) {
      panel->ShowLiveColumn(false);
      QVERIFY(!panel->liveColumnVisible());
      panel->ShowLiveColumn(true);
    } else if (then == QLatin1String("hidden, shown after a restart")) {
      panel->ShowLiveColumn(false);
      panel.reset();
      // The preferences written to a folder of the test's own and read back into a new store.
      QTemporaryDir config;
      const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
      const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
      const auto restore = qScopeGuard([&] {
        if (wasSet)
          qputenv("XDG_CONFIG_HOME", previous);
        else
          qunsetenv("XDG_CONFIG_HOME");
      });
      qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
      // The store keeps what it holds and takes the folder's file, none there yet, to write.
      QVERIFY(!PreferencesModule::Preferences()->Load());
      QVERIFY(PreferencesModule::Preferences()->Save());
      QVERIFY(QFile::exists(config.filePath(QStringLiteral("VestroStudioCueSplitTest/VestroStudioCueSplitTest.pref"))));
      PreferencesModule::Initialize(QStringLiteral("VestroStudioCueSplitTest"));
      QVERIFY(PreferencesModule::Preferences()->Load());
      panel = std::make_unique<CuesEditorPanel>(true);
      QVERIFY(open());
      QVERIFY(!panel->liveColumnVisible());
      panel->ShowLiveColumn(true);
    } else if (then == QLatin1String("the other layout and back")) {
      QTest::mouseClick(panel->OrientationButton(), Qt::LeftButton);
      QVERIFY(!panel->tallLayout());
      QTest::mouseClick(panel->OrientationButton(), Qt::LeftButton);
      QVERIFY(panel->tallLayout());
    } else if (then == QLatin1String("the page opened again")) {
      panel = std::make_unique<CuesEditorPanel>(true);
      QVERIFY(open());
    }
    // What the change set under way has come too (the layout fitted again, the widths shared).
    QVERIFY(EventLoopWait::PostedHandled());
    QCOMPARE(panel->ObjectList()->columnWidth(0), live + by);
    QVERIFY(panel->liveColumnVisible());
  }

  // Each layout keeps its own live column width: dragged in one while the show is live, the column
  // hidden and shown again in the other shows there as the other had it, and back in the first
  // as it was dragged.
  void liveColumnWidthKeptForEachLayout_data() {
    QTest::addColumn<bool>("draggedTall");
    QTest::newRow("dragged in the tall layout") << true;
    QTest::newRow("dragged in the wide layout") << false;
  }
  void liveColumnWidthKeptForEachLayout() {
    QFETCH(bool, draggedTall);
    PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
    for (const char* key : {"CueListColumnsTall", "CueListColumnsWide"})
      prefs->SetStringValue(QLatin1String(key), CueColumnWidths::kDefault);
    CuesEditorPanel panel(true);
    panel.resize(1200, 600);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QTRY_VERIFY(panel.tallLayout());
    const auto switchLayout = [&] {
      const bool tall = panel.tallLayout();
      QTest::mouseClick(panel.OrientationButton(), Qt::LeftButton);
      return panel.tallLayout() != tall && EventLoopWait::PostedHandled();
    };
    if (!draggedTall) QVERIFY(switchLayout());
    QCOMPARE(panel.tallLayout(), draggedTall);
    const int usual = panel.ObjectList()->columnWidth(0);
    constexpr int by = 26;
    DragDivider(*panel.ObjectList(), 0, by);
    QCOMPARE(panel.ObjectList()->columnWidth(0), usual + by);
    // The show stops being live, the other layout comes, the show goes live again.
    panel.ShowLiveColumn(false);
    QVERIFY(switchLayout());
    panel.ShowLiveColumn(true);
    QVERIFY(EventLoopWait::PostedHandled());
    QVERIFY(panel.liveColumnVisible());
    QCOMPARE(panel.ObjectList()->columnWidth(0), usual);
    QVERIFY(switchLayout());
    QCOMPARE(panel.tallLayout(), draggedTall);
    QCOMPARE(panel.ObjectList()->columnWidth(0), usual + by);
  }

  // A dragged bar takes the list's side along and is stored under the layout's key.
  void draggedSplitterIsStored() {
    CuesEditorPanel panel(true);
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    SmartSplitter* bar = panel.Splitter();
    QCOMPARE(int(bar->position()), 500);
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QMouseEvent drag(QEvent::MouseMove, QPointF(grip - QPoint(100, 0)),
                     bar->mapToGlobal(QPointF(grip - QPoint(100, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drag);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip - QPoint(100, 0));
    QCOMPARE(int(bar->position()), 400);
    QCOMPARE(PreferencesModule::Preferences()->IntegerValue(QStringLiteral("CueListSplitterTall"), -1), qint64(400));
    CheckSides(panel, true);
    QCOMPARE(InPanel(panel, *panel.ObjectList()).right(), 400 - 1);
    // The dragged place outlives a resize.
    panel.resize(1100, 600);
    QTRY_COMPARE(panel.ScrollView()->width(), 1100 - 12 - 410);
    QCOMPARE(int(bar->position()), 400);
  }
};
VS_TEST(CueEditorSplitTest)
#include "CueEditorSplit_test.moc"
