#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "LayoutMessages.h"
#include "StationCommands.h"
#include "TestRegistry.h"

namespace {
QJsonValue Object(const char* json) { return QJsonDocument::fromJson(json).object(); }
}  // namespace

class StationTextsTest : public QObject {
  Q_OBJECT
 private slots:
  // A button number as the layout page sends it, held to the numbers a record can have; one beyond
  // them is refused with a reason the page is told.
  void recordMember_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("number");  // 0: none
    QTest::addColumn<QString>("refusal");
    const QString beyond = QStringLiteral("Button %1 was not made: button numbers run from 1 to 99999999.");
    QTest::newRow("number") << QByteArray("{\"buttonID\":12}") << qint64(12) << QString();
    QTest::newRow("text") << QByteArray("{\"buttonID\":\"12\"}") << qint64(12) << QString();
    QTest::newRow("fraction dropped") << QByteArray("{\"buttonID\":12.9}") << qint64(12) << QString();
    QTest::newRow("text with a tail") << QByteArray("{\"buttonID\":\"7 up\"}") << qint64(7) << QString();
    QTest::newRow("zero") << QByteArray("{\"buttonID\":0}") << qint64(0) << QString();
    QTest::newRow("negative") << QByteArray("{\"buttonID\":-3}") << qint64(0) << QString();
    QTest::newRow("below one") << QByteArray("{\"buttonID\":0.5}") << qint64(0) << QString();
    QTest::newRow("no number") << QByteArray("{\"buttonID\":\"abc\"}") << qint64(0) << QString();
    QTest::newRow("absent") << QByteArray("{\"pageID\":3}") << qint64(0) << QString();
    QTest::newRow("boolean") << QByteArray("{\"buttonID\":true}") << qint64(0) << QString();
    QTest::newRow("largest") << QByteArray("{\"buttonID\":99999999}") << qint64(99999999) << QString();
    QTest::newRow("largest and a fraction") << QByteArray("{\"buttonID\":99999999.9}") << qint64(99999999)
                                            << QString();
    QTest::newRow("one past") << QByteArray("{\"buttonID\":100000000}") << qint64(0) << beyond.arg("100000000");
    QTest::newRow("text one past") << QByteArray("{\"buttonID\":\"100000000\"}") << qint64(0)
                                   << beyond.arg("100000000");
    QTest::newRow("beyond 64 bits") << QByteArray("{\"buttonID\":\"9223372036854775808\"}") << qint64(0)
                                    << beyond.arg("9223372036854775808");
    QTest::newRow("too large") << QByteArray("{\"buttonID\":1e300}") << qint64(0)
                               << beyond.arg(QString::number(1e300, 'g', 17));
  }
  void recordMember() {
    QFETCH(QByteArray, json);
    QFETCH(qint64, number);
    QFETCH(QString, refusal);
    const LayoutMessages::RecordNumber read =
        LayoutMessages::RecordMember(Object(json), QStringLiteral("buttonID"), QStringLiteral("made"));
    QCOMPARE(read.number.value_or(0), number);
    QCOMPARE(read.refusal, refusal);
  }

  // Any other number of a message, a failed request's code: every whole number from 1 that fits
  // 64 bits, the records' range no bound of it.
  void positiveMember_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("number");  // 0: none
    QTest::newRow("number") << QByteArray("{\"code\":403}") << qint64(403);
    QTest::newRow("text with a tail") << QByteArray("{\"code\":\"7 up\"}") << qint64(7);
    QTest::newRow("zero") << QByteArray("{\"code\":0}") << qint64(0);
    QTest::newRow("negative") << QByteArray("{\"code\":-3}") << qint64(0);
    QTest::newRow("no number") << QByteArray("{\"code\":\"abc\"}") << qint64(0);
    QTest::newRow("past the records' numbers") << QByteArray("{\"code\":100000000}") << qint64(100000000);
    QTest::newRow("largest") << QByteArray("{\"code\":\"9223372036854775000\"}") << qint64(9223372036854774784);
    QTest::newRow("beyond 64 bits") << QByteArray("{\"code\":\"9223372036854775808\"}") << qint64(0);
    QTest::newRow("too large") << QByteArray("{\"code\":1e300}") << qint64(0);
  }
  void positiveMember() {
    QFETCH(QByteArray, json);
    QFETCH(qint64, number);
    QCOMPARE(LayoutMessages::PositiveMember(Object(json), QStringLiteral("code")).value_or(0), number);
  }

  void noObject() {
    QVERIFY(!LayoutMessages::RecordMember(QJsonValue(12), QStringLiteral("buttonID"), QStringLiteral("made")).number);
    QVERIFY(!LayoutMessages::RecordMember(QJsonValue(), QStringLiteral("buttonID"), QStringLiteral("made")).number);
    QVERIFY(!LayoutMessages::PositiveMember(QJsonValue(12), QStringLiteral("code")));
    QVERIFY(!LayoutMessages::TouchedValue(QJsonValue()));
  }

  void touchedValue_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("touched");
    QTest::newRow("true") << QByteArray("{\"value\":true}") << true;
    QTest::newRow("text true") << QByteArray("{\"value\":\"true\"}") << true;
    QTest::newRow("false") << QByteArray("{\"value\":false}") << false;
    QTest::newRow("one") << QByteArray("{\"value\":1}") << false;
    QTest::newRow("text TRUE") << QByteArray("{\"value\":\"TRUE\"}") << false;
    QTest::newRow("absent") << QByteArray("{}") << false;
  }
  void touchedValue() {
    QFETCH(QByteArray, json);
    QFETCH(bool, touched);
    QCOMPARE(LayoutMessages::TouchedValue(Object(json)), touched);
  }

  // The page reads the object itself: integers, page 0 for a station without pages.
  void editLayout_data() {
    QTest::addColumn<qint64>("page");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("page 2") << qint64(2)
                            << QByteArray("{\"layoutHeight\":400,\"layoutScaleMode\":4,\"layoutWidth\":640,"
                                          "\"pageID\":2,\"stationID\":7}");
    QTest::newRow("no pages") << qint64(-1)
                              << QByteArray("{\"layoutHeight\":400,\"layoutScaleMode\":4,\"layoutWidth\":640,"
                                            "\"pageID\":0,\"stationID\":7}");
  }
  void editLayout() {
    QFETCH(qint64, page);
    QFETCH(QByteArray, json);
    QCOMPARE(QJsonDocument(LayoutMessages::EditLayout(7, page, 640, 400, 4)).toJson(QJsonDocument::Compact), json);
  }

  void loadPage() {
    QCOMPARE(StationCommands::LoadPage(7, 2), std::optional<QString>("Load Page 7.2"));
    // A station without pages has no page to name: nothing like "Load Page 7.-1" goes out.
    QVERIFY(!StationCommands::LoadPage(7, -1));
    QVERIFY(!StationCommands::LoadPage(7, 0));
  }

  void testLines_data() {
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<qint64>("station");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("press");
    QTest::newRow("button on a page") << qint64(0) << qint64(3) << qint64(2) << qint64(7) << "STATION 3 PAGE 2 BUTTON 7 PRESS";
    QTest::newRow("button without pages") << qint64(0) << qint64(3) << qint64(-1) << qint64(7) << "STATION 3 BUTTON 7 PRESS";
    QTest::newRow("button, page 0") << qint64(0) << qint64(3) << qint64(0) << qint64(7) << "STATION 3 BUTTON 7 PRESS";
    QTest::newRow("contact") << qint64(1) << qint64(3) << qint64(2) << qint64(4) << "STATION 3 CONTACT 4 PRESS";
    QTest::newRow("shared control") << qint64(2) << qint64(0) << qint64(0) << qint64(12) << "CONTROL 12 PRESS";
    QTest::newRow("other kind") << qint64(5) << qint64(0) << qint64(0) << qint64(12) << "";
  }
  void testLines() {
    QFETCH(qint64, kind);
    QFETCH(qint64, station);
    QFETCH(qint64, page);
    QFETCH(qint64, number);
    QFETCH(QString, press);
    QCOMPARE(StationCommands::TestLine(kind, station, page, number, true), press);
    QString release = press;
    release.replace(QStringLiteral(" PRESS"), QStringLiteral(" RELEASE"));
    QCOMPARE(StationCommands::TestLine(kind, station, page, number, false), release);
  }
};

VS_TEST(StationTextsTest)
#include "StationTexts_test.moc"
