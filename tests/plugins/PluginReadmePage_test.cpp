// A readme's page bounded where the viewer lays it out: the bounds of the page, its lists, tables,
// paragraphs and what the viewer must take at once hold for every shape, what is left out is said,
// a page within them reaches the viewer in parts just as it reads whole, and the long shapes that
// held the interface for minutes (one long table, one long list) are shown in bounded turns.
#include <QCoreApplication>
#include <QPoint>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "PeakMemory.h"
#include "PluginReadme.h"
#include "PluginReadmePage.h"
#include "PluginTabPanels.h"
#include "ReadmeLayoutPacer.h"
#include "ReadmeLayoutProbe.h"
#include "ReadmePageBalance.h"
#include "TestRegistry.h"
#include "WindowFit.h"

namespace {

// What a page holds as the viewer reads it: the most items of one list, the most cells of one
// table, the longest block, its blocks and its text.
struct ReadmePageHolds {
  int listItems = 0;
  int tableCells = 0;
  int longestBlock = 0;
  int blocks = 0;
  QString text;
};

ReadmePageHolds ReadmePageHoldsOf(const QTextDocument& page) {
  ReadmePageHolds holds;
  std::set<QTextFrame*> tables;
  for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
    ++holds.blocks;
    holds.longestBlock = std::max(holds.longestBlock, int(block.text().size()));
    if (const QTextList* list = block.textList()) holds.listItems = std::max(holds.listItems, list->count());
    if (QTextTable* table = QTextCursor(block).currentTable(); table && tables.insert(table).second)
      holds.tableCells = std::max(holds.tableCells, table->rows() * table->columns());
  }
  holds.text = page.toPlainText();
  return holds;
}

// The text without its blanks and line breaks: a paragraph that goes on in the next reads the same.
QString ReadmePageLetters(QString text) {
  static const QRegularExpression kBlanks(QStringLiteral("[\\s\\x{2029}\\x{2028}]"));
  return text.remove(kBlanks).remove(QChar::ObjectReplacementCharacter);
}

// The page of parts as one document.
std::unique_ptr<QTextDocument> ReadmePageWhole(const QStringList& parts) {
  auto page = std::make_unique<QTextDocument>();
  page->setHtml(PluginReadme::PageOf(parts.join(QString())));
  return page;
}

// A list of `items` as the converter writes it: "ul" or "ol", each item holding `item`.
QString ReadmePageList(const char* kind, int items, const QString& item = QStringLiteral("a")) {
  QString html = QStringLiteral("<%1>\n").arg(QLatin1String(kind));
  for (int i = 0; i < items; ++i) html += QStringLiteral("<li>") + item + QStringLiteral("</li>\n");
  return html + QStringLiteral("</%1>\n").arg(QLatin1String(kind));
}

// A table of two columns and `rows` rows as the converter writes it, its heading row first.
QString ReadmePageTable(int rows) {
  QString html = QStringLiteral("<table>\n<thead>\n<tr>\n<th>a</th>\n<th>b</th>\n</tr>\n</thead>\n<tbody>\n");
  for (int i = 0; i < rows; ++i) html += QStringLiteral("<tr>\n<td>a</td>\n<td>b</td>\n</tr>\n");
  return html + QStringLiteral("</tbody>\n</table>\n");
}

// What the layout of 4,000 short blocks asks (ReadmeLayoutProbe), about 15 ms of its work in the
// build users run: a step of the page's layout (ReadmeLayoutPacer) with what the layout itself
// takes on beyond it, and a screen. The layout's own steps took 36,000 in one turn after a change
// of width of a page of 100,000 blocks (125 ms), and 200 K characters of one of paragraphs.
constexpr qint64 kReadmeMostBlocksInATurn = 4'000;

// The rows of a table kept within its cells: the heading's two cells, then two a row.
constexpr int kReadmePageTableRows = (PluginReadmePage::kMostTableCells - 2) / 2;

// Words of at least `length` characters.
QString ReadmePageWords(qsizetype length) {
  QString words;
  for (int i = 0; words.size() < length; ++i) words += QStringLiteral("word%1 ").arg(i);
  return words;
}

// The blocks handed to the viewer in each turn, whichever page it shows (a page it takes whole
// counts all its blocks).
struct ReadmePageTurns {
  explicit ReadmePageTurns(ReadmeView& view) {
    QObject::connect(&view, &QTextEdit::textChanged, &view, [this, &view] {
      QTextDocument* page = view.document();
      const int blocks = page->blockCount();
      most = std::max(most, page == shown ? blocks - last : blocks);
      if (page == shown) ++turns;
      shown = page;
      last = blocks;
    });
  }
  int most = 0;   // the most blocks of one turn
  int turns = 0;  // of a page after its first
  const QTextDocument* shown = nullptr;
  int last = 0;
};

