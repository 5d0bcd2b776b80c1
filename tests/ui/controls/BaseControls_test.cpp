#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "ColorExtensions.h"
#include "DesktopAppearance.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "StringExtensionsTruncate.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TextMeasures.h"
#include "WindowFit.h"
#include "base/DesktopUIExtensions.h"
#include "base/GraphicsExtensions.h"
#include "base/ListBoxExtensions.h"
#include "base/SuperListBox.h"
#include "base/SuperListRows.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "base/WindowExtensions.h"

namespace {
// Counts beeps for the life of a test.
struct CountedBeeps {
  int count = 0;
  std::function<void()> previous;
  CountedBeeps() {
    previous = SystemBeep::SetBeep([this] { ++count; });
  }
  ~CountedBeeps() { SystemBeep::SetBeep(previous); }
};

QPixmap SolidPixmap(int w, int h, QColor c) {
  QPixmap p(w, h);
  p.fill(c);
  return p;
}

QImage GrabWidget(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

void Save(QWidget& w, const QString& name) { GrabWidget(w).save(QDir(TestSupport::OutputDir()).filePath(name)); }

void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease || (type == QEvent::MouseMove && button == Qt::NoButton)
          ? Qt::NoButton
          : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

const QStringList kStatusRows = {"-Status", "  Front Panel", "  System Clock", "-", "-Diagnostics", "  CPU Info"};

void Fill(SuperListBox& list, const QStringList& rows) {
  for (const QString& r : rows) list.AddRow({r});
}

// Four rows shown, the second selected, then a row put above it: the selection moves to row 2.
bool SecondSelectedThenRowPutAbove(SuperListBox& list, const SuperListRow** selected = nullptr) {
  list.SetDefaultRowHeight(20);
  list.resize(200, 200);
  Fill(list, {"a", "b", "c", "d"});
  list.show();
  list.setSelectedRow(1);
  if (selected) *selected = list.rows().Row(1);
  list.InsertRow(0, {QStringLiteral("new")});
  return list.selectedRow() == 2;
}
}  // namespace

class GraphicsExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void printCutsAtLineLimit() {
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter g(&image);
    const QString text = QString(40, QChar('W'));
    GraphicsExtensions::PrintOrigin(g, 10, 20, 100);
    GraphicsExtensions::Print(g, text);
    const auto& c = GraphicsExtensions::Cursor();
    QVERIFY(c.truncated);
    QVERIFY(c.printX < 110);
    QVERIFY(c.printX > 10);
    const double after = c.printX;
    GraphicsExtensions::Print(g, QStringLiteral("more"));
    QCOMPARE(c.printX, after);
    GraphicsExtensions::Print(g, QStringLiteral("\\nnext"));
    QVERIFY(!c.truncated);
    QCOMPARE(c.printY, 20 + QFontMetricsF(g.font()).height());
    QCOMPARE(c.printX, 10 + QFontMetricsF(g.font()).horizontalAdvance(QStringLiteral("next")));
  }

  void fieldWidthCutsWithoutEndingLine() {
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter g(&image);
    GraphicsExtensions::PrintOrigin(g, 10, 20, 100);
    GraphicsExtensions::Print(g, QString(40, QChar('W')), 50);
    const auto& c = GraphicsExtensions::Cursor();
    QVERIFY(!c.truncated);
    QVERIFY(c.printX < 10 + 51);
    QCOMPARE(c.limitX, qint64(110));
    // Text exactly reaching the limit is cut: the field is the text's own width minus one.
    GraphicsExtensions::PrintOrigin(g, 0, 20, 1000);
    const qint64 w = qint64(QFontMetricsF(g.font()).horizontalAdvance(QStringLiteral("ab")));
    GraphicsExtensions::Print(g, QStringLiteral("ab"), w - 1);
    QVERIFY(c.printX != QFontMetricsF(g.font()).horizontalAdvance(QStringLiteral("ab")));
    // Too narrow for anything: the ellipsis alone.
    GraphicsExtensions::PrintOrigin(g, 0, 20, 1000);
    GraphicsExtensions::PrintBold(g, QStringLiteral("abc"), 1);
    QCOMPARE(c.printX, QFontMetricsF(g.font()).horizontalAdvance(QString(QChar(0x2026))));
    QVERIFY(g.font().bold());
  }

  void lineFeedIsNotABreak() {
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter g(&image);
    GraphicsExtensions::PrintOrigin(g, 0, 20, 1000);
    GraphicsExtensions::Print(g, QStringLiteral("a\nb"));
    QCOMPARE(GraphicsExtensions::Cursor().printY, 20.0);
    GraphicsExtensions::Print(g, QStringLiteral("end\\n"));
    QCOMPARE(GraphicsExtensions::Cursor().printX, 0.0);
    QVERIFY(GraphicsExtensions::Cursor().printY > 20);
  }

  // Each text the print cursor draws is laid out in its own direction, whichever way the painter
  // (its view) is laid out: a Hebrew name cut at the line's end reads to its "…" at its left, and
  // so does one cut to the number it begins with. Wrapped or not, each line starts at the cursor.
  void printLaysOutInItsTextsDirection_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rightToLeft");  // the painter's direction
    QTest::addColumn<int>("style");         // 0 plain, 1 bold, 2 italic
    QTest::addColumn<qint64>("width");
    QTest::addColumn<bool>("wrap");
    const QString hebrew = QStringLiteral("שטיפה של הבמה משמאל ומימין ").repeated(3);
    const QString latin = QStringLiteral("Stage left and right wash ").repeated(3);
    const QList<std::tuple<const char*, int, qint64, bool>> ways = {
        {"cut at the line", 0, -1, false}, {"bold, cut at the line", 1, -1, false},
        {"italic, in a field", 2, 60, false}, {"whole", 0, 2000, false}, {"wrapped", 0, 120, true}};
    for (const auto& [way, style, width, wrap] : ways) {
      QTest::addRow("Hebrew in a left-to-right view, %s", way) << hebrew << false << style << width << wrap;
      QTest::addRow("Latin in a right-to-left view, %s", way) << latin << true << style << width << wrap;
    }
    const QString counted = QStringLiteral("10000000 שניות עד הפתיחה של המסך");
    for (const bool rightToLeft : {false, true})
      QTest::addRow("Hebrew cut to its number in a %s view", rightToLeft ? "right-to-left" : "left-to-right")
          << counted << rightToLeft << 0 << qint64(40) << false;
    QTest::newRow("Hebrew in a right-to-left view, wrapped") << hebrew << true << 0 << qint64(120) << true;
    for (const bool rightToLeft : {false, true})
      QTest::addRow("a Hebrew line over a Latin one in a %s view", rightToLeft ? "right-to-left" : "left-to-right")
          << hebrew + QStringLiteral("\\n") + latin << rightToLeft << 0 << qint64(-1) << false;
  }
  void printLaysOutInItsTextsDirection() {
    QFETCH(QString, text);
    QFETCH(bool, rightToLeft);
    QFETCH(int, style);
    QFETCH(qint64, width);
    QFETCH(bool, wrap);
    QWidget like;
    const Qt::LayoutDirection way = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    Qt::LayoutDirection after = Qt::LayoutDirectionAuto;
    const QList<WindowFit::DrawnText> drawn = WindowFit::DrawnTexts(like, QSize(400, 200), [&](QPainter& g) {
      g.setLayoutDirection(way);
      GraphicsExtensions::PrintOrigin(g, 10, 20, 150);
      const auto print = style == 1 ? GraphicsExtensions::PrintBold
                         : style == 2 ? GraphicsExtensions::PrintItalic
                                      : GraphicsExtensions::Print;
      print(g, text, width, wrap);
      after = g.layoutDirection();
    });
    // The painter's own direction is left as it was for what the view draws next.
    QCOMPARE(after, way);
    QVERIFY(!drawn.isEmpty());
    // The leftmost run of each line, by the line's top.
    QMap<int, qreal> lineStarts;
    const QStringList lines = text.split(QStringLiteral("\\n"));
    for (const WindowFit::DrawnText& run : drawn) {
      // Held to the direction of the line it was cut from.
      const QString bare = QString(run.text).remove(QChar(0x2026)).trimmed();
      const auto line = std::find_if(lines.cbegin(), lines.cend(), [&bare](const QString& l) { return l.contains(bare); });
      const QString problem = WindowFit::DirectionProblem(run, line == lines.cend() ? text : *line);
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
      const int top = qRound(run.box.top());
      lineStarts[top] = std::min(lineStarts.value(top, run.box.left()), run.box.left());
    }
    for (auto line = lineStarts.cbegin(); line != lineStarts.cend(); ++line)
      QVERIFY2(std::abs(line.value() - 10) <= 1,
               qPrintable(QStringLiteral("the line at %1 starts at %2, the cursor at 10").arg(line.key()).arg(line.value())));
  }

  void centredStringAndTiles() {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    const qint64 w = qint64(QFontMetricsF(g.font()).horizontalAdvance(QStringLiteral("Centre")));
    QCOMPARE(GraphicsExtensions::DrawCenteredString(g, QStringLiteral("Centre"), 50, 50), w / 2);
    QPixmap tile(48, 48);
    tile.fill(Qt::red);
    GraphicsExtensions::TilePicture(g, tile);
    g.end();
    for (int x : {0, 48, 96}) {
      for (int y : {0, 48, 96}) QCOMPARE(image.pixelColor(x, y), QColor(Qt::red));
    }
  }

  void circlesAndShapes() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setPen(Qt::blue);
    GraphicsExtensions::FillCenteredCircle(g, 20, 20, 10);
    g.end();
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(20, 5), QColor(Qt::white));
    const QPainterPath t = Polygons::PlaybackTriangle(20, 10);
    QCOMPARE(t.elementAt(0).x, 16.0);
    QCOMPARE(t.elementAt(1).x, 26.0);
    QCOMPARE(t.elementAt(2).y, 15.0);
    const QPainterPath b = Polygons::PlaybackTriangleBorder(20, 10);
    QCOMPARE(QPointF(b.elementAt(0)), QPointF(15, 3));
    QCOMPARE(QPointF(b.elementAt(1)), QPointF(28, 10));
    QCOMPARE(QPointF(b.elementAt(2)), QPointF(15, 17));
    QCOMPARE(Polygons::MenuTriangle(10, 10).boundingRect(), QRectF(6, 7, 8, 6));
    QCOMPARE(Polygons::PlaybackDiamond().boundingRect(), QRectF(2, 2, 28, 28));
    QCOMPARE(GraphicsExtensions::OffsetCopy(QRectF(1, 2, 3, 4), QPointF(10, 20)), QRectF(11, 22, 3, 4));
  }
};
VS_TEST(GraphicsExtensionsTest)

