#pragma once
// What the settings sections' tests share: a show on Apache (the file channel) in front of the
// fake controller (commands, previews and the live channel) opened in a show editor window, and
// libconfig as the independent reader of every "/show.cfg" the sections write.
#include <QTest>

#include "../app_editor/EditorTestSupport.h"
#include "ControllerPeer.h"
#include "EventLoopWait.h"
#include "LibConfigRead.h"
#include "RecordingPresenter.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "panels/VSConfigEditorPanel.h"

namespace SettingsTest {

using Read = LibConfigRead;

// The requests of the controller's log that start with `prefix`, without it.
inline QStringList Requests(const QStringList& log, const QString& prefix) {
  QStringList found;
  for (const QString& line : log)
    if (line.startsWith(prefix)) found << line.mid(prefix.size());
  return found;
}

struct Section {
  // Registers the section's maker under its class name; unregisters it at the end.
  Section(const char* panelClass, void (*registerSection)()) : mClass(panelClass) { registerSection(); }
  ~Section() {
    if (window) EditorTest::Dismiss(window);
    EditorPanelRegistry::Register(QLatin1String(mClass), nullptr);
  }

  // `refusedPut` makes Apache refuse to store that file of the show.
  bool Start(const QByteArray& showConfig, const QString& refusedPut = QString()) {
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!refusedPut.isEmpty()) apache.Refuse("PUT", kShow + refusedPut);
    if (!apache.Start()) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), showConfig)) return false;
    vestro = EditorTest::Controller(apache, kShow);
    window = EditorTest::Open(vestro.get(), kShow);
    if (!window) return false;
    window->resize(1000, 700);
    window->show();
    return true;
  }

  // Chooses the section's item and waits until its configuration has arrived.
  template <typename Panel>
  Panel* Open(const QString& item) {
    window->SelectItemByName(item, QStringLiteral("SETTINGS"));
    auto* panel = dynamic_cast<Panel*>(window->currentPanel());
    if (!panel || !EventLoopWait::Until([&] { return panel->config != nullptr; }, 10000)) return nullptr;
    return panel;
  }

  // Clicks a row of a list as the user does.
  static void Click(SuperListBox* list, qint64 row) {
    list->scrollToItem(list->topLevelItem(int(row)));
    const QRect cell = list->visualRect(list->model()->index(int(row), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  }

  // Presses Apply and waits for the stored file and "LOAD CONFIG".
  bool Apply(SuperPushButton* apply) {
    QTest::mouseClick(apply, Qt::LeftButton);
    return controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG"), 10000);
  }
  QByteArray StoredConfig() const { return apache.ReadFile(kShow + QStringLiteral("show.cfg")); }

  const char* mClass;
  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
};

}  // namespace SettingsTest
