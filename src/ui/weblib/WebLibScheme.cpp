#include "WebLibScheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "WebLibViewer.h"

namespace {
// The scheme is known to the engine before it starts, as it must be: registered while the
// program loads.
const bool kWebLibSchemeRegistered = [] {
  QWebEngineUrlScheme scheme(WebLibScheme::kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
  // Secure: the page's scripts run as in a secure context. No web page may load a file address;
  // what else the page asks for is stopped by the viewer's interceptor.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
  return true;
}();

class WebLibSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QString folder = QFileInfo(WebLibViewer::PageFile()).absolutePath();
    const QString path = job->requestMethod() == "GET" ? WebLibScheme::FileFor(job->requestUrl(), folder) : QString();
    if (path.isEmpty()) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* file = new QFile(path, job);
    if (!file->open(QIODevice::ReadOnly)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    job->reply(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8(), file);
  }
};
// Lets the page's own requests through, and those that carry their content in themselves (a
// document given as text, data the page made); stops every other: the page reads its folder only.
class WebLibPageInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    static const QStringList kAllowed = {QLatin1String(WebLibScheme::kScheme), QStringLiteral("data"),
                                         QStringLiteral("blob"), QStringLiteral("about")};
    if (!kAllowed.contains(info.requestUrl().scheme())) info.block(true);
  }
};
}  // namespace

namespace WebLibScheme {

void Confine(QWebEnginePage& page) { page.setUrlRequestInterceptor(new WebLibPageInterceptor(&page)); }

void Install(QWebEngineProfile& profile) {
  Q_UNUSED(kWebLibSchemeRegistered);
  if (profile.urlSchemeHandler(kScheme)) return;
  profile.installUrlSchemeHandler(kScheme, new WebLibSchemeHandler(&profile));
}

QString FileFor(const QUrl& address, const QString& pageFolder) {
  if (address.scheme() != QLatin1String(kScheme) || address.host() != QLatin1String(kHost)) return {};
  const QString root = QFileInfo(pageFolder).canonicalFilePath();
  const QString file = QFileInfo(root + QDir::cleanPath(u'/' + address.path())).canonicalFilePath();
  if (root.isEmpty() || !file.startsWith(root + u'/') || !QFileInfo(file).isFile()) return {};
  return file;
}

}  // namespace WebLibScheme
