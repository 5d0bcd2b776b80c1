#include "JavaScriptConsoleView.h"

#include <QAuthenticator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "controller/DeviceWebAddress.h"
#include "controller/Vestro.h"

namespace {
// A page that stays on the controller's console: it may reload itself, but navigates nowhere
// else and opens no windows.
class JavaScriptConsolePage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;
  QUrl console;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery) == console;
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};
}  // namespace

JavaScriptConsoleView::JavaScriptConsoleView(QWidget* parent) : QWebEngineView(parent) {
  mProfile = new QWebEngineProfile(this);  // off the record: nothing kept on disk
  auto* page = new JavaScriptConsolePage(mProfile, this);
  QWebEngineSettings* settings = page->settings();
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  connect(page, &QWebEnginePage::authenticationRequired, this, [this](const QUrl& url, QAuthenticator* auth) {
    const auto* console = static_cast<JavaScriptConsolePage*>(this->page());
    if (!mVestro || url.host() != console->console.host() || url.port() != console->console.port()) {
      *auth = QAuthenticator();  // refused: the page stays unauthenticated
      return;
    }
    const QString pair = QString::fromUtf8(QByteArray::fromBase64(mVestro->httpAuthCache.toLatin1()));
    const qsizetype colon = pair.indexOf(u':');
    auth->setUser(colon < 0 ? pair : pair.left(colon));
    auth->setPassword(colon < 0 ? QString() : pair.mid(colon + 1));
  });
  setPage(page);
}

JavaScriptConsoleView::~JavaScriptConsoleView() {
  // The page goes before its profile.
  delete page();
}

void JavaScriptConsoleView::LoadConsole(Vestro* vestro) {
  mVestro = vestro;
  if (!vestro) return;
  auto* console = static_cast<JavaScriptConsolePage*>(page());
  console->console = DeviceWebAddress::For(vestro->ipAddress(), QStringLiteral("/console"));
  if (console->console.isValid()) load(console->console);
}

void JavaScriptConsoleView::Run(const QString& script) { page()->runJavaScript(script); }

QString JavaScriptConsoleView::SendCommandScript(const QString& line) {
  QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{line}).toJson(QJsonDocument::Compact));
  literal = literal.mid(1, literal.size() - 2);
  // Line and paragraph separators end a statement in older script engines.
  literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
  literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
  return QStringLiteral("sendCommand(") + literal + QStringLiteral(");");
}
