#include <QTest>

#include "TestRegistry.h"
#include "firmware/TFTPPackets.h"

class TFTPPacketsTest : public QObject {
  Q_OBJECT

 private slots:
  void writeRequest() {
    const QByteArray packet = TFTPPackets::WriteRequest("firmware.bin");
    QCOMPARE(packet.size(), 21);
    QCOMPARE(packet, QByteArray("\x00\x02"
                                "firmware.bin"
                                "\x00"
                                "octet"
                                "\x00",
                                21));
  }

  void dataAndError() {
    QCOMPARE(TFTPPackets::Data(0x0102, "abc"), QByteArray("\x00\x03\x01\x02"
                                                          "abc",
                                                          7));
    QCOMPARE(TFTPPackets::Data(65535, QByteArray()), QByteArray("\x00\x03\xFF\xFF", 4));
    QCOMPARE(TFTPPackets::Error(5, "Unknown transfer ID"), QByteArray("\x00\x05\x00\x05"
                                                                      "Unknown transfer ID\x00",
                                                                      24));
  }

  // Blocks a file takes: every full block and one shorter (maybe empty) one that ends it.
  void blockCounts_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("blocks");
    QTest::newRow("empty") << qint64(0) << qint64(1);
    QTest::newRow("short") << qint64(1) << qint64(1);
    QTest::newRow("1500 bytes") << qint64(1500) << qint64(3);
    QTest::newRow("two full blocks and an empty one") << qint64(1024) << qint64(3);
    QTest::newRow("largest that fits") << qint64(65534) * 512 + 511 << qint64(65535);
    QTest::newRow("one byte more needs block 65536") << qint64(65535) * 512 << qint64(65536);
  }
  void blockCounts() {
    QFETCH(qint64, size);
    QFETCH(qint64, blocks);
    QCOMPARE(TFTPPackets::BlockCount(size), blocks);
  }

  void replies_data() {
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("opcode");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("ack") << QByteArray("\x00\x04\x00\x07", 4) << true << 4 << 7 << "";
    QTest::newRow("ack with trailing bytes") << QByteArray(
                                                    "\x00\x04\x12\x34"
                                                    "xyz",
                                                    7)
                                             << true << 4 << 0x1234 << "";
    QTest::newRow("error") << QByteArray(
                                  "\x00\x05\x00\x02"
                                  "Access violation\x00",
                                  21)
                           << true << 5 << 2 << "Access violation";
    QTest::newRow("error without its 0 byte") << QByteArray(
                                                     "\x00\x05\x00\x01"
                                                     "gone",
                                                     8)
                                              << true << 5 << 1 << "gone";
    QTest::newRow("error, bytes after the 0") << QByteArray(
                                                     "\x00\x05\x00\x03"
                                                     "full\x00"
                                                     "junk",
                                                     13)
                                              << true << 5 << 3 << "full";
    QTest::newRow("error, no text") << QByteArray("\x00\x05\x00\x00", 4) << true << 5 << 0 << "";
    QTest::newRow("error, bad UTF-8") << QByteArray("\x00\x05\x00\x00\xFF\xFE", 6) << true << 5 << 0
                                      << QString(2, QChar::ReplacementCharacter);
    QTest::newRow("another opcode") << QByteArray(
                                           "\x00\x03\x00\x01"
                                           "data",
                                           8)
                                    << true << 3 << 1 << "";
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << "";
    QTest::newRow("opcode only") << QByteArray("\x00\x04", 2) << false << 0 << 0 << "";
    QTest::newRow("three bytes") << QByteArray("\x00\x04\x00", 3) << false << 0 << 0 << "";
  }
  void replies() {
    QFETCH(QByteArray, datagram);
    QFETCH(bool, readable);
    QFETCH(int, opcode);
    QFETCH(int, number);
    QFETCH(QString, message);
    const std::optional<TFTPPackets::Reply> reply = TFTPPackets::Read(datagram);
    QCOMPARE(reply.has_value(), readable);
    if (!reply) return;
    QCOMPARE(int(reply->opcode), opcode);
    QCOMPARE(int(reply->number), number);
    QCOMPARE(reply->message, message);
  }
};
VS_TEST(TFTPPacketsTest)

#include "TFTPPackets_test.moc"
