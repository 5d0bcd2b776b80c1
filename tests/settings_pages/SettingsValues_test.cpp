// The conversions of the hardware and general settings pages: each value they convert for
// display comes back exactly as stored while the user leaves it alone.
#include <QTest>

#include "GeneralValues.h"
#include "HardwareValues.h"
#include "TestRegistry.h"

using namespace HardwareValues;
using namespace GeneralValues;

// Degrees, minutes, seconds, remainder, direction.
using DMSRow = std::tuple<qint64, qint64, qint64, qint64, int>;
Q_DECLARE_METATYPE(DMSRow)

class SettingsValuesTest : public QObject {
  Q_OBJECT
 private slots:
  void backlightRoundTrip_data() {
    QTest::addColumn<qint64>("level");
    QTest::addColumn<qint64>("percent");
    QTest::addColumn<qint64>("levelOfPercent");
    QTest::newRow("0") << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("1") << qint64(1) << qint64(0) << qint64(0);
    QTest::newRow("127") << qint64(127) << qint64(49) << qint64(124);
    QTest::newRow("128") << qint64(128) << qint64(50) << qint64(127);
    QTest::newRow("200") << qint64(200) << qint64(78) << qint64(198);
    QTest::newRow("254") << qint64(254) << qint64(99) << qint64(252);
    QTest::newRow("255") << qint64(255) << qint64(100) << qint64(255);
    QTest::newRow("above 255") << qint64(300) << qint64(117) << qint64(255);
    QTest::newRow("negative") << qint64(-3) << qint64(-1) << qint64(0);
  }
  // The page shows the truncated percentage; left alone, the stored level is written back as it
  // was (out of range or not), while a percentage the user sets is written as its own level.
  void backlightRoundTrip() {
    QFETCH(qint64, level);
    QFETCH(qint64, percent);
    QFETCH(qint64, levelOfPercent);
    QCOMPARE(LevelToPercent(level), percent);
    const qint64 shown = std::clamp<qint64>(percent, 0, 100);
    QCOMPARE(ShownPercent(level), shown);
    QCOMPARE(PercentToLevel(percent), levelOfPercent);
    // A level out of range shows clamped and is kept as it is until the user moves the slider.
    QCOMPARE(LevelToWrite(level, shown), level);
    // Moving off and back to another percentage writes that percentage's level.
    const qint64 other = shown == 100 ? 99 : shown + 1;
    QCOMPARE(LevelToWrite(level, other), PercentToLevel(other));
  }

  void percentToLevel_data() {
    QTest::addColumn<qint64>("percent");
    QTest::addColumn<qint64>("level");
    for (const auto& [p, l] :
         {std::pair{0, 0}, {1, 2}, {15, 38}, {25, 63}, {50, 127}, {99, 252}, {100, 255}, {150, 255}, {-3, 0}})
      QTest::addRow("%d%%", p) << qint64(p) << qint64(l);
  }
  void percentToLevel() {
    QFETCH(qint64, percent);
    QFETCH(qint64, level);
    QCOMPARE(PercentToLevel(percent), level);
  }

