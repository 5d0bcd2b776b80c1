#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "RuntimeException.h"
#include "Talvic.h"
#include "TalvicCommand.h"
#include "TalvicToken.h"
#include "TestRegistry.h"
#include "base/TalvicDisplay.h"
#include "base/TalvicDrawing.h"

using namespace DrawnControlTest;
using TalvicDrawing::Entries;
using T = Talvic::Token;

namespace {

using TokenPtr = std::shared_ptr<TalvicToken>;

TokenPtr Marked(TokenPtr token, bool warning) {
  token->setValueWarning(warning);
  return token;
}
TokenPtr Kw(T id, bool warning = false) { return Marked(std::make_shared<TalvicToken>(id), warning); }
TokenPtr Num(double value, TalvicToken::ValueType type = TalvicToken::Plain, bool warning = false) {
  return Marked(std::make_shared<TalvicToken>(value, type), warning);
}
TokenPtr Str(const QString& text, const QString& quote, bool warning = false) {
  return Marked(std::make_shared<TalvicToken>(text, quote), warning);
}
TokenPtr Hint(const QString& text, bool warning = false) { return Str(text, QStringLiteral("#"), warning); }
TokenPtr Comment(const QString& text, T kind, bool warning = false) {
  return Marked(std::make_shared<TalvicToken>(text, kind), warning);
}

TalvicCommand Command(QList<TokenPtr> params) {
  TalvicCommand command;
  command.params = std::move(params);
  return command;
}

// The first command of a line as the parser reads it.
TalvicCommand Parsed(const QString& line) { return Talvic(line).GetCommands().value(0); }

// Text drawn without smoothing, so every glyph pixel has the exact pen colour.
QFont PlainFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

qint64 Width(const QString& text, bool bold, bool italic) {
  QFont font = PlainFont();
  font.setBold(bold);
  font.setItalic(italic);
  return qint64(QFontMetricsF(font).horizontalAdvance(text));
}

const QColor kTalvicBackground(255, 0, 255);

// A canvas with a painter in the plain font, cleared to a colour no drawing uses.
struct Canvas {
  explicit Canvas(int width = 400, int height = 40) : image(width, height, QImage::Format_RGB32) {
    image.fill(kTalvicBackground);
    painter.begin(&image);
    painter.setFont(PlainFont());
  }
  QImage Done() {
    painter.end();
    return image;
  }
  QImage image;
  QPainter painter;
};

qint64 Sum(const QList<qint64>& widths) {
  qint64 sum = 0;
  for (const qint64 w : widths) sum += w;
  return sum;
}

// The columns in which a colour occurs inside a rectangle; empty when it does not.
QPair<int, int> Columns(const QImage& image, const QRect& area, QRgb colour) {
  int first = -1, last = -1;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (Pixel(image, x, y) == colour) {
        if (first < 0) first = x;
        last = x;
      }
  return {first, last};
}

const QString kScript = QStringLiteral("GO 1\nSTOP 2\nRESET");

}  // namespace

Q_DECLARE_METATYPE(TalvicCommand)
Q_DECLARE_METATYPE(TokenPtr)

