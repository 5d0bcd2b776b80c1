#include <QPainter>
#include <QTest>

#include "DrawnControlTestSupport.h"
#include "IndicatorCore.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
const QColor kOff(24, 24, 24);
const QColor kRed(255, 0, 34);
const QColor kGreen(0, 255, 68);
const QColor kYellow(255, 255, 34);
const QColor kBlue(0, 102, 255);
const QColor kMagenta(255, 34, 255);
const QColor kCyan(34, 255, 255);
const QColor kWhite(255, 255, 255);
const QColor kUnknown(128, 64, 0);
const QRgb kRing = qRgb(51, 51, 51);
const QRgb kPaper = qRgb(200, 220, 240);

QImage Paper(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kPaper);
  return image;
}

int ColourDistance(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The colours along one row, as a string: L lamp colour, R ring, . paper. Smoothed edges blend
// neighbouring colours; a pixel counts as the colour it is nearest to, what covers most of it.
QString Row(const QImage& image, int y, const QColor& lamp) {
  QString row;
  for (int x = 0; x < image.width(); ++x) {
    const QRgb p = Pixel(image, x, y);
    const int l = ColourDistance(p, lamp.rgb()), r = ColourDistance(p, kRing), paper = ColourDistance(p, kPaper);
    row += l <= r && l <= paper ? 'L' : r <= paper ? 'R' : '.';
  }
  return row;
}

// Pixels that are none of lamp, ring and paper: the blend of a smoothed edge.
int Blended(const QImage& image, const QColor& lamp) {
  int blended = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = Pixel(image, x, y);
      if (p != lamp.rgb() && p != kRing && p != kPaper) ++blended;
    }
  }
  return blended;
}
}  // namespace

