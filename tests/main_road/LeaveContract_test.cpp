// Every page kind the editor registry knows, each shown in the real editor window, left every way
// there is (another section, Close, Quit, Save, Save As) after every kind of edit (none; valid;
// refused by the page; refused by the store; unanswered; applied and left before the answer; left
// in an open cell): nothing is lost (the file holds the edit, or the page still shows it), the
// user is told once, Save says "Saved" only when the project was packed, and closing with the page
// shown never crashes. The pages come from the registry, so a new one joins the table by itself;
// one the table has no driver for fails it. Most rows run on an offline project (a directory in
// place of its file refuses a store); the unanswered ones on a controller whose replies a relay
// holds back. Beside the table: a refused leave gives the keyboard back to the page, and Quit over
// two refusing windows, over a store that hangs and under another question.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "../app_editor/EditorTestSupport.h"
#include "../device/ControllerPeer.h"
#include "ApachePeer.h"
#include "CueStackDialogs.h"
#include "CuesEditorPanel.h"
#include "ListEditorPanel.h"
#include "App.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "FunctionsEditorPanel.h"
#include "LeaveDrivers.h"
#include "MessageBoxPresenter.h"
#include "PeerProcess.h"
#include "PluginsEditorPanel.h"
#include "ProgramPanels.h"
#include "RecordingPresenter.h"
#include "ScopedInstall.h"
#include "ScriptedChooser.h"
#include "ShowFilesSnapshot.h"
#include "TestRegistry.h"
#include "TimeoutWatch.h"
#include "VariablesEditorPanel.h"
#include "VestroProjectArchiver.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "menus/MainMenuBar.h"
#include "panels/VSEditorPanel.h"
#include "popovers/NewCueStackWindow.h"
#include "sourcelist/SourceList.h"
#include "transport/VSWebDAVSocket.h"

namespace {
// How the page is left.
enum class LeaveWay { Section, Close, Quit, Save, SaveAs };
// What the user did on the page before.
enum class LeaveEdit {
  Unchanged,
  // On a page that stores nothing: what a user does there.
  Looked,
  Valid,
  RefusedByPage,
  RefusedByStore,
  OpenCell,
  // The store is sent on the leave and its answer held back, then let through.
  Unanswered,
  // Applied, then left while the store's answer is held back.
  AppliedThenLeft
};

const char* LeaveWayName(LeaveWay way) {
  switch (way) {
    case LeaveWay::Section:
      return "section";
    case LeaveWay::Close:
      return "close";
    case LeaveWay::Quit:
      return "quit";
    case LeaveWay::Save:
      return "save";
    case LeaveWay::SaveAs:
      return "save as";
  }
  return "";
}

const char* LeaveEditName(LeaveEdit edit) {
  switch (edit) {
    case LeaveEdit::Unchanged:
      return "unchanged";
    case LeaveEdit::Looked:
      return "looked at";
    case LeaveEdit::Valid:
      return "valid";
    case LeaveEdit::RefusedByPage:
      return "refused by the page";
    case LeaveEdit::RefusedByStore:
      return "refused by the store";
    case LeaveEdit::OpenCell:
      return "open cell";
    case LeaveEdit::Unanswered:
      return "unanswered";
    case LeaveEdit::AppliedThenLeft:
      return "applied, left before the answer";
  }
  return "";
}

bool LeaveHeld(LeaveEdit edit) { return edit == LeaveEdit::Unanswered || edit == LeaveEdit::AppliedThenLeft; }

// Who refuses the store of an edit kept on its page: the project folder, the controller, or a
// controller that does not answer in time.
enum class KeptRefusal { Folder, Controller, Silence };

// The edits a driver has, and the ways out each is tried with.
QList<std::pair<LeaveWay, LeaveEdit>> LeaveRows(const LeaveDriver& driver) {
  const QList<LeaveWay> all = {LeaveWay::Section, LeaveWay::Close, LeaveWay::Quit, LeaveWay::Save, LeaveWay::SaveAs};
  // A controller's show is not saved: it has no Save.
  const QList<LeaveWay> online = {LeaveWay::Section, LeaveWay::Close, LeaveWay::Quit};
  QList<LeaveEdit> edits = {LeaveEdit::Unchanged};
  if (driver.storesNothing) {
    edits << LeaveEdit::Looked;
  } else if (driver.storesAsTyped) {
    edits << LeaveEdit::Valid << LeaveEdit::Unanswered;
  } else {
    edits << LeaveEdit::Valid << LeaveEdit::RefusedByStore << LeaveEdit::Unanswered;
    if (driver.typeRefused) edits << LeaveEdit::RefusedByPage;
    if (driver.openCell) edits << LeaveEdit::OpenCell;
    if (driver.apply) edits << LeaveEdit::AppliedThenLeft;
  }
  // While an Apply's progress blocks the window, only another window's Quit is open to the user.
  const QList<LeaveWay> blocked = {LeaveWay::Quit};
  QList<std::pair<LeaveWay, LeaveEdit>> rows;
  for (const LeaveEdit edit : edits)
    for (const LeaveWay way : edit == LeaveEdit::AppliedThenLeft && driver.applyBlocks ? blocked
                              : driver.live || LeaveHeld(edit)                         ? online
                                                                                       : all)
      rows.append({way, edit});
  return rows;
}

QByteArray LeaveReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool LeaveWriteFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file of a project file as unpacking it gives it; nothing when it does not unpack.
std::optional<QByteArray> LeavePackedFile(const QString& project, const QString& name) {
  QTemporaryDir into;
  if (!VestroProjectArchiver::UnpackProject(project, QFileInfo(into.path()))) return std::nullopt;
  return LeaveReadFile(into.filePath(name));
}

// A store the folder refuses: a directory where the page writes its file.
bool LeaveDirectoryInPlaceOf(const QString& path) {
  return (!QFileInfo::exists(path) || QFile::remove(path)) && QDir().mkpath(path);
}

// Waits until the window's queue is idle and none of its lists has a listing on its way: a file
// changed beside the program before then could be seen by a listing taken before the change, and
// the page would rightly show what that listing saw.
bool LeaveListingsEnded(ShowEditorWindow* window) {
  const auto listing = [window] {
    const QList<VSResourceListBox*> lists = window->findChildren<VSResourceListBox*>();
    return std::any_of(lists.cbegin(), lists.cend(), [](VSResourceListBox* list) { return list->listingInProgress(); });
  };
  return EditorTest::WaitIdle(window) && EventLoopWait::Until([&] { return !listing(); }, 20000);
}

// Selects the item ("SECTION/Item[/Child]") and waits until the window shows its page, once
// the page before has been left; none when it did not come.
VSEditorPanel* LeaveSelect(ShowEditorWindow* window, const QString& item) {
  const std::pair<QString, QString> names = LeaveDrivers::ItemAndParent(item);
  // A cue stack's item comes once the stacks are listed.
  SourceListItemPtr target;
  if (!EventLoopWait::Until(
          [&] { return (target = window->SourceListControl()->ChildWithParent(names.first, names.second)) != nullptr; },
          10000))
    return nullptr;
  window->SourceListControl()->SelectItem(target);
  VSEditorPanel* panel = nullptr;
  (void)EventLoopWait::Until(
      [&] {
        if (window->leavingSection() || window->SourceListControl()->SelectedItem() != target) return false;
        panel = window->currentPanel();
        return panel != nullptr;
      },
      10000);
  return panel;
}

// Every item of the window's section list with the children of "Cues" and "Presets", as
// "SECTION/Item[/Child]".
QStringList LeaveItems(ShowEditorWindow* window) {
  QStringList items;
  SourceList& list = *window->SourceListControl();
  for (const QString& section : {"LIVE", "RESOURCES", "TRIGGERS", "SETTINGS"}) {
    const SourceListItemPtr heading = list.GetSection(section);
    if (!heading) continue;
    for (const SourceListItemPtr& item : heading->Children()) {
      items << section + u'/' + item->Name;
      if (item == window->cuesItem() || item == window->presetsItem())
        for (const SourceListItemPtr& child : item->Children()) items << section + u'/' + item->Name + u'/' + child->Name;
    }
  }
  return items;
}

// Shows every message as the program does, in a real message box over its window, and answers it
// as a user does once the box is the active window: with a key press (Return takes the default
// button), as soon as `answerWhen` holds for it (at once without). Keeps what it showed, how many
// boxes were on the screen under each, and whether the user answered it (the program may take a
// question back).
class LeaveBoxPresenter : public DialogPresenter {
 public:
  Button ShowModal(const MessageDialog& dialog) override {
    shown.append(dialog);
    if (onShow) onShow(dialog);
    const QWidgetList windows = QApplication::topLevelWidgets();
    under.append(int(std::count_if(windows.cbegin(), windows.cend(), [](const QWidget* window) {
      return window->isVisible() && qobject_cast<const QMessageBox*>(window);
    })));
    const QPointer<QMessageBox> box(MessageBoxPresenter::Build(dialog));
    const qsizetype index = answered.size();
    answered.append(false);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, box, [this, box, dialog, index] {
      if (QApplication::activeWindow() != box.data() || (answerWhen && !answerWhen(dialog))) return;
      answered[index] = true;
      QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    answer.start(10);
    box->exec();
    delete box.data();
    return Button::Action;
  }
  QStringList messages() const {
    QStringList texts;
    for (const MessageDialog& dialog : shown) texts << dialog.message;
    return texts;
  }
  QList<MessageDialog> shown;
  QList<int> under;
  QList<bool> answered;
  std::function<bool(const MessageDialog&)> answerWhen;
  // Told of each question as it comes, before its box is up.
  std::function<void(const MessageDialog&)> onShow;

 private:
  ScopedInstall<DialogPresenter> mInstalled{this};
};

// Clicks the item's row of the section list with the mouse, as the user chooses a section.
void LeaveClickSection(ShowEditorWindow* window, const QString& name, const QString& parent) {
  SourceList* list = window->SourceListControl();
  const qint64 row = list->RowNumberOfItem(list->ChildWithParent(name, parent));
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2, int(row * list->RowHeight() + list->RowHeight() / 2)));
}

