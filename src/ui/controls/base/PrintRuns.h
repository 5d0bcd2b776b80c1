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

namespace GraphicsExtensions {

inline const QString& PrintLineEnd() {
  static const QString end = QStringLiteral("\\n");
  return end;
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

// What of each line shows whole in `room` pixels, in order: a line's first run always (cut if it
// must be), a run after it only whole, and a label (plain) goes with the value (bold) it names; a
// value with no room beside its label shows alone. A run cut down to "…" would say nothing.
// `cut` tells that something was left out, for the cell's tooltip.
template <class Runs>
Runs RunsThatFit(const Runs& runs, const QFont& font, int room, bool& cut) {
  QFont boldFont = font;
  boldFont.setBold(true);
  const QFontMetrics plain(font), bold(boldFont);
  Runs kept;
  decltype(kept.size()) lineStart = 0;
  int line = 0;
  bool full = false;
  cut = false;
  const auto endLine = [&] {
    if (!kept.empty() && !kept.back().text.endsWith(PrintLineEnd())) kept.back().text += PrintLineEnd();
    lineStart = kept.size();
    line = 0;
    full = false;
  };
  for (const auto& whole : runs) {
    const QStringList pieces = whole.text.split(PrintLineEnd());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      if (i > 0) endLine();
      if (pieces[i].isEmpty()) continue;
      auto run = whole;
      run.text = pieces[i];
      const int width = (run.bold ? bold : plain).horizontalAdvance(run.text);
      const bool named = run.bold && kept.size() > lineStart && !kept.back().bold;
      if (!full && (kept.size() == lineStart || line + width < room)) {
        kept.push_back(run);
        line += width;
      } else if (!full && named && kept.size() == lineStart + 1) {
        kept.back() = run;
        line = width;
        cut = true;
      } else {
        if (!full && named) kept.pop_back();
        full = cut = true;
      }
    }
  }
  return kept;
}

}  // namespace GraphicsExtensions
