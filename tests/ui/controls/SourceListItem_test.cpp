#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

#include "SourceListTestSupport.h"
#include "TestRegistry.h"

using namespace SourceListTest;

namespace {
SourceListItemPtr ListNode(const QString& name, qint64 badge = 0) {
  auto item = std::make_shared<SourceListItem>();
  item->Name = name;
  item->BadgeCount = badge;
  return item;
}

// Links child below parent the way the list does.
SourceListItemPtr Under(const SourceListItemPtr& parent, const SourceListItemPtr& child) {
  child->setParent(parent);
  child->Level = parent->Level + 1;
  parent->AppendChild(child);
  return child;
}

qint64 TextWidthPlus15(qint64 value) {
  return QFontMetrics(QGuiApplication::font()).horizontalAdvance(QString::number(value)) + 15;
}
}  // namespace

class SourceListItemTest : public QObject {
  Q_OBJECT
 private slots:
  void newItemStartsWithItsDefaults() {
    SourceListItem item;
    QVERIFY(!item.Expanded());
    QCOMPARE(item.NumberOfChildren(), qint64(0));
    QCOMPARE(item.TotalBadgeCount(), qint64(0));
    QCOMPARE(item.BadgeWidth(), qint64(0));
    QCOMPARE(item.BadgeColor(), QColor(153, 170, 197));
    QVERIFY(item.ShowBadge);
    QVERIFY(item.ButtonActive);
    QVERIFY(item.AllowChildDragReordering);
    QVERIFY(!item.Collapsible);
    QVERIFY(!item.EjectButton());
    QVERIFY(!item.Parent());
    QCOMPARE(item.IndexInParent(), qint64(-1));
  }

  void expandedFollowsCollapsible_data() {
    QTest::addColumn<bool>("collapsible");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("read");
    QTest::newRow("fixed, false") << false << false << true;
    QTest::newRow("fixed, true") << false << true << true;
    QTest::newRow("collapsible, false") << true << false << false;
    QTest::newRow("collapsible, true") << true << true << true;
  }

  void expandedFollowsCollapsible() {
    QFETCH(bool, collapsible);
    QFETCH(bool, written);
    QFETCH(bool, read);
    SourceListItem item;
    item.Collapsible = collapsible;
    item.setExpanded(!written);
    item.setExpanded(written);
    QCOMPARE(item.Expanded(), read);
  }

  void badgeColourTreatsOpaqueBlackAsUnset() {
    SourceListItem item;
    item.setBadgeColor(QColor(10, 20, 30));
    QCOMPARE(item.BadgeColor(), QColor(10, 20, 30));
    item.setBadgeColor(QColor(0, 0, 0));
    QCOMPARE(item.BadgeColor(), QColor(0x99, 0xAA, 0xC5));
    item.setBadgeColor(QColor(0, 0, 0, 128));
    QCOMPARE(item.BadgeColor(), QColor(0, 0, 0, 128));
  }

  void badgeTotalsAndWidth() {
    const SourceListItemPtr item = ListNode(QStringLiteral("Cues"), 2);
    item->Collapsible = true;
    Under(item, ListNode(QStringLiteral("A"), 3));
    Under(item, ListNode(QStringLiteral("B"), 4));
    QCOMPARE(item->TotalBadgeCount(), qint64(9));
    QCOMPARE(item->BadgeWidth(), TextWidthPlus15(9));
    item->setExpanded(true);
    QCOMPARE(item->BadgeWidth(), TextWidthPlus15(2));
    item->BadgeCount = 0;
    QCOMPARE(item->BadgeWidth(), qint64(0));
    item->setExpanded(false);
    QCOMPARE(item->BadgeWidth(), TextWidthPlus15(7));
  }

  void numberOfChildrenCountsEveryDepth() {
    const SourceListItemPtr item = ListNode(QStringLiteral("top"));
    const SourceListItemPtr first = Under(item, ListNode(QStringLiteral("first")));
    Under(item, ListNode(QStringLiteral("second")));
    for (const char* name : {"x", "y", "z"}) Under(first, ListNode(QString::fromLatin1(name)));
    QCOMPARE(item->NumberOfChildren(), qint64(5));
    QCOMPARE(first->NumberOfChildren(), qint64(3));
  }

  void badgePicturesByIdentity() {
    SourceListItem item;
    const QPixmap first = Solid(8, 8, Qt::red);
    const QPixmap second = Solid(8, 8, Qt::red);
    QVERIFY(item.BadgeAdd(first, false));
    QVERIFY(!item.BadgeAdd(first, false));
    QCOMPARE(item.BadgeList.size(), 1);
    // Equal content, other picture: a badge of its own, put first.
    QVERIFY(item.BadgeAdd(second, true));
    QCOMPARE(item.BadgeList.at(0).cacheKey(), second.cacheKey());
    QCOMPARE(item.BadgeList.at(1).cacheKey(), first.cacheKey());
    QVERIFY(item.BadgeRemove(first));
    QVERIFY(!item.BadgeRemove(first));
    QCOMPARE(item.BadgeList.size(), 1);
    QCOMPARE(item.BadgeList.at(0).cacheKey(), second.cacheKey());
  }

