#include <QLocale>
#include <QTest>

#include "RecordBytes.h"
#include "ScopedLocale.h"
#include "TestRegistry.h"
#include "TimerResource.h"

using RecordBytes::Put;
using RecordBytes::Texts;

namespace {
// The header of a new timer: "T" "2", enabled, on action 255, both parameters in the texts.
QByteArray NewTimerHeader() {
  QByteArray header(112, '\0');
  header[0] = 'T';
  header[1] = '2';
  header[4] = 1;
  header[48] = char(0xFF);
  header.replace(52, 4, QByteArray::fromHex("00000080"));
  header.replace(84, 4, QByteArray::fromHex("00000080"));
  return header;
}

// A version 1 header: the fields up to byte 43, the texts from byte 48.
QByteArray Version1(const QByteArray& texts) {
  QByteArray header(48, '\0');
  header[0] = 'T';
  header[1] = '1';
  header[2] = 1;  // sunset
  header[4] = 1;
  header = Put(header, 8, "84ffffff");  // -124 s
  return header + texts;
}
}  // namespace

class TimerResourceTest : public QObject {
  Q_OBJECT
 private slots:
  void newTimer() {
    TimerResource timer;
    QCOMPARE(timer.resID, -1);
    QCOMPARE(timer.fn[0], quint8(255));
    QCOMPARE(timer.fn[1], quint8(0));
    QCOMPARE(timer.enabled, quint8(1));
    const QByteArray expected = NewTimerHeader() + QByteArray(4, '\0');
    QCOMPARE(expected.size(), 116);
    QCOMPARE(timer.StringValue(), expected);
    timer.resID = 3;
    QCOMPARE(timer.FileName(), QStringLiteral("3.timer"));
  }

  void everyHeaderField() {
    TimerResource timer;
    timer.timerType = 2;
    timer.offType = 3;
    timer.enabled = 0;
    timer.dayType = 1;
    timer.repeatSeconds = 300;
    timer.time = -600;
    timer.offTime = 3600;
    timer.day1_dotw = 0x7C;
    timer.day1_weeks = -2;
    timer.day1_months = 2;
    timer.day1_days = 14;
    timer.day1_year = 124;
    timer.day2_dotw = 0x02;
    timer.day2_weeks = 5;
    timer.day2_months = 0xFFFF;
    timer.day2_days = 0xFFFFFFFF;
    timer.day2_year = 125;
    timer.fn = {3, 52};
    timer.target = {4, 0};
    timer.optionFlags = {0xC3, 2};
    timer.playbackIndex = {7, 200};
    timer.param1 = {QStringLiteral("-12"), QStringLiteral("9")};
    timer.value = {-1, 255};
    timer.fadeUpTime = {1.5f, 0};
    timer.fadeDownTime = {0.5f, 2};
    timer.name = QStringLiteral("Dawn");
    timer.note = QStringLiteral("n");

    QByteArray expected = NewTimerHeader();
    expected = Put(expected, 2,
                   "0203"
                   "00"
                   "01"
                   "2c01"
                   "a8fdffff"
                   "100e0000");
    expected = Put(expected, 16, "7c fe 0200 0e000000 7c000000 00000000");
    expected = Put(expected, 32, "02 05 ffff ffffffff 7d000000 00000000");
    expected = Put(expected, 48, "03 04 c3 07 f4ffffff ffffffff 0000c03f 0000003f");
    expected = Put(expected, 80, "34 00 02 c8 09000000 ff000000 00000000 00000040");
    expected += Texts({"Dawn", "", "", "n"});
    const QByteArray image = timer.StringValue();
    QCOMPARE(image, expected);

    TimerResource decoded;
    decoded.SetStringValue(image);
    QVERIFY(decoded.valid);
    QCOMPARE(decoded.StringValue(), image);
    QCOMPARE(decoded.time, -600);
    QCOMPARE(decoded.day1_weeks, qint8(-2));
    QCOMPARE(decoded.day2_year, 125u);
    QCOMPARE(decoded.param1[0], QStringLiteral("-12"));
    QCOMPARE(decoded.value[0], -1);
    QCOMPARE(decoded.fadeDownTime[1], 2.0f);
    QCOMPARE(decoded.optionFlags[0], quint8(0xC3));
    QCOMPARE(decoded.name, QStringLiteral("Dawn"));
  }

