#include "PluginReadme.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

extern "C" {
#include <mkdio.h>
}

namespace {

struct DocumentFree {
  void operator()(MMIOT* document) const { mkd_cleanup(document); }
};

constexpr unsigned kStyleFlags = MKD_AUTOLINK | MKD_TABSTOP | MKD_EXTRA_FOOTNOTE | MKD_FENCEDCODE;

QString StyleSheet() {
  return QStringLiteral(
      "body { font-family:\"Source Sans Pro\", \"Myriad Pro\", \"Helvetica Neue\", \"Arial\", sans-serif; "
      "font-size:10pt; color:#444; margin:20px }"
      // A link's colour is otherwise the desktop's, which need not read on this light page.
      "h1, h2, a { color:#0074bc }"
      "b, strong { color:#000 }"
      "code { font-family:monospace; font-size:90%; color:#d14; white-space:nowrap; padding:2px 4px; "
      "background-color:#f7f7f9; border:1px solid #e1e1e8; border-radius:3px }"
      // A code block's long line wraps, as a line of the plain page does: kept whole it makes the
      // page thousands of pixels wide.
      "pre, pre code { white-space:pre-wrap }"
      // The viewer's reader drops the whole sheet at an angle bracket, even one inside a string.
      "hr { margin:0px 12px; position:relative; height:16px; border:none; background-position:50% 50%; "
      "background-repeat:no-repeat; background-image:url(\"data:image/svg+xml;charset=UTF-8,%3Csvg width='16' "
      "height='16' viewBox='0 0 16 16' xmlns='http://www.w3.org/2000/svg'%3E%3Ccircle fill='none' "
      "stroke='#e5e5e5' stroke-width='1' cx='8' cy='8' r='5' /%3E%3C/svg%3E\") }"
      "hr::before, hr::after { content:\"\"; position:absolute; top:50%; max-width:calc(50% - (50px / 2)); "
      "border-bottom:1px solid #e5e5e5 }"
      "hr::before { right:calc(50% + (50px / 2)); width:100% }"
      "hr::after { left:calc(50% + (50px / 2)); width:100% }");
}

// The converter looks ahead from every "[", "`" and "<" for what closes it, within the paragraph
// (also from an escaped one): its time grows with their number times the paragraph's length. Those
// beyond what this much looking ahead allows in a paragraph are written so that they show the same
// and open nothing; a readme a person wrote stays well below.
constexpr qsizetype kReadmeLookAheadBudget = 50'000'000;
constexpr qsizetype kReadmeOpenersAlways = 64;
// At every letter of a word the converter looks to the word's end for a bare address; a longer
// word is broken with a blank.
constexpr qsizetype kReadmeLongestWord = 200;

bool IsReadmeBlank(QStringView line) { return line.trimmed().isEmpty(); }

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsReadmeBlankAt(QStringView line, qsizetype at) {
  return at < line.size() && (line[at] == u' ' || line[at] == u'\t');
}

// The column after `line` from `from` to `to`, starting at `column`: a tab goes on to the next
// multiple of 4, as the converter reads it.
qsizetype ReadmeColumnAfter(QStringView line, qsizetype from, qsizetype to, qsizetype column) {
  for (qsizetype at = from; at < to; ++at) column = line[at] == u'\t' ? (column / 4 + 1) * 4 : column + 1;
  return column;
}

// What may open a quote, a list item or a footnote where a line's text goes on at `at`.
struct ReadmeMarker {
  enum class Kind {
    None,
    Quote,
    Item,      // ends the items open at its column or right of it
    Footnote,  // ends the footnote before it: footnotes do not nest
    // Only may be a marker: a word ending in "." or ")" (roman numerals, letters beyond ASCII, a
    // form this does not know), ":", a bullet ending its line. It counts as a level for the rest
    // of its line, and so does all after it there, but opens nothing on the lines after: the
    // converter takes such a line for text.
    Maybe,
  };
  Kind kind = Kind::None;
  qsizetype end = -1;    // just after it
  qsizetype escape = 0;  // where a backslash makes it text
};

// The converter reads a quote at ">", a bullet at "*", "-" or "+" before a blank, and a number
// item at a word that ends in "." after what strtoul takes for a number: an optional sign and
// digits, as many as there are; a letter item at a letter and "." (in the "C" locale it runs in,
// a letter of ASCII). A footnote's label ("[^...]:") where a line begins (`first`) opens its
// text, which the converter reads as a readme of its own, lifted out of the lines around it. (A
// task's box at the start of an item's text opens nothing: the text goes on after it.)
ReadmeMarker ReadmeMarkerAt(QStringView line, qsizetype at, bool first) {
  using Kind = ReadmeMarker::Kind;
  const qsizetype size = line.size();
  const QChar c = line[at];
  if (c == u'>') return {Kind::Quote, at + 1, at};
  const bool bullet = c == u'*' || c == u'-' || c == u'+';
  if (bullet && IsReadmeBlankAt(line, at + 1)) return {Kind::Item, at + 1, at};
  if (first && line.sliced(at).startsWith(u"[^")) {
    const qsizetype label = line.indexOf(u"]:", at + 2);
    if (label >= 0) return {Kind::Footnote, label + 2, at};
  }
  qsizetype end = at;
  while (end < size && !IsReadmeBlankAt(line, end)) ++end;
  const QStringView word = line.sliced(at, end - at);
  if (word.size() == 1 && (bullet || c == u':')) return {Kind::Maybe, end, at};
  if (word.size() < 2 || (!word.endsWith(u'.') && !word.endsWith(u')'))) return {};
  const QStringView before = word.chopped(1);
  const QStringView digits = before.startsWith(u'+') || before.startsWith(u'-') ? before.sliced(1) : before;
  const bool number = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), IsAsciiDigit);
  const bool letter = before.size() == 1 && IsAsciiLetter(before[0]);
  return {word.endsWith(u'.') && (number || letter) ? Kind::Item : Kind::Maybe, end, end - 1};
}

