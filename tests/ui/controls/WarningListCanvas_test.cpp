#include <QTest>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/WarningIconCanvas.h"
#include "base/WarningListCanvas.h"

using namespace DrawnControlTest;

namespace {
// Runs a script of operations on a strip: "+text" adds, "-text" removes, "click" clicks.
void Run(WarningListCanvas& strip, const QStringList& script) {
  for (const QString& step : script) {
    if (step == QLatin1String("click"))
      QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(30, 10));
    else if (step.startsWith(u'+'))
      strip.AddWarning(step.mid(1));
    else if (step.startsWith(u'-'))
      strip.RemoveWarning(step.mid(1));
  }
}

// Columns right of the bullet holding ink (pixels unlike the strip's background).
int InkPixels(const QImage& image, const QRect& area) {
  const QRgb background = Pixel(image, image.width() - 1, 0);
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Pixel(image, x, y) != background) ++count;
  return count;
}
}  // namespace

class WarningListCanvasTest : public QObject {
  Q_OBJECT
 private slots:
  void listAndShownEntry_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("shown");
    const QString nb = QStringLiteral("\u00A0");
    QTest::newRow("none") << QStringList{} << QStringList{} << QString();
    QTest::newRow("one has no count") << QStringList{"+A"} << QStringList{"A"} << "A";
    QTest::newRow("two show the count") << QStringList{"+A", "+B"} << QStringList{"A", "B"} << "A (1" + nb + "of" + nb + "2)";
    QTest::newRow("an equal text is listed once") << QStringList{"+A", "+A"} << QStringList{"A"} << "A";
    QTest::newRow("a click steps on") << QStringList{"+A", "+B", "click"} << QStringList{"A", "B"}
                                      << "B (2" + nb + "of" + nb + "2)";
    QTest::newRow("a click wraps") << QStringList{"+A", "+B", "click", "click"} << QStringList{"A", "B"}
                                   << "A (1" + nb + "of" + nb + "2)";
    QTest::newRow("removing the last shown shows the first")
        << QStringList{"+A", "+B", "+C", "click", "click", "-C"} << QStringList{"A", "B"} << "A (1" + nb + "of" + nb + "2)";
    QTest::newRow("removing one before the shown shows its follower")
        << QStringList{"+A", "+B", "+C", "click", "-A"} << QStringList{"B", "C"} << "C (2" + nb + "of" + nb + "2)";
    QTest::newRow("removing the shown shows the next") << QStringList{"+A", "+B", "+C", "click", "-B"}
                                                       << QStringList{"A", "C"} << "C (2" + nb + "of" + nb + "2)";
    QTest::newRow("removing an unknown text changes nothing") << QStringList{"+A", "-Z"} << QStringList{"A"} << "A";
    QTest::newRow("removing all leaves it blank") << QStringList{"+A", "click", "-A"} << QStringList{} << QString();
    QTest::newRow("an empty text is an entry") << QStringList{"+", "+B"} << QStringList{"", "B"}
                                               << " (1" + nb + "of" + nb + "2)";
  }
  void listAndShownEntry() {
    QFETCH(QStringList, script);
    QFETCH(QStringList, warnings);
    QFETCH(QString, shown);
    WarningListCanvas strip;
    strip.resize(344, 44);
    Run(strip, script);
    QCOMPARE(strip.warnings(), warnings);
    QCOMPARE(strip.ShownText(), shown);
  }

  // The strip steps by itself every 3 seconds once shown; a click restarts the period, a text it
  // holds already does not. Read from the strip's own period, so that a busy machine, which only
  // makes the test look later, decides nothing.
  void stepsEveryThreeSeconds() {
    WarningListCanvas strip;
    strip.resize(344, 44);
    strip.AddWarning("A");
    strip.AddWarning("B");
    QVERIFY(!strip.stepping());
    strip.show();
    QVERIFY(strip.stepping());
    constexpr int kHalf = WarningListCanvas::kStepMilliseconds / 2;
    QVERIFY(EventLoopWait::Until([&] { return strip.msToNextStep() < kHalf; }, 10000));
    const qint64 before = strip.shownIndex();
    const qint64 next = (before + 1) % 2;
    QTest::mouseClick(&strip, Qt::LeftButton);
    QCOMPARE(strip.shownIndex(), next);
    QVERIFY2(strip.msToNextStep() > kHalf, qPrintable(QString::number(strip.msToNextStep())));
    QVERIFY(EventLoopWait::Until([&] { return strip.msToNextStep() < kHalf; }, 10000));
    strip.AddWarning("A");
    QVERIFY2(strip.msToNextStep() < kHalf, qPrintable(QString::number(strip.msToNextStep())));
    QCOMPARE(strip.shownIndex(), next);
    // And it steps by itself.
    QVERIFY(EventLoopWait::Until([&] { return strip.shownIndex() == before; }, 10000));
    strip.hide();
    QVERIFY(!strip.stepping());
  }

  // A warning icon of the same window puts its tooltip in the strip while shown.
  void followsTheWarningIconsOfItsWindow() {
    QWidget window;
    auto* icon = new WarningIconCanvas(&window);
    icon->setToolTip("Address used twice");
    auto* strip = new WarningListCanvas(&window);
    icon->setShow(true);
    QCOMPARE(strip->warnings(), QStringList{"Address used twice"});
    icon->setShow(false);
    QVERIFY(strip->warnings().isEmpty());
  }

  void picture_data() { AppearanceRows(); }
  void picture() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    QWidget host;
    host.setAutoFillBackground(true);
    host.resize(344, 44);
    auto* strip = new WarningListCanvas(&host);
    strip->setGeometry(0, 0, 344, 44);
    QImage blank = Grab(host);
    QCOMPARE(InkPixels(blank, blank.rect()), 0);

    strip->AddWarning("The hub address is used by another station.");
    strip->AddWarning("Second warning");
    const QImage image = Grab(host);
    Keep(image, "WarningListCanvas_" + DesktopAppearance::Name(dark));
    QVERIFY(InkPixels(image, QRect(0, 14, 16, 16)) > 20);  // the bullet
    // The count wraps to a second line; the two lines are centred as a block, clear of the edges.
    QVERIFY(InkPixels(image, QRect(20, 24, 324, 14)) > 20);
    QCOMPARE(InkPixels(image, QRect(20, 0, 324, 4)), 0);
    QCOMPARE(InkPixels(image, QRect(20, 40, 324, 4)), 0);
    const DesktopAppearance::TextSample text = DesktopAppearance::MeasureText(image, QRect(20, 0, 324, 44));
    QVERIFY2(text.ratio >= DesktopAppearance::kTextContrast, qPrintable(text.Describe()));
    // The strip's amber hue survives the shading.
    QVERIFY2(text.ink.red() > text.ink.blue(), qPrintable(text.Describe()));
  }

  // A text taller than the strip keeps its first lines and ends in "…" instead of running off.
  void longTextIsCutWithAnEllipsis() {
    QWidget host;
    host.setAutoFillBackground(true);
    host.resize(120, 44);
    auto* strip = new WarningListCanvas(&host);
    strip->setGeometry(0, 0, 120, 44);
    strip->AddWarning(QString("word ").repeated(40));
    const QImage image = Grab(host);
    Keep(image, "WarningListCanvas_long");
    QVERIFY(InkPixels(image, QRect(20, 0, 100, 4)) == 0);
    QVERIFY(InkPixels(image, QRect(20, 40, 100, 4)) == 0);
    QVERIFY(InkPixels(image, QRect(20, 4, 100, 36)) > 50);
    // A word longer than the line breaks inside it and ends in "…" as well.
    strip->RemoveWarning(QString("word ").repeated(40));
    strip->AddWarning("http://" + QString("x").repeated(80));
    strip->AddWarning("Second warning");
    Keep(Grab(host), "WarningListCanvas_long_word");
  }

  // The lines drawn for a warning: each within the wrap width, no more than fit the strip's
  // height, and, when the warning runs on beyond them, the last one ending it in "…" with the
  // count still whole after it. Widths are in units of the font's line height, so that the rows
  // hold in any font.
  void linesFitTheStrip_data() {
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("width");  // line heights
    QTest::addColumn<bool>("cut");
    const QString nb(QChar(0xA0));
    const QString count = " (2" + nb + "of" + nb + "3)";
    QTest::newRow("short, alone") << "Gateway unreachable" << "" << 30 << false;
    QTest::newRow("short, with its count") << "Gateway unreachable" << count << 30 << false;
    QTest::newRow("two lines") << "The gateway lies outside the subnet of the address" << "" << 20 << false;
    QTest::newRow("long, alone") << QString("word ").repeated(40) << "" << 20 << true;
    QTest::newRow("long, with its count") << QString("word ").repeated(40) << count << 20 << true;
    QTest::newRow("one long word") << QString("W").repeated(200) << "" << 20 << true;
    QTest::newRow("one long word, with its count") << QString("W").repeated(200) << count << 20 << true;
    QTest::newRow("narrower than the count") << QString("word ").repeated(40) << count << 5 << true;
  }
  void linesFitTheStrip() {
    QFETCH(QString, warning);
    QFETCH(QString, count);
    QFETCH(int, width);
    QFETCH(bool, cut);
    QFont font;
    font.setPointSizeF(10);
    font.setBold(true);
    const QFontMetrics metrics(font);
    width *= metrics.height();
    const int height = 44;
    const QStringList lines = WarningListCanvas::Lines(warning, count, font, width, height);
    QVERIFY(!lines.isEmpty());
    QVERIFY(lines.size() <= qMax(1, height / metrics.height()));
    for (const QString& line : lines) QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    if (!cut) {
      QCOMPARE(lines.join(u' ').simplified(), (warning + count).simplified());
      return;
    }
    const QString last = lines.last();
    if (!count.isEmpty() && width > metrics.horizontalAdvance(count + "…")) {
      QVERIFY2(last.endsWith("…" + count), qPrintable(last));
    } else {
      QVERIFY2(last.endsWith(u'…'), qPrintable(last));
    }
  }
};

VS_TEST(WarningListCanvasTest)
#include "WarningListCanvas_test.moc"
