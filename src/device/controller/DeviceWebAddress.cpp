#include "controller/DeviceWebAddress.h"

#include "catalogue/Device.h"
#include "discovery/RemoteAddress.h"

QUrl DeviceWebAddress::For(const QString& deviceAddress, const QString& path) {
  const qsizetype colon = deviceAddress.lastIndexOf(QLatin1Char(':'));
  const QString host = colon < 0 ? deviceAddress : deviceAddress.left(colon);
  if (!Device::IsDottedIPv4(host) && !RemoteAddress::IsAcceptable(host)) return QUrl();
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(host, QUrl::StrictMode);
  if (colon >= 0) {
    const std::optional<int> port = RemoteAddress::Port(deviceAddress.mid(colon + 1));
    if (!port || *port < 1) return QUrl();
    url.setPort(*port);
  }
  if (!path.isEmpty()) url.setPath(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path, QUrl::DecodedMode);
  return url.isValid() && url.host() == host.toLower() ? url : QUrl();
}
