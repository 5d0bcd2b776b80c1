#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "Talvic.h"
#include "TalvicCommand.h"
#include "TestRegistry.h"
#include "base/TalvicDisplay.h"
#include "base/TalvicDrawing.h"

using namespace DrawnControlTest;

namespace {

// The colour of a command's box as the drawing module fills it.
QRgb BoxColour(bool light) {
  QImage scratch(40, 20, QImage::Format_RGB32);
  scratch.fill(Qt::magenta);
  QPainter painter(&scratch);
  qint64 x = 0;
  TalvicDrawing::DrawTalvicCommand(painter, x, 12, Talvic(QStringLiteral("Go")).GetCommands().first(), light);
  painter.end();
  return Pixel(scratch, 0, 0);
}

// The first column from the left, between rows top and bottom, holding the colour; -1 when none.
int FirstColumn(const QImage& image, QRgb colour, int top, int bottom) {
  for (int x = 0; x < image.width(); ++x)
    for (int y = top; y <= bottom; ++y)
      if (Pixel(image, x, y) == colour) return x;
  return -1;
}

// The first column inside the frame, between rows top and bottom, where something is drawn on the
// background; -1 when nothing is.
int FirstInk(const QImage& image, int top, int bottom, int from = 1, int to = -1) {
  const QRgb background = ColorExtensions::UIColor(2).rgb();
  if (to < 0) to = image.width() - 2;
  for (int x = from; x <= to; ++x)
    for (int y = top; y <= bottom; ++y)
      if (Pixel(image, x, y) != background) return x;
  return -1;
}

struct Strip {
  explicit Strip(int height = 22, int width = 360) { widget.resize(width, height); }
  QImage Grab() { return DrawnControlTest::Grab(widget); }
  TalvicDisplay widget;
};

}  // namespace

