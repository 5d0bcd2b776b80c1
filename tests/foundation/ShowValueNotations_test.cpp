#include <QLocale>
#include <QTest>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "DebugExtensions.h"
#include "RuntimeException.h"
#include "ScopedLocale.h"
#include "ScopedLog.h"
#include "ShowValueNotations.h"
#include "TestRegistry.h"

using ResourceExtensions::FadeTimes;

namespace {
const QLocale kPeriodLocale(QLocale::English, QLocale::UnitedStates);
const QLocale kCommaLocale(QLocale::German, QLocale::Germany);

// Columns in the order a fade-time text spells them.
FadeTimes Times(float upDelay, float upTime, float downDelay, float downTime) {
  return FadeTimes{.upTime = upTime, .upDelay = upDelay, .downTime = downTime, .downDelay = downDelay};
}

QString Describe(const FadeTimes& t) {
  return QStringLiteral("upDelay %1 upTime %2 downDelay %3 downTime %4")
      .arg(double(t.upDelay), 0, 'g', 9)
      .arg(double(t.upTime), 0, 'g', 9)
      .arg(double(t.downDelay), 0, 'g', 9)
      .arg(double(t.downTime), 0, 'g', 9);
}

void AddTimeColumns() {
  QTest::addColumn<float>("upDelay");
  QTest::addColumn<float>("upTime");
  QTest::addColumn<float>("downDelay");
  QTest::addColumn<float>("downTime");
}

FadeTimes FetchTimes() {
  QFETCH(float, upDelay);
  QFETCH(float, upTime);
  QFETCH(float, downDelay);
  QFETCH(float, downTime);
  return Times(upDelay, upTime, downDelay, downTime);
}
}  // namespace

class FadeTimesRecordTest : public QObject {
  Q_OBJECT
 private slots:
  void byteImage_data() {
    QTest::addColumn<bool>("littleEndian");
    QTest::addColumn<QByteArray>("image");
    // upTime 1, upDelay 2, downTime 0.5, downDelay -1.
    QTest::newRow("little-endian") << true << QByteArray::fromHex("0000803f000000400000003f000080bf");
    QTest::newRow("big-endian") << false << QByteArray::fromHex("3f800000400000003f000000bf800000");
  }

  void byteImage() {
    QFETCH(bool, littleEndian);
    QFETCH(QByteArray, image);
    const FadeTimes times{.upTime = 1, .upDelay = 2, .downTime = 0.5f, .downDelay = -1};
    QCOMPARE(times.StringValue(littleEndian).toHex(), image.toHex());

    FadeTimes read;
    read.SetStringValue(littleEndian, image);
    QVERIFY2(ResourceExtensions::FadeTimesEqual(read, times), qPrintable(Describe(read)));

    // Only the first 16 bytes belong to the record.
    FadeTimes fromLonger;
    fromLonger.SetStringValue(littleEndian, image + QByteArray("\x7f\x7f\x7f\x7f", 4));
    QVERIFY2(ResourceExtensions::FadeTimesEqual(fromLonger, times), qPrintable(Describe(fromLonger)));
  }

  void imageKeepsEveryBit() {
    // A NaN payload and a negative zero survive the trip, which a value comparison would not show.
    FadeTimes times;
    times.upTime = std::bit_cast<float>(quint32(0x7fc01234));
    times.upDelay = -0.0f;
    times.downTime = std::numeric_limits<float>::denorm_min();
    times.downDelay = 12.5f;
    for (bool littleEndian : {true, false}) {
      FadeTimes copy;
      copy.SetStringValue(littleEndian, times.StringValue(littleEndian));
      QCOMPARE(copy.StringValue(true).toHex(), times.StringValue(true).toHex());
    }
  }

