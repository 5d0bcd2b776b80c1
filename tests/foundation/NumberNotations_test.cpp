#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTest>

#include "NumberNotations.h"
#include "TestRegistry.h"

namespace {
QString WordText(quint32 word) { return QStringLiteral("0x%1").arg(word, 8, 16, QLatin1Char('0')); }
}  // namespace

class HexTextTest : public QObject {
  Q_OBJECT
 private slots:
  void fixedWidth_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("8: 0") << 8 << 0u << "00";
    QTest::newRow("8: 10") << 8 << 10u << "0A";
    QTest::newRow("8: 171") << 8 << 0xABu << "AB";
    QTest::newRow("8: 255") << 8 << 255u << "FF";
    QTest::newRow("16: 0") << 16 << 0u << "0000";
    QTest::newRow("16: 10") << 16 << 10u << "000A";
    QTest::newRow("16: BEEF") << 16 << 0xBEEFu << "BEEF";
    QTest::newRow("16: 65535") << 16 << 65535u << "FFFF";
    QTest::newRow("32: 0") << 32 << 0u << "00000000";
    QTest::newRow("32: 10") << 32 << 10u << "0000000A";
    QTest::newRow("32: address") << 32 << 0xC0A8010Au << "C0A8010A";
    QTest::newRow("32: all ones") << 32 << 0xFFFFFFFFu << "FFFFFFFF";
  }

  void fixedWidth() {
    QFETCH(int, bits);
    QFETCH(quint32, value);
    QFETCH(QString, text);
    switch (bits) {
      case 8:
        QCOMPARE(StringConversions::Hex8(quint8(value)), text);
        break;
      case 16:
        QCOMPARE(StringConversions::Hex16(quint16(value)), text);
        break;
      default:
        QCOMPARE(StringConversions::Hex32(value), text);
    }
  }

  void bytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("0, 15, 255") << QByteArray("\x00\x0f\xff", 3) << "000FFF";
    QTest::newRow("digest") << QCryptographicHash::hash("abc", QCryptographicHash::Md5)
                            << "900150983CD24FB0D6963F7D28E17F72";
  }

  void bytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::HexStr(bytes), text);
  }
};

class IPv4TextTest : public QObject {
  Q_OBJECT
 private slots:
  void write_data() {
    QTest::addColumn<quint32>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "0.0.0.0";
    QTest::newRow("all ones") << 0xFFFFFFFFu << "255.255.255.255";
    QTest::newRow("private") << 0xC0A8010Au << "192.168.1.10";
    QTest::newRow("no leading zeros") << 0x0A000001u << "10.0.0.1";
  }

  void write() {
    QFETCH(quint32, address);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::IPToString(address), text);
  }

  void read_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("address");
    QTest::newRow("four pieces") << "192.168.1.10" << 0xC0A8010Au;
    QTest::newRow("two pieces") << "10.1" << 0x0A010000u;
    QTest::newRow("three pieces") << "1.2.3" << 0x01020300u;
    QTest::newRow("fifth ignored") << "1.2.3.4.5" << 0x01020304u;
    QTest::newRow("low 8 bits") << "256.1.1.1" << 0x00010101u;
    QTest::newRow("low 8 bits of 513") << "513.0.0.0" << 0x01000000u;
    QTest::newRow("low 8 bits inside") << "1.256.2.3" << 0x01000203u;
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("letters") << "abc" << 0u;
    QTest::newRow("empty piece") << "10..1" << 0x0A000100u;
    QTest::newRow("leading zeros") << "192.168.001.010" << 0xC0A8010Au;
    QTest::newRow("trailing text") << "1.2.3.4:80" << 0x01020304u;
    QTest::newRow("negative wraps") << "-1.0.0.0" << 0xFF000000u;
    QTest::newRow("negative wraps inside") << "1.-1.2.3" << 0x01FF0203u;
    QTest::newRow("huge piece") << QString(400, u'9') + QStringLiteral(".1.2.3") << 0xFF010203u;
  }

  void read() {
    QFETCH(QString, text);
    QFETCH(quint32, address);
    QCOMPARE(WordText(StringConversions::StringToIP(text)), WordText(address));
  }

  void readInvertsWrite() {
    QRandomGenerator random(1103);
    QList<quint32> addresses{0, 1, 0x7F000001, 0x80000000, 0xFFFFFFFF};
    for (int i = 0; i < 1000; ++i) addresses << random.generate();
    for (quint32 address : addresses) {
      QCOMPARE(WordText(StringConversions::StringToIP(StringConversions::IPToString(address))), WordText(address));
    }
  }
};

