#pragma once
// A show open in an editor window, on a controller or as an offline project, and the ways out of
// its shown page as the user takes them: another section, Ctrl+W, Ctrl+Q, Ctrl+S. On a controller
// the file channel is Apache in front of the fake controller, reached through the delaying proxy so
// that a test can hold every reply and let it go later; an offline project is packed from the files
// given and opened through the gate, as the navigator opens a project file.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "ControllerPeer.h"
#include "EditorTestSupport.h"
#include "EventLoopWait.h"
#include "PeerProcess.h"
#include "RecordingPresenter.h"
#include "TestFiles.h"
#include "VestroProjectArchiver.h"
#include "editor/ShowEditorWindow.h"

namespace EditorWayOut {

enum class Way { Section, Close, Quit, Save };

inline const char* WayName(Way way) {
  switch (way) {
    case Way::Section:
      return "another section";
    case Way::Close:
      return "Ctrl+W";
    case Way::Quit:
      return "Ctrl+Q";
    case Way::Save:
      return "Ctrl+S";
  }
  return "?";
}

// The sentence a refusal's explanation ends with while the leave waited for the store.
inline QString Consequence(Way way) {
  switch (way) {
    case Way::Close:
      return QStringLiteral("The window stays open.");
    case Way::Quit:
      return QStringLiteral("Vestro Studio did not quit, and this window stays open.");
    case Way::Save:
      return QStringLiteral("The project was not saved.");
    case Way::Section:
      break;
  }
  return QStringLiteral("apply them again.");
}

// A show in a window. Files are relative to the show folder ("functions/fade.code").
struct Show {
  explicit Show(bool offline) : offline(offline) {}
  ~Show() {
    // A window that closed for a quit is not deleted by the application, which did not end.
    if (window && window->closed())
      delete window.data();
    else if (window)
      EditorTest::Dismiss(window);
  }
  Show(const Show&) = delete;
  Show& operator=(const Show&) = delete;

  // Requests Apache refuses (before Start; on a controller only).
  void Refuse(const QByteArray& method, const QString& path) { apache.Refuse(method, kShow + path); }