  void shortImageIsRejected_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("15 bytes") << QByteArray(15, '\x40');
  }

  void shortImageIsRejected() {
    QFETCH(QByteArray, image);
    const FadeTimes before = Times(1, 2, 3, 4);
    FadeTimes times = before;
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, times.SetStringValue(true, image));
    QVERIFY2(ResourceExtensions::FadeTimesEqual(times, before), qPrintable(Describe(times)));
  }

  void endianSwap() {
    const QByteArray image = QByteArray::fromHex("0000803f000000400000003f000080bf");
    FadeTimes times;
    times.SetStringValue(true, image);
    times.EndianSwap();
    QCOMPARE(times.StringValue(false).toHex(), image.toHex());
    times.EndianSwap();
    QCOMPARE(times.StringValue(true).toHex(), image.toHex());
  }

  void equal_data() {
    QTest::addColumn<float>("upDelay");
    QTest::addColumn<float>("upTime");
    QTest::addColumn<float>("downDelay");
    QTest::addColumn<float>("downTime");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << 1.f << 2.f << 3.f << 4.f << true;
    QTest::newRow("upDelay differs") << 1.5f << 2.f << 3.f << 4.f << false;
    QTest::newRow("upTime differs") << 1.f << 2.5f << 3.f << 4.f << false;
    QTest::newRow("downDelay differs") << 1.f << 2.f << 3.5f << 4.f << false;
    QTest::newRow("downTime differs") << 1.f << 2.f << 3.f << 4.5f << false;
    QTest::newRow("no tolerance") << 1.f << std::nextafter(2.f, 3.f) << 3.f << 4.f << false;
  }

  void equal() {
    QFETCH(bool, equal);
    const FadeTimes reference = Times(1, 2, 3, 4);
    const FadeTimes other = FetchTimes();
    QCOMPARE(ResourceExtensions::FadeTimesEqual(reference, other), equal);
    QCOMPARE(ResourceExtensions::FadeTimesEqual(other, reference), equal);
  }
};

class FadeTimeTextTest : public QObject {
  Q_OBJECT
 private slots:
  void write_data() {
    AddTimeColumns();
    QTest::addColumn<QString>("text");
    QTest::newRow("all zeros") << 0.f << 0.f << 0.f << 0.f << "0";
    QTest::newRow("time only") << 0.f << 2.f << 0.f << 2.f << "2";
    QTest::newRow("zero delay not written") << 0.f << 3.f << 0.f << 3.f << "3";
    QTest::newRow("delay and time") << 1.f << 2.f << 1.f << 2.f << "1-2";
    QTest::newRow("up and down times") << 0.f << 2.f << 0.f << 3.f << "2/3";
    QTest::newRow("all four") << 1.f << 2.f << 3.f << 4.f << "1-2/3-4";
    QTest::newRow("only up delay") << 1.f << 2.f << 0.f << 2.f << "1-2/2";
    QTest::newRow("only down delay") << 0.f << 2.f << 1.f << 2.f << "2/1-2";
    QTest::newRow("down time 0") << 0.f << 2.f << 0.f << 0.f << "2/0";
    QTest::newRow("fractions") << 0.25f << 1.5f << 0.f << 1.5f << "0.25-1.5/1.5";
    QTest::newRow("tenth in short form") << 0.f << 0.1f << 0.f << 0.1f << "0.1";
    QTest::newRow("whole with zeros") << 0.f << 100.f << 0.f << 100.f << "100";
    QTest::newRow("seven digits") << 0.f << 1234567.f << 0.f << 1234567.f << "1234567";
    QTest::newRow("rounded to seven digits") << 0.f << 12.3456789f << 0.f << 12.3456789f << "12.34568";
    QTest::newRow("millionth") << 0.f << 0.000001f << 0.f << 0.000001f << "0.000001";
    QTest::newRow("small") << 0.f << 0.00005f << 0.f << 0.00005f << "0.00005";
    QTest::newRow("negative zero delay") << -0.f << 2.f << 0.f << 2.f << "2";
  }

  void write() {
    QFETCH(QString, text);
    QCOMPARE(StringConversions::FadeTimeString(FetchTimes()), text);
  }