// The quotes, lists and footnotes open where a readme's line begins, read line by line, so that
// it reads at least as deep as the converter does, by its rules as they were measured. Each level
// is kept at a column: where a line that goes on in it may stand. A quote's and a footnote's text
// are read from a column 0 of their own, as the converter reads them (a line that goes on in a
// quote without its marker, too), and a level stands no more than 4 columns right of the one
// around it, however far right its marker stands on its first line.
//
// A list item ends those open at its column or right of it and nests in those left of it, but a
// quote goes on over the line right after one of its lines. The quote markers that begin a line
// go on in the open quotes, in turn, while they stand at their columns; another nests and ends
// nothing (the converter lets a quote go on in the deepest item whatever its column). A footnote
// ends the one before it and what opened after it, and nests in the rest. A line without a
// marker leaves them all open, but after a blank line a line ends the levels at its column or
// right of it, and the quotes unless it begins with a quote marker.
class ReadmeNesting {
 public:
  // Escapes the marker of a line beyond the nesting limit, so the rest of the line reads as text.
  // Blanks between markers are skipped, so "> > >" and ">>>" count alike.
  void Bound(QString& line);

 private:
  using Kind = ReadmeMarker::Kind;
  struct Open {
    qsizetype column;
    Kind kind;
    // The column a level may come down to: a blank line after a line left of a level lets the
    // lines after it go on in the level with as little indentation as that line had, down to a
    // column for each level.
    qsizetype least;
  };
  QList<Open> mOpen;  // outermost first
  bool mAfterBlank = true;
  qsizetype mIndent = 0;  // where the text of the last line that was not blank began
};

