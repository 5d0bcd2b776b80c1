#include <QSignalSpy>
#include <QTest>

#include "../DrawnControlTestSupport.h"
#include "ColorExtensions.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "popovers/ColorPropertyPalette.h"

using namespace DrawnControlTest;
using namespace PopoverTest;

namespace {
// The palette as the colour popover places it: 135 x 110, a cell pitch of 11.
struct PaletteFixture {
  PaletteFixture()
      : host(QRect(4, 4, 135, 110)), palette(*host.widget), changes(&palette, &ColorPropertyPalette::ChangeColor) {}
  QPoint Cell(int column, int row) const { return QPoint(11 * column + 2 + 5, 11 * row + 2 + 5); }
  QList<quint32> Reported() const {
    QList<quint32> words;
    for (const QList<QVariant>& change : changes) words << change.at(0).value<quint32>();
    return words;
  }
  Host<ColorPropertyPalette> host;
  ColorPropertyPalette& palette;
  QSignalSpy changes;
};

const char* const kTable[8] = {
    "FFBFBF FFDFBF FFFFBF DFFFBF BFFFBF BFFFDF BFFFFF BFDFFF BFBFFF DFBFFF FFBFFF FFBFDF",
    "FF7F7F FFBF7F FFFF7F BFFF7F 7FFF7F 7FFFBF 7FFFFF 7FBFFF 7F7FFF BF7FFF FF7FFF FF7FBF",
    "FF3F3F FF9F3F FFFF3F 9FFF3F 3FFF3F 3FFF9F 3FFFFF 3F9FFF 3F3FFF 9F3FFF FF3FFF FF3F9F",
    "FF0000 FF7F00 FFFF00 7FFF00 00FF00 00FF7F 00FFFF 007FFF 0000FF 7F00FF FF00FF FF007F",
    "BF0000 BF5F00 BFBF00 5FBF00 00BF00 00BF5F 00BFBF 005FBF 0000BF 5F00BF BF00BF BF005F",
    "7F0000 7F3F00 7F7F00 3F7F00 007F00 007F3F 007F7F 003F7F 00007F 3F007F 7F007F 7F003F",
    "3F0000 3F1F00 3F3F00 1F3F00 003F00 003F1F 003F3F 001F3F 00003F 1F003F 3F003F 3F001F",
    "FFFFFF E7E7E7 D0D0D0 B9B9B9 A2A2A2 8B8B8B 737373 5C5C5C 454545 2E2E2E 171717 000000"};
}  // namespace

class ColorPropertyPaletteTest : public QObject {
  Q_OBJECT
 private slots:
  void tableIsTheControllersTable() {
    for (int row = 0; row < 8; ++row) {
      const QStringList words = QString::fromLatin1(kTable[row]).split(QLatin1Char(' '));
      for (int column = 0; column < 12; ++column)
        QCOMPARE(QString::number(ColorPropertyPalette::TableColor(column, row), 16).rightJustified(6, QLatin1Char('0')).toUpper(),
                 words[column]);
    }
  }

