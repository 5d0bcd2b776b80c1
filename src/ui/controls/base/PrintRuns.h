#pragma once
// Runs of plain and bold text a cell prints one after the other with the print cursor
// (GraphicsExtensions::Print and PrintBold), the two characters backslash and "n" ending a line
// anywhere in a run: how wide their lines are, and which of them show whole in a cell's room.
// A run is any type with a QString `text` and a bool `bold`; what else it carries is kept.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <type_traits>

namespace GraphicsExtensions {

inline const QString& PrintLineEnd() {
  static const QString end = QStringLiteral("\\n");
  return end;
}

// The runs' whole text as plain lines (a cell's tooltip), without the blanks it starts and ends with.
template <class Runs>
QString RunsPlainText(const Runs& runs) {
  QString text;
  for (const auto& run : runs) text += run.text;
  return text.replace(PrintLineEnd(), QStringLiteral("\n")).trimmed();
}

// The width of the widest line of the runs in the font and its bold.
template <class Runs>
int RunsWidestLine(const Runs& runs, const QFont& font) {
  QFont boldFont = font;
  boldFont.setBold(true);
  const QFontMetrics plain(font), bold(boldFont);
  int widest = 0, line = 0;
  for (const auto& run : runs) {
    const QStringList pieces = run.text.split(PrintLineEnd());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      if (i > 0) line = 0;
      line += (run.bold ? bold : plain).horizontalAdvance(pieces[i]);
      widest = std::max(widest, line);
    }
  }
  return widest;
}

// What of each line shows in `room` pixels, in order: a line's first run always (cut if it must
// be), a run after it only whole, and a label (plain) goes with the value (bold) it names; a line's
// first label with no room beside its value is cut to its first letters, or left out. A warning
// (a run whose `warning` is set) always shows, cut if it must be. A line that leaves runs out ends
// in the mark " …", unless it is cut where the cell ends, or its first label, cut, has room for
// a letter before its "…" beside its value only without the mark (the label says what the value
// is). Where the cell has room for more lines than the runs have (`lines`), a first label with no
// letter of room beside its value takes a line of its own above it rather than be left out.
// `cut`, where given, tells that something was left out or cut, for the cell's tooltip.
template <class Runs>
Runs RunsThatFit(const Runs& runs, const QFont& font, int room, bool* cut = nullptr, int lines = 0) {
  using Run = std::decay_t<decltype(*std::begin(runs))>;
  QFont boldFont = font;
  boldFont.setBold(true);
  const QFontMetrics plain(font), bold(boldFont);
  const auto widthOf = [&](const Run& run) { return (run.bold ? bold : plain).horizontalAdvance(run.text); };
  const auto warns = [](const Run& run) {
    if constexpr (requires { run.warning; })
      return bool(run.warning);
    else
      return false;
  };
  const QString mark = QStringLiteral(" …");
  const int markWidth = plain.horizontalAdvance(mark);
  Runs kept, line;
  QString label;  // the line's first run whole, where it is a label its value may cut
  int used = 0;
  bool dropped = false, lost = false;
  // The lines the cell has beyond those of the runs.
  int spareLines = lines;
  for (const auto& run : runs) spareLines -= int(run.text.count(PrintLineEnd()));
  spareLines = std::max(0, spareLines - 1);
  // The line's first label gives way to the value after it (and what else needs `beside`): what
  // letters of it fit go before the value, or it goes on a spare line above the value, or the
  // value shows alone. Answers whether the label stands whole on a line of its own.
  const auto cutLabel = [&](int beside, bool ownLine) {
    bool whole = false;
    const QString letters =
        plain.elidedText(label.trimmed(), Qt::ElideRight, room - beside - plain.horizontalAdvance(u' ') - 1);
    if ((letters.isEmpty() || letters == QStringLiteral("…")) && ownLine && spareLines > 0) {
      --spareLines;
      Run own = line.front();
      own.text = label.trimmed();
      // Shown whole where the line holds it, cut where the cell ends otherwise.
      whole = widthOf(own) < room;
      lost = lost || !whole;
      kept.push_back(own);
      kept.back().text += PrintLineEnd();
      line.erase(line.begin());
    } else if (letters.isEmpty() || letters == QStringLiteral("…")) {
      line.erase(line.begin());
    } else {
      line.front().text = letters + u' ';
    }
    used = 0;
    for (const Run& run : line) used += widthOf(run);
    return whole;
  };
  const auto endLine = [&] {
    // A value already cut where the cell ends shows its "…" there (a warning keeps the mark after it).
    if (dropped && (used < room || warns(line.back()))) {
      // Room for the mark: later runs give way, a value with its label; the line's first run
      // stays, and a first label with its value.
      const decltype(line.size()) head = line.size() > 1 && !line.front().bold && line[1].bold ? 2 : 1;
      while (line.size() > head && !warns(line.back()) && used + markWidth >= room) {
        used -= widthOf(line.back());
        const bool value = line.back().bold;
        line.pop_back();
        if (value && line.size() > head && !line.back().bold && !warns(line.back())) {
          used -= widthOf(line.back());
          line.pop_back();
        }
      }
      bool labelMarks = false;
      if (head == 2 && line.size() == 2 && used + markWidth >= room) {
        const Run first = line.front();
        cutLabel(widthOf(line.back()) + markWidth, false);
        // No letter of the label left beside the value and the mark: the label cut beside the
        // value alone says both what the value is and, with its "…", that the line is cut.
        if (line.size() == 1) {
          line.insert(line.begin(), first);
          cutLabel(widthOf(line.back()), true);
          labelMarks = line.size() == 2 && line.front().text.contains(u'…');
          if (!labelMarks && line.size() == 2) {
            line.erase(line.begin());
            used = widthOf(line.back());
          }
        }
      }
      if (!labelMarks) {
        Run end = line.back();
        end.text = mark;
        end.bold = false;
        if constexpr (requires { end.warning; }) end.warning = false;
        line.push_back(end);
      }
    }
    lost = lost || dropped || used > room;
    for (const Run& run : line) kept.push_back(run);
    if (!kept.empty() && !kept.back().text.endsWith(PrintLineEnd())) kept.back().text += PrintLineEnd();
    line.clear();
    used = 0;
    dropped = false;
  };
  for (const Run& whole : runs) {
    const QStringList pieces = whole.text.split(PrintLineEnd());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      if (i > 0 && !line.empty()) endLine();
      if (pieces[i].isEmpty()) continue;
      Run run = whole;
      run.text = pieces[i];
      const int width = widthOf(run);
      const bool named = run.bold && !line.empty() && !line.back().bold;
      if (line.empty() || (!dropped && used + width < room) || warns(run)) {
        if (line.empty()) label = run.text;
        line.push_back(run);
        used += width;
      } else if (!dropped && named && line.size() == 1) {
        // The value shows whole: a value cut could be another number. One wider than the room is
        // cut where the cell ends whatever its label does, so its label stays to say what it is.
        line.push_back(run);
        if (width >= room)
          used += width;
        else if (cutLabel(width, true))
          continue;
        lost = true;
      } else {
        if (!dropped && named && !warns(line.back())) {
          used -= widthOf(line.back());
          line.pop_back();
        }
        dropped = true;
      }
    }
  }
  if (!line.empty()) {
    endLine();
    // The last line ends where the runs do.
    kept.back().text.chop(PrintLineEnd().size());
  }
  if (cut) *cut = lost;
  return kept;
}

}  // namespace GraphicsExtensions
