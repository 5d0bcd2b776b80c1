#pragma once
// A show on Apache in front of the fake controller, opened in a show editor window whose console
// area holds the console container.
#include <QTest>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "ConsoleContainer.h"
#include "ConsoleLog.h"
#include "RecordingPresenter.h"
#include "editor/ConsoleView.h"

namespace {
struct ConsoleShow {
  ConsoleShow() { ConsoleContainer::Register(); }
  ~ConsoleShow() {
    if (window) EditorTest::Dismiss(window);
    ConsoleView::SetContainerMaker(nullptr);
  }
  // With `live`, the controller's live channel is opened too (a controller of a known model).
  bool Start(bool live = false) {
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("show.cfg"), EditorTest::kShowConfig)) return false;
    if (!apache.WriteFile(kShow + QStringLiteral("plugins/Lights/meta.json"),
                          R"({"class":"lights","instanceExports":[{"name":"fade","params":"level=100, time"}]})"))
      return false;
    if (!apache.WriteFile(kShow + QStringLiteral("plugins/Lights.conf"), R"({"instances":{"Stage":{}}})")) return false;
    vestro = EditorTest::Controller(apache, kShow);
    if (live) {
      vestro->model = 100;
      vestro->setIPAddress(QString());
      vestro->setIPAddress(apache.address());
      if (!controller.WaitFor(QStringLiteral("OPEN"), 10000)) return false;
    }
    window = EditorTest::Open(vestro.get(), kShow);
    if (!window) return false;
    window->resize(1000, 760);
    window->show();
    window->ShowConsole(true);
    console = dynamic_cast<ConsoleContainer*>(window->Console()->container());
    return console != nullptr;
  }
  void Type(const QString& line) {
    QTest::keyClicks(console->TalvicInputField(), line);
    QTest::keyClick(console->TalvicInputField(), Qt::Key_Return);
  }
  QString Log() const { return console->TalvicLogField()->AllText(); }

  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
  ConsoleContainer* console = nullptr;
};
}  // namespace