  // Writing the value selects without reporting.
  void writingClassifies_data() {
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("z");
    QTest::addColumn<quint32>("value");
    QTest::newRow("red") << 0x00FF0000u << 0 << 3 << 0 << 0x00FF0000u;
    QTest::newRow("red keeps its code") << 0x05FF0000u << 0 << 3 << 0 << 0x05FF0000u;
    QTest::newRow("outside the table") << 0x00123456u << -1 << -1 << 2 << 0x00123456u;
    QTest::newRow("no colour") << 0xFF123456u << -1 << -1 << 1 << 0xFF000000u;
    QTest::newRow("white") << 0x00FFFFFFu << 0 << 7 << 0 << 0x00FFFFFFu;
  }
  void writingClassifies() {
    QFETCH(quint32, word);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, z);
    QFETCH(quint32, value);
    PaletteFixture f;
    f.palette.setValue(word);
    QCOMPARE(f.palette.selX(), x);
    QCOMPARE(f.palette.selY(), y);
    QCOMPARE(f.palette.selZ(), z);
    QCOMPARE(f.palette.value(), value);
    QCOMPARE(f.palette.customColor(), z == 2);
    QCOMPARE(f.changes.size(), 0);
  }

  // The "Other…" button shows a custom colour, its label light on a dark colour.
  void customColourLabel_data() {
    QTest::addColumn<quint32>("word");
    QTest::addColumn<bool>("lightLabel");
    QTest::newRow("dark") << 0x00123456u << true;
    QTest::newRow("bright") << 0x00F0F0F0u << false;
  }
  void customColourLabel() {
    QFETCH(quint32, word);
    QFETCH(bool, lightLabel);
    ScopedAppearance appearance(false);
    PaletteFixture f;
    f.palette.setValue(word);
    const QImage image = Grab(f.palette);
    const QRect other(68, 90, 64, 16);
    QVERIFY(HasPixel(image, other, 0xFF000000u | (word & 0xFFFFFF)));
    // The label's ink: the lightest pixel on the dark colour, the darkest on the bright one.
    int lightest = 0, darkest = 255;
    for (int y = other.top(); y <= other.bottom(); ++y)
      for (int x = other.left(); x <= other.right(); ++x) {
        lightest = qMax(lightest, QColor(image.pixel(x, y)).lightness());
        darkest = qMin(darkest, QColor(image.pixel(x, y)).lightness());
      }
    if (lightLabel)
      QVERIFY(lightest > 200);
    else
      QVERIFY(darkest < 60);
  }

  void clicks_data() {
    QTest::addColumn<quint32>("start");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QList<quint32>>("reported");
    QTest::newRow("keeps the flash code") << 0x07FF0000u << QPoint(4, 3) << QList<quint32>{0x0700FF00u};
    QTest::newRow("no colour starts steady") << 0xFF000000u << QPoint(4, 3) << QList<quint32>{0x0000FF00u};
    QTest::newRow("the selected cell again") << 0x00FF0000u << QPoint(0, 3) << QList<quint32>{};
  }
  void clicks() {
    QFETCH(quint32, start);
    QFETCH(QPoint, cell);
    QFETCH(QList<quint32>, reported);
    PaletteFixture f;
    f.palette.setValue(start);
    QTest::mouseClick(&f.palette, Qt::LeftButton, {}, f.Cell(cell.x(), cell.y()));
    QCOMPARE(f.Reported(), reported);
  }

  void defaultButton_data() {
    QTest::addColumn<bool>("allowed");
    QTest::newRow("allowed") << true;
    QTest::newRow("not allowed") << false;
  }
  void defaultButton() {
    QFETCH(bool, allowed);
    PaletteFixture f;
    f.palette.allowsDefault = allowed;
    f.palette.setValue(0x00FF0000u);
    QTest::mouseClick(&f.palette, Qt::LeftButton, {}, QPoint(20, 96));
    f.palette.MoveSelection(127);
    f.palette.MoveSelection(8);
    if (allowed) {
      QCOMPARE(f.Reported(), QList<quint32>{0xFF000000u});
      QCOMPARE(f.palette.selZ(), 1);
    } else {
      QCOMPARE(f.Reported(), QList<quint32>{});
      QCOMPARE(f.palette.selX(), 0);
      QCOMPARE(f.palette.selY(), 3);
      QCOMPARE(f.palette.value(), 0x00FF0000u);
    }
  }

  // The strip under the grid splits at half the control's width.
  void buttonStripSplit() {
    PaletteFixture f;
    f.palette.allowsDefault = true;
    f.palette.ChooseColor = [](const QColor&) { return std::optional<QColor>(); };
    f.palette.setValue(0x00FF0000u);
    QTest::mouseClick(&f.palette, Qt::LeftButton, {}, QPoint(67, 96));
    QCOMPARE(f.palette.selZ(), 1);
    f.palette.setValue(0x00FF0000u);
    QTest::mousePress(&f.palette, Qt::LeftButton, {}, QPoint(68, 96));
    QCOMPARE(f.palette.selZ(), 0);  // the chooser was cancelled: back to the cell
    QTest::mouseRelease(&f.palette, Qt::LeftButton, {}, QPoint(68, 96));
  }

  void arrows_data() {
    QTest::addColumn<quint32>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("z");
    QTest::addColumn<quint32>("value");
    QTest::newRow("right wraps") << 0x02FF007Fu << 29 << 0 << 3 << 0 << 0x02FF0000u;
    QTest::newRow("left wraps") << 0x02FF0000u << 28 << 11 << 3 << 0 << 0x02FF007Fu;
    QTest::newRow("up wraps") << 0x02FFBFBFu << 30 << 0 << 7 << 0 << 0x02FFFFFFu;
    QTest::newRow("down wraps") << 0x02FFFFFFu << 31 << 0 << 0 << 0 << 0x02FFBFBFu;
    QTest::newRow("up from default") << 0xFF000000u << 30 << 0 << 7 << 0 << 0x00FFFFFFu;
    QTest::newRow("down from default") << 0xFF000000u << 31 << -1 << -1 << 1 << 0xFF000000u;
    QTest::newRow("other ignores arrows") << 0x00123456u << 29 << -1 << -1 << 2 << 0x00123456u;
  }
  void arrows() {
    QFETCH(quint32, start);
    QFETCH(int, key);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, z);
    QFETCH(quint32, value);
    PaletteFixture f;
    f.palette.setValue(start);
    f.palette.MoveSelection(key);
    QCOMPARE(f.palette.selX(), x);
    QCOMPARE(f.palette.selY(), y);
    QCOMPARE(f.palette.selZ(), z);
    QCOMPARE(f.palette.value(), value);
    QCOMPARE(f.Reported(), value == start ? QList<quint32>{} : QList<quint32>{value});
  }

  void chooser() {
    PaletteFixture f;
    f.palette.setValue(0x03FF0000u);
    QSignalSpy showing(&f.palette, &ColorPropertyPalette::ShowingColorPicker);
    QColor offered;
    qsizetype showingBefore = -1;
    std::optional<QColor> answer;
    f.palette.ChooseColor = [&](const QColor& start) {
      offered = start;
      showingBefore = showing.size();
      return answer;
    };
    // Cancelled: the selection changed to "Other…" on the press, then back, reported once.
    QTest::mousePress(&f.palette, Qt::LeftButton, {}, QPoint(100, 96));
    QCOMPARE(offered, QColor(0xFF0000));
    QCOMPARE(showingBefore, 1);
    QCOMPARE(f.Reported(), QList<quint32>{0x03FF0000u});
    QCOMPARE(showing.size(), 2);
    QCOMPARE(showing.at(1).at(0).toBool(), false);
    QCOMPARE(f.palette.selX(), 0);
    QCOMPARE(f.palette.selY(), 3);
    // Confirmed with the colour it holds: reported once more, the cell selected again.
    answer = QColor(0xFF0000);
    QTest::mousePress(&f.palette, Qt::LeftButton, {}, QPoint(100, 96));
    QCOMPARE(f.Reported().size(), 3);
    QCOMPARE(f.Reported().last(), 0x03FF0000u);
    QCOMPARE(f.palette.selZ(), 0);
    // A colour outside the table becomes the custom colour and keeps the flash code.
    answer = QColor(0x123456);
    QTest::mousePress(&f.palette, Qt::LeftButton, {}, QPoint(100, 96));
    QCOMPARE(f.Reported().last(), 0x03123456u);
    QVERIFY(f.palette.customColor());
  }

  // Dragging across cells reports each and a release off the palette returns to the start.
  void dragOffReturns() {
    PaletteFixture f;
    f.palette.setValue(0x00FF0000u);
    QTest::mousePress(&f.palette, Qt::LeftButton, {}, f.Cell(2, 1));
    for (const QPoint& cell : {QPoint(3, 1), QPoint(4, 1), QPoint(5, 1)}) {
      QMouseEvent move(QEvent::MouseMove, f.Cell(cell.x(), cell.y()), f.palette.mapToGlobal(f.Cell(cell.x(), cell.y())),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&f.palette, &move);
    }
    QTest::mouseRelease(&f.palette, Qt::LeftButton, {}, QPoint(200, 50));
    QCOMPARE(f.changes.size(), 5);
    QCOMPARE(f.palette.value(), 0x00FF0000u);
    QCOMPARE(f.palette.selX(), 0);
    QCOMPARE(f.palette.selY(), 3);
  }
};

VS_TEST(ColorPropertyPaletteTest)
#include "ColorPropertyPalette_test.moc"
