// The one menu tree and its dispatcher: items found by name, handlers tried from the focused control
// outward, items enabled by the handlers in reach and set by the menu-bar-selected steps.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

namespace {
// A window with a panel holding a focusable control, to give the focus chain three levels. (No text
// field: a text field answers the Edit items itself.)
struct FocusChain {
  FocusChain() {
    auto* layout = new QVBoxLayout(&window);
    panel = new QWidget(&window);
    layout->addWidget(panel);
    auto* inner = new QVBoxLayout(panel);
    field = new QWidget(panel);
    field->setFocusPolicy(Qt::StrongFocus);
    inner->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
  }
  bool Ready() {
    return EventLoopWait::Until([this] { return QApplication::focusWidget() == field; });
  }
  QWidget window;
  QWidget* panel;
  QWidget* field;
};
}  // namespace

class MenusTest : public QObject {
  Q_OBJECT

  QObject mApplication;

 private slots:
  void initTestCase() { MenuDispatcher::SetApplicationObject(&mApplication); }
  void cleanupTestCase() { MenuDispatcher::SetApplicationObject(nullptr); }

  void menusHoldTheirItemsInOrder_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("separators");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("File") << "FileMenu" << 9 << 2 << "FileNew"
                          << "FileQuit";
    QTest::newRow("Edit") << "EditMenu" << 13 << 3 << "EditUndo"
                          << "HelpPreferences";
    QTest::newRow("Device") << "DeviceMenu" << 20 << 5 << "VestroAddRemote"
                            << "VestroUpdateFirmware";
    QTest::newRow("Help") << "HelpMenu" << 13 << 3 << "AboutMenuItem"
                          << "HelpDiagnostics";
    QTest::newRow("Diagnostic Tools") << "HelpDiagnostics" << 7 << 2 << "DiagnosticsShowNetworkInfo"
                                      << "DiagnosticsCreateVS2";
  }
  void menusHoldTheirItemsInOrder() {
    QFETCH(QString, menu);
    const QList<MainMenuBar::ItemSpec> items = MainMenuBar::MenuItems(menu);
    QTEST(int(items.size()), "entries");
    int separators = 0;
    for (const MainMenuBar::ItemSpec& item : items) separators += QLatin1String(item.caption) == QLatin1String("-");
    QTEST(separators, "separators");
    QTEST(QString::fromLatin1(items.constFirst().name), "first");
    QTEST(QString::fromLatin1(items.constLast().name), "last");
  }

  void shortcutsAreDistinctAndCaptionsAsDesigned() {
    QSet<QString> shortcuts;
    int count = 0;
    for (QAction* item : MainMenuBar::AllItems()) {
      if (item->shortcut().isEmpty()) continue;
      ++count;
      QVERIFY2(!shortcuts.contains(item->shortcut().toString()), qPrintable(item->objectName()));
      shortcuts.insert(item->shortcut().toString());
    }
    QCOMPARE(count, 29);
    QCOMPARE(MainMenuBar::Item("AboutMenuItem")->text(), QString("About Vestro Studio…"));
    QCOMPARE(MainMenuBar::Item("FileOpenWeb")->shortcut(), QKeySequence("Ctrl+Alt+O"));
    QCOMPARE(MainMenuBar::Item("HelpPreferences")->shortcut(), QKeySequence("Ctrl+,"));
    QCOMPARE(MainMenuBar::TopMenus().at(2).caption, "Device");
    // Found by name inside the submenu too, and the accessors give the shared items.
    QVERIFY(MainMenuBar::Item("DiagnosticsSACN"));
    QCOMPARE(MainMenuBar::HelpShowMOTD(), MainMenuBar::Item("HelpShowMOTD"));
    QVERIFY(!MainMenuBar::Item("S1"));
    QVERIFY(!MainMenuBar::Item("NoSuchItem"));
  }

  // Every window's bar shows the same shared items, so a caption set once shows everywhere.
  void barsShareTheirItems() {
    QMainWindow first, second;
    QMenuBar* a = MainMenuBar::Install(&first);
    QMenuBar* b = MainMenuBar::Install(&second);
    QCOMPARE(first.menuBar(), a);
    QCOMPARE(a->actions().size(), 4);
    QMenu* fileA = a->actions().at(0)->menu();
    QMenu* fileB = b->actions().at(0)->menu();
    QCOMPARE(fileA->actions().at(0), fileB->actions().at(0));
    QMenu* diagnostics = a->actions().at(3)->menu()->actions().constLast()->menu();
    QVERIFY(diagnostics);
    QCOMPARE(diagnostics->actions().size(), 7);
    MainMenuBar::FileNew()->setText("New Show…");
    QCOMPARE(fileB->actions().at(0)->text(), QString("New Show…"));
    MainMenuBar::FileNew()->setText("New…");
  }

  // The nearest handler that answers true takes the item; one that answers false passes it on.
  void dispatchGoesFromTheFocusOutward() {
    FocusChain chain;
    QVERIFY(chain.Ready());
    QStringList calls;
    const QString item = QStringLiteral("EditCopy");
    MenuDispatcher::AddHandler(&mApplication, item, [&] { return calls << "application", true; });
    MenuDispatcher::AddHandler(&chain.window, item, [&] { return calls << "window", true; });
    MenuDispatcher::AddHandler(chain.panel, item, [&] { return calls << "panel", false; });
    MenuDispatcher::AddHandler(chain.field, item, [&] { return calls << "field", false; });
    QVERIFY(MenuDispatcher::Dispatch(item));
    QCOMPARE(calls, QStringList({"field", "panel", "window"}));
    calls.clear();
    MenuDispatcher::RemoveHandler(&chain.window, item);
    QVERIFY(MenuDispatcher::Dispatch(item));
    QCOMPARE(calls, QStringList({"field", "panel", "application"}));
    MenuDispatcher::RemoveHandler(&mApplication, item);
    calls.clear();
    QVERIFY(!MenuDispatcher::Dispatch(item));
    QCOMPARE(calls, QStringList({"field", "panel"}));
  }

  // Enabled exactly when a handler is in reach; the steps then have their say, the nearest last.
  void itemsFollowTheHandlersInReach() {
    FocusChain chain;
    QVERIFY(chain.Ready());
    QAction* cut = MainMenuBar::EditCut();
    QAction* save = MainMenuBar::Item("FileSave");
    MenuDispatcher::UpdateItems({cut, save});
    QVERIFY(!cut->isEnabled());
    QVERIFY(!save->isEnabled());
    MenuDispatcher::AddHandler(chain.panel, "EditCut", [] { return true; });
    QStringList steps;
    MenuDispatcher::SetMenuBarSelected(&mApplication, [&] { steps << "application"; });
    MenuDispatcher::SetMenuBarSelected(&chain.window, [&] { steps << "window"; });
    MenuDispatcher::SetMenuBarSelected(chain.field, [&] {
      steps << "field";
      MainMenuBar::Item("FileSave")->setEnabled(true);
    });
    MenuDispatcher::UpdateItems({cut, save});
    QVERIFY(cut->isEnabled());
    QVERIFY(save->isEnabled());
    QCOMPARE(steps, QStringList({"application", "window", "field"}));
    MenuDispatcher::SetMenuBarSelected(&mApplication, {});
    // A handler goes with its owner.
    delete chain.panel;
    MenuDispatcher::SetMenuBarSelected(&chain.window, {});
    MenuDispatcher::UpdateItems({cut});
    QVERIFY(!cut->isEnabled());
  }

  // A shortcut is checked again when it fires: without a handler in reach nothing runs, and the
  // item is back at rest (enabled) for the next key.
  void triggerChecksAgain() {
    FocusChain chain;
    QVERIFY(chain.Ready());
    QAction* identify = MainMenuBar::Item("VestroIdentify");
    int ran = 0;
    MenuDispatcher::AddHandler(&chain.window, "VestroIdentify", [&] { return ++ran, true; });
    QVERIFY(MenuDispatcher::Trigger(identify));
    QCOMPARE(ran, 1);
    MenuDispatcher::RemoveHandler(&chain.window, "VestroIdentify");
    QVERIFY(!MenuDispatcher::Trigger(identify));
    QCOMPARE(ran, 1);
    QVERIFY(identify->isEnabled());
    // The key itself reaches the item through the window the actions are attached to.
    MenuDispatcher::AddHandler(&chain.window, "VestroIdentify", [&] { return ++ran, true; });
    MainMenuBar::AttachShortcuts(&chain.window);
    QTest::keyClick(chain.field, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ran, 2);
  }

  // A step that greys other items when one key fires (an online window greys Save) leaves them at
  // rest after it: their keys still reach their handlers.
  void triggerLeavesEveryItemAtRest() {
    FocusChain chain;
    QVERIFY(chain.Ready());
    QAction* identify = MainMenuBar::Item("VestroIdentify");
    QAction* save = MainMenuBar::Item("FileSave");
    MenuDispatcher::AddHandler(&chain.window, "VestroIdentify", [] { return true; });
    int saved = 0;
    MenuDispatcher::AddHandler(&chain.window, "FileSave", [&] { return ++saved, true; });
    MenuDispatcher::SetMenuBarSelected(&chain.window, [save] { save->setEnabled(false); });
    QVERIFY(MenuDispatcher::Trigger(identify));
    QVERIFY(save->isEnabled());
    MenuDispatcher::SetMenuBarSelected(&chain.window, {});
    MainMenuBar::AttachShortcuts(&chain.window);
    QTest::keyClick(chain.field, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saved, 1);
  }

  // Opening a menu decides its items; closing puts them back to rest.
  void menusDecideWhenTheyOpen() {
    QMainWindow window;
    QMenuBar* bar = MainMenuBar::Install(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(EventLoopWait::WindowActive(&window));
    MenuDispatcher::AddHandler(&mApplication, "FileOpen", [] { return true; });
    QMenu* file = bar->actions().at(0)->menu();
    QMetaObject::invokeMethod(file, "aboutToShow");
    QVERIFY(MainMenuBar::Item("FileOpen")->isEnabled());
    QVERIFY(!MainMenuBar::Item("FileSave")->isEnabled());
    // Quit has no handler of a window's: it is in reach from every window all the same.
    QVERIFY(MainMenuBar::Item("FileQuit")->isEnabled());
    QMetaObject::invokeMethod(file, "aboutToHide");
    QVERIFY(MainMenuBar::Item("FileSave")->isEnabled());
    MenuDispatcher::RemoveHandler(&mApplication, "FileOpen");
  }

  // A page that names an item for itself names it only in its own window: once that window has
  // gone, or another window is active, the menu shows the item's own name.
  void captionsFollowTheActiveWindow() {
    QMainWindow editor;
    QMenuBar* editorBar = MainMenuBar::Install(&editor);
    MenuDispatcher::SetMenuBarSelected(&editor, [] { MainMenuBar::FileNew()->setText(QStringLiteral("New Function…")); });
    editor.show();
    QApplication::setActiveWindow(&editor);
    QVERIFY(EventLoopWait::WindowActive(&editor));
    QMetaObject::invokeMethod(editorBar->actions().at(0)->menu(), "aboutToShow");
    QCOMPARE(MainMenuBar::FileNew()->text(), QStringLiteral("New Function…"));
    QMetaObject::invokeMethod(editorBar->actions().at(0)->menu(), "aboutToHide");

    QMainWindow navigator;
    QMenuBar* navigatorBar = MainMenuBar::Install(&navigator);
    navigator.show();
    QApplication::setActiveWindow(&navigator);
    QVERIFY(EventLoopWait::WindowActive(&navigator));
    QMetaObject::invokeMethod(navigatorBar->actions().at(0)->menu(), "aboutToShow");
    QCOMPARE(MainMenuBar::FileNew()->text(), QStringLiteral("New…"));
    QMetaObject::invokeMethod(navigatorBar->actions().at(0)->menu(), "aboutToHide");
    MenuDispatcher::SetMenuBarSelected(&editor, {});
  }

  // While a text field has the focus the Edit items act on it, each enabled exactly when the field
  // can act; a handler of the window behind the field never gets them.
  void editItemsActOnTheFocusedField_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("line") << "line";
    QTest::newRow("rich text") << "text";
    QTest::newRow("plain text") << "plain";
  }
  void editItemsActOnTheFocusedField() {
    QFETCH(QString, kind);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QWidget* field = nullptr;
    std::function<QString()> text;
    std::function<void(bool)> setReadOnly;
    if (kind == "line") {
      auto* line = new QLineEdit;
      field = line;
      text = [line] { return line->text(); };
      setReadOnly = [line](bool on) { line->setReadOnly(on); };
    } else if (kind == "text") {
      auto* rich = new QTextEdit;
      field = rich;
      text = [rich] { return rich->toPlainText(); };
      setReadOnly = [rich](bool on) { rich->setReadOnly(on); };
    } else {
      auto* plain = new QPlainTextEdit;
      field = plain;
      text = [plain] { return plain->toPlainText(); };
      setReadOnly = [plain](bool on) { plain->setReadOnly(on); };
    }
    layout->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(EventLoopWait::WindowActive(&window));
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    int windowCopies = 0;
    MenuDispatcher::AddHandler(&window, "EditCopy", [&] { return ++windowCopies, true; });
    const auto item = [](const char* name) { return MainMenuBar::Item(QLatin1String(name)); };
    const auto enabled = [&](const char* name) {
      MenuDispatcher::UpdateItems({item(name)});
      return item(name)->isEnabled();
    };
    const auto run = [&](const char* name) { return MenuDispatcher::Trigger(item(name)); };
    QGuiApplication::clipboard()->clear();

    QVERIFY(!enabled("EditSelectAll"));
    QVERIFY(!enabled("EditPaste"));
    QTest::keyClicks(field, "cue one");
    QCOMPARE(text(), QString("cue one"));
    // Nothing selected: nothing to copy, and the window's own copy is not reached either.
    QVERIFY(!enabled("EditCopy"));
    QVERIFY(!enabled("EditCut"));
    QVERIFY(!enabled("EditClear"));
    QVERIFY(!run("EditCopy"));
    QVERIFY(enabled("EditUndo"));
    QVERIFY(run("EditSelectAll"));
    QVERIFY(run("EditCopy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("cue one"));
    QVERIFY(run("EditClear"));
    QCOMPARE(text(), QString());
    QVERIFY(run("EditPaste"));
    QVERIFY(run("EditPaste"));
    QCOMPARE(text(), QString("cue onecue one"));
    QVERIFY(run("EditSelectAll"));
    QVERIFY(run("EditCut"));
    QCOMPARE(text(), QString());
    QVERIFY(run("EditUndo"));
    QCOMPARE(text(), QString("cue onecue one"));
    QCOMPARE(windowCopies, 0);

    // A read-only field is copied from, never changed.
    setReadOnly(true);
    QVERIFY(run("EditSelectAll"));
    QVERIFY(enabled("EditCopy"));
    for (const char* name : {"EditCut", "EditClear", "EditPaste", "EditUndo"}) QVERIFY2(!enabled(name), name);
    QVERIFY(!run("EditCut"));
    QCOMPARE(text(), QString("cue onecue one"));
  }

  // A password's text is not handed to the clipboard.
  void passwordFieldsAreNotCopied() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    layout->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(EventLoopWait::WindowActive(&window));
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    QTest::keyClicks(field, "secret");
    QGuiApplication::clipboard()->setText("before");
    QVERIFY(MenuDispatcher::Trigger(MainMenuBar::Item("EditSelectAll")));
    QVERIFY(!MenuDispatcher::Trigger(MainMenuBar::EditCopy()));
    QVERIFY(!MenuDispatcher::Trigger(MainMenuBar::EditCut()));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
    QVERIFY(MenuDispatcher::Trigger(MainMenuBar::Item("EditClear")));
    QCOMPARE(field->text(), QString());
  }
};

VS_TEST(MenusTest)
#include "Menus_test.moc"