// A change a page makes to the show as the user acts (or, for a folder a list makes to read, as the
// page is shown), tried with a controller that refuses it.
struct LeaveChange {
  // The driver of the page it is made on, and the page's files in place of the driver's.
  QString panelClass;
  std::optional<QList<std::pair<QString, QByteArray>>> files;
  // Makes the change on the page, ready, as the user does; none: showing the page makes it.
  std::function<bool(VSEditorPanel*)> make;
  // The window's message of its refusal.
  QString refusal;
};

// The sheet of the kind over the page's window, once it shows.
template <typename Sheet>
Sheet* LeaveChangeSheet(VSEditorPanel* page) {
  Sheet* sheet = nullptr;
  (void)EventLoopWait::Until([&] { return (sheet = page->window()->findChild<Sheet*>()) && sheet->isVisible(); }, 5000);
  return sheet;
}

// Presses the shortcut of an Edit menu item with the focus on the list and its first row chosen.
bool LeaveChangeEdit(SuperListBox* list, Qt::Key key) {
  list->setFocus(Qt::MouseFocusReason);
  if (list->selectedRow() < 0) return false;
  QTest::keyClick(list, key, Qt::ControlModifier);
  return true;
}

// Types over a field's whole text, as the user does.
void LeaveChangeRetype(QWidget* field, const QString& text) {
  field->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, text);
}

QList<std::pair<QString, LeaveChange>> LeaveChanges() {
  const auto macros = [](VSEditorPanel* page) { return static_cast<ListEditorPanel*>(page); };
  const auto cues = [](VSEditorPanel* page) { return static_cast<CuesEditorPanel*>(page); };
  const auto answerNext = [](DialogPresenter::Button answer) {
    if (auto* presenter = dynamic_cast<RecordingPresenter*>(DialogPresenter::Current())) presenter->answers << answer;
  };
  QList<std::pair<QString, LeaveChange>> changes;
  changes.append({QStringLiteral("clipboard paste"),
                  {QStringLiteral("MacrosEditorPanel"), std::nullopt,
                   [macros, answerNext](VSEditorPanel* page) {
                     VSResourceListBox* list = macros(page)->ObjectList();
                     answerNext(DialogPresenter::Button::Alternate);
                     return LeaveChangeEdit(list, Qt::Key_C) && LeaveChangeEdit(list, Qt::Key_V);
                   },
                   QStringLiteral("Macro 5 could not be pasted.")}});
  changes.append({QStringLiteral("clipboard cut"),
                  {QStringLiteral("MacrosEditorPanel"), std::nullopt,
                   [macros](VSEditorPanel* page) { return LeaveChangeEdit(macros(page)->ObjectList(), Qt::Key_X); },
                   QStringLiteral("Macro 3 could not be cut.")}});
  changes.append({QStringLiteral("record deleted"),
                  {QStringLiteral("MacrosEditorPanel"), std::nullopt,
                   [macros, answerNext](VSEditorPanel* page) {
                     answerNext(DialogPresenter::Button::Action);
                     QTest::mouseClick(macros(page)->DeleteButton(), Qt::LeftButton);
                     return true;
                   },
                   QStringLiteral("Macro 3 could not be deleted.")}});
  changes.append({QStringLiteral("record duplicated"),
                  {QStringLiteral("MacrosEditorPanel"), std::nullopt,
                   [macros](VSEditorPanel* page) {
                     macros(page)->Duplicate(3, 7);
                     return true;
                   },
                   QStringLiteral("Macro 3 could not be copied to Macro 7.")}});
  changes.append({QStringLiteral("folder of a record list"),
                  {QStringLiteral("MacrosEditorPanel"), QList<std::pair<QString, QByteArray>>(), nullptr,
                   QStringLiteral("The folder \"macros/\" could not be made.")}});
  changes.append({QStringLiteral("shared control pasted"),
                  {QStringLiteral("ControlsEditorPanel"), std::nullopt,
                   [macros, answerNext](VSEditorPanel* page) {
                     VSResourceListBox* list = macros(page)->ObjectList();
                     answerNext(DialogPresenter::Button::Alternate);
                     return LeaveChangeEdit(list, Qt::Key_C) && LeaveChangeEdit(list, Qt::Key_V);
                   },
                   QStringLiteral("Shared Control 5 could not be pasted.")}});
  changes.append({QStringLiteral("file deleted"),
                  {QStringLiteral("SoundsEditorPanel"), std::nullopt,
                   [](VSEditorPanel* page) { return LeaveDrivers::Table().value(QStringLiteral("SoundsEditorPanel")).type(page); },
                   QStringLiteral("The file \"door.wav\" could not be deleted.")}});
  changes.append({QStringLiteral("folder of a file browser"),
                  {QStringLiteral("WebEditorPanel"), QList<std::pair<QString, QByteArray>>(), nullptr,
                   QStringLiteral("The folder \"web/\" could not be made.")}});
  changes.append({QStringLiteral("cue stack created"),
                  {QStringLiteral("CuesEditorPanel"), std::nullopt,
                   [cues](VSEditorPanel* page) {
                     cues(page)->RunSettingsAction(1);
                     auto* sheet = LeaveChangeSheet<NewCueStackWindow>(page);
                     if (!sheet) return false;
                     QTest::keyClicks(sheet->NameField(), QStringLiteral("Encore"));
                     QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);
                     return true;
                   },
                   QStringLiteral("The cue stack \"Encore\" could not be created.")}});
  changes.append({QStringLiteral("cue stack renamed"),
                  {QStringLiteral("CuesEditorPanel"), std::nullopt,
                   [cues](VSEditorPanel* page) {
                     cues(page)->RunSettingsAction(2);
                     auto* sheet = LeaveChangeSheet<RenameCueStackWindow>(page);
                     if (!sheet) return false;
                     LeaveChangeRetype(sheet->NameField(), QStringLiteral("Finale"));
                     QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
                     return true;
                   },
                   QStringLiteral("The cue stack \"Main\" could not be renamed \"Finale\".")}});
  changes.append({QStringLiteral("cue stack deleted"),
                  {QStringLiteral("CuesEditorPanel"), std::nullopt,
                   [cues](VSEditorPanel* page) {
                     cues(page)->RunSettingsAction(3);
                     auto* sheet = LeaveChangeSheet<DeleteCueStackWindow>(page);
                     if (!sheet) return false;
                     QTest::mouseClick(sheet->DeleteButton(), Qt::LeftButton);
                     return true;
                   },
                   QStringLiteral("The cue stack \"Main\" could not be deleted.")}});
  changes.append({QStringLiteral("cue duplicated"),
                  {QStringLiteral("CuesEditorPanel"), std::nullopt,
                   [cues](VSEditorPanel* page) {
                     cues(page)->Duplicate(100, 300);
                     return true;
                   },
                   QStringLiteral("Cue 1 could not be copied to Cue 3.")}});
  changes.append({QStringLiteral("cue deleted"),
                  {QStringLiteral("CuesEditorPanel"), std::nullopt,
                   [cues, answerNext](VSEditorPanel* page) {
                     answerNext(DialogPresenter::Button::Action);
                     cues(page)->DeleteSelectedCue();
                     return true;
                   },
                   QStringLiteral("Cue 1 could not be deleted.")}});
  changes.append({QStringLiteral("function deleted"),
                  {QStringLiteral("FunctionsEditorPanel"), std::nullopt,
                   [answerNext](VSEditorPanel* page) {
                     answerNext(DialogPresenter::Button::Action);
                     QTest::mouseClick(static_cast<FunctionsEditorPanel*>(page)->DeleteButton(), Qt::LeftButton);
                     return true;
                   },
                   QStringLiteral("The function \"fade\" could not be deleted.")}});
  changes.append({QStringLiteral("plugin removed"),
                  {QStringLiteral("PluginsEditorPanel"), std::nullopt,
                   [answerNext](VSEditorPanel* page) {
                     answerNext(DialogPresenter::Button::Action);
                     QTest::mouseClick(static_cast<PluginsEditorPanel*>(page)->DeleteButton(), Qt::LeftButton);
                     return true;
                   },
                   QStringLiteral("The plugin \"Weather\" could not be removed.")}});
  changes.append({QStringLiteral("folder of the zones"),
                  {QStringLiteral("ZoneListPanel"), QList<std::pair<QString, QByteArray>>(), nullptr,
                   QStringLiteral("The folder \"presets/\" could not be made.")}});
  return changes;
}

