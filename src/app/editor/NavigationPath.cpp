#include "editor/NavigationPath.h"

namespace {
// A character no name contains, standing for a doubled slash while the path is split.
const QString kMarker = QStringLiteral("\U0001F534");
}  // namespace

NavigationPath NavigationPath::Parse(const QString& path) {
  NavigationPath parsed;
  QString text = path.compare(QLatin1String("Layouts"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Stage Layouts") : path;
  if (text.isEmpty()) return parsed;
  text.replace(QLatin1String("//"), kMarker);
  for (QString field : text.split(u'/')) parsed.fields << field.replace(kMarker, QStringLiteral("/"));
  return parsed;
}

QString NavigationPath::Of(const QStringList& fields) {
  QStringList escaped;
  for (QString field : fields) escaped << field.replace(u'/', QStringLiteral("//"));
  return escaped.join(u'/');
}

DMXPanelRow DMXPanelRow::ForPage(const QString& page) {
  const QStringList setup = {QStringLiteral("Resources"), QStringLiteral("Universe Patch"),
                             QStringLiteral("Fixture Patch")};
  for (qsizetype i = 0; i < setup.size(); ++i) {
    if (page.compare(setup.at(i), Qt::CaseInsensitive) == 0) return {0, i};
  }
  return {1, 0};
}