  void dateOrderFollowsTheDayType_data() {
    QTest::addColumn<qint64>("dayType");
    QTest::addColumn<QByteArray>("slot");
    QTest::newRow("masks, big-endian") << qint64(2) << QByteArray::fromHex("54 01 fff0 fffffffe 80000001");
    QTest::newRow("dates, little-endian") << qint64(1) << QByteArray::fromHex("54 01 f0ff feffffff 01000080");
    QTest::newRow("every day, little-endian") << qint64(0) << QByteArray::fromHex("54 01 f0ff feffffff 01000080");
  }

  void dateOrderFollowsTheDayType() {
    QFETCH(qint64, dayType);
    QFETCH(QByteArray, slot);
    TimerResource timer;
    timer.dayType = dayType;
    timer.day1_dotw = 0x54;
    timer.day1_weeks = 1;
    timer.day1_months = 0xFFF0;
    timer.day1_days = 0xFFFFFFFE;
    timer.day1_year = 0x80000001;
    timer.day2_months = 0xFFF0;
    timer.day2_days = 0xFFFFFFFE;
    timer.day2_year = 0x80000001;
    const QByteArray image = timer.StringValue();
    QCOMPARE(image.mid(16, 12), slot);
    QCOMPARE(image.mid(34, 10), slot.mid(2));
    TimerResource decoded;
    decoded.SetStringValue(image);
    QCOMPARE(decoded.day1_months, quint16(0xFFF0));
    QCOMPARE(decoded.day1_days, 0xFFFFFFFEu);
    QCOMPARE(decoded.day1_year, 0x80000001u);
    QCOMPARE(decoded.day2_year, 0x80000001u);
  }

  void monthsInBothOrders() {
    TimerResource timer;
    timer.dayType = 2;
    timer.day1_months = 0xFFF0;
    QCOMPARE(timer.StringValue().mid(18, 2), QByteArray::fromHex("fff0"));
    timer.dayType = 1;
    timer.day1_months = 2;
    QCOMPARE(timer.StringValue().mid(18, 2), QByteArray::fromHex("0200"));
  }

  void parameters_data() {
    QTest::addColumn<QString>("param");
    QTest::addColumn<QByteArray>("headerBytes");
    QTest::addColumn<QByteArray>("tailText");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("integer") << "12" << QByteArray::fromHex("0c000000") << QByteArray() << "12";
    QTest::newRow("negative") << "-5" << QByteArray::fromHex("fbffffff") << QByteArray() << "-5";
    QTest::newRow("leading zeros") << "007" << QByteArray::fromHex("07000000") << QByteArray() << "7";
    QTest::newRow("minus zero") << "-0" << QByteArray::fromHex("00000000") << QByteArray() << "0";
    QTest::newRow("largest") << "2147483647" << QByteArray::fromHex("ffffff7f") << QByteArray() << "2147483647";
    QTest::newRow("smallest carried") << "-2147483647" << QByteArray::fromHex("01000080") << QByteArray()
                                      << "-2147483647";
    QTest::newRow("the marker's value") << "-2147483648" << QByteArray::fromHex("00000080") << QByteArray("-2147483648")
                                        << "-2147483648";
    QTest::newRow("too large") << "2147483648" << QByteArray::fromHex("00000080") << QByteArray("2147483648")
                               << "2147483648";
    QTest::newRow("beyond 64 bits") << "123456789012345678901234567890" << QByteArray::fromHex("00000080")
                                    << QByteArray("123456789012345678901234567890") << "123456789012345678901234567890";
    QTest::newRow("command") << "Playback 1; Clear" << QByteArray::fromHex("00000080")
                             << QByteArray("Playback 1; Clear") << "Playback 1; Clear";
    QTest::newRow("decimal") << "1.5" << QByteArray::fromHex("00000080") << QByteArray("1.5") << "1.5";
    QTest::newRow("plus sign") << "+5" << QByteArray::fromHex("00000080") << QByteArray("+5") << "+5";
    QTest::newRow("lone minus") << "-" << QByteArray::fromHex("00000080") << QByteArray("-") << "-";
    QTest::newRow("empty") << "" << QByteArray::fromHex("00000080") << QByteArray() << "";
  }

