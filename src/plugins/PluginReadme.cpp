#include "PluginReadme.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <memory>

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
      "h1, h2 { color:#0074bc }"
      "b, strong { color:#000 }"
      "code { font-family:monospace; font-size:90%; color:#d14; white-space:nowrap; padding:2px 4px; "
      "background-color:#f7f7f9; border:1px solid #e1e1e8; border-radius:3px }"
      "hr { margin:0px 12px; position:relative; height:16px; border:none; background-position:50% 50%; "
      "background-repeat:no-repeat; background-image:url(\"data:image/svg+xml;charset=UTF-8,<svg width='16' "
      "height='16' viewBox='0 0 16 16' xmlns='http://www.w3.org/2000/svg'><circle fill='none' stroke='#e5e5e5' "
      "stroke-width='1' cx='8' cy='8' r='5' /></svg>\") }"
      "hr::before, hr::after { content:\"\"; position:absolute; top:50%; max-width:calc(50% - (50px / 2)); "
      "border-bottom:1px solid #e5e5e5 }"
      "hr::before { right:calc(50% + (50px / 2)); width:100% }"
      "hr::after { left:calc(50% + (50px / 2)); width:100% }");
}

// How deep quotes and lists may nest, on one line or over many by indentation: the converter
// descends once per level, runs out of stack long before a readme's 100 KB run out, and reads the
// lines of each level again (a readme nested one more tab a line took time growing faster than the
// square of its depth).
constexpr int kReadmeNestingLimit = 16;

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

// Where what may open a quote or a list at `at` ends, or -1 when nothing there may; `marker` gets
// the character a backslash before it makes text. It takes more than the converter nests (a
// letter list is one letter, and ")" ends no numbered item there): counting a word as a level of
// nesting too many only shows a backslash-escaped, and so unchanged, character beyond the limit,
// while a marker missed would let everything after it on the line nest without end.
qsizetype MarkerEnd(QStringView line, qsizetype at, qsizetype& marker) {
  const qsizetype size = line.size();
  const auto endsMarker = [&](qsizetype after) { return after >= size || line[after] == u' ' || line[after] == u'\t'; };
  const QChar c = line[at];
  marker = at;
  if (c == u'>') return at + 1;
  if (c == u'*' || c == u'-' || c == u'+' || c == u':') return endsMarker(at + 1) ? at + 1 : -1;
  // Numbers, letters, roman numerals: a short run of either, then "." or ")".
  constexpr qsizetype kLongestRun = 9;
  const bool digits = IsAsciiDigit(c);
  if (!digits && !IsAsciiLetter(c)) return -1;
  qsizetype next = at + 1;
  while (next < size && next - at < kLongestRun && (digits ? IsAsciiDigit(line[next]) : IsAsciiLetter(line[next])))
    ++next;
  if (next >= size || (line[next] != u'.' && line[next] != u')') || !endsMarker(next + 1)) return -1;
  marker = next;
  return next + 1;
}

// The quotes and lists open where a readme's line begins, read line by line. A marker stands at
// its column (a tab goes on to the next multiple of 4, as the converter reads it): it ends those
// open at its column or right of it and nests in those left of it, but a quote marker at the
// column of an open quote goes on in that quote; a line without a marker leaves them all open.
// This reads at least as deep as the converter does.
class ReadmeNesting {
 public:
  // Escapes the quote or list marker of a line beyond the nesting limit, so the rest of the line
  // reads as text. Blanks between markers are skipped, so "> > >" and ">>>" count alike.
  void Bound(QString& line);

 private:
  struct Open {
    qsizetype column;
    bool quote;
  };
  QList<Open> mOpen;  // outermost first, by column
};

void ReadmeNesting::Bound(QString& line) {
  qsizetype at = 0;
  qsizetype column = 0;
  const qsizetype size = line.size();
  for (;;) {
    const qsizetype blanks = at;
    const qsizetype blanksColumn = column;
    for (; at < size && (line[at] == u' ' || line[at] == u'\t'); ++at)
      column = line[at] == u'\t' ? (column / 4 + 1) * 4 : column + 1;
    if (at >= size) return;
    const qsizetype start = at;
    qsizetype marker = at;  // where a backslash would make the marker text
    const qsizetype next = MarkerEnd(line, at, marker);
    if (next < 0) return;
    const bool quote = line[at] == u'>';
    const qsizetype markerColumn = column;
    column += next - start;
    at = next;
    const auto goesOn = [&](const Open& open) { return open.quote && open.column == markerColumn; };
    if (quote && std::any_of(mOpen.cbegin(), mOpen.cend(), goesOn)) continue;
    while (!mOpen.isEmpty() && mOpen.last().column >= markerColumn) mOpen.removeLast();
    if (mOpen.size() == kReadmeNestingLimit) {
      line.insert(marker, u'\\');
      // It reads as text in the deepest one open: deeper blanks go, or the converter would carry
      // them through every level.
      const qsizetype width = std::min(markerColumn, mOpen.last().column + 4) - blanksColumn;
      if (width < markerColumn - blanksColumn) line.replace(blanks, start - blanks, QString(width, u' '));
      return;
    }
    mOpen.append({markerColumn, quote});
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

}  // namespace

namespace PluginReadme {

// Definition lists nest by indentation, each level read again for the next: a readme has no use
// for them, and without them there is one construct fewer to bound.
unsigned ConversionFlags() { return kStyleFlags | MKD_NOHTML | MKD_NOSTYLE | MKD_SAFELINK | MKD_NODLIST; }

std::optional<QString> ConverterText(const QString& markdown) {
  if (markdown.size() > kLongestReadme) return std::nullopt;
  QString text = markdown;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  // Control characters have no place in a readme, and discount skips some of them where it looks
  // for a code fence.
  static const QRegularExpression kControls(QStringLiteral("[\\x00-\\x08\\x0b-\\x1f\\x7f]"));
  text.remove(kControls);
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

QString Beginning(const QString& markdown, qsizetype length) {
  bool inFence = false;
  qsizetype start = 0;
  while (start < markdown.size()) {
    qsizetype end = markdown.indexOf(u'\n', start);
    if (end < 0) end = markdown.size();
    const QStringView line = QStringView(markdown).sliced(start, end - start).trimmed();
    if (line.startsWith(u"```") || line.startsWith(u"~~~")) inFence = !inFence;
    if (line.isEmpty() && !inFence && start >= length) return markdown.first(start);
    start = end + 1;
  }
  return markdown;
}

std::optional<QString> Page(const QString& markdown) {
  const std::optional<QString> body = BodyHtml(markdown);
  if (!body) return std::nullopt;
  return QStringLiteral("<html><head><style>") + StyleSheet() + QStringLiteral("</style></head><body>") + *body +
         QStringLiteral("</body></html>");
}

}  // namespace PluginReadme