void ReadmeNesting::Bound(QString& line) {
  const bool afterBlank = std::exchange(mAfterBlank, IsReadmeBlank(line));
  if (mAfterBlank) {
    for (Open& open : mOpen)
      if (open.kind == Kind::Item && open.column > mIndent) open.column = open.least;
    return;
  }
  const qsizetype size = line.size();
  qsizetype at = 0;
  qsizetype column = 0;
  qsizetype unsure = 0;     // levels counted for this line alone, from its first Maybe on
  qsizetype kept = 0;       // the levels below this nothing on the line ends
  bool lineStart = true;    // before the line's first marker
  bool itemText = false;    // just after a list item's marker
  Kind text = Kind::None;   // just after a quote's or a footnote's marker: its text begins
  bool ownColumns = false;  // in a quote's or a footnote's text
  qsizetype deepestColumn = mOpen.isEmpty() ? -4 : mOpen.last().column;
  // The level the next marker's is reckoned from: its column (-1 for none: the line's first
  // marker and the first of a text stand where they stand), and where its marker stands here.
  qsizetype beforeLevel = -1;
  qsizetype beforeMarker = 0;
  for (;;) {
    // A quote's text begins after its marker and a blank, a footnote's at its first character.
    const Kind textBegins = std::exchange(text, Kind::None);
    if (textBegins == Kind::Quote) {
      if (at < size && line[at] == u' ') ++at;
      column = 0;
    }
    const qsizetype blanks = at;
    const qsizetype blanksColumn = column;
    while (IsReadmeBlankAt(line, at)) ++at;
    column = ReadmeColumnAfter(line, blanks, at, column);
    if (textBegins == Kind::Footnote) column = 0;
    // A task's box ("[ ]", "[x]" or "[X]") begins an item's text, which goes on right after it as
    // though the box were not there.
    const QStringView rest = QStringView(line).sliced(at);
    if (std::exchange(itemText, false) &&
        (rest.startsWith(u"[ ]") || rest.startsWith(u"[x]") || rest.startsWith(u"[X]"))) {
      constexpr qsizetype kTaskBoxWidth = 3;
      at += kTaskBoxWidth;
      column += kTaskBoxWidth;
      beforeMarker += kTaskBoxWidth;
      continue;
    }
    if (lineStart) {
      mIndent = column;
      // Only the quotes go, not what opened after them: that may have been outside them, for the
      // converter takes a quote marker indented for code for code.
      if (afterBlank) {
        const auto quote = [](const Open& open) { return open.kind == Kind::Quote; };
        if (line[at] != u'>') mOpen.removeIf(quote);
        const auto ends = [&](const Open& open) { return open.column >= column; };
        mOpen.resize(std::find_if(mOpen.cbegin(), mOpen.cend(), ends) - mOpen.cbegin());
      }
      // Nothing open, a line indented for code is code, or text going on.
      if (mOpen.isEmpty() && column >= 4) return;
    }
    if (at >= size) return;
    const ReadmeMarker marker = ReadmeMarkerAt(line, at, std::exchange(lineStart, false));
    if (marker.kind == Kind::None) return;
    const qsizetype start = at;
    const qsizetype markerColumn = column;
    const qsizetype levelColumn =
        beforeLevel >= 0 ? beforeLevel + std::min<qsizetype>(markerColumn - beforeMarker, 4) : markerColumn;
    column = ReadmeColumnAfter(line, start, marker.end, column);
    at = marker.end;
    if (unsure == 0 && marker.kind == Kind::Quote) {
      const auto quote =
          std::find_if(mOpen.cbegin() + kept, mOpen.cend(), [](const Open& open) { return open.kind == Kind::Quote; });
      if (quote != mOpen.cend() && quote->column == levelColumn) {
        kept = quote - mOpen.cbegin() + 1;
        text = Kind::Quote;
        ownColumns = true;
        beforeLevel = -1;
        continue;
      }
    }
    if (unsure == 0 && marker.kind == Kind::Item) {
      // Right after a line, a quote goes on over a line without a quote marker (and its items).
      const auto ends = [&](const Open& open) {
        return open.column >= markerColumn && (afterBlank || open.kind != Kind::Quote);
      };
      while (mOpen.size() > kept && ends(mOpen.last())) mOpen.removeLast();
    }
    if (marker.kind == Kind::Footnote) {
      const auto footnote = [](const Open& open) { return open.kind == Kind::Footnote; };
      mOpen.resize(std::find_if(mOpen.cbegin(), mOpen.cend(), footnote) - mOpen.cbegin());
    }
    if (mOpen.size() + unsure >= PluginReadme::kDeepestNesting) {
      line.insert(marker.escape, u'\\');
      // It reads as text in the deepest one open: deeper blanks go, or the converter would carry
      // them through every level; one stays after a marker on the line.
      const qsizetype width =
          std::max<qsizetype>(std::min(markerColumn, deepestColumn + 4) - blanksColumn, blanks > 0 ? 1 : 0);
      if (width < markerColumn - blanksColumn) line.replace(blanks, start - blanks, QString(width, u' '));
      return;
    }
    deepestColumn = markerColumn;
    if (beforeLevel >= 0) {
      beforeLevel = levelColumn;
      beforeMarker = markerColumn;
    } else {
      // The first level of a line, or of a text, is reckoned from the one around it: from the
      // text's column 0 where that is a quote or a footnote.
      const bool inText = ownColumns || mOpen.isEmpty() || mOpen.last().kind != Kind::Item;
      beforeLevel = beforeMarker = inText ? 0 : mOpen.last().column;
    }
    itemText = marker.kind == Kind::Item;
    if (unsure > 0 || marker.kind == Kind::Maybe) {
      ++unsure;
      continue;
    }
    const qsizetype least = std::min(levelColumn, (mOpen.isEmpty() ? -1 : mOpen.last().least) + 1);
    mOpen.append({levelColumn, marker.kind, least});
    kept = mOpen.size();  // the markers after it on the line nest in it
    if (marker.kind == Kind::Quote || marker.kind == Kind::Footnote) {
      text = marker.kind;
      ownColumns = true;
      beforeLevel = -1;
    }
  }
}