  void writeIgnoresLocale() {
    ScopedLocale comma(kCommaLocale);
    QCOMPARE(StringConversions::FadeTimeString(Times(0.5f, 1.5f, 0, 2.25f)), QStringLiteral("0.5-1.5/2.25"));
  }

  void read_data() {
    QTest::addColumn<QString>("text");
    AddTimeColumns();
    QTest::newRow("time") << "2" << 0.f << 2.f << 0.f << 2.f;
    QTest::newRow("delay-time") << "1-2" << 1.f << 2.f << 1.f << 2.f;
    QTest::newRow("up/down") << "2/3" << 0.f << 2.f << 0.f << 3.f;
    QTest::newRow("all four") << "1-2/3-4" << 1.f << 2.f << 3.f << 4.f;
    QTest::newRow("down without delay") << "1-2/4" << 1.f << 2.f << 0.f << 4.f;
    QTest::newRow("empty down") << "2/" << 0.f << 2.f << 0.f << 0.f;
    QTest::newRow("empty up") << "/3" << 0.f << 0.f << 0.f << 3.f;
    QTest::newRow("third part ignored") << "1/2/3" << 0.f << 1.f << 0.f << 2.f;
    QTest::newRow("third piece ignored") << "1-2-3" << 1.f << 2.f << 1.f << 2.f;
    QTest::newRow("empty delay") << "-2" << 0.f << 2.f << 0.f << 2.f;
    QTest::newRow("empty time") << "2-" << 2.f << 0.f << 2.f << 0.f;
    QTest::newRow("empty") << "" << 0.f << 0.f << 0.f << 0.f;
    QTest::newRow("letters") << "abc" << 0.f << 0.f << 0.f << 0.f;
    QTest::newRow("comma ends number") << "1,5" << 0.f << 1.f << 0.f << 1.f;
    QTest::newRow("period is decimal mark") << "1.5" << 0.f << 1.5f << 0.f << 1.5f;
    QTest::newRow("tenth rounded to single") << "0.1" << 0.f << 0.1f << 0.f << 0.1f;
    QTest::newRow("trailing text ignored") << "2s/3s" << 0.f << 2.f << 0.f << 3.f;
    QTest::newRow("spaces") << " 1 - 2 / 3 " << 1.f << 2.f << 0.f << 3.f;
    QTest::newRow("only separators") << "-/-" << 0.f << 0.f << 0.f << 0.f;
  }

  void read() {
    QFETCH(QString, text);
    const FadeTimes expected = FetchTimes();
    const FadeTimes read = StringConversions::FadeTimesFromString(text);
    QVERIFY2(ResourceExtensions::FadeTimesEqual(read, expected), qPrintable(Describe(read)));
  }

  void readIgnoresLocale() {
    ScopedLocale comma(kCommaLocale);
    const FadeTimes read = StringConversions::FadeTimesFromString(u"1.5-2,5");
    QVERIFY2(ResourceExtensions::FadeTimesEqual(read, Times(1.5f, 2, 1.5f, 2)), qPrintable(Describe(read)));
  }

  void normalise_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero delay dropped") << QStringLiteral("0-2") << "2";
    QTest::newRow("equal parts merged") << QStringLiteral("2/2") << "2";
    QTest::newRow("missing down is 0") << QStringLiteral("2/") << "2/0";
    QTest::newRow("kept") << QStringLiteral("1-2/3-4") << "1-2/3-4";
    QTest::newRow("tenth") << QStringLiteral("0.1-0.3") << "0.1-0.3";
    QTest::newRow("trailing zeros") << QStringLiteral("1.50/2.0") << "1.5/2";
    QTest::newRow("extra parts") << QStringLiteral("1-2-3/4/5") << "1-2/4";
  }

  void normalise() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(StringConversions::FadeTimeString(StringConversions::FadeTimesFromString(typed)), shown);
  }
};

