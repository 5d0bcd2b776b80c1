#include <QTest>

#include "RecordStreamInfo.h"
#include "TestRegistry.h"

namespace {
QByteArray Record(qint64 state, quint32 elapsed, const char* magic = "VS", qint16 version = 1) {
  QByteArray bytes(16, '\0');
  bytes[0] = magic[0];
  bytes[1] = magic[1];
  bytes[2] = char(version & 0xFF);
  bytes[3] = char((version >> 8) & 0xFF);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = char((elapsed >> (8 * i)) & 0xFF);
  // Bytes the program does not read, set so that a reader taking them is seen.
  bytes[8] = bytes[9] = char(0x7F);
  bytes[12] = char(state);
  bytes[13] = bytes[14] = bytes[15] = char(0x55);
  return bytes;
}
}  // namespace

class RecordStreamInfoTest : public QObject {
  Q_OBJECT
 private slots:
  // Every state of the status record and what the Stream page shows for it.
  void states_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QColor>("backlight");
    const auto light = [](float hue) { return QColor::fromHsvF(hue, 0.4f, 1.0f); };
    QTest::newRow("ready") << Record(0, 400) << "Ready to Record"
                           << " Record"
                           << "Stream_Record"
                           << "00:00:10.00" << QColor();
    QTest::newRow("recording") << Record(1, 200) << "Recording"
                               << " Stop"
                               << "Stream_Stop"
                               << "00:00:05.00" << light(0.0f);
    QTest::newRow("waiting") << Record(2, 3620) << "Waiting for Trigger Channel"
                             << " Stop"
                             << "Stream_Stop"
                             << "00:01:30.50" << light(0.166f);
    QTest::newRow("card error") << Record(3, 40) << "Stopped Due To Error"
                                << " Reset"
                                << "Bullet_Warning"
                                << "Card Error" << light(0.083f);
    QTest::newRow("unknown state") << Record(7, 144000) << "Unknown Status (7)"
                                   << "?"
                                   << ""
                                   << "01:00:00.00" << light(0.833f);
  }
  void states() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    QFETCH(QString, icon);
    QFETCH(QString, display);
    QFETCH(QColor, backlight);
    const RecordStreamInfo info = RecordStreamInfo::Read(reply);
    QVERIFY(info.valid);
    QCOMPARE(StreamStatus::Caption(info.state, QString(), QString()), caption);
    QCOMPARE(StreamStatus::ButtonCaption(info.state), button);
    QCOMPARE(StreamStatus::ButtonIcon(info.state, true), icon);
    QCOMPARE(StreamStatus::DisplayText(info), display);
    QCOMPARE(StreamStatus::Backlight(info), backlight);
    // Written back, the record reads the same.
    QCOMPARE(RecordStreamInfo::Read(info.Bytes()).state, info.state);
    QCOMPARE(RecordStreamInfo::Read(info.Bytes()).elapsed, info.elapsed);
  }

  // A reply that is no status record is a communication error, never a status of zeros.
  void invalidReplies_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("15 bytes") << Record(1, 200).left(15);
    QTest::newRow("wrong magic") << Record(1, 200, "SV");
    QTest::newRow("version 2") << Record(1, 200, "VS", 2);
    QTest::newRow("error page") << QByteArray("<html>500 Internal Server Error</html>");
  }
  void invalidReplies() {
    QFETCH(QByteArray, reply);
    const RecordStreamInfo info = RecordStreamInfo::Read(reply);
    QVERIFY(!info.valid);
    QCOMPARE(StreamStatus::DisplayText(info), QStringLiteral("Com Error"));
    QCOMPARE(StreamStatus::Backlight(info), QColor::fromHsvF(0.083f, 0.4f, 1.0f));
  }

  // Longer replies are read from their first 16 bytes.
  void longerReply() {
    const RecordStreamInfo info = RecordStreamInfo::Read(Record(2, 81) + "trailing bytes");
    QVERIFY(info.valid);
    QCOMPARE(info.state, qint64(2));
    QCOMPARE(info.elapsed, quint32(81));
  }

  void readyCaptions_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("caption");
    QTest::newRow("neither") << ""
                             << ""
                             << "Ready to Record";
    QTest::newRow("trigger") << ""
                             << "12"
                             << "Ready to Record (Will wait for Channel 12)";
    QTest::newRow("length") << "30"
                            << ""
                            << "Ready to Record (Will stop after 30 seconds)";
    QTest::newRow("both") << "30"
                          << "12"
                          << "Ready (Wait for Channel 12, Stop after 30 seconds)";
  }
  void readyCaptions() {
    QFETCH(QString, length);
    QFETCH(QString, trigger);
    QFETCH(QString, caption);
    QCOMPARE(StreamStatus::Caption(0, length, trigger), caption);
    // Other states do not show the fields.
    QCOMPARE(StreamStatus::Caption(1, length, trigger), QStringLiteral("Recording"));
  }

  // The bar shows the part of the requested length recorded, unclamped; none without a length.
  void recordedFraction_data() {
    QTest::addColumn<quint32>("elapsed");
    QTest::addColumn<QString>("length");
    QTest::addColumn<float>("fraction");
    QTest::newRow("half of 10 s") << quint32(200) << "10" << 0.5f;
    QTest::newRow("beyond the length") << quint32(600) << "10" << 1.5f;
    QTest::newRow("start") << quint32(0) << "2.5" << 0.0f;
    QTest::newRow("no length") << quint32(200) << "" << -1.0f;
    QTest::newRow("zero length") << quint32(200) << "0" << -1.0f;
  }
  void recordedFraction() {
    QFETCH(quint32, elapsed);
    QFETCH(QString, length);
    QFETCH(float, fraction);
    QCOMPARE(StreamStatus::RecordedFraction(elapsed, length), fraction);
  }

  void disabledReadyIcon() { QCOMPARE(StreamStatus::ButtonIcon(0, false), QStringLiteral("Stream_Disabled")); }
};
VS_TEST(RecordStreamInfoTest)
#include "RecordStreamInfo_test.moc"
