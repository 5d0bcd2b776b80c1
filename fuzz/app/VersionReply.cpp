// Replies of the update service come from outside. Any bytes must read into values that hold no
// line feed, and the update message built from them must carry no markup of the reply's own: every
// "<" in it is one the message itself wrote.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "updates/UpdateMessage.h"
#include "updates/VersionReply.h"

namespace {
// The tags the message texts are made of.
bool OnlyOwnTags(const QString& html) {
  static const QStringList kTags = {"<b>", "</b>", "<i>", "</i>", "<br>", "<a href=\"", "</a>"};
  for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
    bool known = false;
    for (const QString& tag : kTags) known = known || html.mid(at, tag.size()) == tag;
    if (!known) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const VersionReply reply = VersionReply::Parse(bytes);
  for (const QString& value : {reply.availableVersion, reply.betaVersion, reply.releaseURL, reply.betaURL})
    if (value.contains(u'\n')) std::abort();
  if (!reply.complete()) return 0;
  for (bool preRelease : {false, true}) {
    const auto message = UpdateMessage::Compose(reply, QStringLiteral("5.2.4"), preRelease, true);
    if (!message || !OnlyOwnTags(message->html)) std::abort();
  }
  return 0;
}