  void parameters() {
    QFETCH(QString, param);
    QFETCH(QByteArray, headerBytes);
    QFETCH(QByteArray, tailText);
    for (int slot = 0; slot < 2; ++slot) {
      TimerResource timer;
      timer.name = QStringLiteral("N");
      timer.param1[slot] = param;
      const QByteArray image = timer.StringValue();
      QCOMPARE(image.mid(52 + 32 * slot, 4), headerBytes);
      const QByteArray slotTexts = slot == 0 ? tailText + '\0' + '\0' : QByteArray(1, '\0') + tailText + '\0';
      QCOMPARE(image.mid(112), QByteArray("N\0", 2) + slotTexts + '\0');
      TimerResource decoded;
      decoded.SetStringValue(image);
      QTEST(decoded.param1[slot], "readBack");
      QCOMPARE(decoded.param1[1 - slot], QString());
    }
  }

  void hourlySchedule_data() {
    QTest::addColumn<qint16>("repeat");
    QTest::addColumn<QList<qint16>>("schedule");
    QTest::addColumn<QByteArray>("between");
    QTest::addColumn<QList<qint16>>("readBack");
    QTest::newRow("three offsets") << qint16(-1) << QList<qint16>{0, 900, 1800}
                                   << QByteArray::fromHex("000084030807ffff") << QList<qint16>{0, 900, 1800};
    QTest::newRow("empty list") << qint16(-1) << QList<qint16>() << QByteArray::fromHex("ffff") << QList<qint16>();
    QTest::newRow("negative offset") << qint16(-1) << QList<qint16>{-2} << QByteArray::fromHex("feffffff")
                                     << QList<qint16>{-2};
    QTest::newRow("not hourly") << qint16(0) << QList<qint16>{0, 900} << QByteArray() << QList<qint16>();
    QTest::newRow("repeating") << qint16(60) << QList<qint16>{5} << QByteArray() << QList<qint16>();
  }

  void hourlySchedule() {
    QFETCH(qint16, repeat);
    QFETCH(QList<qint16>, schedule);
    QFETCH(QByteArray, between);
    TimerResource timer;
    timer.repeatSeconds = repeat;
    timer.hourlySchedule = schedule;
    timer.note = QStringLiteral("end");
    const QByteArray image = timer.StringValue();
    QCOMPARE(image.mid(112), QByteArray(3, '\0') + between + QByteArray("end\0", 4));
    TimerResource decoded;
    decoded.SetStringValue(image);
    QTEST(decoded.hourlySchedule, "readBack");
    QCOMPARE(decoded.note, QStringLiteral("end"));
    const auto copy = std::dynamic_pointer_cast<TimerResource>(timer.Clone());
    QTEST(copy->hourlySchedule, "readBack");
  }

  void hourlyEndMarkCannotBeAnOffset() {
    TimerResource timer;
    timer.repeatSeconds = -1;
    timer.hourlySchedule = {10, -1, 20};
    QVERIFY_THROWS_EXCEPTION(RecordLimitException, timer.StringValue());
    timer.repeatSeconds = 0;  // the list is not written then
    QCOMPARE(timer.StringValue().size(), 116);
  }

  void hourlyListWithoutEndMark_data() {
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QList<qint16>>("schedule");
    QTest::newRow("ends after a value") << QByteArray::fromHex(
                                               "000000"
                                               "8403")
                                        << QList<qint16>{900};
    QTest::newRow("ends inside a value") << QByteArray::fromHex(
                                                "000000"
                                                "840308")
                                         << QList<qint16>{900};
    QTest::newRow("no values") << QByteArray::fromHex("000000") << QList<qint16>();
    QTest::newRow("texts cut") << QByteArray::fromHex("00") << QList<qint16>();
  }

