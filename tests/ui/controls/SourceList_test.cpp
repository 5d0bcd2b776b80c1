#include <QTest>

#include "SourceListTestSupport.h"
#include "TestRegistry.h"

using namespace SourceListTest;

namespace {
const QString kLive = QStringLiteral("LIVE");
const QString kResources = QStringLiteral("RESOURCES");
const QString kTriggers = QStringLiteral("TRIGGERS");

void CheckError(const SourceList& list, qint64 code, const QString& message) {
  QCOMPARE(list.ErrorCode(), code);
  QCOMPARE(list.ErrorMessage(), message);
}

// Every visible row maps to an item and back.
void CheckRowsRoundTrip(SourceList& list) {
  for (qint64 row = 0; row < list.RowCount(); ++row) {
    const SourceListItemPtr item = list.ItemAtRowNumber(row);
    QVERIFY(item);
    QCOMPARE(list.RowText(row), item->Name);
    QCOMPARE(list.RowNumberOfItem(item), row);
  }
}
}  // namespace

class SourceListModelTest : public QObject {
  Q_OBJECT
 private slots:
  void appendSection() {
    SourceList list;
    list.AppendSection(kLive, true, true);
    list.AppendSection(kResources, false, true);
    QCOMPARE(Rows(list), QStringList({kLive, kResources}));
    QCOMPARE(list.LastItemIndex(), qint64(1));
    CheckError(list, 0, QString());
    const SourceListItemPtr section = list.GetSection(QStringLiteral("resources"));
    QVERIFY(section && section->Section && section->Expanded() && !section->Collapsible);
    QCOMPARE(section->Level, qint64(0));
    QCOMPARE(section->Parent()->Name, QStringLiteral("root"));

    list.AppendSection(QString(), true, true);
    CheckError(list, 3, QStringLiteral("Section names cannot be nil."));
    list.AppendSection(QStringLiteral("live"), true, true);
    CheckError(list, 1, QStringLiteral("Section names must be unique within a source list."));
    QCOMPARE(list.RowCount(), qint64(2));
    QCOMPARE(list.SectionCount(), qint64(2));
    QCOMPARE(list.LastItemIndex(), qint64(1));
  }

  void appendItemByPathFailures_data() {
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<QString>("section");
    QTest::addColumn<qint64>("level1");
    QTest::addColumn<qint64>("level2");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("message");
    const QString l1 = QStringLiteral("Invalid Level1Index parameter.");
    QTest::newRow("no item, no section") << false << "x" << true << "NONE" << qint64(-1) << qint64(-1) << qint64(5)
                                         << "Unable to append the passed item as item = nil.";
    QTest::newRow("empty name, no icon") << true << "" << false << "LIVE" << qint64(-1) << qint64(-1) << qint64(8)
                                         << "Invalid item name.";
    QTest::newRow("no icon") << true << "x" << false << "LIVE" << qint64(-1) << qint64(-1) << qint64(9)
                             << "You must specify an icon for this item.";
    QTest::newRow("no section") << true << "x" << true << "Timers" << qint64(-1) << qint64(-1) << qint64(4)
                                << "Unable to append the passed item to the section named \"Timers\" as this section "
                                   "does not exist in the source list.";
    QTest::newRow("level1 -2") << true << "x" << true << "LIVE" << qint64(-2) << qint64(-1) << qint64(7) << l1;
    QTest::newRow("level1 past end") << true << "x" << true << "LIVE" << qint64(2) << qint64(-1) << qint64(7) << l1;
    QTest::newRow("level1 -1 with level2")
        << true << "x" << true << "LIVE" << qint64(-1) << qint64(0) << qint64(7) << l1;
    QTest::newRow("level2 past end") << true << "x" << true << "RESOURCES" << qint64(0) << qint64(5) << qint64(7)
                                     << "Invalid Level2Index parameter.";
  }

