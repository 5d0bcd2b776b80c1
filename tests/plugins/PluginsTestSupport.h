#pragma once
// A show on Apache (the file channel) in front of the fake controller (commands), opened in a show
// editor window whose "Plugins" item shows the Plugins page; and ".v2p" packages made with GNU tar.
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "../app_editor/EditorTestSupport.h"
#include "ControllerPeer.h"
#include "EventLoopWait.h"
#include "PeerProcess.h"
#include "PluginResource.h"
#include "PluginsEditorPanel.h"
#include "RecordingPresenter.h"
#include "TestFiles.h"
#include "WaitGuard.h"
#include "editor/FileOperationQueue.h"

namespace PluginsTest {

inline QByteArray Meta(const QByteArray& name, const QByteArray& version, const QByteArray& extra = "") {
  return "{\"name\": \"" + name + "\", \"version\": \"" + version + "\", \"author\": \"Ada\", \"brief\": \"Brief of " +
         name + "\"" + extra + "}";
}

// The member `count` text settings make in a meta.json, with the comma before it.
inline QByteArray PluginSettingsList(int count) {
  QByteArray list;
  for (int i = 0; i < count; ++i)
    list += QByteArray(i ? "," : "") + "{\"type\":\"text\",\"key\":\"k" + QByteArray::number(i) + "\"}";
  return ",\"settings\":[" + list + "]";
}

// Writes a ".v2p" package ("Vestro 2" header line, NUL, GNU tar archive) of the files given
// (relative path, content) to `output`.
inline bool Package(const QString& output, const QList<std::pair<QString, QByteArray>>& files) {
  QTemporaryDir source;
  for (const auto& [path, data] : files)
    if (!TestFiles::Write(source.filePath(path), data)) return false;
  const QString tar = output + QStringLiteral(".tar");
  QProcess process;
  process.setWorkingDirectory(source.path());
  process.start(QStringLiteral("tar"), {QStringLiteral("-cf"), tar, QStringLiteral(".")});
  if (!process.waitForFinished(WaitGuard::kGuardMs) || process.exitCode() != 0) return false;
  const QByteArray archive = TestFiles::Read(tar);
  QFile::remove(tar);
  return TestFiles::Write(output, QByteArray("Vestro 2 Plugin Package\n") + '\0' + archive);
}

struct Show {
  Show() { PluginsEditorPanel::Register(); }
  ~Show() {
    if (window) EditorTest::Dismiss(window);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kPlugins), nullptr);
  }

  bool Start(const QList<std::pair<QString, QByteArray>>& files) {
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    for (const auto& [method, path] : refused) apache.Refuse(method, kShow + path);
    if (!apache.Start()) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), EditorTest::kShowConfig)) return false;
    if (!apache.MakeFolder(kShow + QStringLiteral("plugins/"))) return false;
    for (const auto& [path, data] : files)
      if (!apache.WriteFile(kShow + path, data)) return false;
    vestro = EditorTest::Controller(apache, kShow);
    if (replyDelay > 0) {
      // Every reply of the controller comes that much later, through the delaying proxy.
      if (!proxy.Start(QStringLiteral("delay_proxy.py"), {QString::number(apache.port()), QString::number(replyDelay)}))
        return false;
      vestro->setIPAddress(proxy.Address());
    }
    window = EditorTest::Open(vestro.get(), kShow);
    if (!window) return false;
    window->resize(1000, 700);
    window->show();
    return true;
  }

  // Shows the Plugins page and waits until its list has `rows` rows.
  PluginsEditorPanel* Select(int rows) {
    window->SelectItemByName(QStringLiteral("Plugins"), QStringLiteral("SETTINGS"));
    auto* panel = dynamic_cast<PluginsEditorPanel*>(window->currentPanel());
    if (!panel || !Rows(panel, rows)) return nullptr;
    return panel;
  }
  static bool Rows(PluginsEditorPanel* panel, int rows) {
    return EventLoopWait::Until([&] { return panel->List()->count() == rows && panel->LoadingPlacard()->isHidden(); },
                                15000);
  }
  // The queue has nothing left to do.
  bool Idle() {
    return EventLoopWait::Until([&] { return window->Queue().idle(); }, 15000);
  }
  static QListWidgetItem* Row(PluginsEditorPanel* panel, const QString& name) {
    for (int i = 0; i < panel->List()->count(); ++i)
      if (panel->List()->item(i)->text().section(u'\n', 0, 0) == name) return panel->List()->item(i);
    return nullptr;
  }
  // Drops the files on the list as the desktop does.
  static void Drop(PluginsEditorPanel* panel, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QWidget* viewport = panel->List()->viewport();
    const QPointF at(viewport->width() / 2, viewport->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
  }

  QByteArray File(const QString& path) const { return apache.ReadFile(kShow + path); }
  bool Exists(const QString& path) const { return apache.Exists(kShow + path); }
  // Waits for the fake controller to be told the line.
  bool Told(const QString& line, int ms = 10000) {
    return controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + line, ms);
  }
  // The command lines the controller was told since the last look, everything the window (while
  // it is open) sent until it came to rest included.
  QStringList Commands() {
    QStringList told;
    if ((window && !EditorTest::WaitIdle(window)) || !ToldSoFar(*vestro, controller, told))
      return {QStringLiteral("<the window never came to rest>")};
    QStringList commands;
    for (const QString& line : told)
      if (line.startsWith(QStringLiteral("EXE "))) commands << line;
    return commands;
  }

  const QString kShow = QStringLiteral("shows/Demo/");
  QList<std::pair<QByteArray, QString>> refused;  // before Start
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
  QTemporaryDir local;
  // Milliseconds added to every reply (before Start); 0 talks to Apache directly.
  int replyDelay = 0;
  PeerProcess proxy;
};

}  // namespace PluginsTest
