#include "transport/WebDAVListing.h"

#include <QTimeZone>
#include <cmath>
#include <limits>

#include "DebugExtensions.h"
#include "ShowValueNotations.h"
#include "URLEncoding.h"
#include "transport/ListenerErrors.h"
#include "transport/XmlScanner.h"

namespace WebDAVListing {
namespace {
// A whole number of 1 to 4 decimal digits; -1 otherwise.
int SmallNumber(QStringView text) {
  if (text.isEmpty() || text.size() > 4) return -1;
  int value = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// Seconds east of UTC for the zone field of an HTTP date; nullopt for an unknown zone.
std::optional<int> ZoneOffset(QStringView zone) {
  if (zone.isEmpty() || zone.compare(u"GMT", Qt::CaseInsensitive) == 0 ||
      zone.compare(u"UT", Qt::CaseInsensitive) == 0 || zone.compare(u"UTC", Qt::CaseInsensitive) == 0 ||
      zone.compare(u"Z", Qt::CaseInsensitive) == 0) {
    return 0;
  }
  if (zone.size() == 5 && (zone.at(0) == u'+' || zone.at(0) == u'-')) {
    const int hours = SmallNumber(zone.mid(1, 2));
    const int minutes = SmallNumber(zone.mid(3, 2));
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
    const int offset = hours * 3600 + minutes * 60;
    return zone.at(0) == u'-' ? -offset : offset;
  }
  return std::nullopt;
}

int MonthNumber(QStringView name) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i) {
    if (name.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0) return i + 1;
  }
  DebugExtensions::Log(QStringLiteral("Unknown month abbreviation ") + name.toString());
  return 1;
}

// The size property: its leading number, negative and unreadable values as 0.
qint64 SizeValue(const QString& text) {
  const double value = StringConversions::LeadingNumber(text);
  if (!(value > 0)) return 0;
  return StringConversions::BoundedInteger(value);
}

// The path part of an href that is a full URL ("http://host:port/sdcard/x" gives "/sdcard/x").
QString HrefPath(const QString& href) {
  const qsizetype scheme = href.indexOf(QStringLiteral("://"));
  if (scheme <= 0 || href.left(scheme).contains(u'/')) return href;
  const qsizetype slash = href.indexOf(u'/', scheme + 3);
  return slash < 0 ? QStringLiteral("/") : href.mid(slash);
}

// True when `path` names `folder` itself: the same text, or one of them with a final "/" more.
bool IsFolderItself(QStringView path, QStringView folder) {
  if (path.endsWith(u'/')) path.chop(1);
  if (folder.endsWith(u'/')) folder.chop(1);
  return path.compare(folder, Qt::CaseInsensitive) == 0;
}

// Adds the response's entry to `entries`; the error that ends the listing, or 0.
qint64 Finish(const Reader::PendingEntry& pending, const QString& hrefPrefix, QStringView folder,
              const QDateTime& modified, QList<Entry>& entries) {
  if (!pending.hasHref) {
    DebugExtensions::Log(QStringLiteral("Directory listing entry without href skipped"));
    return 0;
  }
  const QString decoded = URLEncoding::URLDecode(HrefPath(pending.href.trimmed()));
  if (!decoded.startsWith(hrefPrefix, Qt::CaseInsensitive)) {
    DebugExtensions::Log(QStringLiteral("Directory listing entry outside the listed folder skipped: ") + decoded);
    return 0;
  }
  const QStringView path = QStringView(decoded).mid(hrefPrefix.size());
  // The folder's own entry (an empty path is the prefix's own, whatever was listed).
  if (path.isEmpty() || IsFolderItself(path, folder)) return 0;
  // Left out, the entry would be missing from a listing that looks whole.
  if (PathTooLong(path)) return ListenerErrors::kListingNameTooLong;
  Entry entry;
  entry.path = path.toString();
  entry.modified = modified;
  entry.size = pending.size;
  entry.isDirectory = pending.isDirectory;
  entries.append(entry);
  return 0;
}
}  // namespace

bool PathTooLong(QStringView path) {
  if (path.endsWith(u'/')) path.chop(1);
  // A UTF-16 unit takes one to three bytes of UTF-8.
  if (path.size() > ProjectBounds::kMaxNameBytes) return true;
  if (path.size() * 3 <= ProjectBounds::kMaxNameBytes) return false;
  return path.toUtf8().size() > ProjectBounds::kMaxNameBytes;
}

