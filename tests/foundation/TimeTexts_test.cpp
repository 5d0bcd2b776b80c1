#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>

#include "ScopedLocale.h"
#include "TestRegistry.h"
#include "TimeTexts.h"

namespace {
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

struct AlertCounter {
  AlertCounter() {
    previous = TimeUtilities::SetAlertSound([this] { ++count; });
  }
  ~AlertCounter() { TimeUtilities::SetAlertSound(previous); }
  int count = 0;
  TimeUtilities::AlertSound previous;
};

quint32 Pack(quint32 hours, quint32 minutes, quint32 seconds, quint32 frames) {
  return hours << 24 | minutes << 16 | seconds << 8 | frames;
}
}  // namespace

class TimeTextsTest : public QObject {
  Q_OBJECT
 private slots:
  void ltcString_data() {
    // clang-format off
    QTest::addColumn<quint32>("packed");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << Pack(0, 0, 0, 0) << "00:00:00:00";
    QTest::newRow("order of the bytes") << Pack(1, 2, 3, 4) << "01:02:03:04";
    QTest::newRow("three digits") << Pack(200, 59, 10, 29) << "200:59:10:29";
    QTest::newRow("all ones") << quint32(0xFFFFFFFF) << "255:255:255:255";
    // clang-format on
  }
  void ltcString() {
    QFETCH(quint32, packed);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::LTCString(packed), text);
  }

  void secondsToDuration_data() {
    // clang-format off
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("includeSeconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 s") << qint64(0) << true << "0 seconds";
    QTest::newRow("1 s") << qint64(1) << true << "1 second";
    QTest::newRow("59 s") << qint64(59) << true << "59 seconds";
    QTest::newRow("60 s") << qint64(60) << true << "1 minute, 0 seconds";
    QTest::newRow("61 s") << qint64(61) << true << "1 minute, 1 second";
    QTest::newRow("3600 s") << qint64(3600) << true << "1 hour, 0 minutes, 0 seconds";
    QTest::newRow("86401 s") << qint64(86401) << true << "1 day, 0 hours, 0 minutes, 1 second";
    QTest::newRow("plural days s") << qint64(2 * 86400 + 3 * 3600 + 60 + 5) << true
                                   << "2 days, 3 hours, 1 minute, 5 seconds";
    QTest::newRow("-30 s") << qint64(-30) << true << "-30 seconds";
    QTest::newRow("-1 s") << qint64(-1) << true << "-1 seconds";
    QTest::newRow("max s") << kMax << true << "106751991167300 days, 15 hours, 30 minutes, 7 seconds";
    QTest::newRow("min s") << kMin << true << "-8 seconds";
    QTest::newRow("0") << qint64(0) << false << "0 minutes";
    QTest::newRow("1") << qint64(1) << false << "0 minutes";
    QTest::newRow("59") << qint64(59) << false << "0 minutes";
    QTest::newRow("60") << qint64(60) << false << "1 minute";
    QTest::newRow("3600") << qint64(3600) << false << "1 hour, 0 minutes";
    QTest::newRow("86401") << qint64(86401) << false << "1 day, 0 hours, 0 minutes";
    QTest::newRow("90061") << qint64(90061) << false << "1 day, 1 hour, 1 minute";
    QTest::newRow("2 days") << qint64(2 * 86400 + 3 * 3600 + 60) << false << "2 days, 3 hours, 1 minute";
    // clang-format on
  }
  void secondsToDuration() {
    QFETCH(qint64, seconds);
    QFETCH(bool, includeSeconds);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::SecondsToDuration(seconds, includeSeconds), text);
  }

  void secondsToShortDuration_data() {
    // clang-format off
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("includeSeconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 s") << qint64(0) << true << "0s";
    QTest::newRow("1 s") << qint64(1) << true << "1s";
    QTest::newRow("59 s") << qint64(59) << true << "59s";
    QTest::newRow("60 s") << qint64(60) << true << "1m";
    QTest::newRow("3600 s") << qint64(3600) << true << "1h";
    QTest::newRow("86401 s") << qint64(86401) << true << "1d 1s";
    QTest::newRow("90061 s") << qint64(90061) << true << "1d 1h 1m 1s";
    QTest::newRow("2d 3h 1m s") << qint64(2 * 86400 + 3 * 3600 + 60) << true << "2d 3h 1m";
    QTest::newRow("-1 s") << qint64(-1) << true << "0s";
    QTest::newRow("-90061 s") << qint64(-90061) << true << "0s";
    QTest::newRow("min s") << kMin << true << "0s";
    QTest::newRow("max s") << kMax << true << "106751991167300d 15h 30m 7s";
    QTest::newRow("0") << qint64(0) << false << "0m";
    QTest::newRow("1") << qint64(1) << false << "0m";
    QTest::newRow("59") << qint64(59) << false << "0m";
    QTest::newRow("60") << qint64(60) << false << "1m";
    QTest::newRow("86401") << qint64(86401) << false << "1d";
    QTest::newRow("90061") << qint64(90061) << false << "1d 1h 1m";
    QTest::newRow("-60") << qint64(-60) << false << "0m";
    // clang-format on
  }
  void secondsToShortDuration() {
    QFETCH(qint64, seconds);
    QFETCH(bool, includeSeconds);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::SecondsToShortDuration(seconds, includeSeconds), text);
  }

  void secondsToHourlyTime_data() {
    // clang-format off
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0m";
    QTest::newRow("1") << qint64(1) << "1s";
    QTest::newRow("59") << qint64(59) << "59s";
    QTest::newRow("60") << qint64(60) << "1m";
    QTest::newRow("61") << qint64(61) << "1m1s";
    QTest::newRow("330") << qint64(330) << "5m30s";
    QTest::newRow("3599") << qint64(3599) << "59m59s";
    QTest::newRow("3600") << qint64(3600) << "60m";
    // clang-format on
  }
  void secondsToHourlyTime() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::SecondsToHourlyTime(seconds), text);
  }

  void secondsToMMSS_data() {
    // clang-format off
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "00:00";
    QTest::newRow("59") << qint64(59) << "00:59";
    QTest::newRow("60") << qint64(60) << "01:00";
    QTest::newRow("125") << qint64(125) << "02:05";
    QTest::newRow("3599") << qint64(3599) << "59:59";
    QTest::newRow("6000") << qint64(6000) << "100:00";
    QTest::newRow("-5") << qint64(-5) << "-00:05";
    QTest::newRow("-125") << qint64(-125) << "-02:05";
    QTest::newRow("min") << kMin << "-153722867280912930:08";
    // clang-format on
  }
  void secondsToMMSS() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::SecondsToMMSS(seconds), text);
  }

  void timecodeString_data() {
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<float>("seconds");
    QTest::addColumn<qint64>("style");
    QTest::addColumn<QString>("text");
    QTest::newRow("clock 0") << "C" << 0.0f << qint64(0) << "00:00:00.00";
    QTest::newRow("clock 3725.5") << "C" << 3725.5f << qint64(0) << "01:02:05.50";
    QTest::newRow("clock 100 hours") << "C" << 360000.0f << qint64(0) << "100:00:00.00";
    QTest::newRow("clock 61.1") << "C" << 61.1f << qint64(0) << "00:01:01.10";
    QTest::newRow("clock half up") << "C" << 0.125f << qint64(0) << "00:00:00.13";
    QTest::newRow("clock carry to minute") << "C" << 59.999f << qint64(0) << "00:01:00.00";
    QTest::newRow("clock carry to hour") << "C" << 3599.999f << qint64(0) << "01:00:00.00";
    QTest::newRow("clock negative") << "C" << -1.5f << qint64(0) << "00:00:-01.50";
    QTest::newRow("clock negative below one") << "C" << -0.5f << qint64(0) << "00:00:-00.50";
    QTest::newRow("clock not a number") << "C" << std::nanf("") << qint64(0) << "00:00:00.00";
    QTest::newRow("clock infinite") << "C" << std::numeric_limits<float>::infinity() << qint64(0) << "00:00:00.00";
    QTest::newRow("clock comma") << "de_DE" << 3725.5f << qint64(0) << "01:02:05,50";
    QTest::newRow("words 0") << "C" << 0.0f << qint64(1) << "0.00 seconds";
    QTest::newRow("words 61.5") << "C" << 61.5f << qint64(1) << "1 minutes 1.50 seconds";
    QTest::newRow("words 3600") << "C" << 3600.0f << qint64(1) << "1 hours 0 minutes 0.00 seconds";
    QTest::newRow("words 3725.5") << "C" << 3725.5f << qint64(1) << "1 hours 2 minutes 5.50 seconds";
    QTest::newRow("words other style") << "C" << 3725.5f << qint64(-7) << "1 hours 2 minutes 5.50 seconds";
    QTest::newRow("words carry") << "C" << 3599.999f << qint64(1) << "1 hours 0 minutes 0.00 seconds";
    QTest::newRow("words negative") << "C" << -61.5f << qint64(1) << "-1.50 seconds";
    QTest::newRow("words comma") << "de_DE" << 61.5f << qint64(2) << "1 minutes 1,50 seconds";
    // clang-format on
  }
  void timecodeString() {
    QFETCH(QString, locale);
    QFETCH(float, seconds);
    QFETCH(qint64, style);
    QFETCH(QString, text);
    ScopedLocale scope{QLocale(locale)};
    QCOMPARE(StringConversions::TimecodeString(seconds, style), text);
  }

  // Floats far beyond any integer type still give a clock text of whole parts.
  void timecodeStringOfHugeValues_data() {
    // clang-format off
    QTest::addColumn<float>("seconds");
    QTest::newRow("largest") << std::numeric_limits<float>::max();
    QTest::newRow("lowest") << std::numeric_limits<float>::lowest();
    QTest::newRow("beyond 64 bits") << 1e20f;
    // clang-format on
  }
  void timecodeStringOfHugeValues() {
    QFETCH(float, seconds);
    ScopedLocale scope{QLocale::c()};
    const QString text = StringConversions::TimecodeString(seconds, 0);
    static const QRegularExpression form(QStringLiteral("^-?\\d{2,}:-?\\d{2,}:-?\\d{2,}\\.\\d{2}$"));
    QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
    const qsizetype hourDigits = text.indexOf(u':') - (seconds < 0 ? 1 : 0);
    QCOMPARE(hourDigits, qsizetype(std::floor(std::log10(std::fabs(double(seconds)) / 3600)) + 1));
  }

  void secondsToTime_data() {
    // clang-format off
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("omitZeroSeconds");
    QTest::addColumn<bool>("use24Hour");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight 12h") << qint64(0) << false << false << "12:00:00 AM";
    QTest::newRow("midnight 12h short") << qint64(0) << true << false << "12:00 AM";
    QTest::newRow("noon 12h short") << qint64(43200) << true << false << "12:00 PM";
    QTest::newRow("noon 12h") << qint64(43200) << false << false << "12:00:00 PM";
    QTest::newRow("seconds kept") << qint64(46805) << true << false << "1:00:05 PM";
    QTest::newRow("last second") << qint64(86399) << false << false << "11:59:59 PM";
    QTest::newRow("morning") << qint64(29109) << false << false << "8:05:09 AM";
    QTest::newRow("timer 12h") << qint64(48600) << true << false << "1:30 PM";
    QTest::newRow("midnight 24h") << qint64(0) << false << true << "00:00:00";
    QTest::newRow("midnight 24h short") << qint64(0) << true << true << "00:00:00";
    QTest::newRow("morning 24h") << qint64(29109) << false << true << "08:05:09";
    QTest::newRow("timer 24h") << qint64(48600) << true << true << "13:30:00";
    // clang-format on
  }
  void secondsToTime() {
    QFETCH(qint64, seconds);
    QFETCH(bool, omitZeroSeconds);
    QFETCH(bool, use24Hour);
    QFETCH(QString, text);
    QCOMPARE(TimeUtilities::SecondsToTime(seconds, omitZeroSeconds, use24Hour), text);
  }

  void secondsToTimeFollowsDefaultLocale_data() {
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("en_US") << "en_US" << "1:30 PM";
    QTest::newRow("de_DE") << "de_DE" << "13:30:00";
    // clang-format on
  }
  void secondsToTimeFollowsDefaultLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    ScopedLocale scope{QLocale(locale)};
    QCOMPARE(TimeUtilities::SecondsToTime(48600, true), text);
  }

  void locale24Hour_data() {
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("twentyFourHour");
    QTest::newRow("en_US") << "en_US" << false;
    QTest::newRow("en_GB") << "en_GB" << true;
    QTest::newRow("de_DE") << "de_DE" << true;
    QTest::newRow("ja_JP") << "ja_JP" << true;
    QTest::newRow("C") << "C" << true;
    // Day periods without a Latin "M".
    QTest::newRow("ko_KR") << "ko_KR" << false;
    QTest::newRow("ar_EG") << "ar_EG" << false;
    QTest::newRow("el_GR") << "el_GR" << false;
    // clang-format on
  }
  void locale24Hour() {
    QFETCH(QString, locale);
    QFETCH(bool, twentyFourHour);
    QCOMPARE(TimeUtilities::Locale24Hour(QLocale(locale)), twentyFourHour);
    ScopedLocale scope{QLocale(locale)};
    QCOMPARE(TimeUtilities::Locale24Hour(), twentyFourHour);
  }

  void convert24Hto12H_data() {
    // clang-format off
    QTest::addColumn<qint64>("hour24");
    QTest::addColumn<qint64>("hour12");
    QTest::addColumn<bool>("pm");
    QTest::newRow("0") << qint64(0) << qint64(12) << false;
    QTest::newRow("1") << qint64(1) << qint64(1) << false;
    QTest::newRow("11") << qint64(11) << qint64(11) << false;
    QTest::newRow("12") << qint64(12) << qint64(12) << true;
    QTest::newRow("13") << qint64(13) << qint64(1) << true;
    QTest::newRow("23") << qint64(23) << qint64(11) << true;
    QTest::newRow("unchecked 30") << qint64(30) << qint64(18) << true;
    QTest::newRow("unchecked -1") << qint64(-1) << qint64(-1) << false;
    // clang-format on
  }
  void convert24Hto12H() {
    QFETCH(qint64, hour24);
    QFETCH(qint64, hour12);
    QFETCH(bool, pm);
    qint64 hour = hour24;
    bool flag = !pm;  // must be written either way
    TimeUtilities::Convert24Hto12H(hour, flag);
    QCOMPARE(hour, hour12);
    QCOMPARE(flag, pm);
  }

  void convert12Hto24H_data() {
    // clang-format off
    QTest::addColumn<qint64>("hour12");
    QTest::addColumn<bool>("pm");
    QTest::addColumn<qint64>("hour24");
    QTest::newRow("12 AM") << qint64(12) << false << qint64(0);
    QTest::newRow("1 AM") << qint64(1) << false << qint64(1);
    QTest::newRow("12 PM") << qint64(12) << true << qint64(12);
    QTest::newRow("1 PM") << qint64(1) << true << qint64(13);
    QTest::newRow("11 PM") << qint64(11) << true << qint64(23);
    QTest::newRow("unchecked 13 PM") << qint64(13) << true << qint64(25);
    QTest::newRow("unchecked 0 PM") << qint64(0) << true << qint64(12);
    QTest::newRow("no overflow") << kMax << true << kMax;
    // clang-format on
  }
  void convert12Hto24H() {
    QFETCH(qint64, hour12);
    QFETCH(bool, pm);
    QFETCH(qint64, hour24);
    qint64 hour = hour12;
    TimeUtilities::Convert12Hto24H(hour, pm);
    QCOMPARE(hour, hour24);
  }

  void hourConversionsRoundTrip() {
    for (qint64 hour24 = 0; hour24 < 24; ++hour24) {
      qint64 hour = hour24;
      bool pm = false;
      TimeUtilities::Convert24Hto12H(hour, pm);
      QVERIFY(hour >= 1 && hour <= 12);
      TimeUtilities::Convert12Hto24H(hour, pm);
      QCOMPARE(hour, hour24);
    }
  }

  void convertSecondsToHMS_data() {
    // clang-format off
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("hours");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<qint64>("secs");
    QTest::newRow("0") << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("3661") << qint64(3661) << qint64(1) << qint64(1) << qint64(1);
    QTest::newRow("86399") << qint64(86399) << qint64(23) << qint64(59) << qint64(59);
    QTest::newRow("not reduced to a day") << qint64(90000) << qint64(25) << qint64(0) << qint64(0);
    QTest::newRow("negative") << qint64(-61) << qint64(0) << qint64(-1) << qint64(-1);
    QTest::newRow("min") << kMin << qint64(-2562047788015215) << qint64(-30) << qint64(-8);
    // clang-format on
  }
  void convertSecondsToHMS() {
    QFETCH(qint64, seconds);
    QFETCH(qint64, hours);
    QFETCH(qint64, minutes);
    QFETCH(qint64, secs);
    qint64 h = -99, m = -99, s = -99;
    TimeUtilities::ConvertSecondsToHMS(seconds, h, m, s);
    QCOMPARE(h, hours);
    QCOMPARE(m, minutes);
    QCOMPARE(s, secs);
  }

  void convertHMSToSeconds_data() {
    // clang-format off
    QTest::addColumn<qint64>("hours");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("result");
    QTest::addColumn<int>("alerts");
    QTest::newRow("in range") << qint64(12) << qint64(0) << qint64(0) << qint64(43200) << 0;
    QTest::newRow("last second") << qint64(23) << qint64(59) << qint64(59) << qint64(86399) << 0;
    QTest::newRow("all three clamped") << qint64(25) << qint64(61) << qint64(-1) << qint64(86340) << 3;
    QTest::newRow("hour 24") << qint64(24) << qint64(0) << qint64(0) << qint64(82800) << 1;
    QTest::newRow("minute 60") << qint64(0) << qint64(60) << qint64(0) << qint64(3540) << 1;
    QTest::newRow("second 60") << qint64(0) << qint64(0) << qint64(60) << qint64(59) << 1;
    QTest::newRow("negative hour") << qint64(-1) << qint64(59) << qint64(59) << qint64(3599) << 1;
    QTest::newRow("extremes") << kMax << kMin << kMax << qint64(82859) << 3;
    // clang-format on
  }
  void convertHMSToSeconds() {
    QFETCH(qint64, hours);
    QFETCH(qint64, minutes);
    QFETCH(qint64, seconds);
    QFETCH(qint64, result);
    QFETCH(int, alerts);
    AlertCounter counter;
    qint64 out = -1;
    TimeUtilities::ConvertHMSToSeconds(out, hours, minutes, seconds);
    QCOMPARE(out, result);
    QCOMPARE(counter.count, alerts);
  }

  void dateString_data() {
    // clang-format off
    QTest::addColumn<qint64>("day");
    QTest::addColumn<qint64>("month");
    QTest::addColumn<qint64>("year");
    QTest::addColumn<qint64>("weekday");
    QTest::addColumn<QString>("text");
    QTest::newRow("friday") << qint64(15) << qint64(3) << qint64(2024) << qint64(5) << "Friday, March 15, 2024";
    QTest::newRow("sunday january") << qint64(1) << qint64(1) << qint64(2023) << qint64(0)
                                    << "Sunday, January 1, 2023";
    QTest::newRow("saturday december") << qint64(31) << qint64(12) << qint64(2022) << qint64(6)
                                       << "Saturday, December 31, 2022";
    QTest::newRow("weekday 7") << qint64(15) << qint64(3) << qint64(2024) << qint64(7) << "March 15, 2024";
    QTest::newRow("weekday -1") << qint64(15) << qint64(3) << qint64(2024) << qint64(-1) << "March 15, 2024";
    QTest::newRow("month 13") << qint64(1) << qint64(13) << qint64(2024) << qint64(0) << "Sunday, ? 1, 2024";
    QTest::newRow("month 0") << qint64(1) << qint64(0) << qint64(2024) << qint64(1) << "Monday, ? 1, 2024";
    QTest::newRow("plain numbers") << qint64(-3) << qint64(7) << qint64(12345) << qint64(3)
                                   << "Wednesday, July -3, 12345";
    // clang-format on
  }
  void dateString() {
    QFETCH(qint64, day);
    QFETCH(qint64, month);
    QFETCH(qint64, year);
    QFETCH(qint64, weekday);
    QFETCH(QString, text);
    QCOMPARE(TimeUtilities::DateString(day, month, year, weekday), text);
  }

  void lightString_data() {
    // clang-format off
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "Unknown";
    QTest::newRow("1") << qint64(1) << "Dark";
    QTest::newRow("2") << qint64(2) << "Twilight";
    QTest::newRow("3") << qint64(3) << "Nautical Twilight";
    QTest::newRow("4") << qint64(4) << "Civil Twilight";
    QTest::newRow("5") << qint64(5) << "Daylight";
    QTest::newRow("6") << qint64(6) << "Unknown";
    QTest::newRow("min") << kMin << "Unknown";
    // clang-format on
  }
  void lightString() {
    QFETCH(qint64, code);
    QFETCH(QString, text);
    QCOMPARE(TimeUtilities::LightString(code), text);
  }
};

VS_TEST(TimeTextsTest)
#include "TimeTexts_test.moc"
