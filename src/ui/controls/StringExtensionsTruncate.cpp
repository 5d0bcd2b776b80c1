#include "StringExtensionsTruncate.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {
const QString kEllipsis(QChar(0x2026));

// A zero-width space where a word of a camel-case name starts ("Weather|Forecast"): a place the
// layout may break a line, between words.
constexpr QChar kWordStart(0x200B);
QString MarkWordStarts(const QString& text) {
  QString marked;
  marked.reserve(text.size());
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (at > 0 && text.at(at).isUpper() && text.at(at - 1).isLower()) marked += kWordStart;
    marked += text.at(at);
  }
  return marked;
}

// A name in the pieces a line may end after, each with its trailing blanks: the places the
// script's rules allow a break (blanks, after a hyphen, between the letters of a script written
// without blanks) and where a camel-case word starts. The blanks a name starts with go with its
// first word: alone they would make a line that shows nothing.
QStringList NamePieces(const QString& name) {
  const QString marked = MarkWordStarts(name);
  QStringList pieces;
  QString leading;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, marked);
  qsizetype from = 0;
  for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
    QString piece = marked.mid(from, at - from).remove(kWordStart);
    from = at;
    if (pieces.isEmpty() && piece.trimmed().isEmpty())
      leading += piece;
    else if (!piece.isEmpty())
      pieces << (pieces.isEmpty() ? leading + piece : piece);
  }
  if (pieces.isEmpty() && !leading.isEmpty()) pieces << leading;
  return pieces;
}

// Drops trailing blanks.
void TrimEnd(QString& candidate) {
  while (!candidate.isEmpty() && candidate.back() == u' ') candidate.chop(1);
}

// The lengths of the starts of `text` that end between its graphemes, up to `most` units: a cut
// there never parts a letter from its marks, nor the halves of a surrogate pair. Only the units up
// to `most` and the two after it are read, which tell whether a grapheme ends at `most`.
QList<qsizetype> GraphemeEnds(const QString& text, qsizetype most) {
  QList<qsizetype> ends;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.left(most + 2));
  for (qsizetype at = 0; at >= 0 && at <= most; at = graphemes.toNextBoundary()) ends << at;
  return ends;
}
}  // namespace

QString StringExtensions::ShowablePrefix(const QString& text, qint64 width) {
  const qint64 room = std::max<qint64>(width, 0);
  if (room >= text.size()) return text;
  const qsizetype units = static_cast<qsizetype>(2 * room + 2);
  return text.size() <= units ? text : text.left(units);
}

QString StringExtensions::Truncate(const QString& text, const QFontMetrics& graphics, qint64 width) {
  const QString shown = ShowablePrefix(text, width);
  if (shown.size() == text.size() && graphics.horizontalAdvance(text) <= width) return text;
  // The longest start that fits with the mark, found by halving over the starts that end between
  // graphemes: no guess from the width of one letter holds for all of them ("iiii" fits more than
  // "....", "WWWW" fewer). Only a measured start is ever taken, so the cut always fits; where
  // shaping makes a longer start narrower (kerning, joined letters) it may fall a letter short of
  // the longest.
  const QList<qsizetype> ends = GraphemeEnds(text, shown.size());
  const auto start = [&shown, &ends](qsizetype end) {
    QString candidate = shown.left(ends[end]);
    TrimEnd(candidate);
    return candidate;
  };
  qsizetype fits = 0;           // the longest start known to fit; none gives "…" alone
  qsizetype over = ends.size();  // the shortest known not to
  while (over - fits > 1) {
    const qsizetype middle = fits + (over - fits) / 2;
    if (graphics.horizontalAdvance(start(middle) + kEllipsis) <= width)
      fits = middle;
    else
      over = middle;
  }
  return start(fits) + kEllipsis;
}

QStringList StringExtensions::Wrap(const QString& text, const QFont& font, qint64 width, int most,
                                   const QString& end) {
  QStringList lines;
  const qreal room = qreal(std::max<qint64>(width, 1));
  const QString whole = text + end;
  const QFontMetrics metrics(font);
  // The last line: all that is left where it fits; else the text's rest cut beside the whole end.
  const auto last = [&](qsizetype start) {
    const QString rest = whole.mid(start);
    QString cut = Truncate(rest, metrics, width);
    const qint64 beside = width - metrics.horizontalAdvance(end);
    if (cut != rest && !end.isEmpty() && beside > metrics.horizontalAdvance(kEllipsis))
      cut = Truncate(text.mid(start), metrics, beside) + end;
    TrimEnd(cut);
    return cut;
  };
  QTextLayout layout(whole, font);
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrapping);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < most; line = layout.createLine()) {
    line.setLineWidth(room);
    if (lines.size() == most - 1) {
      lines << last(line.textStart());
      break;
    }
    QString piece = whole.mid(line.textStart(), line.textLength());
    TrimEnd(piece);
    lines << piece;
  }
  layout.endLayout();
  if (lines.isEmpty()) lines << QString();
  return lines;
}

QStringList StringExtensions::WrapName(const QString& name, const QFont& font, qint64 width, int most) {
  const QStringList pieces = NamePieces(name);
  const QFontMetrics metrics(font);
  const auto cut = [&metrics, width](QString line) {
    TrimEnd(line);
    return Truncate(line, metrics, width);
  };
  QStringList lines;
  QString line;
  for (qsizetype at = 0; at < pieces.size(); ++at) {
    QString longer = line + pieces.at(at);
    TrimEnd(longer);
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      lines << cut(line);
      line.clear();
    }
    // The last line holds all that is left, cut where it does not fit.
    if (lines.size() == most - 1) {
      lines << cut(pieces.mid(at).join(QString()));
      return lines;
    }
    line += pieces.at(at);
  }
  if (!line.isEmpty() || lines.isEmpty()) lines << cut(line);
  return lines;
}

QStringList StringExtensions::NameWords(const QString& name) {
  QStringList words;
  for (const QString& piece : NamePieces(name))
    if (const QString word = piece.trimmed(); !word.isEmpty()) words << word;
  return words;
}
