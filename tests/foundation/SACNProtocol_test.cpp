#include <QTest>
#include <QtEndian>
#include <algorithm>

#include "HexBytes.h"
#include "SACNProtocol.h"
#include "TestRegistry.h"

namespace {
// A data packet as E1.31 puts it on the wire, every field holding a value of its own.
QByteArray WirePacket() {
  QByteArray p(638, '\0');
  auto put16 = [&p](int offset, quint16 v) { qToBigEndian(v, p.data() + offset); };
  auto put32 = [&p](int offset, quint32 v) { qToBigEndian(v, p.data() + offset); };
  put16(0, 0x0010);
  put16(2, 0x0000);
  p.replace(4, 12, QByteArray("ASC-E1.17\0\0\0", 12));
  put16(16, 0x726E);
  put32(18, 0x00000004);
  for (int i = 0; i < 16; ++i) p[22 + i] = static_cast<char>(0xC0 + i);
  put16(38, 0x7258);
  put32(40, 0x00000002);
  p.replace(44, 14, QByteArray("Stage Left \xE2\x9C\x93", 14));
  p[108] = char(100);
  p[109] = char(0x12);
  p[110] = char(0x34);
  p[111] = char(0xC8);
  p[112] = char(0x40);
  put16(113, 0x0001);
  put16(115, 0x720B);
  p[117] = char(0x02);
  p[118] = char(0xA1);
  put16(119, 0x0000);
  put16(121, 0x0001);
  put16(123, 0x0201);
  p[125] = char(0x00);
  for (int i = 0; i < 512; ++i) p[126 + i] = static_cast<char>(i * 7);
  return p;
}
}  // namespace

class SACNPacketTest : public QObject {
  Q_OBJECT
 private slots:
  void networkOrderAssignment() {
    const QByteArray wire = WirePacket();
    SACNProtocol::SACNPacket packet;
    packet.SetStringValue(false, wire);
    QCOMPARE(packet.preambleSize(), quint16(0x0010));
    QCOMPARE(packet.postambleSize(), quint16(0));
    QCOMPARE(packet.acnPacketIdentifier(), QByteArray("ASC-E1.17\0\0\0", 12));
    QCOMPARE(packet.rootFlagsAndLength(), quint16(0x726E));
    QCOMPARE(packet.rootVector(), quint32(4));
    QCOMPARE(packet.cid(), wire.mid(22, 16));
    QCOMPARE(packet.framingFlagsAndLength(), quint16(0x7258));
    QCOMPARE(packet.framingVector(), quint32(2));
    QCOMPARE(packet.sourceName(), QStringLiteral("Stage Left \u2713"));
    QCOMPARE(packet.priority(), quint8(100));
    QCOMPARE(packet.synchronizationAddress(), Hex("1234"));
    QCOMPARE(packet.sequenceNumber(), quint8(0xC8));
    QCOMPARE(packet.options(), quint8(0x40));
    QCOMPARE(packet.universe(), quint16(1));
    QCOMPARE(packet.dmpFlagsAndLength(), quint16(0x720B));
    QCOMPARE(packet.dmpVector(), quint8(2));
    QCOMPARE(packet.addressTypeAndDataType(), quint8(0xA1));
    QCOMPARE(packet.firstPropertyAddress(), quint16(0));
    QCOMPARE(packet.addressIncrement(), quint16(1));
    QCOMPARE(packet.propertyValueCount(), quint16(0x0201));
    QCOMPARE(packet.startCode(), quint8(0));
    QCOMPARE(packet.data(), wire.mid(126, 512));
  }

  // The record as assigned with the flag true holds the bytes as copied; swapping it then gives
  // the numbers of a network-order assignment, and a second swap restores it.
  void endianSwap() {
    const QByteArray wire = WirePacket();
    SACNProtocol::SACNPacket packet;
    packet.SetStringValue(true, wire);
    QCOMPARE(packet.universe(), qFromUnaligned<quint16>(wire.constData() + 113));
    QCOMPARE(packet.rootVector(), qFromUnaligned<quint32>(wire.constData() + 18));
    packet.EndianSwap();
    QCOMPARE(packet.universe(), quint16(1));
    QCOMPARE(packet.rootVector(), quint32(4));
    QCOMPARE(packet.propertyValueCount(), quint16(0x0201));
    QCOMPARE(packet.synchronizationAddress(), Hex("1234"));
    QCOMPARE(packet.data(), wire.mid(126, 512));
    packet.EndianSwap();
    QCOMPARE(packet.universe(), qFromUnaligned<quint16>(wire.constData() + 113));
    QCOMPARE(packet.framingVector(), qFromUnaligned<quint32>(wire.constData() + 40));
    QCOMPARE(packet.cid(), wire.mid(22, 16));
  }

  void copiesKeepTheRecord() {
    SACNProtocol::SACNPacket packet;
    packet.SetStringValue(false, WirePacket());
    const SACNProtocol::SACNPacket last = packet;
    packet.SetStringValue(false, QByteArray());
    QCOMPARE(last.priority(), quint8(100));
    QCOMPARE(last.universe(), quint16(1));
    QCOMPARE(packet.priority(), quint8(0));
  }

  void shortAndLongDatagrams_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << 0;
    QTest::newRow("up to the universe") << 115;
    QTest::newRow("half the slots") << 126 + 256;
    QTest::newRow("whole") << 638;
    QTest::newRow("longer than a packet") << 2000;
  }
  void shortAndLongDatagrams() {
    QFETCH(int, length);
    QByteArray wire = WirePacket();
    wire.append(QByteArray(2000, '\x77'));
    SACNProtocol::SACNPacket packet;
    packet.SetStringValue(true, QByteArray(638, '\x55'));
    packet.SetStringValue(false, wire.left(length));
    QCOMPARE(packet.universe(), quint16(length >= 115 ? 1 : 0));
    QCOMPARE(packet.sequenceNumber(), quint8(length >= 112 ? 0xC8 : 0));
    const int slotCount = std::clamp(length - 126, 0, 512);
    QCOMPARE(packet.data(), wire.mid(126, slotCount) + QByteArray(512 - slotCount, '\0'));
  }

  void sourceName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << QByteArray("Console") << QStringLiteral("Console");
    QTest::newRow("all 64 bytes") << QByteArray(64, 'n') << QString(64, u'n');
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("text after a NUL") << QByteArray("A\0B", 3) << QStringLiteral("A");
  }
  void sourceName() {
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);
    QByteArray wire = WirePacket();
    wire.replace(44, 64, name.leftJustified(64, '\0'));
    wire[108] = char(0xEE);  // the byte after the name is no part of it
    SACNProtocol::SACNPacket packet;
    packet.SetStringValue(false, wire);
    QCOMPARE(packet.sourceName(), expected);
  }
};
VS_TEST(SACNPacketTest)

#include "SACNProtocol_test.moc"
