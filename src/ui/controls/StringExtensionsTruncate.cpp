#include "StringExtensionsTruncate.h"

#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {
const QString kEllipsis(QChar(0x2026));

// Drops trailing blanks, and never leaves half of a surrogate pair at the end.
void TrimEnd(QString& candidate) {
  while (!candidate.isEmpty() && (candidate.back() == u' ' || candidate.back().isHighSurrogate())) candidate.chop(1);
}

// Removes the last character, both halves when it is a surrogate pair.
void DropLast(QString& candidate) {
  const qsizetype n = candidate.size();
  const bool pair = n >= 2 && candidate.at(n - 1).isLowSurrogate() && candidate.at(n - 2).isHighSurrogate();
  candidate.chop(pair ? 2 : 1);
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
  // A first guess from the width of ".", so that few lengths need measuring. Should "." measure
  // nothing in this font, start from all that was measured.
  const int dot = graphics.horizontalAdvance(QStringLiteral("."));
  const qint64 guess = dot > 0 ? width / dot : text.size();
  QString candidate = guess > 0 ? shown.left(static_cast<qsizetype>(qMin<qint64>(guess, shown.size()))) : QString();
  TrimEnd(candidate);
  while (!candidate.isEmpty() && graphics.horizontalAdvance(candidate + kEllipsis) > width) {
    DropLast(candidate);
    TrimEnd(candidate);
  }
  return candidate + kEllipsis;
}

QStringList StringExtensions::Wrap(const QString& text, const QFont& font, qint64 width, int most) {
  QStringList lines;
  const qreal room = qreal(std::max<qint64>(width, 1));
  QTextLayout layout(text, font);
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrapping);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < most; line = layout.createLine()) {
    line.setLineWidth(room);
    if (lines.size() == most - 1) {
      lines << Truncate(text.mid(line.textStart()), QFontMetrics(font), width);
      break;
    }
    QString piece = text.mid(line.textStart(), line.textLength());
    TrimEnd(piece);
    lines << piece;
  }
  layout.endLayout();
  if (lines.isEmpty()) lines << QString();
  return lines;
}
