#pragma once
// Whether a file read after a request not answered in time holds what that request sent: then the
// request did its work and the file is the record's own; holding anything else, it is another's
// (another client wrote it, or the request never arrived and something else was there).
#include <QList>
#include <QString>
#include <memory>

class Resource;

namespace SentUnanswered {
// `read` (a record the file's bytes were assigned to) holds just the bytes one of `sent` (copies of
// the record as those requests sent it) wrote there. Decided on the bytes, not on the fields read:
// a file that reads as no record leaves a copy's fields as they were, and one holding members this
// version does not know reads the same as the copy, yet neither is what was sent. A copy that
// cannot be encoded (past its bounds) holds nothing; it never throws.
bool Holds(const Resource& read, const QList<std::shared_ptr<Resource>>& sent);
// Those of `sent` that went to `path`.
QList<std::shared_ptr<Resource>> To(const QString& path, const QList<std::shared_ptr<Resource>>& sent);
}  // namespace SentUnanswered