  void appendItemByPathFailures() {
    QFETCH(bool, withItem);
    QFETCH(QString, name);
    QFETCH(bool, withIcon);
    QFETCH(QString, section);
    QFETCH(qint64, level1);
    QFETCH(qint64, level2);
    QFETCH(qint64, code);
    QFETCH(QString, message);
    SourceList list;
    BuildShowTree(list);
    list.AppendSection(QStringLiteral("EMPTY"), true, true);
    const QStringList rowsBefore = Rows(list);
    const qint64 lastIndex = list.LastItemIndex();
    SourceListItemPtr item;
    if (withItem) {
      item = Item(name);
      if (!withIcon) item->Icon = QPixmap();
    }
    list.AppendItem(item, section, level1, level2);
    CheckError(list, code, message);
    QCOMPARE(Rows(list), rowsBefore);
    QCOMPARE(list.LastItemIndex(), lastIndex);
    if (item) QVERIFY(!item->Parent());
  }

  void appendItemByPathLevels() {
    SourceList list;
    BuildShowTree(list);
    // Level 1 keeps the children the item carries.
    const SourceListItemPtr carried = Item(QStringLiteral("Carried"));
    carried->AppendChild(Item(QStringLiteral("kept")));
    list.AppendItem(carried, kLive, -1, -1);
    QCOMPARE(carried->Level, qint64(1));
    QVERIFY(carried->Collapsible);
    QCOMPARE(carried->Children().size(), 1);
    QCOMPARE(list.LastItemIndex(), qint64(2));

    const SourceListItemPtr second = Item(QStringLiteral("Second"));
    second->AppendChild(Item(QStringLiteral("dropped")));
    list.AppendItem(second, kResources, 0, -1);
    QCOMPARE(second->Level, qint64(2));
    QVERIFY(second->Collapsible);
    QVERIFY(second->Children().isEmpty());
    QCOMPARE(second->Parent()->Name, QStringLiteral("Cues"));
    QCOMPARE(list.LastItemIndex(), qint64(2));

    const SourceListItemPtr third = Item(QStringLiteral("Third"));
    list.AppendItem(third, kResources, 0, 1);
    QCOMPARE(third->Level, qint64(3));
    QVERIFY(!third->Collapsible);
    QCOMPARE(third->Parent()->Name, QStringLiteral("B"));
    CheckError(list, 0, QString());
    // B is collapsed: the tree has the item, the rows do not.
    QCOMPARE(list.RowNumberOfItem(third), qint64(-1));
    QCOMPARE(Rows(list), QStringList({"LIVE", "Stage", "Playbacks", "Carried", "RESOURCES", "Cues", "A", "B", "Second",
                                      "Groups", "TRIGGERS"}));
    CheckRowsRoundTrip(list);
  }

  void appendByParentAndSortedLeaveRows() {
    SourceList list;
    BuildShowTree(list);
    const SourceListItemPtr live = list.GetSection(kLive);
    const QStringList rowsBefore = Rows(list);
    const SourceListItemPtr extra = Item(QStringLiteral("Extra"));
    list.AppendItem(extra, live);
    QCOMPARE(extra->Level, qint64(1));
    QVERIFY(extra->Collapsible);
    QCOMPARE(list.LastItemIndex(), qint64(2));
    QCOMPARE(Rows(list), rowsBefore);
    list.Rebuild();
    QCOMPARE(list.RowText(3), QStringLiteral("Extra"));

    list.AppendItem(Item(QStringLiteral("Cue list")), live);
    const SourceListItemPtr cueList = live->Children().last();
    for (const char* name : {"Cue 10", "Cue 2", "Cue 1", "cue 2"}) {
      list.AppendItemSorted(Item(QString::fromLatin1(name)), cueList);
    }
    QCOMPARE(Names(cueList), QStringList({"Cue 1", "Cue 2", "cue 2", "Cue 10"}));
    QCOMPARE(cueList->Children().at(1)->Level, qint64(2));
    QCOMPARE(list.LastItemIndex(), qint64(3));
  }

  void lookups() {
    SourceList list;
    BuildShowTree(list);
    list.AppendSection(QStringLiteral("Cues"), true, true);
    QCOMPARE(list.ChildWithParent(QStringLiteral("cues"), QString()), list.GetSection(QStringLiteral("Cues")));
    QCOMPARE(list.ChildWithParent(QStringLiteral("A"), QStringLiteral("cues"))->Level, qint64(2));
    QVERIFY(list.SectionWithNameExists(QStringLiteral("live")));
    QVERIFY(!list.GetSection(QStringLiteral("Nowhere")));
    CheckError(list, 4, QStringLiteral("There is no section named \"Nowhere\"."));
    SourceList empty;
    QVERIFY(!empty.SectionWithNameExists(QStringLiteral("live")));
    QCOMPARE(empty.SectionCount(), qint64(0));
  }

