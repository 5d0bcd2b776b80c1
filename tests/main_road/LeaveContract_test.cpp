// Every way out of a real page of an offline project (another section, Close, Quit, Save) keeps
// what the user typed: the edit is stored and the project file holds it, or, when the page or the
// project folder refuses it, the user is told once, the edit stays on the page as typed, the leave
// does not happen and the project file is left byte for byte as it was. A page only looked at
// rewrites nothing.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "../app_editor/EditorTestSupport.h"
#include "../editors/macros/MacrosEditorTestSupport.h"
#include "../editors/variables/VariablesEditorTestSupport.h"
#include "App.h"
#include "MacroPropertiesPanel.h"
#include "MacrosEditorPanel.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "VariablesEditorPanel.h"
#include "VestroProjectArchiver.h"
#include "base/RecordNumberField.h"
#include "base/SuperTextField.h"
#include "editor/ShowEditorWindow.h"
#include "menus/MainMenuBar.h"

namespace {
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file of a project file as unpacking it gives it; nothing when it does not unpack.
std::optional<QByteArray> PackedFile(const QString& project, const QString& name) {
  QTemporaryDir into;
  if (!VestroProjectArchiver::UnpackProject(project, QFileInfo(into.path()))) return std::nullopt;
  return ReadFile(into.filePath(name));
}

// A store the folder refuses: a directory where the page writes its file.
bool DirectoryInPlaceOf(const QString& path) {
  return (!QFileInfo::exists(path) || QFile::remove(path)) && QDir().mkpath(path);
}

// What the user types on a page: a value it takes, one it refuses, or nothing at all.
enum class Edit { None, Valid, RefusedByPage, RefusedByStore };

// A real page of the project: how it is opened, edited, read back.
struct Page {
  QString item;
  QString section;
  QString file;  // the file of the project folder the page stores
  // Opens the page in the window, once it has read its file; none when it did not come.
  std::function<VSEditorPanel*(ShowEditorWindow*)> open;
  // Types the edit as the user does (Edit::RefusedByStore types the valid one).
  std::function<bool(VSEditorPanel*, Edit)> type;
  // Whether the page still shows the edit as it was typed.
  std::function<bool(VSEditorPanel*, Edit)> shows;
  // Whether the file holds the valid edit.
  std::function<bool(const QByteArray&)> holds;
  // Puts right an edit the page refused, as the user does, so that the valid one is pending.
  std::function<bool(VSEditorPanel*)> mend;
  // The first words of what the user is told when the page refuses the edit.
  QString refusal;
};

VSEditorPanel* Opened(ShowEditorWindow* window, const Page& page) {
  window->SelectItemByName(page.item, page.section);
  VSEditorPanel* panel = nullptr;
  (void)QTest::qWaitFor(
      [&] {
        if (window->leavingSection()) return false;
        panel = window->currentPanel();
        return panel && window->SourceListControl()->SelectedItem()->Name == page.item;
      },
      10000);
  return panel;
}

Page Macros() {
  Page page;
  page.item = QStringLiteral("Macros");
  page.section = QStringLiteral("RESOURCES");
  page.file = QStringLiteral("macros/3.macro");
  page.open = [page](ShowEditorWindow* window) -> VSEditorPanel* {
    auto* panel = dynamic_cast<MacrosEditorPanel*>(Opened(window, page));
    if (!panel || !ListEditorTest::Show::Loaded(panel, 1)) return nullptr;
    ListEditorTest::Show::SelectRow(panel, 0);
    if (!QTest::qWaitFor([&] { return panel->propertiesPanel()->NameField()->mText() == QLatin1String("Door"); }, 5000))
      return nullptr;
    return panel;
  };
  page.type = [](VSEditorPanel* page, Edit edit) {
    auto* panel = static_cast<MacrosEditorPanel*>(page);
    SuperTextField* name = panel->propertiesPanel()->NameField();
    ListEditorTest::Retype(name, QStringLiteral("Dormer"));
    QTest::keyClick(name, Qt::Key_Tab);
    if (edit == Edit::RefusedByPage) {
      auto* number = panel->findChild<RecordNumberField*>();
      if (!number) return false;
      ListEditorTest::Retype(number, QStringLiteral("123456789"));
      QTest::keyClick(number, Qt::Key_Tab);
    }
    return panel->HasPendingEdits();
  };
  page.shows = [](VSEditorPanel* page, Edit edit) {
    auto* panel = static_cast<MacrosEditorPanel*>(page);
    const bool number =
        edit != Edit::RefusedByPage || panel->findChild<RecordNumberField*>()->text() == QLatin1String("123456789");
    return number && panel->propertiesPanel()->NameField()->mText() == QLatin1String("Dormer") &&
           panel->HasPendingEdits();
  };
  page.holds = [](const QByteArray& file) {
    const std::shared_ptr<MacroResource> macro = ListEditorTest::Decoded<MacroResource>(file);
    return macro && macro->name == QLatin1String("Dormer");
  };
  page.mend = [](VSEditorPanel* page) {
    auto* number = page->findChild<RecordNumberField*>();
    ListEditorTest::Retype(number, QStringLiteral("3"));
    QTest::keyClick(number, Qt::Key_Tab);
    return number->text() == QLatin1String("3");
  };
  page.refusal = QStringLiteral("“123456789” cannot be a Macro number.");
  return page;
}

Page Variables() {
  Page page;
  page.item = QStringLiteral("Variables");
  page.section = QStringLiteral("RESOURCES");
  page.file = QStringLiteral("variables.cfg");
  page.open = [page](ShowEditorWindow* window) -> VSEditorPanel* {
    auto* panel = dynamic_cast<VariablesEditorPanel*>(Opened(window, page));
    return panel && QTest::qWaitFor([&] { return panel->config != nullptr; }, 10000) ? panel : nullptr;
  };
  page.type = [](VSEditorPanel* page, Edit edit) {
    auto* panel = static_cast<VariablesEditorPanel*>(page);
    // A name left empty stays open in its cell.
    if (edit == Edit::RefusedByPage) {
      QTest::mouseClick(panel->newButton(), Qt::LeftButton);
      return QTest::qWaitFor([&] { return panel->cellEditor() != nullptr; }, 2000);
    }
    return VariablesTest::AddVariableAsUser(panel, QStringLiteral("Level"), QStringLiteral("7"), true) &&
           panel->HasPendingEdits();
  };
  page.shows = [](VSEditorPanel* page, Edit edit) {
    auto* panel = static_cast<VariablesEditorPanel*>(page);
    if (edit == Edit::RefusedByPage) return panel->cellEditor() && panel->cellEditor()->text().isEmpty();
    return VariablesTest::RowOf(panel, QStringLiteral("Level")) >= 0 && panel->HasPendingEdits();
  };
  page.holds = [](const QByteArray& file) { return VariablesTest::StoredVariables(file) == QLatin1String("Level=7"); };
  page.mend = [](VSEditorPanel* page) {
    auto* panel = static_cast<VariablesEditorPanel*>(page);
    QLineEdit* cell = panel->cellEditor();
    if (!cell) return false;
    QTest::keyClicks(cell, QStringLiteral("Level"));
    QTest::keyClick(cell, Qt::Key_Return);
    return QTest::qWaitFor([&] { return panel->cellEditor() == nullptr; }, 2000) &&
           VariablesTest::TypeIntoCell(panel, VariablesTest::RowOf(panel, QStringLiteral("Level")), 1,
                                       QStringLiteral("7"));
  };
  page.refusal = QStringLiteral("The variable has no name.");
  return page;
}
}  // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Page)