  void hourlyListWithoutEndMark() {
    QFETCH(QByteArray, tail);
    TimerResource timer;
    timer.note = QStringLiteral("old");
    QByteArray header = NewTimerHeader();
    header = Put(header, 6, "ffff");
    timer.SetStringValue(header + tail);
    QVERIFY(timer.valid);
    QCOMPARE(timer.repeatSeconds, qint16(-1));
    QTEST(timer.hourlySchedule, "schedule");
    QCOMPARE(timer.note, QString());
  }

  void version1_data() {
    QTest::addColumn<QByteArray>("texts");
    QTest::addColumn<int>("fn0");
    QTest::addColumn<QString>("param0");
    QTest::addColumn<int>("fn1");
    QTest::addColumn<QString>("param1");
    QTest::newRow("on command only") << Texts({"Old", "Playback 1; Clear", "", "note"}) << 51 << "Playback 1; Clear"
                                     << 255 << "keep 1";
    QTest::newRow("both commands") << Texts({"Old", "a", "b", "note"}) << 51 << "a" << 51 << "b";
    QTest::newRow("no commands") << Texts({"Old", "", "", "note"}) << 255 << "keep 0" << 255 << "keep 1";
  }

  void version1() {
    QFETCH(QByteArray, texts);
    TimerResource timer;
    timer.param1 = {QStringLiteral("keep 0"), QStringLiteral("keep 1")};
    timer.target = {4, 5};
    timer.value = {10, 20};
    timer.SetStringValue(Version1(texts));
    QVERIFY(timer.valid);
    QCOMPARE(timer.timerType, 1);
    QCOMPARE(timer.time, -124);
    QCOMPARE(timer.name, QStringLiteral("Old"));
    QCOMPARE(timer.note, QStringLiteral("note"));
    QTEST(int(timer.fn[0]), "fn0");
    QTEST(timer.param1[0], "param0");
    QTEST(int(timer.fn[1]), "fn1");
    QTEST(timer.param1[1], "param1");
    // A version 1 file has no action blocks.
    QCOMPARE(timer.target[0], quint8(4));
    QCOMPARE(timer.value[1], 20);
    // It is written back as version 2.
    QCOMPARE(timer.StringValue().at(1), '2');
  }

  void version1HourlyList() {
    QByteArray image = Version1(Texts({"N", "", ""}) + QByteArray::fromHex("0a00ffff") + Texts({"tail"}));
    image = Put(image, 6, "ffff");
    TimerResource timer;
    timer.SetStringValue(image);
    QCOMPARE(timer.hourlySchedule, QList<qint16>{10});
    QCOMPARE(timer.note, QStringLiteral("tail"));
  }

