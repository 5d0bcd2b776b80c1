#include "updates/UpdateMessage.h"

#include <QUrl>

#include "NumberNotations.h"
#include "transport/ListenerErrors.h"

namespace UpdateMessage {
namespace {
QString Bold(const QString& text) { return QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>"); }

// A link to an http or https address; any other address, or one that does not parse, gives the
// caption alone, so a reply cannot make the window open anything else.
QString Link(const QString& address, const QString& caption) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return caption;
  return QStringLiteral("<a href=\"") + address.toHtmlEscaped() + QStringLiteral("\">") + caption +
         QStringLiteral("</a>");
}

QString Text(const QString& row, const VersionReply& reply, const QString& running) {
  const QString available = Bold(reply.availableVersion);
  const QString beta = Bold(reply.betaVersion);
  const QString current = Bold(running);
  const QString downloads = Link(reply.releaseURL, QStringLiteral("Vestro 2 Downloads"));
  const QString preReleases = Link(reply.betaURL, QStringLiteral("Vestro 2 Pre-Releases"));
  const QString gap = QStringLiteral("<br><br>");
  if (row == QLatin1String("P1"))
    return "A new <i>pre-release</i> version " + beta + " of Vestro Studio is available. You are using version " +
           current + "." + gap + "Download the latest <i>pre-release</i> version from " + preReleases + "." + gap +
           "Or, you can update to the most recent public version " + available + " from " + downloads + ".";
  if (row == QLatin1String("P2"))
    return "A new version " + available + " of Vestro Studio is available. You are using version " + current + "." +
           gap + "Download the latest version from " + downloads + "." + gap +
           "No new <i>pre-release</i> versions are available at this time.";
  if (row == QLatin1String("P3"))
    return "A new <i>pre-release</i> version " + beta + " of Vestro Studio is available. You are using version " +
           current + "." + gap + "Download the latest <i>pre-release</i> version from " + preReleases + "." + gap +
           "Or, you can revert to public version " + available + " from " + downloads + ".";
  if (row == QLatin1String("P4"))
    return "You are using the most recent <i>pre-release</i> version.<br><br>The current <i>pre-release</i> version "
           "is " +
           current + "." + gap + "If you would like to revert to public version " + available +
           ", it can be downloaded from " + downloads + ".";
  if (row == QLatin1String("P5"))
    return "Vestro Studio is using the most recent public version.<br><br>The current version is " + current + ".";
  if (row == QLatin1String("P6"))
    return "Your version of Vestro Studio is <i>newer</i> than the latest <i>pre-release</i> version.<br><br>The "
           "<i>pre-release</i> version is " +
           beta + ", but you are using " + current + "." + gap +
           "If you would like to downgrade to the current <i>pre-release</i> version, it can be downloaded from " +
           preReleases + "." + gap + "Or, you can revert to public version " + available + " from " + downloads + ".";
  if (row == QLatin1String("R1"))
    return "A new version " + available + " of Vestro Studio is available. You are using version " + current + "." +
           gap + "You can download the latest version from " + downloads + ".";
  if (row == QLatin1String("R2")) return "Vestro Studio is up to date.<br><br>The current version is " + current + ".";
  return "Your version of Vestro Studio is <i>newer</i> than the public version.<br><br>The public version is " +
         available + ", but you are using " + current + "." + gap +
         "If you would like to downgrade to the current public version, it can be downloaded from " + downloads + ".";
}

// Rows shown on every check; the others only on a check the user asked for.
bool ShownAlways(const QString& row) {
  return row == QLatin1String("P1") || row == QLatin1String("P2") || row == QLatin1String("P3") ||
         row == QLatin1String("R1");
}
}  // namespace

QString Row(quint64 running, quint64 available, quint64 beta, bool preReleaseMode) {
  if (preReleaseMode) {
    if (running < available && available < beta) return QStringLiteral("P1");
    if (running < available) return QStringLiteral("P2");
    if (running < beta) return QStringLiteral("P3");
    if (beta == running) return QStringLiteral("P4");
    if (available == running) return QStringLiteral("P5");
    return QStringLiteral("P6");
  }
  if (running < available) return QStringLiteral("R1");
  if (available == running) return QStringLiteral("R2");
  return QStringLiteral("R3");
}

QString Title(bool preReleaseMode) {
  return preReleaseMode ? QStringLiteral("Pre-Release Software Update") : QStringLiteral("Software Update");
}

std::optional<Message> Compose(const VersionReply& reply, const QString& runningVersion, bool preReleaseMode,
                               bool verbose) {
  const QString row = Row(StringConversions::VersionStringToNumber(runningVersion),
                          StringConversions::VersionStringToNumber(reply.availableVersion),
                          StringConversions::VersionStringToNumber(reply.betaVersion), preReleaseMode);
  if (!verbose && !ShownAlways(row)) return std::nullopt;
  return Message{Title(preReleaseMode), Text(row, reply, runningVersion)};
}

QString CouldNotCheckText() { return QStringLiteral("An error occurred while checking for available versions."); }

QString CouldNotCheckReason(int status, const QString& errorText) {
  if (status == 0)
    return QStringLiteral("The request to the update service failed: %1. Check this computer's connection to the "
                          "internet, then check again.")
        .arg(errorText.isEmpty() ? QStringLiteral("no reason was given") : errorText);
  if (status == 200)
    return QStringLiteral("The update service's reply does not name the available versions. Try again later.");
  return QStringLiteral("The update service answered with %1. Try again later.").arg(ListenerErrors::Reason(status));
}
}  // namespace UpdateMessage
