// The group wizard's picking of members and the change it makes to a group's mask.
#include <QTest>

#include "ChannelGroups.h"
#include "GroupPattern.h"
#include "TestRegistry.h"

namespace {
QString Text(const QList<qint64>& members) {
  QByteArray mask(2048, '\0');
  for (qint64 m : members) mask[int((m - 1) / 8)] = char(quint8(mask[int((m - 1) / 8)]) | (0x80 >> ((m - 1) % 8)));
  return StringConversions::GroupString(mask, 1);
}
using Pattern = QList<qint64>;
}  // namespace

class GroupPatternTest : public QObject {
  Q_OBJECT
 private slots:
  void picked_data() {
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<Pattern>("pattern");
    QTest::addColumn<QString>("members");
    QTest::newRow("entire range") << 1LL << 10LL << Pattern{} << "1-10";
    QTest::newRow("every other") << 1LL << 10LL << Pattern{1, 1} << "1, 3, 5, 7, 9";
    QTest::newRow("every 3rd") << 1LL << 10LL << Pattern{1, 2} << "1, 4, 7, 10";
    QTest::newRow("every other from 5") << 5LL << 20LL << Pattern{1, 1} << "5, 7, 9, 11, 13, 15, 17, 19";
    QTest::newRow("set 3 skip 2") << 5LL << 20LL << Pattern{3, 2} << "5-7, 10-12, 15-17, 20";
    QTest::newRow("odd pattern joins its start") << 1LL << 12LL << Pattern{2, 1, 3} << "1-2, 4-8, 10-12";
    QTest::newRow("two pairs") << 1LL << 16LL << Pattern{2, 2, 1, 3} << "1-2, 5, 9-10, 13";
    QTest::newRow("skip 0 covers one") << 1LL << 10LL << Pattern{1, 0} << "1, 3, 5, 7, 9";
    QTest::newRow("set 0 covers one") << 1LL << 10LL << Pattern{0, 2} << "3, 6, 9";
    QTest::newRow("set only") << 1LL << 6LL << Pattern{4} << "1-6";
    QTest::newRow("last before first") << 10LL << 5LL << Pattern{} << "";
    QTest::newRow("one member") << 3LL << 3LL << Pattern{} << "3";
    QTest::newRow("highest member") << 16380LL << 16384LL << Pattern{} << "16380-16384";
    QTest::newRow("beyond the highest") << 16380LL << 16385LL << Pattern{} << "";
    QTest::newRow("from 0") << 0LL << 5LL << Pattern{} << "";
  }
  void picked() {
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(Pattern, pattern);
    QFETCH(QString, members);
    QCOMPARE(Text(GroupPattern::Picked(first, last, pattern)), members);
  }

  void modify_data() {
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<Pattern>("pattern");
    QTest::addColumn<QByteArray>("result");
    // 1, 4, 7, 21-26 is 92 00 0F C0.
    const QByteArray example = QByteArray::fromHex("92000FC0");
    QTest::newRow("add every 3rd to none")
        << QByteArray() << 0 << 1LL << 10LL << Pattern{1, 2} << QByteArray::fromHex("9240");
    QTest::newRow("subtract a range keeps the rest")
        << example << 1 << 1LL << 10LL << Pattern{} << QByteArray::fromHex("00000FC0");
    QTest::newRow("replace leaves only the range")
        << example << 2 << 2LL << 3LL << Pattern{} << QByteArray::fromHex("60000000");
    QTest::newRow("add one member") << example << 0 << 3LL << 3LL << Pattern{} << QByteArray::fromHex("B2000FC0");
    QTest::newRow("subtract one member") << example << 1 << 4LL << 4LL << Pattern{} << QByteArray::fromHex("82000FC0");
    QTest::newRow("grows to the last member")
        << QByteArray::fromHex("80") << 0 << 20LL << 20LL << Pattern{} << QByteArray::fromHex("800010");
    QTest::newRow("replace with last before first empties")
        << example << 2 << 5LL << 1LL << Pattern{} << QByteArray(4, '\0');
    QTest::newRow("add with last before first changes nothing") << example << 0 << 5LL << 1LL << Pattern{} << example;
    QTest::newRow("beyond the highest member changes nothing")
        << example << 2 << 1LL << 16385LL << Pattern{} << example;
  }
  void modify() {
    QFETCH(QByteArray, mask);
    QFETCH(int, mode);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(Pattern, pattern);
    QFETCH(QByteArray, result);
    QCOMPARE(GroupPattern::Modify(mask, GroupPattern::Mode(mode), first, last, pattern).toHex(), result.toHex());
  }

  void preview_data() {
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<Pattern>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("fits") << 1LL << 10LL << Pattern{1, 2} << "1, 4, 7, 10";
    QTest::newRow("cut") << 1LL << 100LL << Pattern{1, 1}
                         << QString::fromUtf8("1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21…");
    QTest::newRow("cut keeps the comma") << 1LL << 60LL << Pattern{1, 2}
                                         << QString::fromUtf8("1, 4, 7, 10, 13, 16, 19, 22, 25, 28,…");
    QTest::newRow("whole range") << 1LL << 16384LL << Pattern{} << "1-16384";
    QTest::newRow("none for 0") << 0LL << 10LL << Pattern{} << "";
  }
  void preview() {
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(Pattern, pattern);
    QFETCH(QString, text);
    QCOMPARE(GroupPattern::Preview(first, last, pattern), text);
  }
};

VS_TEST(GroupPatternTest)
#include "GroupPattern_test.moc"