// Counts the paints of a widget from the moment its window was last activated.
class LeavePaintsSinceActivation : public QObject {
 public:
  explicit LeavePaintsSinceActivation(QWidget* widget) : mWidget(widget) {
    widget->installEventFilter(this);
    widget->window()->installEventFilter(this);
  }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == mWidget && event->type() == QEvent::Paint) ++paints;
    if (watched == mWidget->window() && event->type() == QEvent::WindowActivate) paints = 0;
    return false;
  }

 private:
  QWidget* mWidget;
};
}  // namespace

Q_DECLARE_METATYPE(LeaveWay)
Q_DECLARE_METATYPE(LeaveEdit)
Q_DECLARE_METATYPE(KeptRefusal)
Q_DECLARE_METATYPE(LeaveChange)

class LeaveContractTest : public QObject {
  Q_OBJECT

  std::unique_ptr<RecordingPresenter> mPresenter;
  std::unique_ptr<App> mApp;
  // The controller of the rows that need one: the fake controller behind Apache (its file
  // channel), every reply relayed by a proxy that can hold them back.
  ControllerPeer mController;
  ApachePeer mApache;
  PeerProcess mRelay;
  int mShows = 0;
  // The show in which Apache refuses every change, emptied for each use.
  const QString kRefusing = QStringLiteral("shows/Refusing/");
  // The show in which Apache refuses to store only the file each driver's edit is stored in.
  const QString kKeptRefusing = QStringLiteral("shows/Kept/");

  // One row's show: an offline project opened through the gate, or a show on the controller.
  struct Show {
    QTemporaryDir dir;
    QString bundle;
    // Offline: the folder the gate unpacked the project into. Online: the show's folder below
    // Apache's root.
    QString folder;
    bool online = false;
    std::unique_ptr<Vestro> device;
    QPointer<ShowEditorWindow> window;
  };

  QByteArray Stored(const Show& show, const QString& file) const {
    return show.online ? mApache.ReadFile(show.folder + file) : LeaveReadFile(show.folder + u'/' + file);
  }

  // Writes the driver's show and opens it in a window, shown and active, once the window's own
  // start-up work in its queue has ended (a store a test holds or times out is then the test's
  // own, never one queued behind the window's); none when it failed.
  // `refusing`: the controller refuses to store any file of it.
  // `keptOnly`: of them only the driver's file.
  bool OpenShow(Show& show, const LeaveDriver& driver, bool online, bool running, bool refusing = false,
                bool keptOnly = false) {
    const QByteArray config = driver.showConfig.isEmpty() ? EditorTest::kShowConfig : driver.showConfig;
    show.online = online;
    if (online) {
      const QString refused = keptOnly ? kKeptRefusing : kRefusing;
      show.folder = refusing ? refused : QStringLiteral("shows/Leave%1/").arg(++mShows);
      if (refusing && !QDir(mApache.root() + u'/' + refused).removeRecursively()) return false;
      if (!mApache.WriteFile(show.folder + QStringLiteral("show.cfg"), config)) return false;
      for (const auto& [path, data] : driver.files)
        if (!(path.endsWith(u'/') ? mApache.MakeFolder(show.folder + path) : mApache.WriteFile(show.folder + path, data)))
          return false;
      show.device = EditorTest::Controller(mApache, running ? show.folder : QString());
      show.device->setIPAddress(mRelay.Address());
      show.window = EditorTest::Open(show.device.get(), show.folder);
    } else {
      const QString source = show.dir.filePath(QStringLiteral("Source"));
      show.bundle = show.dir.filePath(QStringLiteral("Tour.vs2"));
      if (!LeaveWriteFile(source + QStringLiteral("/show.cfg"), config)) return false;
      for (const auto& [path, data] : driver.files)
        if (!(path.endsWith(u'/') ? QDir().mkpath(source + u'/' + path) : LeaveWriteFile(source + u'/' + path, data)))
          return false;
      if (!VestroProjectArchiver::PackProject(source, show.bundle)) return false;
      show.device = EditorTest::Project(show.bundle);
      // Opened through the gate, as the navigator opens a project file.
      mApp->InvokeEditorWindow(show.device.get(), show.bundle);
      if (!EventLoopWait::Until([&] { return !show.device->editorWindows.isEmpty(); }, 10000)) return false;
      show.window = dynamic_cast<ShowEditorWindow*>(show.device->editorWindows.constFirst());
      if (show.window) show.folder = show.window->showPath;
    }
    if (!show.window) return false;
    show.window->resize(1000, 900);
    show.window->show();
    QApplication::setActiveWindow(show.window);
    return EventLoopWait::Until([&] { return QApplication::activeWindow() == show.window; }, 5000) &&
           EditorTest::WaitIdle(show.window);
  }

  // The replies that reached the relay since it was asked last (held back while it holds them);
  // -1 when it did not say.
  int RelayReplies() {
    mRelay.WriteLine(QStringLiteral("count"));
    int replies = -1;
    (void)EventLoopWait::Until(
        [&] {
          for (const QString& line : mRelay.Lines())
            if (line.startsWith(QLatin1String("REPLIES "))) replies = line.mid(8).toInt();
          return replies >= 0;
        },
        5000);
    return replies;
  }
  // Waits until the relay holds back a reply while the window waits for a store: the store
  // cannot be answered before the reply is let through (it may be queued behind the one held).
  bool StoreHeld(ShowEditorWindow* window, int& held) {
    return EventLoopWait::Until(
        [&] {
          held += std::max(RelayReplies(), 0);
          return held > 0 && window && window->storesPending();
        },
        10000);
  }

