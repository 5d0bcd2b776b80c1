// The variables editor's rows without a window: "/variables.cfg" merged in and written back (read
// back with libconfig), the running show's lists merged in, the sort orders and the scope lists.
#include <QTest>
#include <libconfig.h++>

#include "LibConfig.h"
#include "ShowConfig.h"
#include "TestRegistry.h"
#include "VariablesTable.h"

namespace {
// name:default:nv for each row ("-" for no default), joined with " ".
QString VariablesRowsText(const VariablesTable& table) {
  QStringList rows;
  for (const VariableRow& row : table.rows)
    rows << QStringLiteral("%1:%2:%3")
                .arg(row.name, row.hasDefault ? row.defaultValue : QStringLiteral("-"),
                     row.nonVolatile ? QStringLiteral("nv") : QStringLiteral("v"));
  return rows.join(QLatin1Char(' '));
}
// name=current for each row ("-" for none), with "*" for a row known only live.
QString VariablesLiveText(const VariablesTable& table) {
  QStringList rows;
  for (const VariableRow& row : table.rows)
    rows << QStringLiteral("%1=%2%3%4")
                .arg(row.name, row.hasCurrent ? row.currentValue : QStringLiteral("-"),
                     row.liveOnly ? QStringLiteral("*") : QString(), row.nonVolatile ? QStringLiteral("!") : QString());
  return rows.join(QLatin1Char(' '));
}
std::shared_ptr<ShowConfig> VariablesFileOf(const QByteArray& text) {
  return LibConfig::ParseText<ShowConfig>(text, QStringLiteral("/variables.cfg")).tree;
}
}  // namespace

class VariablesTableTest : public QObject {
  Q_OBJECT
 private slots:
  void fileMergedAndWrittenBack_data();
  void fileMergedAndWrittenBack();
  void liveListMerged_data();
  void liveListMerged();
  void fileRowsKeepTheirValuesAcrossLoads();
  void hidingLiveValuesKeepsEditedRows();
  void madeVariableStaysUntilTheShowHoldsIt();
  void sortOrders_data();
  void sortOrders();
  void scopeListsNameEveryRow();
  void changesWrittenIntoTheFile_data();
  void changesWrittenIntoTheFile();
};

void VariablesTableTest::fileMergedAndWrittenBack_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("rows");
  QTest::addColumn<bool>("touched");
  QTest::newRow("two variables") << QByteArray(
                                        "variables = ( { name = \"Level\"; value = \"5\"; }, { name = \"Keep\"; value "
                                        "= \"a \\\"b\\\"\"; non-volatile = "
                                        "true; } );")
                                 << QStringLiteral("Level:5:v Keep:a \"b\":nv") << false;
  QTest::newRow("no variables") << QByteArray("other = 1;") << QStringLiteral("") << false;
  QTest::newRow("empty file") << QByteArray() << QStringLiteral("") << false;
  // A variable the file holds stays in it without a value: a page only looked at stores nothing.
  QTest::newRow("empty volatile value") << QByteArray("variables = ( { name = \"Kept\"; value = \"\"; } );")
                                        << QStringLiteral("Kept:-:v") << false;
  QTest::newRow("non-volatile without value")
      << QByteArray("variables = ( { name = \"N\"; value = \"\"; non-volatile = true; } );") << QStringLiteral("N:-:nv")
      << false;
  QTest::newRow("same name twice")
      << QByteArray(
             "variables = ( { name = \"a\"; value = \"1\"; }, { name = \"A\"; value = \"2\"; non-volatile = TRUE; } );")
      << QStringLiteral("a:2:nv") << true;
  QTest::newRow("quoted mark is no mark")
      << QByteArray("variables = ( { name = \"q\"; value = \"1\"; non-volatile = \"true\"; } );")
      << QStringLiteral("q:1:v") << false;
  QTest::newRow("layout and foreign settings ignored")
      << QByteArray("// notes\nvariables=({name=\"x\";value=\"1\";colour=\"red\";});\nextra = 5;")
      << QStringLiteral("x:1:v") << false;
}