  void wrongKindChangesNothing_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("version 3") << QByteArray("T3") + QByteArray(110, '\0');
    QTest::newRow("other letter") << QByteArray("X2") + QByteArray(110, '\0');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("letter only") << QByteArray("T");
  }

  void wrongKindChangesNothing() {
    QFETCH(QByteArray, image);
    TimerResource timer;
    timer.name = QStringLiteral("Keep");
    timer.param1[1] = QStringLiteral("cmd");
    timer.hourlySchedule = {1};
    timer.repeatSeconds = -1;
    const QByteArray before = timer.StringValue();
    timer.valid = true;
    timer.SetStringValue(image);
    QVERIFY(!timer.valid);
    QCOMPARE(timer.StringValue(), before);
  }

  void truncatedFiles_data() {
    QTest::addColumn<int>("length");
    for (int length : {2, 10, 50, 111, 112, 113, 116, 118, 119})
      QTest::newRow(qPrintable(QString::number(length))) << length;
  }

  void truncatedFiles() {
    QFETCH(int, length);
    TimerResource source;
    source.name = QStringLiteral("Name");
    source.param1[0] = QStringLiteral("cmd");
    source.time = 3600;
    const QByteArray image = source.StringValue();  // 112 + "Name\0cmd\0\0\0" = 123 bytes
    TimerResource timer;
    timer.SetStringValue(image.left(length));
    QVERIFY(timer.valid);
    QCOMPARE(timer.time, length >= 10 ? 3600 : 0);  // 10 0E 00 00
    QCOMPARE(timer.name, length >= 117 ? QStringLiteral("Name") : QString());
    // A header cut before the marker's top byte reads the number 0.
    const QString param = length < 56 ? QStringLiteral("0") : length >= 121 ? QStringLiteral("cmd") : QString();
    QCOMPARE(timer.param1[0], param);
  }

  void factoryAndClone() {
    TimerResource timer;
    timer.resID = 8;
    timer.directory = QStringLiteral("timers/");
    timer.name = QStringLiteral("Night");
    const auto copy = std::dynamic_pointer_cast<TimerResource>(timer.Clone());
    QVERIFY(copy);
    QCOMPARE(copy->Path(), QStringLiteral("timers/8.timer"));
    QCOMPARE(copy->name, QStringLiteral("Night"));
    QVERIFY(copy->IsEqualTo(&timer));
    const auto fresh = std::dynamic_pointer_cast<TimerResource>(timer.NewInstance());
    QVERIFY(fresh);
    QCOMPARE(fresh->resID, -1);
    QCOMPARE(fresh->fn[0], quint8(255));
  }

  void actionQuestions_data() {
    QTest::addColumn<int>("fn");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("usesTarget");
    QTest::addColumn<bool>("usesParam1");
    QTest::addColumn<bool>("usesPlayback");
    QTest::addColumn<bool>("usesValue");
    QTest::addColumn<bool>("usesFade");
    QTest::newRow("none") << 255 << 0 << false << false << false << false << true;
    QTest::newRow("zero") << 0 << 0 << false << false << false << false << true;
    QTest::newRow("turn on channel") << 1 << 0 << true << true << true << true << true;
    QTest::newRow("turn on cue") << 1 << 3 << true << true << true << false << true;
    QTest::newRow("turn on submaster") << 1 << 2 << true << true << false << true << true;
    QTest::newRow("turn on variable") << 1 << 5 << true << true << false << true << false;
    QTest::newRow("turn off group") << 2 << 1 << true << true << true << false << true;
    QTest::newRow("toggle preset") << 3 << 4 << true << true << false << true << true;
    QTest::newRow("momentary") << 7 << 0 << true << true << true << true << true;
    QTest::newRow("increment") << 8 << 1 << true << true << true << true << true;
    QTest::newRow("decrement") << 9 << 1 << true << true << true << true << true;
    QTest::newRow("adjust") << 10 << 0 << true << true << true << false << true;
    QTest::newRow("mimic") << 11 << 0 << true << true << true << false << false;
    QTest::newRow("12") << 12 << 0 << false << false << false << false << true;
    QTest::newRow("talvic") << 51 << 0 << false << true << false << false << true;
    QTest::newRow("macro") << 52 << 5 << false << true << false << false << false;
    QTest::newRow("page") << 53 << 0 << false << true << false << false << true;
    QTest::newRow("54") << 54 << 0 << false << false << false << false << true;
    QTest::newRow("shared control") << 91 << 0 << false << true << false << false << true;
    QTest::newRow("contact") << 93 << 0 << false << true << false << false << true;
    QTest::newRow("94") << 94 << 0 << false << false << false << false << true;
  }

  void actionQuestions() {
    QFETCH(int, fn);
    QFETCH(int, target);
    for (int slot = 0; slot < 2; ++slot) {
      TimerResource timer;
      timer.fn[slot] = quint8(fn);
      timer.target[slot] = quint8(target);
      QTEST(timer.UsesTarget(slot), "usesTarget");
      QTEST(timer.UsesParam1(slot), "usesParam1");
      QTEST(timer.UsesPlaybackIndex(slot), "usesPlayback");
      QTEST(timer.UsesValue(slot), "usesValue");
      QTEST(timer.UsesFadeTime(slot), "usesFade");
    }
  }

  void actionQuestionsOutsideTheSlots() {
    TimerResource timer;
    timer.fn = {1, 1};
    QVERIFY(!timer.UsesTarget(2));
    QVERIFY(!timer.UsesFadeTime(-1));
  }
};
VS_TEST(TimerResourceTest)

