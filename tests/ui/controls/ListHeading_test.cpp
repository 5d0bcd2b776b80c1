// A plain view (a tree, a table) headed by the program's list header: the header takes what the
// view had set up on the header it replaces, a heading the view hides stays hidden when the font
// changes, a heading aligns as the view lays out its cells, and its divider at the view's edge is
// dragged there.
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperListHeader.h"

namespace {
// A plain view of the kind asked for: a tree or a table, and the header it heads its columns with.
std::unique_ptr<QAbstractItemView> PlainView(bool tree) {
  if (tree) {
    auto view = std::make_unique<QTreeWidget>();
    view->setColumnCount(2);
    view->setHeaderLabels({QStringLiteral("Fixture"), QStringLiteral("Channels")});
    return view;
  }
  auto view = std::make_unique<QTableWidget>(1, 2);
  view->setHorizontalHeaderLabels({QStringLiteral("Fixture"), QStringLiteral("Channels")});
  return view;
}

QHeaderView* Heading(QAbstractItemView& view) {
  if (auto* tree = qobject_cast<QTreeView*>(&view)) return tree->header();
  return qobject_cast<QTableView*>(&view)->horizontalHeader();
}

void Install(QAbstractItemView& view) {
  if (auto* tree = qobject_cast<QTreeView*>(&view))
    SuperListHeader::Install(*tree);
  else
    SuperListHeader::Install(*qobject_cast<QTableView*>(&view));
}

void HideHeading(QAbstractItemView& view) {
  if (auto* tree = qobject_cast<QTreeView*>(&view))
    tree->setHeaderHidden(true);
  else
    Heading(view)->hide();
}
}  // namespace

class ListHeadingTest : public QObject {
  Q_OBJECT

 private slots:
  void headsAPlainView_data() {
    QTest::addColumn<bool>("tree");
    QTest::newRow("tree") << true;
    QTest::newRow("table") << false;
  }
  void headsAPlainView() {
    QFETCH(bool, tree);
    const std::unique_ptr<QAbstractItemView> plain = PlainView(tree);
    const std::unique_ptr<QAbstractItemView> headed = PlainView(tree);
    Install(*headed);
    const QHeaderView* qt = Heading(*plain);
    const QHeaderView* ours = Heading(*headed);
    QVERIFY(qobject_cast<const SuperListHeader*>(ours));
    QCOMPARE(ours->count(), 2);
    QCOMPARE(ours->sectionsMovable(), qt->sectionsMovable());
    QCOMPARE(ours->sectionsClickable(), qt->sectionsClickable());
    QCOMPARE(ours->highlightSections(), qt->highlightSections());
    QCOMPARE(ours->stretchLastSection(), qt->stretchLastSection());
    QCOMPARE(ours->defaultAlignment(), qt->defaultAlignment());

    // The view hides its heading (the clock's list while it shows no servers): a font change, which
    // lays the header out again, leaves it hidden.
    headed->show();
    QVERIFY(EventLoopWait::WindowExposed(headed.get()));
    QVERIFY(ours->isVisible());
    HideHeading(*headed);
    QFont larger = headed->font();
    larger.setPointSizeF(larger.pointSizeF() + 4);
    headed->setFont(larger);
    QVERIFY(EventLoopWait::PostedHandled());
    QVERIFY(!ours->isVisible());
  }