class LeadingNumberTest : public QObject {
  Q_OBJECT
 private slots:
  void read_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("whole") << "12" << 12.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("fraction") << "12.25" << 12.25;
    QTest::newRow("negative") << "-2.5" << -2.5;
    QTest::newRow("plus") << "+3" << 3.0;
    QTest::newRow("leading space") << "  4" << 4.0;
    QTest::newRow("trailing text") << "12abc" << 12.0;
    QTest::newRow("comma ends") << "1,5" << 1.0;
    QTest::newRow("second period ends") << "1.2.3" << 1.2;
    QTest::newRow("no exponent") << "1e3" << 1.0;
    QTest::newRow("no whole digits") << ".5" << 0.5;
    QTest::newRow("no fraction digits") << "5." << 5.0;
    QTest::newRow("lone period") << "." << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("minus period") << "-.x" << 0.0;
    QTest::newRow("letters first") << "a12" << 0.0;
    QTest::newRow("other script digits") << QStringLiteral("\u0661\u0662") << 0.0;
    QTest::newRow("hexadecimal") << "&h10" << 0.0;
    QTest::newRow("many fraction digits") << "0.1000000000000000000000000000000001" << 0.1;
    QTest::newRow("too small") << QStringLiteral("0.") + QString(400, u'0') + u'1' << 0.0;
  }

  void read() {
    QFETCH(QString, text);
    QFETCH(double, value);
    const double read = StringConversions::LeadingNumber(text);
    QVERIFY2(read == value, qPrintable(QString::number(read, 'g', 17)));
  }

  void tooLargeIsInfinite() {
    const QString digits(400, u'9');
    QCOMPARE(StringConversions::LeadingNumber(digits), std::numeric_limits<double>::infinity());
    QCOMPARE(StringConversions::LeadingNumber(u'-' + digits), -std::numeric_limits<double>::infinity());
  }

  // The whole part read exactly, with the fraction dropped toward zero and the limits held.
  void integer_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("letters") << "abc" << qint64(0);
    QTest::newRow("fraction dropped") << "12.9" << qint64(12);
    QTest::newRow("negative toward zero") << "-3.5" << qint64(-3);
    QTest::newRow("blanks and plus") << "  +7x" << qint64(7);
    QTest::newRow("beyond double precision") << "9007199254740993" << qint64(9007199254740993);
    QTest::newRow("highest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
    QTest::newRow("lowest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
    QTest::newRow("above highest") << "9223372036854775808" << std::numeric_limits<qint64>::max();
    QTest::newRow("below lowest") << "-9223372036854775809" << std::numeric_limits<qint64>::min();
    QTest::newRow("many digits") << QString(400, u'9') << std::numeric_limits<qint64>::max();
  }
  void integer() {
    QFETCH(QString, text);
    QTEST(StringConversions::LeadingInteger(text), "value");
  }

  // A number typed in a coarser unit than it is kept in (cue numbers, kept in hundredths).
  void scaled_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("scale");
    QTest::addColumn<qint64>("value");
    QTest::newRow("hundredths") << "12.5" << 100.0 << qint64(1250);
    QTest::newRow("binary fraction") << "12.35" << 100.0 << qint64(1235);
    QTest::newRow("finer than kept") << "12.349" << 100.0 << qint64(1234);
    QTest::newRow("negative toward zero") << "-1.239" << 100.0 << qint64(-123);
    QTest::newRow("no number") << "x" << 100.0 << qint64(0);
    QTest::newRow("scale one is exact") << "9007199254740993" << 1.0 << qint64(9007199254740993);
    QTest::newRow("many digits") << QString(25, u'9') << 100.0 << std::numeric_limits<qint64>::max();
    QTest::newRow("many digits, negative") << u'-' + QString(25, u'9') << 100.0 << std::numeric_limits<qint64>::min();
    QTest::newRow("beyond a double") << QString(400, u'9') << 100.0 << std::numeric_limits<qint64>::max();
    QTest::newRow("no scale") << QString(400, u'9') << 0.0 << qint64(0);
  }
  void scaled() {
    QFETCH(QString, text);
    QFETCH(double, scale);
    QTEST(StringConversions::LeadingScaled(text, scale), "value");
  }

  // Doubles from outside made whole: every double maps to a value, never to a cast beyond the type.
  void bounded_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("wide");
    QTest::addColumn<int>("narrow");
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr qint64 kHigh = std::numeric_limits<qint64>::max();
    constexpr qint64 kLow = std::numeric_limits<qint64>::min();
    constexpr int kIntHigh = std::numeric_limits<int>::max();
    constexpr int kIntLow = std::numeric_limits<int>::min();
    QTest::newRow("zero") << 0.0 << qint64(0) << 0;
    QTest::newRow("fraction toward zero") << 12.9 << qint64(12) << 12;
    QTest::newRow("negative toward zero") << -3.5 << qint64(-3) << -3;
    QTest::newRow("not a number") << std::nan("") << qint64(0) << 0;
    QTest::newRow("infinite") << kInf << kHigh << kIntHigh;
    QTest::newRow("minus infinite") << -kInf << kLow << kIntLow;
    QTest::newRow("two to the 63") << 9223372036854775808.0 << kHigh << kIntHigh;
    QTest::newRow("just below two to the 63") << std::nextafter(9223372036854775808.0, 0.0)
                                              << qint64(9223372036854774784) << kIntHigh;
    QTest::newRow("1e19") << 1e19 << kHigh << kIntHigh;
    QTest::newRow("minus two to the 63") << -9223372036854775808.0 << kLow << kIntLow;
    QTest::newRow("below minus two to the 63") << -1e19 << kLow << kIntLow;
    QTest::newRow("highest int") << 2147483647.0 << qint64(2147483647) << kIntHigh;
    QTest::newRow("above highest int") << 2147483648.5 << qint64(2147483648) << kIntHigh;
    QTest::newRow("lowest int") << -2147483648.0 << qint64(-2147483648) << kIntLow;
    QTest::newRow("below lowest int") << -2147483649.0 << qint64(-2147483649) << kIntLow;
    QTest::newRow("20 digits") << 12345678901234567890.0 << kHigh << kIntHigh;
  }
  void bounded() {
    QFETCH(double, number);
    QTEST(StringConversions::BoundedInteger(number), "wide");
    QTEST(StringConversions::BoundedInt(number), "narrow");
  }

  // The whole text as a whole number in a range: digits 0 to 9 alone (a sign where allowed),
  // exact at the 64-bit limits.
  void wholeNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("least");
    QTest::addColumn<qint64>("most");
    QTest::addColumn<bool>("withSign");
    QTest::addColumn<qint64>("number");  // -1: none (no row reads -1)
    constexpr qint64 kHigh = std::numeric_limits<qint64>::max();
    constexpr qint64 kLow = std::numeric_limits<qint64>::min();
    QTest::newRow("digits") << "12" << qint64(0) << qint64(99) << false << qint64(12);
    QTest::newRow("leading zeros") << "007" << qint64(0) << qint64(99) << false << qint64(7);
    QTest::newRow("the most") << "99" << qint64(0) << qint64(99) << false << qint64(99);
    QTest::newRow("one past") << "100" << qint64(0) << qint64(99) << false << qint64(-1);
    QTest::newRow("below the least") << "0" << qint64(1) << qint64(99) << false << qint64(-1);
    QTest::newRow("empty") << "" << qint64(0) << qint64(99) << false << qint64(-1);
    QTest::newRow("blank around") << " 12 " << qint64(0) << qint64(99) << false << qint64(-1);
    QTest::newRow("fraction") << "13.8" << qint64(0) << qint64(999) << false << qint64(-1);
    QTest::newRow("exponent") << "1e2" << qint64(0) << qint64(999) << false << qint64(-1);
    QTest::newRow("letters after") << "13ab" << qint64(0) << qint64(99) << false << qint64(-1);
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢") << qint64(0) << qint64(99) << false
                                         << qint64(-1);
    QTest::newRow("full-width digits") << QStringLiteral("１２") << qint64(0) << qint64(99) << false
                                       << qint64(-1);
    QTest::newRow("minus sign U+2212") << QStringLiteral("−4") << qint64(-9) << qint64(99) << true << qint64(-1);
    QTest::newRow("sign not allowed") << "+4" << qint64(0) << qint64(99) << false << qint64(-1);
    QTest::newRow("plus") << "+4" << qint64(0) << qint64(99) << true << qint64(4);
    QTest::newRow("minus") << "-4" << qint64(-9) << qint64(99) << true << qint64(-4);
    QTest::newRow("sign alone") << "-" << qint64(-9) << qint64(99) << true << qint64(-1);
    QTest::newRow("64-bit most") << "9223372036854775807" << kLow << kHigh << true << kHigh;
    QTest::newRow("64-bit most, zeros before") << "0009223372036854775807" << kLow << kHigh << true << kHigh;
    QTest::newRow("one past 64 bits") << "9223372036854775808" << kLow << kHigh << true << qint64(-1);
    QTest::newRow("64-bit least") << "-9223372036854775808" << kLow << kHigh << true << kLow;
    QTest::newRow("one below 64 bits") << "-9223372036854775809" << kLow << kHigh << true << qint64(-1);
    QTest::newRow("thirty digits") << QString(30, u'9') << kLow << kHigh << true << qint64(-1);
  }
  void wholeNumber() {
    QFETCH(QString, text);
    QFETCH(qint64, least);
    QFETCH(qint64, most);
    QFETCH(bool, withSign);
    QFETCH(qint64, number);
    const std::optional<qint64> read = StringConversions::WholeNumber(text, least, most, withSign);
    QCOMPARE(read, number == -1 ? std::nullopt : std::optional<qint64>(number));
  }

  void ignoresLocale() {
    ScopedLocale comma(kCommaLocale);
    QCOMPARE(StringConversions::LeadingNumber(u"1.5"), 1.5);
    QCOMPARE(StringConversions::LeadingNumber(u"1,5"), 1.0);
  }
};

