#include "menus/MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QThread>

#include "App.h"
#include "base/SystemBeep.h"
#include "menus/MenuDispatcher.h"
#include "menus/SheetFocus.h"
#include "menus/TextFieldEditing.h"

namespace MainMenuBar {
namespace {
// "Cmd" is the platform's command modifier (Ctrl here) and "Option" its alternate (Alt).
const QList<ItemSpec> kTopMenus = {
    {"FileMenu", "&File", ""},
    {"EditMenu", "&Edit", ""},
    {"DeviceMenu", "Device", ""},
    {"HelpMenu", "&Help", ""},
};

const QList<ItemSpec> kFileMenu = {
    {"FileNew", "New…", "Ctrl+N"},
    {"FileOpen", "Open…", "Ctrl+O"},
    {"FileOpenWeb", "Open Web…", "Ctrl+Alt+O"},
    {"S1", "-", ""},
    {"FileClose", "Close", "Ctrl+W"},
    {"FileSave", "Save", "Ctrl+S"},
    {"FileSaveAs", "Save As…", "Ctrl+Shift+S"},
    {"S2", "-", ""},
    {"FileQuit", "&Quit", "Ctrl+Q"},
};

const QList<ItemSpec> kEditMenu = {
    {"EditUndo", "&Undo", "Ctrl+Z"},
    {"S1", "-", ""},
    {"EditCut", "Cu&t", "Ctrl+X"},
    {"EditCopy", "&Copy", "Ctrl+C"},
    {"EditPaste", "&Paste", "Ctrl+V"},
    {"EditClear", "Clear", ""},
    {"EditSelectAll", "Select &All", "Ctrl+A"},
    {"S2", "-", ""},
    {"EditHideConsole", "Hide Console", "Ctrl+Shift+L"},
    {"EditTalvic", "Talvic Console", "Ctrl+L"},
    {"EditJavaScript", "JavaScript Console", "Ctrl+J"},
    {"S3", "-", ""},
    {"HelpPreferences", "Preferences…", "Ctrl+,"},
};

const QList<ItemSpec> kDeviceMenu = {
    {"VestroAddRemote", "Add Remote Vestro…", "Ctrl+Shift+R"},
    {"VestroIdentify", "Identify…", "Ctrl+Shift+I"},
    {"VestroSendCommand", "Send Command…", "Ctrl+Shift+C"},
    {"S1", "-", ""},
    {"VestroSetActive", "Set Active Show", "Ctrl+Shift+A"},
    {"VestroRenameShow", "Rename Show…", ""},
    {"VestroDeleteShow", "Delete Show…", ""},
    {"S2", "-", ""},
    {"VestroDownloadShow", "Download Show…", "Ctrl+Shift+D"},
    {"VestroUploadShow", "Upload Show…", "Ctrl+Shift+U"},
    {"VestroUploadShowFolder", "Upload Show Folder…", "Ctrl+Shift+Alt+U"},
    {"S3", "-", ""},
    {"VestroTakeRemoteOffline", "Take Remote Offline", ""},
    {"S4", "-", ""},
    {"VestroSetPassword", "Set Password…", "Ctrl+Shift+P"},
    {"VestroNetworkSettings", "Network Settings…", "Ctrl+Shift+N"},
    {"VestroTimeSettings", "Time Settings…", "Ctrl+Shift+T"},
    {"VestroReboot", "Reboot…", ""},
    {"S5", "-", ""},
    {"VestroUpdateFirmware", "Update Firmware…", ""},
};

const QList<ItemSpec> kHelpMenu = {
    {"AboutMenuItem", "About Vestro Studio…", ""},
    {"HelpLegalNotices", "Legal Notices…", ""},
    {"S1", "-", ""},
    {"HelpUsersManual", "User's Manual…", ""},
    {"HelpSupport", "Support Website…", ""},
    {"HelpReleaseNotes", "Release Notes…", ""},
    {"HelpExampleProjects", "Example Shows Folder…", ""},
    {"HelpExampleFixtures", "Example Fixtures Folder…", ""},
    {"S2", "-", ""},
    {"HelpShowMOTD", "Show Message of the Day…", ""},
    {"HelpCheckUpdates", "Check for Updates…", ""},
    {"S3", "-", ""},
    {"HelpDiagnostics", "Diagnostic Tools", ""},
};

const QList<ItemSpec> kDiagnosticsMenu = {
    {"DiagnosticsShowNetworkInfo", "Show Network Info…", "Ctrl+Shift+Alt+N"},
    {"S1", "-", ""},
    {"DiagnosticsPavilo", "Pavilo Network Monitor…", "Ctrl+Shift+Alt+C"},
    {"DiagnosticsSACN", "sACN Network Monitor…", "Ctrl+Shift+Alt+S"},
    {"S2", "-", ""},
    {"DiagnosticsUnpackVS2", "Unpack '.vs2' File to Folder…", ""},
    {"DiagnosticsCreateVS2", "Create '.vs2' File from Folder…", ""},
};

constexpr const char* kSubmenu = "HelpDiagnostics";
constexpr const char* kQuit = "FileQuit";

bool IsSeparator(const ItemSpec& spec) { return QLatin1String(spec.caption) == QLatin1String("-"); }

// Where macOS would move an item; elsewhere the role only marks its kind.
QAction::MenuRole RoleOf(const QString& name) {
  if (name == QLatin1String("AboutMenuItem") || name == QLatin1String("HelpLegalNotices"))
    return QAction::ApplicationSpecificRole;
  if (name == QLatin1String("HelpPreferences")) return QAction::PreferencesRole;
  if (name == QLatin1String(kQuit)) return QAction::QuitRole;
  return QAction::NoRole;
}

// The quit item's own behaviour: every window is asked to close (a window may refuse, which keeps
// the application running); when none is left open, the application quits. Each window is asked
// on its own: closeAllWindows stops at the first refusal, and an editor window that hides at once
// and finishes its queue later refuses, which left the other windows open at random.
void CloseWindowsAndQuit() {
  QList<QPointer<QWidget>> windows;
  for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
  for (const QPointer<QWidget>& window : std::as_const(windows)) {
    if (window && window->isVisible() && !window->inherits("QMenu")) window->close();
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && !window->inherits("QMenu")) return;
  }
  QCoreApplication::quit();
}

// The editor windows go first, through their pages' stores, while the event loop still runs.
void Quit() {
  if (App* app = App::Instance())
    app->Quit(CloseWindowsAndQuit);
  else
    CloseWindowsAndQuit();
}

// Quit is in reach from every window, also from one that carries none of the items (the function
// picker, a progress window over its window): a Ctrl+Q that no item took quits as the item does.
// A question that runs its own loop (a message, a menu) is to be answered first: there it beeps.
class QuitKey : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    QAction* quit = Item(QString::fromLatin1(kQuit));
    if (!quit || QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) != quit->shortcut()) return false;
    if (QThread::currentThread()->loopLevel() > 1)
      SystemBeep::Beep();
    else
      quit->trigger();
    return true;
  }
};

