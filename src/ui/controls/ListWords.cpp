#include "ListWords.h"

namespace ListWords {
QString Empty(const QString& things, const QString& thing, const QString& also) {
  return Head(things) + QStringLiteral(" (Click \"+\" to add a new ") + thing +
         (also.isEmpty() ? QString() : QStringLiteral(", or ") + also) + u')';
}

QString Head(const QString& things) { return QStringLiteral("No ") + things; }

QString Caption(qint64 count, const Counted& words) {
  if (count == 0) return words.none;
  return QString::number(count) + (count == 1 ? words.one : words.many);
}
}  // namespace ListWords
