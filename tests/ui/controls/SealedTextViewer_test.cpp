// The viewer of pages made of outside text reads no file a page names, by any road.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <memory>

#include "MarkupProbe.h"
#include "SealedTextViewer.h"
#include "TestRegistry.h"

namespace {
// Shows the page in the viewer, laid out and drawn as on screen.
void ShowViewerPage(QTextBrowser& viewer, const QString& page) {
  viewer.resize(400, 300);
  viewer.setHtml(page);
  viewer.show();
  QVERIFY(QTest::qWaitForWindowExposed(&viewer));
  viewer.grab();
}
}  // namespace

class SealedTextViewerTest : public QObject {
  Q_OBJECT
 private slots:
  // The page's words show; nothing it names is opened, and a picture takes no room.
  void hostilePagesReadNoFile_data() { MarkupProbe::AddHostilePageRows(true); }
  void hostilePagesReadNoFile() {
    QFETCH(QString, page);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    SealedTextViewer viewer;
    ShowViewerPage(viewer, MarkupProbe::Page(page, folder.path()));
    QCOMPARE(folder.opened(), QStringList());
    // A picture stays in the text as its placeholder character.
    QCOMPARE(viewer.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed(), QStringLiteral("Notes"));
    QVERIFY(viewer.document()->size().height() < MarkupProbe::kPictureSide);

    // A copy, laid out and drawn at another width, reads nothing either.
    const std::unique_ptr<QTextDocument> copy = SealedTextDocument::Copy(*viewer.document());
    copy->setTextWidth(250);
    QImage canvas(copy->size().toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&canvas);
    copy->drawContents(&painter);
    QCOMPARE(folder.opened(), QStringList());
    QCOMPARE(copy->toPlainText(), viewer.toPlainText());
  }

  // The probe sees a plain viewer read what the page names.
  void aPlainViewerReadsThem_data() { MarkupProbe::AddHostilePageRows(false); }
  void aPlainViewerReadsThem() {
    QFETCH(QString, page);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    QTextBrowser plain;
    ShowViewerPage(plain, MarkupProbe::Page(page, folder.path()));
    QVERIFY(!folder.opened().isEmpty());
  }

  // A local page given as the source shows nothing and is not opened.
  void localSourceShowsNothing() {
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    SealedTextViewer viewer;
    viewer.setSource(QUrl::fromLocalFile(folder.path() + QStringLiteral("/probe.css")));
    QCOMPARE(folder.opened(), QStringList());
    QVERIFY(viewer.document()->isEmpty());
  }
};

VS_TEST(SealedTextViewerTest)
#include "SealedTextViewer_test.moc"
