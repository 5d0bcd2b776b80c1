// The add-fixture dialog's list of the library: definitions of one manufacturer and name share a
// row, and the selection survives a reload of the library (which frees the definitions the list
// was filled from).
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "AddFixtureWindow.h"
#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "FixturePreview.h"
#include "GDTFHelpers.h"
#include "PatchTestSupport.h"
#include "TestRegistry.h"
#include "fixtures/FixtureLibrary.h"

namespace {
bool LoadAddFixtureLibrary(FixtureLibrary& library) {
  QSignalSpy loaded(&library, &FixtureLibrary::Loaded);
  library.LoadAvailableFixtures();
  return EventLoopWait::Signalled(loaded, 20000);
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

  // Definitions of one manufacturer and name make one row whose modes are the union by name, the
  // later definition's mode winning a shared name; rows and modes in name order.
  void sameNamedDefinitionsShareARow() {
    PatchTest::Home home;
    QVERIFY(!home.definitions.isEmpty());
    const QString folder = home.definitions + "/";
    QVERIFY(PatchTest::MakeDefinition(folder + "a.gdtf", "Acme", "Spot", 1, {"8ch", "2ch"}));
    QVERIFY(PatchTest::MakeDefinition(folder + "b.gdtf", "Acme", "Spot", 2, {"10ch", "8ch"}));
    QVERIFY(PatchTest::MakeDefinition(folder + "c.gdtf", "acme", "spot", 3, {"1ch"}));
    FixtureLibrary library;
    QVERIFY(LoadAddFixtureLibrary(library));
    auto modeOf = [&library](const QString& typeID, const QString& name) -> const DMXMode* {
      for (const auto& definition : library.availableFixtureDefinitions())
        if (definition->fixtureTypeID.startsWith(typeID))
          for (const auto& mode : definition->modes)
            if (mode->name == name) return mode.get();
      return nullptr;
    };
    const DMXMode* first8 = modeOf("D0C50001", "8ch");
    const DMXMode* later8 = modeOf("D0C50002", "8ch");
    const DMXMode* first2 = modeOf("D0C50001", "2ch");
    QVERIFY(first8 && later8 && first2);

    AddFixtureWindow dialog(library, 1, 1, 0);
    QTreeWidget* tree = dialog.FixtureTree();
    QList<QTreeWidgetItem*> acme = tree->findItems("Acme", Qt::MatchExactly);
    QCOMPARE(acme.size(), 1);
    acme.front()->setExpanded(true);
    QStringList fixtures;
    for (int i = 0; i < acme.front()->childCount(); ++i) fixtures << acme.front()->child(i)->text(0);
    QCOMPARE(fixtures, (QStringList{"Spot", "spot"}));
    QTreeWidgetItem* spot = acme.front()->child(0);
    QStringList modes;
    for (int i = 0; i < spot->childCount(); ++i) modes << spot->child(i)->text(0) + " " + spot->child(i)->text(1);
    QCOMPARE(modes, (QStringList{"10ch 1", "2ch 1", "8ch 1"}));

    tree->setCurrentItem(spot->child(2));
    QCOMPARE(dialog.SelectedMode(), later8);
    QVERIFY(!dialog.SelectMode(first8->uuid));
    QVERIFY(dialog.SelectMode(first2->uuid));
    QCOMPARE(dialog.SelectedMode(), first2);
    QCOMPARE(tree->currentItem()->parent(), spot);
    // The grid of the manufacturer holds the one row once.
    tree->setCurrentItem(acme.front());
    QCOMPARE(dialog.PreviewView()->toHtml().count(FixturePreview::CellLink(0)), 1);
    QCOMPARE(dialog.PreviewView()->toHtml().count("select:"), 2);
  }

  // An empty library says how to add definitions, until a load brings some.
  void emptyLibrarySaysWhatToDo() {
    PatchTest::Home home;
    FixtureLibrary library;
    AddFixtureWindow dialog(library, 1, 1, 0);
    QCOMPARE(dialog.FixtureTree()->topLevelItemCount(), 0);
    QCOMPARE(dialog.DetailsLabel()->text(), AddFixtureWindow::EmptyLibraryText());
    QVERIFY(dialog.DetailsLabel()->text().contains(QStringLiteral("Add Fixture Definitions")));
    QVERIFY(LoadAddFixtureLibrary(library));
    QVERIFY(dialog.FixtureTree()->topLevelItemCount() > 0);
    QCOMPARE(dialog.DetailsLabel()->text(), QStringLiteral("Choose a fixture mode."));
  }
};

VS_TEST(AddFixtureWindowTest)
#include "AddFixtureWindow_test.moc"
