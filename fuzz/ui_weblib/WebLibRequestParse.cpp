// A request of the web library page: its first line is the request name, the rest the parameter
// text. Whatever the page sends must end in a request or an error line, never a crash; a file
// path that passes the show-path check never leaves the show folder, and one passed for writing
// is one a project file can hold; a message argument reaches the page as an object only when it
// is a JSON object's text, else as the text unchanged.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "ProjectBounds.h"
#include "WebLibMessage.h"
#include "WebLibPaths.h"
#include "WebLibRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype lineEnd = input.indexOf(QLatin1Char('\n'));
  const QString name = lineEnd < 0 ? input : input.left(lineEnd);
  const QString parameter = lineEnd < 0 ? QString() : input.mid(lineEnd + 1);

  const WebLibRequest::Parsed parsed = WebLibRequest::Parse(name, {parameter});
  if (parsed.request.has_value() == !parsed.error.isEmpty()) __builtin_trap();
  if (parsed.request) {
    (void)WebLibRequest::ContextText(parsed.request->uuid);
    for (const WebLibPaths::Use use : {WebLibPaths::Use::Read, WebLibPaths::Use::List, WebLibPaths::Use::Write}) {
      const QString& path = parsed.request->path;
      if (!WebLibPaths::Refusal(path, use).isEmpty()) continue;
      if (path == QLatin1String("/")) {
        if (use != WebLibPaths::Use::List) __builtin_trap();
        continue;
      }
      // What the page may write, a project file can hold.
      if (use == WebLibPaths::Use::Write && !ProjectBounds::RefusedPath(path).isEmpty()) __builtin_trap();
      if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
          path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        __builtin_trap();
      for (const QString& step : path.split(QLatin1Char('/')))
        if (step == QLatin1String("..") || step == QLatin1String(".")) __builtin_trap();
    }
  }

  const QJsonArray arguments = WebLibMessage::Arguments({parameter});
  if (arguments.size() != 1) __builtin_trap();
  if (arguments.first().isObject()) {
    if (!parameter.startsWith(QLatin1Char('{')) || !QJsonDocument::fromJson(parameter.toUtf8()).isObject()) __builtin_trap();
  } else if (arguments.first().toString() != parameter) {
    __builtin_trap();
  }
  return 0;
}
