#pragma once
// What the DMX section's tests share: configuration trees made from text, and libconfig as the
// independent reader of every "/show.cfg" the section writes.
#include <QTest>
#include <memory>

#include "EventLoopWait.h"
#include "LibConfigRead.h"
#include "ShowConfig.h"

namespace DMXTest {

// Types over the field's whole text, as a user does.
template <typename Field>
void Retype(Field* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

inline std::shared_ptr<ShowConfig> Tree(const QByteArray& text) {
  auto tree = std::make_shared<ShowConfig>();
  if (!tree->AddDataToConfig(text)) return nullptr;
  return tree;
}

using Read = LibConfigRead;

}  // namespace DMXTest

#include "../../app_editor/EditorTestSupport.h"
#include "ControllerPeer.h"
#include "DMXEditorPanel.h"
#include "RecordingPresenter.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "panels/EditorPanelScrollContainer.h"

namespace DMXTest {

// A show on Apache (the file channel) in front of the fake controller (commands and the live
// channel), opened in a show editor window whose SETTINGS "DMX" item shows the section.
struct Section {
  Section() { DMXEditorPanel::Register(); }
  ~Section() {
    if (window) EditorTest::Dismiss(window);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kDMX), nullptr);
  }

  // Starts the peers with "show.cfg" holding `showConfig`; with `live` the controller's live
  // channel is opened too.
  bool Start(const QByteArray& showConfig, bool live = false, bool activeShow = true) {
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), showConfig)) return false;
    vestro = EditorTest::Controller(apache, activeShow ? kShow : QString());
    if (live) {
      vestro->model = 100;
      vestro->setIPAddress(QString());
      vestro->setIPAddress(apache.address());
      if (!controller.WaitFor(QStringLiteral("OPEN"), 10000)) return false;
    }
    window = EditorTest::Open(vestro.get(), kShow);
    if (!window) return false;
    window->resize(1000, 700);
    window->show();
    return true;
  }

  // Chooses the section and waits until its configuration has arrived.
  DMXEditorPanel* Open() {
    window->SelectItemByName(QStringLiteral("DMX"), QStringLiteral("SETTINGS"));
    auto* panel = dynamic_cast<DMXEditorPanel*>(window->currentPanel());
    if (!panel || !EventLoopWait::Until([&] { return panel->config != nullptr; }, 10000)) return nullptr;
    return panel;
  }

  // Clicks the row of the section's item list as the user does; answers the page it opened.
  template <typename Page>
  static Page* Choose(DMXEditorPanel* panel, const QString& rowText) {
    SuperListBox* list = panel->UniverseListBox();
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      if (list->CellText(row, 0) != rowText) continue;
      list->scrollToItem(list->topLevelItem(int(row)));
      const QRect cell = list->visualRect(list->model()->index(int(row), 0));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
      return dynamic_cast<Page*>(panel->currentPage());
    }
    return nullptr;
  }

  // Presses Apply and waits for the stored file and "LOAD CONFIG".
  bool Apply(DMXEditorPanel* panel) {
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    return controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG"), 10000);
  }
  QByteArray StoredConfig() const { return apache.ReadFile(kShow + QStringLiteral("show.cfg")); }

  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
};

}  // namespace DMXTest
