#include <QTest>

#include "TestRegistry.h"
#include "ZoneResource.h"

class ZoneResourceTest : public QObject {
  Q_OBJECT
 private slots:
  void newZone() {
    ZoneResource zone(0);
    QCOMPARE(zone.mask, QByteArray(2048, '\0'));
    QCOMPARE(zone.FileName(), QStringLiteral("0.zone"));
    zone.directory = QStringLiteral("presets/Stage/");
    QCOMPARE(zone.Path(), QStringLiteral("presets/Stage/0.zone"));
    QCOMPARE(zone.StringValue(), QByteArray("Z1") + QByteArray(2082, '\0'));
  }

  void goldenImages_data() {
    QTest::addColumn<int>("playbackIndex");
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<int>>("bytes");
    QTest::newRow("first and last channel")
        << 0 << QList<int>{1, 16384} << QList<int>{32, 2079} << QList<int>{0x80, 0x01};
    QTest::newRow("playback 5, channels 9-10") << 4 << QList<int>{9, 10} << QList<int>{2, 33} << QList<int>{4, 0xC0};
  }

  void goldenImages() {
    QFETCH(int, playbackIndex);
    QFETCH(QList<int>, channels);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, bytes);
    ZoneResource zone(0);
    zone.playbackIndex = quint8(playbackIndex);
    for (int channel : channels)
      zone.mask[(channel - 1) / 8] = char(zone.mask.at((channel - 1) / 8) | (0x80 >> ((channel - 1) % 8)));
    QByteArray expected = QByteArray("Z1") + QByteArray(2082, '\0');
    for (int i = 0; i < offsets.size(); ++i) expected[offsets[i]] = char(bytes[i]);
    const QByteArray image = zone.StringValue();
    QCOMPARE(image, expected);

    ZoneResource decoded(-1);
    decoded.SetStringValue(image);
    QVERIFY(decoded.valid);
    QCOMPARE(decoded.playbackIndex, zone.playbackIndex);
    QCOMPARE(decoded.mask, zone.mask);
    QCOMPARE(decoded.StringValue(), image);
  }

  void shortFileReadsAsPadded() {
    ZoneResource zone(0);
    zone.mask[5] = 0x7F;
    zone.SetStringValue(QByteArray("Z1\x04", 3));
    QVERIFY(zone.valid);
    QCOMPARE(zone.playbackIndex, quint8(4));
    QCOMPARE(zone.mask, QByteArray(2048, '\0'));
  }

  void maskCutInTheMiddle() {
    QByteArray image = QByteArray("Z1") + QByteArray(30, '\0') + QByteArray(10, char(0xFF));
    ZoneResource zone(0);
    zone.SetStringValue(image);
    QVERIFY(zone.valid);
    QCOMPARE(zone.mask.size(), 2048);
    QCOMPARE(zone.mask.left(10), QByteArray(10, char(0xFF)));
    QCOMPARE(zone.mask.mid(10), QByteArray(2038, '\0'));
  }

  void maskIsStoredAtItsSize_data() {
    QTest::addColumn<int>("maskSize");
    QTest::newRow("longer") << 3000;
    QTest::newRow("shorter") << 10;
    QTest::newRow("empty") << 0;
  }

  void maskIsStoredAtItsSize() {
    QFETCH(int, maskSize);
    ZoneResource zone(0);
    zone.mask = QByteArray(maskSize, char(0xAA));
    const QByteArray image = zone.StringValue();
    QCOMPARE(image.size(), 2084);
    const int kept = qMin(maskSize, 2048);
    QCOMPARE(image.mid(32, kept), QByteArray(kept, char(0xAA)));
    QCOMPARE(image.mid(32 + kept), QByteArray(2084 - 32 - kept, '\0'));
    ZoneResource decoded(0);
    decoded.SetStringValue(image);
    QCOMPARE(decoded.mask.size(), 2048);
  }

  void bytesAfterTheHeaderAreIgnored() {
    ZoneResource zone(0);
    QByteArray image = QByteArray("Z1\x02", 3) + QByteArray(2077, '\0') + QByteArray("garbage");
    zone.SetStringValue(image);
    QVERIFY(zone.valid);
    QCOMPARE(zone.playbackIndex, quint8(2));
    QCOMPARE(zone.StringValue().size(), 2084);
  }

  void wrongKindChangesNothing_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("letter only") << QByteArray("Z");
    QTest::newRow("version 2") << QByteArray("Z2\x05", 3);
    QTest::newRow("cue") << QByteArray("C1\x05", 3);
  }

  void wrongKindChangesNothing() {
    QFETCH(QByteArray, image);
    ZoneResource zone(0);
    zone.playbackIndex = 9;
    zone.mask[0] = 1;
    zone.valid = true;
    zone.SetStringValue(image);
    QVERIFY(!zone.valid);
    QCOMPARE(zone.playbackIndex, quint8(9));
    QCOMPARE(zone.mask.at(0), char(1));
  }

  void cloneAndFactory() {
    ZoneResource zone(0);
    zone.directory = QStringLiteral("presets/Stage/");
    zone.mask[3] = 0x10;
    const std::shared_ptr<ZoneResource> copy = std::dynamic_pointer_cast<ZoneResource>(zone.Clone());
    QVERIFY(copy);
    QCOMPARE(copy->mask, zone.mask);
    QVERIFY(copy->IsEqualTo(&zone));
    QCOMPARE(std::dynamic_pointer_cast<ZoneResource>(zone.NewInstance())->resID, -1);
    QVERIFY(!zone.Range());
  }
};
VS_TEST(ZoneResourceTest)

#include "ZoneResource_test.moc"
