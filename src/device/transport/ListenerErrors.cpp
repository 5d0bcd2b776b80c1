#include "transport/ListenerErrors.h"

#include <cerrno>
#include <cstring>

#include "ProjectBounds.h"

namespace ListenerErrors {
QString StatusName(qint64 status) {
  switch (status) {
    case 400: return QStringLiteral("Bad Request");
    case kUnauthorized: return QStringLiteral("Unauthorized");
    case kForbidden: return QStringLiteral("Forbidden");
    case kNotFound: return QStringLiteral("Not Found");
    case kMethodNotAllowed: return QStringLiteral("Method Not Allowed");
    case 408: return QStringLiteral("Request Timeout");
    case kConflict: return QStringLiteral("Conflict");
    case kGone: return QStringLiteral("Gone");
    case kPreconditionFailed: return QStringLiteral("Precondition Failed");
    case 413: return QStringLiteral("Content Too Large");
    case 429: return QStringLiteral("Too Many Requests");
    case kInternalServerError: return QStringLiteral("Internal Server Error");
    case 501: return QStringLiteral("Not Implemented");
    case 502: return QStringLiteral("Bad Gateway");
    case kServiceUnavailable: return QStringLiteral("Service Unavailable");
    case 504: return QStringLiteral("Gateway Timeout");
    case 507: return QStringLiteral("Insufficient Storage");
    default: return QString();
  }
}

QString Reason(qint64 code) {
  if (IsHTTPStatus(code)) {
    const QString name = StatusName(code);
    return name.isEmpty() ? QStringLiteral("HTTP status %1").arg(code)
                          : QStringLiteral("HTTP status %1 (%2)").arg(code).arg(name);
  }
  switch (code) {
    case kNoAnswer: return QStringLiteral("no answer in time");
    case kProtocol: return QStringLiteral("a reply that is not what the protocol allows");
    case kTooLarge: return QStringLiteral("a reply larger than allowed");
    case kCutShort: return QStringLiteral("the connection ended before the reply did");
    case kUnreadable: return QStringLiteral("a file on this computer could not be read");
    case kRequestNotAccepted: return QStringLiteral("the request could not start (no free connection)");
    case kCouldNotParse: return QStringLiteral("the reply could not be read");
    case kNotHandedOver: return QStringLiteral("it never left this computer");
    case kBeyondProject:
      return QStringLiteral("a project file cannot hold it (a path more than %1 folders deep or longer than %2 bytes)")
          .arg(ProjectBounds::kMaxDepth)
          .arg(ProjectBounds::kMaxNameBytes);
    case kProjectFull:
      return QStringLiteral("a project file cannot hold it (more than %1 files and folders)")
          .arg(ProjectBounds::kMaxEntries);
    case kListingTooLong:
      return QStringLiteral("the folder holds more than %1 files and folders, more than a show can hold")
          .arg(ProjectBounds::kMaxEntries);
    case kListingNameTooLong:
      return QStringLiteral(
                 "the folder holds a file or folder whose path is longer than %1 bytes, more than a show can hold")
          .arg(ProjectBounds::kMaxNameBytes);
    case kNameTaken: return QStringLiteral("a file or folder of that name is there already");
    case kUnmarked:
      return QStringLiteral(
          "the project's working folder could not be marked as holding unsaved work, so nothing was written");
    case kOldFileUnread: return QStringLiteral("its old file could not be read, so it was left where it is");
    case kOldFileUnanswered:
      return QStringLiteral("the read of its old file was not answered in time, so the old file was left where it is");
    case kNameUnread:
      return QStringLiteral("whether a file of that name is there could not be read, so nothing was sent");
    case kUndoneAfterNoAnswer:
      return QStringLiteral("a step of it was not answered in time, and it was then found not made");
    case kOtherLettersUnlisted:
      return QStringLiteral(
          "its folder could not be listed to tell whether its file in the old letters is another file, so that file "
          "was left as it is");
    case kDiskFirst: return QStringLiteral("the disk failed");
    default: break;
  }
  // A file stored where a folder stands: the platform's "Is a directory" does not say what to move.
  if (code == DiskError(EISDIR)) return QStringLiteral("a folder of that name is in the way");
  if (IsDiskError(code)) return QString::fromLocal8Bit(std::strerror(int(code - kDiskFirst)));
  // The platform's numbers lie below the first HTTP status; its own text names them.
  if (code > 0 && code < kFirstStatus) return QString::fromLocal8Bit(std::strerror(int(code)));
  return QStringLiteral("error %1").arg(code);
}
}  // namespace ListenerErrors