// The cells of tables handed to the viewer in each turn after it took its page, and the characters
// of their text: what the viewer lays out whole as it takes them. (The page it takes first it lays
// out in steps, as it does after a change of its width.)
struct ReadmeTableTurns {
  explicit ReadmeTableTurns(ReadmeView& view) {
    QObject::connect(&view, &QTextEdit::textChanged, &view, [this, &view] {
      QTextDocument* page = view.document();
      qsizetype pageCells = 0;
      qsizetype pageCharacters = 0;
      for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        if (!QTextCursor(block).currentTable()) continue;
        ++pageCells;
        pageCharacters += block.length() - 1;
      }
      if (page == shown) {
        cells = std::max(cells, pageCells - lastCells);
        characters = std::max(characters, pageCharacters - lastCharacters);
      }
      shown = page;
      lastCells = pageCells;
      lastCharacters = pageCharacters;
    });
  }
  qsizetype cells = 0;       // the most of one turn
  qsizetype characters = 0;  // the most of one turn
  const QTextDocument* shown = nullptr;
  qsizetype lastCells = 0;
  qsizetype lastCharacters = 0;
};

}  // namespace

class PluginReadmePageTest : public QObject {
  Q_OBJECT

 private slots:
  // Every shape ends within the bounds of its page, in parts whose tags close, and says what it
  // left out (nothing, where it keeps all its text).
  void pageWithinItsBounds_data() {
    using PluginReadmePage::ListCut;
    using PluginReadmePage::RestCut;
    using PluginReadmePage::TableCut;
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("note");  // what the page says it left out; empty: nothing
    constexpr int kItems = int(PluginReadmePage::kMostListItems);
    QTest::newRow("list of one item too many") << ReadmePageList("ul", kItems + 1) << ListCut(1);
    QTest::newRow("list of 100,000 items") << ReadmePageList("ul", 100000) << ListCut(100000 - kItems);
    QTest::newRow("numbered list of 100,000 items") << ReadmePageList("ol", 100000) << ListCut(100000 - kItems);
    QTest::newRow("task list of 100,000 items")
        << ReadmePageList("ul", 100000, QStringLiteral("&#x2610; a")).replace(QStringLiteral("<li>"),
                                                                            QStringLiteral("<li class=\"github_checkbox\">"))
        << ListCut(100000 - kItems);
    QTest::newRow("items of a list in a list")
        << QStringLiteral("<ul>\n<li><p>x</p>\n") + ReadmePageList("ul", kItems + 100) + QStringLiteral("</li>\n</ul>\n")
        << ListCut(100);
    QTest::newRow("table of 100,000 rows") << ReadmePageTable(100000) << TableCut(100000 - kReadmePageTableRows);
    // Its heading and three rows hold the most text a table may: the next seven are left out.
    const QString cell = QString(PluginReadmePage::kMostTableCharacters / 8, u'a');
    QTest::newRow("table of long cells")
        << QStringLiteral("<table><tr><th>%1</th><th>%1</th></tr>").arg(cell) +
               QStringLiteral("<tr><td>%1</td><td>%1</td></tr>").arg(cell).repeated(10) + QStringLiteral("</table>")
        << TableCut(7);
    const int tooManyCells = int(PluginReadmePage::kMostTableCells) + 100;
    QTest::newRow("table of one wide row")
        << QStringLiteral("<table><tr>") + QStringLiteral("<td>a</td>").repeated(tooManyCells) + QStringLiteral("</tr></table>")
        << TableCut(0);
    // A list's items and all between them reach the viewer at once.
    QTest::newRow("list whose items hold much")
        << ReadmePageList("ol", int(PluginReadmePage::kMostJoinedBlocks) / 3 + 100,
                          QStringLiteral("<p>item</p><p>more</p><p>more</p>"))
        << RestCut(QStringLiteral("ol"));
    // A quote reaches the viewer a few blocks a turn: it holds as many blocks as the page.
    QTest::newRow("quote of many paragraphs")
        << QStringLiteral("<blockquote>") + QStringLiteral("<p>a</p>\n").repeated(3000) + QStringLiteral("</blockquote>")
        << QString();
    // Links of addresses as long as a tag keeps.
    const qsizetype address = PluginReadmePage::kLongestTag - 32;
    const QString linked = QStringLiteral("<p><a href=\"%1\">link</a></p>\n").arg(QString(address, u'x'));
    QTest::newRow("quote of more markup than an element holds")
        << QStringLiteral("<blockquote>") + linked.repeated(PluginReadmePage::kLongestElementHtml / address + 1) +
               QStringLiteral("</blockquote>")
        << RestCut(QStringLiteral("blockquote"));
    QTest::newRow("many paragraphs") << QStringLiteral("<p>a</p>\n").repeated(150000) << PluginReadmePage::kPageCut;
    QTest::newRow("much text") << (QStringLiteral("<p>") + ReadmePageWords(8000) + QStringLiteral("</p>\n")).repeated(540)
                               << PluginReadmePage::kPageCut;
    // Kept whole, in more paragraphs or lines.
    QTest::newRow("long paragraph") << QStringLiteral("<p><em>") + ReadmePageWords(60000) + QStringLiteral("</em></p>")
                                    << QString();
    QTest::newRow("long paragraph deep in a list")
        << QStringLiteral("<ol>\n<li><ol>\n<li>") + ReadmePageWords(60000) + QStringLiteral("</li>\n</ol></li>\n</ol>")
        << QString();
    QTest::newRow("long word") << QStringLiteral("<p>") + QString(20000, u'a') + QStringLiteral("</p>") << QString();
    QString code = QStringLiteral("<pre><code>");
    for (int i = 0; i < 800; ++i) code += QStringLiteral("line %1\n").arg(i);
    QTest::newRow("long code") << code + QStringLiteral("</code></pre>") << QString();
    QTest::newRow("long line of code")
        << QStringLiteral("<pre><code>") + ReadmePageWords(30000) + QStringLiteral("</code></pre>") << QString();
    // Whatever its tags.
    QTest::newRow("tags closed twice, never opened or left open")
        << QStringLiteral("</p></ul><li>x<p>y</li></li><em>z</b>") << QString();
    QTest::newRow("elements nested very deep")
        << QStringLiteral("<blockquote>").repeated(200) + u'x' + QStringLiteral("</blockquote>").repeated(200) << QString();
    QTest::newRow("text outside the elements") << QStringLiteral("x ") + ReadmePageWords(50000) << QString();
    QTest::newRow("long address") << QStringLiteral("<p><a href=\"") + QString(10000, u'x') + QStringLiteral("\">link</a></p>")
                                  << QString();
    // Quotes count where the viewer reads them: in an attribute's word, never in a tag's name nor
    // in a closing tag; what the viewer reads as tags after them is bounded too.
    const QString cells = QStringLiteral("<table><tr>") + QStringLiteral("<td>a</td>").repeated(tooManyCells) +
                          QStringLiteral("</tr></table>");
    QTest::newRow("quotes in names") << QStringLiteral("<r\"><r\">") << QString();
    QTest::newRow("a table after a quote in a name") << QStringLiteral("<x\">") + cells + QStringLiteral("\">")
                                                    << TableCut(0);
    QTest::newRow("a table after a quote in a closing tag")
        << QStringLiteral("<p>a</p \">") + cells + QStringLiteral("\">") << TableCut(0);
    QTest::newRow("a table after a quote beside a name") << QStringLiteral("<x=\">") + cells + QStringLiteral("\">")
                                                        << TableCut(0);
    QTest::newRow("a table in a quoted attribute")
        << QStringLiteral("<p><a title=\"") + cells + QStringLiteral("\" href=\"x\">link</a></p>") << QString();
  }
  void pageWithinItsBounds() {
    QFETCH(QString, body);
    QFETCH(QString, note);
    const QStringList parts = PluginReadmePage::Parts(body, ReadmeView::kBuildPartLength);
    QVERIFY(!parts.isEmpty());
    for (const QString& part : parts) {
      QVERIFY2(ReadmePageBalanced(part), qPrintable(part.left(300)));
      QVERIFY(!part.contains(QString(PluginReadmePage::kLongestTag, u'x')));
    }
    const std::unique_ptr<QTextDocument> page = ReadmePageWhole(parts);
    const ReadmePageHolds holds = ReadmePageHoldsOf(*page);
    QVERIFY2(holds.listItems <= PluginReadmePage::kMostListItems, qPrintable(QString::number(holds.listItems)));
    QVERIFY2(holds.tableCells <= PluginReadmePage::kMostTableCells, qPrintable(QString::number(holds.tableCells)));
    QVERIFY2(holds.longestBlock <= PluginReadmePage::kLongestBlock + 64, qPrintable(QString::number(holds.longestBlock)));
    QVERIFY(holds.blocks <= PluginReadmePage::kMostBlocks + 2);  // and the note
    // Each block but the last ends in a line break.
    QVERIFY2(holds.text.size() - holds.blocks <= PluginReadmePage::kMostCharacters + note.size(),
             qPrintable(QString::number(holds.text.size())));
    if (!note.isEmpty()) {
      QCOMPARE(holds.text.count(u"left out"), 1);
      QVERIFY2(holds.text.contains(note), qPrintable(holds.text.right(300)));
      return;
    }
    QVERIFY(!holds.text.contains(QStringLiteral("left out")));
    QTextDocument whole;
    whole.setHtml(PluginReadme::PageOf(body));
    QCOMPARE(ReadmePageLetters(holds.text), ReadmePageLetters(whole.toPlainText()));
  }