class ArtNetAddressTextTest : public QObject {
  Q_OBJECT
 private slots:
  void write_data() {
    QTest::addColumn<quint16>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << quint16(0) << "0:0:0";
    QTest::newRow("one each") << quint16(0x0123) << "1:2:3";
    QTest::newRow("letters") << quint16(0x0ABC) << "A:B:C";
    QTest::newRow("highest") << quint16(0x7FFF) << "7F:F:F";
    QTest::newRow("bit 15 ignored") << quint16(0x8000) << "0:0:0";
    QTest::newRow("all ones") << quint16(0xFFFF) << "7F:F:F";
    QTest::newRow("net 16") << quint16(0x1000) << "10:0:0";
  }

  void write() {
    QFETCH(quint16, address);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::AddressToArtNetString(address), text);
  }
};

class ColorTextTest : public QObject {
  Q_OBJECT
 private slots:
  void word() {
    const Color colour{.red = 0x12, .green = 0x34, .blue = 0x56, .alpha = 0x78};
    QCOMPARE(WordText(colour.Word()), WordText(0x78123456));
    QVERIFY(Color::FromWord(0x78123456) == colour);
  }

  void write_data() {
    QTest::addColumn<quint32>("word");
    QTest::addColumn<QString>("text");
    QTest::newRow("opaque white") << 0x00FFFFFFu << "FFFFFF";
    QTest::newRow("opaque black") << 0x00000000u << "000000";
    QTest::newRow("red with alpha 1") << 0x01FF0000u << "FF000001";
    QTest::newRow("black transparent") << 0xFF000000u << "000000FF";
    QTest::newRow("channel order") << 0x78123456u << "12345678";
    QTest::newRow("lower digits upper case") << 0x000A0B0Cu << "0A0B0C";
  }

  void write() {
    QFETCH(quint32, word);
    QFETCH(QString, text);
    QCOMPARE(StringConversions::ColorToString(Color::FromWord(word)), text);
  }

  void read_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("word");
    QTest::newRow("opaque orange") << "FF8000" << 0x00FF8000u;
    QTest::newRow("lower case") << "ff8000" << 0x00FF8000u;
    QTest::newRow("with alpha") << "FF800080" << 0x80FF8000u;
    QTest::newRow("black transparent") << "000000FF" << 0xFF000000u;
    QTest::newRow("empty is opaque black") << "" << 0x00000000u;
    QTest::newRow("one character") << "F" << 0x000F0000u;
    QTest::newRow("cut pair") << "FF8" << 0x00FF0800u;
    QTest::newRow("seven characters") << "1234567" << 0x07123456u;
    QTest::newRow("beyond eight ignored") << "12345678#!" << 0x78123456u;
  }

  void read() {
    QFETCH(QString, text);
    QFETCH(quint32, word);
    const std::optional<Color> colour = StringConversions::StringToColor(text);
    QVERIFY(colour.has_value());
    QCOMPARE(WordText(colour->Word()), WordText(word));
  }

  void malformedIsReported_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("hash prefix") << "#FF8000";
    QTest::newRow("0x prefix") << "0xFF8000";
    QTest::newRow("not hexadecimal") << "GG0000";
    QTest::newRow("space in pair") << "FF 000";
    QTest::newRow("sign in pair") << "FF80-1";
    QTest::newRow("bad alpha") << "FF8000Z0";
    QTest::newRow("cut bad pair") << "FF8000Z";
    QTest::newRow("full-width digit") << QStringLiteral("FF80\uFF10\uFF10");
  }

  void malformedIsReported() {
    QFETCH(QString, text);
    QVERIFY(!StringConversions::StringToColor(text).has_value());
  }

  void readInvertsWrite() {
    QRandomGenerator random(1104);
    QList<quint32> words;
    for (quint32 alpha = 0; alpha < 256; ++alpha) words << (alpha << 24 | 0x00A1B2C3);
    for (int i = 0; i < 1000; ++i) words << random.generate();
    for (quint32 word : words) {
      const Color colour = Color::FromWord(word);
      const std::optional<Color> read = StringConversions::StringToColor(StringConversions::ColorToString(colour));
      QVERIFY(read.has_value());
      QCOMPARE(WordText(read->Word()), WordText(word));
    }
  }
};