  void clearLeavesNothing() {
    SourceList list;
    list.Clear();
    QCOMPARE(list.RowCount(), qint64(0));
    CheckError(list, 0, QString());
    BuildShowTree(list);
    list.GetSection(QStringLiteral("none"));
    list.Clear();
    QCOMPARE(list.RowCount(), qint64(0));
    QCOMPARE(list.SectionCount(), qint64(0));
    CheckError(list, 0, QString());
  }

  void rowsFollowTheTree() {
    SourceList list;
    BuildShowTree(list);
    QCOMPARE(Rows(list),
             QStringList({"LIVE", "Stage", "Playbacks", "RESOURCES", "Cues", "A", "B", "Groups", "TRIGGERS"}));
    CheckRowsRoundTrip(list);
    const SourceListItemPtr timers = list.ChildWithParent(QStringLiteral("Timers"), kTriggers);
    QCOMPARE(list.RowNumberOfItem(timers), qint64(-1));
    CheckError(list, 0, QString());
    QVERIFY(!list.ItemAtRowNumber(9));
    CheckError(list, 0, QString());
    for (qint64 row : {qint64(10), qint64(-1)}) {
      QVERIFY(!list.ItemAtRowNumber(row));
      CheckError(list, 2, QStringLiteral("ItemAtRowNumber: invalid row number"));
    }
    QCOMPARE(list.RowNumberOfItem(nullptr), qint64(-1));
    CheckError(list, 2, QStringLiteral("RowNumberOfItem: item = nil."));
  }

  void rowsStopAtTheThirdLevel() {
    SourceList list;
    list.AppendSection(kLive, true, true);
    const SourceListItemPtr live = list.GetSection(kLive);
    SourceListItemPtr parent = live;
    for (const char* name : {"one", "two", "three", "four"}) {
      const SourceListItemPtr item = Item(QString::fromLatin1(name));
      list.AppendItem(item, parent);
      item->setExpanded(true);
      parent = item;
    }
    list.Rebuild();
    QCOMPARE(Rows(list), QStringList({"LIVE", "one", "two", "three"}));
    QCOMPARE(list.RowNumberOfItem(parent), qint64(-1));
    CheckRowsRoundTrip(list);
  }

  void hiddenAndExpandedWithoutChildren() {
    SourceList list;
    BuildShowTree(list);
    // An expanded item without children adds nothing; a collapsed one hides all below it.
    list.ExpandItemAtIndex(false, kLive, 0, -1);
    QCOMPARE(list.RowCount(), qint64(9));
    list.ExpandItemAtIndex(true, kResources, 0, -1);
    list.AppendItem(Item(QStringLiteral("A1")), kResources, 0, 0);
    QCOMPARE(list.RowText(6), QStringLiteral("A1"));
    list.CollapseItemAtIndex(false, kResources, 0, -1);
    QCOMPARE(Rows(list), QStringList({"LIVE", "Stage", "Playbacks", "RESOURCES", "Cues", "Groups", "TRIGGERS"}));
  }

