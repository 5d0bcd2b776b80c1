#include "transport/URLComponents.h"

#include <QRegularExpression>
#include <limits>

#include "URLEncoding.h"

namespace WebSockets {
namespace {
// protocol, host, port, resource, parameters. Every part is optional, so every text matches
// from its start.
const QRegularExpression& Pattern() {
  static const QRegularExpression pattern(
      QStringLiteral(R"(^(?:([a-z]{2,})://)?([^/:\s]*)(?::(\d+))?/?([^?\s*]*)(?:\?(.+))?)"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}
}  // namespace

URLComponents::URLComponents(const QString& url) {
  const QRegularExpressionMatch match = Pattern().match(url);
  const QString protocol = match.captured(1);
  if (!protocol.isEmpty()) Protocol = protocol;
  Host = match.captured(2);
  const QString port = match.captured(3);
  if (!port.isEmpty()) {
    // No range check is made; digits beyond the integer range are held at its end.
    bool ok = false;
    const qint64 value = port.toLongLong(&ok);
    Port = ok ? value : std::numeric_limits<qint64>::max();
  }
  Resource = match.captured(4);
  const QString query = match.captured(5).trimmed();
  if (query.isEmpty()) return;
  for (const QString& rawPiece : query.split(QLatin1Char('&'))) {
    const QString piece = rawPiece.trimmed();
    if (piece.isEmpty()) continue;
    const qsizetype equals = piece.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? piece : piece.left(equals);
    const QString value = equals < 0 ? QString() : URLEncoding::URLDecode(piece.mid(equals + 1));
    mParameters[name] = value;
  }
}

QString URLComponents::ParametersToString() const {
  QStringList pairs;
  for (const auto& [name, value] : mParameters) pairs << name + QLatin1Char('=') + URLEncoding::URLEncodeString(value);
  return pairs.join(QLatin1Char('&'));
}

QString URLComponents::ToString() const {
  QString protocol = Protocol.trimmed();
  if (protocol.isEmpty()) protocol = QStringLiteral("http");
  QString url = protocol + QLatin1String("://") + Host.trimmed();
  if (Port > 0) url += QLatin1Char(':') + QString::number(Port);
  url += QLatin1Char('/') + Resource.trimmed();
  const QString parameters = ParametersToString();
  if (!parameters.isEmpty()) url += QLatin1Char('?') + parameters;
  return url;
}
}  // namespace WebSockets