// What a paragraph of the readme may make the converter do: its openers beyond its share of the
// look-ahead budget are escaped, and its words are broken at the longest word.
// What ends a word for the converter: blanks, quotes, brackets and backticks, but no escaped
// character.
void BoundOpeners(QStringList& lines, qsizetype first, qsizetype end) {
  qsizetype length = 0;
  for (qsizetype i = first; i < end; ++i) length += lines[i].size() + 1;
  const qsizetype allowed = std::max(kReadmeOpenersAlways, kReadmeLookAheadBudget / std::max<qsizetype>(length, 1));
  static const QString kWordEnds = QStringLiteral(" \t'\"()[]{}<>`");
  // An escaped "<" before a letter is looked ahead from still: it becomes a reference instead.
  const auto reference = [](QChar opener) {
    return opener == u'[' ? QStringLiteral("\\[") : opener == u'`' ? QStringLiteral("\\`") : QStringLiteral("&lt;");
  };
  qsizetype openers = 0;
  for (qsizetype i = first; i < end; ++i) {
    const QString& line = lines[i];
    QString bounded;
    bounded.reserve(line.size() + line.size() / 4);
    bool changed = false;
    qsizetype word = 0;
    // Appends a piece that no blank may split (a character, an escape, a reference).
    const auto inWord = [&](QStringView piece) {
      if (word + piece.size() > kReadmeLongestWord) {
        bounded += u' ';
        changed = true;
        word = 0;
      }
      bounded += piece;
      word += piece.size();
    };
    for (qsizetype at = 0; at < line.size(); ++at) {
      const QChar c = line[at];
      const bool escape = c == u'\\' && at + 1 < line.size();
      const QChar subject = escape ? line[at + 1] : c;
      const bool opener = subject == u'[' || subject == u'`' || subject == u'<';
      if (opener && ++openers > allowed) {
        inWord(reference(subject));  // in place of an escape the readme wrote too
        changed = true;
      } else if (escape) {
        inWord(QStringView(line).sliced(at, 2));
      } else if (kWordEnds.contains(c)) {
        bounded += c;
        word = 0;
      } else {
        inWord(QStringView(&c, 1));
      }
      if (escape) ++at;
    }
    if (changed) lines[i] = std::move(bounded);
  }
}

// The readme as the converter may safely take it: quotes and lists nested no deeper than the
// limit, on one line or by indentation, and no paragraph that would make it look ahead for longer
// than the budget allows.
QString BoundedForConversion(const QString& text) {
  QStringList lines = text.split(u'\n');
  ReadmeNesting nesting;
  for (QString& line : lines) nesting.Bound(line);
  qsizetype first = 0;
  for (qsizetype i = 0; i <= lines.size(); ++i) {
    if (i < lines.size() && !IsReadmeBlank(lines[i])) continue;
    if (i > first) BoundOpeners(lines, first, i);
    first = i + 1;
  }
  return lines.join(u'\n');
}