class ControlPlacementTest : public QObject {
  Q_OBJECT
 private slots:
  void positions() {
    QWidget parent;
    QWidget c(&parent);
    c.setProperty("LockTop", true);
    DesktopUIExtensions::SetPosition(c, 10, 20, 110, 220, -1);
    QCOMPARE(c.geometry(), QRect(10, 20, 100, 200));
    QVERIFY(c.property("LockTop").toBool());
    DesktopUIExtensions::SetPosition(c, 10, 20, -30, -40, 5);
    QCOMPARE(c.geometry(), QRect(10, 20, 30, 40));
    QVERIFY(c.property("LockLeft").toBool() && c.property("LockRight").toBool());
    QVERIFY(!c.property("LockTop").toBool() && !c.property("LockBottom").toBool());
    c.setGeometry(30, 0, 100, 10);
    QCOMPARE(DesktopUIExtensions::SetLeft(c, 50, false), qint64(20));
    QCOMPARE(c.geometry(), QRect(50, 0, 80, 10));
    c.setGeometry(30, 0, 100, 10);
    QCOMPARE(DesktopUIExtensions::SetLeft(c, -10, true), qint64(-10));
    QCOMPARE(c.geometry(), QRect(20, 0, 110, 10));
    QWidget other(&parent);
    other.setGeometry(0, 40, 50, 22);
    DesktopUIExtensions::CascadeBottomLeftOf(c, other, -1);
    QCOMPARE(c.y(), 61);
    c.setGeometry(10, 0, 5, 5);
    QCOMPARE(DesktopUIExtensions::CenterX(c), qint64(12));
  }

  // Controls follow their container's size by their edge locks.
  void followContainerResize_data() {
    QTest::addColumn<qint64>("locks");
    QTest::addColumn<QRect>("after");
    using namespace DesktopUIExtensions;
    QTest::newRow("no locks: stays") << qint64(0) << QRect(10, 20, 100, 50);
    QTest::newRow("left and top: stays") << (kLockLeft | kLockTop) << QRect(10, 20, 100, 50);
    QTest::newRow("left and right: stretches across") << (kLockLeft | kLockTop | kLockRight) << QRect(10, 20, 140, 50);
    QTest::newRow("right only: moves across") << (kLockTop | kLockRight) << QRect(50, 20, 100, 50);
    QTest::newRow("top and bottom: stretches down") << (kLockLeft | kLockTop | kLockBottom) << QRect(10, 20, 100, 40);
    QTest::newRow("bottom only: moves up") << (kLockLeft | kLockBottom) << QRect(10, 10, 100, 50);
    QTest::newRow("all four") << (kLockLeft | kLockTop | kLockRight | kLockBottom) << QRect(10, 20, 140, 40);
  }
  void followContainerResize() {
    QFETCH(qint64, locks);
    QWidget container;
    container.resize(300, 200);
    auto* control = new QWidget(&container);
    DesktopUIExtensions::SetPosition(*control, 10, 20, -100, -50, locks);
    const QSize before = container.size();
    container.resize(340, 190);
    DesktopUIExtensions::FollowContainerResize(container, before);
    QTEST(control->geometry(), "after");
  }

  void centredOnParentWindow() {
    QWidget window, parentWindow;
    window.resize(400, 300);
    parentWindow.setGeometry(100, 100, 800, 600);
    WindowExtensions::CenterOnParentWindow(window, parentWindow);
    QCOMPARE(window.pos(), QPoint(300, 150));
  }
};
VS_TEST(ControlPlacementTest)

class ListBoxExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void listLookups() {
    QTreeWidget list;
    QCOMPARE(ListBoxExtensions::FirstSelectedRow(list), qint64(-1));
    QCOMPARE(ListBoxExtensions::RowWithTag(list, 3), qint64(-1));
    for (int i = 0; i < 3; ++i) {
      auto* item = new QTreeWidgetItem({QString::number(i)});
      item->setData(0, ListBoxExtensions::kRowTagRole, i == 2 ? QVariant("Tag") : QVariant(i));
      list.addTopLevelItem(item);
    }
    QCOMPARE(ListBoxExtensions::RowWithTag(list, QVariant(1.0)), qint64(1));
    QCOMPARE(ListBoxExtensions::RowWithTag(list, QVariant("tag")), qint64(2));
    list.topLevelItem(2)->setSelected(true);
    QCOMPARE(ListBoxExtensions::FirstSelectedRow(list), qint64(2));
    QComboBox popup;
    popup.addItems({"One", "Two"});
    popup.setCurrentIndex(0);
    ListBoxExtensions::SelectByText(popup, "three");
    QCOMPARE(popup.currentIndex(), 0);
    ListBoxExtensions::SelectByText(popup, "TWO");
    QCOMPARE(popup.currentIndex(), 1);
  }
};
VS_TEST(ListBoxExtensionsTest)

class SuperListBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void numberings_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<qint64>>("a");  // section, item pairs flattened
    QTest::addColumn<QList<qint64>>("b");
    QTest::newRow("starts with section") << kStatusRows << QList<qint64>{0, -1, 0, 0, 0, 1, 1, -1, 1, -1, 1, 0}
                                         << QList<qint64>{0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 0};
    QTest::newRow("starts with items") << QStringList{"A", "B", "-X", "C"} << QList<qint64>{-1, 0, -1, 1, 0, -1, 0, 0}
                                       << QList<qint64>{0, 0, 0, 1, 1, 0, 1, 0};
  }
  void numberings() {
    QFETCH(QStringList, rows);
    QFETCH(QList<qint64>, a);
    QFETCH(QList<qint64>, b);
    SuperListBox list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    Fill(list, rows);
    for (int r = 0; r < rows.size(); ++r) {
      qint64 s, i;
      list.GetSectionAndItemFromRow(r, s, i);
      QCOMPARE(s, a[2 * r]);
      QCOMPARE(i, a[2 * r + 1]);
      QCOMPARE(list.RowSection(r), b[2 * r]);
      list.setSelectedRow(r);
      list.GetSectionedSelection(s, i);
      QCOMPARE(s, b[2 * r]);
      QCOMPARE(i, b[2 * r + 1]);
    }
  }

  // Dragging a divider of the header resizes the column to its left and keeps that width in the
  // list's widths; a column that takes the rest of the width keeps doing so. No heading is cut:
  // a narrow list gives its shared columns down to their headings.
  void headerDividerResizesTheColumn() {
    QWidget window;
    window.resize(500, 200);
    auto* list = new SuperListBox(&window);
    list->setGeometry(0, 0, 500, 200);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Details")});
    list->setHeaderHidden(false);
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
    list->SetColumnWidths(QStringLiteral("80, 40%, 1*"));
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    QCOMPARE(list->columnWidth(0), 80);
    QSignalSpy resized(list, &SuperListBox::ColumnResized);
    QWidget* header = list->header()->viewport();
    const int divider = list->header()->sectionViewportPosition(1);
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider - 1, 8));
    QTest::mouseMove(header, QPoint(divider + 59, 8));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(divider + 59, 8));
    QCOMPARE(list->columnWidth(0), 140);
    QCOMPARE(resized.size() > 0, true);
    QCOMPARE(resized.last().at(0).toLongLong(), qint64(0));
    QVERIFY(list->ColumnWidths().startsWith(QStringLiteral("140,")));
    // The width stays when the list is resized; the shared columns follow the list.
    list->resize(700, 200);
    QTRY_COMPARE(list->columnWidth(0), 140);
    QVERIFY(list->columnWidth(1) > 200);
    // Too narrow for the shares: the share by percentage gives way so that every heading keeps its
    // room.
    const int narrow = 140 + list->header()->sectionSizeHint(1) + list->header()->sectionSizeHint(2) + 10;
    list->resize(narrow, 200);
    QTRY_COMPARE(list->viewport()->width(), narrow);
    for (int column = 1; column < 3; ++column)
      QVERIFY2(list->columnWidth(column) >= list->header()->sectionSizeHint(column),
               qPrintable(QString::number(column)));
  }

  // An empty list says what to do in its middle, readable on the list's background.
  void emptyListSaysWhatToDo() {
    SuperListBox list;
    list.resize(300, 200);
    list.setEmptyText(QStringLiteral("No Rules (Click \"+\" to add a new Rule)"));
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    const QImage empty = list.viewport()->grab().toImage();
    QVERIFY(DesktopAppearance::MeasureText(empty, empty.rect()).inkPixels > 50);
    Fill(list, {"A"});
    const QImage filled = list.viewport()->grab().toImage();
    const QRect middle(0, 60, empty.width(), 80);
    QCOMPARE(DesktopAppearance::MeasureText(filled, middle).inkPixels, 0);
  }

  void sectionLookups() {
    SuperListBox list;
    Fill(list, kStatusRows);
    QCOMPARE(list.GetFirstRowOfSection(1), qint64(5));
    QCOMPARE(list.GetFirstRowOfSection(2), qint64(-1));
    QCOMPARE(list.RowSection(-1), qint64(1));
    QCOMPARE(list.RowSection(99), qint64(1));
    QCOMPARE(list.FindRowByName("front panel", 0), qint64(1));
    QCOMPARE(list.FindRowByNameStartsWith("  CPU", 0), qint64(5));
    QCOMPARE(list.FindRowByNameStartsWith("CPU", 0), qint64(-1));
    list.SetSectionedSelection(1, 0);
    QCOMPARE(list.selectedRow(), qint64(5));
    list.SetSectionedSelection(7, 7);
    QCOMPARE(list.selectedRow(), qint64(-1));
    SuperListBox empty;
    qint64 s, i;
    empty.GetSectionedSelection(s, i);
    QCOMPARE(s, qint64(-1));
    QCOMPARE(empty.RowSection(0), qint64(-1));
    SuperListBox mixed;
    Fill(mixed, {"A", "B", "-X", "C"});
    QCOMPARE(mixed.GetFirstRowOfSection(-1), qint64(0));
  }

  void selectionSkipsSectionsAndReportsUser() {
    SuperListBox list;
    Fill(list, kStatusRows);
    list.show();
    QSignalSpy changed(&list, &SuperListBox::SelectionChanged);
    QSignalSpy user(&list, &SuperListBox::UserChanged);
    list.setSelectedRow(3);
    QCOMPARE(list.selectedRow(), qint64(5));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(user.count(), 0);
    // Keys: down from nothing selects 1, up from nothing 5.
    list.setSelectedRow(-1);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.selectedRow(), qint64(1));
    QCOMPARE(user.count(), 1);
    list.setSelectedRow(2);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.selectedRow(), qint64(5));
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.selectedRow(), qint64(5));
    list.setSelectedRow(1);
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.selectedRow(), qint64(1));
    list.setSelectedRow(-1);
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.selectedRow(), qint64(5));
  }

  void refusedArrowChangesNothing() {
    SuperListBox list;
    Fill(list, kStatusRows);
    list.show();
    list.setSelectedRow(1);
    list.SelectionWillChange = [](qint64, qint64) { return true; };
    QSignalSpy user(&list, &SuperListBox::UserChanged);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.selectedRow(), qint64(1));
    QCOMPARE(user.count(), 0);
  }

  void failingHandlerLeavesNoUserState() {
    SuperListBox list;
    Fill(list, kStatusRows);
    list.show();
    bool fail = true;
    connect(&list, &SuperListBox::SelectionChanged, &list, [&fail] {
      if (fail) throw std::runtime_error("owner failed");
    });
    QSignalSpy user(&list, &SuperListBox::UserChanged);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, QTest::keyClick(&list, Qt::Key_Down));
    fail = false;
    list.setSelectedRow(2);
    QCOMPARE(user.count(), 0);
    list.forceUserChanged = true;
    list.setSelectedRow(1);
    QCOMPARE(user.count(), 1);
    QVERIFY(!list.forceUserChanged);
  }

  // Rows taken away while none is chosen choose none, wherever the row last chosen was; a row
  // chosen stays chosen as rows go. `chosen`: the row clicked (-1: none); `then`: the choice taken
  // back ("taken back"), or the key pressed after it ("Up"); `gone`: the rows taken away, one at a
  // time, as they are then.
  void rowsGoneChooseNothingUnchosen_data() {
    QTest::addColumn<qint64>("chosen");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QList<qint64>>("gone");
    QTest::addColumn<qint64>("after");
    const QString back = QStringLiteral("taken back");
    QTest::newRow("the last row, once chosen") << qint64(4) << back << QList<qint64>{4} << qint64(-1);
    QTest::newRow("the first row, once chosen") << qint64(0) << back << QList<qint64>{0} << qint64(-1);
    QTest::newRow("a middle row, once chosen") << qint64(1) << back << QList<qint64>{1} << qint64(-1);
    QTest::newRow("the row chosen went, then its neighbour") << qint64(4) << QString() << QList<qint64>{4, 3} << qint64(-1);
    QTest::newRow("a row above, none chosen") << qint64(2) << back << QList<qint64>{0} << qint64(-1);
    QTest::newRow("a row above the one chosen") << qint64(2) << QString() << QList<qint64>{0} << qint64(1);
    // Clicked, then Up: the row above is chosen, and stays chosen as the one clicked goes.
    QTest::newRow("the row clicked, the one above chosen by Up")
        << qint64(3) << QStringLiteral("Up") << QList<qint64>{3} << qint64(2);
  }
  void rowsGoneChooseNothingUnchosen() {
    QFETCH(qint64, chosen);
    QFETCH(QString, then);
    QFETCH(QList<qint64>, gone);
    QFETCH(qint64, after);
    SuperListBox list;
    list.SetDefaultRowHeight(20);
    list.resize(200, 200);
    Fill(list, {"a", "b", "c", "d", "e"});
    list.show();
    // Chosen as the user chooses, by a click; taken back as an owner does.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(int(chosen), 0)).center());
    QCOMPARE(list.selectedRow(), chosen);
    if (then == QLatin1String("taken back")) list.setSelectedRow(-1);
    if (then == QLatin1String("Up")) QTest::keyClick(&list, Qt::Key_Up);
    // A row chosen that goes moves the choice where the platform puts it: the owner takes it back,
    // as a page whose zone went does.
    for (const qint64 row : gone) {
      const bool wasChosen = list.selectedRow() == row;
      list.RemoveRow(row);
      if (wasChosen) list.setSelectedRow(-1);
    }
    QCOMPARE(list.selectedRow(), after);
  }

  // A list that chooses several rows keeps its current row where rows go, chosen or not: a
  // Shift-click's range starts there. The row clicked last is unchosen by a Ctrl-click and goes;
  // the Shift-click then runs from where it was, not from the top.
  void rowsGoneKeepTheRangeStartWithSeveralChosen() {
    SuperListBox list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.SetDefaultRowHeight(20);
    list.resize(200, 200);
    Fill(list, {"a", "b", "c", "d", "e"});
    list.show();
    const auto at = [&list](int row) { return list.visualRect(list.model()->index(row, 0)).center(); };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, at(3));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, at(3));
    list.RemoveRow(3);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(3));
    QStringList chosen;
    for (const QModelIndex& index : list.selectionModel()->selectedRows()) chosen << list.CellText(index.row(), 0);
    chosen.sort();
    QCOMPARE(chosen, QStringList({"b", "c", "e"}));
  }

  void sortReportsNoUserChange() {
    SuperListBox list;
    Fill(list, {"b", "c", "a"});
    list.show();
    list.setSelectedRow(0);
    QSignalSpy changed(&list, &SuperListBox::SelectionChanged);
    QSignalSpy user(&list, &SuperListBox::UserChanged);
    list.SortWithNoUpdates();
    QCOMPARE(list.CellText(0, 0), QString("a"));
    QCOMPARE(list.GetSelectedItemName(), QString("b"));
    QVERIFY(changed.count() >= 1);
    QCOMPARE(user.count(), 0);
    list.RowComparison = [&list](qint64 a, qint64 b, qint64, qint64& result) {
      result = list.CellText(b, 0).compare(list.CellText(a, 0));
      return true;
    };
    list.SortWithNoUpdates();
    QCOMPARE(list.CellText(0, 0), QString("c"));
  }

  // A press on a heading sorts by its column, a second press the other way; a heading without
  // text does nothing; deeper rows stay under the row they belong to; the selection stays.
  void headingPressSorts() {
    SuperListBox list;
    list.setColumnCount(3);
    list.setHeaderLabels({"Name", "Size", " "});
    list.setHeaderHidden(false);
    list.setHeadingsPressable(true);
    for (const QStringList& row : QList<QStringList>{{"b", "2", "x"}, {"c", "1", "y"}, {"a", "3", "z"}})
      list.AddRow(row);
    // "c" holds two rows of its own.
    list.InsertRows(2, {{"c2", "9", ""}, {"c1", "8", ""}}, 1, {QVariant(), QVariant()});
    list.resize(300, 200);
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    QCOMPARE(list.sortColumn(), -1);
    list.setSelectedRow(0);
    QSignalSpy pressed(&list, &SuperListBox::HeadingPressed);
    QSignalSpy user(&list, &SuperListBox::UserChanged);
    const auto press = [&list](int column) {
      QHeaderView* heading = list.header();
      QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                        QPoint(heading->sectionViewportPosition(column) + 10, heading->height() / 2));
    };
    const auto column = [&list](int c) {
      QStringList texts;
      for (qint64 row = 0; row < list.RowCount(); ++row) texts << list.CellText(row, c);
      return texts;
    };
    press(0);
    QCOMPARE(column(0), QStringList({"a", "b", "c", "c1", "c2"}));
    QCOMPARE(list.sortColumn(), 0);
    QVERIFY(list.sortAscending());
    press(0);
    QCOMPARE(column(0), QStringList({"c", "c2", "c1", "b", "a"}));
    QVERIFY(!list.sortAscending());
    press(1);
    QCOMPARE(column(0), QStringList({"c", "c1", "c2", "b", "a"}));
    QCOMPARE(list.sortColumn(), 1);
    QVERIFY(list.sortAscending());
    press(2);
    QCOMPARE(list.sortColumn(), 1);
    QCOMPARE(pressed.count(), 3);
    QCOMPARE(pressed.last().at(0).toLongLong(), 1);
    QCOMPARE(list.GetSelectedItemName(), QString("b"));
    QCOMPARE(user.count(), 0);
    list.SetSort(-1, true);
    QCOMPARE(list.sortColumn(), -1);
  }

  void multipleSelection() {
    SuperListBox list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    Fill(list, {"a", "b", " c ", "d", "e", "f"});
    list.SetRowSelected(2, true);
    list.SetRowSelected(5, true);
    QCOMPARE(list.selectedRow(), qint64(2));
    QCOMPARE(list.SelectedRows(), (QList<qint64>{2, 5}));
    QCOMPARE(list.GetSelectedItemName(), QString("c"));
    list.setSelectedRow(5);
    QCOMPARE(list.SelectedRows(), (QList<qint64>{5}));
  }

  void badgesAndButtons() {
    SuperListBox list;
    Fill(list, {"a"});
    const QPixmap p = SolidPixmap(16, 16, Qt::red), q = SolidPixmap(16, 16, Qt::blue),
                  r = SolidPixmap(16, 16, Qt::green);
    list.SetRowTag(0, 42);
    list.BadgeAdd(0, p, true);
    QCOMPARE(list.BadgeList(0).size(), 1);
    list.BadgeAdd(0, q, true);
    list.BadgeAdd(0, p, true);
    list.BadgeAdd(0, r, false);
    const QList<QPixmap> badges = list.BadgeList(0);
    QCOMPARE(badges.size(), 3);
    QCOMPARE(badges[0].cacheKey(), q.cacheKey());
    QCOMPARE(badges[2].cacheKey(), r.cacheKey());
    list.BadgeRemove(0, SolidPixmap(1, 1, Qt::black));
    QCOMPARE(list.BadgeList(0).size(), 3);
    list.ButtonAdd(0, p, q, QPixmap(), QPixmap());
    list.ButtonRemove(0);
    QVERIFY(list.ButtonObject(0));
    list.SetButtonObject(0, nullptr);
    QVERIFY(!list.ButtonObject(0));
    QVERIFY(!list.ButtonObject(7));
  }

  void paintsSectionsBadgesAndButton() {
    SuperListBox list;
    list.setColumnCount(3);
    list.SetDefaultRowHeight(20);
    list.resize(200, 100);
    list.setColumnWidth(0, 200);
    list.AddRow({"-Status", "x", "y"});
    list.AddRow({"Item"});
    list.AddRow({"-"});
    list.ButtonAdd(1, SolidPixmap(16, 16, QColor(0, 200, 0)), SolidPixmap(16, 16, QColor(200, 0, 0)), QPixmap(),
                   QPixmap());
    list.BadgeAdd(1, SolidPixmap(16, 16, QColor(0, 0, 200)), false);
    list.BadgeAdd(1, SolidPixmap(16, 16, QColor(200, 200, 0)), false);
    bool iconPainted = false;
    bool textAskedForSection = false;
    list.CellIconPaint = [&](QPainter&, qint64 row, qint64, qint64&, qint64) { iconPainted |= row == 0; };
    list.PaintCellText = [&](QPainter&, qint64 row, qint64, qint64, qint64, bool) {
      textAskedForSection |= row == 0;
      return false;
    };
    list.show();
    const QImage image = GrabWidget(list);
    Save(list, "SuperListBox_sections.png");
    QVERIFY(iconPainted);
    QVERIFY(!textAskedForSection);
    QCOMPARE(image.pixelColor(150, 1), ColorExtensions::UIColor(43));
    QVERIFY(image.pixelColor(150, 41) != ColorExtensions::UIColor(43));
    // Row 1 spans y 20-39: button at (182, 22), badges at (164, 22) and (146, 22).
    QCOMPARE(image.pixelColor(182, 22), QColor(0, 200, 0));
    QCOMPARE(image.pixelColor(197, 37), QColor(0, 200, 0));
    QVERIFY(image.pixelColor(198, 22) != QColor(0, 200, 0));
    QCOMPARE(image.pixelColor(164, 22), QColor(0, 0, 200));
    QCOMPARE(image.pixelColor(146, 22), QColor(200, 200, 0));
    QVERIFY(image.pixelColor(145, 22) != QColor(200, 200, 0));
  }

  // In a list of several columns the row's button and badges are drawn once, at the right of the
  // first column; that column's text ends in an ellipsis short of them and the button is hot there.
  // A column that cuts its text takes the room another column holds beyond its own texts (the
  // stretching one first), as far as it goes; rows that come after the list was laid out share it
  // again.
  void cutColumnTakesTheStretchedRoom_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("grows");
    const QString full(60, u'w');
    QTest::newRow("pixels beside a roomy last column") << "100,100" << full << "3" << true;
    QTest::newRow("a share beside a roomy last column") << "20%,100" << full << "3" << true;
    QTest::newRow("beside full columns") << "100,100" << full << full << false;
    QTest::newRow("beside a roomy share of the rest") << "100,1*,100"
                                                      << "2"
                                                      << "3" << true;
    QTest::newRow("beside a roomy column of its own width") << "100,300"
                                                            << "2" << full << true;
    QTest::newRow("beside a roomy share by percentage") << "100,60%"
                                                        << "2" << full << true;
  }
  void cutColumnTakesTheStretchedRoom() {
    QFETCH(QString, widths);
    QFETCH(QString, middle);
    QFETCH(QString, last);
    QFETCH(bool, grows);
    SuperListBox list;
    list.setColumnCount(3);
    list.resize(500, 100);
    list.SetColumnWidths(widths);
    list.show();
    const QString name = QStringLiteral("A name far too long for a column of a hundred pixels");
    const int designed = list.columnWidth(0);
    // Added after the list was laid out: the room is shared again once the rows are in.
    list.AddRow({name, middle, last});
    const int needed = QFontMetrics(list.font()).horizontalAdvance(name) + 2 * int(SuperListBox::kTextInset);
    if (grows) {
      QTRY_VERIFY2(list.columnWidth(0) >= needed, qPrintable(QString::number(list.columnWidth(0))));
    } else {
      // The sharing comes on a later turn of the event loop: once that has run, nothing grew.
      QVERIFY(EventLoopWait::Turn());
      QCOMPARE(list.columnWidth(0), designed);
    }
  }

  // A list that shares its width among its columns, with one text of a million characters: a
  // change of another cell, painted, and a resize measure nothing again, and a view grown wider
  // measures the long text only as far as the view shows it (its time is the benchmark's). Nothing
  // hands the toolkit's font metrics or painter the long text whole, whoever measures or draws: the
  // list, or an owner that draws it in an empty cell from a record of its own (a variable's value
  // from the controller).
  void longTextHoldsNoUpdate_data() {
    QTest::addColumn<bool>("drawnByOwner");
    QTest::newRow("the list's own text") << false;
    QTest::newRow("drawn by its owner") << true;
  }
  void longTextHoldsNoUpdate() {
    QFETCH(bool, drawnByOwner);
    const TextMeasures::Count handed;
    SuperListBox list;
    list.setColumnCount(3);
    list.resize(800, 400);
    list.SetColumnWidths(QStringLiteral("30%,*,80"));
    QList<QStringList> rows;
    for (int row = 0; row < 2000; ++row)
      rows.append({QStringLiteral("Item %1").arg(row), QStringLiteral("comment %1").arg(row % 37), QString::number(row)});
    constexpr qsizetype kLongText = 1000000;
    const QString longText(kLongText, u'w');
    if (drawnByOwner) {
      rows[5][1].clear();
      list.CellDrawnText = [&list, &longText](qint64 row, qint64 column) -> std::optional<SuperListBox::DrawnText> {
        if (row != 5 || column != 1) return std::nullopt;
        return SuperListBox::DrawnText{0, {{longText, list.font()}}};
      };
      list.PaintCellText = [&list, &longText](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
        if (row != 5 || column != 1) return false;
        g.drawText(QPointF(double(x), double(y)),
                   StringExtensions::Truncate(longText, g.fontMetrics(), list.columnWidth(1) - int(x) - 4));
        return true;
      };
    } else {
      rows[5][1] = longText;
    }
    list.AddRows(rows);
    list.show();
    QCoreApplication::processEvents();
    const qint64 first = list.widthWork().measuredCharacters;
    QVERIFY2(first > 0 && first < kLongText / 10, qPrintable(QString::number(first)));
    const auto measuredBy = [&list](const std::function<void(int)>& step) {
      const qint64 before = list.widthWork().measuredCharacters;
      for (int i = 0; i < 5; ++i) {
        step(i);
        QCoreApplication::processEvents();
        list.viewport()->repaint();
      }
      return list.widthWork().measuredCharacters - before;
    };
    QCOMPARE(measuredBy([&list](int i) { list.SetCellText(7, 2, QString::number(i)); }), 0);
    QCOMPARE(measuredBy([&list](int i) { list.resize(800 - (i % 2 ? 0 : 40), 400); }), 0);
    const qint64 wider = measuredBy([&list](int i) { list.resize(800 + (i % 2 ? 0 : 40), 400); });
    QVERIFY2(wider < kLongText / 10, qPrintable(QString::number(wider)));
    QCOMPARE(list.CellText(7, 2), QStringLiteral("4"));
    // Its row dragged, as its picture shows it.
    QVERIFY(!list.DragPicture(5).isNull());
    QVERIFY2(handed.Characters() > 0 && handed.Longest() < kLongText / 10, qPrintable(QString::number(handed.Longest())));
  }

  // What the columns' texts need is measured again after a change that can change it, and only
  // then: a row's text grown as long as those measured, the widest text shortened or made a
  // section's heading, its font, the list's font.
  void changedTextsShareTheRoomAgain_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("longAtFirst");
    QTest::addColumn<bool>("whole");  // the first column shows the long text whole
    QTest::newRow("a short text grown long") << "grow" << false << true;
    QTest::newRow("the long text shortened") << "shorten" << true << false;
    QTest::newRow("the long text's row made a section") << "section" << true << false;
    QTest::newRow("a short text changed") << "other" << true << true;
    QTest::newRow("the long text's font") << "cell font" << true << true;
    QTest::newRow("the list's font") << "list font" << true << true;
  }
  void changedTextsShareTheRoomAgain() {
    QFETCH(QString, change);
    QFETCH(bool, longAtFirst);
    QFETCH(bool, whole);
    SuperListBox list;
    list.setColumnCount(3);
    list.resize(1000, 100);
    list.SetColumnWidths(QStringLiteral("100,100"));
    // More rows than the texts measured of a column: a text shorter than all of those is not.
    const QString name = QStringLiteral("A name far too long for a column of a hundred pixels");
    for (int row = 0; row < 2 * SuperListBox::kMeasuredTexts; ++row)
      list.AddRow({row == 20 && longAtFirst ? name : QStringLiteral("Row %1").arg(row), QStringLiteral("2"),
                   QStringLiteral("3")});
    list.show();
    const auto needed = [&list, &name] {
      const QVariant cellFont = list.CellValue(20, 0, Qt::FontRole);
      const QFont font = cellFont.isValid() ? cellFont.value<QFont>() : list.font();
      return int(std::ceil(QFontMetricsF(font).horizontalAdvance(name))) + 2 * int(SuperListBox::kTextInset);
    };
    if (longAtFirst) QTRY_COMPARE(list.columnWidth(0), needed());
    if (change == u"grow") list.SetCellText(20, 0, name);
    if (change == u"shorten") list.SetCellText(20, 0, QStringLiteral("Row 20"));
    if (change == u"section") list.SetCellText(20, 0, QStringLiteral("-Section"));
    if (change == u"other") list.SetCellText(7, 0, QStringLiteral("Row 7."));
    QFont larger = list.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    if (change == u"cell font") list.SetCellValue(20, 0, Qt::FontRole, larger);
    if (change == u"list font") {
      list.setFont(larger);
      // The font alone lays nothing out again; the next resize does.
      list.resize(1001, 100);
    }
    if (whole) {
      QTRY_COMPARE(list.columnWidth(0), needed());
    } else {
      QTRY_COMPARE(list.columnWidth(0), 100);
    }
  }

  // A heading the user may press to sort by keeps the sort indicator's room before it shows, so
  // the arrow never cuts it ("Numbe▾"); the fit check sees a heading cut by its arrow.
  void pressableHeadingKeepsTheIndicatorsRoom_data() {
    QTest::addColumn<bool>("pressable");
    QTest::newRow("pressable") << true;
    QTest::newRow("not pressable") << false;
  }
  void pressableHeadingKeepsTheIndicatorsRoom() {
    QFETCH(bool, pressable);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new SuperListBox;
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name")});
    list->setHeaderHidden(false);
    list->setHeadingsPressable(pressable);
    list->SetColumnWidths(QStringLiteral("10,1*"));
    layout->addWidget(list);
    const QStringList problems = WindowFit::ShowAndCheck(window, QSize(400, 200));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(list->HeadingWidth(0) > list->header()->sectionSizeHint(0), pressable);
    // Sorted by the column, the arrow shows and the heading stays whole.
    if (pressable) {
      QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, QPoint(list->columnWidth(0) / 2, 5));
      QVERIFY(list->header()->isSortIndicatorShown());
      const QStringList sorted = WindowFit::ShowAndCheck(window, QSize(400, 200));
      QVERIFY2(sorted.isEmpty(), qPrintable(sorted.join(u'\n')));
    }
  }

  // Where the headings beside their sort indicators need more than the list's width, the
  // indicator's room goes from the headings it does not stand on before the list scrolls
  // sideways, and moves with the indicator when a heading is pressed: an empty list scrolls
  // sideways only for headings whose very texts lie past its edge. The fit check sees none of
  // this as a fault.
  void headingsGiveWayBeforeTheListScrolls_data() {
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("lacking");  // the pixels the list's width lacks
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("empty, short of the indicators' room") << false << 20 << false;
    QTest::newRow("with a row, short of the indicators' room") << true << 20 << false;
    QTest::newRow("empty, short of the headings' texts") << false << 400 << true;
  }
  void headingsGiveWayBeforeTheListScrolls() {
    QFETCH(bool, rows);
    QFETCH(int, lacking);
    QFETCH(bool, scrolls);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* list = new SuperListBox;
    list->setColumnCount(4);
    list->setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Default Value"), QStringLiteral("Current Value"),
                           QStringLiteral("Non-Volatile")});
    list->setHeaderHidden(false);
    list->setHeadingsPressable(true);
    list->SetSort(0, true);
    QStringList widths;
    int total = 0;
    for (int column = 0; column < 4; ++column) {
      widths << QString::number(list->HeadingWidth(column));
      total += list->HeadingWidth(column);
    }
    list->SetColumnWidths(widths.join(u','));
    list->setFixedWidth(total - lacking + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width());
    if (rows) list->AddRow({QStringLiteral("Level"), QStringLiteral("5"), QStringLiteral("7"), QString()});
    layout->addWidget(list);
    layout->addStretch(1);
    QStringList problems = WindowFit::ShowAndCheck(window, QSize(total + 200, 300));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QTRY_COMPARE(list->horizontalScrollBar()->maximum() > 0, scrolls);
    // Sorted by another heading, that heading has the indicator's room.
    list->horizontalScrollBar()->setValue(0);
    const int at = list->header()->sectionViewportPosition(1) + list->header()->sectionSize(1) / 2;
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, QPoint(at, 5));
    QCOMPARE(list->sortColumn(), qint64(1));
    QTRY_VERIFY2(WindowFit::Problems(window).isEmpty(), qPrintable(WindowFit::Problems(window).join(u'\n')));
    QCOMPARE(list->horizontalScrollBar()->maximum() > 0, scrolls);
  }

  // A name cut beside columns that show less than their width takes the room the sort indicator
  // would take beside the headings it does not stand on, never below what those columns draw: a
  // value its owner draws from data of its own, leaving the cell empty, is measured as drawn, also
  // once it changes. The fit check sees no heading cut, no room unused beside the cut name.
  void cutNameTakesTheIndicatorsRoom_data() {
    QTest::addColumn<bool>("drawn");  // the owner draws a value in the second column
    QTest::addColumn<bool>("later");  // ... only after the list was laid out
    QTest::newRow("beside empty columns") << false << false;
    QTest::newRow("beside a value the owner draws") << true << false;
    QTest::newRow("beside a value the owner draws later") << true << true;
  }
  void cutNameTakesTheIndicatorsRoom() {
    QFETCH(bool, drawn);
    QFETCH(bool, later);
    // The list has no more width than its columns as designed, nor the window beside it.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new SuperListBox;
    list->setColumnCount(4);
    list->setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Default Value"), QStringLiteral("Current Value"),
                           QStringLiteral("Non-Volatile")});
    list->setHeaderHidden(false);
    list->setHeadingsPressable(true);
    list->SetSort(0, true);
    // A value as wide as its heading's text and a little more: whole in the column as designed.
    QString value;
    const auto valueWidth = [&list, &value] { return list->fontMetrics().horizontalAdvance(value); };
    list->PaintCellText = [&](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
      if (row != 0 || column != 1 || value.isEmpty()) return false;
      g.drawText(QPointF(double(x), double(y)),
                 StringExtensions::Truncate(value, g.fontMetrics(), list->columnWidth(1) - int(x) - 4));
      return true;
    };
    list->CellDrawnText = [&](qint64 row, qint64 column) -> std::optional<SuperListBox::DrawnText> {
      if (row != 0 || column != 1) return std::nullopt;
      return SuperListBox::DrawnText{0, {{value, list->font()}}};
    };
    const QString wide = QStringLiteral("Default Value") + QStringLiteral("ww");
    if (drawn && !later) value = wide;
    QStringList widths;
    int total = 0;
    for (int column = 0; column < 4; ++column) {
      widths << QString::number(list->HeadingWidth(column));
      total += list->HeadingWidth(column);
    }
    QVERIFY(list->fontMetrics().horizontalAdvance(wide) + 2 * int(SuperListBox::kTextInset) <= list->HeadingWidth(1));
    list->SetColumnWidths(widths.join(u','));
    const int width = total + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    list->setFixedWidth(width);
    const QString name = QStringLiteral("HouseLightsLevelForTheSecondAct");
    list->AddRow({name, QString(), QString(), QString()});
    layout->addWidget(list);
    QStringList problems = WindowFit::ShowAndCheck(window, QSize(width, 300));
    if (later) {
      value = wide;
      list->CellsDrawnAnew(0, 0);
      QVERIFY(EventLoopWait::Turn());
      problems = WindowFit::Problems(window);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY2(list->columnWidth(0) > list->HeadingWidth(0), qPrintable(QString::number(list->columnWidth(0))));
    if (drawn)
      QVERIFY2(list->columnWidth(1) >= valueWidth() + 2 * int(SuperListBox::kTextInset),
               qPrintable(QStringLiteral("%1 drawn in %2 px").arg(valueWidth()).arg(list->columnWidth(1))));
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
  }

  // Columns designed or dragged wider than the list beside short texts give way to its width,
  // down to what their texts and headings need, before it scrolls sideways: a cue list of two
  // short cues shows every column without a sideways bar, and its names whole.
  void widerColumnsGiveWayToTheList_data() {
    QTest::addColumn<QString>("widths");
    QTest::newRow("a wide last column") << "30, 64, 1*, 64, 48, 300";
    QTest::newRow("a wide middle column") << "30, 64, 1*, 300, 48, 64";
    QTest::newRow("a wide share") << "30, 64, 1*, 60%, 48, 64";
  }
  void widerColumnsGiveWayToTheList() {
    QFETCH(QString, widths);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* list = new SuperListBox;
    list->setColumnCount(6);
    list->setHeaderLabels({QStringLiteral(" "), QStringLiteral("Number"), QStringLiteral("Name"),
                           QStringLiteral("Timing"), QStringLiteral("Link"), QStringLiteral("Extras")});
    list->setHeaderHidden(false);
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->SetColumnWidths(widths);
    const QString name = QStringLiteral("Opening of the show");
    list->AddRow({QString(), QStringLiteral("1"), name, QString(), QString(), QString()});
    list->AddRow({QString(), QStringLiteral("2"), QStringLiteral("Bows"), QString(), QString(), QString()});
    layout->addWidget(list);
    const QStringList problems = WindowFit::ShowAndCheck(window, QSize(480, 300));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QVERIFY(list->columnWidth(2) >= list->fontMetrics().horizontalAdvance(name) + 2 * int(SuperListBox::kTextInset));
    // The live column, which shows only what its owner draws, keeps its width.
    QCOMPARE(list->columnWidth(0), 30);
  }

  void badgesAndButtonOncePerRow() {
    SuperListBox list;
    list.setColumnCount(3);
    list.SetDefaultRowHeight(20);
    list.resize(300, 100);
    list.SetColumnWidths("100,100,100");
    // The other columns hold no room beyond their own texts to give the first.
    list.AddRow({"A name far too long for its column", "A second text as long as its column",
                 "A third text as long as its column"});
    const QColor button(0, 200, 0), badge(0, 0, 200);
    list.ButtonAdd(0, SolidPixmap(16, 16, button), SolidPixmap(16, 16, QColor(200, 0, 0)), QPixmap(), QPixmap());
    list.BadgeAdd(0, SolidPixmap(16, 16, badge), false);
    list.show();
    const QImage image = GrabWidget(list);
    const QRect row = list.RowRect(0).translated(list.viewport()->pos());
    QCOMPARE(image.pixelColor(82, row.top() + 2), button);
    QCOMPARE(image.pixelColor(64, row.top() + 2), badge);
    const QRect otherColumns(100, row.top(), 200, row.height());
    QVERIFY(!DrawnControlTest::HasPixel(image, otherColumns, button.rgb()));
    QVERIFY(!DrawnControlTest::HasPixel(image, otherColumns, badge.rgb()));
    // The text stops before the badge with a gap; drawn whole it would run far past it.
    const QColor background = image.pixelColor(99, row.bottom());
    for (int x = 58; x < 64; ++x) {
      for (int y = row.top(); y <= row.bottom(); ++y)
        QVERIFY2(image.pixelColor(x, y) == background, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
    }
    QVERIFY(QFontMetrics(list.font()).horizontalAdvance(list.CellText(0, 0)) > 100);
    Send(list.viewport(), QEvent::MouseMove, {81, row.center().y() - list.viewport()->y()}, Qt::NoButton);
    QCOMPARE(list.hoverButtonRow(), qint64(-1));
    Send(list.viewport(), QEvent::MouseMove, {82, row.center().y() - list.viewport()->y()}, Qt::NoButton);
    QCOMPARE(list.hoverButtonRow(), qint64(0));
  }

  void rowButtonHotZone() {
    SuperListBox list;
    list.resize(300, 100);
    Fill(list, {"a", "b"});
    list.ButtonAdd(0, SolidPixmap(16, 16, Qt::green), SolidPixmap(16, 16, Qt::red), QPixmap(), QPixmap());
    list.show();
    QSignalSpy action(&list, &SuperListBox::ButtonAction);
    const int y = list.RowRect(0).center().y();
    // The button is drawn from 282 px, 2 px short of the 300 px first column's end.
    Send(list.viewport(), QEvent::MouseMove, {281, y}, Qt::NoButton);
    QCOMPARE(list.hoverButtonRow(), qint64(-1));
    Send(list.viewport(), QEvent::MouseMove, {282, y}, Qt::NoButton);
    QCOMPARE(list.hoverButtonRow(), qint64(0));
    QVERIFY(list.ButtonObject(0)->hover);
    Send(list.viewport(), QEvent::MouseButtonPress, {282, y});
    Send(list.viewport(), QEvent::MouseButtonRelease, {282, y});
    QCOMPARE(action.count(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list.viewport(), &leave);
    QCOMPARE(list.hoverButtonRow(), qint64(-1));
    QVERIFY(!list.ButtonObject(0)->hover);
  }

  // Space on the chosen row presses its button, as a mouse press on it does; on a row without a
  // button it presses nothing. The row is chosen by the arrow keys, as a keyboard user does.
  void rowButtonPressedBySpace() {
    SuperListBox list;
    list.resize(300, 100);
    Fill(list, {"a", "b", "c"});
    list.ButtonAdd(1, SolidPixmap(16, 16, Qt::green), SolidPixmap(16, 16, Qt::red), QPixmap(), QPixmap());
    list.show();
    QSignalSpy action(&list, &SuperListBox::ButtonAction);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.selectedRow(), qint64(1));
    QTest::keyClick(&list, Qt::Key_Space);
    QCOMPARE(action.count(), 1);
    QCOMPARE(action.first().first().value<qint64>(), qint64(1));
    QCOMPARE(list.selectedRow(), qint64(1));
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.selectedRow(), qint64(0));
    QTest::keyClick(&list, Qt::Key_Space);
    QCOMPARE(action.count(), 1);
  }

  // A row's button is pressed where it is drawn and nowhere else in its cell: beside it, above or
  // below it in a row taller than it, as at its edges, in a first column that ends in the view or
  // one that runs past the view's edge, where the button is drawn at the edge.
  void rowButtonPressedWhereDrawn_data() {
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<QPoint>("fromButton");  // from the drawn button's left or right, top or bottom
    QTest::addColumn<QString>("edge");
    QTest::addColumn<bool>("pressed");
    const struct {
      const char* name;
      QPoint from;
      const char* edge;
      bool pressed;
    } points[] = {
        {"its left edge", {0, 0}, "left", true},     {"its right edge", {0, 0}, "right", true},
        {"its top edge", {0, 0}, "top", true},       {"its bottom edge", {0, 0}, "bottom", true},
        {"just left of it", {-1, 0}, "left", false}, {"just right of it", {1, 0}, "right", false},
        {"just above it", {0, -1}, "top", false},    {"just below it", {0, 1}, "bottom", false},
    };
    for (const int width : {150, 420})
      for (const auto& point : points)
        QTest::addRow("%s, %s", width < 300 ? "column in the view" : "column past the view", point.name)
            << width << point.from << QString::fromLatin1(point.edge) << point.pressed;
  }
  void rowButtonPressedWhereDrawn() {
    QFETCH(int, columnWidth);
    QFETCH(QPoint, fromButton);
    QFETCH(QString, edge);
    QFETCH(bool, pressed);
    SuperListBox list;
    list.setColumnCount(2);
    list.SetDefaultRowHeight(24);
    list.header()->setMinimumSectionSize(0);
    list.resize(300, 120);
    // A first column wider than the view holds a name too long for it whole.
    if (columnWidth > 300) list.SetColumnLeastText(0, QString(60, u'M'));
    list.SetColumnWidths(QStringLiteral("%1,60").arg(columnWidth));
    list.AddRows(
        {{QStringLiteral("Input 1"), QStringLiteral("On")}, {QStringLiteral("Input 2"), QStringLiteral("On")}});
    const QColor normal(0, 200, 0);
    list.ButtonAdd(0, SolidPixmap(16, 12, normal), SolidPixmap(16, 12, QColor(200, 0, 0)), QPixmap(), QPixmap());
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    QCOMPARE(list.horizontalScrollBar()->value(), 0);
    QCOMPARE(list.columnWidth(0) > list.viewport()->width(), columnWidth > 300);
    // Where the button shows, as the user sees it.
    const QImage shown = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect drawn;
    for (int y = 0; y < list.RowRect(0).bottom(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixelColor(x, y) == normal) drawn |= QRect(x, y, 1, 1);
    QCOMPARE(drawn.size(), QSize(16, 12));
    QVERIFY(drawn.right() < list.viewport()->width());
    const QPoint corner = edge == QLatin1String("left")    ? QPoint(drawn.left(), drawn.center().y())
                          : edge == QLatin1String("right") ? QPoint(drawn.right(), drawn.center().y())
                          : edge == QLatin1String("top")   ? QPoint(drawn.center().x(), drawn.top())
                                                           : QPoint(drawn.center().x(), drawn.bottom());
    const QPoint at = corner + fromButton;
    // Still in the first column of the button's row.
    QCOMPARE(list.indexAt(at).row(), 0);
    QCOMPARE(list.indexAt(at).column(), 0);
    QSignalSpy action(&list, &SuperListBox::ButtonAction);
    QTest::mouseMove(list.viewport(), at);
    QCOMPARE(list.hoverButtonRow(), pressed ? qint64(0) : qint64(-1));
    QCOMPARE(list.ButtonObject(0)->hover, pressed);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(action.count(), pressed ? 1 : 0);
  }

  void hoverColumnAndDeadZone() {
    SuperListBox list;
    list.setColumnCount(2);
    list.SetDefaultRowHeight(20);
    list.resize(200, 200);
    list.setColumnWidth(0, 100);
    list.hoverColumn = 1;
    Fill(list, {"a", "b", "c"});
    list.show();
    QSignalSpy action(&list, &SuperListBox::HoverAction);
    QSignalSpy contextual(&list, &SuperListBox::HoverContextualAction);
    Send(list.viewport(), QEvent::MouseMove, {150, 10}, Qt::NoButton);
    QCOMPARE(list.hoverRow, qint64(0));
    Send(list.viewport(), QEvent::MouseButtonPress, {150, 10});
    Send(list.viewport(), QEvent::MouseButtonRelease, {150, 10});
    QCOMPARE(action.count(), 1);
    QCOMPARE(action[0][0].toLongLong(), qint64(0));
    QCOMPARE(list.hoverDeadZone, QPointF(150, 10));
    Send(list.viewport(), QEvent::MouseMove, {153, 13}, Qt::NoButton);
    Send(list.viewport(), QEvent::MouseMove, {147, 7}, Qt::NoButton);
    QCOMPARE(list.hoverDeadZone, QPointF(150, 10));
    Send(list.viewport(), QEvent::MouseMove, {150, 30}, Qt::NoButton);
    QCOMPARE(list.hoverDeadZone, QPointF(0, 0));
    QCOMPARE(list.hoverRow, qint64(1));
    // Dragged out and released: nothing; dragged back in: the action.
    Send(list.viewport(), QEvent::MouseButtonPress, {150, 30});
    Send(list.viewport(), QEvent::MouseMove, {50, 30}, Qt::LeftButton);
    QVERIFY(!list.hoverInButton);
    Send(list.viewport(), QEvent::MouseButtonRelease, {50, 30});
    QCOMPARE(action.count(), 1);
    Send(list.viewport(), QEvent::MouseButtonPress, {150, 30});
    Send(list.viewport(), QEvent::MouseMove, {50, 30}, Qt::LeftButton);
    Send(list.viewport(), QEvent::MouseMove, {150, 30}, Qt::LeftButton);
    Send(list.viewport(), QEvent::MouseButtonRelease, {150, 30});
    QCOMPARE(action.count(), 2);
    Send(list.viewport(), QEvent::MouseButtonPress, {150, 30}, Qt::RightButton);
    Send(list.viewport(), QEvent::MouseButtonRelease, {150, 30}, Qt::RightButton);
    QCOMPARE(contextual.count(), 1);
    QCOMPARE(action.count(), 2);
    // Below the last row.
    Send(list.viewport(), QEvent::MouseMove, {150, 150}, Qt::NoButton);
    Send(list.viewport(), QEvent::MouseButtonPress, {150, 150});
    Send(list.viewport(), QEvent::MouseButtonRelease, {150, 150});
    QCOMPARE(action.last()[0].toLongLong(), qint64(-1));
  }

  void pressOnSectionRow() {
    SuperListBox list;
    list.SetDefaultRowHeight(20);
    list.resize(200, 200);
    Fill(list, kStatusRows);
    list.show();
    list.setSelectedRow(1);
    qint64 from = -9, to = -9;
    list.SelectionWillChange = [&](qint64 a, qint64 b) {
      from = a;
      to = b;
      return false;
    };
    QSignalSpy user(&list, &SuperListBox::UserChanged);
    Send(list.viewport(), QEvent::MouseButtonPress, {50, 90});
    Send(list.viewport(), QEvent::MouseButtonRelease, {50, 90});
    QCOMPARE(from, qint64(1));
    QCOMPARE(to, qint64(4));
    QCOMPARE(list.selectedRow(), qint64(1));
    list.setSelectedRow(2);
    QCOMPARE(user.count(), 1);
    // A press on an item row selects it and is the user's.
    Send(list.viewport(), QEvent::MouseButtonPress, {50, 110});
    Send(list.viewport(), QEvent::MouseButtonRelease, {50, 110});
    QCOMPARE(list.selectedRow(), qint64(5));
    QCOMPARE(user.count(), 2);
    QSignalSpy doubled(&list, &SuperListBox::DoublePressed);
    Send(list.viewport(), QEvent::MouseButtonDblClick, {50, 110});
    QCOMPARE(doubled.count(), 1);
  }

  // A row put above the selected one moves it down; a press on the row now where it was asks to
  // leave the selected row first, as a press on any other row does.
  void pressAsksAfterRowsMoved() {
    SuperListBox list;
    const SuperListRow* selected = nullptr;
    QVERIFY(SecondSelectedThenRowPutAbove(list, &selected));
    qint64 from = -9, to = -9;
    list.SelectionWillChange = [&](qint64 a, qint64 b) {
      from = a;
      to = b;
      return true;
    };
    const QPoint second = list.visualRect(list.model()->index(1, 0)).center();
    Send(list.viewport(), QEvent::MouseButtonPress, second);
    Send(list.viewport(), QEvent::MouseButtonRelease, second);
    QCOMPARE(from, qint64(2));
    QCOMPARE(to, qint64(1));
    QCOMPARE(list.rows().Row(list.selectedRow()), selected);
  }

  // A double press on the selected row after a row was put above it is a double press on that
  // row, not a change of the selection.
  void doublePressAfterRowsMoved() {
    SuperListBox list;
    QVERIFY(SecondSelectedThenRowPutAbove(list));
    QSignalSpy doubled(&list, &SuperListBox::DoublePressed);
    QSignalSpy user(&list, &SuperListBox::UserChanged);
    const QPoint selected = list.visualRect(list.model()->index(2, 0)).center();
    Send(list.viewport(), QEvent::MouseButtonPress, selected);
    Send(list.viewport(), QEvent::MouseButtonRelease, selected);
    Send(list.viewport(), QEvent::MouseButtonDblClick, selected);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(user.count(), 0);
    QCOMPARE(list.selectedRow(), qint64(2));
  }

  void editingValidation() {
    SuperListBox list;
    list.setColumnCount(2);
    Fill(list, {"a", "b", "c", "d"});
    list.show();
    CountedBeeps beeps;
    list.ValidateCell = [](qint64, qint64, const QString&) { return true; };
    list.EditCellBegin(2, 1);
    QCOMPARE(list.editingRow(), qint64(2));
    list.EditCellBegin(2, 1);
    QCOMPARE(beeps.count, 0);
    list.EditCellBegin(3, 1);
    QCOMPARE(beeps.count, 1);
    QCOMPARE(list.editingRow(), qint64(2));
    QCOMPARE(list.lastRow(), qint64(2));
    qint64 seenRow = -9;
    connect(&list, &SuperListBox::CellAction, &list, [&](qint64, qint64) { seenRow = list.editingRow(); });
    list.ValidateCell = nullptr;
    list.EditCellBegin(3, 0);
    QCOMPARE(seenRow, qint64(2));
    QCOMPARE(list.editingRow(), qint64(3));
  }

  // A page that goes while one of its cells is typed in: the editor loses the keyboard as the
  // list's widgets go, after the page's own data has gone, and the question whether its text may
  // be taken no longer reaches the page.
  void pageGoesWhileACellIsTyped() {
    struct Page : QWidget {
      SuperListBox* list = new SuperListBox(this);
      std::vector<QString> asked;  // the texts asked about, on the heap
    };
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new Page;
    layout->addWidget(page);
    page->list->setColumnCount(2);
    Fill(*page->list, {"a", "b"});
    page->list->ValidateCell = [page](qint64, qint64, const QString& text) {
      page->asked.push_back(text);
      return false;
    };
    window.show();
    window.activateWindow();
    QVERIFY(EventLoopWait::WindowActive(&window));
    page->list->EditCellBegin(1, 1);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "x");
    // Losing the keyboard while the page is there asks it.
    QWidget other(&window);
    layout->addWidget(&other);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    editor->setFocus();
    page->asked.clear();
    other.setFocus();
    QCOMPARE(page->asked, std::vector<QString>{QStringLiteral("x")});
    page->list->EditCellBegin(1, 1);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    // Gone with the editor open and the keyboard in it: the sanitizers see any call into the list
    // or the page from then on.
    delete page;
  }

  void dragPicture() {
    SuperListBox list;
    list.setColumnCount(6);
    list.resize(596, 100);
    list.SetColumnWidths("30, 72, 40%, 16%, 8%, 1*");
    list.AddRow({"a", "b", "c", "d", "e", "f"});
    list.show();
    list.dragRealImage = true;
    QList<qint64> xs;
    list.PaintCellText = [&](QPainter&, qint64, qint64, qint64 x, qint64 y, bool dragging) {
      if (dragging && y == 14) xs.append(x);
      return true;
    };
    QDrag refused(&list);
    QVERIFY(!list.HandleDragRow(refused, 0));
    list.DragRow = [](QDrag&, qint64) { return true; };
    QDrag drag(&list);
    QVERIFY(list.HandleDragRow(drag, 0));
    QCOMPARE(xs, (QList<qint64>{4, 34, 106, 344, 439, 486}));
    QCOMPARE(drag.pixmap().width(), 596);
  }

  void scrollsSelectionToMiddle() {
    SuperListBox list;
    list.SetDefaultRowHeight(20);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(200, 100);
    for (int i = 0; i < 30; ++i) list.AddRow({QString::number(i)});
    list.show();
    list.setSelectedRow(12);
    list.MakeSureSelectionIsVisible();
    QCOMPARE(list.ScrollPosition(), qint64(9));
    list.setSelectedRow(11);
    list.MakeSureSelectionIsVisible();
    QCOMPARE(list.ScrollPosition(), qint64(9));
  }

  void rowColors() {
    SuperListBox list;
    QColor text, background;
    list.GetRowColors(false, text, background);
    QCOMPARE(text, ColorExtensions::UIColor(4));
    QCOMPARE(background, ColorExtensions::UIColor(2));
    list.GetRowColors(true, text, background);
    QCOMPARE(background, ColorExtensions::UIColor(46));
  }

  // The selected row's text is drawn in the colours of the selection the list shows: the
  // emphasized one while the list has the keyboard in the active window, the quiet one once the
  // keyboard has gone to another control of that window. Either way it reads on the row.
  void selectedTextFollowsTheKeyboard() {
    for (const bool dark : {false, true}) {
      DesktopAppearance::ScopedAppearance appearance(dark);
      QWidget window;
      window.resize(300, 120);
      auto* list = new SuperListBox(&window);
      list->setGeometry(0, 0, 300, 80);
      list->SetDefaultRowHeight(20);
      list->AddRow({QStringLiteral("Lobby lights")});
      list->setSelectedRow(0);
      auto* other = new QLineEdit(&window);
      other->move(0, 90);
      window.show();
      QVERIFY(EventLoopWait::WindowActive(&window));
      for (QWidget* keyboard : {static_cast<QWidget*>(list), static_cast<QWidget*>(other)}) {
        keyboard->setFocus();
        QVERIFY(keyboard->hasFocus());
        QColor text, background;
        list->GetRowColors(true, text, background);
        QCOMPARE(background, ColorExtensions::UIColor(keyboard == list ? 30 : 46));
        const QImage rows = list->viewport()->grab().toImage();
        const QRect cell = list->visualRect(list->model()->index(0, 0));
        const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(rows, cell.adjusted(2, 2, -2, -2));
        QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast,
                 qPrintable(DesktopAppearance::Name(dark) + u' ' + seen.Describe()));
      }
    }
  }
};
VS_TEST(SuperListBoxTest)

class SuperPopupMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void build_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<qint64>>("tags");
    QTest::newRow("protocols") << "0|Off\r-\r1|sACN\r4|Art-Net\r2|KiNET v1\r3|KiNET v2"
                               << QStringList{"Off", "-", "sACN", "Art-Net", "KiNET v1", "KiNET v2"}
                               << QList<qint64>{0, 2147483647, 1, 4, 2, 3};
    QTest::newRow("plain lines") << "1\r2\r3" << QStringList{"1", "2", "3"} << QList<qint64>{0, 1, 2};
    QTest::newRow("odd tags") << "|Text\rabc|Text\r5|a|b\r7|-\r2.9|x\r-2.9|y"
                              << QStringList{"Text", "Text", "a|b", "-", "x", "y"}
                              << QList<qint64>{0, 1, 5, 2147483647, 2, -2};
    QTest::newRow("empty") << "" << QStringList{} << QList<qint64>{};
  }
  void build() {
    QFETCH(QString, list);
    QFETCH(QStringList, texts);
    QFETCH(QList<qint64>, tags);
    SuperPopupMenu menu;
    menu.itemList = list;
    menu.show();
    QCOMPARE(menu.count(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
      QCOMPARE(menu.RowText(i), texts[i]);
      QCOMPARE(menu.RowTag(i), tags[i]);
    }
    QCOMPARE(menu.itemIndex(), qint64(-1));
  }

  // A selection the program makes while the menu is still hidden survives its first showing,
  // however its rows came to be.
  void selectionBeforeFirstShow_data() {
    QTest::addColumn<QString>("itemList");
    QTest::addColumn<QString>("builtRows");
    QTest::addColumn<qint64>("tag");
    QTest::addColumn<QStringList>("texts");
    const QString protocols = "0|Off\r-\r1|sACN\r4|Art-Net";
    const QStringList protocolTexts{"Off", "-", "sACN", "Art-Net"};
    QTest::newRow("asked before any row") << protocols << QString() << qint64(4) << protocolTexts;
    QTest::newRow("built from its item list") << protocols << protocols << qint64(1) << protocolTexts;
    QTest::newRow("built without an item list") << QString() << protocols << qint64(4) << protocolTexts;
    QTest::newRow("item list changed after the build")
        << "0|Off\r4|Art-Net\r9|KiNET" << protocols << qint64(4) << QStringList{"Off", "Art-Net", "KiNET"};
    QTest::newRow("value the rows do not carry") << protocols << protocols << qint64(17) << protocolTexts;
  }
  void selectionBeforeFirstShow() {
    QFETCH(QString, itemList);
    QFETCH(QString, builtRows);
    QFETCH(qint64, tag);
    QFETCH(QStringList, texts);
    SuperPopupMenu menu;
    menu.itemList = itemList;
    if (!builtRows.isEmpty()) menu.BuildMenu(builtRows);
    menu.setItemIndex(tag);
    QSignalSpy user(&menu, &SuperPopupMenu::UserChanged);
    QSignalSpy opening(&menu, &SuperPopupMenu::Opening);
    menu.show();
    QCOMPARE(opening.count(), 1);
    QCOMPARE(menu.count(), texts.size());
    for (int i = 0; i < texts.size(); ++i) QCOMPARE(menu.RowText(i), texts[i]);
    const bool carried = tag != 17;
    QCOMPARE(menu.itemIndex(), carried ? tag : qint64(-1));
    if (carried) QCOMPARE(menu.currentText(), menu.RowText(menu.currentIndex()));
    // The value the rows do not carry is still the one the undefined row names.
    QVERIFY(!menu.HandleMouseDown(1, 1));
    if (!carried) QCOMPARE(menu.itemText(0), QString("* Undefined * (17)"));
    QCOMPARE(user.count(), 0);
  }

  void undefinedRows() {
    SuperPopupMenu menu;
    menu.BuildMenu("0|Off\r-\r1|sACN\r4|Art-Net");
    QSignalSpy changed(&menu, &SuperPopupMenu::SelectionChanged);
    QSignalSpy user(&menu, &SuperPopupMenu::UserChanged);
    menu.setItemIndex(4);
    QCOMPARE(menu.currentIndex(), 3);
    menu.setItemIndex(17);
    QCOMPARE(menu.currentIndex(), -1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(user.count(), 0);
    QVERIFY(!menu.HandleMouseDown(1, 1));
    QCOMPARE(menu.itemText(0), QString("* Undefined * (17)"));
    QCOMPARE(menu.RowText(1), QString("-"));
    QCOMPARE(menu.rowOffset(), qint64(2));
    menu.setItemIndex(99);
    QCOMPARE(menu.itemText(0), QString("* Undefined * (17)"));
    menu.setCurrentIndex(4);  // the user picks "sACN"
    QCOMPARE(user.count(), 1);
    QVERIFY(!menu.HandleMouseDown(1, 1));
    QCOMPARE(menu.rowOffset(), qint64(0));
    QCOMPARE(menu.itemText(menu.currentIndex()), QString("sACN"));
    // Choosing the undefined row leaves nothing selected and is no user change.
    menu.setItemIndex(55);
    menu.HandleMouseDown(1, 1);
    menu.setCurrentIndex(0);
    QCOMPARE(menu.currentIndex(), -1);
    QCOMPARE(user.count(), 1);
    menu.BuildMenu("0|Off\r1|On\r2|Auto");
    QCOMPARE(menu.rowOffset(), qint64(0));
  }

  // The program adds or removes a row above the one chosen (a listing, quietly), then the user
  // chooses another from the keyboard: a choice taken back shows the record chosen before, not the
  // row that now stands where it stood; and a choice of the row at the old place is a choice.
  void choiceAfterRowsMovedQuietly_data() {
    QTest::addColumn<bool>("added");
    QTest::addColumn<bool>("takenBack");
    QTest::newRow("a row added above, the choice taken back") << true << true;
    QTest::newRow("a row removed above, the choice taken back") << false << true;
    QTest::newRow("a row added above, the row at the old place chosen") << true << false;
  }
  void choiceAfterRowsMovedQuietly() {
    QFETCH(bool, added);
    QFETCH(bool, takenBack);
    SuperPopupMenu menu;
    menu.BuildMenu("1|1: One\r3|3: Three\r5|5: Five\r9|9: Nine");
    menu.setItemIndex(5);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.setFocus();
    // As a listing changes the rows: quietly, the selection kept on its row.
    menu.setDisableChangeEvents(menu.disableChangeEvents() + 1);
    const int selected = menu.currentIndex();
    if (added) {
      menu.insertItem(1, QStringLiteral("2: Two"), qint64(2));
      menu.setCurrentIndex(selected + 1);
    } else {
      menu.removeItem(0);
    }
    menu.setDisableChangeEvents(menu.disableChangeEvents() - 1);
    QCOMPARE(menu.itemIndex(), qint64(5));
    QSignalSpy user(&menu, &SuperPopupMenu::UserChanged);
    QList<qint64> chosen;
    connect(&menu, &SuperPopupMenu::UserChanged, &menu, [&] {
      chosen << menu.itemIndex();
      if (takenBack) menu.TakeBackUserChoice();
    });
    if (takenBack) {
      QTest::keyClick(&menu, Qt::Key_Down);
      QCOMPARE(chosen, QList<qint64>{9});
      QCOMPARE(menu.itemIndex(), qint64(5));
    } else {
      // The row where Five stood before the listing now holds Three.
      QTest::keyClick(&menu, Qt::Key_Up);
      QCOMPARE(menu.itemIndex(), qint64(3));
      QCOMPARE(chosen, QList<qint64>{3});
    }
    QCOMPARE(user.count(), 1);
  }

  void specialSeparator() {
    SuperPopupMenu menu;
    menu.BuildMenu("0|Off\r-\r1|On");
    menu.setItemIndex(-1);
    QCOMPARE(menu.currentIndex(), 1);
    menu.BuildMenu("0|Off\r1|On");
    menu.setItemIndex(-1);
    QCOMPARE(menu.currentIndex(), -1);
  }

  void selectByNameAndReplace() {
    SuperPopupMenu menu;
    menu.BuildMenu("0|None\r-\r1|A");
    QSignalSpy user(&menu, &SuperPopupMenu::UserChanged);
    menu.SelectItemByName("Foo", 2, true);
    QCOMPARE(menu.count(), 5);
    QCOMPARE(menu.itemText(4), QString("Foo"));
    QCOMPARE(menu.currentIndex(), 4);
    menu.SelectItemByName("Bar", 2, true);
    QCOMPARE(menu.count(), 7);
    QCOMPARE(menu.itemText(6), QString("Bar"));
    menu.SelectItemByName("Baz", 0, true);
    QCOMPARE(menu.count(), 7);
    QCOMPARE(menu.itemText(6), QString("Baz"));
    menu.SelectItemByName("a", 0, false);
    QCOMPARE(menu.currentIndex(), 2);
    menu.ReplaceRow(2, "Alpha");
    QCOMPARE(menu.RowTag(2), qint64(1));
    QCOMPARE(menu.currentIndex(), 2);
    menu.ReplaceRow(menu.count(), "nothing");
    QCOMPARE(user.count(), 0);
    menu.RebuildMenu("0|None<br>1|A<BR>2|B", "<br>");
    QCOMPARE(menu.count(), 3);
    QCOMPARE(menu.itemIndex(), qint64(1));
  }
};
VS_TEST(SuperPopupMenuTest)

class SuperTextFieldTest : public QObject {
  Q_OBJECT
 private slots:
  void filters_data() {
    QTest::addColumn<bool>("negatives");
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    for (const char* ok : {"-", ".", "-.5", "12."})
      QTest::addRow("signed decimal %s", ok) << true << true << false << ok << ok << 0;
    QTest::newRow("1.2.3") << true << true << false << "1.2.3"
                           << "1.23" << 1;
    QTest::newRow("--1") << true << true << false << "--1"
                         << "-1" << 1;
    QTest::newRow("letter") << false << false << false << "12a"
                            << "12" << 1;
    QTest::newRow("hex upper") << false << false << true << "a"
                               << "A" << 0;
    QTest::newRow("hex G") << false << false << true << "1G"
                           << "1" << 1;
  }
  void filters() {
    QFETCH(bool, negatives);
    QFETCH(bool, decimals);
    QFETCH(bool, hex);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    SuperTextField field;
    field.allowNumbersOnly = true;
    field.allowNegatives = negatives;
    field.allowDecimals = decimals;
    field.allowHexadecimal = hex;
    field.show();
    CountedBeeps counter;
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), shown);
    QCOMPARE(counter.count, beeps);
  }

  void rejectionKeepsSelection() {
    SuperTextField field;
    field.allowNumbersOnly = true;
    field.show();
    QTest::keyClicks(&field, "12");
    field.setCursorPosition(1);
    QTest::keyClicks(&field, "a");
    QCOMPARE(field.text(), QString("12"));
    QCOMPARE(field.cursorPosition(), 1);
  }

  // A key refused after the program wrote the text brings back that text, not one typed
  // before it, and reports it once.
  void refusedKeyKeepsTheTextWrittenIn() {
    SuperTextField field;
    field.allowNumbersOnly = true;
    field.show();
    QTest::keyClicks(&field, "138");
    field.setMText("5");
    QSignalSpy changed(&field, &SuperTextField::TextChanged);
    CountedBeeps beeps;
    QTest::keyClicks(&field, "x");
    QCOMPARE(field.text(), QString("5"));
    QCOMPARE(field.cursorPosition(), 1);
    QCOMPARE(beeps.count, 1);
    QCOMPARE(changed.count(), 1);
    QTest::keyClicks(&field, "7");
    QCOMPARE(field.text(), QString("57"));
    QCOMPARE(changed.count(), 2);
  }

  void pins_data() {
    QTest::addColumn<qint64>("pinMin");
    QTest::addColumn<qint64>("pinMax");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("above") << qint64(1) << qint64(512) << "600"
                           << "512";
    QTest::newRow("below") << qint64(1) << qint64(512) << "0"
                           << "1";
    QTest::newRow("no limits") << qint64(0) << qint64(0) << "99999"
                               << "99999";
    QTest::newRow("minimum only") << qint64(5) << qint64(0) << "900"
                                  << "900";
    QTest::newRow("maximum only") << qint64(0) << qint64(50) << "90"
                                  << "50";
  }
  void pins() {
    QFETCH(qint64, pinMin);
    QFETCH(qint64, pinMax);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    SuperTextField field;
    field.allowNumbersOnly = true;
    field.pinDuringEntry = true;
    field.pinMin = pinMin;
    field.pinMax = pinMax;
    field.show();
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), shown);
    QCOMPARE(field.cursorPosition(), shown.size());
    field.clear();
    QCOMPARE(field.text(), QString());
  }

  void numericValue() {
    SuperTextField field;
    field.allowHexadecimal = true;
    field.setMText("FF");
    QCOMPARE(field.numericValue(), qint64(255));
    field.setNumericValue(254);
    QCOMPARE(field.text(), QString("FE"));
    SuperTextField decimal;
    QSignalSpy changed(&decimal, &SuperTextField::TextChanged);
    decimal.setNumericValue(42);
    QCOMPARE(decimal.text(), QString("42"));
    QCOMPARE(changed.count(), 0);
    decimal.pinMin = 50;
    QCOMPARE(decimal.numericValue(), qint64(50));
    decimal.setMText("1000");
    QCOMPARE(decimal.numericValue(), qint64(1000));
    decimal.setMText("abc");
    decimal.setMText("ABC");
    QCOMPARE(decimal.text(), QString("abc"));
  }

  void uncommittedEntry() {
    QWidget window;
    auto* field = new SuperTextField(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QVERIFY(EventLoopWait::WindowActive(&window));
    field->setFocus();
    field->setMText("10");
    QVERIFY(field->ShouldCommitText("10"));
    field->setText("12x");
    QVERIFY(!field->ShouldCommitText("12"));
    field->SetTextWithUncommittedOverride("10");
    QCOMPARE(field->text(), QString("12x"));
    // In red, readable on the field.
    const QColor red = field->palette().color(QPalette::Text);
    QCOMPARE(red.hsvHue(), 0);
    QVERIFY(DesktopAppearance::ContrastRatio(red, field->palette().color(QPalette::Base)) >=
            DesktopAppearance::kTextContrast);
    QString shownAtFocusLost;
    connect(field, &SuperTextField::FocusLost, field, [&] { shownAtFocusLost = field->text(); });
    other->setFocus();
    QCOMPARE(shownAtFocusLost, QString("10"));
    QCOMPARE(field->palette().color(QPalette::Text), QColor(0, 0, 0));
    field->SetTextWithUncommittedOverride("11");
    QCOMPARE(field->text(), QString("11"));
    Save(window, "SuperTextField.png");
  }

  void ipv4Keys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("swallowed");
    QTest::newRow("7") << "7" << false;
    QTest::newRow(".") << "." << false;
    QTest::newRow("backspace") << QString(QChar(8)) << false;
    QTest::newRow("left") << QString(QChar(28)) << false;
    QTest::newRow("down") << QString(QChar(31)) << false;
    QTest::newRow("a") << "a" << true;
    QTest::newRow(":") << ":" << true;
    QTest::newRow("space") << " " << true;
  }
  void ipv4Keys() {
    QFETCH(QString, key);
    QFETCH(bool, swallowed);
    SuperTextField field;
    CountedBeeps beeps;
    QCOMPARE(field.CheckKey_IPv4(key), swallowed);
    QCOMPARE(beeps.count, swallowed ? 1 : 0);
  }

  void selectAllOnFocus() {
    QWidget window;
    auto* field = new SuperTextField(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    field->selectAllOnFocus = true;
    field->setText("hello");
    window.show();
    QVERIFY(EventLoopWait::WindowActive(&window));
    other->setFocus();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(field->selectedText(), QString("hello"));
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(field->selectedText(), QString());
    other->setFocus();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(field->selectedText(), QString("hello"));
  }
};
VS_TEST(SuperTextFieldTest)

#include "BaseControls_test.moc"
