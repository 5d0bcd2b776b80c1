// The add-fixture dialog's list of the library: the selection survives a reload of the library
// (which frees the definitions the list was filled from).
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "AddFixtureWindow.h"
#include "GDTFHelpers.h"
#include "PatchTestSupport.h"
#include "TestRegistry.h"
#include "fixtures/FixtureLibrary.h"

namespace {
bool LoadAddFixtureLibrary(FixtureLibrary& library) {
  QSignalSpy loaded(&library, &FixtureLibrary::Loaded);
  library.LoadAvailableFixtures();
  return loaded.wait(20000);
}
}  // namespace

class AddFixtureWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // A reload, as after the definitions window or another editor's patch page, keeps the chosen
  // mode chosen: the same mode of the new library, with Add still enabled.
  void selectionSurvivesAReload() {
    PatchTest::Home home;
    FixtureLibrary library;
    QVERIFY(LoadAddFixtureLibrary(library));
    QVERIFY(!library.availableFixtureDefinitions().empty());
    const DMXMode* first = library.availableFixtureDefinitions().back()->modes.front().get();
    const quint32 uuid = first->uuid;
    const QString name = first->name;
    AddFixtureWindow dialog(library, 1, 1, uuid);
    QVERIFY(dialog.SelectedMode());
    QCOMPARE(dialog.SelectedMode()->uuid, uuid);

    QVERIFY(LoadAddFixtureLibrary(library));
    const DMXMode* now = dialog.SelectedMode();
    QVERIFY(now);
    QCOMPARE(now, library.AvailableFixtureModeWithUUID(uuid));
    QCOMPARE(now->name, name);
    QVERIFY(dialog.AddButton()->isEnabled());
    QCOMPARE(dialog.FixtureTree()->currentItem()->text(0), name);
  }
};

VS_TEST(AddFixtureWindowTest)
#include "AddFixtureWindow_test.moc"
