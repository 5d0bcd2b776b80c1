// The viewer of pages made of outside text reads no file a page names, by any road.
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <memory>

#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "SealedTextViewer.h"
#include "TestRegistry.h"

namespace {
// Shows the page in the viewer, laid out and drawn as on screen.
void ShowViewerPage(QTextBrowser& viewer, const QString& page) {
  viewer.resize(400, 300);
  viewer.setHtml(page);
  viewer.show();
  QVERIFY(EventLoopWait::WindowExposed(&viewer));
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

  // A page only parsed and copied from, as one built on a worker thread, makes no layout, whose
  // timers would follow it to another thread; laid out at last, it measures and draws its owner's
  // pictures as any other.
  void parsedPageHasNoLayout() {
    constexpr int kPictures = 20;
    SealedTextDocument page;
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    page.setPictures([green](const QUrl& name) { return name.path() == u"own.png" ? green : QImage(); });
    page.setHtml(QStringLiteral("<p>Words</p><p><img src=own.png></p>").repeated(kPictures));
    (void)SealedTextDocument::Copy(page);
    QVERIFY(page.findChildren<QAbstractTextDocumentLayout*>().isEmpty());
    page.setTextWidth(300);
    QVERIFY2(page.size().height() >= kPictures * 30, qPrintable(QString::number(page.size().height())));
    QImage canvas(page.size().toSize(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    page.drawContents(&painter);
    painter.end();
    int drawn = 0;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) drawn += canvas.pixel(x, y) == green.pixel(0, 0);
    QCOMPARE(drawn, kPictures * 40 * 30);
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
