#pragma once
// The directory listing of the file channel: the PROPFIND query that asks for the four
// properties a listing shows, and the reading of the multistatus reply. Elements are matched by
// their namespace ("DAV:") and local name, whatever prefixes the server chose, so the controller's
// server and any other WebDAV server are read alike.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <utility>

#include "ProjectBounds.h"

class XmlScanner;

namespace WebDAVListing {
// One entry of a directory.
struct Entry {
  QString path;        // relative to the listed prefix, as the caller writes paths ("cues/1 a.cue")
  QDateTime modified;  // invalid when the server gave no readable date
  qint64 size = 0;     // 0 when the server gave none
  bool isDirectory = false;
};

// The body of the listing request (depth 1 is sent as a header).
QByteArray Query();

// True for a listed entry's path (relative to the show folder, a folder's final "/" aside) that
// no show holds: longer than ProjectBounds::kMaxNameBytes in UTF-8. A listing holding one fails
// with ListenerErrors::kListingNameTooLong, the controller's and an offline project's alike.
bool PathTooLong(QStringView path);

// A listing is bounded by its entries, not by the bytes of its reply: no more entries than a
// project holds (the folder's own response besides), and no response element, with what stands
// before it, longer than kMostResponseBytes. So its reply is at most kMostReplyBytes, whatever
// bound other replies have.
inline constexpr qsizetype kMostEntries = qsizetype(ProjectBounds::kMaxEntries);
inline constexpr qsizetype kMostResponseBytes = 8 * 1024;
inline constexpr qint64 kMostReplyBytes = qint64(kMostEntries + 2) * kMostResponseBytes;

// Reads a multistatus reply a piece at a time, so that a listing of thousands of entries can be
// read between other events: Read is called again while it answers More. The rules are those of
// Parse below; the entries are whole only once Read answers Done. A reply still arriving is read
// as it comes: Append hands over its bytes, and Read answers NeedMore once it has read all it has.
// The bytes of the responses already read are let go, so what a reader holds is its entries and
// the bytes not read yet.
class Reader {
 public:
  enum class Status { More, Done, Failed, NeedMore };
  // The body is shared, not copied.
  Reader(const QByteArray& body, const QString& hrefPrefix, const QString& folder = QString());
  // A reply whose body arrives through Append.
  Reader(const QString& hrefPrefix, const QString& folder);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Reads on until `responses` more response elements have ended, or the document has.
  Status Read(qsizetype responses);
  // The next bytes of an arriving reply; `last` when the reply is complete with them.
  void Append(QByteArrayView bytes, bool last);
  Status status() const { return mStatus; }
  // Why it Failed (ListenerErrors.h): kListingTooLong past kMostEntries, kListingNameTooLong for
  // an entry whose path is too long (PathTooLong), kTooLarge for a response longer than
  // kMostResponseBytes, kProtocol for a reply that is no listing. However the reply is cut into
  // pieces, it fails exactly when it fails read whole, and for the same reason, but for a reply
  // both past a response's bound and malformed there: refused as too large before the rest of
  // the malformed token has come.
  qint64 error() const { return mError; }
  // The bytes handed over that have not been read yet.
  qint64 unreadBytes() const { return mArrived - Consumed(); }
  // The entries read so far; taken, the reader holds none.
  QList<Entry> TakeEntries() { return std::exchange(mEntries, {}); }

  struct PendingEntry {
    QString href;
    bool hasHref = false;
    QString date;
    qint64 size = 0;
    bool isDirectory = false;
  };

 private:
  // Where an element stands; only the places a listing reads are told apart.
  enum class Place { Multistatus, Response, Propstat, Prop, ResourceType, Other };
  // The property whose text is being gathered, with the text of every element inside it.
  enum class Text { None, Href, Date, Size };
  void Step();
  void Fail(qint64 error);
  // Gives the scanner the bytes held, once it has read what it had and enough have come.
  void Feed();
  // The bytes of the reply read so far.
  qint64 Consumed() const;

  const QByteArray mBody;
  // An arriving reply: the pieces given to the scanner (kept, as it reads names where they
  // stand), and the bytes received since the last one, the reply's end among them when mHeldLast.
  QList<QByteArray> mPieces;
  QByteArray mHeld;
  bool mHeldLast = false;
  // The piece that holds the root element's start (its names and namespaces are read there).
  QByteArray mRootPiece;
  // Where the piece the scanner reads starts in the reply, its size, the bytes handed over so far
  // and where the response being read (or the gap before the next) started.
  qint64 mPieceStart = 0;
  qint64 mPieceSize = 0;
  qint64 mArrived = 0;
  qint64 mResponseStart = 0;
  qint64 mError = 0;
  const QString mHrefPrefix;
  const QString mFolder;
  const QTimeZone mLocalZone;
  std::unique_ptr<XmlScanner> mXml;
  Status mStatus = Status::More;
  QList<Place> mOpen;
  QList<Entry> mEntries;
  PendingEntry mPending;
  Text mGathering = Text::None;
  qsizetype mGatheringDepth = 0;
  QByteArray mText;
  qsizetype mResponses = 0;
  // The text of the last date read, and the date.
  std::optional<std::pair<QString, QDateTime>> mLastDate;
};

// Reads a multistatus reply. hrefPrefix ("/sdcard/" + prefix) is cut off every href after it is
// percent-decoded; an href may also be a full "http://host/..." URL. The listed folder's own entry
// is no entry of its listing: an entry whose path is `folder` (with or without its final "/") is
// left out, and so is one whose path is empty (the prefix itself), so no entry ever has an empty
// path. Entries whose href lies outside the prefix or that have no href are left out and logged.
// nullopt when the body is not a well-formed XML document whose root is DAV:multistatus, and for
// a document that declares a DTD: a listing never needs one, and its entities could expand a
// small reply into gigabytes. The body is read where it is, never copied.
// A listing past the bounds above, or with an entry whose path is too long (PathTooLong), is
// nullopt as well.
std::optional<QList<Entry>> Parse(const QByteArray& body, const QString& hrefPrefix, QStringView folder = {});

// An HTTP date, "Tue, 15 Dec 2026 09:05:07 GMT", read in the zone the text names (GMT, UT, UTC or
// a "+hhmm"/"-hhmm" offset; none means GMT) and returned in the computer's zone, `localZone` (the
// system's zone, looked up once by a caller that reads many dates). An unknown month
// abbreviation reads as January and is logged; anything else unreadable gives an invalid value.
QDateTime ParseDate(QStringView text, const QTimeZone& localZone = QTimeZone::systemTimeZone());
}  // namespace WebDAVListing
