#pragma once
// What a version check tells the user: the mode (pre-release or public), the row of its table
// that applies, and the window's title and HTML text. Reply values are escaped before they reach
// the HTML, and only http and https addresses become links.
#include <QString>
#include <optional>

#include "updates/VersionReply.h"

namespace UpdateMessage {

struct Message {
  QString title;
  QString html;
};

// The row that applies: "P1".."P6" in pre-release mode, "R1".."R3" in public mode.
QString Row(quint64 running, quint64 available, quint64 beta, bool preReleaseMode);

// The message for a complete reply; nothing when the row is one for a check the user asked for
// and this one is automatic. preReleaseMode: the setting asks for pre-releases, or the running
// version is one.
std::optional<Message> Compose(const VersionReply& reply, const QString& runningVersion, bool preReleaseMode,
                               bool verbose);

// The title of the pre-release and the public mode.
QString Title(bool preReleaseMode);

// The text of a failed check the user asked for.
QString CouldNotCheckText();
// Why the check failed and what to do, said below that text: `status` is the reply's HTTP status,
// 0 when none arrived (then `errorText` says why), and 200 for a reply that lacks a version.
QString CouldNotCheckReason(int status, const QString& errorText);
}  // namespace UpdateMessage
