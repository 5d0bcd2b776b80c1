// The desktop session ends (log-out, shut-down: SIGTERM, or SIGHUP as its terminal goes) while an
// offline project's function holds code typed and not applied: nothing is asked, the program is
// ended, and the code is in the project's working folder, not packed into its file. The next
// start offers that folder back, and Recover opens the project from it, code and all. A store
// refused then is told to no one, and the end goes on at once. A page that would ask keeps no
// other window from handing its edits over. The session manager's request to keep the data
// hands the edits over in the same way, and the program goes on.
#include <csignal>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSessionManager>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>

#include "../app_editor/EditorTestSupport.h"
#include "App.h"
#include "EventLoopWait.h"
#include "LeaveDrivers.h"
#include "ProgramPanels.h"
#include "RecordingPresenter.h"
#include "SessionEnd.h"
#include "TestRegistry.h"
#include "VestroProjectArchiver.h"
#include "WorkingFolders.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"
#include "panels/VSEditorPanel.h"
#include "sourcelist/SourceList.h"

namespace {
QByteArray SessionEndRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SessionEndWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The project's window once the gate has opened it, shown, active and idle; none when it did not
// come.
ShowEditorWindow* SessionEndWindow(Vestro& project) {
  if (!EventLoopWait::Until([&] { return !project.editorWindows.isEmpty(); }, 20000)) return nullptr;
  auto* window = dynamic_cast<ShowEditorWindow*>(project.editorWindows.constFirst());
  if (!window) return nullptr;
  window->resize(1000, 900);
  window->show();
  QApplication::setActiveWindow(window);
  return EventLoopWait::Until([&] { return QApplication::activeWindow() == window; }, 5000) &&
                 EditorTest::WaitIdle(window)
             ? window
             : nullptr;
}

// A project of the show and the driver's files, packed into `name` in `work`.
QString SessionEndBundle(const QTemporaryDir& work, const QString& name, const LeaveDriver& driver) {
  const QString source = work.filePath(name + QStringLiteral(".source"));
  if (!SessionEndWrite(source + QStringLiteral("/show.cfg"), EditorTest::kShowConfig)) return QString();
  for (const auto& [path, bytes] : driver.files)
    if (!SessionEndWrite(source + u'/' + path, bytes)) return QString();
  const QString bundle = work.filePath(name + QStringLiteral(".vs2"));
  return VestroProjectArchiver::PackProject(source, bundle) ? bundle : QString();
}

// The page of the section list's item, once it shows.
VSEditorPanel* SessionEndPage(ShowEditorWindow& window, const QString& item) {
  const std::pair<QString, QString> names = LeaveDrivers::ItemAndParent(item);
  const QString& name = names.first;
  const QString& parent = names.second;
  if (!EventLoopWait::Until([&] { return window.SourceListControl()->ChildWithParent(name, parent) != nullptr; }, 10000))
    return nullptr;
  window.SelectItemByName(name, parent);
  VSEditorPanel* page = nullptr;
  (void)EventLoopWait::Until([&] { return !window.leavingSection() && (page = window.currentPanel()) != nullptr; },
                             10000);
  return page;
}
}  // namespace

class SessionEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ProgramPanels::RegisterAll(); }
  void cleanupTestCase() {
    for (const QString& panelClass : EditorPanelRegistry::Classes()) EditorPanelRegistry::Register(panelClass, nullptr);
  }

  void typedCodeIsKeptAndOfferedBack_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("refused");  // a folder stands where the function's file was: its store fails
    QTest::newRow("terminated") << SIGTERM << false;
    QTest::newRow("hung up") << SIGHUP << false;
    QTest::newRow("terminated, the store refused") << SIGTERM << true;
  }
  void typedCodeIsKeptAndOfferedBack() {
    QFETCH(int, signal);
    QFETCH(bool, refused);
    QTemporaryDir data;
    const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const auto dataBack = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataBefore); });
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    const LeaveDriver& functions = LeaveDrivers::Table().value(QStringLiteral("FunctionsEditorPanel"));
    QTemporaryDir work;
    const QString bundle = SessionEndBundle(work, QStringLiteral("Tour"), functions);
    QVERIFY(!bundle.isEmpty());
    const QByteArray bundleBefore = SessionEndRead(bundle);
    // The project as it is opened now and at the next start; they outlast the application object,
    // whose end frees the windows on them.
    std::unique_ptr<Vestro> project = EditorTest::Project(bundle);
    std::unique_ptr<Vestro> again = EditorTest::Project(bundle);
    std::unique_ptr<App> app = EditorTest::MakeApp();

    app->InvokeEditorWindow(project.get(), bundle);
    QPointer<ShowEditorWindow> window = SessionEndWindow(*project);
    QVERIFY(window);
    const QString folder = window->showPath;
    VSEditorPanel* page = SessionEndPage(*window, functions.item);
    QVERIFY(page && functions.ready(page) && functions.type(page));

    const QString stored = folder + u'/' + functions.file;
    if (refused) QVERIFY(QFile::remove(stored) && QDir().mkdir(stored));

    bool ended = false;
    {
      // Nothing is shown from the end on, until the program has gone (here: the object).
      const SessionEnd sessionEnd([&ended] { ended = true; });
      // The end waits for the refused store's answer, not for its time to run out.
      const int waitBefore = std::exchange(SessionEnd::KeepWaitMs(), 600000);
      const auto waitBack = qScopeGuard([waitBefore] { SessionEnd::KeepWaitMs() = waitBefore; });
      QVERIFY(::raise(signal) == 0);
      QVERIFY(EventLoopWait::Until([&] { return ended; }, 30000));
    }
    QCOMPARE(presenter.messages(), QStringList());
    QVERIFY(window && window->abandoned());
    QCOMPARE(SessionEndRead(bundle), bundleBefore);
    if (refused) {
      QVERIFY(QFileInfo(stored).isDir());
      delete window.data();
      return;
    }
    // Kept for the next start, not saved unasked.
    QVERIFY2(functions.holds(SessionEndRead(stored)), SessionEndRead(stored).constData());

    // The program's end lets go of the folder; the next start offers it, and Recover opens it.
    WorkingFolders::Release(folder);
    delete window.data();
    presenter.answers = {DialogPresenter::Button::Action};
    app->InvokeEditorWindow(again.get(), bundle);
    QPointer<ShowEditorWindow> recovered = SessionEndWindow(*again);
    QVERIFY(recovered);
    QCOMPARE(presenter.messages(), QStringList{"\"Tour.vs2\" has changes that were not saved."});
    QCOMPARE(recovered->showPath, folder);
    QVERIFY(recovered->isWindowModified());
    QVERIFY(functions.holds(SessionEndRead(stored)));
    EditorTest::Dismiss(recovered);
  }

  // Two offline windows as the session ends: the first's page holds a variable with no name yet,
  // whose refusal would ask (in a loop of its own until the user answers); the second's holds
  // typed code. Both hand their edits over and nothing is shown: the first keeps its page as
  // typed, the second's code is in its working folder.
  void aQuestionKeepsNoWindowFromHandingOver() {
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    bool ended = false;
    // A question shown waits for its answer, which no one gives before the program ends.
    presenter.during = [&ended] { (void)EventLoopWait::Until([&ended] { return ended; }, 20000); };
    const LeaveDriver& variables = LeaveDrivers::Table().value(QStringLiteral("VariablesEditorPanel"));
    const LeaveDriver& functions = LeaveDrivers::Table().value(QStringLiteral("FunctionsEditorPanel"));
    QTemporaryDir work;
    const QString asking = SessionEndBundle(work, QStringLiteral("Asking"), variables);
    const QString typed = SessionEndBundle(work, QStringLiteral("Typed"), functions);
    QVERIFY(!asking.isEmpty() && !typed.isEmpty());
    std::unique_ptr<Vestro> askingProject = EditorTest::Project(asking);
    std::unique_ptr<Vestro> typedProject = EditorTest::Project(typed);
    std::unique_ptr<App> app = EditorTest::MakeApp();

    app->InvokeEditorWindow(askingProject.get(), asking);
    QPointer<ShowEditorWindow> askingWindow = SessionEndWindow(*askingProject);
    QVERIFY(askingWindow);
    VSEditorPanel* named = SessionEndPage(*askingWindow, variables.item);
    QVERIFY(named && variables.ready(named) && variables.type(named) && variables.typeRefused(named));
    app->InvokeEditorWindow(typedProject.get(), typed);
    QPointer<ShowEditorWindow> typedWindow = SessionEndWindow(*typedProject);
    QVERIFY(typedWindow);
    VSEditorPanel* code = SessionEndPage(*typedWindow, functions.item);
    QVERIFY(code && functions.ready(code) && functions.type(code));
    const QString stored = typedWindow->showPath + u'/' + functions.file;
    const QByteArray askingBefore = SessionEndRead(asking);
    const QByteArray typedBefore = SessionEndRead(typed);

    const SessionEnd sessionEnd([&ended] { ended = true; });
    const int waitBefore = std::exchange(SessionEnd::KeepWaitMs(), 600000);
    const auto waitBack = qScopeGuard([waitBefore] { SessionEnd::KeepWaitMs() = waitBefore; });
    QVERIFY(::raise(SIGTERM) == 0);
    QVERIFY(EventLoopWait::Until([&] { return ended; }, 30000));
    QCOMPARE(presenter.messages(), QStringList());
    QVERIFY(askingWindow && askingWindow->abandoned() && typedWindow && typedWindow->abandoned());
    QVERIFY(variables.showsRefused(named));
    QVERIFY2(functions.holds(SessionEndRead(stored)), SessionEndRead(stored).constData());
    QCOMPARE(SessionEndRead(asking), askingBefore);
    QCOMPARE(SessionEndRead(typed), typedBefore);
    WorkingFolders::Release(typedWindow->showPath);
    WorkingFolders::Release(askingWindow->showPath);
    delete typedWindow.data();
    delete askingWindow.data();
  }

  // The session manager asks the program to keep its data (a checkpoint, or a log-out that another
  // program may still cancel): the typed code goes into the working folder, and the program goes on
  // with its window open as it was, asking its questions again.
  void keepingTheDataEndsNothing() {
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    const LeaveDriver& functions = LeaveDrivers::Table().value(QStringLiteral("FunctionsEditorPanel"));
    QTemporaryDir work;
    const QString bundle = SessionEndBundle(work, QStringLiteral("Tour"), functions);
    QVERIFY(!bundle.isEmpty());
    const QByteArray bundleBefore = SessionEndRead(bundle);
    std::unique_ptr<Vestro> project = EditorTest::Project(bundle);
    std::unique_ptr<App> app = EditorTest::MakeApp();
    app->InvokeEditorWindow(project.get(), bundle);
    QPointer<ShowEditorWindow> window = SessionEndWindow(*project);
    QVERIFY(window);
    VSEditorPanel* page = SessionEndPage(*window, functions.item);
    QVERIFY(page && functions.ready(page) && functions.type(page));
    const QString stored = window->showPath + u'/' + functions.file;

    bool ended = false;
    const SessionEnd sessionEnd([&ended] { ended = true; });
    auto* manager = qApp->findChild<QSessionManager*>();
    QVERIFY(manager);
    emit qApp->commitDataRequest(*manager);
    QVERIFY(EventLoopWait::Until([&] { return functions.holds(SessionEndRead(stored)); }, 30000));
    // The keep is over once questions are shown again.
    QVERIFY(EventLoopWait::Until([&] { return DialogPresenter::Current() == &presenter; }, 30000));
    QVERIFY(!ended);
    QVERIFY(window && !window->abandoned() && !window->closed() && !window->closing() && window->isVisible());
    QCOMPARE(window->currentPanel(), page);
    QCOMPARE(presenter.messages(), QStringList());
    QCOMPARE(SessionEndRead(bundle), bundleBefore);
    EditorTest::Dismiss(window);
  }
};

VS_TEST(SessionEndTest)
#include "SessionEnd_test.moc"