  void childWithParentSearchesPreOrder() {
    const SourceListItemPtr root = ListNode(QStringLiteral("root"));
    const SourceListItemPtr section = Under(root, ListNode(QStringLiteral("LIVE")));
    const SourceListItemPtr mainSection = Under(root, ListNode(QStringLiteral("Main")));
    const SourceListItemPtr cues = Under(section, ListNode(QStringLiteral("Cues")));
    const SourceListItemPtr deep = Under(cues, ListNode(QStringLiteral("Main")));
    const SourceListItemPtr shallow = Under(section, ListNode(QStringLiteral("main")));
    QCOMPARE(root->ChildWithParent(QStringLiteral("Main"), QString()), mainSection);
    QCOMPARE(section->ChildWithParent(QStringLiteral("MAIN"), QString()), shallow);
    QCOMPARE(root->ChildWithParent(QStringLiteral("Main"), QStringLiteral("cUES")), deep);
    QCOMPARE(root->ChildWithParent(QStringLiteral("Main"), QStringLiteral("Groups")), SourceListItemPtr());
    QCOMPARE(cues->ChildWithName(QStringLiteral("none")), SourceListItemPtr());
  }

  void expandAndCollapseChildrenReachEveryDepth() {
    const SourceListItemPtr top = ListNode(QStringLiteral("top"));
    const SourceListItemPtr middle = Under(top, ListNode(QStringLiteral("middle")));
    const SourceListItemPtr bottom = Under(middle, ListNode(QStringLiteral("bottom")));
    const SourceListItemPtr fixed = Under(middle, ListNode(QStringLiteral("fixed")));
    middle->Collapsible = bottom->Collapsible = true;
    top->ExpandChildren();
    QVERIFY(middle->Expanded() && bottom->Expanded() && fixed->Expanded());
    QVERIFY(!top->Expanded());
    top->CollapseChildren();
    QVERIFY(!middle->Expanded() && !bottom->Expanded());
    QVERIFY(fixed->Expanded());
  }

  void removeChildAndPosition() {
    const SourceListItemPtr root = ListNode(QStringLiteral("root"));
    const SourceListItemPtr section = Under(root, ListNode(QStringLiteral("S")));
    const SourceListItemPtr a = Under(section, ListNode(QStringLiteral("a")));
    const SourceListItemPtr b = Under(section, ListNode(QStringLiteral("b")));
    const SourceListItemPtr deep = Under(b, ListNode(QStringLiteral("deep")));
    QCOMPARE(b->IndexInParent(), qint64(1));
    QCOMPARE(root->RemoveChild(deep), qint64(0));
    QVERIFY(b->Children().isEmpty());
    // A detached item keeps its stale parent, which no longer lists it.
    QCOMPARE(deep->Parent(), b);
    QCOMPARE(deep->IndexInParent(), qint64(-1));
    QCOMPARE(root->RemoveChild(deep), qint64(14));
    QCOMPARE(a->RemoveChild(deep), qint64(13));
    QCOMPARE(root->RemoveChild(nullptr), qint64(5));
    QCOMPARE(root->IndexInParent(), qint64(-1));
  }

  void mySectionClimbsLevelParents() {
    const SourceListItemPtr root = ListNode(QStringLiteral("root"));
    const SourceListItemPtr section = Under(root, ListNode(QStringLiteral("S")));
    section->Section = true;
    section->Level = 0;
    const SourceListItemPtr one = Under(section, ListNode(QStringLiteral("1")));
    const SourceListItemPtr two = Under(one, ListNode(QStringLiteral("2")));
    const SourceListItemPtr three = Under(two, ListNode(QStringLiteral("3")));
    const SourceListItemPtr four = Under(three, ListNode(QStringLiteral("4")));
    QCOMPARE(one->MySection(), section);
    QCOMPARE(three->MySection(), section);
    QCOMPARE(four->MySection(), SourceListItemPtr());
    QCOMPARE(section->MySection(), SourceListItemPtr());
    QCOMPARE(ListNode(QStringLiteral("loose"))->MySection(), SourceListItemPtr());
  }

  void parentIsNoOwner() {
    SourceListItemPtr child = ListNode(QStringLiteral("child"));
    {
      const SourceListItemPtr parent = ListNode(QStringLiteral("parent"));
      Under(parent, child);
      QCOMPARE(child->Parent(), parent);
    }
    QVERIFY(!child->Parent());
    QCOMPARE(child->MySection(), SourceListItemPtr());
    QCOMPARE(child->IndexInParent(), qint64(-1));
  }
};

VS_TEST(SourceListItemTest)
#include "SourceListItem_test.moc"
