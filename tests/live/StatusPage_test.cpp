// The Status page of the show editor window and the controller's own live windows: the rows by
// the controller's generation, the view each row shows, the warning marks from the status record,
// the row buttons opening one window of each kind, and every view ending its updates as it leaves.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "LiveViewTestSupport.h"
#include "LiveWindows.h"
#include "RecordingPresenter.h"
#include "ScopedInstall.h"
#include "StatusEditorPanel.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperListBox.h"
#include "panels/EditorPanelView.h"
#include "transport/VSHTTPSocket.h"
#include "views/CPUInfoViewPanel.h"
#include "views/ClockViewPanel.h"
#include "views/LogViewPanel.h"
#include "views/StatusViewPanel.h"
#include "views/TimecodeViewPanel.h"
#include "views/VariableViewPanel.h"

namespace {
// The windows the controller asks for, made as the application makes them.
class StatusPageWindows : public LiveWindowFactory {
 public:
  LiveWindow* MakeLiveWindow(LiveWindowKind kind, Vestro* vestro) override {
    LiveViewWindow* window = LiveWindows::Make(kind, vestro);
    if (window) made << window;
    return window;
  }
  QList<QPointer<LiveViewWindow>> made;
};

std::unique_ptr<StatusEditorPanel> OpenPage(Vestro* vestro) {
  auto page = std::make_unique<StatusEditorPanel>();
  page->setVestro(vestro);
  page->setVisible(false);
  page->EmbedWithin(nullptr);
  page->resize(800, 600);
  page->setVisible(true);
  page->show();
  page->NotifyPanelDidBecomeActive();
  return page;
}

QStringList RowNames(SuperListBox* list) {
  QStringList names;
  for (qint64 row = 0; row < list->RowCount(); ++row) names << list->CellText(row, 0);
  return names;
}
}  // namespace

class StatusPageTest : public QObject {
  Q_OBJECT
  LiveController mController;

 private slots:
  void initTestCase() { QVERIFY(mController.Start()); }
  void init() { mController.peer.Clear(); }

  void rowsByGeneration_data() {
    QTest::addColumn<qint64>("model");
    QTest::addColumn<QStringList>("rows");
    const QStringList head = {"-Status", "  Front Panel", "  System Clock", "  Timecode", "  Variables",
                              "-",       "-Diagnostics",  "  CPU Info"};
    QTest::newRow("generation 2") << qint64(100) << head + QStringList{"  System Log"};
    QTest::newRow("generation 3") << qint64(0x2001) << head + QStringList{"  I/O Modules", "  System Log"};
  }
  void rowsByGeneration() {
    QFETCH(qint64, model);
    mController.vestro->model = model;
    auto page = OpenPage(mController.vestro.get());
    QTEST(RowNames(page->SourceListBox()), "rows");
    // Nothing is chosen yet: no view, and the page says what to do.
    QVERIFY(!page->currentPanel());
    QVERIFY(!page->EditorPanel()->currentPanel());
    QCOMPARE(page->EditorPanel()->nothingChosenText(),
             QStringLiteral("No view chosen.\nChoose a view in the list at the left to see the controller's status."));
    mController.vestro->model = 100;
  }

