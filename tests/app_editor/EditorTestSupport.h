#pragma once
// Helpers of the show editor window's tests: a show on Apache (the controller's file channel), an
// offline project folder, the http peer, opening a window once its configuration has been read, and
// panels that count what their host tells them, registered for one scope.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <utility>

#include "../device/ControllerPeer.h"
#include "ApachePeer.h"
#include "App.h"
#include "AsyncItem.h"
#include "EditorWindow.h"
#include "EventLoopWait.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "VSShowConfig.h"
#include "VestroProjectArchiver.h"
#include "WaitGuard.h"
#include "controller/Vestro.h"
#include "dialogs/PasswordWindow.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/FileOperationQueue.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "panels/VSEditorPanel.h"
#include "sourcelist/SourceList.h"
#include "transport/VSWebDAVSocket.h"

namespace EditorTest {

inline const QByteArray kShowConfig =
    "name = \"Demo\";\npreferredModel = 0;\ndmx = {\n    universeCount = 1;\n    channelCount = 512;\n};\n";

// The application object the windows report to (registry, controller hooks), with no discovery
// and no internet test.
inline std::unique_ptr<App> MakeApp(App::Services services = {}) {
  services.internetTest = [] { return false; };
  services.makeDeviceManager = [](App&) { return nullptr; };
  return std::make_unique<App>(std::move(services));
}

// A controller whose file channel is an Apache serving "/sdcard".
inline std::unique_ptr<Vestro> Controller(const ApachePeer& apache, const QString& activeShow = QString()) {
  auto vestro = std::make_unique<Vestro>();
  vestro->serialNumber = QStringLiteral("V-100");
  vestro->deviceName = QStringLiteral("Stage");
  vestro->isRemote = true;
  vestro->firmware = QStringLiteral("5.2.4");
  vestro->setIPAddress(apache.address());
  vestro->httpAuthCache = PasswordWindow::Credential(VSWebDAVSocket::DefaultUserName(), apache.password());
  if (!activeShow.isEmpty()) vestro->setActiveShowPath(activeShow);
  return vestro;
}

// The device object of an offline project folder.
inline std::unique_ptr<Vestro> Project(const QString& bundle) {
  auto vestro = std::make_unique<Vestro>();
  vestro->setIsRealDevice(false);
  vestro->localFile = bundle;
  return vestro;
}

// Reads the show's configuration as the gate does and opens the window over it; none when the
// configuration could not be read.
inline ShowEditorWindow* Open(Vestro* vestro, const QString& showPath, const QString& bundlePath = QString()) {
  auto* config = new VSShowConfig(vestro, showPath, bundlePath);
  QSignalSpy loaded(config, &VSShowConfig::ConfigLoaded);
  QSignalSpy failed(config, &VSShowConfig::ConfigError);
  config->ReadConfig();
  if (!EventLoopWait::Until([&] { return !loaded.isEmpty() || !failed.isEmpty(); }, 10000) || loaded.isEmpty()) {
    delete config;
    return nullptr;
  }
  return new ShowEditorWindow(vestro, showPath, config);
}

// An offline project: the show's configuration and the files given (paths below the show folder;
// one ending in "/" is a folder) packed into "Demo.vs2" in `dir`, whose path `bundle` takes, and
// opened as the navigator opens a project file, with the device object `project` takes. Its window,
// or none when the project could not be made or did not open.
inline ShowEditorWindow* OpenProject(App& app, const QTemporaryDir& dir, const QByteArray& showConfig,
                                     const QList<std::pair<QString, QByteArray>>& files, QString& bundle,
                                     std::unique_ptr<Vestro>& project) {
  const QString source = dir.filePath(QStringLiteral("Source"));
  bundle = dir.filePath(QStringLiteral("Demo.vs2"));
  if (!TestFiles::Write(source + QStringLiteral("/show.cfg"), showConfig)) return nullptr;
  for (const auto& [path, data] : files) {
    const bool written =
        path.endsWith(u'/') ? QDir().mkpath(source + u'/' + path) : TestFiles::Write(source + u'/' + path, data);
    if (!written) return nullptr;
  }
  if (!VestroProjectArchiver::PackProject(source, bundle)) return nullptr;
  project = Project(bundle);
  app.InvokeEditorWindow(project.get(), bundle);
  if (!EventLoopWait::Until([&] { return !project->editorWindows.isEmpty(); }, 10000)) return nullptr;
  return dynamic_cast<ShowEditorWindow*>(project->editorWindows.constFirst());
}

// Waits until the window's queue is idle and nothing is on its way to the show: what the window
// does by itself once open (its lists read, a missing "fixtures/" folder created) has ended, so that what a test asks of
// the window's pending stores afterwards speaks of the test's own edits alone. On a busy machine
// that work may still run when the test's first store has long been answered.
inline bool WaitIdle(ShowEditorWindow* window, int ms = 20000) {
  return EventLoopWait::Until([window] { return window->Queue().idle() && !window->storesPending(); }, ms);
}

// The lines the fake controller of `show` (its window, controller and peer) was told and not
// consumed yet, everything the window sent until it was idle included: a marker command sent then
// comes after them. False when the window never came to rest or the marker never came.
template <typename Show>
bool ToldSoFar(Show& show, QStringList& lines) {
  return WaitIdle(show.window) && ::ToldSoFar(*show.vestro, show.controller, lines);
}

// Closes the window and waits until it is gone.
inline bool CloseAndWait(ShowEditorWindow* window, int ms = 10000) {
  QPointer<ShowEditorWindow> gone(window);
  window->CloseWindow();
  return EventLoopWait::Until([&] { return gone.isNull(); }, ms);
}

// Ends a test's window: closed as the user closes it, or, when its page refuses to leave (an edit the
// test left refused on purpose), destroyed as the application's end destroys it, once the lists the
// refused close left reading have their answers (a request the test's peers would never answer
// after the window had gone).
inline void Dismiss(ShowEditorWindow* window, int ms = 10000) {
  QPointer<ShowEditorWindow> gone(window);
  bool cancelled = false;
  QObject::connect(window, &ShowEditorWindow::CloseCancelled, window, [&cancelled] { cancelled = true; });
  window->CloseWindow();
  // The window is destroyed whatever the waits find, so that the next test starts without it; a
  // wait that ran out is still the test's failure.
  if (!EventLoopWait::Until([&] { return gone.isNull() || cancelled; }, ms))
    QTest::qFail("the window neither closed nor refused to close", __FILE__, __LINE__);
  const bool listsAnswered = EventLoopWait::Until(
      [&] {
        if (!gone) return true;
        const QList<VSResourceListBox*> lists = gone->findChildren<VSResourceListBox*>();
        return std::none_of(lists.cbegin(), lists.cend(),
                            [](const VSResourceListBox* list) { return list->listingInProgress(); });
      },
      ms);
  if (!listsAnswered) QTest::qFail("a list of the refused window was still reading", __FILE__, __LINE__);
  delete gone.data();
}

// Waits until the window's queue has run every load and store queued so far.
inline bool QueueIdle(EditorWindow* window, int ms = 10000) {
  auto reached = std::make_shared<bool>(false);
  window->AsyncAdd(AsyncItem::Callback([reached](const QVariant&) { *reached = true; }, QVariant()));
  return EventLoopWait::Until([reached] { return *reached; }, ms);
}

// Names of the children of a source-list node.
inline QStringList ChildNames(const SourceListItemPtr& item) {
  QStringList names;
  if (item) {
    for (const SourceListItemPtr& child : item->Children()) names << child->Name;
  }
  return names;
}

// "SECTION/Item" of every item of the window's section list, in list order.
inline QStringList Items(SourceList& list) {
  QStringList items;
  for (const QString& name : {"LIVE", "RESOURCES", "TRIGGERS", "SETTINGS"}) {
    const SourceListItemPtr section = list.GetSection(name);
    if (!section) continue;
    for (const SourceListItemPtr& item : section->Children()) items << name + u'/' + item->Name;
  }
  return items;
}

// The http peer (tests/support/http_peer.py), which answers by the path asked for.
struct HTTPPeer {
  bool Start() {
    process.start(QStringLiteral("/usr/bin/python3"), {TestSupport::SupportDir() + QStringLiteral("/http_peer.py")});
    if (!process.waitForStarted() || !process.waitForReadyRead(WaitGuard::kGuardMs)) return false;
    port = process.readLine().trimmed().toInt();
    return port > 0;
  }
  ~HTTPPeer() {
    process.kill();
    process.waitForFinished();
  }
  QProcess process;
  int port = 0;
};

// A controller whose file channel is the http peer: paths name what the peer does.
inline std::unique_ptr<Vestro> PeerController(const HTTPPeer& peer) {
  auto vestro = std::make_unique<Vestro>();
  vestro->isRemote = true;
  vestro->setIPAddress(QStringLiteral("127.0.0.1:%1").arg(peer.port));
  return vestro;
}

// A panel that writes down what its host told it.
class CountingPanel : public VSEditorPanel {
 public:
  CountingPanel(bool keep, QVariant argument) : keep(keep), argument(std::move(argument)) {}
  bool keep;
  QVariant argument;
  QStringList heard;