QByteArray Query() {
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<D:propfind xmlns:D=\"DAV:\">\n"
      "<D:prop>\n"
      "<D:getlastmodified/>\n"
      "<D:getcontentlength/>\n"
      "<D:creationdate/>\n"
      "<D:resourcetype/>\n"
      "</D:prop>\n"
      "</D:propfind>\n");
}

QDateTime ParseDate(QStringView text, const QTimeZone& localZone) {
  // weekday, day, month, year, time[, zone]
  const QList<QStringView> fields = text.trimmed().split(u' ', Qt::SkipEmptyParts);
  if (fields.size() < 5 || fields.size() > 6) return QDateTime();
  const QList<QStringView> clock = fields.at(4).split(u':');
  if (clock.size() != 3) return QDateTime();
  const std::optional<int> offset = ZoneOffset(fields.size() == 6 ? fields.at(5) : QStringView());
  if (!offset) return QDateTime();
  const int year = SmallNumber(fields.at(3));
  const int day = SmallNumber(fields.at(1));
  // QDate takes negative years; an unreadable year must not become one.
  if (year < 1 || day < 1) return QDateTime();
  const QDate date(year, MonthNumber(fields.at(2)), day);
  const QTime time(SmallNumber(clock.at(0)), SmallNumber(clock.at(1)), SmallNumber(clock.at(2)));
  if (!date.isValid() || !time.isValid()) return QDateTime();
  // Converted through the zone's own table: asking the C library for local time would look the
  // system's zone up again for every date.
  return QDateTime(date, time, Qt::OffsetFromUTC, *offset).toTimeZone(localZone);
}

Reader::Reader(const QByteArray& body, const QString& hrefPrefix, const QString& folder)
    : mBody(body),
      mHrefPrefix(hrefPrefix),
      mFolder(folder),
      mLocalZone(QTimeZone::systemTimeZone()),
      mXml(std::make_unique<XmlScanner>(mBody)) {
  mPieceSize = mArrived = mBody.size();
}

Reader::Reader(const QString& hrefPrefix, const QString& folder)
    : mHrefPrefix(hrefPrefix),
      mFolder(folder),
      mLocalZone(QTimeZone::systemTimeZone()),
      mXml(std::make_unique<XmlScanner>(QByteArrayView(), false)),
      mStatus(Status::NeedMore) {}

Reader::~Reader() = default;

void Reader::Fail(qint64 error) {
  mStatus = Status::Failed;
  mError = error;
  mPieces.clear();
  mHeld.clear();
}

qint64 Reader::Consumed() const { return mPieceStart + mPieceSize - mXml->unread().size(); }

void Reader::Append(QByteArrayView bytes, bool last) {
  if (mStatus == Status::Done || mStatus == Status::Failed) return;
  mArrived += bytes.size();
  mHeld.append(bytes);
  mHeldLast = mHeldLast || last;
  // While the scanner has bytes of its own to read, the new ones wait with the others: a piece
  // is made only once it needs one, so bytes that come faster than they are read are copied once.
  if (mStatus == Status::NeedMore) Feed();
}

void Reader::Feed() {
  // The scanner goes on from the token it could not finish: a piece holds those bytes again.
  // Until as many new bytes have come as it holds, they wait, so no byte is scanned more than
  // a few times however long a token is.
  const QByteArrayView unread = mXml->unread();
  if (!mHeldLast && mHeld.size() < unread.size()) return;
  QByteArray piece;
  piece.reserve(unread.size() + mHeld.size());
  piece.append(unread);
  piece.append(mHeld);
  mHeld.clear();
  mPieceStart = Consumed();
  mPieceSize = piece.size();
  mPieces.append(piece);
  mXml->Continue(mPieces.constLast(), std::exchange(mHeldLast, false));
  mStatus = Status::More;
}

Reader::Status Reader::Read(qsizetype responses) {
  const qsizetype goal = mResponses + responses;
  while (mStatus == Status::More && mResponses < goal) {
    Step();
    // A token the scanner could not finish runs at least to the end of the bytes it was given,
    // whichever bytes come next: past the bound there, the whole reply read at once fails as
    // well, so it is refused before more of it is held. Bytes handed over but not yet given to
    // the scanner may end the response, so they do not count.
    const qint64 reached = mStatus == Status::NeedMore ? mPieceStart + mPieceSize : Consumed();
    if (mStatus != Status::Failed && reached - mResponseStart > kMostResponseBytes) Fail(ListenerErrors::kTooLarge);
    if (mStatus == Status::NeedMore && (!mHeld.isEmpty() || mHeldLast)) Feed();
  }
  return mStatus;
}

