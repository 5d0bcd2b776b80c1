#include "WebLibPaths.h"

#include <QRegularExpression>

#include "ProjectBounds.h"

namespace WebLibPaths {

QString Refusal(const QString& path, Use use) {
  if (use == Use::List && path == QLatin1String("/")) return {};
  const QString refused = QStringLiteral("The path \"%1\" is not a file of this show.").arg(path.left(200));
  if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))) return refused;
  // A scheme ("file:", "http:") or a drive ("C:") at the start.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
  if (scheme.match(path).hasMatch()) return refused;
  for (const QChar c : path)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return refused;
  const QStringList steps = path.split(QLatin1Char('/'));
  for (qsizetype i = 0; i < steps.size(); ++i) {
    const QString& step = steps.at(i);
    if (step == QLatin1String(".") || step == QLatin1String("..")) return refused;
    // Only a folder's closing "/" leaves an empty step.
    if (step.isEmpty() && i != steps.size() - 1) return refused;
  }
  // A path it only reads or removes may be one no project holds: removing it is how to mend that.
  if (use == Use::Write)
    if (const QString bound = ProjectBounds::RefusedPath(path); !bound.isEmpty())
      return QStringLiteral("The path \"%1\" %2, more than a project file can hold; nothing was stored.")
          .arg(path.left(200), bound);
  return {};
}

}  // namespace WebLibPaths
