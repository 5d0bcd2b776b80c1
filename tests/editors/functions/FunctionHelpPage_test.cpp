// The help page of a function entry: its structure, the inline markup, the example links, and
// texts from module files that must never become markup or script.
#include <QTest>

#include "FunctionHelpPage.h"
#include "TestRegistry.h"

using Json = nlohmann::ordered_json;

namespace {
const FunctionHelpPage::Colours kHelpTestColours{"#ffffff", "#000000", "#111111", "#eeeeee", "#222222", "#dddddd"};

FunctionHelpPage::Page HelpFor(const char* entry) {
  const Json parsed = Json::parse(entry);
  return FunctionHelpPage::Build(&parsed, kHelpTestColours);
}

// The body of a page, after its style sheet.
QString Body(const FunctionHelpPage::Page& page) { return page.html.section(QStringLiteral("<body>"), 1); }
}  // namespace

class FunctionHelpPageTest : public QObject {
  Q_OBJECT
 private slots:
  void emptyPage() {
    const FunctionHelpPage::Page page = FunctionHelpPage::Build(nullptr, kHelpTestColours);
    QCOMPARE(page.html, QStringLiteral("<html><head><style>body { background-color:#ffffff; color:#000000 }</style>"
                                       "</head><body></body></html>"));
    QVERIFY(page.examples.isEmpty());
    const Json notAnObject = Json::array();
    QCOMPARE(FunctionHelpPage::Build(&notAnObject, kHelpTestColours).html, page.html);
  }