class LeaveContractTest : public QObject {
  Q_OBJECT

  std::unique_ptr<RecordingPresenter> mPresenter;
  std::unique_ptr<App> mApp;

 private slots:
  void initTestCase() {
    MacrosEditorPanel::Register();
    VariablesEditorPanel::Register();
  }
  void init() {
    mPresenter = std::make_unique<RecordingPresenter>(DialogPresenter::Button::Cancel);
    mApp = EditorTest::MakeApp();
  }
  void cleanup() {
    mApp.reset();
    mPresenter.reset();
  }
  void cleanupTestCase() {
    for (const char* kind :
         {EditorPanelRegistry::kMacros, EditorPanelRegistry::kVariables, EditorPanelRegistry::kDescription})
      EditorPanelRegistry::Register(QLatin1String(kind), nullptr);
  }

  void everyLeaveOfARealPage_data() {
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("way");
    QTest::addColumn<Edit>("edit");
    const QList<std::pair<const char*, Edit>> edits = {{"unchanged", Edit::None},
                                                       {"valid", Edit::Valid},
                                                       {"refused by the page", Edit::RefusedByPage},
                                                       {"refused by the folder", Edit::RefusedByStore}};
    for (const Page& page : {Macros(), Variables()})
      for (const char* way : {"section", "close", "quit", "save"})
        for (const auto& [name, edit] : edits)
          QTest::addRow("%s, %s, %s", qPrintable(page.item), way, name) << page << QString::fromLatin1(way) << edit;
  }
  void everyLeaveOfARealPage() {
    QFETCH(Page, page);
    QFETCH(QString, way);
    QFETCH(Edit, edit);
    const bool leaves = edit == Edit::None || edit == Edit::Valid;

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Source"));
    const QString bundle = dir.filePath(QStringLiteral("Tour.vs2"));
    QVERIFY(WriteFile(source + QStringLiteral("/show.cfg"), EditorTest::kShowConfig));
    QVERIFY(WriteFile(source + QStringLiteral("/macros/3.macro"),
                      MacrosEditorTest::MacroFile(3, QStringLiteral("Door"), QStringLiteral("Channel 1 @ FL"))));
    QVERIFY(VestroProjectArchiver::PackProject(source, bundle));
    const QByteArray before = ReadFile(bundle);
    std::unique_ptr<Vestro> project = EditorTest::Project(bundle);
    // Opened through the gate, as the navigator opens a project file.
    mApp->InvokeEditorWindow(project.get(), bundle);
    QVERIFY(QTest::qWaitFor([&] { return !project->editorWindows.isEmpty(); }, 10000));
    QPointer<ShowEditorWindow> window = dynamic_cast<ShowEditorWindow*>(project->editorWindows.constFirst());
    QVERIFY(window);
    const QString folder = window->showPath;
    window->resize(1000, 760);
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // A window left open by a failed row goes while its project is still there.
    const auto closeAtEnd = qScopeGuard([&] {
      if (window && !EditorTest::CloseAndWait(window, 2000)) delete window.data();
    });

    QPointer<VSEditorPanel> panel = page.open(window);
    QVERIFY(panel);
    const QByteArray stored = ReadFile(folder + u'/' + page.file);
    if (edit != Edit::None) QVERIFY(page.type(panel, edit));
    if (edit == Edit::RefusedByStore) QVERIFY(DirectoryInPlaceOf(folder + u'/' + page.file));
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);

