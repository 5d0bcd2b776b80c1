#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <ctime>
#include <limits>

#include "DebugExtensions.h"
#include "PeakMemory.h"
#include "ScopedLog.h"
#include "ProjectBounds.h"
#include "TestRegistry.h"
#include "transport/ListenerErrors.h"
#include "transport/WebDAVListing.h"

namespace {
QDateTime Utc(int year, int month, int day, int hour, int minute, int second) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The controller's server writes the DAV elements with "D:" and the live properties with "lp1:"
// (and a property it does not have with yet another prefix).
const QByteArray kApacheReply = R"(<?xml version="1.0" encoding="utf-8"?>
<D:multistatus xmlns:D="DAV:" xmlns:ns0="DAV:">
<D:response xmlns:lp1="DAV:" xmlns:lp2="http://apache.org/dav/props/" xmlns:g0="DAV:">
<D:href>/sdcard/cues/</D:href>
<D:propstat>
<D:prop>
<lp1:getlastmodified>Tue, 15 Dec 2026 09:05:07 GMT</lp1:getlastmodified>
<lp1:creationdate>2026-12-15T09:05:07Z</lp1:creationdate>
<lp1:resourcetype><D:collection/></lp1:resourcetype>
</D:prop>
<D:status>HTTP/1.1 200 OK</D:status>
</D:propstat>
<D:propstat>
<D:prop>
<g0:getcontentlength/>
</D:prop>
<D:status>HTTP/1.1 404 Not Found</D:status>
</D:propstat>
</D:response>
<D:response xmlns:lp1="DAV:" xmlns:lp2="http://apache.org/dav/props/">
<D:href>/sdcard/cues/1%20a.cue</D:href>
<D:propstat>
<D:prop>
<lp1:getlastmodified>Wed, 02 Dec 2026 18:00:59 GMT</lp1:getlastmodified>
<lp1:getcontentlength>24576</lp1:getcontentlength>
<lp1:creationdate>2026-12-02T18:00:59Z</lp1:creationdate>
<lp1:resourcetype/>
</D:prop>
<D:status>HTTP/1.1 200 OK</D:status>
</D:propstat>
</D:response>
</D:multistatus>
)";

// The same listing as another compliant server may write it: a default namespace, other
// prefixes, full URLs as hrefs, white space inside the elements.
const QByteArray kOtherServerReply = R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:x="http://example.com/ns">
  <response>
    <href>http://10.0.0.5/sdcard/cues/</href>
    <propstat>
      <prop>
        <getlastmodified>Tue, 15 Dec 2026 09:05:07 GMT</getlastmodified>
        <resourcetype>
          <collection/>
        </resourcetype>
        <x:getcontentlength>999</x:getcontentlength>
      </prop>
      <status>HTTP/1.1 200 OK</status>
    </propstat>
  </response>
  <response>
    <href>http://10.0.0.5/sdcard/cues/1%20a.cue</href>
    <propstat>
      <prop>
        <getlastmodified>Wed, 02 Dec 2026 18:00:59 GMT</getlastmodified>
        <getcontentlength>24576</getcontentlength>
        <resourcetype>
        </resourcetype>
      </prop>
    </propstat>
  </response>
</multistatus>
)";

QByteArray Response(const QByteArray& href, const QByteArray& props) {
  return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop>" + props +
         "</D:prop></D:propstat></D:response>";
}

QByteArray Multistatus(const QByteArray& responses) {
  return "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">" + responses + "</D:multistatus>";
}

const QByteArray kDate = "<D:getlastmodified>Tue, 15 Dec 2026 09:05:07 GMT</D:getlastmodified>";

// The pieces a reply arrives in, as the file channel hands them to a reader.
constexpr qsizetype kPieceBytes = 128 * 1024;
}  // namespace

class WebDAVListingTest : public QObject {
  Q_OBJECT

  QByteArray mOldZone;
  bool mHadZone = false;

 private slots:
  // A zone far from GMT, so that a date read in the wrong zone shows.
  void initTestCase() {
    mHadZone = qEnvironmentVariableIsSet("TZ");
    mOldZone = qgetenv("TZ");
    qputenv("TZ", "NZST-12NZDT,M9.5.0,M4.1.0/3");
    tzset();
  }

  void cleanupTestCase() {
    if (mHadZone) {
      qputenv("TZ", mOldZone);
    } else {
      qunsetenv("TZ");
    }
    tzset();
  }

