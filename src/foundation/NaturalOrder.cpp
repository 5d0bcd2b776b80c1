#include "NaturalOrder.h"

#include <QList>
#include <QStringView>
#include <cstdlib>

#include "ShowValueNotations.h"

namespace {
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Maximal runs of ASCII letters or ASCII digits, spaces removed first so that they join the runs
// beside them. Scanned by hand: a case-insensitive pattern would also admit letters such as the
// Kelvin sign, which fold onto ASCII but must stay separators.
QStringList Runs(const QString& text) {
  QString joined = text;
  joined.remove(QLatin1Char(' '));
  QStringList runs;
  qsizetype i = 0;
  while (i < joined.size()) {
    const char16_t c = joined.at(i).unicode();
    const bool digit = IsAsciiDigit(c);
    if (!digit && !IsAsciiLetter(c)) {
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    while (end < joined.size() &&
           (digit ? IsAsciiDigit(joined.at(end).unicode()) : IsAsciiLetter(joined.at(end).unicode()))) {
      ++end;
    }
    runs << joined.mid(i, end - i);
    i = end;
  }
  return runs;
}

bool IsDigitRun(const QString& run) { return IsAsciiDigit(run.front().unicode()); }

// The run's value taken as a double, then truncated toward zero into 64 bits; values past the
// range (up to infinity for very long runs) stay at its top.
qint64 DigitRunValue(const QString& run) {
  return StringConversions::BoundedInteger(std::strtod(run.toLatin1().constData(), nullptr));
}

char16_t Folded(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

int CompareText(const QString& a, const QString& b) {
  const qsizetype n = qMin(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t x = Folded(a.at(i).unicode());
    const char16_t y = Folded(b.at(i).unicode());
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}
}  // namespace

qint64 NaturalOrder::NaturalSort(const QString& a, const QString& b) {
  const QStringList left = Runs(a);
  const QStringList right = Runs(b);
  const qsizetype n = qMin(left.size(), right.size());
  for (qsizetype i = 0; i < n; ++i) {
    const QString& x = left.at(i);
    const QString& y = right.at(i);
    if (IsDigitRun(x) && IsDigitRun(y)) {
      const qint64 vx = DigitRunValue(x);
      const qint64 vy = DigitRunValue(y);
      if (vx != vy) return vx < vy ? -1 : 1;
      continue;
    }
    if (const int order = CompareText(x, y); order != 0) return order;
  }
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}