class TalvicDrawingTest : public QObject {
  Q_OBJECT
 private slots:
  void entryStyle_data() {
    QTest::addColumn<TokenPtr>("token");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<qint64>("colourKind");
    QTest::newRow("hint") << Hint("level") << "<level>" << false << true << qint64(3);
    QTest::newRow("flagged hint stays a hint") << Hint("level", true) << "<level>" << false << true << qint64(3);
    QTest::newRow("empty hint") << Hint("") << "<>" << false << true << qint64(3);
    // Only the grammar's hints are hints, whatever a word looks like.
    QTest::newRow("a word between hashes") << Str("#level#", "") << "#level#" << false << false << qint64(0);
    QTest::newRow("keyword") << Kw(T::Go) << "Go" << true << false << qint64(0);
    QTest::newRow("flagged keyword") << Kw(T::Go, true) << "Go" << true << false << qint64(1);
    QTest::newRow("hash number") << Num(12, TalvicToken::Raw) << "#12" << false << false << qint64(0);
    QTest::newRow("hex number") << Num(31, TalvicToken::Hex) << "$1F" << false << false << qint64(0);
    QTest::newRow("flagged number") << Num(300, TalvicToken::Plain, true) << "300" << false << false << qint64(1);
    QTest::newRow("quoted text") << Str("Blue", "\"") << "\"Blue\"" << false << false << qint64(0);
    QTest::newRow("array") << std::make_shared<TalvicToken>(QStringList{"1", "2"}) << "{1,2}" << false << false
                           << qint64(0);
    QTest::newRow("line comment") << Comment("// house", T::LineCommentKind) << "// house" << false << false
                                  << qint64(2);
    QTest::newRow("block comment") << Comment("/* x */", T::BlockCommentKind) << "/* x */" << false << false
                                   << qint64(2);
    QTest::newRow("flagged comment") << Comment("// x", T::LineCommentKind, true) << "// x" << false << false
                                     << qint64(1);
    QTest::newRow("empty text") << Str("", "") << "" << false << false << qint64(0);
  }
  void entryStyle() {
    QFETCH(TokenPtr, token);
    QFETCH(QString, shown);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(qint64, colourKind);
    Canvas canvas;
    QFont start = canvas.painter.font();
    start.setBold(!bold);
    start.setItalic(!italic);
    canvas.painter.setFont(start);
    Entries entries;
    const qint64 width = TalvicDrawing::AddParamsForToken(canvas.painter, *token, entries);
    QCOMPARE(entries.texts, QStringList{shown});
    QCOMPARE(entries.bold, QList<bool>{bold});
    QCOMPARE(entries.italic, QList<bool>{italic});
    QCOMPARE(entries.colourKinds, QList<qint64>{colourKind});
    QCOMPARE(width, Width(shown, bold, italic));
    QCOMPARE(entries.widths, QList<qint64>{width});
    QCOMPARE(canvas.painter.font().bold(), bold);
    QCOMPARE(canvas.painter.font().italic(), italic);
  }

