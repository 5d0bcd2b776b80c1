// The add-fixture dialog's preview: pages escape every text of a definition, the grid holds three
// fixtures to a row, a grid link selects that fixture in the dialog's list, and pictures are laid
// out at the size the page gives and read only as they come into view.
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include "AddFixtureWindow.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "FixturePreview.h"
#include "FixturePreviewView.h"
#include "MarkupProbe.h"
#include "PatchTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "fixtures/FixtureLibrary.h"

using FixturePreview::Cell;
using FixturePreview::Picture;

class FixturePreviewTest : public QObject {
  Q_OBJECT
 private slots:
  void textsAreEscaped() {
    const FixturePreview::Colours colours{"#ffffff", "#272727", "#dcdcdc"};
    const QString hostile = "<script>alert('x')</script> & \"q\"";
    for (const QString& page : {FixturePreview::ManufacturerPage({Cell{hostile, {}}}, colours),
                                FixturePreview::FixturePage({}, hostile, hostile, hostile, colours),
                                FixturePreview::ModePage({}, hostile, hostile, hostile, 1, colours)}) {
      QVERIFY(!page.contains("<script"));
      QVERIFY(page.contains("&lt;script&gt;alert("));
      QVERIFY(page.contains("&amp;"));
      QVERIFY(page.contains("&quot;q&quot;"));
      QVERIFY(page.contains("alert(&#39;x&#39;)"));
    }
  }

  // The mode line: the mode's name, then its channel count in brackets, in italics.
  void modeLine_data() {
    QTest::addColumn<qint64>("channels");
    QTest::addColumn<QString>("line");
    QTest::newRow("one") << qint64(1) << QStringLiteral("8ch (1 channel)");
    QTest::newRow("none") << qint64(0) << QStringLiteral("8ch (0 channels)");
    QTest::newRow("many") << qint64(8) << QStringLiteral("8ch (8 channels)");
  }
  void modeLine() {
    QFETCH(qint64, channels);
    QFETCH(QString, line);
    const FixturePreview::Colours colours{"#ffffff", "#272727", "#dcdcdc"};
    QTextDocument page;
    page.setHtml(FixturePreview::ModePage({}, "M", "F", "8ch", channels, colours));
    QVERIFY2(page.toPlainText().split(u'\n').contains(line), qPrintable(page.toPlainText()));
    const QTextCursor found = page.find(line.mid(4));
    QVERIFY(!found.isNull());
    QVERIFY(found.charFormat().fontItalic());
  }

  void gridOfThree() {
    const FixturePreview::Colours colours{"#1e1e1e", "#dcdcdc", "#464646"};
    QList<Cell> cells;
    for (int i = 0; i < 7; ++i)
      cells.append({QStringLiteral("F%1").arg(i), i == 2 ? Picture{"thumbnail:1", QSize(64, 64)} : Picture{}});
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

  // Every picture carries its size, so that the viewer lays the page out without reading it.
  void picturesCarryTheirSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("page");
    QTest::newRow("square") << QSize(256, 256) << "width='72' height='72'"
                            << "width='160' height='160'";
    QTest::newRow("wide") << QSize(300, 100) << "width='72' height='24'"
                          << "width='160' height='53'";
    QTest::newRow("tall") << QSize(10, 40) << "width='72' height='288'"
                          << "width='160' height='640'";
    QTest::newRow("one line") << QSize(4000, 1) << "width='72' height='1'"
                              << "width='160' height='1'";
    QTest::newRow("no size") << QSize() << QString() << QString();
  }
  void picturesCarryTheirSize() {
    QFETCH(QSize, size);
    QFETCH(QString, grid);
    QFETCH(QString, page);
    const FixturePreview::Colours colours{"#ffffff", "#272727", "#dcdcdc"};
    const Picture picture{"thumbnail:7", size};
    const QString gridPage = FixturePreview::ManufacturerPage({Cell{"A", picture}, Cell{"B", {}}}, colours);
    const QStringList pages = {FixturePreview::FixturePage(picture, "M", "F", "D", colours),
                               FixturePreview::ModePage(picture, "M", "F", "8ch", 8, colours)};
    if (grid.isEmpty()) {
      QVERIFY(!gridPage.contains("<img"));
      for (const QString& text : pages) QVERIFY(!text.contains("<img"));
      return;
    }
    QCOMPARE(gridPage.count("<img"), 1);
    QVERIFY2(gridPage.contains("<img src='thumbnail:7' " + grid + ">"), qPrintable(gridPage));
    for (const QString& text : pages) QVERIFY2(text.contains("<img src='thumbnail:7' " + page + ">"), qPrintable(text));
  }