struct Tree {
  QObject owner;  // parent of the shared actions, alive for the whole program
  QHash<QString, QAction*> items;
  QList<QAction*> order;
};

Tree& TheTree() {
  static Tree* tree = [] {
    auto* made = new Tree;
    for (const QString& menu : {QStringLiteral("FileMenu"), QStringLiteral("EditMenu"), QStringLiteral("DeviceMenu"),
                                QStringLiteral("HelpMenu"), QString::fromLatin1(kSubmenu)}) {
      for (const ItemSpec& spec : MenuItems(menu)) {
        if (IsSeparator(spec) || QLatin1String(spec.name) == QLatin1String(kSubmenu)) continue;
        auto* action = new QAction(QString::fromUtf8(spec.caption), &made->owner);
        action->setObjectName(QString::fromLatin1(spec.name));
        action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        action->setMenuRole(RoleOf(action->objectName()));
        action->setShortcutContext(Qt::WindowShortcut);
        if (action->objectName() == QLatin1String(kQuit)) {
          QObject::connect(action, &QAction::triggered, [] { Quit(); });
        } else {
          QObject::connect(action, &QAction::triggered, action, [action] { MenuDispatcher::Trigger(action); });
        }
        made->items.insert(action->objectName(), action);
        made->order.append(action);
      }
    }
    // The Edit items reach the text field being typed in.
    TextFieldEditing::FollowFocus();
    // Their keys reach the window a sheet was over once it closes.
    SheetFocus::ReturnFromSheets();
    if (QCoreApplication* application = QCoreApplication::instance())
      application->installEventFilter(new QuitKey(&made->owner));
    return made;
  }();
  return *tree;
}

