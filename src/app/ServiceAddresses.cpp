#include "ServiceAddresses.h"

ServiceAddresses ServiceAddresses::Defaults(const QString& root) {
  ServiceAddresses addresses;
  addresses.supportEmail = QStringLiteral("support@korvel.com");
  if (!root.isEmpty()) {
    const QUrl base(root);
    addresses.update = addresses.fixtureLibrary = addresses.crashReport = addresses.website =
        addresses.documentation = base;
    addresses.addressEcho[0] = Join(base, QStringLiteral("/echo1"));
    addresses.addressEcho[1] = Join(base, QStringLiteral("/echo2"));
    addresses.addressEcho[2] = Join(base, QStringLiteral("/echo3"));
    return addresses;
  }
  addresses.update = QUrl(QStringLiteral("https://update.korvel.com"));
  addresses.fixtureLibrary = QUrl(QStringLiteral("https://fixtures.korvel.com"));
  addresses.crashReport = QUrl(QStringLiteral("https://reports.korvel.com"));
  addresses.website = QUrl(QStringLiteral("http://www.korvel.com"));
  addresses.documentation = QUrl(QStringLiteral("https://docs.korvel.com"));
  addresses.addressEcho[0] = QUrl(QStringLiteral("http://api.ipify.org"));
  addresses.addressEcho[1] = QUrl(QStringLiteral("http://checkip.amazonaws.com"));
  addresses.addressEcho[2] = QUrl(QStringLiteral("http://ip.korvel.com"));
  return addresses;
}

ServiceAddresses& ServiceAddresses::Current() {
  static ServiceAddresses current = Defaults(qEnvironmentVariable("VESTRO_SERVICE_ROOT"));
  return current;
}

QUrl ServiceAddresses::Join(const QUrl& base, const QString& path) {
  QUrl joined = base;
  QString basePath = base.path();
  while (basePath.endsWith(u'/')) basePath.chop(1);
  joined.setPath(basePath + path);
  return joined;
}