  // What a field without an input filter stands for: its leading number, 0 without one.
  void leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("digits") << "150" << qint64(150);
    QTest::newRow("decimal point") << "12." << qint64(12);
    QTest::newRow("fraction cut") << "45.9 s" << qint64(45);
    QTest::newRow("minus") << "-3" << qint64(-3);
    QTest::newRow("minus alone") << "-" << qint64(0);
    QTest::newRow("blank before") << " 7" << qint64(7);
    QTest::newRow("letters") << "abc12" << qint64(0);
    QTest::newRow("arabic digits") << "\u0661\u0662" << qint64(0);
    QTest::newRow("too long") << "99999999999999999999999" << qint64(1000000000);
  }
  void leadingNumber() {
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QCOMPARE(HardwareValues::LeadingNumber(text), number);
  }

  void permissions_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("requirePIN");
    QTest::addColumn<QString>("pin");
    QTest::newRow("off") << "*" << false << false << QString();
    QTest::newRow("on without PIN") << "" << true << false << QString();
    QTest::newRow("PIN") << "0815" << true << true << "0815";
    QTest::newRow("stored non-digits") << "ab*" << true << true << "ab*";
  }
  void permissions() {
    QFETCH(QString, value);
    QFETCH(bool, on);
    QFETCH(bool, requirePIN);
    QFETCH(QString, pin);
    const Permission p = PermissionFromValue(value);
    QCOMPARE(p.on, on);
    QCOMPARE(p.requirePIN, requirePIN);
    QCOMPARE(p.pin, pin);
    QCOMPARE(PermissionToValue(p), std::optional<QString>(value));
  }
  // "Require PIN" with no digits is not the open entry: it has no value to store.
  void permissionPINWithoutDigitsIsRefused() {
    QCOMPARE(PermissionToValue({true, true, QString()}), std::nullopt);
    // Off wins over whatever the PIN controls hold.
    QCOMPARE(PermissionToValue({false, true, QStringLiteral("12")}), std::optional<QString>(QStringLiteral("*")));
  }

  void decimalToDMS_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<DMSRow>("dms");
    QTest::newRow("Atlanta latitude") << 33.7489289 << DMSRow{33, 44, 56, 1440, 0};
    QTest::newRow("Atlanta longitude") << -84.3879929 << DMSRow{84, 23, 16, 7744, 1};
    QTest::newRow("raised 9") << 10.01706803 << DMSRow{10, 1, 1, 4450, 0};
    QTest::newRow("raised 89") << 1.0000025 << DMSRow{1, 0, 0, 90, 0};
    QTest::newRow("carry to degrees") << 89.99999999 << DMSRow{90, 0, 0, 0, 0};
    // 59.9999' written as decimal degrees: the remainder carries through seconds and minutes.
    QTest::newRow("carry 59.9999 minutes") << (12 + 59.99999999 / 60) << DMSRow{13, 0, 0, 0, 0};
    QTest::newRow("degrees clamped") << 200.5 << DMSRow{180, 30, 0, 0, 0};
    QTest::newRow("zero") << 0.0 << DMSRow{0, 0, 0, 0, 0};
    QTest::newRow("minus one") << -1.0 << DMSRow{1, 0, 0, 0, 1};
    QTest::newRow("not a number") << qQNaN() << DMSRow{0, 0, 0, 0, 0};
  }
  void decimalToDMS() {
    QFETCH(double, value);
    QFETCH(DMSRow, dms);
    const DMS got = DecimalToDMS(value);
    QCOMPARE((DMSRow{got.degrees, got.minutes, got.seconds, got.remainder, got.direction}), dms);
  }

  void dmsToDecimal() {
    QCOMPARE(DMSToDecimal(33, 44, 56, u"1440", 0), 33.74892888888889);
    QCOMPARE(DMSToDecimal(84, 23, 16, u"7744", 1), -84.3879928888889);
    // The remainder field holds the digits after the second's point.
    QCOMPARE(DMSToDecimal(0, 0, 0, u"5", 0), 0.5 / 3600);
    QCOMPARE(DMSToDecimal(0, 0, 0, u"0005", 0), 0.0005 / 3600);
    QCOMPARE(DMSToDecimal(1, 30, 0, u"", 1), -1.5);
    QCOMPARE(RemainderText(90), QStringLiteral("0090"));
  }

  // A coordinate's text reads back as exactly the same number.
  void coordinateText() {
    for (const double v : {33.7489289, -84.3879929, 33.74892888888889, -1.0, 0.1 + 0.2})
      QCOMPARE(CoordinateText(v).toDouble(), v);
    QCOMPARE(CoordinateText(33.7489289), QStringLiteral("33.7489289"));
    QVERIFY(LatitudeInRange(-90) && LatitudeInRange(90) && !LatitudeInRange(90.0001) && !LatitudeInRange(qQNaN()));
    QVERIFY(LongitudeInRange(-180) && !LongitudeInRange(-180.5) && !LongitudeInRange(qInf()));
  }

  void colours_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("flash");
    QTest::newRow("steady") << "00FF00" << quint32(0x0000FF00) << 0;
    QTest::newRow("slow") << "00FFFF01" << quint32(0x0100FFFF) << 1;
    QTest::newRow("double 2") << "FF00000F" << quint32(0x0FFF0000) << 15;
    QTest::newRow("unknown code shows steady") << "FF000020" << quint32(0x20FF0000) << 0;
    QTest::newRow("lower case") << "ff0000" << quint32(0x00FF0000) << 0;
    QTest::newRow("explicit steady code") << "FF000000" << quint32(0x00FF0000) << 0;
  }
  // A colour left alone keeps its stored text; another colour is written in upper case with its
  // flash code, and only when it has one.
  void colours() {
    QFETCH(QString, stored);
    QFETCH(quint32, word);
    QFETCH(int, flash);
    const std::optional<Color> colour = StringConversions::StringToColor(stored);
    QVERIFY(colour);
    QCOMPARE(colour->Word(), word);
    QCOMPARE(FlashCode(*colour), flash);
    QCOMPARE(ColourToWrite(stored, *colour), stored);
    QCOMPARE(ColourToWrite(stored, Color::FromWord(0x02FF0001)), QStringLiteral("FF000102"));
    QCOMPARE(ColourToWrite(stored, Color::FromWord(0x00FF0001)), QStringLiteral("FF0001"));
  }

  void addresses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normal");
    QTest::newRow("any") << "ANY"
                         << "any";
    QTest::newRow("local") << "Local"
                           << "local";
    QTest::newRow("normal") << "192.168.1.10"
                            << "192.168.1.10";
    QTest::newRow("two pieces") << "10.1"
                                << "10.1.0.0";
    QTest::newRow("three pieces") << "192.168.1"
                                  << "192.168.1.0";
    QTest::newRow("leading zeros") << "010.001.000.005"
                                   << "10.1.0.5";
    QTest::newRow("empty") << ""
                           << "0.0.0.0";
    QTest::newRow("low 8 bits") << "256.1.2.3.4"
                                << "0.1.2.3";
  }
  void addresses() {
    QFETCH(QString, text);
    QFETCH(QString, normal);
    QCOMPARE(NormalAddress(text), normal);
    QCOMPARE(NormalAddress(normal), normal);
  }

  void ports_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("port");
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("leading zeros") << "0080" << qint64(80);
    QTest::newRow("top") << "65535" << qint64(65535);
    QTest::newRow("above") << "70000" << qint64(65535);
    QTest::newRow("very long") << "99999999999999999999999" << qint64(65535);
    QTest::newRow("trailing text") << "23x" << qint64(23);
  }
  void ports() {
    QFETCH(QString, text);
    QFETCH(qint64, port);
    QCOMPARE(NormalPort(text), port);
  }
};

VS_TEST(SettingsValuesTest)
#include "SettingsValues_test.moc"
