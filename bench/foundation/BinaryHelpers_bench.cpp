// Costs of the bit and byte helpers on the sizes the editors and the live channel use: a full
// channel mask (2048 bytes) and a 512-slot packed buffer.
#include <QTest>

#include "BinaryHelpers.h"
#include "ChannelGroups.h"
#include "RunLengthEncoding.h"
#include "TestRegistry.h"

namespace {
// Every third channel set: many short runs, the costliest case for the group text.
QByteArray SparseMask() {
  QByteArray mask(2048, '\0');
  for (qint64 bit = 0; bit < 16384; bit += 3) MemoryBlockExtensions::BitSet(mask, bit, true);
  return mask;
}

// Alternating literal and repeated runs that unpack to 512 bytes.
QByteArray PackedSlots() {
  QByteArray packed;
  for (int i = 0; i < 16; ++i) {
    packed += char(0x80 | 15);
    for (int k = 0; k < 16; ++k) packed += char(i * 16 + k);
    packed += char(14);
    packed += char(i);
  }
  return packed;
}
}  // namespace

class BinaryHelpersBench : public QObject {
  Q_OBJECT
 private slots:
  void bitCountFullMask() {
    const QByteArray mask = SparseMask();
    qint64 count = 0;
    QBENCHMARK { count = MemoryBlockExtensions::BitCount(mask); }
    QCOMPARE(count, qint64(5462));
  }

  void rleDecode512Slots() {
    const QByteArray packed = PackedSlots();
    QByteArray slots512(512, '\0');
    QBENCHMARK { RunLengthEncoding::RLEDecode(slots512, packed); }
    QCOMPARE(slots512.at(511), char(15));
  }

  void groupFromStringWholeRange() {
    QByteArray mask;
    QBENCHMARK { mask = StringConversions::GroupFromString(QStringLiteral("1-16384")); }
    QCOMPARE(MemoryBlockExtensions::BitCount(mask), qint64(16384));
  }

  void groupStringSparseMask() {
    const QByteArray mask = SparseMask();
    QString text;
    QBENCHMARK { text = StringConversions::GroupString(mask, 1); }
    QVERIFY(text.startsWith(QStringLiteral("1, 4, 7")));
  }
};
VS_TEST(BinaryHelpersBench)

#include "BinaryHelpers_bench.moc"
