#pragma once
// Whether the tags of a readme's page, or of one part of it, close in the order they opened,
// none left open: the tests and the fuzz target check the page's bound with it.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline bool ReadmePageBalanced(const QString& page) {
  static const QRegularExpression kTag(QStringLiteral("<(/?)([a-zA-Z][a-zA-Z0-9]*)[^>]*>"));
  static const QStringList kEmpty = {QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img"),
                                     QStringLiteral("input"), QStringLiteral("col"), QStringLiteral("wbr"),
                                     QStringLiteral("area"), QStringLiteral("embed"), QStringLiteral("source"),
                                     QStringLiteral("track"), QStringLiteral("meta"), QStringLiteral("link"),
                                     QStringLiteral("base"), QStringLiteral("param")};
  QStringList open;
  for (auto tags = kTag.globalMatch(page); tags.hasNext();) {
    const QRegularExpressionMatch tag = tags.next();
    const QString name = tag.captured(2).toLower();
    if (tag.captured(0).endsWith(QStringLiteral("/>")) || kEmpty.contains(name)) continue;
    if (tag.captured(1).isEmpty())
      open.append(name);
    else if (open.isEmpty() || open.takeLast() != name)
      return false;
  }
  return open.isEmpty();
}