    int quitResult = -1;
    if (way == QLatin1String("section")) {
      window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
      QTRY_VERIFY_WITH_TIMEOUT(!mPresenter->shown.isEmpty() || window->currentPanel() != panel.data(), 10000);
    } else if (way == QLatin1String("close")) {
      QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
      QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
      // A refused store is told before the close hears of it: the close ends with its cancel.
      QTRY_VERIFY_WITH_TIMEOUT(!window || !cancelled.isEmpty(), 10000);
    } else if (way == QLatin1String("quit")) {
      // The menu's own item, while the event loop runs. A quit that goes on ends the
      // application's loop; one the page cancels leaves it running and a loop of the test's own
      // waits for the cancel.
      QTimer::singleShot(0, [] { MainMenuBar::Item("FileQuit")->trigger(); });
      QEventLoop cancelled;
      QTimer limit;
      limit.setSingleShot(true);
      connect(&limit, &QTimer::timeout, [&] { leaves ? QCoreApplication::exit(1) : cancelled.exit(1); });
      connect(window, &ShowEditorWindow::CloseCancelled, &cancelled, [&] { cancelled.exit(2); });
      limit.start(30000);
      quitResult = leaves ? QCoreApplication::exec() : cancelled.exec();
      QVERIFY(!mApp->quitting());
    } else {
      MainMenuBar::Item("FileSave")->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
      QCOMPARE(saved.constFirst().constFirst().toBool(), leaves);
    }