  void collapseExpandByIndexFailures_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<qint64>("level1");
    QTest::addColumn<qint64>("level2");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no section") << "Nowhere" << qint64(0) << qint64(-1) << qint64(4)
                                << "There is no section named \"Nowhere\" in the source list.";
    QTest::newRow("level1 -1") << "RESOURCES" << qint64(-1) << qint64(-1) << qint64(10) << "Invalid Level1Index.";
    QTest::newRow("level1 -1 with level2")
        << "RESOURCES" << qint64(-1) << qint64(0) << qint64(10) << "Invalid Level1Index.";
    QTest::newRow("level1 past end") << "RESOURCES" << qint64(2) << qint64(-1) << qint64(10) << "Invalid Level1Index.";
    QTest::newRow("level2 past end") << "RESOURCES" << qint64(0) << qint64(2) << qint64(10) << "Invalid Level1Index.";
  }

  void collapseExpandByIndexFailures() {
    QFETCH(QString, section);
    QFETCH(qint64, level1);
    QFETCH(qint64, level2);
    QFETCH(qint64, code);
    QFETCH(QString, message);
    SourceList list;
    BuildShowTree(list);
    const QStringList rows = Rows(list);
    list.CollapseItemAtIndex(false, section, level1, level2);
    CheckError(list, code, message);
    list.ExpandItemAtIndex(true, section, level1, level2);
    CheckError(list, code, message);
    QCOMPARE(Rows(list), rows);
  }

  void collapseExpandByIndex() {
    SourceList list;
    BuildShowTree(list);
    list.AppendItem(Item(QStringLiteral("A1")), kResources, 0, 0);
    const SourceListItemPtr a = list.ChildWithParent(QStringLiteral("A"), QStringLiteral("Cues"));
    a->setExpanded(true);
    list.Rebuild();
    QSignalSpy collapsed(&list, &SourceList::CollapsedItem);
    QSignalSpy expanded(&list, &SourceList::ExpandedItem);
    list.CollapseItemAtIndex(false, kResources, 0, -1);
    QCOMPARE(Rows(list), QStringList({"LIVE", "Stage", "Playbacks", "RESOURCES", "Cues", "Groups", "TRIGGERS"}));
    list.ExpandItemAtIndex(false, kResources, 0, -1);
    // The deeper node kept its expanded state while hidden.
    QCOMPARE(list.RowText(6), QStringLiteral("A1"));
    QCOMPARE(collapsed.count() + expanded.count(), 0);

    list.CollapseItemAtIndex(true, kResources, 0, -1);
    QVERIFY(!a->Expanded());
    list.ExpandItemAtIndex(false, kResources, 0, -1);
    QCOMPARE(list.RowText(6), QStringLiteral("B"));
    list.CollapseItemAtIndex(false, kResources, 0, -1);
    list.ExpandItemAtIndex(true, kResources, 0, -1);
    QVERIFY(a->Expanded());
    QCOMPARE(list.RowText(6), QStringLiteral("A1"));
    CheckError(list, 0, QString());

    // A level-3 item cannot collapse: collapsing it turns its flag true.
    list.AppendItem(Item(QStringLiteral("level3")), kResources, 0, 0);
    QCOMPARE(a->Children().last()->Level, qint64(3));
    const SourceListItemPtr level3 = a->Children().last();
    QVERIFY(!level3->Expanded());
    level3->setExpanded(false);
    QVERIFY(level3->Expanded());
  }

  void collapseSectionAndRows() {
    SourceList list;
    BuildShowTree(list);
    list.AppendSection(QStringLiteral("FIXED"), false, true);
    QSignalSpy collapsed(&list, &SourceList::CollapsedItem);
    QSignalSpy expanded(&list, &SourceList::ExpandedItem);
    list.CollapseSection(QStringLiteral("fixed"));
    CheckError(list, 6, QStringLiteral("Section \"fixed\" is not collapsible."));
    list.CollapseSection(QStringLiteral("gone"));
    CheckError(list, 4,
               QStringLiteral("Unable to collapse section \"gone\" as there is no section with this name "
                              "in the source list."));
    list.ExpandSection(QStringLiteral("gone"));
    CheckError(list, 4,
               QStringLiteral("Unable to expand section \"gone\" as there is no section with this name in "
                              "the source list."));
    QCOMPARE(collapsed.count() + expanded.count(), 0);

    const qint64 fixedRow = list.RowCount() - 1;
    list.CollapseItemAtRow(fixedRow);
    CheckError(list, 0, QString());
    QCOMPARE(collapsed.count(), 1);
    QCOMPARE(Arg(collapsed)->Name, QStringLiteral("FIXED"));
    QVERIFY(list.GetSection(QStringLiteral("FIXED"))->Expanded());

    list.ExpandSection(kLive);
    QCOMPARE(expanded.count(), 1);
    QCOMPARE(Arg(expanded)->Name, kLive);

    list.CollapseItemAtRow(-1);
    QCOMPARE(collapsed.count(), 2);
    QVERIFY(!Arg(collapsed, 1));
    CheckError(list, 0, QString());

    list.CollapseSection(kLive);
    QCOMPARE(list.RowText(1), kResources);
    QCOMPARE(collapsed.count(), 3);
    list.ExpandItemAtRow(0);
    QCOMPARE(list.RowText(1), QStringLiteral("Stage"));
    QCOMPARE(expanded.count(), 2);
  }

  void expandItemInCollapsedSection() {
    SourceList list;
    BuildShowTree(list);
    const SourceListItemPtr timers = list.ChildWithParent(QStringLiteral("Timers"), kTriggers);
    list.AppendItem(Item(QStringLiteral("Clock")), timers);
    QSignalSpy expanded(&list, &SourceList::ExpandedItem);
    list.ExpandItem(timers);
    QVERIFY(timers->Expanded());
    QCOMPARE(list.RowCount(), qint64(9));
    QCOMPARE(expanded.count(), 1);
    QCOMPARE(Arg(expanded), timers);
    list.ExpandSection(kTriggers);
    QCOMPARE(Rows(list).mid(8), QStringList({"TRIGGERS", "Timers", "Clock"}));
    list.ExpandItem(nullptr);
    QCOMPARE(expanded.count(), 3);
    QVERIFY(!Arg(expanded, 2));
  }

  void insertSections() {
    SourceList list;
    BuildShowTree(list);
    list.InsertEmptySection(QStringLiteral("live"), 0, true);
    CheckError(list, 1, QStringLiteral("Section names must be unique within a source list."));
    for (qint64 index : {qint64(4), qint64(-1)}) {
      list.InsertEmptySection(QStringLiteral("NEW"), index, true);
      CheckError(list, 10, QStringLiteral("Cannot insert section as specified index is invalid."));
    }
    list.InsertEmptySection(QString(), 0, true);
    CheckError(list, 3, QStringLiteral("Section names cannot be nil."));
    QCOMPARE(list.SectionCount(), qint64(3));

    list.InsertEmptySection(QStringLiteral("MIDDLE"), 2, false);
    CheckError(list, 0, QString());
    QCOMPARE(list.LastItemIndex(), qint64(2));
    QCOMPARE(list.RowText(8), QStringLiteral("MIDDLE"));
    QCOMPARE(list.RowText(9), kTriggers);
    QCOMPARE(list.RowCount(), qint64(10));
    list.InsertEmptySection(QStringLiteral("LAST"), 4, true);
    QCOMPARE(list.RowText(10), QStringLiteral("LAST"));

    const SourceListItemPtr prepared = std::make_shared<SourceListItem>();
    prepared->Name = QStringLiteral("PREPARED");
    prepared->Collapsible = true;
    prepared->setExpanded(true);
    prepared->AppendChild(Item(QStringLiteral("inside")));
    list.InsertSection(prepared, 0);
    QCOMPARE(list.LastItemIndex(), qint64(0));
    QVERIFY(prepared->Section);
    QCOMPARE(Rows(list).mid(0, 3), QStringList({"PREPARED", "inside", "LIVE"}));
    CheckRowsRoundTrip(list);
    list.InsertSection(nullptr, 0);
    CheckError(list, 3, QStringLiteral("Section names cannot be nil."));
  }

  void insertItemFailures_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("level1");
    QTest::addColumn<qint64>("level2");
    QTest::addColumn<qint64>("level3");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("section before item") << "Nowhere" << false << "" << qint64(0) << qint64(-1) << qint64(-1)
                                         << qint64(4)
                                         << "Unable to insert item as the section named \"Nowhere\" does not exist "
                                            "in the source list.";
    QTest::newRow("no item") << "LIVE" << false << "" << qint64(0) << qint64(-1) << qint64(-1) << qint64(5)
                             << "Unable to insert the passed item as item = nil.";
    QTest::newRow("empty name") << "LIVE" << true << "" << qint64(0) << qint64(-1) << qint64(-1) << qint64(8)
                                << "Unable to insert item as it's name is invalid";
    QTest::newRow("level1 position") << "LIVE" << true << "x" << qint64(3) << qint64(-1) << qint64(-1) << qint64(10)
                                     << "Unable to insert item as Level1Index is invalid.";
    QTest::newRow("level2 parent") << "LIVE" << true << "x" << qint64(2) << qint64(0) << qint64(-1) << qint64(7)
                                   << "Invalid Level1Index.";
    QTest::newRow("level2 position") << "RESOURCES" << true << "x" << qint64(0) << qint64(3) << qint64(-1) << qint64(10)
                                     << "Unable to insert item as Level2Index is invalid.";
    QTest::newRow("level3 parent") << "RESOURCES" << true << "x" << qint64(0) << qint64(5) << qint64(0) << qint64(11)
                                   << "There is no item at the specified Level2Index.";
    QTest::newRow("level3 position") << "RESOURCES" << true << "x" << qint64(0) << qint64(1) << qint64(1) << qint64(10)
                                     << "Unable to insert item as Level3Index is invalid.";
  }

  void insertItemFailures() {
    QFETCH(QString, section);
    QFETCH(bool, withItem);
    QFETCH(QString, name);
    QFETCH(qint64, level1);
    QFETCH(qint64, level2);
    QFETCH(qint64, level3);
    QFETCH(qint64, code);
    QFETCH(QString, message);
    SourceList list;
    BuildShowTree(list);
    const QStringList rows = Rows(list);
    list.InsertItem(withItem ? Item(name) : nullptr, section, level1, level2, level3);
    CheckError(list, code, message);
    QCOMPARE(Rows(list), rows);
    QCOMPARE(list.SectionCount(), qint64(3));
    CheckError(list, 0, QString());
  }

  void insertItems() {
    SourceList list;
    BuildShowTree(list);
    const qint64 lastIndex = list.LastItemIndex();
    const SourceListItemPtr first = Item(QStringLiteral("First"));
    list.InsertItem(first, kLive, 0, -1, -1);
    QCOMPARE(first->Level, qint64(1));
    QCOMPARE(list.RowText(1), QStringLiteral("First"));
    const SourceListItemPtr deep = Item(QStringLiteral("Deep"));
    list.InsertItem(deep, kResources, 0, 1, 0);
    QCOMPARE(deep->Level, qint64(3));
    QCOMPARE(deep->Parent()->Name, QStringLiteral("B"));
    const SourceListItemPtr between = Item(QStringLiteral("Between"));
    list.InsertItem(between, kResources, 0, 1, -1);
    QCOMPARE(Names(list.ChildWithParent(QStringLiteral("Cues"), kResources)), QStringList({"A", "Between", "B"}));
    QCOMPARE(list.LastItemIndex(), lastIndex);
    CheckRowsRoundTrip(list);
  }

  void removeItems() {
    SourceList empty;
    empty.RemoveItem(Item(QStringLiteral("x")));
    CheckError(empty, 13, QStringLiteral("Unable to remove item as the source list is empty."));

    SourceList list;
    BuildShowTree(list);
    list.RemoveItem(nullptr);
    CheckError(list, 5, QStringLiteral("Unable to remove item from source list as item = nil."));
    list.RemoveItem(list.GetSection(kLive)->Parent());
    CheckError(list, 12, QStringLiteral("You cannot remove the root item."));

    const SourceListItemPtr b = list.ChildWithParent(QStringLiteral("B"), QStringLiteral("Cues"));
    const QStringList rows = Rows(list);
    list.RemoveItem(b);
    CheckError(list, 0, QString());
    QCOMPARE(Names(list.ChildWithParent(QStringLiteral("Cues"), kResources)), QStringList({"A"}));
    QCOMPARE(Rows(list), rows);
    list.Rebuild();
    QVERIFY(!Rows(list).contains(QStringLiteral("B")));
    list.RemoveItem(b);
    CheckError(list, 14, QStringLiteral("Unable to remove item as it is not present in the source list."));
  }

  void removeByPathAndSection_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<qint64>("level1");
    QTest::addColumn<qint64>("level2");
    QTest::addColumn<qint64>("level3");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");
    const QStringList unchanged({"LIVE", "Stage", "Playbacks", "RESOURCES", "Cues", "A", "B", "Groups", "TRIGGERS"});
    QTest::newRow("level 1, level 3 ignored")
        << "LIVE" << qint64(0) << qint64(-1) << qint64(7) << qint64(0) << ""
        << QStringList({"LIVE", "Playbacks", "RESOURCES", "Cues", "A", "B", "Groups", "TRIGGERS"});
    QTest::newRow("level 2") << "RESOURCES" << qint64(0) << qint64(1) << qint64(-1) << qint64(0) << ""
                             << QStringList(
                                    {"LIVE", "Stage", "Playbacks", "RESOURCES", "Cues", "A", "Groups", "TRIGGERS"});
    QTest::newRow("no section") << "Nowhere" << qint64(0) << qint64(-1) << qint64(-1) << qint64(4)
                                << "Unable to remove item as the section named \"Nowhere\" does not exist in the "
                                   "source list."
                                << unchanged;
    QTest::newRow("no level1 item") << "LIVE" << qint64(2) << qint64(-1) << qint64(-1) << qint64(11)
                                    << "There is no item at the specified Level1Index." << unchanged;
    QTest::newRow("bad level1 above") << "LIVE" << qint64(-1) << qint64(0) << qint64(-1) << qint64(7)
                                      << "Invalid Level1Index." << unchanged;
    QTest::newRow("no level2 item") << "RESOURCES" << qint64(0) << qint64(2) << qint64(-1) << qint64(11)
                                    << "There is no item at the specified Level2Index." << unchanged;
    QTest::newRow("no level3 item") << "RESOURCES" << qint64(0) << qint64(0) << qint64(0) << qint64(11)
                                    << "There is no item at the specified Level3Index." << unchanged;
  }

  void removeByPathAndSection() {
    QFETCH(QString, section);
    QFETCH(qint64, level1);
    QFETCH(qint64, level2);
    QFETCH(qint64, level3);
    QFETCH(qint64, code);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    SourceList list;
    BuildShowTree(list);
    list.RemoveItem(section, level1, level2, level3);
    CheckError(list, code, message);
    QCOMPARE(Rows(list), rows);
  }

  void removeSection() {
    SourceList list;
    BuildShowTree(list);
    list.RemoveSection(QStringLiteral("resources"));
    CheckError(list, 0, QString());
    QCOMPARE(Rows(list), QStringList({"LIVE", "Stage", "Playbacks", "TRIGGERS"}));
    list.RemoveSection(QStringLiteral("resources"));
    CheckError(list, 4,
               QStringLiteral("Cannot remove section named \"resources\" as it does not exist in the source "
                              "list."));
  }

  void selectItemsAndRows() {
    SourceList list;
    BuildShowTree(list);
    QSignalSpy selected(&list, &SourceList::SelectedItemChanged);
    QSignalSpy expanded(&list, &SourceList::ExpandedItem);
    QVERIFY(!list.SelectedItem());
    QVERIFY(!list.SelectRow(3));
    QVERIFY(!list.SelectRow(42));
    CheckError(list, 2, QStringLiteral("ItemAtRowNumber: invalid row number"));
    QVERIFY(!list.SelectItem(list.GetSection(kLive)));
    QVERIFY(!list.SelectItem(nullptr));
    QCOMPARE(selected.count(), 0);
    QCOMPARE(list.ListIndex(), qint64(-1));

    const SourceListItemPtr timers = list.ChildWithParent(QStringLiteral("Timers"), kTriggers);
    QVERIFY(list.SelectItem(timers));
    QVERIFY(expanded.count() >= 1);
    QCOMPARE(Arg(expanded)->Name, kTriggers);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(Arg(selected), timers);
    QCOMPARE(list.ListIndex(), qint64(9));
    QCOMPARE(list.SelectedItem(), timers);

    QVERIFY(list.SelectRow(5));
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("A"));
    QVERIFY(list.SelectRow(5));
    QCOMPARE(selected.count(), 3);
    list.Rebuild();
    QVERIFY(!list.SelectedItem());
  }
};

VS_TEST(SourceListModelTest)
#include "SourceList_test.moc"
