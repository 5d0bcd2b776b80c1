// The web library's fixture chooser is the add-fixture dialog showing only the library: the mode
// confirmed there reaches the requester, and Cancel hands over nothing.
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "../../app_editor/EditorTestSupport.h"
#include "AddFixtureWindow.h"
#include "EventLoopWait.h"
#include "FixtureChooser.h"
#include "PatchTestSupport.h"
#include "TestRegistry.h"
#include "fixtures/FixtureLibrary.h"

class FixtureChooserTest : public QObject {
  Q_OBJECT
 private slots:
  void chosenModeReachesTheRequester_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("added") << true;
    QTest::newRow("cancelled") << false;
  }
  void chosenModeReachesTheRequester() {
    QFETCH(bool, confirm);
    PatchTest::Home home;
    std::unique_ptr<App> app = EditorTest::MakeApp();
    FixtureLibrary& library = app->fixtureLibrary();
    QSignalSpy loaded(&library, &FixtureLibrary::Loaded);
    library.LoadAvailableFixtures();
    QVERIFY(EventLoopWait::Signalled(loaded, 20000));
    QVERIFY(!library.availableFixtureDefinitions().empty());
    const DMXMode* wanted = library.availableFixtureDefinitions().front()->modes.front().get();

    bool numberingShown = true;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<AddFixtureWindow*>(QApplication::activeModalWidget());
      if (!dialog) return;
      numberingShown = dialog->CountField()->isVisibleTo(dialog);
      dialog->SelectMode(wanted->uuid);
      if (confirm)
        dialog->AddButton()->click();
      else
        dialog->reject();
    });
    FixtureChooser chooser;
    std::vector<quint32> chosen;
    QVERIFY(chooser.ChooseFixture([&](const DMXMode& mode) { chosen.push_back(mode.uuid); }));
    QVERIFY(!numberingShown);
    QCOMPARE(chosen, confirm ? std::vector<quint32>{wanted->uuid} : std::vector<quint32>{});
  }
};

VS_TEST(FixtureChooserTest)
#include "FixtureChooser_test.moc"
