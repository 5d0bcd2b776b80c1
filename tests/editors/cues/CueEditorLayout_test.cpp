#include <QTest>

#include "CueEditorLayout.h"
#include "TestRegistry.h"

using namespace CueEditorLayout;

class CueEditorLayoutTest : public QObject {
  Q_OBJECT
 private slots:
  // The limits keep the design's least room for the list and the details, or the areas' own
  // minimum when that is larger; with too little room the list keeps its share.
  void limits_data() {
    QTest::addColumn<bool>("tall");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<int>("listMinimum");
    QTest::addColumn<int>("detailMinimum");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::newRow("tall design size") << true << QSize(620, 456) << 80 << 200 << 114 << 258;
    QTest::newRow("tall wide list minimum") << true << QSize(1000, 600) << 150 << 200 << 162 << 638;
    QTest::newRow("tall wide detail minimum") << true << QSize(1000, 600) << 80 << 500 << 114 << 478;
    QTest::newRow("tall too narrow") << true << QSize(300, 456) << 80 << 200 << 114 << 114;
    QTest::newRow("wide design size") << false << QSize(620, 456) << 90 << 60 << 98 << 386;
    QTest::newRow("wide too low") << false << QSize(620, 120) << 90 << 60 << 98 << 98;
  }
  void limits() {
    QFETCH(bool, tall);
    QFETCH(QSize, room);
    QFETCH(int, listMinimum);
    QFETCH(int, detailMinimum);
    const Limits limits = SplitterLimits(tall, room, listMinimum, detailMinimum);
    QTEST(limits.min, "min");
    QTEST(limits.max, "max");
  }

  // The tall layout stands where the list's need and the details' (at least the design's) fit
  // side by side within the margins and the splitter; one pixel less and it does not.
  void tallFits_data() {
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("listNeed");
    QTest::addColumn<int>("detailMinimum");
    QTest::addColumn<bool>("fits");
    // 12 + 360 + 10 + 416 + 12 = 810.
    QTest::newRow("just enough") << 810 << 360 << 416 << true;
    QTest::newRow("one pixel short") << 809 << 360 << 416 << false;
    QTest::newRow("800x600 window") << 590 << 360 << 416 << false;
    // The design's least widths count where the areas need less: 12 + 102 + 350 + 12 = 476.
    QTest::newRow("design least, enough") << 476 << 40 << 100 << true;
    QTest::newRow("design least, short") << 475 << 40 << 100 << false;
  }
  void tallFits() {
    QFETCH(int, room);
    QFETCH(int, listNeed);
    QFETCH(int, detailMinimum);
    QTEST(TallFits(room, listNeed, detailMinimum), "fits");
  }

  // A stored position stands where it was put, else the middle; the limits win over both.
  void position_data() {
    QTest::addColumn<bool>("tall");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");
    const QSize room(1000, 600);
    QTest::newRow("tall middle") << true << room << -1 << 500;
    QTest::newRow("tall stored") << true << room << 400 << 400;
    QTest::newRow("tall stored below the limit") << true << room << 5 << 114;
    QTest::newRow("tall stored beyond the limit") << true << room << 5000 << 638;
    // In the design size the middle lies beyond the upper limit and is pulled back to it.
    QTest::newRow("tall middle of the design size") << true << QSize(620, 456) << -1 << 258;
    QTest::newRow("wide middle") << false << room << 0 << 300;
    QTest::newRow("wide stored") << false << room << 150 << 150;
    QTest::newRow("wide stored beyond the limit") << false << room << 590 << 530;
  }
  void position() {
    QFETCH(bool, tall);
    QFETCH(QSize, room);
    QFETCH(int, stored);
    const Limits limits = SplitterLimits(tall, room, 80, 60);
    QTEST(SplitterPosition(tall, room, stored, limits), "expected");
  }
};
VS_TEST(CueEditorLayoutTest)
#include "CueEditorLayout_test.moc"
