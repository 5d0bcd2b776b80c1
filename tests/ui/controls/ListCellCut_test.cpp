// A cell's text that does not fit ends in "…" where the user sees the cell end: in a column that
// runs past the view's edge, at that edge, whether the list scrolls sideways by itself or shows its
// scroll bar because its columns reach past it; the texts an owner draws (SuperListBox::DrawCellText)
// as the list's own, after as much of the text as that room holds. Scrolled sideways, the view is
// drawn anew, so no "…" stays where the edge was, and a section's heading reads from the view's edge.
// A cell's text is laid out in its own direction, cut at its reading end in a list laid out either way,
// and so is a dragged row's picture of it.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperListBox.h"

namespace {
const QString kLongName = QStringLiteral("Stage door with a long name for the house crew and the front of house desk");
// Its CJK letters come from another font than the Latin ones, and Qt draws the cell's line in a
// run for each.
const QString kMixedName = QStringLiteral("舞台 Stage door with a long name for the house crew and the front of house desk");
// The name column shows this much of the name whole, so that it runs past a narrow view's edge.
const QString kNameShownWhole = QStringLiteral("Stage door with a long name");
constexpr int kChannelWidth = 80;

// A list whose name column runs past its narrow view: kept within its width (its scroll bar shown
// as its columns reach past it) or scrolling sideways by itself; the name drawn by the list or by
// its owner.
void NarrowList(SuperListBox& list, bool keptWithin, bool ownerDraws, const QString& name = kLongName) {
  list.setColumnCount(3);
  list.setHeaderLabels({QStringLiteral("Channel"), QStringLiteral("Name"), QStringLiteral("Details")});
  list.setHeaderHidden(false);
  list.header()->setMinimumSectionSize(0);
  list.setHorizontalScrollBarPolicy(keptWithin ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  list.SetColumnLeastText(1, kNameShownWhole);
  list.AddRows({{QStringLiteral("1"), ownerDraws ? QString() : name, QStringLiteral("On")}});
  if (ownerDraws) {
    list.PaintCellText = [name](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
      if (row != 0 || column != 1) return false;
      SuperListBox::DrawCellText(g, x, y, name);
      return true;
    };
  }
  const int nameLeast = int(QFontMetricsF(list.font()).horizontalAdvance(kNameShownWhole));
  list.resize(kChannelWidth + nameLeast / 2, 160);
  list.SetColumnWidths(QStringLiteral("%1,1*,60").arg(kChannelWidth));
  list.show();
}
}  // namespace

class ListCellCutTest : public QObject {
  Q_OBJECT
 private slots:
  void cutWhereTheViewEnds_data() {
    QTest::addColumn<bool>("keptWithin");
    QTest::addColumn<bool>("ownerDraws");
    QTest::addColumn<QString>("name");
    for (const bool keptWithin : {true, false})
      for (const bool ownerDraws : {false, true})
        for (const bool mixed : {false, true})
          QTest::addRow("%s, %s%s", keptWithin ? "scroll bar shown as the columns reach past" : "scrolls sideways",
                        ownerDraws ? "the owner's text" : "the list's text", mixed ? ", Latin and CJK" : "")
              << keptWithin << ownerDraws << (mixed ? kMixedName : kLongName);
  }
  void cutWhereTheViewEnds() {
    QFETCH(bool, keptWithin);
    QFETCH(bool, ownerDraws);
    QFETCH(QString, name);
    SuperListBox list;
    NarrowList(list, keptWithin, ownerDraws, name);
    QVERIFY(EventLoopWait::WindowExposed(&list));
    QScrollBar* bar = list.horizontalScrollBar();
    QVERIFY(EventLoopWait::Until([&] { return bar->isVisible(); }));
    const int view = list.viewport()->width();
    const int left = list.header()->sectionViewportPosition(1);
    // The name column starts in the view and runs past its edge.
    QVERIFY2(left < view && left + list.columnWidth(1) > view,
             qPrintable(QStringLiteral("the name column spans %1 to %2 px in %3 px")
                            .arg(left)
                            .arg(left + list.columnWidth(1))
                            .arg(view)));
    QList<WindowFit::DrawnText> runs;
    for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list.viewport())) {
      if (std::abs(text.clip.left() - left) > 1) continue;
      runs << text;
      QVERIFY2(text.clip.right() <= view + 0.5, qPrintable(QStringLiteral("'%1' drawn in %2 to %3 px, in a view of %4 px")
                                                               .arg(text.text)
                                                               .arg(text.clip.left())
                                                               .arg(text.clip.right())
                                                               .arg(view)));
    }
    // The "…" stands before the edge, in the room the cell's text keeps from it, after as much of
    // the name as that room holds: the cell's runs read as one line.
    const QString problem = WindowFit::CutProblem(name, runs, view - left - 2 * SuperListBox::kTextInset);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  // A cell's text is laid out in its own direction, whichever way the list is: cut, its "…"
  // stands where it reads to its end, at the left of a Hebrew name in a list laid out left to
  // right and at the right of a Latin one in a list laid out right to left, after as much of the
  // name as the cell holds.
  void cutAtItsReadingEnd_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("name");
    QTest::newRow("a Hebrew name, left to right")
        << false << QStringLiteral("פנס במה ארוך ליד דלת הבמה של צוות הבית והקדמה");
    QTest::newRow("a Latin name, right to left") << true << kLongName;
  }
  void cutAtItsReadingEnd() {
    QFETCH(bool, rightToLeft);
    QFETCH(QString, name);
    SuperListBox list;
    list.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    list.setColumnCount(2);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.AddRows({{QStringLiteral("1"), name}});
    list.resize(kChannelWidth + 200, 120);
    list.SetColumnWidths(QStringLiteral("%1,*").arg(kChannelWidth));
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    const QRect cell = list.visualRect(list.model()->index(0, 1));
    QList<WindowFit::DrawnText> runs;
    for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list.viewport()))
      if (cell.contains(text.clip.center().toPoint())) runs << text;
    const auto mark = std::find_if(runs.cbegin(), runs.cend(),
                                   [](const WindowFit::DrawnText& run) { return run.text.contains(QChar(0x2026)); });
    QVERIFY2(mark != runs.cend(), "the name is not cut");
    const bool readsLeftward = name.isRightToLeft();
    const int shown = list.ShownCellWidth(cell);
    for (const WindowFit::DrawnText& run : std::as_const(runs)) {
      QVERIFY2(run.box.left() >= cell.left() && run.box.right() <= cell.left() + shown,
               qPrintable(QStringLiteral("'%1' stands at %2 to %3 px, outside its cell at %4 to %5 px")
                              .arg(run.text)
                              .arg(run.box.left())
                              .arg(run.box.right())
                              .arg(cell.left())
                              .arg(cell.left() + shown)));
      QVERIFY2(readsLeftward ? run.box.left() >= mark->box.left() - 1 : run.box.right() <= mark->box.right() + 1,
               qPrintable(QStringLiteral("'%1' stands at %2 to %3 px, beyond the \"…\" at %4 to %5 px")
                              .arg(run.text)
                              .arg(run.box.left())
                              .arg(run.box.right())
                              .arg(mark->box.left())
                              .arg(mark->box.right())));
    }
    const QString problem = WindowFit::CutProblem(name, runs, shown - 2 * SuperListBox::kTextInset);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  // A dragged row's picture lays its text out as the cell does, in the text's own direction
  // whichever way the list and the application are, cut at its reading end where the picture ends.
  void dragPictureInItsTextsDirection_data() { cutAtItsReadingEnd_data(); }
  void dragPictureInItsTextsDirection() {
    QFETCH(bool, rightToLeft);
    QFETCH(QString, name);
    // Longer than the picture is wide many times over: what it cannot show is not laid out.
    const QString whole = (name + u' ').repeated(20);
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    const Qt::LayoutDirection way = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    QGuiApplication::setLayoutDirection(way);
    const auto restore = qScopeGuard([before] { QGuiApplication::setLayoutDirection(before); });
    SuperListBox list;
    list.setLayoutDirection(way);
    list.setColumnCount(2);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.AddRows({{QStringLiteral("1"), whole}});
    list.resize(kChannelWidth + 200, 120);
    list.SetColumnWidths(QStringLiteral("%1,*").arg(kChannelWidth));
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    const QSize picture = list.DragPicture(0).size();
    QString drawn;
    for (const WindowFit::DrawnText& run :
         WindowFit::DrawnTexts(*list.viewport(), picture, [&list](QPainter& g) { list.PaintDragPicture(g, 0); })) {
      if (run.text == QLatin1String("1")) continue;
      const Qt::LayoutDirection own = name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
      QVERIFY2(run.direction == own,
               qPrintable(QStringLiteral("'%1' laid out %2").arg(run.text, run.direction == Qt::RightToLeft
                                                                               ? QStringLiteral("right to left")
                                                                               : QStringLiteral("left to right"))));
      drawn += run.text;
    }
    QVERIFY2(!drawn.isEmpty() && drawn.size() < whole.size() && whole.startsWith(drawn), qPrintable(drawn));
  }

  // Scrolled sideways, the view shows what drawing it afresh shows: no "…" left behind where the
  // edge stood before the scroll.
  void scrolledViewDrawnAnew() {
    SuperListBox list;
    NarrowList(list, true, false);
    QVERIFY(EventLoopWait::WindowExposed(&list));
    QScrollBar* bar = list.horizontalScrollBar();
    QVERIFY(EventLoopWait::Until([&] { return bar->isVisible(); }));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    QVERIFY(bar->value() > 0);
    // What the window shows once the scroll's drawing is done, beside the view drawn afresh.
    QVERIFY(EventLoopWait::PostedHandled());
    const QRect view(list.viewport()->mapTo(&list, QPoint(0, 0)), list.viewport()->size());
    const QImage shown = list.screen()->grabWindow(list.winId()).toImage().copy(view).convertToFormat(QImage::Format_RGB32);
    const QImage fresh = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    QVERIFY(shown == fresh);
  }

  // A name typed into its cell key by key shows, at every length, as much of its start as the cell
  // has room for with "…": narrow letters fit more of themselves than a guess from the width of one
  // letter allows, wide ones fewer.
  void typedNameCutToItsRoom_data() {
    QTest::addColumn<QString>("letter");
    QTest::newRow("narrow letters") << QStringLiteral("i");
    QTest::newRow("wide letters") << QStringLiteral("W");
  }
  void typedNameCutToItsRoom() {
    QFETCH(QString, letter);
    SuperListBox list;
    list.setColumnCount(3);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.AddRows({{QStringLiteral("1"), QString(), QStringLiteral("On")}});
    list.resize(kChannelWidth + 220, 120);
    list.SetColumnWidths(QStringLiteral("%1,1*,60").arg(kChannelWidth));
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    QString typed;
    // Typed on until the name is cut at many lengths.
    while (QFontMetrics(list.font()).horizontalAdvance(typed) < 3 * list.columnWidth(1)) {
      list.EditCellBegin(0, 1);
      auto* editor = qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(0, 1)));
      QVERIFY(editor);
      QTest::keyClick(editor, Qt::Key_End);
      QTest::keyClicks(editor, letter);
      QVERIFY(list.EditCellEnd());
      typed += letter;
      QCOMPARE(list.CellText(0, 1), typed);
      const int left = list.header()->sectionViewportPosition(1);
      const qint64 room =
          std::min(list.viewport()->width(), left + list.columnWidth(1)) - left - 2 * SuperListBox::kTextInset;
      QList<WindowFit::DrawnText> runs;
      for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list.viewport()))
        if (std::abs(text.clip.left() - left) <= 1) runs << text;
      const QString problem = WindowFit::CutProblem(typed, runs, room);
      QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1 letters typed: %2").arg(typed.size()).arg(problem)));
    }
  }

  // A section's heading across a list scrolled sideways reads from the view's left edge, not from
  // its row's start out of sight.
  void sectionHeadingReadsFromTheViewsEdge() {
    const QString heading = QStringLiteral("Universe 1: Stage");
    SuperListBox list;
    NarrowList(list, true, false);
    list.AddRow({QStringLiteral("-") + heading, QString(), QString()});
    list.SetRowSpanned(1, true);
    QVERIFY(EventLoopWait::WindowExposed(&list));
    QScrollBar* bar = list.horizontalScrollBar();
    QVERIFY(EventLoopWait::Until([&] { return bar->isVisible(); }));
    bar->setValue(bar->maximum());
    QVERIFY(bar->value() > 2 * SuperListBox::kTextInset);
    QVERIFY(EventLoopWait::PostedHandled());
    const int view = list.viewport()->width();
    const int top = list.visualRect(list.model()->index(1, 0)).top();
    QStringList headings;
    for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list.viewport())) {
      if (text.clip.top() < top - 1) continue;
      headings << text.text;
      QVERIFY2(std::abs(text.box.left() - SuperListBox::kTextInset) <= 1,
               qPrintable(QStringLiteral("'%1' starts at %2 px, scrolled by %3 px")
                              .arg(text.text)
                              .arg(text.box.left())
                              .arg(bar->value())));
      const QString problem = WindowFit::CutProblem(heading, {text}, view - 2 * SuperListBox::kTextInset);
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    QCOMPARE(headings, QStringList{heading});
  }

  // A section's heading is drawn from the x its cell is given (a subclass's inset, a picture's
  // column), moved only as far as the list is scrolled past its start.
  void sectionHeadingDrawnFromTheGivenX_data() {
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("unscrolled") << false;
    QTest::newRow("scrolled sideways") << true;
  }
  void sectionHeadingDrawnFromTheGivenX() {
    QFETCH(bool, scrolled);
    SuperListBox list;
    NarrowList(list, true, false);
    list.AddRow({QStringLiteral("-Universe 1: Stage"), QString(), QString()});
    list.SetRowSpanned(1, true);
    QVERIFY(EventLoopWait::WindowExposed(&list));
    QScrollBar* bar = list.horizontalScrollBar();
    if (scrolled) {
      QVERIFY(EventLoopWait::Until([&] { return bar->isVisible(); }));
      bar->setValue(bar->maximum());
      QVERIFY(bar->value() > 2 * SuperListBox::kTextInset);
    }
    QVERIFY(EventLoopWait::PostedHandled());
    const QRect cell = list.visualRect(list.model()->index(1, 0));
    // The first column of ink the heading leaves when drawn from x.
    const auto inkFrom = [&](qint64 x) {
      return WindowFit::InkColumns(cell.size(), [&](QPainter& g) {
        g.setFont(list.font());
        list.HandlePaintCellText(g, 1, 0, x, cell.height() * 3 / 4, cell.width(), cell.height());
      }).first;
    };
    const int usual = inkFrom(SuperListBox::kTextInset);
    const int further = inkFrom(SuperListBox::kTextInset + 30);
    QVERIFY2(usual >= 0 && further - usual == 30,
             qPrintable(QStringLiteral("ink from %1 px, and from %2 px given 30 px more").arg(usual).arg(further)));
  }
};

VS_TEST(ListCellCutTest)
#include "ListCellCut_test.moc"
