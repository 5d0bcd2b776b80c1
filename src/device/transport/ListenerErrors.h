#pragma once
// Every error number a request's listener can be handed, named in one place. The numbers come
// in three kinds whose ranges never meet, so a listener can always tell which kind it holds:
//   - HTTP statuses exactly as the device sent them (200 to 599; the transports turn any other
//     final status into a protocol error). An offline project answers with the statuses the
//     device's file server would send.
//   - The platform's error numbers (errno, below 200 on every platform the program runs on) for
//     what went wrong on the connection: refused, reset, timed out, malformed, too large.
//   - The program's own numbers, from kOwnFirst up, for what the program decided itself, and from
//     kDiskFirst up what the disk of an offline project said when it failed (its errno added).
#include <QString>
#include <QtGlobal>
#include <cerrno>

namespace ListenerErrors {
// No error: a success.
inline constexpr qint64 kNone = 0;

// ---- HTTP statuses the program looks for by name
inline constexpr qint64 kUnauthorized = 401;
inline constexpr qint64 kForbidden = 403;
inline constexpr qint64 kNotFound = 404;
// MKCOL on a folder that exists already.
inline constexpr qint64 kMethodNotAllowed = 405;
inline constexpr qint64 kConflict = 409;
inline constexpr qint64 kGone = 410;
// A MOVE that may not replace (Overwrite: F) onto a destination that is there.
inline constexpr qint64 kPreconditionFailed = 412;
inline constexpr qint64 kInternalServerError = 500;
inline constexpr qint64 kServiceUnavailable = 503;
// The range of statuses a listener is handed; anything else the device sends is kProtocol.
inline constexpr qint64 kFirstStatus = 200;
inline constexpr qint64 kLastStatus = 599;

// ---- Platform error numbers the transports hand on
// The device sent nothing for the inactivity time-out, moved its bytes too slowly, or cannot be
// reached at all.
inline constexpr qint64 kNoAnswer = ETIMEDOUT;
// An address or request text that cannot be sent.
inline constexpr qint64 kInvalid = EINVAL;
// A reply that is not what the protocol allows.
inline constexpr qint64 kProtocol = EPROTO;
// A reply beyond the limits, or one the program keeps too much of unsent.
inline constexpr qint64 kTooLarge = EMSGSIZE;
// The connection ended before the reply did.
inline constexpr qint64 kCutShort = ECONNRESET;
// A local file the request needs could not be read.
inline constexpr qint64 kUnreadable = EIO;

// ---- The program's own numbers
inline constexpr qint64 kOwnFirst = 10000;
// The request could not even start: no free connection, or no device to take it.
inline constexpr qint64 kRequestNotAccepted = kOwnFirst + 1;
// The text arrived but could not be read (a configuration that does not parse).
inline constexpr qint64 kCouldNotParse = kOwnFirst + 2;
// What was to be stored never left the program: the page that held it could not hand it over
// (it closed, its web page stopped, the levels never came), so no device was asked.
inline constexpr qint64 kNotHandedOver = kOwnFirst + 3;
// An offline project refused to write at a path no project file can hold (ProjectBounds): too
// many folders deep, or too long.
inline constexpr qint64 kBeyondProject = kOwnFirst + 4;
// An offline project refused a copy that would give it more files and folders than a project
// file can hold (ProjectBounds::kMaxEntries).
inline constexpr qint64 kProjectFull = kOwnFirst + 5;
// A folder's listing held more entries than a project file can (ProjectBounds::kMaxEntries): it
// was given up, so what it had listed is no whole listing of the folder.
inline constexpr qint64 kListingTooLong = kOwnFirst + 6;
// A folder's listing held an entry whose path is longer than a project file holds
// (ProjectBounds::kMaxNameBytes): it was given up, as a listing without that entry would look whole.
inline constexpr qint64 kListingNameTooLong = kOwnFirst + 7;
// A folder was not made or renamed: the folder it was to stand in holds that name already (letter
// case ignored, as the controller's card does), so nothing was asked of the device.
inline constexpr qint64 kNameTaken = kOwnFirst + 8;
// A change to an offline project was not written: its working folder could not be marked as
// holding unsaved work (the folder is no longer held, replaced, or its disk refused the mark).
inline constexpr qint64 kUnmarked = kOwnFirst + 9;
// A record was stored under its new file, but a file it replaces could not be read to tell whether
// it holds what was sent there: not known to be the record's, it was left where it is, and no
// deletion was asked for.
inline constexpr qint64 kOldFileUnread = kOwnFirst + 10;
// So, where the read was not answered in time: what the file holds is not known, not even whether
// it could be read.
inline constexpr qint64 kOldFileUnanswered = kOwnFirst + 11;
// A record was to go under a name only where no file of its folder has it, and the folder could
// not be listed to tell: nothing was sent.
inline constexpr qint64 kNameUnread = kOwnFirst + 12;
// A step of a change was not answered in time, and what it may have made was then found not there,
// or holding nothing of the change (an empty folder, which may stay): the change is known not to
// have been made.
inline constexpr qint64 kUndoneAfterNoAnswer = kOwnFirst + 13;
// A record was stored under its name in new letters, but its folder could not be listed to tell
// whether the file in the letters before is another file (a controller that tells case apart) or
// the one just stored (one blind to case): it was left where it is, and no deletion was asked for.
inline constexpr qint64 kOtherLettersUnlisted = kOwnFirst + 14;

// The disk of an offline project failed as the platform's error number `error` says (full,
// read-only, no permission, a name too long, …); its own words tell it.
inline constexpr qint64 kDiskFirst = kOwnFirst + 1000;
inline constexpr qint64 kDiskLast = kDiskFirst + 999;
constexpr qint64 DiskError(int error) { return error > 0 && error <= kDiskLast - kDiskFirst ? kDiskFirst + error : kDiskFirst; }
constexpr bool IsDiskError(qint64 code) { return code >= kDiskFirst && code <= kDiskLast; }

// A deletion's answer as its outcome: a file already gone ("not found") is what it was for.
constexpr qint64 DeletionResult(qint64 answer) { return answer == kNotFound ? kNone : answer; }

// True for a number the device sent as its HTTP status.
constexpr bool IsHTTPStatus(qint64 code) { return code >= kFirstStatus && code <= kLastStatus; }

// The standard name of an HTTP status ("Forbidden" for 403); empty for a status without one.
QString StatusName(qint64 status);
// What an error number means, in words that follow a colon in a message: "HTTP status 403
// (Forbidden)", "no answer in time", the platform's text of its other numbers ("Connection
// refused") and of a disk's ("No space left on device"), or "error N" for a number none of these
// names.
QString Reason(qint64 code);
}  // namespace ListenerErrors
