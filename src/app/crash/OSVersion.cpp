#include "crash/OSVersion.h"

#include <sys/utsname.h>

#include <QFile>
#include <QStringList>

namespace OSVersion {
namespace {
QByteArray ReadSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.read(64 * 1024);
}

QString Unquoted(QString value) {
  value = value.trimmed();
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  QString plain;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value.at(i) == u'\\' && i + 1 < value.size()) ++i;
    plain.append(value.at(i));
  }
  return plain;
}

bool IsPlaceholder(const QString& value) {
  static const QStringList kPlaceholders = {QStringLiteral("To Be Filled By O.E.M."),
                                            QStringLiteral("System manufacturer"), QStringLiteral("System Product Name"),
                                            QStringLiteral("Default string"), QStringLiteral("Not Specified")};
  return value.isEmpty() || kPlaceholders.contains(value, Qt::CaseInsensitive);
}
}  // namespace

QString ReleaseName(const QByteArray& osRelease) {
  QString pretty, name;
  for (const QByteArray& rawLine : osRelease.split('\n')) {
    const QString line = QString::fromUtf8(rawLine).trimmed();
    if (line.startsWith(u'#')) continue;
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0) continue;
    const QString key = line.left(equals);
    if (key == QLatin1String("PRETTY_NAME")) pretty = Unquoted(line.mid(equals + 1));
    if (key == QLatin1String("NAME")) name = Unquoted(line.mid(equals + 1));
  }
  if (!pretty.isEmpty()) return pretty;
  if (!name.isEmpty()) return name;
  return QStringLiteral("Linux");
}

QString ModelName(const QString& vendor, const QString& product, const QString& machine) {
  QStringList parts;
  if (!IsPlaceholder(vendor.trimmed())) parts << vendor.trimmed();
  if (!IsPlaceholder(product.trimmed())) parts << product.trimmed();
  return parts.isEmpty() ? machine : parts.join(u' ');
}

QString versionLong() {
  utsname name{};
  if (::uname(&name) != 0) return QStringLiteral("Linux");
  return QString::fromLocal8Bit(name.sysname) + u' ' + QString::fromLocal8Bit(name.release);
}

QString MacOSName(bool parenthesised) {
  QByteArray text = ReadSmallFile(QStringLiteral("/etc/os-release"));
  if (text.isEmpty()) text = ReadSmallFile(QStringLiteral("/usr/lib/os-release"));
  const QString release = ReleaseName(text);
  return parenthesised ? QStringLiteral(" (") + release + u')' : release;
}

QString MacModel() {
  utsname name{};
  const QString machine = ::uname(&name) == 0 ? QString::fromLocal8Bit(name.machine) : QString();
  const auto dmi = [](const char* field) {
    return QString::fromUtf8(ReadSmallFile(QStringLiteral("/sys/class/dmi/id/") + QLatin1String(field))).trimmed();
  };
  return ModelName(dmi("sys_vendor"), dmi("product_name"), machine);
}
}  // namespace OSVersion
