#include "base/SuperHTMLViewer.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

#include "ColorExtensions.h"
#include "DebugExtensions.h"

namespace {
bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Schemes the engine shows itself. Anything else it would hand to the desktop.
bool LoadsInViewer(const QUrl& url) {
  static const QStringList own = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                  QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("blob"),
                                  QStringLiteral("qrc")};
  const QString scheme = url.scheme().toLower();
  return own.contains(scheme) || !QWebEngineUrlScheme::schemeByName(scheme.toLatin1()).name().isEmpty();
}
}  // namespace

SuperHTMLViewer::SuperHTMLViewer(QWidget* parent) : QWebEngineView(parent) {
  // Set before any page can load, so the first request already carries it.
  page()->profile()->setHttpUserAgent(UserAgent());
  connect(page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (ok) HandleDocumentComplete(url());
  });
  connect(page(), &QWebEnginePage::navigationRequested, this, [](QWebEngineNavigationRequest& request) {
    if (LoadsInViewer(request.url())) return;
    DebugExtensions::Log(QStringLiteral("Refused page navigation to ") + request.url().scheme() + QStringLiteral(":"));
    request.reject();
  });
  connect(page(), &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
    // The request is never opened in a window of ours; only the system's browser gets web addresses.
    const QUrl address = request.requestedUrl();
    if (MayOpenExternally(address)) {
      QDesktopServices::openUrl(address);
    } else {
      DebugExtensions::Log(QStringLiteral("Refused to open ") + address.scheme() + QStringLiteral(": from a page"));
    }
  });
}

QString SuperHTMLViewer::UserAgent() {
  return QStringLiteral("Vestro Studio/") + QCoreApplication::applicationVersion();
}

QString SuperHTMLViewer::ColorSchemeScript() {
  return QStringLiteral("WebLib.handleMessage('colorScheme', '") +
         (ColorExtensions::IsDarkAppearance() ? QStringLiteral("dark") : QStringLiteral("light")) +
         QStringLiteral("')");
}

bool SuperHTMLViewer::MayOpenExternally(const QUrl& url) {
  return url.isValid() && IsWebAddress(url) && !url.host().isEmpty();
}

void SuperHTMLViewer::HandleDocumentComplete(const QUrl& url) {
  // Started without waiting; a page without WebLib simply ignores it.
  page()->runJavaScript(ColorSchemeScript());
  emit DocumentComplete(url.toString());
}

void SuperHTMLViewer::showEvent(QShowEvent* event) {
  QWebEngineView::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  emit Opening();
}