 private slots:
  void initTestCase() {
    ProgramPanels::RegisterAll();
    QVERIFY(mController.Start());
    mApache.ForwardOtherRequestsTo(mController.port());
    mApache.Refuse("PUT DELETE MKCOL MOVE COPY", kRefusing);
    for (const LeaveDriver& driver : LeaveDrivers::Table())
      if (driver.other) mApache.Refuse("PUT", kKeptRefusing + driver.file);
    QVERIFY2(mApache.Start(), qPrintable(mApache.errorText()));
    QVERIFY(mRelay.Start(QStringLiteral("delay_proxy.py"), {QString::number(mApache.port()), QStringLiteral("1")}));
  }
  void init() {
    mPresenter = std::make_unique<RecordingPresenter>(DialogPresenter::Button::Cancel);
    mApp = EditorTest::MakeApp();
  }
  void cleanup() {
    mApp.reset();
    mPresenter.reset();
    (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
  }
  void cleanupTestCase() {
    for (const QString& panelClass : EditorPanelRegistry::Classes()) EditorPanelRegistry::Register(panelClass, nullptr);
  }

  // Every registered page is shown by an item of the section list (the children of "Cues" and
  // "Presets" among them) of a show that is the controller's running show, and has a driver
  // whose item shows it.
  void everyPageHasAnItemAndADriver() {
    LeaveDriver walked;
    walked.files = {{QStringLiteral("cues/Main/"), {}}};
    Show show;
    QVERIFY(OpenShow(show, walked, true, true));
    const auto closeAtEnd = qScopeGuard([&] {
      if (show.window) EditorTest::Dismiss(show.window);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->cuesItem()->Children().isEmpty(), 10000);
    QHash<QString, QStringList> itemsOf;
    for (const QString& item : LeaveItems(show.window)) {
      VSEditorPanel* panel = LeaveSelect(show.window, item);
      if (panel) itemsOf[QString::fromLatin1(panel->metaObject()->className())] << item;
    }
    QStringList faults;
    for (const QString& panelClass : EditorPanelRegistry::Classes()) {
      const auto driver = LeaveDrivers::Table().constFind(panelClass);
      if (!itemsOf.contains(panelClass))
        faults << QStringLiteral("no item shows %1").arg(panelClass);
      else if (driver == LeaveDrivers::Table().constEnd())
        faults << QStringLiteral("no leave driver for %1").arg(panelClass);
      else if (!itemsOf.value(panelClass).contains(driver->item))
        faults << QStringLiteral("%1 is shown by %2, not by %3")
                      .arg(panelClass, itemsOf.value(panelClass).join(QStringLiteral(", ")), driver->item);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
  }

  // A leave the page refused gives the keyboard back to the page: after the real message box the
  // user closed, the window is active again, its section list is drawn so (not greyed), and the
  // Escape the message asks for, pressed on the keyboard, takes the nameless variable back.
  void refusedLeaveGivesTheKeysBack() {
    // A desktop whose inactive colours are its active ones, as most are.
    DesktopAppearance::ScopedAppearance appearance(false);
    LeaveBoxPresenter boxes;
    Show show;
    QVERIFY(OpenShow(show, LeaveDrivers::Table().value(QStringLiteral("VariablesEditorPanel")), false, false));
    ShowEditorWindow* window = show.window;
    const auto closeAtEnd = qScopeGuard([&] {
      if (show.window) EditorTest::Dismiss(show.window);
    });
    auto* panel = dynamic_cast<VariablesEditorPanel*>(LeaveSelect(window, QStringLiteral("RESOURCES/Variables")));
    QVERIFY(panel);
    QTRY_VERIFY(panel->config != nullptr);
    QTest::mouseClick(panel->newButton(), Qt::LeftButton);
    QTRY_VERIFY(panel->cellEditor() != nullptr);
    QCOMPARE(QApplication::focusWidget(), panel->cellEditor());
    LeavePaintsSinceActivation paints(window->SourceListControl());

    LeaveClickSection(window, QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    QCOMPARE(boxes.messages(), QStringList{QStringLiteral("The variable has no name.")});
    QCOMPARE(window->currentPanel(), panel);
    QTRY_COMPARE(window->SourceListControl()->SelectedItem()->Name, QStringLiteral("Variables"));
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QTRY_VERIFY(paints.paints > 0);
    QVERIFY(panel->cellEditor());
    QCOMPARE(QApplication::focusWidget(), panel->cellEditor());

    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(panel->cellEditor() == nullptr);
    QVERIFY(panel->table().rows.isEmpty());
    QVERIFY(!panel->HasPendingEdits());
    LeaveClickSection(window, QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    QTRY_VERIFY(window->currentPanel() != panel);
    QCOMPARE(boxes.shown.size(), qsizetype(1));
  }

  // Quit over two windows that both refuse it, a refusal arriving while the other window's
  // question runs its own event loop: the quit ends there, once, and nothing of it is touched
  // afterwards (the sanitizer sees to that); each refusal is told once and both windows stay.
  // One window was already closing, its store on its way, when Quit was chosen: its refusal says
  // that the program did not quit.
  void twoWindowsRefuseOneQuit() {
    const LeaveDriver& macros = LeaveDrivers::Table().value(QStringLiteral("MacrosEditorPanel"));
    Show closing;
    QVERIFY(OpenShow(closing, macros, true, false, true));
    QPointer<VSEditorPanel> stored = LeaveSelect(closing.window, macros.item);
    QVERIFY(stored && macros.ready(stored) && macros.type(stored));
    QVERIFY(RelayReplies() >= 0);
    QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QSignalSpy closingCancelled(closing.window.data(), &ShowEditorWindow::CloseCancelled);
    QTest::keyClick(closing.window, Qt::Key_W, Qt::ControlModifier);
    int held = 0;
    QVERIFY(StoreHeld(closing.window, held));

    const LeaveDriver& variables = LeaveDrivers::Table().value(QStringLiteral("VariablesEditorPanel"));
    Show asking;
    QVERIFY(OpenShow(asking, variables, false, false));
    QPointer<VSEditorPanel> named = LeaveSelect(asking.window, variables.item);
    QVERIFY(named && variables.ready(named) && variables.typeRefused(named));
    const auto closeAtEnd = qScopeGuard([&] {
      for (ShowEditorWindow* window : {closing.window.data(), asking.window.data()})
        if (window) EditorTest::Dismiss(window);
    });

    // The page's question is up, in its own event loop, when the other window's refusal arrives.
    LeaveBoxPresenter boxes;
    bool released = false;
    boxes.answerWhen = [&](const MessageDialog& dialog) {
      if (dialog.message != variables.refusal) return true;
      if (!released) released = mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      return !closingCancelled.isEmpty();
    };
    MainMenuBar::Item("FileQuit")->trigger();

    QVERIFY(!mApp->quitting());
    QCOMPARE(closingCancelled.size(), 1);
    QCOMPARE(boxes.messages(), QStringList({variables.refusal, QStringLiteral("Macro 3 could not be stored.")}));
    QVERIFY2(boxes.shown.constLast().explanation.endsWith(
                 QStringLiteral("Vestro Studio did not quit, and this window stays open.")),
             qPrintable(boxes.shown.constLast().explanation));
    for (ShowEditorWindow* window : {closing.window.data(), asking.window.data()}) {
      QVERIFY(window && window->isVisible() && !window->closing());
    }
    QVERIFY(macros.shows(stored));
    QVERIFY(variables.showsRefused(named));
  }

  // Quit while the controller holds back the answer to a store: the quit says what it waits for;
  // when the store times out, the user is told once that it is not known whether the change
  // arrived (no raw error number), that the program did not quit and the window stays; the quit
  // has ended (no question comes again) and the edit is still on the page. The controller's late
  // answer changes nothing; Close then stores the edit.
  void quitWhileAStoreHangs() {
    const LeaveDriver& macros = LeaveDrivers::Table().value(QStringLiteral("MacrosEditorPanel"));
    Show show;
    QVERIFY(OpenShow(show, macros, true, false));
    QPointer<ShowEditorWindow> window = show.window;
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (window) EditorTest::Dismiss(window);
    });
    QPointer<VSEditorPanel> panel = LeaveSelect(window, macros.item);
    QVERIFY(panel && macros.ready(panel) && macros.type(panel));
    QVERIFY(RelayReplies() >= 0);
    QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    const int notice = std::exchange(App::QuitNoticeMs(), 50);
    const auto restore = qScopeGuard([notice] { App::QuitNoticeMs() = notice; });
    // Waits, once asked; the store then runs out of time as a hung controller's does.
    mPresenter->answer = DialogPresenter::Button::Action;
    mPresenter->during = [&] {
      if (!mPresenter->shown.constLast().message.startsWith(QStringLiteral("Still storing before quitting"))) return;
      App::QuitNoticeMs() = 600000;
      for (VSWebDAVSocket* socket : show.device->findChildren<VSWebDAVSocket*>()) socket->SetInactivityTimeout(100);
    };
    QTimer::singleShot(0, [] { MainMenuBar::Item("FileQuit")->trigger(); });
    QEventLoop cancelled;
    connect(window, &ShowEditorWindow::CloseCancelled, &cancelled, [&] { cancelled.exit(2); });
    QTimer::singleShot(30000, &cancelled, [&] { cancelled.exit(1); });
    QCOMPARE(cancelled.exec(), 2);
    mPresenter->during = nullptr;

    QVERIFY(!mApp->quitting());
    QCOMPARE(mPresenter->messages(),
             QStringList({QStringLiteral("Still storing before quitting: \"") +
                              window->windowTitle().remove(QStringLiteral("[*]")) + QStringLiteral("\"."),
                          QStringLiteral("Macro 3 may not have been stored.")}));
    const QString explanation = mPresenter->explanations().constLast();
    QVERIFY2(explanation.startsWith(
                 QStringLiteral("The controller did not answer in time, so it is not known whether the change arrived.")),
             qPrintable(explanation));
    QVERIFY2(explanation.endsWith(QStringLiteral("Vestro Studio did not quit, and this window stays open.")),
             qPrintable(explanation));
    QVERIFY2(!explanation.contains(QStringLiteral("110")), qPrintable(explanation));
    QVERIFY(window->isVisible() && !window->closing());
    QVERIFY(macros.shows(panel));

    // The controller answers at last: it has the edit, and nothing more is said.
    QVERIFY(mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY(macros.holds(Stored(show, macros.file)));
    QCOMPARE(mPresenter->shown.size(), qsizetype(2));
    QVERIFY(EditorTest::CloseAndWait(window));
    QCOMPARE(mPresenter->shown.size(), qsizetype(2));
  }

  // The store times out while the quit's own question is up, unanswered: the quit ends, and its
  // question goes with it (no "Quit Anyway" is left on the screen that would do nothing); the
  // refusal is told once, and nothing else is left asking.
  void quitQuestionGoesWithTheQuit() {
    const LeaveDriver& macros = LeaveDrivers::Table().value(QStringLiteral("MacrosEditorPanel"));
    Show show;
    QVERIFY(OpenShow(show, macros, true, false));
    QPointer<ShowEditorWindow> window = show.window;
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (window) EditorTest::Dismiss(window);
    });
    QPointer<VSEditorPanel> panel = LeaveSelect(window, macros.item);
    QVERIFY(panel && macros.ready(panel) && macros.type(panel));
    QVERIFY(RelayReplies() >= 0);
    QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    const int notice = std::exchange(App::QuitNoticeMs(), 50);
    const auto restore = qScopeGuard([notice] { App::QuitNoticeMs() = notice; });
    LeaveBoxPresenter boxes;
    // The user reads the quit's question and does not answer it; meanwhile the store runs out of
    // time, as a hung controller's does. (A question still up after the refusal was read, for
    // many turns of the event loop in which it would have been taken back, is answered at last,
    // so that a failure shows as one.)
    int turnsSinceTold = -1;
    // Each socket is given the short time-out once, as it comes (setting it again restarts it).
    QList<QPointer<VSWebDAVSocket>> hung;
    boxes.answerWhen = [&](const MessageDialog& dialog) {
      if (!dialog.message.startsWith(QStringLiteral("Still storing before quitting"))) {
        turnsSinceTold = 0;
        return true;
      }
      for (VSWebDAVSocket* socket : show.device->findChildren<VSWebDAVSocket*>()) {
        if (hung.contains(socket)) continue;
        hung << socket;
        socket->SetInactivityTimeout(100);
      }
      return turnsSinceTold >= 0 && ++turnsSinceTold > 50;
    };
    QTimer::singleShot(0, [] { MainMenuBar::Item("FileQuit")->trigger(); });
    QEventLoop cancelled;
    connect(window, &ShowEditorWindow::CloseCancelled, &cancelled, [&] { cancelled.exit(2); });
    QTimer::singleShot(30000, &cancelled, [&] { cancelled.exit(1); });
    QCOMPARE(cancelled.exec(), 2);

    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QVERIFY(!mApp->quitting());
    QCOMPARE(boxes.messages().size(), qsizetype(2));
    QVERIFY(boxes.messages().constFirst().startsWith(QStringLiteral("Still storing before quitting")));
    QCOMPARE(boxes.messages().constLast(), QStringLiteral("Macro 3 may not have been stored."));
    // The question was taken back, not answered.
    QCOMPARE(boxes.answered, QList<bool>({false, true}));
    QVERIFY(boxes.shown.constLast().explanation.endsWith(
        QStringLiteral("Vestro Studio did not quit, and this window stays open.")));
    QVERIFY(window->isVisible() && macros.shows(panel));
  }

  // A modal step during Quit: another question of the program is up while the quit waits for a
  // store the controller holds back. The quit's own question does not come over it, however long
  // it is up; it comes once that question is answered, and the quit ends when the store is.
  void quitAsksNothingOverAnotherQuestion() {
    const LeaveDriver& macros = LeaveDrivers::Table().value(QStringLiteral("MacrosEditorPanel"));
    Show show;
    QVERIFY(OpenShow(show, macros, true, false));
    QPointer<VSEditorPanel> panel = LeaveSelect(show.window, macros.item);
    QVERIFY(panel && macros.ready(panel) && macros.type(panel));
    const auto cleanUp = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (show.window) EditorTest::Dismiss(show.window);
    });
    const QString title = show.window->windowTitle().remove(QStringLiteral("[*]"));
    QVERIFY(RelayReplies() >= 0);
    QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    const int notice = std::exchange(App::QuitNoticeMs(), 20);
    const auto restore = qScopeGuard([&] { App::QuitNoticeMs() = notice; });

    LeaveBoxPresenter boxes;
    // The quit's question is asked at a timeout of its notice: the notice's timeouts before that
    // one came while the other question was up, each standing back.
    TimeoutWatch timeouts;
    qsizetype noticesStoodBack = -1;
    boxes.onShow = [&](const MessageDialog& dialog) {
      if (dialog.message == QLatin1String("Another question.") || noticesStoodBack >= 0) return;
      if (QTimer* notice = timeouts.last()) noticesStoodBack = timeouts.intervals(notice).size() - 1;
    };
    int readTurns = 0;
    boxes.answerWhen = [&](const MessageDialog& dialog) {
      // The other question is read for forty turns of its box's answer timer.
      if (dialog.message == QLatin1String("Another question.")) return ++readTurns > 40;
      // Wait, and the controller answers.
      App::QuitNoticeMs() = 600000;
      return mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
    };
    QTimer::singleShot(0, [&] {
      MainMenuBar::Item("FileQuit")->trigger();
      MessageDialog other;
      other.message = QStringLiteral("Another question.");
      DialogPresenter::AskAbout(mApp.get(), other);
    });
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    limit.start(30000);
    QCOMPARE(QCoreApplication::exec(), 0);

    QCOMPARE(boxes.messages(),
             QStringList({QStringLiteral("Another question."),
                          QStringLiteral("Still storing before quitting: \"") + title + QStringLiteral("\".")}));
    QCOMPARE(boxes.under, QList<int>({0, 0}));
    QVERIFY2(noticesStoodBack >= 2, qPrintable(QString::number(noticesStoodBack)));
    QVERIFY(macros.holds(Stored(show, macros.file)));
  }

