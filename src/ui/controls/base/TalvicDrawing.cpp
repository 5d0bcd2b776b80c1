#include "TalvicDrawing.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <array>

#include "ColorExtensions.h"
#include "RuntimeException.h"
#include "Talvic.h"
#include "TalvicCommand.h"
#include "TalvicDisplay.h"
#include "TalvicToken.h"

namespace TalvicDrawing {
namespace {

constexpr qint64 kGap = 6;      // between consecutive entries
constexpr qint64 kMargin = 4;   // inside a box, left and right
constexpr qint64 kAscent = 12;  // box top above the baseline
constexpr qint64 kBoxHeight = 16;

// Token colours carry meaning, so they are fixed for each appearance.
struct Palette {
  QColor box;
  std::array<QColor, 4> kinds;  // by ColourKind
  QColor unparsedBox;
  QColor unparsedText;
};

const Palette& PaletteFor(bool light) {
  static const Palette kLight{QColor(221, 221, 221),
                              {QColor(34, 34, 34), QColor(192, 153, 0), QColor(51, 115, 128), QColor(136, 136, 136)},
                              QColor(229, 207, 115),
                              QColor(51, 51, 51)};
  static const Palette kDark{QColor(68, 68, 68),
                             {QColor(204, 204, 204), QColor(255, 204, 0), QColor(92, 207, 229), QColor(136, 136, 136)},
                             QColor(128, 102, 0),
                             QColor(204, 204, 204)};
  return light ? kLight : kDark;
}

void SetStyle(QPainter& g, bool bold, bool italic) {
  QFont font = g.font();
  font.setBold(bold);
  font.setItalic(italic);
  g.setFont(font);
}

qint64 TextWidth(const QPainter& g, const QString& text) {
  return qint64(QFontMetricsF(g.font()).horizontalAdvance(text));
}

// Measures the text in the painter's current style and appends it as one entry.
qint64 Append(QPainter& g, const QString& text, qint64 colourKind, Entries& entries) {
  const qint64 width = TextWidth(g, text);
  entries.texts.append(text);
  entries.widths.append(width);
  entries.bold.append(g.font().bold());
  entries.italic.append(g.font().italic());
  entries.colourKinds.append(colourKind);
  return width;
}

// Plain text inside a nested script's parentheses: the parentheses themselves, and what the
// nested script could not read.
qint64 AppendPlain(QPainter& g, const QString& text, qint64 colourKind, Entries& entries) {
  SetStyle(g, false, false);
  return Append(g, text, colourKind, entries);
}

// A hint stays grey even when flagged: it stands for a value still to be written.
qint64 KindOf(const TalvicToken& token) {
  if (token.IsHint()) return Hint;
  if (token.valueWarning()) return Warning;
  if (token.type == TalvicToken::BlockComment || token.type == TalvicToken::LineComment) return Comment;
  return Normal;
}

void FillBox(QPainter& g, qint64 x, qint64 y, qint64 width, const QColor& colour) {
  g.setPen(colour);
  g.fillRect(int(x), int(y - kAscent), int(width), int(kBoxHeight), colour);
}

}  // namespace

qint64 AddParamsForToken(QPainter& g, const TalvicToken& token, Entries& entries) {
  if (!token.IsNestedScript()) {
    const QString text = token.IsHint() ? u'<' + token.str + u'>' : token.ToStr();
    SetStyle(g, token.type == TalvicToken::Keyword, token.IsHint());
    return Append(g, text, KindOf(token), entries);
  }

  if (!token.nestedScript) throw RuntimeException(QStringLiteral("Nested script token without a script"));
  const QList<TalvicCommand> commands = token.nestedScript->GetCommands();
  // A marked nested script (one nested too deep, or one where no script belongs) shows its
  // parentheses marked; what it could not read stands inside them, marked too.
  const qint64 parentheses = token.valueWarning() ? Warning : Normal;
  // Every part is followed by a gap, "(" too, so the parentheses of an empty script stand one gap
  // apart.
  qint64 sum = AppendPlain(g, QStringLiteral("("), parentheses, entries) + kGap;
  for (const TalvicCommand& command : commands) sum += AddTokensForCommand(g, command, entries) + kGap;
  if (!token.nestedScript->unparsedStr.isEmpty())
    sum += AppendPlain(g, token.nestedScript->unparsedStr, Warning, entries) + kGap;
  return sum + AppendPlain(g, QStringLiteral(")"), parentheses, entries);
}

qint64 AddTokensForCommand(QPainter& g, const TalvicCommand& command, Entries& entries) {
  qint64 sum = 0;
  for (qsizetype i = 0; i < command.params.size(); ++i) {
    const std::shared_ptr<TalvicToken>& token = command.params.at(i);
    if (!token) throw RuntimeException(QStringLiteral("Command without a token"));
    sum += AddParamsForToken(g, *token, entries);
    if (i + 1 < command.params.size()) sum += kGap;
  }
  return sum;
}

void DrawTalvicCommand(QPainter& g, qint64& x, qint64 y, const TalvicCommand& command, bool light) {
  Entries entries;
  const qint64 total = AddTokensForCommand(g, command, entries);
  const Palette& palette = PaletteFor(light);
  FillBox(g, x, y, total + 2 * kMargin, palette.box);
  x += kMargin;
  for (qsizetype i = 0; i < entries.texts.size(); ++i) {
    SetStyle(g, entries.bold[i], entries.italic[i]);
    // The kinds keep their hues, shaded where they would not be readable on the box.
    g.setPen(ColorExtensions::Legible(palette.kinds[size_t(entries.colourKinds[i])], palette.box));
    g.drawText(QPointF(double(x), double(y)), entries.texts[i]);
    x += entries.widths[i];
    if (i + 1 < entries.texts.size()) x += kGap;
  }
  x += kGap;
}

void DrawUnparsedString(QPainter& g, const QString& text, qint64& x, qint64 y, bool light) {
  SetStyle(g, false, false);
  if (text.isEmpty()) return;
  const Palette& palette = PaletteFor(light);
  FillBox(g, x, y, TextWidth(g, text) + 2 * kMargin, palette.unparsedBox);
  g.setPen(ColorExtensions::Legible(palette.unparsedText, palette.unparsedBox));
  x += kMargin;
  g.drawText(QPointF(double(x), double(y)), text);
}

void UpdateScriptDisplay(TalvicDisplay& display, const QWidget* area) {
  QTextCursor cursor;
  if (const auto* edit = qobject_cast<const QTextEdit*>(area))
    cursor = edit->textCursor();
  else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(area))
    cursor = plain->textCursor();
  if (cursor.isNull()) {
    display.setLineNumber(0);
    display.setCodeString(QString());
    display.setOverrideString(QString());
    return;
  }
  // Lines are the document's blocks: a wrapped line is still one line of the script. The last
  // selected character decides whether the selection stays on the first line.
  const QTextDocument* document = cursor.document();
  const int start = cursor.selectionStart();
  const int length = cursor.selectionEnd() - start;
  const QTextBlock first = document->findBlock(start);
  const QTextBlock last = document->findBlock(start + (length > 0 ? length - 1 : 0));
  if (first.blockNumber() != last.blockNumber()) {
    display.setOverrideString(QStringLiteral("Multiple Line Selection"));
    return;
  }
  display.setLineNumber(first.blockNumber() + 1);
  display.setCodeString(first.text());
  display.setOverrideString(QString());
}

}  // namespace TalvicDrawing
