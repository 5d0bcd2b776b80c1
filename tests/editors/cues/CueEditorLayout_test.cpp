#include <QTest>

#include "CueEditorLayout.h"
#include "TestRegistry.h"

using namespace CueEditorLayout;

class CueEditorLayoutTest : public QObject {
  Q_OBJECT
 private slots:
  void tallLayoutOfTheDesignSize() {
    const Places p = Compute(true, 620, 500);
    QCOMPARE(p.splitter, QRect(310, 12, 10, 444));
    QCOMPARE(p.list, QRect(12, 36, 297, 400));
    QCOMPARE(p.newButton.topLeft(), QPoint(12, 435));
    QCOMPARE(p.deleteButton.left(), 37);
    QCOMPARE(p.orientationButton.left(), 62);
    QCOMPARE(p.settingsButton.left(), 87);
    QCOMPARE(p.caption.left(), 112);
    QCOMPARE(p.caption.right() + 1, 309);
    QCOMPARE(p.scrollView, QRect(321, 36, 287, 420));
    QCOMPARE(p.webView, QRect(321, 37, 286, 419));
    QCOMPARE(p.tabs, QPoint(321, 13));
    QCOMPARE(p.minPosition, 114);
    QCOMPARE(p.maxPosition, 258);
  }

  void wideLayoutOfTheDesignSize() {
    const Places p = Compute(false, 620, 500);
    QCOMPARE(p.splitter, QRect(12, 250, 596, 10));
    QCOMPARE(p.list, QRect(12, 36, 596, 191));
    QCOMPARE(p.newButton.top(), 226);
    QCOMPARE(p.caption.right() + 1, 608);
    QCOMPARE(p.tabs, QPoint(12, 262));
    QCOMPARE(p.scrollView, QRect(12, 285, 596, 171));
    QCOMPARE(p.webView, QRect(12, 286, 595, 170));
    QCOMPARE(p.minPosition, 36);
    QCOMPARE(p.maxPosition, 456);
  }

  // Moving the splitter widens one side and narrows the other; the position stays within limits.
  void splitterMoves() {
    const Places wide = Compute(true, 1000, 600);
    const Places moved = WithSplitterAt(wide, true, 400);
    QCOMPARE(moved.splitter.left(), 400);
    QCOMPARE(moved.list.right() + 2, 400);
    QCOMPARE(moved.scrollView.left(), 411);
    QCOMPARE(moved.scrollView.right(), wide.scrollView.right());
    QCOMPARE(moved.tabs.x(), 411);
    QCOMPARE(WithSplitterAt(wide, true, 5).splitter.left(), wide.minPosition);
    QCOMPARE(WithSplitterAt(wide, true, 5000).splitter.left(), wide.maxPosition);
    // In the design size the middle lies beyond the upper limit and is pulled back to it.
    const Places design = Compute(true, 620, 500);
    QCOMPARE(WithSplitterAt(design, true, design.splitter.left()).splitter.left(), 258);

    const Places across = WithSplitterAt(Compute(false, 620, 500), false, 300);
    QCOMPARE(across.splitter.top(), 300);
    QCOMPARE(across.list.bottom() + 1, 277);
    QCOMPARE(across.tabs.y(), 312);
    QCOMPARE(across.scrollView.bottom() + 1, 456);
  }
};
VS_TEST(CueEditorLayoutTest)
#include "CueEditorLayout_test.moc"
