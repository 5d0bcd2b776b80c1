// The words an error number stands for in a message: HTTP statuses with their names, the
// transports' own numbers, the platform's text of its numbers, and anything else as a number.
#include <QTest>
#include <cerrno>

#include "TestRegistry.h"
#include "transport/ListenerErrors.h"

class ListenerErrorsTest : public QObject {
  Q_OBJECT

 private slots:
  void reason_data() {
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named status") << qint64(403) << "HTTP status 403 (Forbidden)";
    QTest::newRow("server error") << qint64(500) << "HTTP status 500 (Internal Server Error)";
    QTest::newRow("status without a name") << qint64(599) << "HTTP status 599";
    QTest::newRow("no answer") << ListenerErrors::kNoAnswer << "no answer in time";
    QTest::newRow("cut short") << ListenerErrors::kCutShort << "the connection ended before the reply did";
    QTest::newRow("platform number") << qint64(ECONNREFUSED) << "Connection refused";
    QTest::newRow("no free connection") << ListenerErrors::kRequestNotAccepted
                                        << "the request could not start (no free connection)";
    QTest::newRow("more than a project holds")
        << ListenerErrors::kProjectFull << "a project file cannot hold it (more than 100000 files and folders)";
    QTest::newRow("a listing too long")
        << ListenerErrors::kListingTooLong
        << "the folder holds more than 100000 files and folders, more than a show can hold";
    QTest::newRow("a listed path too long")
        << ListenerErrors::kListingNameTooLong
        << "the folder holds a file or folder whose path is longer than 1024 bytes, more than a show can hold";
    QTest::newRow("a name taken") << ListenerErrors::kNameTaken << "a file or folder of that name is there already";
    QTest::newRow("a change not marked")
        << ListenerErrors::kUnmarked
        << "the project's working folder could not be marked as holding unsaved work, so nothing was written";
    QTest::newRow("an old file left unread")
        << ListenerErrors::kOldFileUnread << "its old file could not be read, so it was left where it is";
    QTest::newRow("an old file's read not answered")
        << ListenerErrors::kOldFileUnanswered
        << "the read of its old file was not answered in time, so the old file was left where it is";
    QTest::newRow("a name's check unlisted")
        << ListenerErrors::kNameUnread
        << "whether a file of that name is there could not be read, so nothing was sent";
    QTest::newRow("a folder where a file goes")
        << ListenerErrors::DiskError(EISDIR) << "a folder of that name is in the way";
    QTest::newRow("the disk's own number") << ListenerErrors::DiskError(ENOSPC) << "No space left on device";
    QTest::newRow("own number without a name") << ListenerErrors::kOwnFirst + 99 << "error 10099";
    QTest::newRow("negative") << qint64(-3) << "error -3";
  }
  void reason() {
    QFETCH(qint64, code);
    QTEST(ListenerErrors::Reason(code), "reason");
  }
};

VS_TEST(ListenerErrorsTest)
#include "ListenerErrors_test.moc"
