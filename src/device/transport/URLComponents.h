#pragma once
// A URL taken apart into protocol, host, port, resource and query parameters, and put together
// again; the WebSocket client builds its opening handshake from it.
#include <QString>
#include <QtGlobal>
#include <map>

namespace WebSockets {
class URLComponents {
 public:
  // Orders parameter names without regard to letter case, so "A" and "a" are one name.
  struct NameLess {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
  };
  using ParameterMap = std::map<QString, QString, NameLess>;

  URLComponents() = default;
  // Every text parses: whatever does not look like a URL is spread over the fields as the
  // pattern takes it, and the text after the first part that does not fit is ignored.
  explicit URLComponents(const QString& url);

  ParameterMap& Parameters() { return mParameters; }
  const ParameterMap& Parameters() const { return mParameters; }
  void SetParameters(ParameterMap parameters) { mParameters = std::move(parameters); }

  // "name=value" pairs joined by "&", values percent-encoded; empty when there are none.
  QString ParametersToString() const;
  // protocol "://" host [":" port] "/" resource ["?" parameters].
  QString ToString() const;

  // Host name or address as written in the URL.
  QString Host;
  // -1 when the URL gave none.
  qint64 Port = -1;
  // The scheme, without "://".
  QString Protocol = QStringLiteral("http");
  // The path after host and port, without its leading "/".
  QString Resource;

 private:
  ParameterMap mParameters;
};
}  // namespace WebSockets