  // A section running past the view's edge is drawn to that edge, its divider there: the user
  // takes that divider and drags it, pixel by pixel, into the view, which the section follows; in a
  // view laid out right to left, at its left edge. A press there let go where it was is a click
  // on the section, which sorts by it as a click anywhere on it does.
  void dragsTheDividerAtTheViewsEdge_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("moved");
    QTest::newRow("left to right") << false << 100;
    QTest::newRow("right to left") << true << 100;
    QTest::newRow("left to right, a click") << false << 0;
    QTest::newRow("right to left, a click") << true << 0;
  }
  void dragsTheDividerAtTheViewsEdge() {
    QFETCH(bool, rightToLeft);
    QFETCH(int, moved);
    const std::unique_ptr<QAbstractItemView> view = PlainView(true);
    view->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    Install(*view);
    auto* tree = qobject_cast<QTreeView*>(view.get());
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);
    QHeaderView* header = Heading(*view);
    header->setStretchLastSection(false);
    header->resizeSection(0, 150);
    header->resizeSection(1, 400);
    view->resize(400, 200);
    view->show();
    QVERIFY(EventLoopWait::WindowExposed(view.get()));
    QWidget* heading = header->viewport();
    const int edge = heading->width();
    QVERIFY(150 + 400 > edge);
    // Just inside the edge the section is drawn to; the pointer ends that far into the view.
    const int from = rightToLeft ? 1 : edge - 2;
    const int to = rightToLeft ? from + moved : from - moved;
    const int y = heading->height() / 2;
    QTest::mousePress(heading, Qt::LeftButton, {}, QPoint(from, y));
    for (int step = 1; step <= std::abs(to - from); ++step) {
      const int x = from + (to > from ? step : -step);
      QMouseEvent move(QEvent::MouseMove, QPointF(x, y), heading->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(heading, &move);
    }
    QTest::mouseRelease(heading, Qt::LeftButton, {}, QPoint(to, y));
    // The section ends where the pointer let go of it; a click leaves it as it was and sorts.
    QCOMPARE(header->sectionSize(0), 150);
    QCOMPARE(header->sectionSize(1), moved > 0 ? (rightToLeft ? edge - to : to) - 150 : 400);
    QCOMPARE(header->sortIndicatorSection(), moved > 0 ? 0 : 1);
  }

  // A heading stands where the view aligns its section's cells, at its left in a view laid out
  // left to right, at its right in one laid out right to left, whichever way its own letters read.
  void alignsAHeadingAsTheViewIs_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("heading");
    QTest::newRow("a Hebrew heading, left to right") << false << QStringLiteral("\u05E4\u05E8\u05D5\u05E4\u05D9\u05DC");
    QTest::newRow("a Latin heading, right to left") << true << QStringLiteral("Profile");
  }
  void alignsAHeadingAsTheViewIs() {
    QFETCH(bool, rightToLeft);
    QFETCH(QString, heading);
    auto view = std::make_unique<QTreeWidget>();
    view->setColumnCount(2);
    view->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    SuperListHeader::Install(*view);
    view->header()->setStretchLastSection(false);
    view->header()->resizeSection(0, 300);
    view->header()->resizeSection(1, 50);
    view->resize(400, 200);
    view->show();
    QVERIFY(EventLoopWait::WindowExposed(view.get()));
    // The heading's ink: the columns of the header drawn with it that differ from it drawn without.
    view->setHeaderLabels({QString(), QString()});
    const QImage bare = view->header()->viewport()->grab().toImage();
    view->setHeaderLabels({heading, QString()});
    const QImage headed = view->header()->viewport()->grab().toImage();
    QCOMPARE(headed.size(), bare.size());
    const int left = view->header()->sectionViewportPosition(0);
    const int right = left + view->header()->sectionSize(0);
    int first = -1, last = -1;
    for (int x = std::max(0, left); x < std::min(right, headed.width()); ++x)
      for (int y = 0; y < headed.height(); ++y)
        if (headed.pixel(x, y) != bare.pixel(x, y)) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    QVERIFY2(first >= 0, "the heading left no ink");
    // Nearer the section's edge where its cells start than the other.
    const int startGap = rightToLeft ? right - 1 - last : first - left;
    const int endGap = rightToLeft ? first - left : right - 1 - last;
    QVERIFY2(startGap < endGap, qPrintable(QStringLiteral("ink from %1 to %2 in %3..%4").arg(first).arg(last).arg(left).arg(right)));
  }
};

VS_TEST(ListHeadingTest)
#include "ListHeading_test.moc"
