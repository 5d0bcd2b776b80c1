#include <QTest>

#include "IndicatorStates.h"
#include "NumberNotations.h"
#include "ResourcePictures.h"
#include "TestRegistry.h"
#include "popovers/IndicatorColorWord.h"

class IndicatorColorWordTest : public QObject {
  Q_OBJECT
 private slots:
  // A word keeps its flash code and colour through the record form and the text form.
  void roundTrips_data() {
    QTest::addColumn<quint32>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("record");
    QTest::addColumn<int>("code");
    QTest::newRow("steady red") << 0x00FF0000u << "FF0000" << 0x000000FFu << 0;
    QTest::newRow("long orange") << 0x05FF8000u << "FF800005" << 0x050080FFu << 5;
    QTest::newRow("double 2") << 0x0F123456u << "1234560F" << 0x0F563412u << 15;
    QTest::newRow("no colour") << 0xFF000000u << "000000FF" << 0xFF000000u << 255;
    QTest::newRow("no colour keeps its bytes") << 0xFF123456u << "123456FF" << 0xFF563412u << 255;
    QTest::newRow("code without pattern") << 0x10ABCDEFu << "ABCDEF10" << 0x10EFCDABu << 16;
    QTest::newRow("black") << 0x00000000u << "000000" << 0x00000000u << 0;
  }
  void roundTrips() {
    QFETCH(quint32, word);
    QFETCH(QString, text);
    QFETCH(quint32, record);
    QFETCH(int, code);
    const Color colour = Color::FromWord(word);
    QCOMPARE(StringConversions::ColorToString(colour), text);
    QCOMPARE(StringConversions::StringToColor(text).value().Word(), word);
    QCOMPARE(IndicatorStates::PackColor(colour), record);
    QCOMPARE(IndicatorStates::UnpackColor(record).Word(), word);
    QCOMPARE(int(IndicatorColorWord::FlashCode(word)), code);
    QCOMPARE(IndicatorColorWord::HasColor(word), code != 255);
    QCOMPARE(IndicatorColorWord::WithFlashCode(IndicatorColorWord::Rgb(word), quint8(code)), word);
  }

  void drawColourIsOpaqueAndOutlineHalved() {
    const QColor swatch = IndicatorColorWord::DrawColor(0x07FF8013u);
    QCOMPARE(swatch, QColor(0xFF, 0x80, 0x13));
    QCOMPARE(IndicatorColorWord::OutlineColor(swatch), QColor(0x7F, 0x40, 0x09));
  }

  void flashPatterns_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("steps");
    const char* rows[][2] = {{"None", "XXXXXXXX"},   {"Slow", "XXXX...."},     {"Medium", "XX..XX.."},
                             {"Fast", "X.X.X.X."},   {"Short", "XX......"},    {"Long", "XXXXXX.."},
                             {"Pulse", "X......."},  {"Double", "X.X....."},   {"Triple", "X.X.X..."},
                             {"Slow Wink", ".XXXXXXX"}, {"Fast Wink", ".XXX.XXX"}, {"Long/Short", "XXX..X.."},
                             {"Slow 2", "....XXXX"}, {"Medium 2", "..XX..XX"}, {"Fast 2", ".X.X.X.X"},
                             {"Double 2", "....X.X."}};
    for (int code = 0; code < 16; ++code)
      QTest::newRow(rows[code][0]) << code << QString::fromLatin1(rows[code][0]) << QString::fromLatin1(rows[code][1]);
    QTest::newRow("16 is steady") << 16 << QString() << "XXXXXXXX";
    QTest::newRow("254 is steady") << 254 << QString() << "XXXXXXXX";
    QTest::newRow("no colour is steady") << 255 << QString() << "XXXXXXXX";
  }
  void flashPatterns() {
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, steps);
    QCOMPARE(FlashPatterns::Name(code), name);
    QString seen;
    for (int step = 0; step < FlashPatterns::kSteps; ++step) seen += FlashPatterns::Lit(code, step) ? 'X' : '.';
    QCOMPARE(seen, steps);
    // Every pattern has its picture in both appearances; codes without one have none.
    for (const bool dark : {false, true}) {
      const QString picture = FlashPatterns::PictureName(code, dark);
      QCOMPARE(picture.isEmpty(), name.isEmpty());
      if (!picture.isEmpty()) QVERIFY2(!ResourcePictures::Picture(picture).isNull(), qPrintable(picture));
    }
  }

  // Partners flashed in the same phase alternate.
  void partnersAlternate() {
    for (const auto& [first, second] : {std::pair{1, 12}, {2, 13}, {3, 14}})
      for (int step = 0; step < 8; ++step) QVERIFY(FlashPatterns::Lit(first, step) != FlashPatterns::Lit(second, step));
    for (int step = 0; step < 8; ++step) QCOMPARE(FlashPatterns::Lit(15, step), FlashPatterns::Lit(7, (step + 4) % 8));
  }
};

VS_TEST(IndicatorColorWordTest)
#include "IndicatorColorWord_test.moc"