void VariablesTableTest::fileMergedAndWrittenBack() {
  QFETCH(QByteArray, file);
  QFETCH(QString, rows);
  QFETCH(bool, touched);
  const std::shared_ptr<ShowConfig> read = VariablesFileOf(file);
  QVERIFY(read);
  VariablesTable table;
  table.MergeFile(*read);
  QCOMPARE(VariablesRowsText(table), rows);
  const QByteArray written = table.BuildConfig()->StringValue(0);
  QCOMPARE(written != VariablesTable::Normalised(*read)->StringValue(0), touched);

  // What is written reads back in libconfig as the rows (all of them from the file), and nothing
  // else.
  libconfig::Config check;
  QVERIFY_THROWS_NO_EXCEPTION(check.readString(written.toStdString()));
  if (written.isEmpty()) return;
  const libconfig::Setting& list = check.lookup("variables");
  qsizetype at = 0;
  for (const VariableRow& row : table.rows) {
    const libconfig::Setting& entry = list[int(at++)];
    QCOMPARE(QString::fromStdString(entry["name"]), row.name);
    QCOMPARE(QString::fromStdString(entry["value"]), row.defaultValue);
    QCOMPARE(entry.exists("non-volatile"), row.nonVolatile);
    if (row.nonVolatile) QVERIFY(bool(entry["non-volatile"]));
  }
  QCOMPARE(qsizetype(list.getLength()), at);
}

void VariablesTableTest::liveListMerged_data() {
  QTest::addColumn<QList<LiveVariable>>("live");
  QTest::addColumn<QString>("rows");
  QTest::addColumn<bool>("rowsChanged");
  QTest::addColumn<bool>("flagsChanged");
  // Before each row: Level (5, volatile), Keep (1, non-volatile), Gone, Also (both volatile).
  QTest::newRow("values") << QList<LiveVariable>{{"level", "7", false},
                                                 {"Keep", "", true},
                                                 {"Gone", "g", false},
                                                 {"Also", "a", false}}
                          << QStringLiteral("Level=7 Keep=! Gone=g Also=a") << false << false;
  QTest::newRow("missing rows go, side by side") << QList<LiveVariable>{{"Level", "7", false}, {"Keep", "1", true}}
                                                 << QStringLiteral("Level=7 Keep=1!") << true << false;
  QTest::newRow("new variables") << QList<LiveVariable>{{"Level", "7", false}, {"Keep", "1", true},
                                                        {"Gone", "g", false},  {"Also", "a", false},
                                                        {"New", "n", false},   {"Stored", "s", true}}
                                 << QStringLiteral("Level=7 Keep=1! Gone=g Also=a New=n* Stored=s") << true << false;
  QTest::newRow("mark differs") << QList<LiveVariable>{{"Level", "7", true},
                                                       {"Keep", "1", false},
                                                       {"Gone", "g", false},
                                                       {"Also", "a", false}}
                                << QStringLiteral("Level=7! Keep=1 Gone=g Also=a") << false << true;
  QTest::newRow("empty list") << QList<LiveVariable>{} << QStringLiteral("") << true << false;
  QTest::newRow("same name twice") << QList<LiveVariable>{{"Level", "1", false},
                                                          {"Keep", "1", true},
                                                          {"Gone", "g", false},
                                                          {"Also", "a", false},
                                                          {"LEVEL", "2", false}}
                                   << QStringLiteral("Level=2 Keep=1! Gone=g Also=a") << false << false;
}

void VariablesTableTest::liveListMerged() {
  QFETCH(QList<LiveVariable>, live);
  QFETCH(QString, rows);
  QFETCH(bool, rowsChanged);
  QFETCH(bool, flagsChanged);
  const std::shared_ptr<ShowConfig> file = VariablesFileOf(
      "variables = ( { name = \"Level\"; value = \"5\"; }, { name = \"Keep\"; value = \"1\"; non-volatile = true; },"
      " { name = \"Gone\"; value = \"x\"; }, { name = \"Also\"; value = \"y\"; } );");
  VariablesTable table;
  table.MergeFile(*file);
  const VariablesTable::LiveMerge merge = table.MergeLive(live);
  QCOMPARE(VariablesLiveText(table), rows);
  QCOMPARE(merge.rowsChanged, rowsChanged);
  QCOMPARE(merge.flagsChanged, flagsChanged);
  // A row keeps its own letter case; the name the show reported is kept beside it.
  const qsizetype level = table.RowForVariable(QStringLiteral("LEVEL"));
  if (level >= 0 && !live.isEmpty()) QCOMPARE(table.rows[level].reportedName.toLower(), QStringLiteral("level"));
}