  // A "<" that opens no tag is text, shown as such, whatever follows it; so is a tag that never
  // ends (its quote left open) and all after it.
  void bracketsThatOpenNoTag() {
    const QString open = QStringLiteral("<p x=\"y><b>z</b>");
    const QStringList parts = PluginReadmePage::Parts(QStringLiteral("<p>a < b</p>") + QStringLiteral("<").repeated(5000) +
                                                          open,
                                                      ReadmeView::kBuildPartLength);
    QVERIFY(ReadmePageBalanced(parts.join(QString())));
    const std::unique_ptr<QTextDocument> page = ReadmePageWhole(parts);
    QCOMPARE(page->toPlainText(), QStringLiteral("a < b\n") + QStringLiteral("<").repeated(5000) + open);
  }

  // A page within the bounds reaches the viewer in parts, each turn a piece of one, and reads just
  // as it does whole: its blocks' texts and formats, its lists and their numbers, its tables.
  void partsReadAsTheWhole_data() {
    QTest::addColumn<QString>("markdown");
    // Long paragraphs: under the address sanitizer the converter's time grows with its blocks.
    QString sections;
    for (int i = 0; sections.size() < 50000; ++i)
      sections += QStringLiteral("## Part %1\n\n").arg(i) +
                  QStringLiteral("Words of part %1, *a line* of them and `code`. ").arg(i).repeated(12) +
                  QStringLiteral("\n\n- one\n- two\n\n1. first\n2. second\n\n> Quoted %1\n\n").arg(i);
    QTest::newRow("sections") << sections;
    QString numbered = QStringLiteral("Steps:\n\n");
    for (int i = 1; i <= 200; ++i) numbered += QStringLiteral("%1. Step %1 of the list\n").arg(i);
    QTest::newRow("numbered list across parts")
        << (QStringLiteral("Words. ").repeated(700) + QStringLiteral("\n\n")).repeated(8) + numbered;
    QString nested;
    for (int i = 0; i < 100; ++i) nested += QStringLiteral("- item %1\n  - inner %1\n    1. deep %1\n").arg(i);
    QTest::newRow("nested lists") << nested;
    QString table = QStringLiteral("|Name|Value|\n|-|-|\n");
    for (int i = 0; i < 10; ++i) table += QStringLiteral("|name %1|value %1|\n").arg(i);
    QTest::newRow("tables between paragraphs") << (QStringLiteral("Text before. ").repeated(300) + "\n\n" + table + "\n").repeated(12);
    QString code = QStringLiteral("Before.\n\n```\n");
    for (int i = 0; i < 800; ++i) code += QStringLiteral("var line%1 = %1; // with a comment that makes it longer\n").arg(i);
    QTest::newRow("tables one after another") << QStringLiteral("|a|b|\n|-|-|\n|c|d|\n\n").repeated(25);
    QTest::newRow("a table first") << QStringLiteral("|a|b|\n|-|-|\n|c|d|\n\nText\n");
    QTest::newRow("long code block") << code + QStringLiteral("```\n\nAfter.\n");
    QTest::newRow("a list first") << QStringLiteral("- first\n- second\n\n") + sections;
    QTest::newRow("footnotes") << QStringLiteral("Text[^1] and more[^2].\n\n[^1]: One.\n[^2]: Two.\n") + sections;
  }
  void partsReadAsTheWhole() {
    QFETCH(QString, markdown);
    ReadmeView view;
    view.resize(580, 400);
    ReadmePageTurns turns(view);
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(markdown, QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, 60000));
    const QString body = *PluginReadme::BodyHtml(markdown);
    QVERIFY(turns.turns > 0 || PluginReadmePage::Parts(body, ReadmeView::kBuildPartLength).size() == 1);
    QTextDocument whole;
    whole.setHtml(PluginReadme::PageOf(body));
    QCOMPARE(view.document()->blockCount(), whole.blockCount());
    for (QTextBlock a = view.document()->begin(), b = whole.begin(); a.isValid(); a = a.next(), b = b.next()) {
      const QString where = QStringLiteral("block %1: \"%2\"").arg(b.blockNumber()).arg(b.text().left(60));
      // A blank that ends a part's last paragraph is left out there, as at the end of any page.
      QVERIFY2(a.text() == b.text() || a.text() == b.text().trimmed(), qPrintable(where));
      const QTextBlockFormat shownFormat = a.blockFormat();
      const QTextBlockFormat wholeFormat = b.blockFormat();
      QVERIFY2(shownFormat.topMargin() == wholeFormat.topMargin() && shownFormat.bottomMargin() == wholeFormat.bottomMargin() &&
                   shownFormat.leftMargin() == wholeFormat.leftMargin() && shownFormat.indent() == wholeFormat.indent(),
               qPrintable(where));
      QCOMPARE(a.charFormat().font(), b.charFormat().font());
      QCOMPARE(bool(a.textList()), bool(b.textList()));
      if (a.textList()) {
        QVERIFY2(a.textList()->format().style() == b.textList()->format().style() &&
                     a.textList()->format().indent() == b.textList()->format().indent() &&
                     a.textList()->itemText(a) == b.textList()->itemText(b),
                 qPrintable(where));
      }
      QTextTable* shownTable = QTextCursor(a).currentTable();
      QTextTable* wholeTable = QTextCursor(b).currentTable();
      QCOMPARE(bool(shownTable), bool(wholeTable));
      if (shownTable) QCOMPARE(shownTable->rows(), wholeTable->rows());
    }
  }

  // Readmes as people write them are shown whole: a settings table of 40 rows, 20 short sections
  // of 24 KB with a table, a list and code each, a list of 300 items. Every cell and item is on
  // the page, its text is the whole page's, and nothing says it was left out.
  void ordinaryReadmesShownWhole_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<int>("cells");  // of its tables, their headings' among them
    QTest::addColumn<int>("items");  // of its lists
    QString settings = QStringLiteral(
        "# Settings\n\nThe plugin reads these from its instance.\n\n|Key|Default|Meaning|\n|-|-|-|\n");
    for (int i = 0; i < 40; ++i) settings += QStringLiteral("|key%1|%1|sets value %1|\n").arg(i);
    QTest::newRow("settings table of 40 rows") << settings << 41 * 3 << 0;
    QString sections;
    for (int i = 0; i < 20; ++i) {
      sections += QStringLiteral("## Section %1\n\n").arg(i) +
                  QStringLiteral("What section %1 of the plugin does, and *why* it matters to a show. ").arg(i).repeated(10) +
                  QStringLiteral("\n\n|Setting|Default|Meaning|\n|-|-|-|\n");
      for (int row = 0; row < 8; ++row)
        sections += QStringLiteral("|setting%1x%2|%2|what setting %2 of section %1 sets|\n").arg(i).arg(row);
      sections += QStringLiteral("\n- first step\n- second step\n- third step\n\n```\nvar value = %1;\nrun(value);\n```\n\n").arg(i);
    }
    QTest::newRow("20 sections of 24 KB") << sections << 20 * 9 * 3 << 20 * 3;
    QString items;
    for (int i = 0; i < 300; ++i) items += QStringLiteral("- item %1\n").arg(i);
    QTest::newRow("list of 300 items") << items << 0 << 300;
  }
  void ordinaryReadmesShownWhole() {
    QFETCH(QString, markdown);
    QFETCH(int, cells);
    QFETCH(int, items);
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(markdown, QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, 120000));  // ends only a hang
    int shownCells = 0;
    int shownItems = 0;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
      if (QTextCursor(block).currentTable()) ++shownCells;
      if (block.textList()) ++shownItems;
    }
    QCOMPARE(shownCells, cells);
    QCOMPARE(shownItems, items);
    const QString text = view.toPlainText();
    QVERIFY2(!text.contains(QStringLiteral("left out")), qPrintable(text.right(200)));
    QTextDocument whole;
    whole.setHtml(PluginReadme::PageOf(*PluginReadme::BodyHtml(markdown)));
    QCOMPARE(ReadmePageLetters(text), ReadmePageLetters(whole.toPlainText()));
  }

  // Shapes that held the interface for seconds, within the page's bounds or at them, lay out in
  // bounded turns as they come in, with the viewer's width changed while they do, and at each
  // change of its width after: the text layout's own work, counted a turn at a time, never more
  // than a page within the bounds holds, however long the readme.
  void layoutBoundedEachTurn_data() {
    QTest::addColumn<QString>("markdown");
    const QString table = QStringLiteral("|a|b|\n|-|-|\n");
    QTest::newRow("400 tables of 128 rows") << (table + QStringLiteral("|a|b|\n").repeated(127) + u'\n').repeated(400);
    QTest::newRow("25,000 tables of one row") << (table + QStringLiteral("|a|b|\n\n")).repeated(25000);
    QTest::newRow("headings to the block bound") << QStringLiteral("# h\n\n").repeated(100000);
    QString paragraphs;
    for (int i = 0; i < 10000; ++i)
      paragraphs += QStringLiteral("Paragraph %1 of the readme, long enough to wrap over two lines of the viewer.\n\n").arg(i);
    QTest::newRow("paragraphs to the block bound") << paragraphs;
    QTest::newRow("numbered list of 30,000") << QStringLiteral("1. a\n").repeated(30000);
    QTest::newRow("code of a megabyte")
        << QStringLiteral("```\n") + QStringLiteral("var line = 'of code';\n").repeated(48000) + QStringLiteral("```\n");
  }
  void layoutBoundedEachTurn() {
    QFETCH(QString, markdown);
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    ReadmeLayoutProbe probe(view);
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    // Narrower once the first part is in, as a user dragging the window's edge.
    connect(&view, &ReadmeView::ReadmeStarted, &view, [&view] { view.resize(500, 400); });
    view.ShowReadme(markdown, QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, 120000));  // ends only a hang
    const qint64 coming = probe.MostBlocksInATurn();
    const auto laidOut = [&view] {
      const QTextBlock last = view.document()->lastBlock();
      return last.layout() && last.layout()->lineCount() > 0;
    };
    QVERIFY(EventLoopWait::Until(laidOut, 60000));
    probe.Restart();
    for (const int width : {560, 540, 620, 580}) {
      view.resize(width, 400);
      QVERIFY(EventLoopWait::Until(laidOut, 60000));
      probe.EndTurn();
    }
    // Its edge dragged: a width a turn, the viewer's layout going on between them, then laid out.
    for (int width = 580; width >= 420; width -= 8) {
      view.resize(width, 400);
      QCoreApplication::processEvents();
      probe.EndTurn();
    }
    QVERIFY(EventLoopWait::Until(laidOut, 60000));
    const qint64 resized = probe.MostBlocksInATurn();
    QVERIFY2(probe.Blocks() >= 4 * qMin<qint64>(view.document()->blockCount(), PluginReadmePage::kMostBlocks / 3),
             qPrintable(QString::number(probe.Blocks())));  // the probe saw the layout at work
    qInfo("%s: %d blocks; the most laid out in a turn %lld as it came, %lld at a change of width, %lld in all",
          QTest::currentDataTag(), view.document()->blockCount(), coming, resized, probe.Blocks());
    QVERIFY2(coming <= kReadmeMostBlocksInATurn, qPrintable(QString::number(coming)));
    QVERIFY2(resized <= kReadmeMostBlocksInATurn, qPrintable(QString::number(resized)));
  }

  // A page scrolled far down and then narrowed shows again where the user had read to, once it is
  // laid out anew to there, in turns of a bounded layout: the viewer laid out at once all the page
  // above where it was scrolled to (a turn as long as the page's whole layout).
  void scrolledPageKeepsItsPlace() {
    QString markdown;
    for (int i = 0; i < 4000; ++i)
      markdown += QStringLiteral("Paragraph %1 of the readme, long enough to wrap over two lines of the viewer.\n\n").arg(i);
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(markdown, QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, 120000));  // ends only a hang
    const auto laidOut = [&view] {
      const QTextBlock last = view.document()->lastBlock();
      return last.layout() && last.layout()->lineCount() > 0;
    };
    QVERIFY(EventLoopWait::Until(laidOut, 60000));
    QScrollBar* scroll = view.verticalScrollBar();
    scroll->setValue(scroll->maximum() * 3 / 4);
    const int read = view.cursorForPosition(QPoint(0, 0)).block().blockNumber();
    QVERIFY(read > 1000);
    ReadmeLayoutProbe probe(view);
    probe.Restart();
    for (const int width : {560, 520, 480}) {
      view.resize(width, 400);
      QCoreApplication::processEvents();
      probe.EndTurn();
    }
    QVERIFY(EventLoopWait::Until(laidOut, 60000));
    probe.EndTurn();
    qInfo("the most laid out in a turn %lld blocks, %lld in all", probe.MostBlocksInATurn(), probe.Blocks());
    // A step of the layout, and the first screen at a new width: not the page above where it was
    // scrolled to, 3,000 paragraphs.
    QVERIFY2(probe.MostBlocksInATurn() <= ReadmeLayoutPacer::kStepBlocks * 2,
             qPrintable(QString::number(probe.MostBlocksInATurn())));
    QVERIFY(probe.Blocks() >= 3000);  // the probe saw the layout at work
    const auto place = [&view] { return view.cursorForPosition(QPoint(0, 0)).block().blockNumber(); };
    QVERIFY(EventLoopWait::Until([&] { return place() == read; }, 10000));
  }

  // Tables reach the viewer in turns it lays out in a few tens of milliseconds, whatever their
  // number, rows or cells: it lays each table out whole as it takes it, and its page in steps.
  // Many small tables came in one turn (none was handed over apart from the next), one table of
  // 4,096 cells took 250 ms.
  void tablesInCheapTurns_data() {
    QTest::addColumn<QString>("markdown");
    // After a first part of text, so that the tables are handed to the page the viewer shows.
    const QString first = QStringLiteral("Words before the tables. ").repeated(2 * ReadmeView::kBuildPartLength / 25) +
                          QStringLiteral("\n\n");
    const QString heading = QStringLiteral("|a|b|\n|-|-|\n");
    QTest::newRow("many small tables") << first + (heading + QStringLiteral("|a|b|\n\n")).repeated(2000);
    QTest::newRow("one long table") << first + heading + QStringLiteral("|a|b|\n").repeated(1000);
    const QString cell = QStringLiteral("a cell's words ").repeated(14);
    QTest::newRow("one table of long cells")
        << first + QStringLiteral("|%1|%1|\n|-|-|\n").arg(cell) + QStringLiteral("|%1|%1|\n").arg(cell).repeated(200);
  }
  void tablesInCheapTurns() {
    QFETCH(QString, markdown);
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    ReadmeTableTurns turns(view);
    ReadmeLayoutProbe probe(view);
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    view.ShowReadme(markdown, QByteArray());
    QVERIFY(EventLoopWait::Signalled(shown, 120000));  // ends only a hang
    QVERIFY(turns.lastCells > 0);
    const auto laidOut = [&view] {
      const QTextBlock last = view.document()->lastBlock();
      return last.layout() && last.layout()->lineCount() > 0;
    };
    QVERIFY(EventLoopWait::Until(laidOut, 60000));
    qInfo("%s: %lld cells, the most taken in a turn %lld, of %lld characters; the most laid out in a turn %lld "
          "blocks", QTest::currentDataTag(), turns.lastCells, turns.cells, turns.characters, probe.MostBlocksInATurn());
    // What the viewer lays out in about 30 ms of the build users run as it takes it: a table at the
    // bound (512 short cells, 40 us each, or 16 K characters of cells), or as many short blocks.
    QVERIFY2(turns.cells <= PluginReadmePage::kMostTableCells, qPrintable(QString::number(turns.cells)));
    QVERIFY2(turns.characters <= PluginReadmePage::kMostTableCharacters, qPrintable(QString::number(turns.characters)));
    QVERIFY2(probe.MostBlocksInATurn() <= kReadmeMostBlocksInATurn, qPrintable(QString::number(probe.MostBlocksInATurn())));
  }

  // One table or list as long as the outside checks found (30,000 to 300,000 rows held the
  // interface for tens of seconds or more, 100,000 items of a list for minutes, and the program's
  // end waited for it), and ten and a hundred times the converter's: each shows, converted within
  // the bounds or, where the converter gives up, as plain text, or says it cannot be shown; within
  // its memory, in turns of no more blocks than a list or table holds, however many turns.
  void longShapesShown_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("note");  // what the page says it left out
    const auto table = [](qsizetype rows) { return QStringLiteral("|a|b|\n|-|-|\n") + QStringLiteral("|a|b|\n").repeated(rows); };
    const qsizetype longest = PluginReadme::kLongestReadme;
    const QString tooLong = QStringLiteral("The readme of this plugin cannot be shown.");
    QTest::newRow("table of 30,000 rows") << table(30000) << PluginReadmePage::TableCut(30000 - kReadmePageTableRows);
    QTest::newRow("table of 300,000 rows") << table(300000) << PluginReadmePage::TableCut(300000 - kReadmePageTableRows);
    // The converter runs out of stack on such a table: shown as plain text, as long as the page may be.
    QTest::newRow("table as long as the longest readme") << table((longest - 12) / 6) << PluginReadmePage::kPageCut;
    QTest::newRow("table beyond the longest readme") << table(longest / 6 + 1) << tooLong;
    for (const auto& [name, item] : {std::pair{"bullets", QStringLiteral("- a\n")}, std::pair{"numbers", QStringLiteral("1. a\n")},
                                     std::pair{"tasks", QStringLiteral("- [ ] a\n")}}) {
      for (const int items : {10000, 100000})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2 items").arg(QLatin1String(name)).arg(items)))
            << item.repeated(items) << PluginReadmePage::ListCut(items - PluginReadmePage::kMostListItems);
      QTest::newRow(qPrintable(QStringLiteral("%1 as long as the longest readme").arg(QLatin1String(name))))
          << item.repeated(longest / item.size()) << PluginReadmePage::kPageCut;
      QTest::newRow(qPrintable(QStringLiteral("%1 beyond the longest readme").arg(QLatin1String(name))))
          << item.repeated(longest / item.size() + 1) << tooLong;
    }
  }
  void longShapesShown() {
    QFETCH(QString, markdown);
    QFETCH(QString, note);
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    ReadmePageTurns turns(view);
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    const PeakMemory memory;
    view.ShowReadme(markdown, QByteArray());
    markdown.clear();
    QVERIFY(EventLoopWait::Signalled(shown, 120000));  // ends only a hang
    QVERIFY2(memory.GrowthBytes() < 400LL * 1024 * 1024, qPrintable(QString::number(memory.GrowthBytes())));
    const ReadmePageHolds holds = ReadmePageHoldsOf(*view.document());
    QVERIFY2(holds.text.contains(note), qPrintable(holds.text.right(300)));
    if (note.startsWith(QStringLiteral("The readme of"))) return;
    // Its first item or row, or the note of the plain text.
    const QString letters = ReadmePageLetters(holds.text);
    QVERIFY2(holds.text.startsWith(PluginReadme::kPlainNote) || letters.startsWith(u'a') ||
                 letters.startsWith(QStringLiteral("\u2610a")),
             qPrintable(letters.left(100)));
    QVERIFY2(turns.most <= PluginReadmePage::kMostJoinedBlocks + ReadmeView::kMostStreamBlocks,
             qPrintable(QString::number(turns.most)));
    QVERIFY(holds.blocks <= PluginReadmePage::kMostBlocks + 2);
    QVERIFY(holds.listItems <= PluginReadmePage::kMostListItems);
    QVERIFY(holds.tableCells <= PluginReadmePage::kMostTableCells);
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
  }

  // Quotes and lists nested as deep as the bound lets them are drawn with their text where the
  // user sees it, for a person to look at in both palettes and both fonts: at the viewer's own
  // indentation only the title showed, the text off to the right.
  void nestedToTheBoundShowsItsText_data() { WindowFit::AddPaletteAndFontRows(); }
  void nestedToTheBoundShowsItsText() {
    QFETCH(bool, dark);
    QFETCH(qreal, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    WindowFit::ScopedFontSize font(points);
    const QString depth = QString::number(PluginReadme::kDeepestNesting);
    const std::pair<const char*, QString> shapes[] = {
        {"Quotes", QStringLiteral("> ").repeated(PluginReadme::kDeepestNesting)},
        {"Lists", QStringLiteral("* ").repeated(PluginReadme::kDeepestNesting)},
        {"QuotesAndLists", QStringLiteral("> * ").repeated(PluginReadme::kDeepestNesting / 2)}};
    for (const auto& [name, markers] : shapes) {
      ReadmeView view;
      view.resize(580, 400);
      view.show();
      QVERIFY(EventLoopWait::WindowExposed(&view));
      QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
      view.ShowReadme(QStringLiteral("# Nested\n\n") + markers + QStringLiteral("The text nested %1 levels deep.\n").arg(depth),
                      QByteArray());
      QVERIFY(EventLoopWait::Signalled(shown, 10000));
      WindowFit::Settle(view);
      QVERIFY(!WindowFit::SavePicture(view, QStringLiteral("Readme-Nested%1-%2-%3pt")
                                                .arg(QLatin1String(name), DesktopAppearance::Name(dark))
                                                .arg(points))
                   .isEmpty());
      QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
      const QTextBlock deep = view.document()->lastBlock();
      QVERIFY2(deep.text().startsWith(QStringLiteral("The text nested")), qPrintable(name));
      // Its first and last letters stand within the viewer, which shows them readable.
      QTextCursor cursor(deep);
      const QRect first = view.cursorRect(cursor);
      cursor.movePosition(QTextCursor::EndOfBlock);
      const QRect last = view.cursorRect(cursor);
      const QRect seen = view.viewport()->rect();
      QVERIFY2(seen.contains(first.topLeft()) && seen.contains(last.bottomRight()), qPrintable(name));
      const QRect text(first.left(), first.top(), std::max(last.right(), first.left() + 40) - first.left(),
                       last.bottom() - first.top());
      const DesktopAppearance::TextSample sample = DesktopAppearance::MeasureText(view.viewport()->grab().toImage(), text);
      QVERIFY2(sample.ratio >= DesktopAppearance::kTextContrast, qPrintable(sample.Describe()));
    }
  }
};

VS_TEST(PluginReadmePageTest)
#include "PluginReadmePage_test.moc"
