// The I/O module view as the Status page's "I/O Modules" row shows it, as the program wires it.
#include <QTest>

#include "../live/LiveViewTestSupport.h"
#include "IOModuleViewPanel.h"
#include "ModuleChooser.h"
#include "StatusEditorPanel.h"
#include "TestRegistry.h"

class IOModuleStatusRowTest : public QObject {
  Q_OBJECT
  LiveController mController;

 private slots:
  void initTestCase() { QVERIFY(mController.Start(0x2001)); }
  void cleanupTestCase() { StatusEditorPanel::SetIOModulesMaker({}); }

  void rowShowsTheLiveView() {
    StatusEditorPanel::SetIOModulesMaker([](EditorWindow*) { return new IOModuleViewPanel; });
    StatusEditorPanel page;
    page.setVestro(mController.vestro.get());
    page.setVisible(false);
    page.EmbedWithin(nullptr);
    page.resize(800, 600);
    page.setVisible(true);
    page.show();
    page.NotifyPanelDidBecomeActive();
    page.ShowPanelByName(QStringLiteral("I/O Modules"));
    auto* view = qobject_cast<IOModuleViewPanel*>(page.currentPanel());
    QVERIFY(view);
    QVERIFY(view->isVisible());
    // The page hands the view its controller: choosing a slot subscribes that slot's records.
    view->ModuleList->setSelectedIndex(1);
    emit view->ModuleList->SelectionChanged(1);
    QVERIFY(mController.peer.WaitFor(QStringLiteral("SUBL 13:2")));
  }
};
VS_TEST(IOModuleStatusRowTest)

#include "IOModuleStatusRow_test.moc"
