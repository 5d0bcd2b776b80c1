#pragma once
// How deep a readme's page nests its quotes and lists: the depth of its open tags of them. The
// tests and the fuzz target check the bound in front of the converter with it.
#include <QRegularExpression>
#include <QString>
#include <algorithm>

inline int ReadmePageNesting(const QString& html) {
  static const QRegularExpression kLevel(QStringLiteral("<(/?)(?:ol|ul|blockquote)[ >]"));
  int depth = 0;
  int deepest = 0;
  for (auto levels = kLevel.globalMatch(html); levels.hasNext();) {
    depth += levels.next().capturedLength(1) > 0 ? -1 : 1;
    deepest = std::max(deepest, depth);
  }
  return deepest;
}