// The readme's text as it is read: line endings CR LF and CR as LF, and no control characters,
// which have no place in a readme (and discount skips some of them where it looks for a code
// fence).
QString ReadmeText(const QString& markdown) {
  QString text = markdown;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  static const QRegularExpression kControls(QStringLiteral("[\\x00-\\x08\\x0b-\\x1f\\x7f]"));
  return text.remove(kControls);
}

QString ReadmePage(const QString& body, bool goesOn) {
  // The body's margin above would stand again above a part that goes on the page before it.
  return QStringLiteral("<html><head><style>") + StyleSheet() + QStringLiteral("</style></head>") +
         (goesOn ? QStringLiteral("<body style=\"margin-top:0px\">") : QStringLiteral("<body>")) + body +
         QStringLiteral("</body></html>");
}

}  // namespace

namespace PluginReadme {

// Definition lists nest by indentation, each level read again for the next: a readme has no use
// for them, and without them there is one construct fewer to bound.
unsigned ConversionFlags() { return kStyleFlags | MKD_NOHTML | MKD_NOSTYLE | MKD_SAFELINK | MKD_NODLIST; }

std::optional<QString> ConverterText(const QString& markdown) {
  if (markdown.size() > kLongestReadme) return std::nullopt;
  const QString text = ReadmeText(markdown);
  // discount writes a code fence's language into the class attribute as it stands, even without
  // raw HTML, and finds fences in quotes and list items too: a quote there would end the attribute
  // and let a tag through. So whatever follows three backticks or tildes on a line loses these
  // characters; a language needs none of them.
  static const QRegularExpression kFence(QStringLiteral("(?:`{3,}|~{3,})([^\\n]*)"));
  static const QRegularExpression kMarkup(QStringLiteral("[\"'<>&]"));
  // One pass that copies the text: a readme of many such lines costs no more than one of few.
  QString cleaned;
  cleaned.reserve(text.size());
  qsizetype copied = 0;
  for (QRegularExpressionMatchIterator fences = kFence.globalMatch(text); fences.hasNext();) {
    const QRegularExpressionMatch fence = fences.next();
    cleaned += QStringView(text).sliced(copied, fence.capturedStart(1) - copied);
    cleaned += fence.captured(1).remove(kMarkup);
    copied = fence.capturedEnd(1);
  }
  cleaned += QStringView(text).sliced(copied);
  return BoundedForConversion(cleaned);
}

std::optional<QString> BodyHtml(const QString& markdown) {
  const std::optional<QString> text = ConverterText(markdown);
  if (!text) return std::nullopt;
  const QByteArray utf8 = text->toUtf8();
  std::unique_ptr<MMIOT, DocumentFree> document(mkd_string(utf8.constData(), int(utf8.size()), ConversionFlags()));
  if (!document || !mkd_compile(document.get(), ConversionFlags())) return std::nullopt;
  char* html = nullptr;
  const int length = mkd_document(document.get(), &html);
  if (length < 0) return std::nullopt;
  return QString::fromUtf8(html, length);  // owned by the document
}

QString PageOf(const QString& body, bool goesOn) { return ReadmePage(body, goesOn); }

QString PlainBody(const QString& markdown) {
  // The viewer lays out a line as one block, at once: one of megabytes took it minutes.
  constexpr qsizetype kPlainLongestLine = 1000;
  const QString text = ReadmeText(markdown);
  QString lines;
  lines.reserve(text.size() + text.size() / kPlainLongestLine);
  qsizetype run = 0;  // characters since the line began
  for (const QChar c : text) {
    if (c != u'\n' && run >= kPlainLongestLine && !c.isLowSurrogate()) {
      lines += u'\n';
      run = 0;
    }
    lines += c;
    run = c == u'\n' ? 0 : run + 1;
  }
  return QStringLiteral("<p><i>") + kPlainNote.toHtmlEscaped() +
         QStringLiteral("</i></p><pre style=\"white-space:pre-wrap\">") + lines.toHtmlEscaped() +
         QStringLiteral("</pre>");
}

}  // namespace PluginReadme