  // Every layout occupies the widths of its entries plus 6 pixels between neighbours. The lines
  // are read by the parser, so each shows its hints and nested scripts as the display gets them.
  void commandLayout_data() {
    QTest::addColumn<TalvicCommand>("command");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<qint64>>("kinds");
    QTest::newRow("one token") << Parsed("Go") << QStringList{"Go"} << QList<qint64>{0};
    QTest::newRow("hint") << Parsed("Record Cue") << QStringList{"Record", "Cue", "<cue number>"}
                          << QList<qint64>{0, 0, 3};
    QTest::newRow("flagged value") << Parsed("Station 3000") << QStringList{"Station", "3000"} << QList<qint64>{0, 1};
    QTest::newRow("empty nested script") << Parsed("If ()") << QStringList{"If", "(", ")", "<Then|statement(s)>"}
                                         << QList<qint64>{0, 0, 0, 3};
    QTest::newRow("nested script of two commands")
        << Parsed("If (At 50% Go) Then") << QStringList{"If", "(", "At", "50%", "Go", ")", "Then"}
        << QList<qint64>{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("nested two deep") << Parsed("((Go))") << QStringList{"(", "(", "Go", ")", ")"}
                                     << QList<qint64>{0, 0, 0, 0, 0};
    // What a nested script could not read stands inside its parentheses, marked.
    QTest::newRow("nested script with an unread rest")
        << Parsed("If (Go {1,,2}) Then") << QStringList{"If", "(", "Go", "{1,,2}", ")", "Then"}
        << QList<qint64>{0, 0, 0, 1, 0, 0};
    // A nested script where none belongs is marked, parentheses and all.
    QTest::newRow("marked nested script")
        << Parsed("Record (Go)") << QStringList{"Record", "(", "Go", ")"} << QList<qint64>{0, 1, 0, 1};
    QTest::newRow("no tokens") << TalvicCommand() << QStringList{} << QList<qint64>{};
  }
  void commandLayout() {
    QFETCH(TalvicCommand, command);
    QFETCH(QStringList, texts);
    QFETCH(QList<qint64>, kinds);
    Canvas canvas;
    Entries entries;
    const qint64 total = TalvicDrawing::AddTokensForCommand(canvas.painter, command, entries);
    QCOMPARE(entries.texts, texts);
    QCOMPARE(entries.colourKinds, kinds);
    QCOMPARE(entries.widths.size(), texts.size());
    QCOMPARE(entries.bold.size(), texts.size());
    QCOMPARE(entries.italic.size(), texts.size());
    QCOMPARE(total, Sum(entries.widths) + 6 * std::max<qint64>(texts.size() - 1, 0));
    // Parentheses are plain, also right after a bold keyword.
    for (qsizetype i = 0; i < texts.size(); ++i) {
      if (texts[i] != QStringLiteral("(") && texts[i] != QStringLiteral(")")) continue;
      QVERIFY(!entries.bold[i]);
      QVERIFY(!entries.italic[i]);
      QCOMPARE(entries.widths[i], Width(texts[i], false, false));
    }
  }

  void emptyNestedScriptWidth() {
    Canvas canvas;
    Entries entries;
    const Talvic empty(QStringLiteral("()"));
    const qint64 width = TalvicDrawing::AddParamsForToken(canvas.painter, *empty.tokens[0], entries);
    QCOMPARE(width, Width("(", false, false) + 6 + Width(")", false, false));
  }

  void missingObjectsAreReported() {
    Canvas canvas;
    Entries entries;
    const TalvicToken orphan{std::shared_ptr<const Talvic>()};
    QVERIFY_THROWS_EXCEPTION(RuntimeException, TalvicDrawing::AddParamsForToken(canvas.painter, orphan, entries));
    QVERIFY_THROWS_EXCEPTION(RuntimeException,
                             TalvicDrawing::AddTokensForCommand(canvas.painter, Command({nullptr}), entries));
  }

  // One token of width w: a box w + 8 wide from 12 above the baseline to 4 below; x moves w + 10.
  void boxGeometry_data() {
    QTest::addColumn<bool>("light");
    QTest::addColumn<QColor>("box");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << true << QColor(221, 221, 221) << QColor(34, 34, 34);
    QTest::newRow("dark") << false << QColor(68, 68, 68) << QColor(204, 204, 204);
  }
  void boxGeometry() {
    QFETCH(bool, light);
    QFETCH(QColor, box);
    QFETCH(QColor, text);
    Canvas canvas;
    const qint64 w = Width(QStringLiteral("5"), false, false);
    qint64 x = 10;
    const qint64 y = 20;
    TalvicDrawing::DrawTalvicCommand(canvas.painter, x, y, Command({Num(5)}), light);
    QCOMPARE(x, 10 + w + 10);
    const QImage image = canvas.Done();
    const int right = int(10 + w + 8);  // exclusive
    for (const QPoint p : {QPoint(10, 8), QPoint(right - 1, 8), QPoint(10, 23), QPoint(right - 1, 23)})
      QCOMPARE(Pixel(image, p.x(), p.y()), box.rgb());
    for (const QPoint p : {QPoint(9, 15), QPoint(right, 15), QPoint(12, 7), QPoint(12, 24)})
      QCOMPARE(Pixel(image, p.x(), p.y()), kTalvicBackground.rgb());
    const QRect inside(10, 8, right - 10, 16);
    const auto [first, last] = Columns(image, inside, text.rgb());
    QVERIFY(first >= 14);
    QVERIFY(last < 14 + w + 1);
    for (int py = inside.top(); py <= inside.bottom(); ++py)
      for (int px = inside.left(); px <= inside.right(); ++px)
        QVERIFY(Pixel(image, px, py) == box.rgb() || Pixel(image, px, py) == text.rgb());
  }

  // Entries 6 pixels apart from x + 4, each in its colour; x ends 2 right of the box.
  void entryPlacesAndColours_data() {
    QTest::addColumn<bool>("light");
    QTest::addColumn<QColor>("normal");
    QTest::addColumn<QColor>("warning");
    QTest::addColumn<QColor>("comment");
    QTest::addColumn<QColor>("hint");
    QTest::newRow("light") << true << QColor(34, 34, 34) << QColor(192, 153, 0) << QColor(51, 115, 128)
                           << QColor(136, 136, 136);
    QTest::newRow("dark") << false << QColor(204, 204, 204) << QColor(255, 204, 0) << QColor(92, 207, 229)
                          << QColor(136, 136, 136);
  }
  void entryPlacesAndColours() {
    QFETCH(bool, light);
    QFETCH(QColor, normal);
    QFETCH(QColor, warning);
    QFETCH(QColor, comment);
    QFETCH(QColor, hint);
    // Each kind keeps its hue, shaded where needed to be readable on the command box.
    const QColor box = light ? QColor(221, 221, 221) : QColor(68, 68, 68);
    for (QColor* kind : {&normal, &warning, &comment, &hint}) {
      const QColor shaded = ColorExtensions::Legible(*kind, box);
      QVERIFY(DesktopAppearance::ContrastRatio(shaded, box) >= DesktopAppearance::kTextContrast);
      QCOMPARE(shaded.toHsv().hsvHue(), kind->toHsv().hsvHue());
      *kind = shaded;
    }
    Canvas canvas;
    const auto command = Command(
        {Kw(T::Station), Num(3000, TalvicToken::Plain, true), Hint("time", true), Comment("// x", T::LineCommentKind)});
    const QList<qint64> widths{Width("Station", true, false), Width("3000", false, false), Width("<time>", false, true),
                               Width("// x", false, false)};
    qint64 x = 5;
    TalvicDrawing::DrawTalvicCommand(canvas.painter, x, 20, command, light);
    const qint64 total = Sum(widths) + 18;
    QCOMPARE(x, 5 + total + 10);
    // The painter keeps the style and colour of the last entry.
    QVERIFY(!canvas.painter.font().bold() && !canvas.painter.font().italic());
    QCOMPARE(canvas.painter.pen().color(), comment);
    const QImage image = canvas.Done();
    qint64 start = 9;
    const QList<QColor> colours{normal, warning, hint, comment};
    for (int i = 0; i < 4; ++i) {
      const auto [first, last] = Columns(image, QRect(5, 8, int(total + 8), 16), colours[i].rgb());
      QVERIFY2(first >= 0, qPrintable(QStringLiteral("entry %1 not drawn").arg(i)));
      // The slanted hint may lean one pixel past its advance on either side.
      const int lean = i == 2 ? 1 : 0;
      QVERIFY(first >= start - lean);
      QVERIFY(last < start + widths[i] + 1 + lean);
      start += widths[i] + 6;
    }
  }

  // Drawn on their boxes, a flagged value, a hint, a comment and an unparsed rest are readable.
  void renderedTokensAreReadable_data() {
    QTest::addColumn<TokenPtr>("token");  // none for an unparsed rest
    QTest::addColumn<QString>("text");
    QTest::newRow("flagged value") << Num(300, TalvicToken::Plain, true) << "";
    QTest::newRow("hint") << Hint("cue") << "";
    QTest::newRow("comment") << Comment("// house", T::LineCommentKind) << "";
    QTest::newRow("unparsed rest") << TokenPtr() << "@@ junk";
  }
  void renderedTokensAreReadable() {
    QFETCH(TokenPtr, token);
    QFETCH(QString, text);
    for (const bool light : {true, false}) {
      Canvas canvas;
      qint64 x = 10;
      if (!token) {
        TalvicDrawing::DrawUnparsedString(canvas.painter, text, x, 20, light);
      } else {
        TalvicDrawing::DrawTalvicCommand(canvas.painter, x, 20, Command({token}), light);
      }
      // The box runs from 12 above the baseline to 4 below; its inside, as far as it reaches.
      const QImage image = canvas.Done();
      int right = 11;
      while (right < image.width() && Pixel(image, right, 9) != kTalvicBackground.rgb()) ++right;
      const DesktopAppearance::TextSample sample = DesktopAppearance::MeasureText(image, QRect(11, 9, right - 12, 14));
      QVERIFY2(sample.ratio >= DesktopAppearance::kTextContrast, qPrintable(sample.Describe()));
    }
  }

  void worksWithConsecutiveCommands() {
    Canvas canvas;
    qint64 x = 0;
    const auto one = Command({Kw(T::Go)});
    TalvicDrawing::DrawTalvicCommand(canvas.painter, x, 20, one, true);
    const qint64 secondStart = x;
    TalvicDrawing::DrawTalvicCommand(canvas.painter, x, 20, one, true);
    const QImage image = canvas.Done();
    const QRgb box = QColor(221, 221, 221).rgb();
    QCOMPARE(Pixel(image, int(secondStart - 3), 9), box);
    QCOMPARE(Pixel(image, int(secondStart - 2), 9), kTalvicBackground.rgb());
    QCOMPARE(Pixel(image, int(secondStart - 1), 9), kTalvicBackground.rgb());
    QCOMPARE(Pixel(image, int(secondStart), 9), box);
  }

  void unparsedRest_data() {
    QTest::addColumn<bool>("light");
    QTest::addColumn<QColor>("box");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << true << QColor(229, 207, 115) << QColor(51, 51, 51);
    QTest::newRow("dark") << false << QColor(128, 102, 0) << QColor(204, 204, 204);
  }
  void unparsedRest() {
    QFETCH(bool, light);
    QFETCH(QColor, box);
    QFETCH(QColor, text);
    text = ColorExtensions::Legible(text, box);
    Canvas canvas;
    QFont bold = canvas.painter.font();
    bold.setBold(true);
    bold.setItalic(true);
    canvas.painter.setFont(bold);
    qint64 x = 30;
    TalvicDrawing::DrawUnparsedString(canvas.painter, QStringLiteral("@@ junk"), x, 20, light);
    QCOMPARE(x, 34);
    QVERIFY(!canvas.painter.font().bold() && !canvas.painter.font().italic());
    const qint64 w = Width(QStringLiteral("@@ junk"), false, false);
    const QImage image = canvas.Done();
    const int right = int(30 + w + 8);
    QCOMPARE(Pixel(image, 30, 8), box.rgb());
    QCOMPARE(Pixel(image, right - 1, 23), box.rgb());
    QCOMPARE(Pixel(image, right, 15), kTalvicBackground.rgb());
    QCOMPARE(Pixel(image, 29, 15), kTalvicBackground.rgb());
    QCOMPARE(Pixel(image, 30, 24), kTalvicBackground.rgb());
    const auto [first, last] = Columns(image, QRect(30, 8, right - 30, 16), text.rgb());
    QVERIFY(first >= 34);
    QVERIFY(last < right);
  }

  void emptyUnparsedRestDrawsNothing() {
    Canvas canvas;
    QFont bold = canvas.painter.font();
    bold.setBold(true);
    canvas.painter.setFont(bold);
    qint64 x = 30;
    TalvicDrawing::DrawUnparsedString(canvas.painter, QString(), x, 20, true);
    QCOMPARE(x, 30);
    QVERIFY(!canvas.painter.font().bold());
    const QImage image = canvas.Done();
    QImage blank(image.size(), image.format());
    blank.fill(kTalvicBackground);
    QCOMPARE(image, blank);
  }

  // Caret or selection (start, length) in "GO 1\nSTOP 2\nRESET" and what the display then holds.
  // A selection over several lines sets only the override text.
  void caretTracking_data() {
    QTest::addColumn<bool>("plain");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("override");
    for (const bool plain : {true, false}) {
      const char* kind = plain ? "plain" : "rich";
      QTest::addRow("%s, caret at the start", kind) << plain << 0 << 0 << qint64(1) << "GO 1"
                                                    << "";
      QTest::addRow("%s, caret before the line break", kind) << plain << 4 << 0 << qint64(1) << "GO 1"
                                                             << "";
      QTest::addRow("%s, caret at a line start", kind) << plain << 5 << 0 << qint64(2) << "STOP 2"
                                                       << "";
      QTest::addRow("%s, caret inside a line", kind) << plain << 7 << 0 << qint64(2) << "STOP 2"
                                                     << "";
      QTest::addRow("%s, caret at the end", kind) << plain << 17 << 0 << qint64(3) << "RESET"
                                                  << "";
      QTest::addRow("%s, selection inside a line", kind) << plain << 6 << 3 << qint64(2) << "STOP 2"
                                                         << "";
      QTest::addRow("%s, whole line with its break", kind) << plain << 0 << 5 << qint64(1) << "GO 1"
                                                           << "";
      QTest::addRow("%s, selection over two lines", kind) << plain << 3 << 4 << qint64(99) << "before"
                                                          << "Multiple Line Selection";
      QTest::addRow("%s, all selected", kind) << plain << 0 << 17 << qint64(99) << "before"
                                              << "Multiple Line Selection";
    }
  }
  void caretTracking() {
    QFETCH(bool, plain);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(qint64, line);
    QFETCH(QString, code);
    QFETCH(QString, override);
    QPlainTextEdit plainEdit(kScript);
    QTextEdit richEdit;
    richEdit.setPlainText(kScript);
    QWidget* area = plain ? static_cast<QWidget*>(&plainEdit) : &richEdit;
    QTextCursor cursor = plain ? plainEdit.textCursor() : richEdit.textCursor();
    // Selected backwards, to show that the selection start counts, not where the caret is.
    cursor.setPosition(start + length);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    plain ? plainEdit.setTextCursor(cursor) : richEdit.setTextCursor(cursor);
    TalvicDisplay display;
    display.setLineNumber(99);
    display.setCodeString(QStringLiteral("before"));
    display.setOverrideString(QStringLiteral("before"));
    TalvicDrawing::UpdateScriptDisplay(display, area);
    QCOMPARE(display.lineNumber(), line);
    QCOMPARE(display.codeString(), code);
    QCOMPARE(display.overrideString(), override);
  }

  void wrappedLineIsOneLine() {
    QPlainTextEdit edit;
    edit.resize(80, 200);
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QString longLine = QStringLiteral("FADE 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20");
    edit.setPlainText(QStringLiteral("GO\n") + longLine);
    edit.show();
    QVERIFY(edit.document()->findBlockByNumber(1).layout()->lineCount() > 1);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(3 + longLine.size() - 2);
    edit.setTextCursor(cursor);
    TalvicDisplay display;
    TalvicDrawing::UpdateScriptDisplay(display, &edit);
    QCOMPARE(display.lineNumber(), qint64(2));
    QCOMPARE(display.codeString(), longLine);
    QCOMPARE(display.overrideString(), QString());
  }

  void withoutTextAreaTheDisplayIsCleared() {
    QLineEdit notAnArea(QStringLiteral("GO 1"));
    for (const QWidget* area : {static_cast<const QWidget*>(nullptr), static_cast<const QWidget*>(&notAnArea)}) {
      TalvicDisplay display;
      display.setLineNumber(4);
      display.setCodeString(QStringLiteral("GO"));
      display.setOverrideString(QStringLiteral("x"));
      TalvicDrawing::UpdateScriptDisplay(display, area);
      QCOMPARE(display.lineNumber(), qint64(0));
      QCOMPARE(display.codeString(), QString());
      QCOMPARE(display.overrideString(), QString());
    }
  }

  void pictures() {
    const QStringList lines{QStringLiteral("Cue #12 Record Cue"), QStringLiteral("If (At 50% Go) Then // house"),
                            QStringLiteral("Station 3000 Record (Go {) @@ junk")};
    for (const bool light : {true, false}) {
      Canvas canvas(620, 24 * lines.size());
      canvas.image.fill(light ? QColor(250, 250, 250) : QColor(24, 24, 24));
      for (qsizetype row = 0; row < lines.size(); ++row) {
        const Talvic script(lines[row]);
        qint64 x = 4;
        for (const TalvicCommand& command : script.GetCommands())
          TalvicDrawing::DrawTalvicCommand(canvas.painter, x, 16 + 24 * row, command, light);
        TalvicDrawing::DrawUnparsedString(canvas.painter, script.unparsedStr, x, 16 + 24 * row, light);
      }
      const QString name = light ? QStringLiteral("TalvicDrawing-light") : QStringLiteral("TalvicDrawing-dark");
      Keep(canvas.Done(), name);
      QVERIFY(!QImage(QDir(TestSupport::OutputDir()).filePath(name + ".png")).isNull());
    }
  }
};

VS_TEST(TalvicDrawingTest)
#include "TalvicDrawing_test.moc"
