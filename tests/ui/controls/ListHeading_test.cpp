// A plain view (a tree, a table) headed by the program's list header: the header takes what the
// view had set up on the header it replaces, and a heading the view hides stays hidden when the
// font changes.
#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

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
  // view laid out right to left, at its left edge.
  void dragsTheDividerAtTheViewsEdge_data() {
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
  }
  void dragsTheDividerAtTheViewsEdge() {
    QFETCH(bool, rightToLeft);
    const std::unique_ptr<QAbstractItemView> view = PlainView(true);
    view->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    Install(*view);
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
    // Just inside the edge the section is drawn to; the pointer ends 100 px into the view.
    const int from = rightToLeft ? 1 : edge - 2;
    const int to = rightToLeft ? 101 : edge - 102;
    const int y = heading->height() / 2;
    QTest::mousePress(heading, Qt::LeftButton, {}, QPoint(from, y));
    for (int step = 1; step <= std::abs(to - from); ++step) {
      const int x = from + (to > from ? step : -step);
      QMouseEvent move(QEvent::MouseMove, QPointF(x, y), heading->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(heading, &move);
    }
    QTest::mouseRelease(heading, Qt::LeftButton, {}, QPoint(to, y));
    // The section ends where the pointer let go of it.
    QCOMPARE(header->sectionSize(0), 150);
    QCOMPARE(header->sectionSize(1), (rightToLeft ? edge - to : to) - 150);
  }
};

VS_TEST(ListHeadingTest)
#include "ListHeading_test.moc"