  bool Start(const QList<std::pair<QString, QByteArray>>& files) {
    if (offline) {
      const QString source = dir.filePath(QStringLiteral("Source"));
      bundle = dir.filePath(QStringLiteral("Tour.vs2"));
      if (!TestFiles::Write(source + QStringLiteral("/show.cfg"), EditorTest::kShowConfig)) return false;
      for (const auto& [path, data] : files)
        if (!TestFiles::Write(source + u'/' + path, data)) return false;
      if (!VestroProjectArchiver::PackProject(source, bundle)) return false;
      packedBefore = TestFiles::Read(bundle);
      device = EditorTest::Project(bundle);
      app->InvokeEditorWindow(device.get(), bundle);
      if (!EventLoopWait::Until([&] { return !device->editorWindows.isEmpty(); }, 10000)) return false;
      window = dynamic_cast<ShowEditorWindow*>(device->editorWindows.constFirst());
    } else {
      if (!controller.Start()) return false;
      apache.ForwardOtherRequestsTo(controller.port());
      if (!apache.Start()) return false;
      if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), EditorTest::kShowConfig)) return false;
      for (const auto& [path, data] : files)
        if (!apache.WriteFile(kShow + path, data)) return false;
      device = EditorTest::Controller(apache, kShow);
      if (!proxy.Start(QStringLiteral("delay_proxy.py"), {QString::number(apache.port()), QStringLiteral("1")}))
        return false;
      device->setIPAddress(proxy.Address());
      window = EditorTest::Open(device.get(), kShow);
    }
    if (!window) return false;
    window->resize(1000, 760);
    window->show();
    QApplication::setActiveWindow(window);
    return EventLoopWait::WindowActive(window);
  }

  // The file as the show holds it now: on the controller, or in the project's folder.
  QByteArray File(const QString& path) const {
    if (!offline) return apache.ReadFile(kShow + path);
    return window ? TestFiles::Read(window->showPath + u'/' + path) : QByteArray("<no window>");
  }
  bool Exists(const QString& path) const {
    if (!offline) return apache.Exists(kShow + path);
    return window && QFileInfo::exists(window->showPath + u'/' + path);
  }
  // The file as the project file holds it (offline); none when the project does not unpack.
  std::optional<QByteArray> Packed(const QString& path) const {
    QTemporaryDir into;
    if (!VestroProjectArchiver::UnpackProject(bundle, QFileInfo(into.path()))) return std::nullopt;
    const QString file = into.filePath(path);
    return QFileInfo::exists(file) ? std::optional<QByteArray>(TestFiles::Read(file)) : std::nullopt;
  }
  bool ProjectUnchanged() const { return TestFiles::Read(bundle) == packedBefore; }

  // Offline: a folder where the page writes `path`, so that the store is refused; and gone again.
  bool FolderInPlaceOf(const QString& path) const {
    const QString target = window->showPath + u'/' + path;
    return (!QFileInfo::exists(target) || QFile::remove(target)) && QDir().mkpath(target);
  }
  bool FolderGoneFrom(const QString& path) const {
    return QDir(window->showPath + u'/' + path).removeRecursively();
  }

  // On a controller: no reply goes on until Release.
  bool Hold() { return offline || proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")); }
  bool Release() { return offline || proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")); }

  // Takes the way out of the shown page. `meanwhile` runs once the way is taken, while the leave
  // may still wait (a held store is let go there). `leaves`: whether the test expects the leave to
  // happen, which a quit needs to know: a quit that goes on ends the application's event loop, one
  // the page keeps ends a loop of the test's own. Answers the quit's outcome: 0 it quit, 2 it was
  // cancelled, 1 neither within the time; -1 for the other ways.
  int Leave(Way way, bool leaves, const std::function<void()>& meanwhile = nullptr) {
    const auto press = [this](Qt::Key key) {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && focus->window() == window ? focus : window.data(), key, Qt::ControlModifier);
    };
    if (way == Way::Quit) {
      QTimer::singleShot(0, [press, meanwhile] {
        press(Qt::Key_Q);
        if (meanwhile) meanwhile();
      });
      QEventLoop cancelled;
      QTimer limit;
      limit.setSingleShot(true);
      QObject::connect(&limit, &QTimer::timeout, [&] { leaves ? QCoreApplication::exit(1) : cancelled.exit(1); });
      QObject::connect(window, &ShowEditorWindow::CloseCancelled, &cancelled, [&] { cancelled.exit(2); });
      limit.start(30000);
      return leaves ? QCoreApplication::exec() : cancelled.exec();
    }
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
    VSEditorPanel* page = window->currentPanel();
    if (way == Way::Section)
      window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    else
      press(way == Way::Close ? Qt::Key_W : Qt::Key_S);
    if (meanwhile) meanwhile();
    // Ended: the window gone or its close cancelled, the save's outcome told, or another page shown
    // or the user told why not.
    (void)EventLoopWait::Until(
        [&] {
          if (!window) return true;
          if (way == Way::Close) return !cancelled.isEmpty();
          if (way == Way::Save) return !saved.isEmpty();
          return !window->leavingSection() && (window->currentPanel() != page || !presenter.shown.isEmpty());
        },
        15000);
    return -1;
  }

  const bool offline;
  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter{DialogPresenter::Button::Cancel};
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  PeerProcess proxy;
  QTemporaryDir dir;
  QString bundle;
  QByteArray packedBefore;
  std::unique_ptr<Vestro> device;
  QPointer<ShowEditorWindow> window;
};

// File › Save of a project, every question answered Cancel: the questions asked before the save
// ended.
inline QStringList SaveAsked(Show& show) {
  show.presenter.shown.clear();
  show.presenter.answer = DialogPresenter::Button::Cancel;
  QSignalSpy saved(show.window.data(), &ShowEditorWindow::Saved);
  show.window->SaveProject();
  (void)EventLoopWait::Until([&] { return !saved.isEmpty() || !show.presenter.shown.isEmpty(); }, 15000);
  return show.presenter.messages();
}

}  // namespace EditorWayOut
