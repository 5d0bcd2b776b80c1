#include "WebLibViewer.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "FileHelpers.h"
#include "URLEncoding.h"
#include "WebLibBridge.h"
#include "WebLibMessage.h"
#include "WebLibRequest.h"
#include "WebLibScheme.h"
#include "base/VestroUIHelpers.h"

namespace {
// The channel's page side ships with Qt; it goes into every document before the page's scripts.
QWebEngineScript ChannelScript() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  QWebEngineScript script;
  if (!file.open(QIODevice::ReadOnly)) {
    DebugExtensions::Log(QStringLiteral("The web channel script is missing"));
    return script;
  }
  script.setName(QStringLiteral("qwebchannel"));
  script.setSourceCode(QString::fromUtf8(file.readAll()));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

QJsonObject ReplyObject(const WebLibViewer::Reply& reply) {
  if (reply.error.isEmpty()) return {{QStringLiteral("ok"), true}, {QStringLiteral("reply"), reply.text}};
  return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), reply.error}, {QStringLiteral("code"), reply.code}};
}
}  // namespace

WebLibViewer::WebLibViewer(QWidget* parent)
    : SuperHTMLViewer(parent),
      mBridge(new WebLibBridge(
          [this](const QString& name, const QVariantList& params) { return ReplyObject(HandleRequest(name, params)); },
          this)),
      mChannel(new QWebChannel(this)),
      mDark(ColorExtensions::IsDarkAppearance()) {
  mChannel->registerObject(QStringLiteral("host"), mBridge);
  page()->setWebChannel(mChannel);
  page()->scripts().insert(ChannelScript());
  // The page comes from its own scheme, its modules and styles beside it; it reaches no file
  // elsewhere and nothing on the network.
  WebLibScheme::Install(*page()->profile());
  WebLibScheme::Confine(*page());
  settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  connect(page(), &QWebEnginePage::loadStarted, mBridge, &WebLibBridge::PageLoading);
  connect(mBridge, &WebLibBridge::pageBecameReady, this, &WebLibViewer::PageReady);
}

WebLibViewer::~WebLibViewer() { emit Closing(); }

QString WebLibViewer::PageFile() {
  return QDir(FileExtensions::GetResourcesFolder().absoluteFilePath()).filePath(QStringLiteral("weblib/index.html"));
}

QUrl WebLibViewer::PageAddress(const QString& address, const QString& route, const QString& showPath,
                               bool offlineProject) {
  const QString page = QStringLiteral("%1://%2/%3")
                           .arg(QLatin1String(WebLibScheme::kScheme), QLatin1String(WebLibScheme::kHost),
                                QFileInfo(PageFile()).fileName());
  QString text = page + QStringLiteral("#/") + route + QStringLiteral("?ip=") + address + QStringLiteral("&path=") +
                 QString::fromUtf8(QUrl::toPercentEncoding(showPath));
  if (offlineProject) text += QStringLiteral("&offline=1");
  return QUrl(text, QUrl::TolerantMode);
}

void WebLibViewer::Launch(const QString& address, const QString& route, bool offlineProject) {
  const QString device = address.isEmpty() ? QStringLiteral("0") : address;
  EditorWindow* window = editorWindow();
  const QString showPath = window && device != QLatin1String("0") ? window->EditorShowPath() : QStringLiteral("/");
  // What is sent from now on is for the new document, not the one still shown.
  mBridge->PageLoading();
  load(PageAddress(device, route, showPath, offlineProject));
}

void WebLibViewer::SendMessage(const QString& name, const QVariantList& arguments) {
  mBridge->Post(name, WebLibMessage::Arguments(arguments));
}

void WebLibViewer::AppearanceChanged() {
  SendMessage(QStringLiteral("colorScheme"),
              {ColorExtensions::IsDarkAppearance() ? QStringLiteral("dark") : QStringLiteral("light")});
}

void WebLibViewer::changeEvent(QEvent* event) {
  SuperHTMLViewer::changeEvent(event);
  if (event->type() != QEvent::PaletteChange && event->type() != QEvent::ApplicationPaletteChange) return;
  const bool dark = ColorExtensions::IsDarkAppearance();
  if (dark == mDark) return;
  mDark = dark;
  AppearanceChanged();
}

EditorWindow* WebLibViewer::editorWindow() const {
  if (EditorWindow* window = VestroUIHelpers::GetEditorWindow(parent())) return window;
  return mEditorWindowLookup ? mEditorWindowLookup() : nullptr;
}

WebLibViewer::Reply WebLibViewer::HandleRequest(const QString& name, const QVariantList& params) {
  const WebLibRequest::Parsed parsed = WebLibRequest::Parse(name, params);
  if (!parsed.request) {
    DebugExtensions::Log(parsed.error);
    return Reply::Failed(parsed.error);
  }
  try {
    const Reply reply = Dispatch(*parsed.request);
    if (!reply.error.isEmpty()) DebugExtensions::Log(name + QStringLiteral(": ") + reply.error);
    return reply;
  } catch (const std::exception& error) {
    const QString line = QStringLiteral("An error occurred in WebLibViewer while handling %1: %2")
                             .arg(name, QString::fromUtf8(error.what()));
    DebugExtensions::Log(line);
    return Reply::Failed(line, QString::fromLatin1(kFailed));
  }
}

WebLibViewer::Reply WebLibViewer::Dispatch(const WebLibRequest::Request& request) {
  using WebLibRequest::Kind;
  switch (request.kind) {
    case Kind::Popover: return DisplayPopover(request.type, request.payload, request.uuid);
    case Kind::PopupMenu: return DisplayPopupMenu(request.x, request.y, request.menu);
    case Kind::DisplayDialog: return DisplayDialog(request.type, request.payload, request.uuid);
    case Kind::ZoomIn: setZoomFactor(qMin(5.0, zoomFactor() * 1.1)); return Reply::Ok();
    case Kind::ZoomOut: setZoomFactor(qMax(0.25, zoomFactor() / 1.1)); return Reply::Ok();
    case Kind::CreateDirectory: return CreateDirectory(request.path, request.uuid);
    case Kind::SaveFile: return SaveFileData(request.path, request.data, request.uuid);
    case Kind::LoadFile: return LoadFileData(request.path, request.uuid);
    case Kind::DeleteFile: return DeleteFileData(request.path, request.uuid);
    case Kind::GetDirectory: return GetDirectory(request.path, request.uuid);
    case Kind::ChooseFixture: return ChooseFixture();
    case Kind::ChooseFile: return DoChooseFile(request.uuid.toString(), request.fileKind);
    case Kind::GetFonts: return DoGetFontList(request.uuid.toString());
    case Kind::NavigateTo: return NavigateTo(request.destination);
    case Kind::Panel: emit WebLibMessage(request.name, request.message); return Reply::Ok();
  }
  return Reply::Ok();
}

WebLibViewer::Reply WebLibViewer::NavigateTo(const QString& destination) {
  EditorWindow* window = editorWindow();
  if (!window) return Reply::Failed(QStringLiteral("There is no show editor window to navigate in."), kNoEditorWindow);
  window->NavigateTo(destination);
  return Reply::Ok(QStringLiteral("0"));
}