class TalvicDisplayTest : public QObject {
  Q_OBJECT
 private slots:
  // The frame, the background and the first box 8 pixels in, from 12 above the baseline (the
  // height less 7) to 3 below it.
  void layout_data() { AppearanceRows(); }
  void layout() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    for (const int height : {22, 20}) {
      Strip display(height);
      display.widget.setCodeString(QStringLiteral("Cue 1 Go"));
      const QImage image = display.Grab();
      QCOMPARE(Pixel(image, 0, 0), ColorExtensions::UIColor(42).rgb());
      QCOMPARE(Pixel(image, 359, height - 1), ColorExtensions::UIColor(42).rgb());
      QCOMPARE(Pixel(image, 1, 1), ColorExtensions::UIColor(2).rgb());
      const int baseline = height - 7;
      const QRgb box = BoxColour(!dark);
      QCOMPARE(FirstColumn(image, box, baseline - 12, baseline - 12), 8);
      QCOMPARE(Pixel(image, 8, baseline + 3), box);
      QVERIFY(Pixel(image, 8, baseline - 13) != box);
      QCOMPARE(Pixel(image, 8, baseline + 4), ColorExtensions::UIColor(2).rgb());
    }
  }

  // A positive line number puts "Line N:  " before the line; 0 or less puts nothing.
  void lineLabel_data() {
    QTest::addColumn<qint64>("line");
    QTest::addColumn<QString>("label");
    QTest::newRow("none") << qint64(0) << "";
    QTest::newRow("negative") << qint64(-3) << "";
    QTest::newRow("twelve") << qint64(12) << "Line 12:  ";
  }
  void lineLabel() {
    QFETCH(qint64, line);
    QFETCH(QString, label);
    ScopedAppearance appearance(false);
    Strip display;
    display.widget.setLineNumber(line);
    display.widget.setCodeString(QStringLiteral("Go"));
    const QImage image = display.Grab();
    const int labelWidth = int(QFontMetricsF(display.widget.font()).horizontalAdvance(label));
    QCOMPARE(FirstColumn(image, BoxColour(true), 3, 3), 8 + labelWidth);
    // Before the box: the label's ink or nothing.
    QCOMPARE(FirstInk(image, 1, 20, 1, 7 + labelWidth) >= 0, !label.isEmpty());
  }

  void labelWithoutCode() {
    ScopedAppearance appearance(false);
    Strip display;
    display.widget.setLineNumber(12);
    const QImage image = display.Grab();
    QCOMPARE(FirstColumn(image, BoxColour(true), 0, 21), -1);
    QVERIFY(qBound(8, FirstInk(image, 1, 20), 10) == FirstInk(image, 1, 20));
  }

  // The override text stands in for the label and the line, until it is emptied again.
  void overrideText() {
    ScopedAppearance appearance(false);
    Strip display;
    display.widget.setLineNumber(5);
    display.widget.setCodeString(QStringLiteral("Cue 1"));
    display.widget.setOverrideString(QStringLiteral("Multiple Line Selection"));
    QImage image = display.Grab();
    QCOMPARE(FirstColumn(image, BoxColour(true), 0, 21), -1);
    QVERIFY(qBound(8, FirstInk(image, 1, 20), 10) == FirstInk(image, 1, 20));
    display.widget.setOverrideString(QString());
    image = display.Grab();
    QVERIFY(FirstColumn(image, BoxColour(true), 0, 21) > 8);
  }

  // The console's style: no frame, a dark background and the dark token colours in either
  // appearance.
  void consoleStyle_data() { AppearanceRows(); }
  void consoleStyle() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    Strip display(20);
    display.widget.consoleMode = true;
    display.widget.setCodeString(QStringLiteral("Go"));
    const QImage image = display.Grab();
    const QRgb console = QColor(51, 51, 51).rgb();
    QCOMPARE(Pixel(image, 0, 0), console);
    QCOMPARE(Pixel(image, 359, 19), console);
    QCOMPARE(FirstColumn(image, BoxColour(false), 1, 1), 8);
  }

  // What cannot be read follows the commands in its own box.
  void unreadRest() {
    ScopedAppearance appearance(false);
    Strip display;
    display.widget.setCodeString(QStringLiteral("Go {"));
    const QImage image = display.Grab();
    QImage reference(80, 22, QImage::Format_RGB32);
    reference.fill(Qt::magenta);
    QPainter painter(&reference);
    painter.setFont(display.widget.font());
    qint64 x = 8;
    TalvicDrawing::DrawTalvicCommand(painter, x, 15, Talvic(QStringLiteral("Go")).GetCommands().first(), true);
    TalvicDrawing::DrawUnparsedString(painter, QStringLiteral("{"), x, 15, true);
    painter.end();
    const QRgb unreadBox = Pixel(reference, int(x), 3);
    QCOMPARE(Pixel(image, int(x), 3), unreadBox);
    QVERIFY(unreadBox != BoxColour(true));
  }

  // A line longer than the strip ends in "…" over a clear patch at the right edge.
  void longLineEndsInEllipsis() {
    ScopedAppearance appearance(false);
    Strip display(22, 160);
    display.widget.setCodeString(QStringLiteral("Cue 1 Go Cue 2 Go Cue 3 Go Cue 4 Go Cue 5 Go"));
    QImage image = display.Grab();
    const QRgb background = ColorExtensions::UIColor(2).rgb();
    QCOMPARE(Pixel(image, 158, 3), background);
    QVERIFY(FirstInk(image, 1, 20, 140, 157) >= 0);
    display.widget.setCodeString(QStringLiteral("Go"));
    image = display.Grab();
    QCOMPARE(FirstInk(image, 1, 20, 140, 157), -1);
  }

  // Every set asks for a paint, the same value too.
  void everySetRepaints() {
    TalvicDisplay display;
    display.resize(200, 22);
    display.show();
    QVERIFY(EventLoopWait::WindowExposed(&display));
    int paints = 0;
    struct Counter : QObject {
      int& count;
      explicit Counter(int& count) : count(count) {}
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
      }
    } counter(paints);
    display.installEventFilter(&counter);
    for (const auto& set : std::initializer_list<std::function<void()>>{
             [&] { display.setCodeString(display.codeString()); }, [&] { display.setLineNumber(display.lineNumber()); },
             [&] { display.setOverrideString(display.overrideString()); }}) {
      const int before = paints;
      set();
      QTRY_VERIFY(paints > before);
    }
  }

  void pictures_data() { AppearanceRows(); }
  void pictures() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    const struct {
      const char* code;
      qint64 line;
      const char* override;
      bool console;
    } rows[] = {
        {"Channel 1 Fade 2-5/3 At", 3, "", false},
        {"If (Channel 5 > 10) Then Cue 12.5 Go // next", 1, "", false},
        {"Record Time 10 Cue 1 Station 3000 {", 7, "", false},
        {"Cue 1 Go", 2, "Multiple Line Selection", false},
        {"Log ! \"level\" + 5 Cue 1 Go Cue 2 Go Cue 3 Go Cue 4 Go Cue 5 Go Cue 6 Go", 0, "", false},
        {"Playback Set 3 At 50%", 0, "", true},
    };
    QWidget sheet;
    sheet.resize(440, 6 + 28 * int(std::size(rows)));
    sheet.setAutoFillBackground(true);
    int top = 6;
    for (const auto& row : rows) {
      auto* display = new TalvicDisplay(&sheet);
      display->consoleMode = row.console;
      display->setGeometry(6, top, 428, row.console ? 20 : 22);
      display->setCodeString(QString::fromUtf8(row.code));
      display->setLineNumber(row.line);
      display->setOverrideString(QString::fromUtf8(row.override));
      top += 28;
    }
    const QImage image = DrawnControlTest::Grab(sheet);
    Keep(image, dark ? QStringLiteral("TalvicDisplay-dark") : QStringLiteral("TalvicDisplay-light"));
    QCOMPARE(image.size(), sheet.size());
  }
};

VS_TEST(TalvicDisplayTest)
#include "TalvicDisplay_test.moc"
