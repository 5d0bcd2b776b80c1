// The add-fixture dialog's preview: pages escape every text of a definition, the grid holds three
// fixtures to a row, and a grid link selects that fixture in the dialog's list.
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "AddFixtureWindow.h"
#include "FixturePreview.h"
#include "PatchTestSupport.h"
#include "TestRegistry.h"
#include "fixtures/FixtureLibrary.h"

using FixturePreview::Cell;

class FixturePreviewTest : public QObject {
  Q_OBJECT
 private slots:
  void textsAreEscaped() {
    const FixturePreview::Colours colours{"#ffffff", "#272727", "#dcdcdc"};
    const QString hostile = "<script>alert('x')</script> & \"q\"";
    for (const QString& page : {FixturePreview::ManufacturerPage({Cell{hostile, QString()}}, colours),
                                FixturePreview::FixturePage(QString(), hostile, hostile, hostile, colours),
                                FixturePreview::ModePage(QString(), hostile, hostile, hostile, 1, colours)}) {
      QVERIFY(!page.contains("<script"));
      QVERIFY(page.contains("&lt;script&gt;alert("));
      QVERIFY(page.contains("&amp;"));
      QVERIFY(page.contains("&quot;q&quot;"));
      QVERIFY(page.contains("alert(&#39;x&#39;)"));
    }
    QVERIFY(FixturePreview::ModePage(QString(), "M", "F", "8ch", 1, colours).contains("1 channel<"));
    QVERIFY(FixturePreview::ModePage(QString(), "M", "F", "8ch", 8, colours).contains("8 channels"));
  }

  void gridOfThree() {
    const FixturePreview::Colours colours{"#1e1e1e", "#dcdcdc", "#464646"};
    QList<Cell> cells;
    for (int i = 0; i < 7; ++i) cells.append({QStringLiteral("F%1").arg(i), i == 2 ? "thumbnail:1" : QString()});
    const QString page = FixturePreview::ManufacturerPage(cells, colours);
    QCOMPARE(page.count("<tr>"), 3);
    QCOMPARE(page.count("<td>"), 7);
    QCOMPARE(page.count("<img"), 1);
    QVERIFY(page.contains("href='" + FixturePreview::CellLink(6) + "'"));
    QCOMPARE(FixturePreview::CellFromLink(FixturePreview::CellLink(6)), 6);
    QCOMPARE(FixturePreview::CellFromLink("https://example.com/"), -1);
    QCOMPARE(FixturePreview::CellFromLink("select:-2"), -1);
    QCOMPARE(FixturePreview::ManufacturerPage({}, colours).count("<td>"), 0);
  }

  void gridLinkSelectsTheFixture() {
    PatchTest::Home home;
    FixtureLibrary library;
    QSignalSpy loaded(&library, &FixtureLibrary::Loaded);
    library.LoadAvailableFixtures();
    QVERIFY(loaded.wait(20000));
    AddFixtureWindow dialog(library, 1, 1, 0);
    QTreeWidget* tree = dialog.FixtureTree();
    QVERIFY(tree->topLevelItemCount() > 0);
    QTreeWidgetItem* manufacturer = tree->topLevelItem(0);
    tree->setCurrentItem(manufacturer);
    QVERIFY(dialog.PreviewView()->toHtml().contains(manufacturer->child(0)->text(0).toHtmlEscaped()));
    const int last = manufacturer->childCount() - 1;
    emit dialog.PreviewView()->anchorClicked(QUrl(FixturePreview::CellLink(last)));
    QCOMPARE(tree->currentItem(), manufacturer->child(last));
    QVERIFY(!dialog.SelectedMode());
    // A mode shows its channel count and enables Add.
    tree->setCurrentItem(manufacturer->child(last)->child(0));
    QVERIFY(dialog.SelectedMode());
    QVERIFY(dialog.PreviewView()->toPlainText().contains(QStringLiteral("channel")));
  }
};

VS_TEST(FixturePreviewTest)
#include "FixturePreview_test.moc"