 protected:
  void PanelDidBecomeActive() override { heard << QStringLiteral("active"); }
  void PanelDidResume() override { heard << QStringLiteral("resume"); }
  void PanelWillBecomeInactive() override { heard << QStringLiteral("inactive"); }
  bool PanelWillBeSuspended() override {
    heard << QStringLiteral("suspend");
    return keep;
  }
};

class LivePanel : public CountingPanel, public LiveWebViewControl {
 public:
  using CountingPanel::CountingPanel;
  void setApplyRevertVisible(bool visible) override { applyRevert = visible; }
  void LoadPath(const QString& route) override { routes << route; }
  bool applyRevert = false;
  QStringList routes;
};

class ZonePanel : public CountingPanel, public ZoneListControl {
 public:
  using CountingPanel::CountingPanel;
  void MarkZoneDirty(const QString& zoneName) override { dirty << zoneName; }
  QStringList dirty;
};

// Registers counting panels for the classes (kept ones answer the suspend question with true)
// and removes them again at the end of the scope. Every panel made is listed in `made`.
struct ScopedPanels {
  ScopedPanels(const QStringList& keptClasses, const QStringList& freshClasses) {
    for (const QString& panelClass : keptClasses) Add(panelClass, true);
    for (const QString& panelClass : freshClasses) Add(panelClass, false);
  }
  ~ScopedPanels() {
    for (const QString& panelClass : std::as_const(classes)) EditorPanelRegistry::Register(panelClass, nullptr);
  }
  void Add(const QString& panelClass, bool keep) {
    classes << panelClass;
    EditorPanelRegistry::Register(panelClass, [this, panelClass, keep](const QVariant& argument) -> VSEditorPanel* {
      CountingPanel* panel = nullptr;
      if (panelClass == QLatin1String(EditorPanelRegistry::kLiveWebView))
        panel = new LivePanel(keep, argument);
      else if (panelClass == QLatin1String(EditorPanelRegistry::kZoneList))
        panel = new ZonePanel(keep, argument);
      else
        panel = new CountingPanel(keep, argument);
      panel->setObjectName(panelClass);
      made << panel;
      return panel;
    });
  }
  QStringList classes;
  QList<QPointer<CountingPanel>> made;
};

}  // namespace EditorTest