    if (leaves) {
      QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
      if (way == QLatin1String("section")) {
        QVERIFY(window->currentPanel() != panel.data());
        if (edit == Edit::Valid) QVERIFY(page.holds(ReadFile(folder + u'/' + page.file)));
        // A page only looked at writes nothing, and the project is not marked changed.
        if (edit == Edit::None) {
          QCOMPARE(ReadFile(folder + u'/' + page.file), stored);
          QVERIFY(!window->changed());
        }
        QVERIFY(EditorTest::CloseAndWait(window));
      } else if (way == QLatin1String("save")) {
        QVERIFY(!window->isWindowModified());
        QVERIFY(window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
        QCOMPARE(window->currentPanel(), panel.data());
        QVERIFY(EditorTest::CloseAndWait(window));
      } else if (way == QLatin1String("close")) {
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
      } else {
        QCOMPARE(quitResult, 0);
        QVERIFY(window.isNull() || window->closed());
      }
      if (edit == Edit::Valid) {
        const std::optional<QByteArray> packed = PackedFile(bundle, page.file);
        QVERIFY(packed);
        QVERIFY2(page.holds(*packed), packed->constData());
      } else if (way != QLatin1String("save")) {
        // Save writes the file whatever it holds; every other way leaves an unchanged one alone.
        QCOMPARE(ReadFile(bundle), before);
      }
      QVERIFY(!QFileInfo::exists(folder));
      return;
    }

    // Told once, the page still shown with the edit as typed, the project file as it was.
    QCOMPARE(mPresenter->shown.size(), qsizetype(1));
    if (edit == Edit::RefusedByPage)
      QVERIFY2(mPresenter->messages().constFirst().startsWith(page.refusal),
               qPrintable(mPresenter->messages().join(u'\n')));
    QVERIFY(window && window->isVisible() && !window->closing());
    QCOMPARE(window->currentPanel(), panel.data());
    QVERIFY(page.shows(panel, edit));
    QCOMPARE(ReadFile(bundle), before);
    if (way == QLatin1String("section")) QTRY_COMPARE(window->SourceListControl()->SelectedItem()->Name, page.item);
    if (way == QLatin1String("quit")) QCOMPARE(quitResult, 2);
    if (way == QLatin1String("save")) {
      QVERIFY(!window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
      QVERIFY(window->isWindowModified() || edit == Edit::RefusedByPage);
    }
    if (edit == Edit::RefusedByStore) QVERIFY(window->changed());

    // Nothing is lost: once the edit can be stored, Close stores it and writes the project file.
    if (edit == Edit::RefusedByPage) QVERIFY(page.mend(panel));
    if (edit == Edit::RefusedByStore) QVERIFY(QDir(folder + u'/' + page.file).removeRecursively());
    mPresenter->shown.clear();
    QVERIFY(EditorTest::CloseAndWait(window));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
    const std::optional<QByteArray> packed = PackedFile(bundle, page.file);
    QVERIFY(packed);
    QVERIFY2(page.holds(*packed), packed->constData());
  }
};
VS_TEST(LeaveContractTest)

#include "LeaveContract_test.moc"
