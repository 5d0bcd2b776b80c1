#pragma once
// Whether the tags of a readme's page, or of one part of it, close in the order they opened,
// none left open: the tests and the fuzz target check the page's bound with it. Tags are read as
// the viewer reads them: the name runs to a blank, "=", "<", ">" or "/>"; where a blank follows
// it come attributes, words quoted or not with "=" between a name and its value, a quoted word
// running to its closing quote; the tag ends at the first ">" after them. A closing tag has no
// attributes. A tag that never ends is not balanced.
#include <QString>
#include <QStringList>

inline bool ReadmePageBalanced(const QString& page) {
  static const QStringList kEmpty = {QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img"),
                                     QStringLiteral("input"), QStringLiteral("col"), QStringLiteral("wbr"),
                                     QStringLiteral("area"), QStringLiteral("embed"), QStringLiteral("source"),
                                     QStringLiteral("track"), QStringLiteral("meta"), QStringLiteral("link"),
                                     QStringLiteral("base"), QStringLiteral("param")};
  const qsizetype size = page.size();
  const auto at = [&](qsizetype i) { return i < size ? page[i] : QChar(); };
  const auto blank = [&](qsizetype i) { return i < size && page[i].isSpace(); };
  // Past the word that begins at `i`; `size` past the end where its quote never closes.
  const auto word = [&](qsizetype i) {
    const QChar first = at(i);
    if (first == u'"' || first == u'\'') {
      const qsizetype close = page.indexOf(first, i + 1);
      return close < 0 ? size : close + 1;
    }
    for (; i < size; ++i) {
      const QChar c = page[i];
      if (c.isSpace() || c == u'=' || c == u'<' || c == u'>' || (c == u'/' && at(i + 1) == u'>')) break;
    }
    return i;
  };
  QStringList open;
  for (qsizetype i = page.indexOf(u'<'); i >= 0; i = page.indexOf(u'<', i)) {
    const bool closing = at(i + 1) == u'/';
    const qsizetype nameAt = i + (closing ? 2 : 1);
    if (!at(nameAt).isLetter() || at(nameAt).unicode() > 0x7f) {
      ++i;  // text
      continue;
    }
    const qsizetype nameEnd = word(nameAt);
    const QString name = page.sliced(nameAt, nameEnd - nameAt).toLower();
    qsizetype p = nameEnd;
    while (!closing && blank(nameEnd)) {
      while (blank(p)) ++p;
      if (p >= size || page[p] == u'>' || page[p] == u'/') break;
      const qsizetype end = word(p);
      if (end == p || (end == p + 2 && (page[p] == u'"' || page[p] == u'\'') && page[p + 1] == page[p])) break;
      p = end;
      while (blank(p)) ++p;
      if (at(p) == u'=') {
        ++p;
        while (blank(p)) ++p;
        p = word(p);
      }
    }
    const qsizetype end = p < size ? page.indexOf(u'>', p) : -1;
    if (end < 0) return false;
    const bool closesItself = page[end - 1] == u'/' && end - 1 > i;
    i = end + 1;
    if (closing) {
      if (open.isEmpty() || open.takeLast() != name) return false;
    } else if (!closesItself && !kEmpty.contains(name)) {
      open.append(name);
    }
  }
  return open.isEmpty();
}