class CueNumberTextTest : public QObject {
  Q_OBJECT
 private slots:
  void write_data() {
    QTest::addColumn<qint32>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("-1") << -1 << "-";
    QTest::newRow("-2") << -2 << "Active Channels";
    QTest::newRow("-3") << -3 << "Unknown";
    QTest::newRow("-100") << -100 << "Unknown";
    QTest::newRow("lowest") << std::numeric_limits<qint32>::min() << "Unknown";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("1") << 1 << ".01";
    QTest::newRow("50") << 50 << ".5";
    QTest::newRow("99") << 99 << ".99";
    QTest::newRow("100") << 100 << "1";
    QTest::newRow("101") << 101 << "1.01";
    QTest::newRow("110") << 110 << "1.1";
    QTest::newRow("1205") << 1205 << "12.05";
    QTest::newRow("1250") << 1250 << "12.5";
    QTest::newRow("12345") << 12345 << "123.45";
    QTest::newRow("no separators") << 123456700 << "1234567";
    QTest::newRow("highest") << std::numeric_limits<qint32>::max() << "21474836.47";
  }

  void write() {
    QFETCH(qint32, id);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::CueNumberFromID(id), text);
    ScopedLocale comma(kCommaLocale);
    QCOMPARE(StringConversions::CueNumberFromID(id), text);
  }
};

