#include "StringHelpers.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringView>
#include <algorithm>
#include <limits>

#include "RuntimeException.h"
#include "ShowValueNotations.h"

namespace {
// Matching ignores letter case throughout the program. Compiling a pattern costs far more than a
// match (the engine compiles it to machine code), and callers pass the same few patterns again and
// again, so each thread keeps its own compiled ones; nothing is shared between threads.
QRegularExpression Compile(const QString& pattern) {
  constexpr qsizetype kMaxKept = 64;
  thread_local QHash<QString, QRegularExpression> compiled;
  if (const auto it = compiled.constFind(pattern); it != compiled.cend()) return *it;
  QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
  if (!expression.isValid()) {
    throw RuntimeException(
        QStringLiteral("Invalid regular expression \"%1\": %2").arg(pattern, expression.errorString()));
  }
  if (compiled.size() >= kMaxKept) compiled.clear();
  compiled.insert(pattern, expression);
  return expression;
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
}  // namespace

bool StringExtensions::ContainsChars(const QString& text, const QString& set) {
  if (set.isEmpty()) return false;
  return Compile(QStringLiteral("([") + set + QStringLiteral("]+)")).match(text).hasMatch();
}

bool StringExtensions::OnlyContainsChars(const QString& text, const QString& set) {
  if (set.isEmpty()) return text.isEmpty();
  // Anchored to the whole text: "^...$" would also accept a text ending in a line break.
  const QString pattern = QRegularExpression::anchoredPattern(QStringLiteral("([") + set + QStringLiteral("]*)"));
  return Compile(pattern).match(text).hasMatch();
}

qint64 StringExtensions::HexValue(const QString& text) {
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  qint64 value = 0;
  bool anyDigit = false;
  for (const QChar c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    // A longer number than 64 bits hold is not a size anyone can mean (chunk sizes come from peers).
    if (value > (kMax - digit) / 16) return -1;
    value = value * 16 + digit;
    anyDigit = true;
  }
  return anyDigit ? value : -1;
}

qint64 StringExtensions::InStrRev(const QString& text, qint64 start, const QString& find) {
  if (find.isEmpty()) return 0;
  const QStringView searched =
      (start > 0 && start < text.size()) ? QStringView(text).left(static_cast<qsizetype>(start)) : QStringView(text);
  return searched.lastIndexOf(find, -1, Qt::CaseInsensitive) + 1;
}

bool StringExtensions::IsAnInteger(const QString& text) {
  if (text.isEmpty() || text == QLatin1String("-")) return false;
  if (!IsDigit(text.front()) && text.front() != u'-') return false;
  for (qsizetype i = 1; i < text.size(); ++i) {
    if (!IsDigit(text.at(i))) return false;
  }
  return true;
}

bool StringExtensions::IsANumber(const QString& text) {
  return text == QLatin1String("0") || StringConversions::LeadingNumber(text) != 0;
}

QStringList StringExtensions::SplitRegEx(const QString& text, const QString& pattern) {
  QStringList matches;
  // The global match steps past empty matches itself, so a pattern that can match nothing ends.
  QRegularExpressionMatchIterator it = Compile(pattern).globalMatch(text);
  while (it.hasNext()) {
    const QString found = it.next().captured(0);
    if (!found.isEmpty()) matches << found;
  }
  return matches;
}

QString StringExtensions::Trim(const QString& text, const QString& set) {
  qsizetype first = 0;
  while (first < text.size() && set.contains(text.at(first), Qt::CaseInsensitive)) ++first;
  if (first == text.size()) return QString();
  qsizetype last = text.size() - 1;
  while (set.contains(text.at(last), Qt::CaseInsensitive)) --last;
  return text.mid(first, last - first + 1);
}

QString StringExtensions::PathDir(const QString& path) {
  const QString p = PathNormalize(path);
  return p.left(p.lastIndexOf(u'/') + 1);
}

QString StringExtensions::PathFile(const QString& path) {
  const QString p = PathNormalize(path);
  return p.mid(p.lastIndexOf(u'/') + 1);
}

QString StringExtensions::PathLeaf(const QString& path) {
  const QString p = PathNormalize(path);
  return PathFile(p.endsWith(u'/') ? p.chopped(1) : p);
}

QString StringExtensions::PathExtension(const QString& path) {
  const QString file = PathFile(path);
  const qsizetype dot = file.lastIndexOf(u'.');
  return dot < 0 ? QString() : file.mid(dot + 1);
}

QString StringExtensions::PathFileNoExtension(const QString& path) {
  const QString file = PathFile(path);
  if (PathExtension(path).isEmpty()) return file;
  return file.left(file.lastIndexOf(u'.'));
}

QString StringExtensions::PathForceTrailingSlash(const QString& path) {
  const QString p = PathNormalize(path);
  return p.endsWith(u'/') ? p : p + u'/';
}

QString StringExtensions::PathStripTrailingSlash(const QString& path) {
  return PathIsDirectory(path) ? path.chopped(1) : path;
}

bool StringExtensions::PathIsDirectory(const QString& path) { return path.endsWith(u'/') || path.endsWith(u'\\'); }

QString StringExtensions::PathCombine(const QString& folder, const QString& relative) {
  const QString rel = PathNormalize(relative);
  const QString base = PathStripTrailingSlash(PathNormalize(folder));
  return rel.startsWith(u'/') ? base + rel : base + u'/' + rel;
}

QString StringExtensions::PathNormalize(const QString& path) { return path; }

QString StringExtensions::PlatformPath(const QString& path) { return path; }

namespace {
// How ShownText writes one character: control and format characters and line breaks as escapes.
QString ShownCharacter(QChar c) {
  if (c == u'\n') return QStringLiteral("\\n");
  if (c == u'\r') return QStringLiteral("\\r");
  if (c == u'\t') return QStringLiteral("\\t");
  if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
      c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
    return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
  return QString(c);
}

// The shown form of as much of the start of `text` as takes at most `room` units, never a
// character or an escape in part; `whole` says whether all of it did.
QString ShownStart(QStringView text, qsizetype room, bool* whole = nullptr) {
  QString shown;
  qsizetype i = 0;
  for (; i < text.size(); ++i) {
    // A pair of surrogates is one character, never cut in two.
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const QString next = pair ? text.mid(i, 2).toString() : ShownCharacter(text.at(i));
    if (shown.size() + next.size() > room) break;
    shown += next;
    if (pair) ++i;
  }
  if (whole) *whole = i >= text.size();
  return shown;
}

// The same of the end of `text`.
QString ShownEnd(QStringView text, qsizetype room) {
  QString shown;
  for (qsizetype i = text.size() - 1; i >= 0; --i) {
    const bool pair = text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate();
    const QString next = pair ? text.mid(i - 1, 2).toString() : ShownCharacter(text.at(i));
    if (shown.size() + next.size() > room) break;
    shown.prepend(next);
    if (pair) --i;
  }
  return shown;
}
}  // namespace

QString StringExtensions::ShownText(const QString& text, qsizetype longest) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A pair of surrogates is one character, never cut in two.
    if (shown.size() >= longest && !(c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
      return shown + u'…';
    shown += ShownCharacter(c);
  }
  return shown;
}

QString StringExtensions::ShownPath(const QString& path, qsizetype longest) {
  bool whole = false;
  const QString all = ShownStart(path, longest, &whole);
  if (whole) return all;
  // The last component, with a folder's final "/".
  const qsizetype lastSlash = path.lastIndexOf(u'/', path.endsWith(u'/') ? path.size() - 2 : -1);
  // A text with no folder in it is cut at its end, as ShownText cuts it.
  if (lastSlash < 0) return ShownText(path, longest);
  const QStringView name = QStringView(path).mid(lastSlash + 1);
  const QStringView head = QStringView(path).left(lastSlash + 1);
  bool nameWhole = false;
  QString shownName = ShownStart(name, kLongestShownName, &nameWhole);
  if (!nameWhole) shownName += u'…';
  const qsizetype room = std::max<qsizetype>(longest - shownName.size() - 1, 16);
  bool headWhole = false;
  const QString headShown = ShownStart(head, room, &headWhole);
  if (headWhole) return headShown + shownName;
  return ShownStart(head, room - room / 2) + u'…' + ShownEnd(head, room / 2) + shownName;
}

QString StringExtensions::PathInQuotes(const QString& path) { return u'"' + ShownPath(path) + u'"'; }

QString StringExtensions::InQuotes(const QString& text) { return u'"' + ShownText(text) + u'"'; }

QString StringExtensions::AlreadyExists(const QString& thing, const QString& where) {
  return thing + QStringLiteral(" already exists") + (where.isEmpty() ? QString() : u' ' + where) + u'.';
}

QString StringExtensions::CutText(const QString& text, qsizetype longest) {
  if (text.size() <= longest) return text;
  qsizetype cut = longest - 1;
  if (text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut) + u'…';
}