void VariablesTableTest::fileRowsKeepTheirValuesAcrossLoads() {
  VariablesTable table;
  table.MergeLive({{"Live", "9", false}});
  QVERIFY(table.MergeFile(*VariablesFileOf("variables = ( { name = \"Stored\"; value = \"1\"; } );")));
  // Loading again updates the stored values and removes nothing, also what the file lacks.
  QVERIFY(!table.MergeFile(*VariablesFileOf("variables = ( { name = \"stored\"; value = \"2\"; } );")));
  QCOMPARE(VariablesRowsText(table), QStringLiteral("Live:-:v Stored:2:v"));
  QCOMPARE(VariablesLiveText(table), QStringLiteral("Live=9* Stored="));
  // A variable known only from the running show has no place in the file until it has a value.
  QCOMPARE(VariablesTable::Normalised(*table.BuildConfig())->StringValue(0),
           VariablesTable::Normalised(*VariablesFileOf("variables = ( { name = \"Stored\"; value = \"2\"; } );"))
               ->StringValue(0));
}

void VariablesTableTest::hidingLiveValuesKeepsEditedRows() {
  VariablesTable table;
  table.MergeLive({{"a", "1", false}, {"b", "2", false}, {"c", "3", false}, {"d", "4", true}});
  table.rows[1].liveOnly = false;  // the user edited it
  QVERIFY(table.RemoveLiveOnly());
  QCOMPARE(VariablesLiveText(table), QStringLiteral("b=2 d=4"));
  QVERIFY(!table.RemoveLiveOnly());
}

// A variable the user is making (no current value yet) is not dropped by a list of the running
// show that does not name it; once the show held it, a list without it removes it.
void VariablesTableTest::madeVariableStaysUntilTheShowHoldsIt() {
  VariablesTable table;
  VariableRow made;
  made.name = QStringLiteral("Level");
  made.hasCurrent = false;
  table.rows.append(made);
  table.MergeLive({{"ShowMode", "day", false}});
  QCOMPARE(VariablesLiveText(table), QStringLiteral("Level=- ShowMode=day*"));
  table.MergeLive({{"ShowMode", "day", false}, {"Level", "3", false}});
  QCOMPARE(VariablesLiveText(table), QStringLiteral("Level=3 ShowMode=day*"));
  QVERIFY(table.MergeLive({{"ShowMode", "day", false}}).rowsChanged);
  QCOMPARE(VariablesLiveText(table), QStringLiteral("ShowMode=day*"));
}

void VariablesTableTest::sortOrders_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<bool>("ascending");
  QTest::addColumn<QString>("order");
  QTest::newRow("names naturally") << int(VariablesTable::kNameColumn) << true
                                   << QStringLiteral("step2 Step3 step10 x");
  QTest::newRow("names down") << int(VariablesTable::kNameColumn) << false << QStringLiteral("x step10 Step3 step2");
  // Volatile first; equal marks keep their order.
  QTest::newRow("marks") << int(VariablesTable::kNonVolatileColumn) << true << QStringLiteral("step10 Step3 step2 x");
  QTest::newRow("defaults") << int(VariablesTable::kDefaultColumn) << true << QStringLiteral("step2 Step3 x step10");
}

void VariablesTableTest::sortOrders() {
  QFETCH(int, column);
  QFETCH(bool, ascending);
  QFETCH(QString, order);
  VariablesTable table;
  table.MergeFile(*VariablesFileOf(
      "variables = ( { name = \"step10\"; value = \"d\"; }, { name = \"step2\"; value = \"a\"; non-volatile = true; },"
      " { name = \"Step3\"; value = \"b\"; }, { name = \"x\"; value = \"c\"; non-volatile = true; } );"));
  table.sortColumn = column;
  table.ascending = ascending;
  table.Sort();
  QStringList names;
  for (const VariableRow& row : table.rows) names << row.name;
  QCOMPARE(names.join(QLatin1Char(' ')), order);
}

void VariablesTableTest::scopeListsNameEveryRow() {
  VariablesTable table;
  table.MergeFile(*VariablesFileOf(
      "variables = ( { name = \"a\"; value = \"1\"; }, { name = \"b\"; value = \"\"; non-volatile = true; } );"));
  table.MergeLive({{"a", "1", false}, {"b", "", true}, {"live", "x", false}});
  QCOMPARE(table.VolatileNames(), QStringLiteral("a,live"));
  QCOMPARE(table.NonVolatileNames(), QStringLiteral("b"));
  QCOMPARE(VariablesTable().VolatileNames(), QString());
}