  void query() {
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:propfind xmlns:D=\"DAV:\">\n<D:prop>\n"
        "<D:getlastmodified/>\n<D:getcontentlength/>\n<D:creationdate/>\n<D:resourcetype/>\n</D:prop>\n"
        "</D:propfind>\n";
    QCOMPARE(WebDAVListing::Query(), expected);
  }

  void dates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");  // invalid: unreadable
    QTest::newRow("GMT") << "Tue, 15 Dec 2026 09:05:07 GMT" << Utc(2026, 12, 15, 9, 5, 7);
    QTest::newRow("UTC") << "Wed, 02 Dec 2026 18:00:59 UTC" << Utc(2026, 12, 2, 18, 0, 59);
    QTest::newRow("no zone is GMT") << "Wed, 02 Dec 2026 18:00:59" << Utc(2026, 12, 2, 18, 0, 59);
    QTest::newRow("east offset") << "Wed, 02 Dec 2026 18:00:59 +0130" << Utc(2026, 12, 2, 16, 30, 59);
    QTest::newRow("west offset") << "Wed, 02 Dec 2026 18:00:59 -0500" << Utc(2026, 12, 2, 23, 0, 59);
    QTest::newRow("month letter case") << "Mon, 01 jAN 2024 00:00:00 GMT" << Utc(2024, 1, 1, 0, 0, 0);
    QTest::newRow("single-digit day") << "Sun, 1 Sep 2024 23:59:59 GMT" << Utc(2024, 9, 1, 23, 59, 59);
    QTest::newRow("leap day") << "Thu, 29 Feb 2024 12:00:00 GMT" << Utc(2024, 2, 29, 12, 0, 0);
    QTest::newRow("unknown zone") << "Wed, 02 Dec 2026 18:00:59 CET" << QDateTime();
    QTest::newRow("bad offset") << "Wed, 02 Dec 2026 18:00:59 +2500" << QDateTime();
    QTest::newRow("too few fields") << "02 Dec 2026 18:00:59" << QDateTime();
    QTest::newRow("time without seconds") << "Wed, 02 Dec 2026 18:00 GMT" << QDateTime();
    QTest::newRow("hour 24") << "Wed, 02 Dec 2026 24:00:00 GMT" << QDateTime();
    QTest::newRow("day 31 of November") << "Mon, 31 Nov 2026 10:00:00 GMT" << QDateTime();
    QTest::newRow("year unreadable") << "Wed, 02 Dec 2x26 18:00:59 GMT" << QDateTime();
    QTest::newRow("year of five digits") << "Wed, 02 Dec 20260 18:00:59 GMT" << QDateTime();
    QTest::newRow("letters for numbers") << "Wed, xx Dec 2026 18:00:59 GMT" << QDateTime();
    QTest::newRow("ISO form") << "2026-12-02T18:00:59Z" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
  }

  void dates() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime actual = WebDAVListing::ParseDate(text);
    QCOMPARE(actual.isValid(), expected.isValid());
    if (!expected.isValid()) return;
    QCOMPARE(actual.toUTC(), expected);
    // Handed out in the computer's zone, as every other date the program shows.
    QCOMPARE(actual.date(), expected.toLocalTime().date());
    QCOMPARE(actual.time(), expected.toLocalTime().time());
  }

  void unknownMonthIsJanuaryAndLogged() {
    ScopedLog log;
    QCOMPARE(WebDAVListing::ParseDate(u"Wed, 02 Foo 2026 18:00:59 GMT").toUTC(), Utc(2026, 1, 2, 18, 0, 59));
    QCOMPARE(log.lines, QStringList{QStringLiteral("Unknown month abbreviation Foo")});
  }

  void readsByNamespaceWhateverThePrefixes_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("controller's server") << kApacheReply << "/sdcard/";
    QTest::newRow("other server") << kOtherServerReply << "/sdcard/";
    QTest::newRow("prefix letter case") << kApacheReply << "/SDCARD/";
  }

  void readsByNamespaceWhateverThePrefixes() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, prefix);
    const auto entries = WebDAVListing::Parse(reply, prefix);
    QVERIFY(entries);
    QCOMPARE(entries->size(), 2);
    const WebDAVListing::Entry& folder = entries->at(0);
    QCOMPARE(folder.path, QStringLiteral("cues/"));
    QCOMPARE(folder.modified.toUTC(), Utc(2026, 12, 15, 9, 5, 7));
    // A size in another namespace is not the DAV property.
    QCOMPARE(folder.size, 0);
    QVERIFY(folder.isDirectory);
    const WebDAVListing::Entry& file = entries->at(1);
    QCOMPARE(file.path, QStringLiteral("cues/1 a.cue"));
    QCOMPARE(file.modified.toUTC(), Utc(2026, 12, 2, 18, 0, 59));
    QCOMPARE(file.size, 24576);
    QVERIFY(!file.isDirectory);
  }

  void prefixIsCutOff() {
    const QByteArray reply =
        Multistatus(Response("/sdcard/shows/a/", kDate) + Response("/sdcard/shows/a/x%2By%25.cfg", kDate));
    const auto entries = WebDAVListing::Parse(reply, QStringLiteral("/sdcard/shows/"));
    QVERIFY(entries);
    QCOMPARE(entries->size(), 2);
    QCOMPARE(entries->at(0).path, QStringLiteral("a/"));
    QCOMPARE(entries->at(1).path, QStringLiteral("a/x+y%.cfg"));
  }

  void entries_data() {
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("isDirectory");
    QTest::addColumn<bool>("dated");
    QTest::newRow("empty size and type") << Response("/sdcard/a", kDate + "<D:getcontentlength/><D:resourcetype/>")
                                         << true << "a" << qint64(0) << false << true;
    QTest::newRow("size with blanks") << Response("/sdcard/a", kDate + "<D:getcontentlength> 12 </D:getcontentlength>")
                                      << true << "a" << qint64(12) << false << true;
    QTest::newRow("size not a number") << Response("/sdcard/a", kDate + "<D:getcontentlength>abc</D:getcontentlength>")
                                       << true << "a" << qint64(0) << false << true;
    QTest::newRow("negative size") << Response("/sdcard/a", kDate + "<D:getcontentlength>-5</D:getcontentlength>")
                                   << true << "a" << qint64(0) << false << true;
    QTest::newRow("resource type of another kind")
        << Response("/sdcard/a", kDate + "<D:resourcetype><D:principal/></D:resourcetype>") << true << "a" << qint64(0)
        << false << true;
    QTest::newRow("no properties") << QByteArray("<D:response><D:href>/sdcard/a</D:href></D:response>") << true << "a"
                                   << qint64(0) << false << false;
    QTest::newRow("no href") << QByteArray("<D:response><D:propstat><D:prop>" + kDate +
                                           "</D:prop></D:propstat></D:response>")
                             << false << "" << qint64(0) << false << false;
    QTest::newRow("outside the folder") << Response("/etc/passwd", kDate) << false << "" << qint64(0) << false << false;
    QTest::newRow("later href wins")
        << QByteArray("<D:response><D:href>/sdcard/a</D:href><D:href>/sdcard/b</D:href></D:response>") << true << "b"
        << qint64(0) << false << false;
    QTest::newRow("huge size") << Response("/sdcard/a",
                                           kDate + "<D:getcontentlength>99999999999999999999999</D:getcontentlength>")
                               << true << "a" << std::numeric_limits<qint64>::max() << false << true;
  }

  void entries() {
    QFETCH(QByteArray, response);
    QFETCH(bool, delivered);
    QFETCH(QString, path);
    QFETCH(qint64, size);
    QFETCH(bool, isDirectory);
    QFETCH(bool, dated);
    ScopedLog log;
    const auto entries = WebDAVListing::Parse(Multistatus(response), QStringLiteral("/sdcard/"));
    QVERIFY(entries);
    QCOMPARE(entries->size(), delivered ? 1 : 0);
    if (!delivered) {
      QCOMPARE(log.lines.size(), 1);
      return;
    }
    QCOMPARE(entries->at(0).path, path);
    QCOMPARE(entries->at(0).size, size);
    QCOMPARE(entries->at(0).isDirectory, isDirectory);
    QCOMPARE(entries->at(0).modified.isValid(), dated);
  }

  // The listed folder's own entry, and the prefix's, are no entries of the listing; a server
  // sends them with every listing, so they are left out without a word.
  void folderItselfIsNoEntry_data() {
    QTest::addColumn<QByteArray>("href");
    QTest::addColumn<QString>("folder");
    QTest::newRow("prefix, dated") << QByteArray("/sdcard/") << "";
    QTest::newRow("prefix while listing a folder") << QByteArray("/sdcard/") << "cues/";
    QTest::newRow("folder") << QByteArray("/sdcard/cues/") << "cues/";
    QTest::newRow("folder without its final slash") << QByteArray("/sdcard/cues") << "cues/";
    QTest::newRow("folder in other letter case") << QByteArray("/sdcard/CUES/") << "cues/";
    QTest::newRow("folder as a full URL") << QByteArray("http://10.0.0.5/sdcard/cues/") << "cues";
  }

  void folderItselfIsNoEntry() {
    QFETCH(QByteArray, href);
    QFETCH(QString, folder);
    ScopedLog log;
    const QByteArray reply = Multistatus(Response(href, kDate + "<D:resourcetype><D:collection/></D:resourcetype>") +
                                         Response("/sdcard/cues/1.cue", kDate));
    const auto entries = WebDAVListing::Parse(reply, QStringLiteral("/sdcard/"), folder);
    QVERIFY(entries);
    QCOMPARE(entries->size(), 1);
    QCOMPARE(entries->at(0).path, QStringLiteral("cues/1.cue"));
    QVERIFY(log.lines.isEmpty());
  }

  // Entities would let a small reply expand into gigabytes on the user interface thread: a
  // listing that declares a DTD is refused before any entity is expanded.
  void entityAmplificationIsRefused() {
    QByteArray reply = "<?xml version=\"1.0\"?><!DOCTYPE D:multistatus [<!ENTITY e \"" + QByteArray(1000, 'x') +
                       "\">]><D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/sdcard/";
    while (reply.size() < 300 * 1024) reply += "&e;";
    reply += "</D:href></D:response></D:multistatus>";
    const PeakMemory memory;
    QVERIFY(!WebDAVListing::Parse(reply, QStringLiteral("/sdcard/")));
    QVERIFY2(memory.GrowthBytes() < 8 * 1024 * 1024, qPrintable(QString::number(memory.GrowthBytes())));
  }

  void notAListing_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not XML") << QByteArray("<html><body>Hello</body>");
    QTest::newRow("cut short") << kApacheReply.left(kApacheReply.size() / 2);
    QTest::newRow("other root") << QByteArray("<D:error xmlns:D=\"DAV:\"/>");
    QTest::newRow("multistatus of another namespace") << QByteArray("<D:multistatus xmlns:D=\"urn:x\"/>");
    QTest::newRow("undeclared prefix") << QByteArray("<D:multistatus/>");
    QTest::newRow("two roots") << QByteArray("<D:multistatus xmlns:D=\"DAV:\"/><D:multistatus xmlns:D=\"DAV:\"/>");
    QTest::newRow("unknown entity") << QByteArray("<D:multistatus xmlns:D=\"DAV:\">&bogus;</D:multistatus>");
    QTest::newRow("DTD with an entity") << QByteArray(
        "<!DOCTYPE m [<!ENTITY a \"x\">]><D:multistatus xmlns:D=\"DAV:\"/>");
    QTest::newRow("DTD without entities") << QByteArray("<!DOCTYPE m><D:multistatus xmlns:D=\"DAV:\"/>");
    QTest::newRow("external DTD") << QByteArray(
        "<!DOCTYPE m SYSTEM \"http://x/m.dtd\"><D:multistatus xmlns:D=\"DAV:\"/>");
  }

  void notAListing() {
    QFETCH(QByteArray, body);
    QVERIFY(!WebDAVListing::Parse(body, QStringLiteral("/sdcard/")));
  }

  // Read one response at a time, a listing gives what it gives read at once; a reply that breaks
  // after good responses fails, however much of it was read before.
  void readAPieceAtATime() {
    WebDAVListing::Reader reader(kApacheReply, QStringLiteral("/sdcard/"));
    QCOMPARE(reader.Read(1), WebDAVListing::Reader::Status::More);
    QList<WebDAVListing::Entry> entries = reader.TakeEntries();
    QCOMPARE(entries.size(), 1);
    while (reader.Read(1) == WebDAVListing::Reader::Status::More) {
    }
    QCOMPARE(reader.status(), WebDAVListing::Reader::Status::Done);
    entries += reader.TakeEntries();
    const auto whole = WebDAVListing::Parse(kApacheReply, QStringLiteral("/sdcard/"));
    QVERIFY(whole);
    QCOMPARE(entries.size(), whole->size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
      QCOMPARE(entries.at(i).path, whole->at(i).path);
      QCOMPARE(entries.at(i).modified, whole->at(i).modified);
      QCOMPARE(entries.at(i).size, whole->at(i).size);
      QCOMPARE(entries.at(i).isDirectory, whole->at(i).isDirectory);
    }

    const QByteArray broken = kApacheReply.left(kApacheReply.lastIndexOf("</")) + "</D:other>";
    WebDAVListing::Reader brokenReader(broken, QStringLiteral("/sdcard/"));
    QCOMPARE(brokenReader.Read(1), WebDAVListing::Reader::Status::More);
    QCOMPARE(brokenReader.Read(1000), WebDAVListing::Reader::Status::Failed);
    QCOMPARE(brokenReader.Read(1), WebDAVListing::Reader::Status::Failed);
  }

  // A reply read as it arrives, in pieces of any size, gives what it gives read whole; one that
  // breaks fails once the break has arrived.
  void readAsItArrives() {
    const auto whole = WebDAVListing::Parse(kApacheReply, QStringLiteral("/sdcard/"));
    QVERIFY(whole);
    for (qsizetype size : {qsizetype(1), qsizetype(5), qsizetype(97), qsizetype(4096)}) {
      WebDAVListing::Reader reader(QStringLiteral("/sdcard/"), QString());
      QCOMPARE(reader.status(), WebDAVListing::Reader::Status::NeedMore);
      QList<WebDAVListing::Entry> entries;
      for (qsizetype at = 0; at < kApacheReply.size(); at += size) {
        reader.Append(QByteArrayView(kApacheReply).sliced(at, std::min(size, kApacheReply.size() - at)),
                      at + size >= kApacheReply.size());
        while (reader.Read(1) == WebDAVListing::Reader::Status::More) {
        }
        QVERIFY(reader.status() != WebDAVListing::Reader::Status::Failed);
        entries += reader.TakeEntries();
      }
      QCOMPARE(reader.status(), WebDAVListing::Reader::Status::Done);
      QCOMPARE(entries.size(), whole->size());
      for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries.at(i).path, whole->at(i).path);
        QCOMPARE(entries.at(i).modified, whole->at(i).modified);
        QCOMPARE(entries.at(i).size, whole->at(i).size);
        QCOMPARE(entries.at(i).isDirectory, whole->at(i).isDirectory);
      }
    }
    const QByteArray broken = kApacheReply.left(kApacheReply.lastIndexOf("</")) + "</D:other>";
    WebDAVListing::Reader reader(QStringLiteral("/sdcard/"), QString());
    reader.Append(QByteArrayView(broken).first(broken.size() / 2), false);
    while (reader.Read(1) == WebDAVListing::Reader::Status::More) {
    }
    QCOMPARE(reader.status(), WebDAVListing::Reader::Status::NeedMore);
    reader.Append(QByteArrayView(broken).sliced(broken.size() / 2), true);
    QCOMPARE(reader.Read(1000), WebDAVListing::Reader::Status::Failed);
    // Cut short: the end never comes.
    WebDAVListing::Reader cut(QStringLiteral("/sdcard/"), QString());
    cut.Append(QByteArrayView(kApacheReply).first(kApacheReply.size() / 2), true);
    QCOMPARE(cut.Read(1000), WebDAVListing::Reader::Status::Failed);
  }

  // A listing is bounded by its entries, whatever its bytes: a project's worth is read whole,
  // one entry more is refused as too long; a response, or what stands between two, longer than
  // its bound is refused as it arrives, before the rest of it is handed over; an entry whose path
  // no project holds is left out. The reply comes in pieces, as from the connection.
  void boundsOfAListing_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("error");
    QTest::addColumn<qsizetype>("entries");
    // Handed over at most this many bytes before the refusal.
    QTest::addColumn<qint64>("handedAtMost");
    const auto files = [](qsizetype count, bool withHref) {
      QByteArray responses = Response("/sdcard/cues/", "<D:resourcetype><D:collection/></D:resourcetype>");
      responses.reserve(count * 140);
      for (qsizetype n = 1; n <= count; ++n)
        responses += withHref ? Response("/sdcard/cues/" + QByteArray::number(n) + ".cue", kDate)
                              : "<D:response><D:propstat><D:prop>" + kDate + "</D:prop></D:propstat></D:response>";
      return Multistatus(responses);
    };
    const qint64 anyLength = std::numeric_limits<qint64>::max();
    const QByteArray bound = files(WebDAVListing::kMostEntries, true);
    QTest::newRow("a project's worth") << bound << qint64(0) << WebDAVListing::kMostEntries << anyLength;
    const QByteArray past = files(WebDAVListing::kMostEntries + 1, true);
    QTest::newRow("one entry more") << past << ListenerErrors::kListingTooLong << qsizetype(0) << anyLength;
    QTest::newRow("responses without href count too")
        << files(WebDAVListing::kMostEntries + 1, false) << ListenerErrors::kListingTooLong << qsizetype(0) << anyLength;
    const QByteArray one = Response("/sdcard/cues/1.cue", kDate);
    const QByteArray endless = QByteArray(4 << 20, 'x');
    const qint64 stop = WebDAVListing::kMostResponseBytes + kPieceBytes;
    QTest::newRow("a long property")
        << Multistatus(one + Response("/sdcard/cues/2.cue", "<D:displayname>" + endless + "</D:displayname>"))
        << ListenerErrors::kTooLarge << qsizetype(0) << 2 * stop;
    QTest::newRow("an href without end")
        << Multistatus(one + "<D:response><D:href>/sdcard/cues/" + endless + ".cue</D:href></D:response>")
        << ListenerErrors::kTooLarge << qsizetype(0) << 2 * stop;
    QTest::newRow("space between responses")
        << Multistatus(one + QByteArray(4 << 20, ' ') + one) << ListenerErrors::kTooLarge << qsizetype(0) << 2 * stop;
    QTest::newRow("a comment between responses")
        << Multistatus(one + "<!--" + endless + "-->" + one) << ListenerErrors::kTooLarge << qsizetype(0) << 2 * stop;
    // A path ("cues/" and the name) is held to the bound in UTF-8 bytes, a folder's final "/"
    // aside; one longer fails the listing, which would not be whole without it.
    const qsizetype room = ProjectBounds::kMaxNameBytes - 5;
    const auto withName = [&](const QByteArray& name) {
      return Multistatus(one + Response("/sdcard/cues/" + name.toPercentEncoding("/"), kDate));
    };
    QTest::newRow("a path at the bound") << withName(QByteArray(room, 'n')) << qint64(0) << qsizetype(2) << anyLength;
    QTest::newRow("a folder's path at the bound")
        << withName(QByteArray(room, 'n') + '/') << qint64(0) << qsizetype(2) << anyLength;
    QTest::newRow("a path past the bound")
        << withName(QByteArray(room + 1, 'n')) << ListenerErrors::kListingNameTooLong << qsizetype(0) << anyLength;
    // Three bytes a letter: within the bound in letters, past it in bytes.
    const QByteArray wide = QStringLiteral("\u20ac").repeated(room / 3 + 1).toUtf8();
    QTest::newRow("a path past the bound in bytes")
        << withName(wide) << ListenerErrors::kListingNameTooLong << qsizetype(0) << anyLength;
    QTest::newRow("a path within the bound in bytes")
        << withName(wide.left(wide.size() - 3)) << qint64(0) << qsizetype(2) << anyLength;
  }
  void boundsOfAListing() {
    QFETCH(QByteArray, reply);
    QFETCH(qint64, error);
    QFETCH(qsizetype, entries);
    QFETCH(qint64, handedAtMost);
    const ScopedLog log;
    WebDAVListing::Reader reader(QStringLiteral("/sdcard/"), QStringLiteral("cues/"));
    qsizetype listed = 0;
    qint64 handed = 0;
    while (reader.status() == WebDAVListing::Reader::Status::NeedMore && handed < reply.size()) {
      const qsizetype size = std::min<qsizetype>(kPieceBytes, reply.size() - handed);
      reader.Append(QByteArrayView(reply).sliced(handed, size), handed + size == reply.size());
      handed += size;
      while (reader.Read(64) == WebDAVListing::Reader::Status::More) {
      }
      listed += reader.TakeEntries().size();
    }
    if (error == 0) {
      QVERIFY2(reader.status() == WebDAVListing::Reader::Status::Done, qPrintable(QString::number(reader.error())));
      QCOMPARE(listed, entries);
      return;
    }
    QCOMPARE(reader.status(), WebDAVListing::Reader::Status::Failed);
    QCOMPARE(reader.error(), error);
    QVERIFY2(handed <= handedAtMost, qPrintable(QString::number(handed)));
  }

  // However a reply is cut into pieces, reading it as it arrives gives what reading it whole
  // gives: the same entries, or the same refusal, and a response longer than its bound is
  // refused whatever fills it (a long property, a comment, space inside its end tag, space before
  // it). Responses about their bound are cut into pieces of a byte, 61 bytes and the
  // connection's own size.
  void splitsAgreeWithTheWhole_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qsizetype>("piece");
    QTest::addColumn<qint64>("error");
    const QByteArray one = Response("/sdcard/cues/1.cue", kDate);
    const QByteArray head = Multistatus(one).chopped(QByteArrayLiteral("</D:multistatus>").size());
    // A second response of exactly `length` bytes, with what stands between it and the first.
    const auto filled = [&](qsizetype length, const char* form) -> QByteArray {
      const QByteArray bare = Response("/sdcard/cues/2.cue", kDate);
      const QByteArrayView kind(form);
      QByteArray second;
      if (kind == "property") {
        const QByteArray open = "<D:displayname>", close = "</D:displayname>";
        const qsizetype fill = length - bare.size() - open.size() - close.size();
        second = Response("/sdcard/cues/2.cue", kDate + open + QByteArray(fill, 'x') + close);
      } else if (kind == "comment") {
        const qsizetype fill = length - bare.size() - 7;
        second = bare.chopped(13) + "<!--" + QByteArray(fill, 'c') + "-->" + bare.right(13);
      } else if (kind == "end tag") {
        second = bare.chopped(1) + QByteArray(length - bare.size(), ' ') + '>';
      } else {
        second = QByteArray(length - bare.size(), ' ') + bare;
      }
      return head + second + "</D:multistatus>";
    };
    const qsizetype bound = WebDAVListing::kMostResponseBytes;
    for (const char* form : {"property", "comment", "end tag", "space before"}) {
      for (const qsizetype length : {bound - 200, bound - 1, bound, bound + 1, bound + 200}) {
        for (const qsizetype piece : {qsizetype(1), qsizetype(61), kPieceBytes}) {
          QTest::addRow("%s, %lld bytes, pieces of %lld", form, static_cast<long long>(length),
                        static_cast<long long>(piece))
              << filled(length, form) << piece << (length > bound ? ListenerErrors::kTooLarge : qint64(0));
        }
      }
    }
  }
  void splitsAgreeWithTheWhole() {
    QFETCH(QByteArray, reply);
    QFETCH(qsizetype, piece);
    QFETCH(qint64, error);
    const ScopedLog log;
    WebDAVListing::Reader whole(reply, QStringLiteral("/sdcard/"), QStringLiteral("cues/"));
    while (whole.Read(1) == WebDAVListing::Reader::Status::More) {
    }
    QCOMPARE(whole.error(), error);
    QCOMPARE(whole.status(), error ? WebDAVListing::Reader::Status::Failed : WebDAVListing::Reader::Status::Done);
    WebDAVListing::Reader arriving(QStringLiteral("/sdcard/"), QStringLiteral("cues/"));
    QList<WebDAVListing::Entry> entries;
    for (qsizetype at = 0; at < reply.size() && arriving.status() == WebDAVListing::Reader::Status::NeedMore;
         at += piece) {
      const qsizetype size = std::min(piece, reply.size() - at);
      arriving.Append(QByteArrayView(reply).sliced(at, size), at + size == reply.size());
      while (arriving.Read(1) == WebDAVListing::Reader::Status::More) {
      }
      entries += arriving.TakeEntries();
    }
    QCOMPARE(arriving.status(), whole.status());
    QCOMPARE(arriving.error(), whole.error());
    const QList<WebDAVListing::Entry> wholeEntries = whole.TakeEntries();
    QCOMPARE(entries.size(), wholeEntries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) QCOMPARE(entries.at(i).path, wholeEntries.at(i).path);
  }

  void emptyListing() {
    const auto entries = WebDAVListing::Parse("<D:multistatus xmlns:D=\"DAV:\"/>", QStringLiteral("/sdcard/"));
    QVERIFY(entries);
    QVERIFY(entries->isEmpty());
  }
};
VS_TEST(WebDAVListingTest)

#include "WebDAVListing_test.moc"
