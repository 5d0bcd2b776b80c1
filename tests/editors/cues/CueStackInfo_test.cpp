#include <QTest>

#include "CueStackInfo.h"
#include "TestRegistry.h"

using Pairs = QList<std::pair<quint32, quint32>>;

namespace {
// A record with the given pairs, as a controller sends it.
CueStackInfo Record(quint8 type, quint8 zonePlayback, const QList<std::pair<quint32, quint32>>& pairs) {
  CueStackInfo info;
  info.recordType = type;
  info.zonePlayback = zonePlayback;
  info.pairCount = quint16(pairs.size());
  for (qsizetype k = 0; k < pairs.size(); ++k) {
    info.data[2 * k] = pairs[k].first;
    info.data[2 * k + 1] = pairs[k].second;
  }
  return info;
}
}  // namespace

class CueStackInfoTest : public QObject {
  Q_OBJECT
 private slots:
  void readsTheLittleEndianRecord() {
    QByteArray bytes(280, '\0');
    bytes[0] = 'v';  // letter case of the magic does not matter
    bytes[1] = 's';
    bytes[20] = 1;
    bytes[21] = 4;
    bytes[22] = 2;  // two pairs, little-endian
    bytes[24] = char(0x96);  // 150
    bytes[28] = 3;
    bytes[32] = 0x01;
    bytes[33] = 0x02;  // 0x0201
    bytes[36] = 5;
    const std::optional<CueStackInfo> info = CueStackInfo::FromBytes(bytes);
    QVERIFY(info);
    QCOMPARE(info->recordType, quint8(1));
    QCOMPARE(info->zonePlayback, quint8(4));
    QCOMPARE(info->pairCount, quint16(2));
    QCOMPARE(info->data[0], quint32(150));
    QCOMPARE(info->data[1], quint32(3));
    QCOMPARE(info->data[2], quint32(0x0201));
    QCOMPARE(info->data[3], quint32(5));
    QCOMPARE(CueStackInfo::FromBytes(info->ToBytes())->ToBytes().mid(2), bytes.mid(2));
  }

  // Replies of another length, without the magic or with more pairs than the record holds are
  // refused whole; nothing beyond the 32 pairs is read.
  void refusesMalformedReplies_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    const QByteArray good = Record(0, 0, {{100, 1}}).ToBytes();
    QByteArray tooMany = good;
    tooMany[22] = 33;
    QByteArray farTooMany = good;
    farTooMany[22] = char(0xFF);
    farTooMany[23] = char(0xFF);
    QByteArray noMagic = good;
    noMagic[0] = 'X';
    QTest::newRow("short") << good.left(279) << "CSI reply of 279 bytes, not 280";
    QTest::newRow("long") << good + "x" << "CSI reply of 281 bytes, not 280";
    QTest::newRow("empty") << QByteArray() << "CSI reply of 0 bytes, not 280";
    QTest::newRow("html error page") << QByteArray("<html>404</html>").leftJustified(280, ' ') << "CSI Response Bad";
    QTest::newRow("no magic") << noMagic << "CSI Response Bad";
    QTest::newRow("33 pairs") << tooMany << "CSI reply counts 33 pairs";
    QTest::newRow("65535 pairs") << farTooMany << "CSI reply counts 65535 pairs";
  }
  void refusesMalformedReplies() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QString why;
    QVERIFY(!CueStackInfo::FromBytes(bytes, &why));
    QCOMPARE(why, problem);
  }

  void acceptsThirtyTwoPairs() {
    QList<std::pair<quint32, quint32>> pairs;
    for (quint32 k = 0; k < 32; ++k) pairs.append({100, k + 1});
    const std::optional<CueStackInfo> info = CueStackInfo::FromBytes(Record(0, 0, pairs).ToBytes());
    QVERIFY(info);
    QCOMPARE(info->LiveMarkers(true, 100).split(u',').size(), 32);
    QCOMPARE(info->LiveMarkers(true, 100).split(u',').last(), QStringLiteral("32"));
  }

  void markersOfARow_data() {
    QTest::addColumn<bool>("cueStack");
    QTest::addColumn<quint8>("zonePlayback");
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<qint64>("key");
    QTest::addColumn<QString>("markers");
    QTest::newRow("cue on two playbacks") << true << quint8(0) << Pairs{{150, 1}, {150, 3}} << qint64(150) << "1,3";
    QTest::newRow("marked cue entry") << true << quint8(0) << Pairs{{1073741974, 1}, {150, 3}} << qint64(150)
                                      << "1073741825,3";
    QTest::newRow("other cue") << true << quint8(0) << Pairs{{150, 1}} << qint64(200) << "";
    QTest::newRow("no pairs") << true << quint8(0) << Pairs{} << qint64(150) << "";
    QTest::newRow("preset with an entry") << false << quint8(4) << Pairs{{5, 1}, {6, 2}, {7, 0}} << qint64(5) << "4";
    QTest::newRow("preset marked") << false << quint8(4) << Pairs{{5, 1}, {6, 2}, {7, 0}} << qint64(6)
                                   << "1073741828";
    QTest::newRow("preset without entry") << false << quint8(4) << Pairs{{5, 1}, {6, 2}, {7, 0}} << qint64(7) << "";
    QTest::newRow("highest playback word") << true << quint8(0) << Pairs{{1073741924, 0xFFFFFFFF}} << qint64(100)
                                           << "5368709119";
  }
  void markersOfARow() {
    QFETCH(bool, cueStack);
    QFETCH(quint8, zonePlayback);
    QFETCH(Pairs, pairs);
    QFETCH(qint64, key);
    QFETCH(QString, markers);
    const CueStackInfo info = Record(cueStack ? 0 : 1, zonePlayback, pairs);
    QVERIFY(info.IsKindFor(cueStack));
    QVERIFY(!info.IsKindFor(!cueStack));
    QCOMPARE(info.LiveMarkers(cueStack, key), markers);
    QCOMPARE(info.MarkedKeys(cueStack).count(key), markers.isEmpty() ? 0 : 1);
  }

  void markerEntries() {
    QCOMPARE(LiveMarkerText::Entries(QString()), QList<LiveEntry>());
    QCOMPARE(LiveMarkerText::Entries(QStringLiteral("2")), (QList<LiveEntry>{{2, false}}));
    QCOMPARE(LiveMarkerText::Entries(QStringLiteral("1,1073741826,3")),
             (QList<LiveEntry>{{1, false}, {2, true}, {3, false}}));
  }
};
VS_TEST(CueStackInfoTest)
#include "CueStackInfo_test.moc"