VS_TEST(VariablesTableTest)
#include "VariablesTable_test.moc"

void VariablesTableTest::changesWrittenIntoTheFile_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("change");
  QTest::addColumn<QByteArray>("written");
  const QByteArray annotated =
      "# kept\nvariables = ( { name = \"Zed\"; value = \"1\"; colour = \"red\"; }, // z\n"
      " { name = \"alpha\"; value = 2; } );\nowner = \"desk\";\n";
  const QByteArray twice =
      "variables = ( { name = \"a\"; value = \"1\"; }, { name = \"B\"; value = \"3\"; },"
      " { name = \"A\"; value = \"2\"; non-volatile = TRUE; } );\n";
  // `written` is the file as read with the named changes made to it by hand (".." for none).
  QTest::newRow("nothing, out of order and annotated") << annotated << "" << QByteArray("..");
  QTest::newRow("nothing, one name twice") << twice << "" << QByteArray("..");
  QTest::newRow("value") << annotated << "alpha=5" << QByteArray("variables,2,value=\"5\"");
  QTest::newRow("mark on") << annotated << "Zed!" << QByteArray("variables,0,non-volatile=true");
  QTest::newRow("mark off") << twice << "a!" << QByteArray("-variables,2,non-volatile|-variables,0");
  QTest::newRow("rename") << annotated << "Zed>Omega" << QByteArray("variables,0,name=\"Omega\"");
  QTest::newRow("delete") << annotated << "-Zed" << QByteArray("-variables,0");
  QTest::newRow("delete a name held twice") << twice << "-a" << QByteArray("-variables,2|-variables,0");
  QTest::newRow("delete the last") << QByteArray("variables = ( { name = \"x\"; value = \"1\"; } );\nother = 1;\n")
                                   << "-x" << QByteArray("-variables");
  QTest::newRow("new") << annotated << "+New=7" << QByteArray("variables,3,name=\"New\"|variables,3,value=\"7\"");
}

// What the rows change is written into the file as read, and nothing else.
void VariablesTableTest::changesWrittenIntoTheFile() {
  QFETCH(QByteArray, file);
  QFETCH(QString, change);
  QFETCH(QByteArray, written);
  const std::shared_ptr<ShowConfig> read = VariablesFileOf(file);
  QVERIFY(read);
  VariablesTable table;
  table.MergeFile(*read);
  table.Sort();
  if (change.startsWith(u'-')) {
    table.rows.removeAt(table.RowForVariable(change.mid(1)));
  } else if (change.startsWith(u'+')) {
    VariableRow fresh;
    fresh.name = change.mid(1).section(u'=', 0, 0);
    fresh.defaultValue = change.section(u'=', 1);
    fresh.hasDefault = true;
    fresh.kept = true;
    table.rows.append(fresh);
  } else if (change.endsWith(u'!')) {
    VariableRow& row = table.rows[table.RowForVariable(change.chopped(1))];
    row.nonVolatile = !row.nonVolatile;
  } else if (change.contains(u'>')) {
    table.rows[table.RowForVariable(change.section(u'>', 0, 0))].name = change.section(u'>', 1);
  } else if (change.contains(u'=')) {
    table.rows[table.RowForVariable(change.section(u'=', 0, 0))].defaultValue = change.section(u'=', 1);
  }
  const std::shared_ptr<ShowConfig> expected = VariablesFileOf(file);
  if (written != "..") {
    for (const QByteArray& step : written.split('|')) {
      if (step.startsWith('-'))
        QVERIFY2(expected->RemoveValue(QString::fromUtf8(step.mid(1))), step.constData());
      else
        QVERIFY2(expected->SetValue(QString::fromUtf8(step.left(step.indexOf('='))),
                                    LibConfig::Value(step.mid(step.indexOf('=') + 1))),
                 step.constData());
    }
  }
  const std::shared_ptr<ShowConfig> result = table.ApplyTo(*read);
  QCOMPARE(result->StringValue(0), expected->StringValue(0));
  QCOMPARE(result->WritesSameTextAs(*read), written == "..");
  // Once stored, the rows give that text again.
  table.Stored();
  QVERIFY(table.ApplyTo(*result)->WritesSameTextAs(*result));
}