class PercentTextTest : public QObject {
  Q_OBJECT
 private slots:
  void write_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("1 is not off") << 1 << "1";
    QTest::newRow("2") << 2 << "1";
    QTest::newRow("3") << 3 << "1";
    QTest::newRow("26") << 26 << "10";
    QTest::newRow("127") << 127 << "50";
    QTest::newRow("128") << 128 << "50";
    QTest::newRow("253") << 253 << "99";
    QTest::newRow("254 is not full") << 254 << "99";
    QTest::newRow("255") << 255 << "FL";
  }

  void write() {
    QFETCH(int, level);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::ValueToPercent(quint8(level)), text);
  }

  void everyLevelBetweenRoundsToNearest() {
    for (int level = 2; level <= 253; ++level) {
      const QString expected = QString::number(std::lround(level * 100.0 / 255.0));
      QVERIFY2(StringConversions::ValueToPercent(quint8(level)) == expected, qPrintable(QString::number(level)));
    }
  }
};

class FloatStringTest : public QObject {
  Q_OBJECT
 private slots:
  void write_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("decimals");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("text");
    const QLocale p = kPeriodLocale;
    const QLocale c = kCommaLocale;
    QTest::newRow("fixed 2") << p << 2.5 << qint64(2) << true << "2.50";
    QTest::newRow("at most 2") << p << 2.5 << qint64(2) << false << "2.5";
    QTest::newRow("whole, at most 2") << p << 2.0 << qint64(2) << false << "2";
    QTest::newRow("whole, at most 1") << p << 3.0 << qint64(1) << false << "3";
    QTest::newRow("0 decimals") << p << 0.25 << qint64(0) << true << "0";
    QTest::newRow("0 decimals rounds") << p << 2.75 << qint64(0) << false << "3";
    QTest::newRow("zeros before mark kept") << p << 100.0 << qint64(3) << false << "100";
    QTest::newRow("zeros before mark kept, 0") << p << 10.0 << qint64(0) << false << "10";
    QTest::newRow("fixed 5") << p << 1.23456 << qint64(5) << true << "1.23456";
    QTest::newRow("at most 5") << p << 0.5 << qint64(5) << false << "0.5";
    QTest::newRow("at most 3 rounds") << p << -3.14159 << qint64(3) << false << "-3.142";
    QTest::newRow("fixed 4 pads") << p << 0.1 << qint64(4) << true << "0.1000";
    QTest::newRow("integer digit below 1") << p << 0.04 << qint64(1) << true << "0.0";
    QTest::newRow("no group separator") << p << 1234567.891 << qint64(2) << true << "1234567.89";
    QTest::newRow("rounded to zero") << p << 0.001 << qint64(2) << false << "0";
    QTest::newRow("negative rounded to zero") << p << -0.001 << qint64(2) << true << "0.00";
    QTest::newRow("comma, fixed") << c << 2.5 << qint64(2) << true << "2,50";
    QTest::newRow("comma, at most") << c << 2.5 << qint64(2) << false << "2,5";
    QTest::newRow("comma, whole") << c << 3.0 << qint64(1) << false << "3";
    QTest::newRow("comma, no group separator") << c << 1234.5 << qint64(1) << true << "1234,5";
  }

  void write() {
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(qint64, decimals);
    QFETCH(bool, fixed);
    QFETCH(QString, text);
    ScopedLocale scope(locale);
    ScopedLog log;
    QCOMPARE(StringConversions::FloatString(value, decimals, fixed), text);
    QVERIFY(log.lines.isEmpty());
  }

  void undefinedDecimals_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("6") << kPeriodLocale << 2.5 << qint64(6) << "2.5";
    QTest::newRow("-1") << kPeriodLocale << 2.5 << qint64(-1) << "2.5";
    QTest::newRow("beyond 32 bits") << kPeriodLocale << 2.5 << (qint64(1) << 32) << "2.5";
    QTest::newRow("no group separator") << kPeriodLocale << 12345.25 << qint64(6) << "12345.25";
    QTest::newRow("comma") << kCommaLocale << 12345.25 << qint64(6) << "12345,25";
  }

  void undefinedDecimals() {
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(qint64, decimals);
    QFETCH(QString, text);
    ScopedLocale scope(locale);
    ScopedLog log;
    QCOMPARE(StringConversions::FloatString(value, decimals, true), text);
    QCOMPARE(log.lines, QStringList{QStringLiteral("FloatStr: Format not defined")});
  }
};

VS_TEST(FadeTimesRecordTest)
VS_TEST(FadeTimeTextTest)
VS_TEST(LeadingNumberTest)
VS_TEST(CueNumberTextTest)
VS_TEST(PercentTextTest)
VS_TEST(FloatStringTest)
#include "ShowValueNotations_test.moc"
