#include "discovery/RemoteAddress.h"

#include <QRegularExpression>

namespace RemoteAddress {
bool IsHostName(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(
      R"(^(([a-zA-Z]{1})|([a-zA-Z]{1}[a-zA-Z]{1})|([a-zA-Z]{1}[0-9]{1})|([0-9]{1}[a-zA-Z]{1})|([a-zA-Z0-9][-_\.a-zA-Z0-9]{1,61}[a-zA-Z0-9]))\.([a-zA-Z]{2,13}|[a-zA-Z0-9-]{2,30}\.[a-zA-Z]{2,3})$)"));
  return pattern.match(text).hasMatch();
}

bool IsIPv4(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(
      R"(^(([0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])\.){3}([0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])$)"));
  return pattern.match(text).hasMatch();
}

std::optional<int> Port(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  for (const QChar c : trimmed) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
  }
  // Leading zeros are dropped before the length is judged, so "0080" is port 80.
  QString digits = trimmed;
  while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits.remove(0, 1);
  if (digits.size() > 5) return -1;
  const int port = digits.toInt();
  return port >= 1 && port <= 65535 ? port : -1;
}

QString Compose(const QString& address, std::optional<int> port) {
  if (!port || *port == 80) return address;
  return address + QLatin1Char(':') + QString::number(*port);
}
}  // namespace RemoteAddress