  // The page of the driver's item as the window shows it now, waited for; none when another is.
  VSEditorPanel* KeptPageShown(ShowEditorWindow* window, const LeaveDriver& driver) {
    VSEditorPanel* page = nullptr;
    (void)EventLoopWait::Until(
        [&] {
          const std::pair<QString, QString> names = LeaveDrivers::ItemAndParent(driver.item);
          const SourceListItemPtr selected = window->SourceListControl()->SelectedItem();
          page = window->currentPanel();
          return !window->leavingSection() && selected && selected->Name == names.first && page;
        },
        10000);
    return page;
  }

  // Leaves the page as `way` does and waits for the leave to be given up (a Save's outcome, a
  // cancelled close) or, when `goes`, for it to happen. The user answers the window's question with
  // `answer`. Empty when it went so; else what went otherwise.
  QString KeptLeave(Show& show, LeaveWay way, DialogPresenter::Button answer, bool goes) {
    QPointer<ShowEditorWindow> window = show.window;
    mPresenter->answers = {answer};
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    ScriptedChooser chooser;
    switch (way) {
      case LeaveWay::Section:
        window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
        if (!EventLoopWait::Until([&] { return !window->leavingSection(); }, 10000)) return QStringLiteral("no section");
        break;
      case LeaveWay::Close:
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        if (!EventLoopWait::Until([&] { return !window || !cancelled.isEmpty(); }, 10000))
          return QStringLiteral("the close neither went nor was given up");
        break;
      case LeaveWay::Quit: {
        QTimer::singleShot(0, [] { MainMenuBar::Item("FileQuit")->trigger(); });
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, [&] { goes ? QCoreApplication::exit(1) : loop.exit(1); });
        connect(window, &ShowEditorWindow::CloseCancelled, &loop, [&] { loop.exit(2); });
        limit.start(30000);
        const int result = goes ? QCoreApplication::exec() : loop.exec();
        if (result != (goes ? 0 : 2)) return QStringLiteral("the quit ended with %1").arg(result);
        if (mApp->quitting()) return QStringLiteral("still quitting");
        break;
      }
      case LeaveWay::Save:
      case LeaveWay::SaveAs:
        window->MenuBarSelected();
        if (way == LeaveWay::SaveAs) chooser.answers.push_back(show.dir.filePath(QStringLiteral("Copy.vs2")));
        MainMenuBar::Item(way == LeaveWay::Save ? "FileSave" : "FileSaveAs")->trigger();
        if (!EventLoopWait::Until([&] { return saved.size() == 1; }, 10000)) return QStringLiteral("no save ended");
        if (saved.constFirst().constFirst().toBool() != goes) return QStringLiteral("the save went otherwise");
        break;
    }
    mPresenter->answers.clear();
    const bool gone = !window || window->closed() || (way == LeaveWay::Section && !goes);
    if (goes && way != LeaveWay::Section && way != LeaveWay::Save && way != LeaveWay::SaveAs && !gone)
      return QStringLiteral("the window stayed");
    if (!goes && !window) return QStringLiteral("the window went");
    return QString();
  }

  // Every page of several records: an edit whose store is refused once another record is chosen
  // (online, the refusal comes after the user moved on, and made another edit where the page would
  // otherwise show the refused record again) is held by the window, whichever record, page or
  // section is shown afterwards. Another section is left without a word; Close, Quit, Save and Save
  // As each ask about it once, Show takes the user back to the page, which shows the edit, and a
  // Save that asked says no "Saved at" and writes no file. Discard lets the leave go on without the
  // edit; an edit reverted on its page is no longer asked about. Offline a directory in place of the
  // file refuses its store; online the controller refuses that one file, answering or not.
  void everyKeptEditOfEveryPage_data() {
    QTest::addColumn<QString>("panelClass");
    QTest::addColumn<KeptRefusal>("refusal");
    ProgramPanels::RegisterAll();
    for (const QString& panelClass : EditorPanelRegistry::Classes()) {
      const auto driver = LeaveDrivers::Table().constFind(panelClass);
      // A class without a driver fails the leave table.
      if (driver == LeaveDrivers::Table().constEnd() || !driver->other) continue;
      // Offline the refusal comes before the other record is shown: a page that chooses a refused
      // record again shows it (the leave table's refused rows).
      if (!driver->typeOther)
        QTest::addRow("%s, the folder refusing", qPrintable(panelClass)) << panelClass << KeptRefusal::Folder;
      QTest::addRow("%s, the controller refusing", qPrintable(panelClass)) << panelClass << KeptRefusal::Controller;
      if (driver->keptSilence)
        QTest::addRow("%s, the controller silent", qPrintable(panelClass)) << panelClass << KeptRefusal::Silence;
    }
  }
  void everyKeptEditOfEveryPage() {
    QFETCH(QString, panelClass);
    QFETCH(KeptRefusal, refusal);
    const LeaveDriver& driver = LeaveDrivers::Table().value(panelClass);
    const bool online = refusal != KeptRefusal::Folder;
    Show show;
    QVERIFY(OpenShow(show, driver, online, false, online, true));
    QPointer<ShowEditorWindow> window = show.window;
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (window) EditorTest::Dismiss(window);
    });
    QPointer<VSEditorPanel> panel = LeaveSelect(window, driver.item);
    QVERIFY(panel && driver.ready(panel));
    QVERIFY(driver.type(panel));
    QByteArray original;
    for (const auto& [path, data] : driver.files)
      if (path == driver.file) original = data;
    if (!online) QVERIFY(LeaveDirectoryInPlaceOf(show.folder + u'/' + driver.file));
    const QByteArray bundleBefore = LeaveReadFile(show.bundle);
    // A store that got no answer may have been made: its message says so.
    const QString told = refusal == KeptRefusal::Silence ? driver.storeUnanswered : driver.storeRefusal;
    const QString cause = refusal == KeptRefusal::Folder       ? QStringLiteral("The project folder did not store it: ")
                          : refusal == KeptRefusal::Controller ? QStringLiteral("The controller did not store it: ")
                                                               : QStringLiteral("The controller did not answer in time");
    // The window's one message of a step, as the user reads it.
    const auto toldOnce = [&](const QString& message, const QString& step) {
      const QString shown = mPresenter->messages().join(u'\n');
      if (mPresenter->shown.size() != 1 || mPresenter->shown.constFirst().message != message)
        return step + QStringLiteral(": told ") + (shown.isEmpty() ? QStringLiteral("nothing") : shown);
      return QString();
    };
    // Another record chosen: the edit's store is refused, told once by the window, and the page
    // shows the other record.
    const auto away = [&]() -> QString {
      mPresenter->shown.clear();
      if (online && !mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING"))) return QStringLiteral("no hold");
      if (!driver.other(panel)) return QStringLiteral("the other record was not shown");
      if (driver.typeOther && !driver.typeOther(panel)) return QStringLiteral("the other record was not edited");
      if (refusal == KeptRefusal::Controller && !mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")))
        return QStringLiteral("no release");
      // A controller that does not answer runs out of time as a hung one does.
      QList<QPointer<VSWebDAVSocket>> hung;
      if (!EventLoopWait::Until(
              [&] {
                for (VSWebDAVSocket* socket : show.device->findChildren<VSWebDAVSocket*>()) {
                  if (refusal != KeptRefusal::Silence || hung.contains(socket)) continue;
                  hung << socket;
                  socket->SetInactivityTimeout(100);
                }
                return !mPresenter->shown.isEmpty();
              },
              10000))
        return QStringLiteral("the refusal was not told");
      if (refusal == KeptRefusal::Silence && !mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")))
        return QStringLiteral("no release");
      if (const QString fault = toldOnce(told, QStringLiteral("another record")); !fault.isEmpty())
        return fault;
      if (!mPresenter->shown.constFirst().explanation.startsWith(cause))
        return QStringLiteral("told why: ") + mPresenter->shown.constFirst().explanation;
      if (driver.shows(panel)) return QStringLiteral("the refused record is shown again");
      return QString();
    };
    // Close, Quit, Save and Save As ask about the kept edit; Show takes the user back to it.
    const auto asksAndShows = [&](LeaveWay way) -> QString {
      mPresenter->shown.clear();
      if (const QString fault = KeptLeave(show, way, DialogPresenter::Button::Action, false); !fault.isEmpty())
        return QStringLiteral("%1: %2").arg(LeaveWayName(way), fault);
      if (const QString fault = toldOnce(told, LeaveWayName(way)); !fault.isEmpty()) return fault;
      if (mPresenter->shown.constFirst().alternateCaption != QLatin1String("Discard Changes"))
        return QStringLiteral("%1: no question").arg(LeaveWayName(way));
      // A controller that did not answer in time may hold the edit: the question says so, and
      // never that it is not stored.
      const QString asked = mPresenter->shown.constFirst().explanation;
      if ((refusal == KeptRefusal::Silence) != asked.contains(QStringLiteral("may or may not have been stored")))
        return QStringLiteral("%1: asked \"%2\"").arg(LeaveWayName(way), asked);
      if (window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")))
        return QStringLiteral("%1: said saved").arg(LeaveWayName(way));
      if (LeaveReadFile(show.bundle) != bundleBefore || QFileInfo::exists(show.dir.filePath(QStringLiteral("Copy.vs2"))))
        return QStringLiteral("%1: saved").arg(LeaveWayName(way));
      panel = KeptPageShown(window, driver);
      if (!panel || (driver.revisit && !driver.revisit(panel)) || !driver.shows(panel))
        return QStringLiteral("%1: the page does not show the edit").arg(LeaveWayName(way));
      return QString();
    };
    const auto step = [](QString& fault, const std::function<QString()>& next) {
      if (fault.isEmpty()) fault = next();
    };
    QString fault = away();
    if (refusal != KeptRefusal::Silence) {
      // Another page: the section is left without a word, and Close asks from there.
      step(fault, [&] {
        mPresenter->shown.clear();
        const QString left = KeptLeave(show, LeaveWay::Section, DialogPresenter::Button::Cancel, true);
        return !left.isEmpty() || mPresenter->shown.isEmpty() ? left : toldOnce(QString(), QStringLiteral("section"));
      });
      step(fault, [&] { return asksAndShows(LeaveWay::Close); });
      // Another section and back.
      step(fault, away);
      step(fault, [&]() -> QString {
        mPresenter->shown.clear();
        if (!LeaveSelect(window, QStringLiteral("SETTINGS/Notes")) || !(panel = LeaveSelect(window, driver.item)))
          return QStringLiteral("another section and back: not shown");
        return mPresenter->shown.isEmpty() ? QString() : toldOnce(QString(), QStringLiteral("another section and back"));
      });
      step(fault, [&] { return asksAndShows(LeaveWay::Quit); });
    }
    if (!online) {
      for (const LeaveWay way : {LeaveWay::Save, LeaveWay::SaveAs}) {
        step(fault, away);
        step(fault, [&] { return asksAndShows(way); });
      }
    }
    if (refusal == KeptRefusal::Silence) step(fault, [&] { return asksAndShows(LeaveWay::Close); });
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    switch (refusal) {
      case KeptRefusal::Folder: {
        // The store could go through now, but the user discards the edit: the project is saved
        // without it, and the record shows what it held.
        QVERIFY2((fault = away()).isEmpty(), qPrintable(fault));
        QVERIFY(LeaveListingsEnded(window));
        QVERIFY(QDir(show.folder + u'/' + driver.file).removeRecursively());
        QVERIFY(LeaveWriteFile(show.folder + u'/' + driver.file, original));
        mPresenter->shown.clear();
        QVERIFY2((fault = KeptLeave(show, LeaveWay::Save, DialogPresenter::Button::Alternate, true)).isEmpty(),
                 qPrintable(fault));
        QVERIFY2((fault = toldOnce(driver.storeRefusal, QStringLiteral("save"))).isEmpty(), qPrintable(fault));
        QVERIFY(window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
        QVERIFY(window->keptStores().isEmpty());
        const std::optional<QByteArray> packed = LeavePackedFile(show.bundle, driver.file);
        QVERIFY(packed && *packed == original);
        QVERIFY(driver.ready(panel));
        break;
      }
      case KeptRefusal::Controller:
        // Discarded, the edit lets the window go.
        QVERIFY2((fault = away()).isEmpty(), qPrintable(fault));
        mPresenter->shown.clear();
        QVERIFY2((fault = KeptLeave(show, LeaveWay::Close, DialogPresenter::Button::Alternate, true)).isEmpty(),
                 qPrintable(fault));
        QVERIFY2((fault = toldOnce(driver.storeRefusal, QStringLiteral("close"))).isEmpty(), qPrintable(fault));
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
        QCOMPARE(Stored(show, driver.file), original);
        return;
      case KeptRefusal::Silence:
        // Reverted on its page, the edit is asked about no more.
        if (!driver.revert) {
          // A page whose refused record keeps no copy to revert to: Discard lets the window go.
          QVERIFY2((fault = away()).isEmpty(), qPrintable(fault));
          mPresenter->shown.clear();
          QVERIFY2((fault = KeptLeave(show, LeaveWay::Close, DialogPresenter::Button::Alternate, true)).isEmpty(),
                   qPrintable(fault));
          QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
          QCOMPARE(Stored(show, driver.file), original);
          return;
        }
        QVERIFY(driver.revert(panel));
        QTRY_VERIFY(window->keptStores().isEmpty());
        break;
    }
    mPresenter->shown.clear();
    QVERIFY(EditorTest::CloseAndWait(window));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
    if (online) QCOMPARE(Stored(show, driver.file), original);
  }

  // Edits kept on two pages (a cue stack's, cached, and the functions', made anew for each showing),
  // each refused once another record was chosen: Close asks about both in one question and, shown,
  // goes to the one refused first; discarded, both go and the window closes.
  void keptEditsOfTwoPages() {
    const LeaveDriver& functions = LeaveDrivers::Table().value(QStringLiteral("FunctionsEditorPanel"));
    const LeaveDriver& cues = LeaveDrivers::Table().value(QStringLiteral("CuesEditorPanel"));
    LeaveDriver both = functions;
    both.files.append(cues.files);
    both.showConfig = cues.showConfig;
    Show show;
    QVERIFY(OpenShow(show, both, false, false));
    QPointer<ShowEditorWindow> window = show.window;
    const auto closeAtEnd = qScopeGuard([&] {
      if (window) EditorTest::Dismiss(window);
    });
    for (const LeaveDriver* driver : {&cues, &functions}) {
      QPointer<VSEditorPanel> panel = LeaveSelect(window, driver->item);
      QVERIFY(panel && driver->ready(panel) && driver->type(panel));
      QVERIFY(LeaveDirectoryInPlaceOf(show.folder + u'/' + driver->file));
      const qsizetype told = mPresenter->shown.size();
      QVERIFY(driver->other(panel));
      QTRY_VERIFY(mPresenter->shown.size() > told);
    }
    QCOMPARE(mPresenter->messages(), QStringList({cues.storeRefusal, functions.storeRefusal}));
    mPresenter->shown.clear();
    QVERIFY2(KeptLeave(show, LeaveWay::Close, DialogPresenter::Button::Action, false).isEmpty(),
             qPrintable(mPresenter->messages().join(u'\n')));
    QCOMPARE(mPresenter->messages(), QStringList{QStringLiteral("Some changes could not be stored.")});
    QVERIFY(mPresenter->shown.constFirst().explanation.startsWith(cues.storeRefusal + u' ' + functions.storeRefusal));
    QPointer<VSEditorPanel> shown = KeptPageShown(window, cues);
    QVERIFY(shown && cues.shows(shown));

    // The edit shown is applied again as the other cue is chosen, and kept again.
    QVERIFY(cues.other(shown));
    QTRY_COMPARE(mPresenter->messages(), QStringList({QStringLiteral("Some changes could not be stored."), cues.storeRefusal}));
    mPresenter->shown.clear();
    QVERIFY(KeptLeave(show, LeaveWay::Close, DialogPresenter::Button::Alternate, true).isEmpty());
    QCOMPARE(mPresenter->messages(), QStringList{QStringLiteral("Some changes could not be stored.")});
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
  }

  // A cue's edit kept after its refused store, another page shown, and then its stack gone from
  // the show (removed behind the program, the stacks listed again), its page with it: the window
  // still holds the edit, and Close asks about it. Discarded on a Save, it goes with its page and
  // the window closes without a word. Or the stack is back and listed again: Show goes to its
  // page, which shows the edit, and Close stores it.
  void keptEditOfAStackNoLongerListed_data() {
    QTest::addColumn<bool>("listedAgain");
    QTest::addRow("discarded") << false;
    QTest::addRow("the stack listed again") << true;
  }
  void keptEditOfAStackNoLongerListed() {
    QFETCH(bool, listedAgain);
    const LeaveDriver& cues = LeaveDrivers::Table().value(QStringLiteral("CuesEditorPanel"));
    Show show;
    QVERIFY(OpenShow(show, cues, false, false));
    QPointer<ShowEditorWindow> window = show.window;
    const auto closeAtEnd = qScopeGuard([&] {
      if (window) EditorTest::Dismiss(window);
    });
    QPointer<VSEditorPanel> panel = LeaveSelect(window, cues.item);
    QVERIFY(panel && cues.ready(panel) && cues.type(panel));
    QVERIFY(LeaveDirectoryInPlaceOf(show.folder + u'/' + cues.file));
    QVERIFY(cues.other(panel));
    QTRY_COMPARE(mPresenter->messages(), QStringList{cues.storeRefusal});
    mPresenter->shown.clear();
    QVERIFY(KeptLeave(show, LeaveWay::Section, DialogPresenter::Button::Cancel, true).isEmpty());
    QVERIFY(mPresenter->shown.isEmpty());
    const QString stack = QStringLiteral("Main");
    const auto listed = [&] { return EditorTest::ChildNames(window->cuesItem()).contains(stack); };
    QVERIFY(QDir(show.folder + QStringLiteral("/cues/") + stack).removeRecursively());
    window->RefreshCueStacks();
    QVERIFY(EventLoopWait::Until([&] { return !listed(); }, 10000));
    QCOMPARE(window->keptStores(), QStringList{cues.storeRefusal});
    QVERIFY2(KeptLeave(show, LeaveWay::Close, DialogPresenter::Button::Cancel, false).isEmpty(),
             qPrintable(mPresenter->messages().join(u'\n')));
    QCOMPARE(mPresenter->messages(), QStringList{cues.storeRefusal});
    QCOMPARE(mPresenter->shown.constFirst().alternateCaption, QStringLiteral("Discard Changes"));
    mPresenter->shown.clear();
    if (!listedAgain) {
      // A Save asks as well; discarded, the edit goes with the page that held it, and the window
      // closes without a word.
      QVERIFY(KeptLeave(show, LeaveWay::Save, DialogPresenter::Button::Alternate, true).isEmpty());
      QCOMPARE(mPresenter->messages(), QStringList{cues.storeRefusal});
      QVERIFY(window->keptStores().isEmpty());
      QVERIFY(EventLoopWait::Until([&] { return panel.isNull(); }, 10000));
      mPresenter->shown.clear();
      QVERIFY(EditorTest::CloseAndWait(window));
      QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
      QVERIFY(!LeavePackedFile(show.bundle, cues.file).value_or(QByteArray()).contains("House out"));
      return;
    }
    for (const auto& [path, data] : cues.files) QVERIFY(LeaveWriteFile(show.folder + u'/' + path, data));
    window->RefreshCueStacks();
    QVERIFY(EventLoopWait::Until(listed, 10000));
    QVERIFY(KeptLeave(show, LeaveWay::Close, DialogPresenter::Button::Action, false).isEmpty());
    QCOMPARE(mPresenter->messages(), QStringList{cues.storeRefusal});
    panel = KeptPageShown(window, cues);
    QVERIFY(panel && cues.shows(panel));
    mPresenter->shown.clear();
    QVERIFY(EditorTest::CloseAndWait(window));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
    const std::optional<QByteArray> packed = LeavePackedFile(show.bundle, cues.file);
    QVERIFY(packed && cues.holds(*packed));
  }

  // Every change a page makes as the user acts is a store of the window: refused while a Close
  // waits for it, it keeps the window, and the window tells it once. A folder a list makes to read
  // is one too, its refusal told by the window.
  void everyChangeIsAStore_data() {
    QTest::addColumn<LeaveChange>("change");
    for (const auto& [name, change] : LeaveChanges()) QTest::newRow(qPrintable(name)) << change;
  }
  void everyChangeIsAStore() {
    QFETCH(LeaveChange, change);
    LeaveDriver driver = LeaveDrivers::Table().value(change.panelClass);
    if (change.files) driver.files = *change.files;
    Show show;
    QVERIFY(OpenShow(show, driver, true, false, true));
    QPointer<ShowEditorWindow> window = show.window;
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (window) EditorTest::Dismiss(window);
    });
    QPointer<VSEditorPanel> panel = LeaveSelect(window, driver.item);
    QVERIFY(panel);
    if (!change.make) {
      QTRY_VERIFY_WITH_TIMEOUT(!mPresenter->shown.isEmpty(), 10000);
      // Told once: nothing more is under way.
      QVERIFY(EditorTest::WaitIdle(window));
    } else {
      QVERIFY(driver.ready(panel));
      QVERIFY(RelayReplies() >= 0);
      QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
      QVERIFY(change.make(panel));
      int held = 0;
      QVERIFY(StoreHeld(window, held));
      mPresenter->shown.clear();
      QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
      QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
      QVERIFY(mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
      QTRY_VERIFY_WITH_TIMEOUT(!window || !cancelled.isEmpty(), 10000);
      QVERIFY(window && window->isVisible() && !window->closing());
    }
    QVERIFY2(mPresenter->messages() == QStringList{change.refusal}, qPrintable(mPresenter->messages().join(u'\n')));
    const QString explanation = mPresenter->shown.constFirst().explanation;
    QVERIFY2(explanation.startsWith(QStringLiteral("The controller did not store it: ")), qPrintable(explanation));
    if (change.make)
      QVERIFY2(explanation.endsWith(QStringLiteral("The window stays open.")), qPrintable(explanation));
  }

  void everyLeaveOfEveryPage_data() {
    QTest::addColumn<QString>("panelClass");
    QTest::addColumn<LeaveWay>("way");
    QTest::addColumn<LeaveEdit>("edit");
    // The pages the program registers, as it does (also when the rows are only listed).
    ProgramPanels::RegisterAll();
    for (const QString& panelClass : EditorPanelRegistry::Classes()) {
      const auto driver = LeaveDrivers::Table().constFind(panelClass);
      if (driver == LeaveDrivers::Table().constEnd()) {
        QTest::addRow("%s, no driver", qPrintable(panelClass)) << panelClass << LeaveWay::Close << LeaveEdit::Valid;
        continue;
      }
      for (const auto& [way, edit] : LeaveRows(*driver))
        QTest::addRow("%s, %s, %s", qPrintable(panelClass), LeaveWayName(way), LeaveEditName(edit))
            << panelClass << way << edit;
    }
  }
  void everyLeaveOfEveryPage() {
    QFETCH(QString, panelClass);
    QFETCH(LeaveWay, way);
    QFETCH(LeaveEdit, edit);
    const auto found = LeaveDrivers::Table().constFind(panelClass);
    if (found == LeaveDrivers::Table().constEnd()) QFAIL(qPrintable(QStringLiteral("no leave driver for ") + panelClass));
    const LeaveDriver& driver = *found;
    const bool online = driver.live || LeaveHeld(edit);
    const bool leaves = edit != LeaveEdit::RefusedByPage && edit != LeaveEdit::RefusedByStore;
    const bool typed = edit != LeaveEdit::Unchanged;
    const bool stores = typed && edit != LeaveEdit::Looked;

    Show show;
    QVERIFY(OpenShow(show, driver, online, driver.live, online && edit == LeaveEdit::RefusedByStore));
    QPointer<ShowEditorWindow> window = show.window;
    // A window left open by a failed row goes while its device is still there.
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (window) EditorTest::Dismiss(window);
    });
    QPointer<VSEditorPanel> panel = LeaveSelect(window, driver.item);
    QVERIFY(panel);
    QCOMPARE(panel->metaObject()->className(), panelClass);
    QVERIFY(driver.ready(panel));
    const QMap<QString, QByteArray> before =
        show.online ? QMap<QString, QByteArray>() : ShowFilesSnapshot::Files(show.folder);
    const QByteArray bundleBefore = LeaveReadFile(show.bundle);

    // The replies of the changes from here on are held back.
    // The replies held back since the hold.
    int held = 0;
    const auto hold = [&] {
      QVERIFY(RelayReplies() >= 0);
      QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    };
    if (edit == LeaveEdit::Unanswered && driver.storesAsTyped) hold();
    switch (edit) {
      case LeaveEdit::Unchanged:
        break;
      case LeaveEdit::Looked:
      case LeaveEdit::Valid:
      case LeaveEdit::RefusedByStore:
      case LeaveEdit::Unanswered:
        QVERIFY(driver.type(panel));
        break;
      case LeaveEdit::RefusedByPage:
        QVERIFY(driver.type(panel));
        QVERIFY(driver.typeRefused(panel));
        break;
      case LeaveEdit::OpenCell:
        QVERIFY(driver.openCell(panel));
        break;
      case LeaveEdit::AppliedThenLeft:
        QVERIFY(driver.type(panel));
        hold();
        QVERIFY(driver.apply(panel));
        QVERIFY(StoreHeld(window, held));
        QCOMPARE(QApplication::activeModalWidget() != nullptr, driver.applyBlocks);
        break;
    }
    if (edit == LeaveEdit::RefusedByStore && !online)
      QVERIFY(LeaveDirectoryInPlaceOf(show.folder + u'/' + driver.file));
    if (edit == LeaveEdit::Unanswered && !driver.storesAsTyped) hold();
    // What the page asked while the edit was made (a deletion's question) is no message of the leave.
    mPresenter->shown.clear();

    // While the store's answer is held back the leave waits, telling nothing; then the answer is
    // let through.
    // Another section waits only for the stores of edits: a change the page made as the user acted
    // (a file deleted) reaches the page after it was left, which the window keeps.
    const bool sectionWaits = !(way == LeaveWay::Section && driver.storesAsTyped);
    const auto heldThenReleased = [&] {
      if (!LeaveHeld(edit)) return;
      QVERIFY(StoreHeld(window, held));
      QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
      QVERIFY(window && window->isVisible());
      if (sectionWaits) QCOMPARE(window->currentPanel(), panel.data());
      QVERIFY(mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    };
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
    ScriptedChooser chooser;
    const QString copy = show.dir.filePath(QStringLiteral("Copy.vs2"));
    int quitResult = -1;
    switch (way) {
      case LeaveWay::Section: {
        const QString target = driver.item == QLatin1String("SETTINGS/Notes") ? QStringLiteral("Sounds")
                                                                               : QStringLiteral("Notes");
        window->SelectItemByName(target, QString());
        heldThenReleased();
        QTRY_VERIFY_WITH_TIMEOUT(!mPresenter->shown.isEmpty() || window->currentPanel() != panel.data(), 10000);
        break;
      }
      case LeaveWay::Close: {
        QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        heldThenReleased();
        // A refused store is told before the close hears of it: the close ends with its cancel.
        QTRY_VERIFY_WITH_TIMEOUT(!window || !cancelled.isEmpty(), 10000);
        break;
      }
      case LeaveWay::Quit: {
        // The menu's own item, while the event loop runs. A quit that goes on ends the
        // application's loop; one the page cancels leaves it running and a loop of the test's own
        // waits for the cancel.
        QTimer::singleShot(0, [&] {
          MainMenuBar::Item("FileQuit")->trigger();
          heldThenReleased();
        });
        QEventLoop cancelled;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, [&] { leaves ? QCoreApplication::exit(1) : cancelled.exit(1); });
        connect(window, &ShowEditorWindow::CloseCancelled, &cancelled, [&] { cancelled.exit(2); });
        limit.start(30000);
        quitResult = leaves ? QCoreApplication::exec() : cancelled.exec();
        QVERIFY(!mApp->quitting());
        break;
      }
      case LeaveWay::Save:
      case LeaveWay::SaveAs:
        window->MenuBarSelected();
        if (way == LeaveWay::SaveAs) chooser.answers.push_back(copy);
        MainMenuBar::Item(way == LeaveWay::Save ? "FileSave" : "FileSaveAs")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
        QCOMPARE(saved.constFirst().constFirst().toBool(), leaves);
        break;
    }

    // What the file the page stores holds now, in the project file or on the controller.
    const auto storedInTheEnd = [&](const QString& project) -> std::optional<QByteArray> {
      if (show.online) return mApache.ReadFile(show.folder + driver.file);
      return LeavePackedFile(project, driver.file);
    };
    if (leaves) {
      QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
      switch (way) {
        case LeaveWay::Section:
          QVERIFY(window->currentPanel() != panel.data());
          if (stores && sectionWaits) QVERIFY(driver.holds(Stored(show, driver.file)));
          if (stores && !sectionWaits) QTRY_VERIFY_WITH_TIMEOUT(driver.holds(Stored(show, driver.file)), 10000);
          // A page only looked at writes nothing, and the project is not marked changed.
          if (!stores && !show.online) {
            QCOMPARE(ShowFilesSnapshot::Files(show.folder), before);
            QVERIFY(!window->changed());
          }
          QVERIFY(EditorTest::CloseAndWait(window));
          break;
        case LeaveWay::Save:
        case LeaveWay::SaveAs:
          QVERIFY(!window->isWindowModified());
          QVERIFY(window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
          QCOMPARE(window->currentPanel(), panel.data());
          if (way == LeaveWay::SaveAs) QCOMPARE(window->bundlePath, copy);
          QVERIFY(EditorTest::CloseAndWait(window));
          break;
        case LeaveWay::Close:
          QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
          break;
        case LeaveWay::Quit:
          QCOMPARE(quitResult, 0);
          QVERIFY(window.isNull() || window->closed());
          break;
      }
      const QString project = way == LeaveWay::SaveAs ? copy : show.bundle;
      if (stores) {
        const std::optional<QByteArray> file = storedInTheEnd(project);
        QVERIFY(file);
        QVERIFY2(driver.holds(*file), file->constData());
      } else if (!show.online && way != LeaveWay::Save && way != LeaveWay::SaveAs) {
        // Save writes the file whatever it holds; every other way leaves an unchanged one alone.
        QCOMPARE(LeaveReadFile(show.bundle), bundleBefore);
      }
      // Save As leaves the file the project came from as it was.
      if (way == LeaveWay::SaveAs) QCOMPARE(LeaveReadFile(show.bundle), bundleBefore);
      if (!show.online) QVERIFY(!QFileInfo::exists(show.folder));
      return;
    }

    // Told once, the page still shown with the edit as typed, the project file as it was.
    QVERIFY2(mPresenter->shown.size() == 1, qPrintable(mPresenter->messages().join(u'\n')));
    const MessageDialog told = mPresenter->shown.constFirst();
    if (edit == LeaveEdit::RefusedByPage)
      QVERIFY2(told.message.startsWith(driver.refusal), qPrintable(told.message));
    if (edit == LeaveEdit::RefusedByStore) {
      const QString cause = online ? QStringLiteral("The controller did not store it: ")
                                   : QStringLiteral("The project folder did not store it: ");
      QVERIFY2(told.explanation.startsWith(cause), qPrintable(told.explanation));
      // What became of the leave, said once at the end.
      const QString consequence = way == LeaveWay::Close  ? QStringLiteral("The window stays open.")
                                  : way == LeaveWay::Quit ? QStringLiteral("Vestro Studio did not quit, and this window stays open.")
                                  : way == LeaveWay::Section ? QStringLiteral("apply them again.")
                                                             : QStringLiteral("The project was not saved.");
      QVERIFY2(told.explanation.endsWith(consequence), qPrintable(told.explanation));
    }
    QVERIFY(window && window->isVisible() && !window->closing());
    QCOMPARE(window->currentPanel(), panel.data());
    QVERIFY(edit == LeaveEdit::RefusedByPage ? driver.showsRefused(panel) : driver.shows(panel));
    QCOMPARE(LeaveReadFile(show.bundle), bundleBefore);
    switch (way) {
      case LeaveWay::Section:
        QTRY_COMPARE(window->SourceListControl()->SelectedItem()->Name, LeaveDrivers::ItemAndParent(driver.item).first);
        break;
      case LeaveWay::Quit:
        QCOMPARE(quitResult, 2);
        break;
      case LeaveWay::Save:
      case LeaveWay::SaveAs:
        QVERIFY(!window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(window->bundlePath, show.bundle);
        break;
      case LeaveWay::Close:
        break;
    }
    if (edit == LeaveEdit::RefusedByStore && !online) QVERIFY(window->changed());
    // A controller that refuses stays so; the window goes at the end.
    if (online) return;

    // Nothing is lost: once the edit can be stored, Close stores it and writes the project file.
    if (edit == LeaveEdit::RefusedByPage) QVERIFY(driver.mend(panel));
    if (edit == LeaveEdit::RefusedByStore) QVERIFY(QDir(show.folder + u'/' + driver.file).removeRecursively());
    mPresenter->shown.clear();
    QVERIFY(EditorTest::CloseAndWait(window));
    QVERIFY2(mPresenter->shown.isEmpty(), qPrintable(mPresenter->messages().join(u'\n')));
    const std::optional<QByteArray> packed = storedInTheEnd(show.bundle);
    QVERIFY(packed);
    QVERIFY2(driver.holds(*packed), packed->constData());
  }
};
VS_TEST(LeaveContractTest)

#include "LeaveContract_test.moc"
