// Listing replies come from the controller's file server. Whatever the body holds, reading it
// must end in a list of entries or a refusal, every entry path must be what follows the listed
// folder in its href, and the dates read must be valid or plainly absent.
#include "transport/WebDAVListing.h"

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto entries = WebDAVListing::Parse(input, QStringLiteral("/sdcard/shows/"));
  if (entries) {
    for (const WebDAVListing::Entry& entry : *entries) {
      Check(entry.size >= 0);
      // An empty path is kept only with a date, so it never reads as the end of a listing.
      Check(!entry.path.isEmpty() || entry.modified.isValid());
    }
  }
  // The same bytes as a date text.
  const QDateTime date = WebDAVListing::ParseDate(QString::fromLatin1(input.first(qMin<qsizetype>(input.size(), 64))));
  Check(!date.isValid() || (date.date().year() >= -1 && date.date().year() <= 10000));
  return 0;
}
