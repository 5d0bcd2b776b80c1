#include <QTest>

#include "TestRegistry.h"
#include "URLEncoding.h"

namespace {
QString Char(char32_t code) { return QString::fromUcs4(&code, 1); }
}  // namespace

class URLEncodingTest : public QObject {
  Q_OBJECT
 private slots:
  void encode_data() {
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("unreserved") << "A-Z_a.z~09" << "A-Z_a.z~09" << "A-Z_a.z~09";
    QTest::newRow("show path") << "/shows/My Show/show.cfg" << "/shows/My%20Show/show.cfg"
                               << "%2Fshows%2FMy+Show%2Fshow.cfg";
    QTest::newRow("blank and slash") << "a b/c" << "a%20b/c" << "a+b%2Fc";
    QTest::newRow("plus") << "a+b" << "a%2Bb" << "a%2Bb";
    QTest::newRow("apostrophe") << "Joe's" << "Joe's" << "Joe%27s";
    QTest::newRow("percent") << "50%" << "50%25" << "50%25";
    QTest::newRow("tab") << "\t" << "%09" << "%09";
    QTest::newRow("nul") << Char(0) << "%00" << "%00";
    QTest::newRow("other ASCII marks") << "!\"#$&()*,:;<=>?@[\\]^`{|}\x7F"
                                       << "%21%22%23%24%26%28%29%2A%2C%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D%7F"
                                       << "%21%22%23%24%26%28%29%2A%2C%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D%7F";
    QTest::newRow("e acute") << "caf\u00e9" << "caf%E9" << "caf%E9";
    QTest::newRow("y diaeresis") << Char(0xFF) << "%FF" << "%FF";
    // Above code 255: the escapes of the UTF-8 bytes.
    QTest::newRow("two UTF-8 bytes") << Char(0x100) << "%C4%80" << "%C4%80";
    QTest::newRow("euro") << "5\u20ac" << "5%E2%82%AC" << "5%E2%82%AC";
    QTest::newRow("last of the plane") << Char(0xFFFF) << "%EF%BF%BF" << "%EF%BF%BF";
    QTest::newRow("beyond the plane") << Char(0x1F600) << "%F0%9F%98%80" << "%F0%9F%98%80";
    QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) << "%EF%BF%BD" << "%EF%BF%BD";
    // clang-format on
  }
  void encode() {
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(QString, value);
    QCOMPARE(URLEncoding::URLEncodePath(text), path);
    QCOMPARE(URLEncoding::URLEncodeString(text), value);
  }

  void decode_data() {
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plus and escape") << "a+b%2Bc" << "a b+c";
    QTest::newRow("lower-case digits") << "%2b" << "+";
    QTest::newRow("two escapes") << "%41%42" << "AB";
    QTest::newRow("literal plus in a path") << "/shows/a+b.cfg" << "/shows/a b.cfg";
    QTest::newRow("plain text kept") << "/x/\u20ac\u00e9" << "/x/\u20ac\u00e9";
    QTest::newRow("no joining up to 255") << "%C3%A9" << "\u00c3\u00a9";
    QTest::newRow("latin-1 escape") << "%E9t%E9" << "\u00e9t\u00e9";
    // Malformed escapes: the digits at the start are read, two characters are consumed.
    QTest::newRow("second not a digit") << "%4g!" << Char(4) + "!";
    QTest::newRow("no digits") << "%zz!" << Char(0) + "!";
    QTest::newRow("digit after non-digit") << "%g4!" << Char(0) + "!";
    QTest::newRow("one digit at the end") << "a%4" << "a" + Char(4);
    QTest::newRow("percent at the end") << "a%" << "a" + Char(0);
    QTest::newRow("percent percent") << "%%41" << Char(0) + "1";
    QTest::newRow("escape eats a plus") << "%+" << Char(0);
    QTest::newRow("escape eats an astral character") << "%\U0001F600x" << Char(0);
    // Joining UTF-8 runs into one character above 255.
    QTest::newRow("euro") << "%E2%82%AC" << "\u20ac";
    QTest::newRow("lower-case run") << "%e2%82%ac" << "\u20ac";
    QTest::newRow("two-byte run") << "%C4%80" << Char(0x100);
    QTest::newRow("four-byte run") << "%F0%9F%98%80" << Char(0x1F600);
    QTest::newRow("truncated run") << "%E2%82" << "\u00e2\u0082";
    QTest::newRow("truncated at the end") << "%E2%8" << "\u00e2" + Char(8);
    QTest::newRow("run broken by text") << "%E2x%82%AC" << "\u00e2x\u0082\u00ac";
    QTest::newRow("run with malformed escape") << "%E2%8G%AC" << "\u00e2" + Char(8) + "\u00ac";
    QTest::newRow("bad continuation") << "%E2%41%AC" << "\u00e2A\u00ac";
    QTest::newRow("overlong") << "%E0%80%80" << "\u00e0" + Char(0x80) + Char(0x80);
    QTest::newRow("surrogate") << "%ED%A0%80" << "\u00ed" + Char(0xA0) + Char(0x80);
    QTest::newRow("beyond unicode") << "%F4%90%80%80" << "\u00f4" + Char(0x90) + Char(0x80) + Char(0x80);
    QTest::newRow("lone continuation") << "%80" << Char(0x80);
    // clang-format on
  }
  void decode() {
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(URLEncoding::URLDecode(text), decoded);
  }

  void everyCodeUpTo255RoundTrips() {
    for (char32_t code = 0; code <= 0xFF; ++code) {
      const QString text = "x" + Char(code) + "y";
      QCOMPARE(URLEncoding::URLDecode(URLEncoding::URLEncodePath(text)), text);
      QCOMPARE(URLEncoding::URLDecode(URLEncoding::URLEncodeString(text)), text);
      // Escapes are one per character, each "%" and two upper-case digits.
      const QString escaped = URLEncoding::URLEncodeString(Char(code));
      if (escaped.startsWith(u'%'))
        QCOMPARE(escaped, QStringLiteral("%%1").arg(uint(code), 2, 16, QChar(u'0')).toUpper());
    }
  }

  void textsAbove255RoundTrip_data() {
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::newRow("euro") << "Price \u20ac 5+3";
    QTest::newRow("mixed") << "/shows/Caf\u00e9 \u0100\u4e2d/\U0001F600.cfg";
    QTest::newRow("latin-1 then above") << "\u00c3\u00a9\u20ac";
    // clang-format on
  }
  void textsAbove255RoundTrip() {
    QFETCH(QString, text);
    QCOMPARE(URLEncoding::URLDecode(URLEncoding::URLEncodePath(text)), text);
    QCOMPARE(URLEncoding::URLDecode(URLEncoding::URLEncodeString(text)), text);
  }
};

VS_TEST(URLEncodingTest)
#include "URLEncoding_test.moc"