class IndicatorCoreTest : public QObject {
  Q_OBJECT
 private slots:
  void decode_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<int>("flash");
    const struct {
      int value;
      QColor first, second;
      int flash;
    } rows[] = {{0, kOff, kOff, 0},       {1, kRed, kOff, 0},       {2, kRed, kOff, 3},      {3, kRed, kOff, 1},
                {4, kGreen, kOff, 0},     {5, kYellow, kOff, 0},    {6, kYellow, kGreen, 3}, {7, kYellow, kGreen, 1},
                {8, kGreen, kOff, 3},     {9, kYellow, kRed, 3},    {10, kYellow, kOff, 3},  {12, kGreen, kOff, 1},
                {13, kYellow, kRed, 1},   {15, kYellow, kOff, 1},   {16, kBlue, kOff, 0},    {17, kMagenta, kOff, 0},
                {18, kMagenta, kBlue, 3}, {19, kMagenta, kBlue, 1}, {20, kCyan, kOff, 0},    {21, kWhite, kOff, 0},
                {32, kBlue, kOff, 3},     {34, kMagenta, kOff, 3},  {40, kCyan, kOff, 3},    {42, kWhite, kOff, 3},
                {48, kBlue, kOff, 1},     {51, kMagenta, kOff, 1},  {60, kCyan, kOff, 1},    {63, kWhite, kOff, 1},
                {11, kUnknown, kOff, 0},  {14, kUnknown, kOff, 0},  {22, kUnknown, kOff, 0}, {31, kUnknown, kOff, 0},
                {33, kUnknown, kOff, 0},  {64, kUnknown, kOff, 0},  {255, kUnknown, kOff, 0}};
    for (const auto& r : rows) QTest::addRow("%d", r.value) << r.value << r.first << r.second << r.flash;
  }
  void decode() {
    QFETCH(int, value);
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(int, flash);
    // Outputs start out holding something else, to see that every one is written.
    QColor a(1, 2, 3), b(4, 5, 6);
    quint8 type = 77;
    IndicatorCore::GetLEDInfoFromPCBValue(quint8(value), a, b, type);
    QCOMPARE(a, first);
    QCOMPARE(b, second);
    QCOMPARE(int(type), flash);
    QCOMPARE(a.alpha(), 255);
    QCOMPARE(b.alpha(), 255);
  }

  // One character per phase 0-7: 1 where the first colour shows.
  void flashState_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("phases");
    QTest::newRow("steady") << 0 << "11111111";
    QTest::newRow("slow") << 1 << "11110000";
    QTest::newRow("medium") << 2 << "11001100";
    QTest::newRow("fast") << 3 << "10101010";
    QTest::newRow("two gaps") << 4 << "11111010";
    QTest::newRow("9") << 9 << "11111111";
    QTest::newRow("255") << 255 << "11111111";
  }
  void flashState() {
    QFETCH(int, type);
    QFETCH(QString, phases);
    QString seen;
    for (int phase = 0; phase < 8; ++phase) seen += IndicatorCore::GetLEDFlashState(quint8(type), phase) ? '1' : '0';
    QCOMPARE(seen, phases);
  }

  // Outside 0-7 only the types without a list of phases, and type 4, show the first colour.
  void phaseOutsideTheCycle_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("first");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("1") << 1 << false;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("3") << 3 << false;
    QTest::newRow("4") << 4 << true;
    QTest::newRow("9") << 9 << true;
  }
  void phaseOutsideTheCycle() {
    QFETCH(int, type);
    QFETCH(bool, first);
    for (qint64 phase : {qint64(-1), qint64(8), qint64(9), qint64(1) << 40})
      QCOMPARE(IndicatorCore::GetLEDFlashState(quint8(type), phase), first);
  }

  // Decoding and flash state together, as an LED's owner uses them over one cycle.
  void cycle_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("9 alternates yellow and red") << 9 << "YRYRYRYR";
    QTest::newRow("7 yellow then green") << 7 << "YYYYGGGG";
    QTest::newRow("2 red fast") << 2 << "R-R-R-R-";
    QTest::newRow("11 steady") << 11 << "????????";
  }
  void cycle() {
    QFETCH(int, value);
    QFETCH(QString, shown);
    QColor first, second;
    quint8 type = 0;
    IndicatorCore::GetLEDInfoFromPCBValue(quint8(value), first, second, type);
    QString seen;
    for (int phase = 0; phase < 8; ++phase) {
      const QColor c = IndicatorCore::GetLEDFlashState(type, phase) ? first : second;
      seen += c == kYellow ? 'Y' : c == kRed ? 'R' : c == kGreen ? 'G' : c == kOff ? '-' : '?';
    }
    QCOMPARE(seen, shown);
  }

  // On a 12-by-12 area: the oval (1, 1, 10, 10) in the colour, ringed along (0, 0, 12, 12) with a
  // 2-pixel pen, so the ring takes the outermost pixel all round.
  void areaForm() {
    QImage image = Paper(12, 12);
    QPainter painter(&image);
    const QPen before(Qt::blue, 5);
    painter.setPen(before);
    IndicatorCore::DrawLED(painter, kGreen);
    QCOMPARE(painter.pen(), before);
    painter.end();
    Keep(image.scaled(120, 120), QStringLiteral("IndicatorCore-area"));
    for (int y : {5, 6}) {
      const QString row = Row(image, y, kGreen);
      QCOMPARE(row.front(), 'R');
      QCOMPARE(row.back(), 'R');
      QCOMPARE(row.mid(2, 8), QStringLiteral("LLLLLLLL"));
    }
    for (int x : {5, 6}) {
      QCOMPARE(Row(image, 0, kGreen)[x], 'R');
      QCOMPARE(Row(image, 11, kGreen)[x], 'R');
    }
    // The round edges are smoothed.
    QVERIFY(Blended(image, kGreen) >= 8);
    // The corners are outside the ring.
    for (const QPoint& corner : {QPoint(0, 0), QPoint(11, 0), QPoint(0, 11), QPoint(11, 11)})
      QCOMPARE(Pixel(image, corner.x(), corner.y()), kPaper);
  }

  // Centre and radius are cut to whole pixels: a radius of 6.9 fills 5 and rings at 6.
  void circleForm_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("radius");
    QTest::newRow("whole") << 15.0 << 15.0 << 6.0;
    QTest::newRow("fractions cut") << 15.9 << 15.7 << 6.9;
  }
  void circleForm() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, radius);
    QImage image = Paper(30, 30);
    QPainter painter(&image);
    IndicatorCore::DrawLED(painter, kMagenta, x, y, radius);
    painter.end();
    Keep(image.scaled(150, 150), QStringLiteral("IndicatorCore-circle-%1").arg(QTest::currentDataTag()));
    // Along the middle row, the ring is centred on 9 and 21 (15 ± 6) with the lamp between.
    const QString row = Row(image, 15, kMagenta);
    QCOMPARE(row.left(8), QStringLiteral("........"));
    QCOMPARE(row.mid(8, 2), QStringLiteral("RR"));
    QCOMPARE(row.mid(10, 10), QStringLiteral("LLLLLLLLLL"));
    QCOMPARE(row.mid(20, 2), QStringLiteral("RR"));
    QCOMPARE(row.mid(22), QStringLiteral("........"));
    QVERIFY(Blended(image, kMagenta) >= 16);
  }
};

VS_TEST(IndicatorCoreTest)
#include "IndicatorCore_test.moc"