  // Each row shows a new view of its kind; leaving the page ends the view's polling.
  void rowsShowTheirViews_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("viewClass");
    QTest::newRow("front panel") << "Front Panel"
                                 << "StatusViewPanel";
    QTest::newRow("clock") << "System Clock"
                           << "ClockViewPanel";
    QTest::newRow("timecode") << "Timecode"
                              << "TimecodeViewPanel";
    QTest::newRow("variables") << "Variables"
                               << "VariableViewPanel";
    QTest::newRow("cpu") << "CPU Info"
                         << "CPUInfoViewPanel";
    QTest::newRow("log") << "System Log"
                         << "LogViewPanel";
  }
  void rowsShowTheirViews() {
    QFETCH(QString, row);
    auto page = OpenPage(mController.vestro.get());
    page->ShowPanelByName(row.toUpper());
    QVERIFY(page->currentPanel());
    QTEST(QString::fromLatin1(page->currentPanel()->metaObject()->className()), "viewClass");
    QCOMPARE(page->EditorPanel()->currentPanel(), page->currentPanel());
    QCOMPARE(page->SourceListBox()->GetSelectedItemName().trimmed(), row);
    QCOMPARE(page->lastPanelName(), row.toUpper());
    QCOMPARE(page->currentPanel()->vestro(), mController.vestro.get());
    VSEditorPanel* first = page->currentPanel();
    page->ShowPanelByName(row);
    QVERIFY(page->currentPanel() != first);
    page->NotifyPanelWillBecomeInactive();
  }

  // The page is freed while "Clear System Log" is asked (the controller switched its running show
  // and the window left its Status page): the yes reaches nothing, and no reset is sent.
  void logResetAskedWhileThePageGoes() {
    RecordingPresenter presenter(DialogPresenter::Button::Action);
    auto page = OpenPage(mController.vestro.get());
    page->ShowPanelByName(QStringLiteral("System Log"));
    auto* log = qobject_cast<LogViewPanel*>(page->currentPanel());
    QVERIFY(log);
    presenter.during = [&page] { page.reset(); };
    log->ResetButton()->click();
    QCOMPARE(presenter.messages(), QStringList{QStringLiteral("Are you sure you want to clear the system log?")});
    QVERIFY(!page);
    // A request holds its connection until answered, and the peer prints each request before it
    // answers: once none is held, every request sent has been printed.
    QTRY_VERIFY_WITH_TIMEOUT(mController.vestro->findChildren<VSHTTPSocket*>().isEmpty(), 10000);
    QCOMPARE(mController.Printed(QStringLiteral("EXE")), QStringList());
  }

  void leavingStopsTheClock() {
    auto page = OpenPage(mController.vestro.get());
    page->ShowPanelByName(QStringLiteral("System Clock"));
    auto* clock = qobject_cast<ClockViewPanel*>(page->currentPanel());
    QVERIFY(clock);
    QVERIFY(clock->timer()->isActive());
    QVERIFY(mController.peer.WaitFor(QStringLiteral("GET req=ts")));
    page->NotifyPanelWillBecomeInactive();
    QVERIFY(!clock->timer()->isActive());
    // An unknown name empties the view and is remembered all the same.
    page->ShowPanelByName(QStringLiteral("Nothing"));
    QVERIFY(!page->currentPanel());
    QCOMPARE(page->lastPanelName(), QStringLiteral("Nothing"));
  }

  void warningMarks() {
    auto page = OpenPage(mController.vestro.get());
    SuperListBox* list = page->SourceListBox();
    const qint64 cpu = list->FindRowByName(QStringLiteral("CPU Info"), 0);
    const qint64 log = list->FindRowByName(QStringLiteral("System Log"), 0);
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 0 1 0xFFE 0")));
    QTRY_COMPARE(list->BadgeList(cpu).size(), 1);
    QCOMPARE(list->BadgeList(log).size(), 1);
    // Each mark's tool tip says what it means.
    QCOMPARE(list->CellValue(cpu, 0, Qt::ToolTipRole).toString(),
             QStringLiteral("A process the controller should run is not running."));
    QCOMPARE(list->CellValue(log, 0, Qt::ToolTipRole).toString(),
             QStringLiteral("The controller's message indicator is set: its system log holds messages."));
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 0 1 0xFFE 0")));
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 0 0 0x1F 0x1F")));
    QTRY_COMPARE(list->BadgeList(cpu).size(), 0);
    QCOMPARE(list->BadgeList(log).size(), 0);
    QVERIFY(list->CellValue(cpu, 0, Qt::ToolTipRole).toString().isEmpty());
    QVERIFY(list->CellValue(log, 0, Qt::ToolTipRole).toString().isEmpty());
    // A status record without its whole layout changes nothing.
    QVERIFY(mController.peer.Command(QStringLiteral("hex 535441540000001400000000FFFF0000")));
    // Records come in order: once a later one marks the log alone, the short one has been read.
    const QString logOnly = QStringLiteral("push STATUS 0x1001 0 0 1 0x1F 0x1F");
    const auto marked = [&](SuperListBox* marks) {
      return marks->BadgeList(log).size() == 1 && marks->BadgeList(cpu).size() == 0;
    };
    QVERIFY(mController.peer.Command(logOnly));
    QTRY_VERIFY(marked(list));
    // After the page closed, records reach it no more: a page opened after the record hears the
    // next one, so the record has come by then.
    page->close();
    QVERIFY(mController.peer.Command(QStringLiteral("push STATUS 0x1001 0 0 1 0xFFE 0")));
    auto later = OpenPage(mController.vestro.get());
    QVERIFY(mController.peer.Command(logOnly));
    QTRY_VERIFY(marked(later->SourceListBox()));
    QCOMPARE(list->BadgeList(cpu).size(), 0);
  }

  // The I/O module view comes from its own library; until it does, the row says so.
  void ioModulesSeam() {
    mController.vestro->model = 0x2001;
    auto page = OpenPage(mController.vestro.get());
    page->ShowPanelByName(QStringLiteral("I/O Modules"));
    QVERIFY(page->currentPanel());
    QVERIFY(page->currentPanel()->findChild<QLabel*>()->text().contains(QLatin1String("not available")));
    int made = 0;
    StatusEditorPanel::SetIOModulesMaker([&](EditorWindow*) {
      ++made;
      return new VSEditorPanel;
    });
    page->ShowPanelByName(QStringLiteral("I/O Modules"));
    QCOMPARE(made, 1);
    StatusEditorPanel::SetIOModulesMaker({});
    mController.vestro->model = 100;
  }

  // A keyboard user opens a row's window as a mouse does: the row chosen by the arrow keys, then
  // Space.
  void rowButtonPressedFromTheKeyboard() {
    StatusPageWindows factory;
    ScopedInstall<LiveWindowFactory> installed(&factory);
    auto page = OpenPage(mController.vestro.get());
    SuperListBox* list = page->SourceListBox();
    const qint64 log = list->FindRowByName(QStringLiteral("System Log"), 0);
    QVERIFY(log >= 0);
    list->setFocus();
    for (qint64 n = 0; n < list->RowCount() && list->selectedRow() != log; ++n) QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->selectedRow(), log);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(factory.made.size(), 1);
    QVERIFY2(factory.made[0]->window()->windowTitle().startsWith(QLatin1String("System Log")),
             qPrintable(factory.made[0]->window()->windowTitle()));
    QPointer<LiveViewWindow> window = factory.made[0];
    window->window()->close();
    QTRY_VERIFY(!window);
  }

  void rowButtonsOpenOneWindowEach() {
    StatusPageWindows factory;
    ScopedInstall<LiveWindowFactory> installed(&factory);
    auto page = OpenPage(mController.vestro.get());
    SuperListBox* list = page->SourceListBox();
    const auto press = [&](const char* row) { emit list->ButtonAction(list->FindRowByName(QLatin1String(row), 0)); };
    press("CPU Info");
    press("CPU Info");
    QCOMPARE(factory.made.size(), 1);
    QPointer<LiveViewWindow> window = factory.made[0];
    QCOMPARE(window->window()->windowTitle(), QStringLiteral("CPU Info (Main Stage)"));
    auto* cpu = qobject_cast<CPUInfoViewPanel*>(window->panel());
    QVERIFY(cpu && cpu->timer()->isActive());
    QVERIFY(mController.peer.WaitFor(QStringLiteral("GET req=cpu")));
    // The page's own view is not touched by the button.
    QVERIFY(!page->currentPanel());
    for (const char* row : {"Front Panel", "System Clock", "Timecode", "Variables", "System Log"}) press(row);
    QCOMPARE(factory.made.size(), 6);
    QStringList titles;
    for (const auto& made : factory.made) titles << made->window()->windowTitle();
    QCOMPARE(titles, QStringList({"CPU Info (Main Stage)", "Front Panel (Main Stage)", "System Clock (Main Stage)",
                                  "Timecode (Main Stage)", "Variables (Main Stage)", "System Log (Main Stage)"}));
    // Closing stops the view first; the next press makes a new window.
    window->window()->close();
    QVERIFY(!cpu->timer()->isActive());
    QTRY_VERIFY(!window);
    press("CPU Info");
    QCOMPARE(factory.made.size(), 7);
    for (const auto& made : factory.made)
      if (made) made->window()->close();
    QTRY_VERIFY(std::none_of(factory.made.begin(), factory.made.end(), [](const auto& w) { return !w.isNull(); }));
  }

  // The timecode window keeps one size and the CPU window has its largest; with a larger font both
  // are at least what their view needs.
  void windowSizeBounds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QSize>("most");
    QTest::newRow("timecode") << int(LiveWindowKind::Timecode) << QSize(468, 159) << QSize(468, 159);
    QTest::newRow("cpu info") << int(LiveWindowKind::CPUInfo) << QSize(400, 160) << QSize(620, 520);
  }
  void windowSizeBounds() {
    QFETCH(int, kind);
    QFETCH(QSize, least);
    QFETCH(QSize, most);
    for (const qreal points : {10.0, 16.0}) {
      const WindowFit::ScopedFontSize font(points);
      std::unique_ptr<LiveViewWindow> made(LiveWindows::Make(LiveWindowKind(kind), nullptr));
      made->ShowPanel();
      made->Show();
      QCoreApplication::processEvents();
      QWidget* window = made->window();
      const QSize needed = window->minimumSizeHint();
      QCOMPARE(window->minimumSize(), least.expandedTo(needed));
      QCOMPARE(window->maximumSize(), most.expandedTo(least.expandedTo(needed)));
      QVERIFY(window->width() >= needed.width() && window->height() >= needed.height());
    }
  }
};
VS_TEST(StatusPageTest)

#include "StatusPage_test.moc"
