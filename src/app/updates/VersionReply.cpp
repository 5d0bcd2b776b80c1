#include "updates/VersionReply.h"

#include <QList>

bool VersionReply::complete() const {
  return !availableVersion.isEmpty() && !betaVersion.isEmpty() && !releaseURL.isEmpty() && !betaURL.isEmpty();
}

VersionReply VersionReply::Parse(const QByteArray& content) {
  VersionReply reply;
  const QString text = QString::fromUtf8(content);
  for (const QString& line : text.split(u'\n')) {
    const auto take = [&line](const char* key, QString& value) {
      const QLatin1String prefix(key);
      if (line.startsWith(prefix, Qt::CaseInsensitive)) value = line.mid(prefix.size());
    };
    const auto takeOptional = [&line](const char* key, std::optional<QString>& value) {
      const QLatin1String prefix(key);
      if (line.startsWith(prefix, Qt::CaseInsensitive)) value = line.mid(prefix.size());
    };
    take("availableVersion=", reply.availableVersion);
    take("betaVersion=", reply.betaVersion);
    take("releaseURL=", reply.releaseURL);
    take("betaURL=", reply.betaURL);
    takeOptional("motdURL=", reply.motdURL);
    takeOptional("motdTitle=", reply.motdTitle);
  }
  return reply;
}
