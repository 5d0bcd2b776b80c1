#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "ChannelGrid.h"
#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
// Levels that differ from channel to channel: channel c (1-based) gets (c * 7) mod 256.
QByteArray Levels(int channels) {
  QByteArray bytes(channels, '\0');
  for (int i = 0; i < channels; ++i) bytes[i] = char(((i + 1) * 7) % 256);
  return bytes;
}

// The I/O module view's grid: 549 by 211 pixels with its scroll bar attached.
struct PortView {
  explicit PortView(int channels, int width = 549, int height = 211) {
    grid.resize(width, height);
    grid.scrollControl = &scrollBar;
    scrollBar.setRange(0, 0);
    grid.values = Levels(channels);
  }
  QScrollBar scrollBar{Qt::Vertical};
  ChannelGrid grid;
};

QPoint CellOrigin(int column, int row) { return QPoint(6 + 26 * column, 6 + 30 * row); }

}  // namespace

class ChannelGridTest : public QObject {
  Q_OBJECT
 private slots:
  void rowsAndScrollRange_data() {
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::newRow("512 channels") << 512 << 549 << 211 << 26 << 6 << 20 << 5;
    QTest::newRow("500 fill the last row: one more row") << 500 << 549 << 211 << 26 << 6 << 20 << 5;
    QTest::newRow("one row and a bit") << 21 << 549 << 211 << 2 << 6 << 0 << 5;
    QTest::newRow("exactly one row") << 20 << 549 << 211 << 2 << 6 << 0 << 5;
    QTest::newRow("less than one row") << 19 << 549 << 211 << 1 << 6 << 0 << 5;
    QTest::newRow("no input") << 0 << 549 << 211 << 1 << 6 << 0 << 5;
    QTest::newRow("one cell per row") << 10 << 40 << 211 << 11 << 6 << 5 << 5;
    QTest::newRow("narrower than a cell") << 10 << 20 << 211 << 11 << 6 << 5 << 5;
    QTest::newRow("one visible row") << 100 << 549 << 32 << 6 << 1 << 5 << 0;
    QTest::newRow("no visible row") << 100 << 549 << 31 << 6 << 0 << 6 << 0;
  }
  void rowsAndScrollRange() {
    QFETCH(int, channels);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, rows);
    QFETCH(int, visible);
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    PortView view(channels, width, height);
    view.scrollBar.setMaximum(99);
    Grab(view.grid);
    QCOMPARE(view.grid.rowCount(), rows);
    QCOMPARE(view.grid.visibleRows(), visible);
    QCOMPARE(view.scrollBar.minimum(), 0);
    QCOMPARE(view.scrollBar.maximum(), maximum);
    QCOMPARE(view.scrollBar.pageStep(), pageStep);
  }

  void cellGeometry_data() {
    AppearanceRows();
  }
  void cellGeometry() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    PortView view(512);
    const QImage image = Grab(view.grid);
    Keep(image, dark ? "ChannelGrid-512-dark" : "ChannelGrid-512-light");
    const QRgb background = ColorExtensions::UIColor(2).rgb();
    const QRgb frame = ColorExtensions::UIColor(42).rgb();
    const QRgb cell = ColorExtensions::UIColor(36).rgb();
    QVERIFY(background != cell);
    for (const QPoint& p : {QPoint(0, 0), QPoint(548, 0), QPoint(0, 210), QPoint(548, 210), QPoint(300, 0)})
      QCOMPARE(Pixel(image, p.x(), p.y()), frame);
    for (int row = 0; row < 6; ++row) {
      for (int column = 0; column < 20; ++column) {
        const QPoint o = CellOrigin(column, row);
        // Corners of the 24 by 28 cell, clear of its text.
        QCOMPARE(Pixel(image, o.x(), o.y()), cell);
        QCOMPARE(Pixel(image, o.x() + 23, o.y()), cell);
        QCOMPARE(Pixel(image, o.x(), o.y() + 27), cell);
        QCOMPARE(Pixel(image, o.x() + 23, o.y() + 27), cell);
        // The 2-pixel gaps around it.
        QCOMPARE(Pixel(image, o.x() - 1, o.y() + 14), background);
        QCOMPARE(Pixel(image, o.x() + 24, o.y() + 14), background);
        QCOMPARE(Pixel(image, o.x() + 12, o.y() + 28), background);
        QCOMPARE(Pixel(image, o.x() + 12, o.y() - 1), background);
      }
    }
    // Right of the twentieth column there is no 21st cell.
    QCOMPARE(Pixel(image, 540, 20), background);
    // Numbers in the faint label colour on top, levels in the text colour below, both readable on
    // the cell.
    const QPoint o = CellOrigin(3, 2);
    const QRgb number = ColorExtensions::Legible(ColorExtensions::UIColor(42), QColor(cell)).rgb();
    const QRgb level = ColorExtensions::Legible(ColorExtensions::UIColor(22), QColor(cell)).rgb();
    QVERIFY(number != level);
    QVERIFY(HasPixel(image, QRect(o.x(), o.y() + 2, 24, 12), number));
    QVERIFY(HasPixel(image, QRect(o.x(), o.y() + 14, 24, 12), level));
    QVERIFY(!HasPixel(image, QRect(o.x(), o.y() + 2, 24, 11), level));
  }

  // Three-digit channel numbers and levels stay inside their cells, clear of the cell's edges, so
  // neighbouring numbers never run together.
  void numbersStayInsideTheirCells_data() { AppearanceRows(); }
  void numbersStayInsideTheirCells() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    PortView view(512, 549, 26 * 30 + 8);
    view.grid.values = QByteArray(512, char(255));
    const QImage image = Grab(view.grid);
    const QRgb cell = ColorExtensions::UIColor(36).rgb();
    for (int row = 4; row < 25; row += 7) {
      for (int column = 0; column < 20; ++column) {
        const QPoint o = CellOrigin(column, row);
        for (int y = o.y(); y < o.y() + 28; ++y) {
          QCOMPARE(Pixel(image, o.x(), y), cell);
          QCOMPARE(Pixel(image, o.x() + 23, y), cell);
        }
        for (const QRect& band : {QRect(o.x(), o.y(), 24, 14), QRect(o.x(), o.y() + 14, 24, 14)}) {
          const DesktopAppearance::TextSample text = DesktopAppearance::MeasureText(image, band);
          QVERIFY2(text.ratio >= DesktopAppearance::kTextContrast, qPrintable(text.Describe()));
        }
      }
    }
  }

  void lastRowOf512() {
    PortView view(512);
    view.grid.setStartingRow(20);  // rows 21-26 at the top
    const QImage image = Grab(view.grid);
    const QRgb cell = ColorExtensions::UIColor(36).rgb();
    const QRgb background = ColorExtensions::UIColor(2).rgb();
    for (int column = 0; column < 20; ++column) {
      const QPoint o = CellOrigin(column, 5);
      QCOMPARE(Pixel(image, o.x() + 1, o.y() + 1), column < 12 ? cell : background);
    }
    // Channel 512 is the twelfth cell of row 26, drawn as it would be with nothing skipped.
    PortView tall(512, 549, 26 * 30 + 8);
    const QImage whole = Grab(tall.grid);
    const QPoint last = CellOrigin(11, 5);
    const QPoint unscrolled = CellOrigin(11, 25);
    QCOMPARE(image.copy(QRect(last, QSize(24, 28))), whole.copy(QRect(unscrolled, QSize(24, 28))));
    QCOMPARE(Pixel(whole, CellOrigin(12, 25).x() + 1, CellOrigin(12, 25).y() + 1), background);
  }

  void startingRowSkipsRows_data() {
    QTest::addColumn<int>("startingRow");
    QTest::addColumn<QString>("drawn");  // per row line from the top: 1 drawn, 0 empty
    QTest::newRow("none skipped") << 0 << "11111";
    QTest::newRow("three skipped") << 3 << "11000";
    QTest::newRow("only the empty row left") << 5 << "00000";
    QTest::newRow("past the last row") << 40 << "00000";
    QTest::newRow("negative skips nothing") << -2 << "11111";
  }
  void startingRowSkipsRows() {
    QFETCH(int, startingRow);
    QFETCH(QString, drawn);
    PortView view(100);  // five full rows and the empty sixth
    view.grid.setStartingRow(startingRow);
    QCOMPARE(view.grid.startingRow(), startingRow);
    const QImage image = Grab(view.grid);
    const QRgb cell = ColorExtensions::UIColor(36).rgb();
    const QRgb background = ColorExtensions::UIColor(2).rgb();
    QString seen;
    for (int row = 0; row < 5; ++row) {
      const QPoint o = CellOrigin(0, row);
      const QRgb pixel = Pixel(image, o.x() + 1, o.y() + 1);
      QVERIFY(pixel == cell || pixel == background);
      seen += pixel == cell ? '1' : '0';
    }
    QCOMPARE(seen, drawn);
    QCOMPARE(view.grid.rowCount(), 6);
  }

  void skippedRowsMoveTheirChannelsUp() {
    PortView scrolled(100);
    scrolled.grid.setStartingRow(3);
    const QImage top = Grab(scrolled.grid);
    PortView plain(100);
    const QImage whole = Grab(plain.grid);
    // Row 4 (channels 61-80) is drawn at the top exactly as it is drawn in place.
    QCOMPARE(top.copy(QRect(6, 6, 520, 28)), whole.copy(QRect(6, 96, 520, 28)));
    QVERIFY(top.copy(QRect(6, 6, 520, 28)) != whole.copy(QRect(6, 6, 520, 28)));
  }

  void narrowGridDrawsOneCellPerRow() {
    PortView view(3, 40, 211);
    const QImage image = Grab(view.grid);
    Keep(image, "ChannelGrid-narrow");
    const QRgb cell = ColorExtensions::UIColor(36).rgb();
    for (int row = 0; row < 3; ++row) QCOMPARE(Pixel(image, 7, 7 + 30 * row), cell);
    QCOMPARE(Pixel(image, 7, 97), ColorExtensions::UIColor(2).rgb());
  }

  void noInput_data() {
    AppearanceRows();
  }
  void noInput() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    PortView view(0);
    view.scrollBar.setMaximum(12);
    const QImage image = Grab(view.grid);
    Keep(image, dark ? "ChannelGrid-empty-dark" : "ChannelGrid-empty-light");
    // Red, shaded where needed to be readable on the grid.
    const QRgb red = ColorExtensions::Legible(ColorExtensions::UIColor(40), ColorExtensions::UIColor(2)).rgb();
    QRect ink;
    for (int y = 1; y < 210; ++y)
      for (int x = 1; x < 548; ++x)
        if (Pixel(image, x, y) == red) ink |= QRect(x, y, 1, 1);
    QVERIFY(ink.isValid());
    QVERIFY2(qAbs(ink.center().x() - 274) <= 2, qPrintable(QString::number(ink.center().x())));
    QVERIFY2(qAbs(ink.center().y() - 36) <= 3, qPrintable(QString::number(ink.center().y())));
    QVERIFY(ink.width() > 150);
    QCOMPARE(view.grid.rowCount(), 1);
    QCOMPARE(view.scrollBar.maximum(), 0);
    // No cells.
    QCOMPARE(Pixel(image, 7, 100), ColorExtensions::UIColor(2).rgb());
  }

  void scrollBarChangesOnlyWithTheLayout() {
    PortView view(512);
    QSignalSpy ranges(&view.scrollBar, &QScrollBar::rangeChanged);
    Grab(view.grid);
    QCOMPARE(view.scrollBar.maximum(), 20);
    const int updates = ranges.count();
    // Steady input: the range is left as the owner may have set it.
    view.scrollBar.setMaximum(33);
    view.grid.values = Levels(512);
    Grab(view.grid);
    QCOMPARE(view.scrollBar.maximum(), 33);
    QCOMPARE(ranges.count(), updates + 1);
    // A new channel count lays out again.
    view.grid.values = Levels(300);
    Grab(view.grid);
    QCOMPARE(view.scrollBar.maximum(), 10);
    // So does a new height.
    view.grid.resize(549, 331);
    Grab(view.grid);
    QCOMPARE(view.grid.visibleRows(), 10);
    QCOMPARE(view.scrollBar.maximum(), 6);
    QCOMPARE(view.scrollBar.pageStep(), 9);
  }

  void scrollBarDrivesTheStartingRow() {
    PortView view(512);
    connect(&view.scrollBar, &QScrollBar::valueChanged, &view.grid, &ChannelGrid::setStartingRow);
    Grab(view.grid);
    view.scrollBar.setValue(20);
    QCOMPARE(view.grid.startingRow(), 20);
    // Fewer channels shrink the range; the scroll bar brings the grid back within it.
    view.grid.values = Levels(200);
    Grab(view.grid);
    QCOMPARE(view.scrollBar.maximum(), 5);
    QCOMPARE(view.grid.startingRow(), 5);
  }

  void withoutScrollBar() {
    ChannelGrid grid;
    grid.resize(549, 211);
    grid.values = Levels(512);
    const QImage image = Grab(grid);
    QCOMPARE(grid.rowCount(), 26);
    QCOMPARE(Pixel(image, 7, 7), ColorExtensions::UIColor(36).rgb());
    // A scroll bar that goes away before the grid is let go of.
    auto* bar = new QScrollBar;
    grid.scrollControl = bar;
    delete bar;
    grid.values = Levels(20);
    Grab(grid);
    QCOMPARE(grid.rowCount(), 2);
  }
};

VS_TEST(ChannelGridTest)
#include "ChannelGrid_test.moc"