  // A grid of many fixtures reads only the pictures in view; the others as they are scrolled to.
  void offScreenPicturesAreNotRead() {
    const FixturePreview::Colours colours{"#ffffff", "#272727", "#dcdcdc"};
    QList<Cell> cells;
    for (int i = 0; i < 300; ++i)
      cells.append(
          {QStringLiteral("Fixture %1").arg(i), Picture{QStringLiteral("thumbnail:%1").arg(i), QSize(256, 256)}});
    // The dialog's viewer, its pictures from a source that notes each one it is asked for.
    QSet<QString> asked;
    FixturePreviewView view([&asked](const QString& address) {
      asked.insert(address);
      QImage picture(256, 256, QImage::Format_RGB32);
      picture.fill(Qt::red);
      return picture;
    });
    view.resize(320, 240);
    view.setHtml(FixturePreview::ManufacturerPage(cells, colours));
    view.grab();
    QVERIFY(asked.contains("thumbnail:0"));
    QVERIFY2(asked.size() <= 30, qPrintable(QString::number(asked.size())));
    QVERIFY(!asked.contains("thumbnail:299"));
    // The page is as tall as its pictures say, before they are read.
    QVERIFY(view.document()->size().height() > 100 * 72);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.grab();
    QVERIFY(asked.contains("thumbnail:299"));
    QVERIFY2(asked.size() <= 60, qPrintable(QString::number(asked.size())));
  }

  // A page naming a picture the dialog does not know, or a style sheet, reads no file for it (a
  // picture of a size the page gives keeps that room, empty); the dialog's own pictures still show.
  void unknownResourcesReadNoFile_data() { MarkupProbe::AddHostilePageRows(true); }
  void unknownResourcesReadNoFile() {
    QFETCH(QString, page);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    QStringList asked;
    FixturePreviewView view([&asked](const QString& address) {
      asked << address;
      QImage picture(32, 32, QImage::Format_RGB32);
      picture.fill(Qt::blue);
      return address == u"thumbnail:1" ? picture : QImage();
    });
    view.resize(400, 300);
    view.setHtml(QStringLiteral("<p><img src='thumbnail:1'></p>") + MarkupProbe::Page(page, folder.path()));
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    const QImage shown = view.grab().toImage();
    QCOMPARE(folder.opened(), QStringList());
    QCOMPARE(view.toPlainText().remove(QChar::ObjectReplacementCharacter).simplified(), QStringLiteral("Notes"));
    QVERIFY(asked.contains(QStringLiteral("thumbnail:1")));
    bool blue = false;
    for (int y = 0; y < shown.height() && !blue; ++y)
      for (int x = 0; x < shown.width() && !blue; ++x) blue = shown.pixelColor(x, y) == QColor(Qt::blue);
    QVERIFY(blue);
  }

  // The dialog reads a thumbnail only when it comes into view; a thumbnail that cannot be read
  // leaves its cell without a picture, or empty space when only its header reads.
  void dialogReadsThumbnailsInView_data() {
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void dialogReadsThumbnailsInView() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    PatchTest::Home home;
    QVERIFY(!home.definitions.isEmpty());
    QVERIFY(PatchTest::MakeManufacturer(home.definitions, 30, 64));
    FixtureLibrary library;
    QSignalSpy loaded(&library, &FixtureLibrary::Loaded);
    library.LoadAvailableFixtures();
    QVERIFY(EventLoopWait::Signalled(loaded, 20000));
    auto thumbnail = [&library](int n) {
      for (const FixtureLibrary::Definition& definition : library.availableFixtureDefinitions())
        if (definition->name == QStringLiteral("Bench Fixture %1").arg(n))
          return definition->directory + "/" + definition->thumbnail + ".png";
      return QString();
    };
    // Not a picture at all, and a picture whose header reads but whose data is cut off.
    QFile garbage(thumbnail(3));
    QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate) && garbage.write("not a picture") > 0);
    garbage.close();
    QVERIFY(QFile::resize(thumbnail(28), 60));

    AddFixtureWindow dialog(library, 1, 1, 0);
    dialog.resize(900, 600);
    dialog.show();
    QTreeWidget* tree = dialog.FixtureTree();
    QTreeWidgetItem* manufacturer = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == QStringLiteral("Bench Lights")) manufacturer = tree->topLevelItem(i);
    QVERIFY(manufacturer);
    tree->setCurrentItem(manufacturer);
    QTextBrowser* view = dialog.PreviewView();
    QCOMPARE(view->toHtml().count("<img"), 29);
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    const QImage top = view->viewport()->grab().toImage();
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(
        dialog.grab().save(TestSupport::OutputDir() +
                           QStringLiteral("/Patch-AddFixture-Thumbnails-%1.png").arg(DesktopAppearance::Name(dark))));

    // Replaced before it was ever in view, the last thumbnail shows as it is now.
    const QColor green(0, 200, 0);
    QImage replacement(64, 64, QImage::Format_RGB32);
    replacement.fill(green);
    QVERIFY(QFile::remove(thumbnail(29)));
    QVERIFY(replacement.save(thumbnail(29), "PNG"));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    const QImage bottom = view->viewport()->grab().toImage();
    auto greenPixels = [&green](const QImage& image) {
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == green;
      return n;
    };
    QCOMPARE(greenPixels(top), 0);
    QVERIFY2(greenPixels(bottom) > 100, qPrintable(QString::number(greenPixels(bottom))));
  }

  void gridLinkSelectsTheFixture() {
    PatchTest::Home home;
    FixtureLibrary library;
    QSignalSpy loaded(&library, &FixtureLibrary::Loaded);
    library.LoadAvailableFixtures();
    QVERIFY(EventLoopWait::Signalled(loaded, 20000));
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