class VersionNumberTest : public QObject {
  Q_OBJECT
 private slots:
  void read_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("number");
    QTest::addColumn<bool>("preRelease");
    QTest::newRow("development") << "5.0.0d1" << quint64(5'000'000'001) << true;
    QTest::newRow("release") << "5.2.4" << quint64(5'020'430'000) << false;
    QTest::newRow("beta") << "5.2.4b3" << quint64(5'020'420'003) << true;
    QTest::newRow("alpha without build") << "5.2.4a" << quint64(5'020'410'000) << true;
    QTest::newRow("upper-case letter") << "5.2.4D2" << quint64(5'020'400'002) << true;
    QTest::newRow("upper-case beta") << "5.2.4B10" << quint64(5'020'420'010) << true;
    QTest::newRow("two pieces") << "5.2" << quint64(5'020'030'000) << false;
    QTest::newRow("one piece") << "5" << quint64(5'000'030'000) << false;
    QTest::newRow("two-digit patch") << "5.2.10b3" << quint64(5'021'020'003) << true;
    QTest::newRow("letter too far") << "5.2.100b3" << quint64(5'030'030'000) << false;
    QTest::newRow("no stage letter") << "5.2.4rc1" << quint64(5'020'430'000) << false;
    QTest::newRow("empty") << "" << quint64(30'000) << false;
    QTest::newRow("letters") << "abc" << quint64(30'000) << false;
    QTest::newRow("letter first") << "5.2.d7" << quint64(5'020'000'007) << true;
    QTest::newRow("d before a and b") << "5.2.4bd" << quint64(5'020'400'000) << true;
    QTest::newRow("build stops at letter") << "5.2.4a1b" << quint64(5'020'410'001) << true;
    QTest::newRow("fourth piece ignored") << "5.2.4.9" << quint64(5'020'430'000) << false;
    QTest::newRow("minor carries") << "5.120" << quint64(6'200'030'000) << false;
    QTest::newRow("build carries") << "1.0.0b12345" << quint64(1'000'032'345) << false;
    QTest::newRow("fractions cut") << "5.2.4b3.7" << quint64(5'020'420'003) << true;
    QTest::newRow("empty patch") << "5.2." << quint64(5'020'030'000) << false;
  }

  void read() {
    QFETCH(QString, text);
    QFETCH(quint64, number);
    QFETCH(bool, preRelease);
    QCOMPARE(StringConversions::VersionStringToNumber(text), number);
    QCOMPARE(StringConversions::VersionIsPreRelease(number), preRelease);
  }

  void preRelease_data() {
    QTest::addColumn<quint64>("number");
    QTest::addColumn<bool>("preRelease");
    QTest::newRow("release") << quint64(5'020'430'000) << false;
    QTest::newRow("beta") << quint64(5'020'420'003) << true;
    QTest::newRow("unreadable text") << quint64(30'000) << false;
    QTest::newRow("stage digit 4") << quint64(5'020'449'999) << false;
    QTest::newRow("development, build 9999") << quint64(5'020'409'999) << true;
  }

  void preRelease() {
    QFETCH(quint64, number);
    QFETCH(bool, preRelease);
    QCOMPARE(StringConversions::VersionIsPreRelease(number), preRelease);
  }

  void releasesSortAfterPreReleases() {
    const QStringList ascending{"5.2.3",    "5.2.4d1", "5.2.4d2", "5.2.4a", "5.2.4a1", "5.2.4b1",
                                "5.2.4b10", "5.2.4",   "5.2.5d1", "5.3",    "6.0.0"};
    for (qsizetype i = 1; i < ascending.size(); ++i) {
      QVERIFY2(StringConversions::VersionStringToNumber(ascending[i - 1]) <
                   StringConversions::VersionStringToNumber(ascending[i]),
               qPrintable(ascending[i - 1] + QStringLiteral(" < ") + ascending[i]));
    }
    // A minimum-version check above 5.2.4 development 0 accepts its first development build.
    QVERIFY(StringConversions::VersionStringToNumber(u"5.2.4d1") > 5'020'400'000);
    QVERIFY(StringConversions::VersionStringToNumber(u"5.2.3") < 5'020'400'000);
  }
};

VS_TEST(HexTextTest)
VS_TEST(IPv4TextTest)
VS_TEST(ArtNetAddressTextTest)
VS_TEST(ColorTextTest)
VS_TEST(VersionNumberTest)
#include "NumberNotations_test.moc"
