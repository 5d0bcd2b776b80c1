#include "updates/VersionChecker.h"

#include <QCoreApplication>
#include <QSysInfo>

#include "App.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "NumberNotations.h"
#include "PreferencesModule.h"
#include "ServiceAddresses.h"
#include "updates/MessageOfTheDay.h"
#include "updates/UpdateMessage.h"
#include "updates/UpdateWindow.h"
#include "updates/VersionReply.h"

namespace {
// A version reply is a few short lines.
constexpr qint64 kMaxReplyBytes = 64 * 1024;

qint64 Preference(const char* key, qint64 fallback) {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  return prefs ? prefs->IntegerValue(QLatin1String(key), fallback) : fallback;
}

void ShowCouldNotCheck(const QObject* checker, const WebRequests::Result& result) {
  MessageDialog dialog;
  // A check that failed is a warning, not news.
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = UpdateMessage::CouldNotCheckText();
  dialog.explanation = UpdateMessage::CouldNotCheckReason(result.status, result.errorText);
  DialogPresenter::AskAbout(checker, dialog);
}
}  // namespace

QString VersionChecker::Platform() {
  const QString cpu = QSysInfo::buildCpuArchitecture();
  const QString bits = QSysInfo::WordSize == 64 ? QStringLiteral("64") : QStringLiteral("32");
  const QString family = cpu.startsWith(QLatin1String("arm")) ? QStringLiteral("arm") : QStringLiteral("x86");
  return QStringLiteral("linux-") + bits + u'-' + family;
}

QUrl VersionChecker::RequestURL(const QString& runningVersion) {
  QUrl url = ServiceAddresses::Join(ServiceAddresses::Current().update, QStringLiteral("/_update/vss2.version"));
  url.setQuery(QStringLiteral("version=") + runningVersion + QStringLiteral("&platform=") + Platform());
  return url;
}

VersionChecker::VersionChecker(bool verbose, QObject* parent) : QObject(parent), mVerbose(verbose) {
  WebRequests::Get(RequestURL(QCoreApplication::applicationVersion()), kTimeoutMs, kMaxReplyBytes, this,
                   [this](const WebRequests::Result& result) { ReplyReceived(result); });
}

void VersionChecker::ReplyReceived(const WebRequests::Result& result) {
  QWidget* shown = Handle(result);
  emit Finished(shown);
  deleteLater();
}

QWidget* VersionChecker::Handle(const WebRequests::Result& result) {
  // Replies of the automatic check are dropped while automatic checks are switched off; a check
  // the user asked for always answers.
  if (!mVerbose && Preference("UpdateAuto", 1) == 0) return nullptr;
  if (result.status != 200) {
    const qint64 number = result.answered() ? result.status : qint64(result.error);
    const QString reason = result.answered() ? QStringLiteral("HTTP status") : result.errorText;
    DebugExtensions::Log(QStringLiteral("Version Checker Error = ") + QString::number(number) + QStringLiteral(" (") +
                         reason + u')');
    if (mVerbose) ShowCouldNotCheck(this, result);
    return nullptr;
  }
  const VersionReply reply = VersionReply::Parse(result.body);
  App* app = App::Instance();
  if (app && reply.motdURL) app->motdURL = *reply.motdURL;
  if (app && reply.motdTitle) app->motdTitle = *reply.motdTitle;
  if (!reply.complete()) {
    ShowCouldNotCheck(this, result);
    return nullptr;
  }
  if (app) MessageOfTheDay::ShowAfterCheck(app->motdURL, app->motdTitle);

  const QString running = QCoreApplication::applicationVersion();
  const bool preReleaseMode = Preference("UpdateType", 0) == 1 ||
                              StringConversions::VersionIsPreRelease(StringConversions::VersionStringToNumber(running));
  const std::optional<UpdateMessage::Message> message =
      UpdateMessage::Compose(reply, running, preReleaseMode, mVerbose);
  if (!message) return nullptr;
  auto* window = new UpdateWindow();
  window->setWindowTitle(message->title);
  window->setHTML(message->html);
  window->show();
  return window;
}
