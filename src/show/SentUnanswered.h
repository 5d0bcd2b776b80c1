#pragma once
// Whether a file read after a request not answered in time holds what that request sent: then the
// request did its work and the file is the record's own; holding anything else, it is another's
// (another client wrote it, or the request never arrived and something else was there).
#include <QList>
#include <memory>

class Resource;

namespace SentUnanswered {
// `read` holds just what one of `sent` (copies of the record as those requests sent it) held.
bool Holds(const Resource& read, const QList<std::shared_ptr<Resource>>& sent);
}  // namespace SentUnanswered
