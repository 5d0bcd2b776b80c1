// The simple resource list: rows that carry their records, cells from the host, look-ups by
// record (identity) and by cell text, and a host that cannot fill a cell.
#include <QTest>

#include "TestRegistry.h"
#include "TextResources.h"
#include "lists/ResourceListBox.h"

class SimpleResourceListTest : public QObject {
  Q_OBJECT

 private slots:
  void rowsCarryTheirRecords() {
    ResourceListBox list;
    list.setColumnCount(3);
    auto first = std::make_shared<MacroResource>(1);
    auto twin = std::make_shared<MacroResource>(1);
    first->name = twin->name = "Intro";
    list.AddRow({"", "", ""});
    list.AddRow({"", "", ""});
    list.AddRow({"", "", ""});
    list.SetRowResource(0, first);
    list.SetRowResource(1, twin);
    list.GetCellText = [](const std::shared_ptr<Resource>& res, qint64 column) -> std::optional<QString> {
      if (!res) return QStringLiteral("none");
      if (column == 1) throw std::runtime_error("no text");
      return QStringLiteral("%1 %2").arg(column).arg(static_cast<const MacroResource&>(*res).name);
    };
    for (qint64 row = 0; row < 3; ++row) list.SetCellText(row, 1, "old");
    for (qint64 row = -1; row < 3; ++row) list.RefreshRow(row);
    QCOMPARE(list.CellText(0, 0), QStringLiteral("0 Intro"));
    QCOMPARE(list.CellText(0, 1), QStringLiteral("old"));
    QCOMPARE(list.CellText(0, 2), QStringLiteral("2 Intro"));
    QCOMPARE(list.CellText(2, 0), QStringLiteral("none"));
    // Identity, not equal content.
    QCOMPARE(list.RowWithResource(twin), qint64(1));
    QCOMPARE(list.RowWithResource(std::make_shared<MacroResource>(1)), qint64(-1));
    QCOMPARE(list.RowWithValue("2 INTRO", 2), qint64(0));
    QCOMPARE(list.RowWithValue("2 Outro", 2), qint64(-1));
    first->name = "Changed";
    list.RefreshRowWithResource(first);
    list.RefreshRowWithResource(std::make_shared<MacroResource>(5));
    QCOMPARE(list.CellText(0, 0), QStringLiteral("0 Changed"));
    QVERIFY(!list.SelectedResource());
    list.setSelectedRow(1);
    QCOMPARE(list.SelectedResource(), std::shared_ptr<Resource>(twin));
    list.setSelectedRow(2);
    QVERIFY(!list.SelectedResource());
    // Without a host every cell is emptied.
    list.GetCellText = nullptr;
    list.RefreshRow(0);
    QCOMPARE(list.CellText(0, 2), QString());
  }
};

VS_TEST(SimpleResourceListTest)
#include "SimpleResourceList_test.moc"