class TimerDescriptionsTest : public QObject {
  Q_OBJECT
 private slots:
  void onTime_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight") << qint64(0) << qint64(0) << "00:00:00";
    QTest::newRow("clock") << qint64(0) << qint64(45296) << "12:34:56";
    QTest::newRow("sunset later") << qint64(1) << qint64(900) << "Sunset+15";
    QTest::newRow("sunset earlier") << qint64(1) << qint64(-90) << "Sunset-1.5";
    QTest::newRow("sunset") << qint64(1) << qint64(0) << "Sunset";
    QTest::newRow("sunrise") << qint64(2) << qint64(-20) << "Sunrise-0.33";
    QTest::newRow("unknown type") << qint64(7) << qint64(60) << "+1";
  }

  void onTime() {
    QFETCH(qint64, type);
    QFETCH(qint64, seconds);
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TimerResource timer;
    timer.timerType = type;
    timer.time = seconds;
    QTEST(timer.Time1Str(), "text");
  }

  void timesFollowTheLocale() {
    ScopedLocale american(QLocale(QLocale::English, QLocale::UnitedStates));
    TimerResource timer;
    QCOMPARE(timer.Time1Str(), QStringLiteral("12:00 AM"));
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    timer.timerType = 1;
    timer.time = -90;
    QCOMPARE(timer.Time1Str(), QStringLiteral("Sunset-1,5"));
  }

  void offTime_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("never") << qint64(0) << qint64(0) << "";
    QTest::newRow("never, offset") << qint64(0) << qint64(120) << "+2";
    QTest::newRow("clock") << qint64(1) << qint64(3661) << "01:01:01";
    QTest::newRow("duration") << qint64(2) << qint64(5400) << "1h 30m";
    QTest::newRow("duration with seconds") << qint64(2) << qint64(90061) << "1d 1h 1m 1s";
    QTest::newRow("sunset") << qint64(3) << qint64(0) << "Sunset";
    QTest::newRow("sunrise later") << qint64(4) << qint64(1800) << "Sunrise+30";
  }

  void offTime() {
    QFETCH(qint64, type);
    QFETCH(qint64, seconds);
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TimerResource timer;
    timer.offType = type;
    timer.offTime = seconds;
    QTEST(timer.Time2Str(), "text");
  }

  void dates_data() {
    QTest::addColumn<quint32>("days");
    QTest::addColumn<quint16>("months");
    QTest::addColumn<quint32>("year");
    QTest::addColumn<QString>("text");
    const quint32 anyDay = 0xFFFFFFFF, anyYear = 0xFFFFFFFF;
    const quint16 anyMonth = 0xFFFF;
    QTest::newRow("full date") << quint32(14) << quint16(2) << quint32(124) << "3/15/24";
    QTest::newRow("any year") << quint32(14) << quint16(2) << anyYear << "3/15";
    QTest::newRow("any month") << quint32(14) << anyMonth << quint32(124) << "*/15/24";
    QTest::newRow("day only") << quint32(14) << anyMonth << anyYear << "15th";
    QTest::newRow("21st") << quint32(20) << anyMonth << anyYear << "21st";
    QTest::newRow("1st") << quint32(0) << anyMonth << anyYear << "1st";
    QTest::newRow("2nd") << quint32(1) << anyMonth << anyYear << "2nd";
    QTest::newRow("3rd") << quint32(2) << anyMonth << anyYear << "3rd";
    QTest::newRow("11th") << quint32(10) << anyMonth << anyYear << "11th";
    QTest::newRow("12th") << quint32(11) << anyMonth << anyYear << "12th";
    QTest::newRow("22nd") << quint32(21) << anyMonth << anyYear << "22nd";
    QTest::newRow("31st") << quint32(30) << anyMonth << anyYear << "31st";
    QTest::newRow("beyond 31") << quint32(31) << anyMonth << anyYear << "32th";
    QTest::newRow("far beyond") << quint32(40) << anyMonth << anyYear << "41th";
    QTest::newRow("month only") << anyDay << quint16(2) << anyYear << "Mar";
    QTest::newRow("month out of range") << anyDay << quint16(12) << anyYear << "";
    QTest::newRow("year only") << anyDay << anyMonth << quint32(124) << "2024";
    QTest::newRow("month and year") << anyDay << quint16(2) << quint32(124) << "Mar 2024";
    QTest::newRow("everything") << anyDay << anyMonth << anyYear << "*";
    QTest::newRow("year 2005") << quint32(0) << quint16(0) << quint32(105) << "1/1/05";
    QTest::newRow("year 1999") << quint32(0) << quint16(11) << quint32(99) << "12/1/-01";
  }

  void dates() {
    QFETCH(quint32, days);
    QFETCH(quint16, months);
    QFETCH(quint32, year);
    TimerResource timer;
    timer.day1_days = days;
    timer.day1_months = months;
    timer.day1_year = year;
    QTEST(timer.Date1Str(), "text");
    // The second slot follows the same rules and is independent of the first.
    TimerResource second;
    second.day2_days = days;
    second.day2_months = months;
    second.day2_year = year;
    second.day1_days = 0xFFFFFFFF;
    second.day1_months = 0xFFFF;
    second.day1_year = 0xFFFFFFFF;
    QTEST(second.Date2Str(), "text");
    QCOMPARE(second.Date1Str(), QStringLiteral("*"));
  }

  void weekdays_data() {
    QTest::addColumn<int>("weeks");
    QTest::addColumn<int>("dotw");
    QTest::addColumn<QString>("text");
    QTest::newRow("weekdays") << 0 << 0x7C << "Weekdays";
    QTest::newRow("weekends") << 0 << 0x82 << "Weekends";
    QTest::newRow("sundays") << 0 << 0x80 << "Sundays";
    QTest::newRow("saturdays") << 0 << 0x02 << "Saturdays";
    QTest::newRow("letters") << 0 << 0x54 << "-M-W-F-";
    QTest::newRow("none") << 0 << 0x00 << "-------";
    QTest::newRow("unused bit only") << 0 << 0x01 << "-------";
    QTest::newRow("every weekday") << 0 << 0xFE << "";
    QTest::newRow("a week chosen") << 2 << 0x7C << "";
    QTest::newRow("last week chosen") << -1 << 0x54 << "";
  }

  void weekdays() {
    QFETCH(int, weeks);
    QFETCH(int, dotw);
    TimerResource timer;
    timer.day1_weeks = qint8(weeks);
    timer.day1_dotw = quint8(dotw);
    QTEST(timer.DOTWStr(), "text");
  }

  void days_data() {
    QTest::addColumn<int>("weeks");
    QTest::addColumn<int>("dotw");
    QTest::addColumn<quint16>("months");
    QTest::addColumn<quint32>("days");
    QTest::addColumn<quint32>("years");
    QTest::addColumn<QString>("text");
    const quint16 everyMonth = 0xFFF0;
    const quint32 everyDay = 0xFFFFFFFE, everyYear = 0xFFFFFFFF;
    QTest::newRow("every day") << 0 << 0xFE << everyMonth << everyDay << everyYear << "";
    QTest::newRow("2nd Mon") << 2 << 0x40 << everyMonth << everyDay << everyYear << "2nd Mon";
    QTest::newRow("Last Weekend") << -1 << 0x82 << everyMonth << everyDay << everyYear << "Last Weekend";
    QTest::newRow("1st Week") << 1 << 0xFE << everyMonth << everyDay << everyYear << "1st Week";
    QTest::newRow("unknown week") << 7 << 0x08 << everyMonth << everyDay << everyYear << "? Thu";
    QTest::newRow("3rd from last") << -3 << 0x7C << everyMonth << everyDay << everyYear << "3rd from Last Weekdays";
    QTest::newRow("5th, letters") << 5 << 0x54 << everyMonth << everyDay << everyYear << "5th -M-W-F-";
    QTest::newRow("weekday names") << 0 << 0x7C << everyMonth << everyDay << everyYear << "Weekdays";
    QTest::newRow("letters and odd months")
        << 0 << 0x54 << quint16(0xAAA0) << everyDay << everyYear << "-M-W-F-, Odd Months";
    QTest::newRow("even months") << 0 << 0xFE << quint16(0x5550) << everyDay << everyYear << "Even Months";
    QTest::newRow("1st quarter") << 0 << 0xFE << quint16(0xE000) << everyDay << everyYear << "1st Quarter";
    QTest::newRow("2nd quarter") << 0 << 0xFE << quint16(0x1C00) << everyDay << everyYear << "2nd Quarter";
    QTest::newRow("3rd quarter") << 0 << 0xFE << quint16(0x0380) << everyDay << everyYear << "3rd Quarter";
    QTest::newRow("4th quarter") << 0 << 0xFE << quint16(0x0070) << everyDay << everyYear << "4th Quarter";
    QTest::newRow("month ranges") << 0 << 0xFE << quint16(0xC800) << everyDay << everyYear << "Jan-Feb, May";
    QTest::newRow("december") << 0 << 0xFE << quint16(0x0010) << everyDay << everyYear << "Dec";
    QTest::newRow("no months") << 0 << 0xFE << quint16(0) << everyDay << everyYear << "Unknown (0)";
    QTest::newRow("day range") << 0 << 0xFE << everyMonth << quint32(0xE0000000) << everyYear << "1st-3rd";
    QTest::newRow("31st") << 0 << 0xFE << everyMonth << quint32(0x00000002) << everyYear << "31st";
    QTest::newRow("odd days") << 0 << 0xFE << everyMonth << quint32(0xAAAAAAAA) << everyYear << "Odd Days";
    QTest::newRow("even days") << 0 << 0xFE << everyMonth << quint32(0x55555554) << everyYear << "Even Days";
    QTest::newRow("only the unused day bit") << 0 << 0xFE << everyMonth << quint32(1) << everyYear << "Unknown (1)";
    QTest::newRow("2014") << 0 << 0xFE << everyMonth << everyDay << quint32(0x80000000) << "2014";
    QTest::newRow("2045") << 0 << 0xFE << everyMonth << everyDay << quint32(1) << "2045";
    QTest::newRow("year runs") << 0 << 0xFE << everyMonth << everyDay << quint32(0xC0000003) << "2014-2015, 2044-2045";
    QTest::newRow("odd years") << 0 << 0xFE << everyMonth << everyDay << quint32(0x55555555) << "Odd Years";
    QTest::newRow("even years") << 0 << 0xFE << everyMonth << everyDay << quint32(0xAAAAAAAA) << "Even Years";
    QTest::newRow("leap years") << 0 << 0xFE << everyMonth << everyDay << quint32(0x22222222) << "Leap Years";
    QTest::newRow("other years") << 0 << 0xFE << everyMonth << everyDay << quint32(0xDDDDDDDD) << "Non-Leap Years";
    QTest::newRow("all four parts") << 1 << 0x40 << quint16(0x8000) << quint32(0x80000000) << quint32(0x40000000)
                                    << "1st Mon, Jan, 1st, 2015";
  }

  void days() {
    QFETCH(int, weeks);
    QFETCH(int, dotw);
    QFETCH(quint16, months);
    QFETCH(quint32, days);
    QFETCH(quint32, years);
    TimerResource timer;
    timer.dayType = 2;
    timer.day1_weeks = qint8(weeks);
    timer.day1_dotw = quint8(dotw);
    timer.day1_months = months;
    timer.day1_days = days;
    timer.day1_year = years;
    QTEST(timer.DaysStr(), "text");
    // The texts come from the fields alone: a decoded copy describes itself the same way.
    TimerResource decoded;
    decoded.SetStringValue(timer.StringValue());
    QTEST(decoded.DaysStr(), "text");
  }
};
VS_TEST(TimerDescriptionsTest)

#include "TimerResource_test.moc"
