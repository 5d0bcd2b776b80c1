// The Information tab's readme: the HTML matches what discount's own "markdown" command makes with
// the same options, and a hostile readme can neither run script nor load anything nor navigate
// the viewer.
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include "PluginReadme.h"
#include "PluginTabPanels.h"
#include "TestRegistry.h"

namespace {

// discount's command-line converter, given the same option bits.
QString Reference(const QString& markdown) {
  QProcess process;
  process.start(QStringLiteral("markdown"),
                {QStringLiteral("-F"), QStringLiteral("0x%1").arg(PluginReadme::ConversionFlags(), 0, 16)});
  if (!process.waitForStarted(5000)) return QStringLiteral("<markdown did not start>");
  process.write(markdown.toUtf8());
  process.closeWriteChannel();
  if (!process.waitForFinished(5000)) return QStringLiteral("<markdown did not finish>");
  return QString::fromUtf8(process.readAllStandardOutput());
}

const char kHostile[] =
    "# Hello\n\n<script>document.title='owned'</script>\n\n"
    "<img src=\"x\" onerror=\"document.title='owned'\">\n\n"
    "[click](javascript:document.title='owned')\n\n"
    "<style>body { display:none }</style>\n\n"
    "![local](file:///etc/passwd)\n\n"
    "~~~ \"><script>\nx\n~~~\n\n"
    "~~~~ x\"><style>body { display:none }</style>\ncode\n~~~~\n\n"
    "> ~~~ \"><iframe src=\"x\">\n> x\n> ~~~\n\n"
    "1. `\x01\x01`` \"><iframe src=\"y\">\n   x\n   ```\n";

}  // namespace

class PluginReadmeTest : public QObject {
  Q_OBJECT

 private slots:
  void sameAsDiscount_data() {
    QTest::addColumn<QString>("markdown");
    QTest::newRow("headings and emphasis") << "# Weather\n\nShows **today** and _tomorrow_.\n";
    QTest::newRow("bare address") << "See https://example.com/docs for more.\n";
    QTest::newRow("fenced code") << "```\nvar x = 1;\n```\n";
    QTest::newRow("fenced code with its language") << "~~~ javascript\nvar x = 1;\n~~~\n";
    QTest::newRow("footnote") << "Text[^1].\n\n[^1]: The note.\n";
    QTest::newRow("tab stop") << "\tindented code\n";
    QTest::newRow("raw html is text") << "<b>bold</b> <div onclick=\"x()\">d</div>\n";
    QTest::newRow("javascript link") << "[x](javascript:alert(1))\n";
    QTest::newRow("empty") << "";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße – ✓\n");
  }
  void sameAsDiscount() {
    QFETCH(QString, markdown);
    const std::optional<QString> html = PluginReadme::BodyHtml(markdown);
    QVERIFY(html);
    QCOMPARE(html->trimmed(), Reference(markdown).trimmed());
  }

  // A readme of a megabyte made of fences that all need cleaning reads in one pass, not one copy
  // of the text per fence.
  void manyFencesReadInOnePass() {
    const QString markdown = QStringLiteral("~~~ \"<b>\n").repeated(40000);
    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> html = PluginReadme::BodyHtml(markdown);
    QVERIFY(html);
    QVERIFY(!html->contains(QStringLiteral("<b>")));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
  }

  // CR LF and CR line endings read as LF.
  void lineEndings() {
    const QString lf = QStringLiteral("# A\n\nline one\nline two\n");
    QString crlf = lf;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QString cr = lf;
    cr.replace(u'\n', u'\r');
    QCOMPARE(PluginReadme::BodyHtml(crlf), PluginReadme::BodyHtml(lf));
    QCOMPARE(PluginReadme::BodyHtml(cr), PluginReadme::BodyHtml(lf));
  }

  void page() {
    const QString page = *PluginReadme::Page(QString());
    QVERIFY(page.startsWith(QStringLiteral("<html><head><style>body { font-family:")));
    QVERIFY(page.contains(QStringLiteral("h1, h2 { color:#0074bc }")));
    QVERIFY(page.contains(QStringLiteral("hr::before { right:calc(50% + (50px / 2)); width:100% }")));
    QVERIFY(page.endsWith(QStringLiteral("</style></head><body></body></html>")));
  }

  // The script, the handler, the style block and the javascript: link, also in a code fence's
  // language, arrive as text or not at all; the viewer loads no resource, and a followed link never changes what it
  // shows.
  void hostileReadme() {
    const QString html = *PluginReadme::BodyHtml(QString::fromLatin1(kHostile));
    QVERIFY(!html.contains(QStringLiteral("<script")));
    QVERIFY(!html.contains(QStringLiteral("<img src=\"x\"")));
    QVERIFY(!html.contains(QStringLiteral("<style")));
    QVERIFY(!html.contains(QStringLiteral("<iframe")));
    QVERIFY(!html.contains(QStringLiteral("href=\"javascript:")));

    ReadmeView view;
    view.setHtml(*PluginReadme::Page(QString::fromLatin1(kHostile)));
    QVERIFY(view.toPlainText().contains(QStringLiteral("<script>")));  // shown as text
    QVERIFY(view.document()->metaInformation(QTextDocument::DocumentTitle).isEmpty());
    QCOMPARE(view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/passwd"))), QVariant());
    const QString before = view.toHtml();
    emit view.anchorClicked(QUrl(QStringLiteral("javascript:document.title='owned'")));
    emit view.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    QCOMPARE(view.toHtml(), before);
    QVERIFY(view.source().isEmpty());
    QVERIFY(!ReadmeView::OpensOutside(QUrl(QStringLiteral("javascript:alert(1)"))));
    QVERIFY(!ReadmeView::OpensOutside(QUrl(QStringLiteral("file:///etc/passwd"))));
    QVERIFY(ReadmeView::OpensOutside(QUrl(QStringLiteral("https://example.com/"))));
    QVERIFY(ReadmeView::OpensOutside(QUrl(QStringLiteral("mailto:dev@example.com"))));
  }
};

VS_TEST(PluginReadmeTest)
#include "PluginReadme_test.moc"
