// What the live web view reads of its page's messages and of the playbacks' live records, and
// which command lines it lets through.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "TestRegistry.h"
#include "transport/ListenerErrors.h"
#include "web/LiveWebMessages.h"

namespace {
QJsonValue LiveWebJSON(const char* text) {
  if (!*text) return QJsonValue();
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A PLAD record: number, state byte, mode, stack and name.
QByteArray LiveWebPlaybackRecord(quint8 number, quint8 state, quint8 mode, const QByteArray& stack,
                                 const QByteArray& name, qsizetype size = 192) {
  QByteArray record(192, '\0');
  record.replace(0, 4, "PLAD");
  record[7] = char(0xC0);  // the length, 192, big-endian in bytes 4 to 7
  record[8] = char(number);
  record[9] = char(state);
  record[10] = char(mode);
  record.replace(80, stack.size(), stack);
  record.replace(160, name.size(), name);
  record.resize(192);
  return record.left(size);
}
}  // namespace

class LiveWebMessagesTest : public QObject {
  Q_OBJECT
 private slots:
  void touchedValue_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("expected");  // -1: none
    QTest::newRow("boolean true") << R"({"value":true})" << 1;
    QTest::newRow("text") << R"({"value":"true"})" << 1;
    QTest::newRow("upper case") << R"({"value":"TRUE"})" << 1;
    QTest::newRow("boolean false") << R"({"value":false})" << 0;
    QTest::newRow("number") << R"({"value":1})" << 0;
    QTest::newRow("padded text") << R"({"value":" true"})" << 0;
    QTest::newRow("missing") << R"({"other":true})" << 0;
    QTest::newRow("no object") << "" << -1;
  }
  void touchedValue() {
    QFETCH(QString, argument);
    QFETCH(int, expected);
    const std::optional<bool> value = LiveWebMessages::TouchedValue(LiveWebJSON(qPrintable(argument)));
    QCOMPARE(value.has_value(), expected >= 0);
    if (value) QCOMPARE(int(*value), expected);
  }

  void saveResult_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<qint64>("expected");
    const qint64 unreadable = ListenerErrors::kProtocol;
    QTest::newRow("stored") << R"({"result":0})" << qint64(0);
    QTest::newRow("refused") << R"({"result":403})" << qint64(403);
    QTest::newRow("no answer") << R"({"result":110})" << qint64(110);
    QTest::newRow("the program's own") << R"({"result":10001})" << qint64(10001);
    QTest::newRow("negative") << R"({"result":-1})" << unreadable;
    QTest::newRow("fraction") << R"({"result":1.5})" << unreadable;
    QTest::newRow("beyond an int") << R"({"result":1e300})" << unreadable;
    QTest::newRow("text") << R"({"result":"0"})" << unreadable;
    QTest::newRow("missing") << R"({"other":0})" << unreadable;
    QTest::newRow("no object") << "" << unreadable;
  }
  // A save the page cannot say more of is never taken for a stored one.
  void saveResult() {
    QFETCH(QString, argument);
    QFETCH(qint64, expected);
    QCOMPARE(LiveWebMessages::SaveResult(LiveWebJSON(qPrintable(argument))), expected);
  }

  void watchedPlaybacks_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("in order") << R"({"playbacks":[3,1,2]})" << QList<qint64>{3, 1, 2};
    QTest::newRow("repeats once") << R"({"playbacks":[2,2,5]})" << QList<qint64>{2, 5};
    QTest::newRow("out of range") << R"({"playbacks":[0,-1,256,255,1e300]})" << QList<qint64>{255};
    QTest::newRow("not numbers") << R"({"playbacks":["1",1.5,null,{"a":1},4]})" << QList<qint64>{4};
    QTest::newRow("no list") << R"({"playbacks":7})" << QList<qint64>{};
    QTest::newRow("no object") << "" << QList<qint64>{};
  }
  void watchedPlaybacks() {
    QFETCH(QString, argument);
    QFETCH(QList<qint64>, expected);
    QCOMPARE(LiveWebMessages::WatchedPlaybacks(LiveWebJSON(qPrintable(argument))), expected);
  }

  void watchedPlaybacksAreBounded() {
    QJsonArray many;
    for (int i = 0; i < 3; ++i)
      for (int n = 1; n <= 255; ++n) many.append(n);
    QCOMPARE(LiveWebMessages::WatchedPlaybacks(QJsonObject{{"playbacks", many}}).size(),
             LiveWebMessages::kMostWatchedPlaybacks);
  }

  void playbackState() {
    const auto state = LiveWebMessages::PlaybackState(LiveWebPlaybackRecord(2, 0x01, 4, "Chase", "Spots \"A\""));
    QVERIFY(state);
    QCOMPARE(state->value("playback").toLongLong(), 2);
    QCOMPARE(state->value("stopped").toBool(), true);
    QCOMPARE(state->value("enabled").toBool(), true);
    QCOMPARE(state->value("mode").toLongLong(), 4);
    QCOMPARE(state->value("stack").toString(), QStringLiteral("Chase"));
    QCOMPARE(state->value("name").toString(), QStringLiteral("Spots \"A\""));
    const auto disabled = LiveWebMessages::PlaybackState(LiveWebPlaybackRecord(1, 0x20, 0, "", ""));
    QVERIFY(disabled);
    QCOMPARE(disabled->value("enabled").toBool(), false);
  }

  void playbackStateRefusesBrokenRecords_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("short") << LiveWebPlaybackRecord(1, 0, 0, "S", "N", 191);
    QTest::newRow("empty") << QByteArray();
    QByteArray other = LiveWebPlaybackRecord(1, 0, 0, "S", "N");
    other.replace(0, 4, "STAT");
    QTest::newRow("another record") << other;
    QTest::newRow("playback 0") << LiveWebPlaybackRecord(0, 0, 0, "S", "N");
  }
  void playbackStateRefusesBrokenRecords() {
    QFETCH(QByteArray, record);
    QVERIFY(!LiveWebMessages::PlaybackState(record));
  }

  void commandRefusal_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("sent");
    QTest::newRow("cue go") << "Playback 1 Cue 1 Go" << true;
    QTest::newRow("clear") << "Playback 2 Clear" << true;
    QTest::newRow("zone preset") << "Zone \"Front\" Preset 5 On" << true;
    QTest::newRow("open quote") << "Playback 1 Cue 1 Go \"" << false;
    QTest::newRow("quote in a name") << "Zone \"Fr\"ont\" Preset 5 On" << false;
    QTest::newRow("line feed") << "Playback 1 Clear\nPlayback 2 Clear" << false;
    QTest::newRow("carriage return") << "Playback 1 Clear\rLoad Show \"x\"" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("unknown words") << "Format Card Now" << false;
    QTest::newRow("too long") << QStringLiteral("Playback 1 Clear") + QString(2000, u' ') << false;
  }
  void commandRefusal() {
    QFETCH(QString, line);
    QFETCH(bool, sent);
    const QString refusal = LiveWebMessages::CommandRefusal(line);
    QVERIFY2(refusal.isEmpty() == sent, qPrintable(refusal));
  }
};

VS_TEST(LiveWebMessagesTest)
#include "LiveWebMessages_test.moc"