void Reader::Step() {
  switch (mXml->Next()) {
    case XmlScanner::Token::NeedMore:
      mStatus = Status::NeedMore;
      return;
    case XmlScanner::Token::Error:
      Fail(ListenerErrors::kProtocol);
      return;
    case XmlScanner::Token::EndOfDocument:
      mStatus = Status::Done;
      return;
    case XmlScanner::Token::Text:
      if (mGathering != Text::None) mText += mXml->text();
      return;
    case XmlScanner::Token::EndElement:
      if (mGathering != Text::None && mOpen.size() == mGatheringDepth) {
        if (mGathering == Text::Href) {
          // A later href replaces an earlier one.
          mPending.href = QString::fromUtf8(mText);
          mPending.hasHref = true;
        } else if (!mText.isEmpty()) {
          // The status of a propstat is not looked at: a property the server does not have
          // comes back empty and changes nothing.
          if (mGathering == Text::Date) mPending.date = QString::fromUtf8(mText);
          if (mGathering == Text::Size) mPending.size = SizeValue(QString::fromUtf8(mText));
        }
        mGathering = Text::None;
      }
      if (mOpen.takeLast() == Place::Response) {
        // Its end tag counts too: the bound is the same wherever the reply's pieces were cut.
        if (Consumed() - mResponseStart > kMostResponseBytes) {
          Fail(ListenerErrors::kTooLarge);
          return;
        }
        // Files stored together share their date's text, and the conversion to the computer's
        // zone is the dearest part of an entry: the last date read is kept.
        if (!mLastDate || mPending.date != mLastDate->first)
          mLastDate = {mPending.date, ParseDate(mPending.date, mLocalZone)};
        if (const qint64 refused = Finish(mPending, mHrefPrefix, mFolder, mLastDate->second, mEntries)) {
          Fail(refused);
          return;
        }
        ++mResponses;
        mResponseStart = Consumed();
        // The folder's own response aside, every response counts, those left out too.
        if (mEntries.size() > kMostEntries || mResponses > kMostEntries + 1) {
          Fail(ListenerErrors::kListingTooLong);
          return;
        }
        // Only the root is open: nothing the scanner holds points into earlier pieces but the
        // root's own.
        if (mPieces.size() > 1) mPieces.remove(0, mPieces.size() - 1);
      }
      return;
    case XmlScanner::Token::StartElement:
      break;
  }
  const bool dav = mXml->namespaceUri() == "DAV:";
  const auto is = [&](const char* name) { return dav && mXml->localName().compare(name, Qt::CaseInsensitive) == 0; };
  if (mOpen.isEmpty()) {
    if (!is("multistatus")) {
      Fail(ListenerErrors::kProtocol);
      return;
    }
    if (!mPieces.isEmpty()) mRootPiece = mPieces.constLast();
    mOpen.append(Place::Multistatus);
    return;
  }
  Place place = Place::Other;
  Text gather = Text::None;
  switch (mOpen.last()) {
    case Place::Multistatus:
      if (is("response")) {
        mPending = PendingEntry();
        place = Place::Response;
      }
      break;
    case Place::Response:
      if (is("href")) gather = Text::Href;
      if (is("propstat")) place = Place::Propstat;
      break;
    case Place::Propstat:
      if (is("prop")) place = Place::Prop;
      break;
    case Place::Prop:
      if (is("getlastmodified")) gather = Text::Date;
      if (is("getcontentlength")) gather = Text::Size;
      if (is("resourcetype")) place = Place::ResourceType;
      break;
    case Place::ResourceType:
      if (is("collection")) mPending.isDirectory = true;
      break;
    case Place::Other:
      break;
  }
  mOpen.append(place);
  if (gather != Text::None && mGathering == Text::None) {
    mGathering = gather;
    mGatheringDepth = mOpen.size();
    mText.clear();
  }
}

std::optional<QList<Entry>> Parse(const QByteArray& body, const QString& hrefPrefix, QStringView folder) {
  Reader reader(body, hrefPrefix, folder.toString());
  Reader::Status status = Reader::Status::More;
  while (status == Reader::Status::More) status = reader.Read(std::numeric_limits<qsizetype>::max() / 2);
  if (status == Reader::Status::Failed) return std::nullopt;
  return reader.TakeEntries();
}
}  // namespace WebDAVListing