  void signature_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("body");
    QTest::newRow("returns") << R"({"name":"fade","params":"a, b","returns":"ok","help":[]})"
                             << "<span style=\"font-size:120%\"><code><b>fade</b>(<i>a, b</i>) <span "
                                "style=\"font-size:83%\">\u2192</span> <i>ok</i></code></span></body></html>";
    QTest::newRow("no returns") << R"({"name":"fade","params":"","help":[]})"
                                << "<span style=\"font-size:120%\"><code><b>fade</b>(<i></i>)</code></span>"
                                   "</body></html>";
    QTest::newRow("no name, no help") << R"({})"
                                      << "<span style=\"font-size:120%\"><code><b>?</b>(<i></i>)</code></span>"
                                         "</body></html>";
  }
  void signature() {
    QFETCH(QString, entry);
    QFETCH(QString, body);
    QCOMPARE(Body(HelpFor(entry.toUtf8().constData())), body);
  }

  // Consecutive items of a kind share a header and a table; a paragraph closes the table.
  void sections() {
    const FunctionHelpPage::Page page = HelpFor(R"({"name":"f","help":[
      {"text":"Intro"},
      {"parameter":"a","text":"first"},{"parameter":"b","text":"second"},
      {"return":"ok","text":"done"},
      {"text":"After"},
      {"define":"obj","text":"","help":[{"field":"x","text":"the x"},{"field":"","text":"wide"}]}]})");
    const QString body = Body(page);
    QCOMPARE(body.count(QStringLiteral("Parameters:")), 1);
    QVERIFY(
        body.contains(QStringLiteral("<p>Intro<p><b><u>Parameters:</u></b><br><table><tr><td><code><i "
                                     "style='white-space:nowrap'>a:</i></code></td><td>first</td></tr>")));
    QVERIFY(body.contains(QStringLiteral("second</td></tr></table><p><b><u>Returns:</u></b><br><table>")));
    QVERIFY(body.contains(QStringLiteral("done</td></tr></table><p>After<p><b><u>Object:</u></b><br><table>")));
    QVERIFY(body.contains(QStringLiteral("<tr><td colspan=\"2\">wide</td></tr></table></body>")));
  }

  void examplesAreNumberedPerPage() {
    const FunctionHelpPage::Page page = HelpFor(R"({"name":"f","help":[
      {"example":"f(1);","text":"one"},{"example":"f(2);","text":"two"}]})");
    QCOMPARE(page.examples, QStringList({"f(1);", "f(2);"}));
    QVERIFY(page.html.contains(QStringLiteral("<a href='example1' class='add'>Add</a>")));
    QVERIFY(page.html.contains(QStringLiteral("<a href='example2' class='add'>Add</a>")));
    const FunctionHelpPage::Page next = HelpFor(R"({"name":"g","help":[{"example":"g();","text":""}]})");
    QCOMPARE(next.examples, QStringList({"g();"}));
    QVERIFY(next.html.contains(QStringLiteral("href='example1'")));
  }

  void markup_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("bold") << "see *this*."
                          << "see <b>this</b>.";
    QTest::newRow("bold in brackets") << "(*this*)"
                                      << "(<b>this</b>)";
    QTest::newRow("bold at start") << "*this* at the start"
                                   << "*this* at the start";
    QTest::newRow("inside a word") << "a*b*c"
                                   << "a*b*c";
    QTest::newRow("exclamation after") << " *this*!"
                                       << " *this*!";
    QTest::newRow("code") << "use @x = 1@ here"
                          << "use <code class='inline'>x = 1</code> here";
    QTest::newRow("italic encloses bold") << " _see *this* now_ "
                                          << " <i>see <b>this</b> now</i> ";
    QTest::newRow("note") << "a #careful# b"
                          << "a <span class='note'>careful</span> b";
    QTest::newRow("strike") << "a -old- b"
                            << "a <strike>old</strike> b";
    QTest::newRow("underline") << "a +new+ b"
                               << "a <u>new</u> b";
  }
  void markup() {
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(FunctionHelpPage::ApplyMarkup(text), html);
  }

  // Texts of module files and plugins are data: markup, links and scripts in them stay text.
  void textsAreEscaped() {
    const FunctionHelpPage::Page page = HelpFor(R"({"name":"<script>alert(1)</script>",
      "params":"<img src=x onerror=alert(1)>","returns":"</code>",
      "help":[{"text":"<a href='file:///etc/passwd'>x</a> *bold*."},
              {"parameter":"<b>p</b>","text":"<iframe>"},
              {"example":"</b><script>x()</script>","text":"e"},
              {"define":"d","text":"<i>","help":[{"field":"<u>","text":"<s>"}]}]})");
    const QString body = Body(page);
    for (const char* tag : {"<script", "<img", "<a href='file", "<iframe", "<b>p", "<u>:", "<s>"})
      QVERIFY2(!body.contains(QLatin1String(tag)), tag);
    QVERIFY(body.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    QVERIFY(body.contains(QStringLiteral("&lt;a href='file:///etc/passwd'&gt;x&lt;/a&gt; <b>bold</b>.")));
    // The example is inserted as written, only shown escaped.
    QCOMPARE(page.examples, QStringList({"</b><script>x()</script>"}));
  }

  // Entries of the wrong shape give what could be built of them.
  void wrongShapes_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("help not an array") << R"({"name":"f","help":"text"})";
    QTest::newRow("item not an object") << R"({"name":"f","help":[1,"x",null,{"text":"ok"}]})";
    QTest::newRow("numbers for texts") << R"({"name":5,"params":[1],"help":[{"parameter":2,"text":{}}]})";
    QTest::newRow("fields of the wrong shape") << R"({"help":[{"define":"d","help":[1,{"field":[]},{}]}]})";
  }
  void wrongShapes() {
    QFETCH(QString, entry);
    const FunctionHelpPage::Page page = HelpFor(entry.toUtf8().constData());
    QVERIFY(page.html.endsWith(QStringLiteral("</body></html>")));
  }

  void exampleNumbers_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<qint64>("number");
    QTest::newRow("third") << "vestro-help:/example3" << qint64(3);
    QTest::newRow("last occurrence") << "x/example9/example2" << qint64(2);
    QTest::newRow("zero") << "vestro-help:/example0" << qint64(0);
    QTest::newRow("no number") << "vestro-help:/examples" << qint64(0);
    QTest::newRow("elsewhere") << "https://example.com/" << qint64(0);
    QTest::newRow("huge") << "/example99999999999999999999" << qint64(999999999);
  }
  void exampleNumbers() {
    QFETCH(QString, url);
    QFETCH(qint64, number);
    QCOMPARE(FunctionHelpPage::ExampleNumber(url), number);
  }
};

VS_TEST(FunctionHelpPageTest)
#include "FunctionHelpPage_test.moc"