// The shared actions of one menu, decided when it opens and put back to rest when it closes.
QList<QAction*> ActionsOf(const QString& menuName) {
  QList<QAction*> actions;
  for (const ItemSpec& spec : MenuItems(menuName)) {
    if (QAction* action = TheTree().items.value(QString::fromLatin1(spec.name))) actions.append(action);
  }
  return actions;
}

void FillMenu(QMenu* menu, const QString& menuName) {
  menu->setObjectName(menuName);
  for (const ItemSpec& spec : MenuItems(menuName)) {
    const QString name = QString::fromLatin1(spec.name);
    if (IsSeparator(spec)) {
      menu->addSeparator()->setObjectName(name);
    } else if (name == QLatin1String(kSubmenu)) {
      QMenu* submenu = menu->addMenu(QString::fromUtf8(spec.caption));
      FillMenu(submenu, name);
    } else {
      menu->addAction(TheTree().items.value(name));
    }
  }
  const QList<QAction*> actions = ActionsOf(menuName);
  QObject::connect(menu, &QMenu::aboutToShow, menu, [actions, menuName] {
    // The items are shared by every window: a page that named one for itself ("New Function…")
    // names it again when its window's menu opens, and any other window's shows the table's name.
    for (const ItemSpec& spec : MenuItems(menuName))
      if (QAction* action = TheTree().items.value(QString::fromLatin1(spec.name)))
        action->setText(QString::fromUtf8(spec.caption));
    MenuDispatcher::UpdateItems(actions);
    // Quit is the menu bar's own item, in reach from every window.
    for (QAction* action : actions)
      if (action->objectName() == QLatin1String(kQuit)) action->setEnabled(true);
  });
  QObject::connect(menu, &QMenu::aboutToHide, menu, [actions] {
    for (QAction* action : actions) action->setEnabled(true);
  });
}
}  // namespace

QList<ItemSpec> TopMenus() { return kTopMenus; }

QList<ItemSpec> MenuItems(const QString& menuName) {
  if (menuName == QLatin1String("FileMenu")) return kFileMenu;
  if (menuName == QLatin1String("EditMenu")) return kEditMenu;
  if (menuName == QLatin1String("DeviceMenu")) return kDeviceMenu;
  if (menuName == QLatin1String("HelpMenu")) return kHelpMenu;
  if (menuName == QLatin1String(kSubmenu)) return kDiagnosticsMenu;
  return {};
}

QAction* Item(const QString& name) { return TheTree().items.value(name); }

QList<QAction*> AllItems() { return TheTree().order; }

QMenuBar* Install(QWidget* window) {
  auto* bar = new QMenuBar(window);
  bar->setObjectName(QStringLiteral("MainMenuBar"));
  for (const ItemSpec& top : kTopMenus) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(top.caption));
    FillMenu(menu, QString::fromLatin1(top.name));
  }
  if (auto* main = qobject_cast<QMainWindow*>(window)) {
    main->setMenuBar(bar);
  } else if (window->layout()) {
    window->layout()->setMenuBar(bar);
  }
  return bar;
}

void AttachShortcuts(QWidget* window) { window->addActions(AllItems()); }

QAction* HelpShowMOTD() { return Item(QStringLiteral("HelpShowMOTD")); }
QAction* EditPaste() { return Item(QStringLiteral("EditPaste")); }
QAction* EditCopy() { return Item(QStringLiteral("EditCopy")); }
QAction* EditCut() { return Item(QStringLiteral("EditCut")); }
QAction* FileClose() { return Item(QStringLiteral("FileClose")); }
QAction* FileNew() { return Item(QStringLiteral("FileNew")); }

}  // namespace MainMenuBar
