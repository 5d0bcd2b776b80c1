// What the port table shows, without drawing: its rows per model, its columns, each port's type
// menu, and the Type and Function cells read from "/show.cfg" texts.
#include <QTest>

#include "LibConfig.h"
#include "PortTable.h"
#include "NumberShapes.h"
#include "ShowConfig.h"
#include "TestRegistry.h"

using namespace PortTable;

namespace {
constexpr qint64 kVM2A = 0x0A0;   // 4 module ports
constexpr qint64 kVM2B = 0x0B0;   // 2 module ports
constexpr qint64 kVM2C = 0x0E0;   // 4 fixed terminal ports
constexpr qint64 kVM3A = 0x2040;  // no ports
constexpr qint64 kVM3D = 0x20A0;  // 4 module ports
constexpr qint64 kVM3E = 0x20B0;  // 4 module ports, then 4 fixed terminals
constexpr qint64 kUnknownModel = 0x2030;

std::shared_ptr<ShowConfig> Tree(const QByteArray& text) {
  auto parsed = LibConfig::ParseText<ShowConfig>(text, QStringLiteral("/show.cfg"));
  return parsed.tree;
}

QByteArray WithPorts(qint64 model, const QByteArray& ports, int universes = 2) {
  return "preferredModel = " + QByteArray::number(model) +
         ";\ndmx = {\n  universeCount = " + QByteArray::number(universes) + ";\n  ports = ( " + ports + " );\n};\n";
}

QString Plain(const Runs& runs) {
  QString text;
  for (const Run& run : runs) text += run.bold ? QStringLiteral("*%1*").arg(run.text) : run.text;
  return text;
}

QStringList MenuTexts(const QList<MenuEntry>& menu) {
  QStringList texts;
  for (const MenuEntry& entry : menu) {
    switch (entry.kind) {
      case MenuEntry::kSeparator:
        texts << QStringLiteral("--");
        break;
      case MenuEntry::kHeading:
        texts << QStringLiteral("[%1]").arg(entry.text);
        break;
      case MenuEntry::kType:
        texts << entry.text.trimmed() + (entry.checked ? QStringLiteral(" ✓") : QString());
    }
  }
  return texts;
}
}  // namespace

class PortTableTest : public QObject {
  Q_OBJECT
 private slots:
  void rows_data() {
    QTest::addColumn<qint64>("model");
    QTest::addColumn<qint64>("configured");
    QTest::addColumn<QList<qint64>>("tags");
    QTest::addColumn<QString>("title");
    QTest::newRow("no model") << qint64(0) << qint64(3) << QList<qint64>{-1, 0, 1, 2}
                              << QStringLiteral("Port/Module Settings");
    QTest::newRow("unknown model") << kUnknownModel << qint64(2) << QList<qint64>{-1, 0, 1}
                                   << QStringLiteral("DMX Port Settings");
    QTest::newRow("VM-3E") << kVM3E << qint64(10) << QList<qint64>{0, 1, 2, 3, -2, 4, 5, 6, 7, -1, 8, 9}
                           << QStringLiteral("Module Settings");
    QTest::newRow("VM-3A") << kVM3A << qint64(1) << QList<qint64>{-1, 0} << QStringLiteral("DMX Port Settings");
    QTest::newRow("fewer configured") << kVM2A << qint64(2) << QList<qint64>{0, 1, 2, 3}
                                      << QStringLiteral("Module Settings");
    QTest::newRow("more configured") << kVM2B << qint64(5) << QList<qint64>{0, 1, -1, 2, 3, 4}
                                     << QStringLiteral("Module Settings");
  }
  void rows() {
    QFETCH(qint64, model);
    QFETCH(qint64, configured);
    QFETCH(QList<qint64>, tags);
    QList<qint64> found;
    for (const Row& row : Rows(model, configured)) {
      found << row.tag;
      QCOMPARE(row.text, row.tag == kVirtualHeader ? QStringLiteral("-") : QStringLiteral(" "));
    }
    QCOMPARE(found, tags);
    QTEST(Title(model), "title");
  }

  void layout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("labelText");
    QTest::addColumn<int>("typeText");
    QTest::addColumn<int>("functionLeast");
    QTest::addColumn<QList<int>>("edges");
    // The port's name and light keep their room at every width; the label takes what its words
    // need ("Port A": 56) from the Function column, which keeps its least; Type keeps its design
    // width for words as wide as it holds, and shows its pictures only where a label would have
    // less than its least beside them.
    QTest::newRow("design") << 384 << 56 << 58 << 0 << QList<int>{0, 60, 64, 80, 148, 120, 272, 82};
    QTest::newRow("narrow") << 330 << 56 << 58 << 0 << QList<int>{0, 60, 64, 80, 148, 62, 214, 86};
    QTest::newRow("wide") << 600 << 56 << 58 << 0 << QList<int>{0, 60, 64, 80, 148, 120, 272, 298};
    QTest::newRow("wide, long label") << 600 << 300 << 58 << 0 << QList<int>{0, 60, 64, 318, 386, 120, 510, 60};
    QTest::newRow("short label keeps the least")
        << 600 << 10 << 58 << 0 << QList<int>{0, 60, 64, 60, 128, 120, 252, 318};
    // Short types give their room to a long label; the Function heading keeps its own.
    QTest::newRow("short types") << 600 << 300 << 20 << 0 << QList<int>{0, 60, 64, 324, 392, 82, 478, 92};
    QTest::newRow("Function heading") << 600 << 300 << 58 << 90 << QList<int>{0, 60, 64, 288, 356, 120, 480, 90};
    // In a list beside the section's pages, a long label gives way to the Function column's least.
    QTest::newRow("Function's least in a narrow list")
        << 384 << 281 << 69 << 98 << QList<int>{0, 60, 64, 64, 132, 120, 256, 98};
    QTest::newRow("types' pictures only in a narrow list")
        << 384 << 281 << 69 << 112 << QList<int>{0, 60, 64, 108, 176, 62, 242, 112};
    QTest::newRow("long types") << 600 << 56 << 200 << 0 << QList<int>{0, 60, 64, 80, 148, 120, 272, 298};
  }
  void layout() {
    QFETCH(int, width);
    QFETCH(int, labelText);
    QFETCH(int, typeText);
    QFETCH(int, functionLeast);
    const Columns c = Layout(width, {labelText, typeText, 0, functionLeast});
    QTEST((QList<int>{c.portLeft, c.portWidth, c.labelLeft, c.labelWidth, c.typeLeft, c.typeWidth, c.functionLeft,
                      c.functionWidth}),
          "edges");
  }

  // A narrow list gives the label a first word whole ("Front…") beside the Function column's
  // least, the types showing their pictures only; short of that word, the label takes the room
  // left, cut, and its first letter at least while the Function column keeps its heading; with
  // no room for that either, the labels go to their tooltips and the column keeps its tiles and
  // its heading.
  void narrowLabels_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("edges");
    QTest::addColumn<bool>("labelWords");
    QTest::addColumn<bool>("typeWords");
    QTest::newRow("labels in tooltips") << 260 << QList<int>{64, 42, 110, 62, 176, 54} << false << false;
    QTest::newRow("a first letter beside the Function heading")
        << 350 << QList<int>{64, 44, 112, 62, 178, 142} << true << false;
    QTest::newRow("a label cut in the room left") << 370 << QList<int>{64, 56, 124, 62, 190, 150} << true << false;
    QTest::newRow("first word beside the pictures") << 450 << QList<int>{64, 136, 204, 62, 270, 150} << true << false;
    QTest::newRow("wide") << 600 << QList<int>{64, 204, 272, 120, 396, 174} << true << true;
  }
  void narrowLabels() {
    Needs needs;
    needs.labelText = 180;
    needs.typeText = 69;
    needs.typeLeast = 40;
    needs.functionLeast = 150;
    needs.labelWord = 70;
    needs.labelLetter = 20;
    needs.labelHeading = 42;
    QFETCH(int, width);
    const Columns c = Layout(width, needs);
    QTEST((QList<int>{c.labelLeft, c.labelWidth, c.typeLeft, c.typeWidth, c.functionLeft, c.functionWidth}), "edges");
    QTEST(c.labelWords, "labelWords");
    QTEST(c.typeWords, "typeWords");
  }

  void typeMenu_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("port");
    QTest::addColumn<int>("module");
    QTest::addColumn<QStringList>("menu");
    const QStringList others{"Empty",
                             "Fixed RJ45 Jack",
                             "DMX 5-pin XLR Female",
                             "DMX 5-pin XLR Male",
                             "DMX 3-pin XLR Female",
                             "DMX 3-pin XLR Male",
                             "DMX Terminal Block",
                             "DMX Ethercon RJ45",
                             "8 Channel I/O Module",
                             "MIDI Module",
                             "Quad Relay Module",
                             "RS-232 Module",
                             "RS-485 Module",
                             "2 Wire Station Bus Module",
                             "5 Wire Station Bus Module"};
    // The fixed terminals of a VM-3E take the terminal block only.
    QTest::newRow("VM-3E terminal") << WithPorts(kVM3E, "{ }, { }, { }, { }, { type = 1; }") << qint64(4) << 240
                                    << QStringList{"[Available for This Model (VM-3E):]", "Fixed Terminal Block ✓",
                                                   "--", "[Available for Other Vestro Models:]"} +
                                           others;
    // The installed module stands first and in no other section; no stored type checks the default.
    QTest::newRow("installed module") << WithPorts(kVM2A, "{ }") << qint64(0) << 14
                                      << QStringList{"[Installed Module:]",
                                                     "DMX 5-pin XLR Female",
                                                     "--",
                                                     "[Available for This Model (VM-2A):]",
                                                     "Empty ✓",
                                                     "DMX 5-pin XLR Male",
                                                     "DMX 3-pin XLR Female",
                                                     "DMX 3-pin XLR Male",
                                                     "DMX Terminal Block",
                                                     "DMX Ethercon RJ45",
                                                     "--",
                                                     "[Available for Other Vestro Models:]",
                                                     "Fixed Terminal Block",
                                                     "Fixed RJ45 Jack",
                                                     "8 Channel I/O Module",
                                                     "MIDI Module",
                                                     "Quad Relay Module",
                                                     "RS-232 Module",
                                                     "RS-485 Module",
                                                     "2 Wire Station Bus Module",
                                                     "5 Wire Station Bus Module"};
    // When the model offers nothing but the installed type, its heading and the separator go.
    QTest::newRow("nothing else for the model")
        << WithPorts(kVM2C, "{ type = 1; }") << qint64(0) << 136
        << QStringList{"[Physical Port:]", "Fixed Terminal Block ✓", "--", "[Available for Other Vestro Models:]"} +
               others;
    QTest::newRow("no model") << WithPorts(0, "{ type = 24; }") << qint64(0) << 240
                              << QStringList{"Empty",
                                             "Fixed Terminal Block",
                                             "Fixed RJ45 Jack",
                                             "DMX 5-pin XLR Female",
                                             "DMX 5-pin XLR Male",
                                             "DMX 3-pin XLR Female",
                                             "DMX 3-pin XLR Male",
                                             "DMX Terminal Block",
                                             "DMX Ethercon RJ45",
                                             "8 Channel I/O Module",
                                             "MIDI Module ✓",
                                             "Quad Relay Module",
                                             "RS-232 Module",
                                             "RS-485 Module",
                                             "2 Wire Station Bus Module",
                                             "5 Wire Station Bus Module"};
  }
  void typeMenu() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, port);
    QFETCH(int, module);
    const auto tree = Tree(file);
    QVERIFY(tree);
    const QList<MenuEntry> entries = TypeMenu(*tree, port, quint8(module));
    QTEST(MenuTexts(entries), "menu");
    for (const MenuEntry& entry : entries) {
      if (entry.kind == MenuEntry::kType) QVERIFY(entry.text.startsWith(QStringLiteral("    ")));
    }
  }

  void appendTypesForModel() {
    QList<MenuEntry> menu;
    QCOMPARE(AppendTypesForModel(menu, kVM3E, -1, true, 0, 1), 1);
    QCOMPARE(menu.first().text, QStringLiteral("    Fixed Terminal Block"));
    QVERIFY(!menu.first().checked);
    QCOMPARE(AppendTypesForModel(menu, kVM3E, -1, true, 1, 1), 0);
    menu.clear();
    QCOMPARE(AppendTypesForModel(menu, 0, 0, true, -1, 0), 0);
    QCOMPARE(AppendTypesForModel(menu, 0, 0, false, 20, 0), 15);
  }

  void typeCell_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("modules");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("RS-232 in a DMX slot") << WithPorts(kVM3D, "{ type = 22; }") << QList<int>{14}
                                          << QStringLiteral("Port_Mod_RS232") << QStringLiteral("RS-232|Module")
                                          << QStringLiteral(
                                                 "This port type does not match the physically "
                                                 "installed hardware");
    QTest::newRow("not on this model") << WithPorts(kVM2A, "{ type = 22; }") << QList<int>{240}
                                       << QStringLiteral("Port_Mod_RS232") << QStringLiteral("RS-232|Module")
                                       << QStringLiteral("This port type is not available on the VM-2A");
    QTest::newRow("empty") << WithPorts(kVM2A, "{ type = 0; }") << QList<int>{} << QStringLiteral("Port_Mod_Blank")
                           << QStringLiteral("Empty|") << QString();
    QTest::newRow("no type in use") << WithPorts(0, "{ direction = 1; }") << QList<int>{}
                                    << QStringLiteral("Port_Mod_Unknown") << QStringLiteral("Unknown|") << QString();
  }
  void typeCell() {
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, modules);
    QList<quint8> map;
    for (int module : modules) map << quint8(module);
    const TypeCell cell = DescribeType(*Tree(file), 0, map);
    QTEST(cell.picture, "picture");
    QTEST(cell.line1 + QLatin1Char('|') + cell.line2, "lines");
    QTEST(cell.tooltip, "tooltip");
    QCOMPARE(cell.warned, !cell.tooltip.isEmpty());
  }

  void functionCell_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");
    const int text = FunctionCell::kText;
    QTest::newRow("empty port") << WithPorts(kVM2A, "{ type = 0; }") << int(FunctionCell::kBlank) << QString()
                                << QString() << QString();
    QTest::newRow("pixel driver") << WithPorts(kVM2A, "{ type = 40; }") << int(FunctionCell::kTileOnly) << QString()
                                  << QString() << QString();
    QTest::newRow("DMX off") << WithPorts(kVM2A, "{ type = 10; }") << text << QStringLiteral("Port_Function_None")
                             << QStringLiteral("Off") << QString();
    QTest::newRow("input, no type") << WithPorts(kVM2A, "{ direction = 1; }") << text
                                    << QStringLiteral("Port_Function_DMX_Input")
                                    << QStringLiteral("*DMX Input\\n*Universe: *1*") << QString();
    QTest::newRow("output, no speed") << WithPorts(kVM2A, "{ type = 10; direction = 2; universe = 2; }") << text
                                      << QStringLiteral("Port_Function_DMX_Output")
                                      << QStringLiteral("*DMX Output\\n*Universe: *2*, Speed: *40Hz*") << QString();
    QTest::newRow("output 20 Hz") << WithPorts(kVM2A, "{ type = 10; direction = 2; speed = 4; }") << text
                                  << QStringLiteral("Port_Function_DMX_Output")
                                  << QStringLiteral("*DMX Output\\n*Universe: *1*, Speed: *20Hz*") << QString();
    QTest::newRow("output 7 is 40 Hz") << WithPorts(kVM2A, "{ type = 10; direction = 2; speed = 7; }") << text
                                       << QStringLiteral("Port_Function_DMX_Output")
                                       << QStringLiteral("*DMX Output\\n*Universe: *1*, Speed: *40Hz*") << QString();
    QTest::newRow("universe beyond count")
        << WithPorts(kVM2A, "{ type = 10; direction = 2; universe = 9; }") << text
        << QStringLiteral("Port_Function_DMX_Output") << QStringLiteral("*DMX Output\\n*Universe: *9*, Speed: *40Hz*")
        << QStringLiteral("This port is set to an invalid universe number");
    QTest::newRow("input on an output") << WithPorts(kVM2C, "{ }, { type = 1; direction = 1; }") << text
                                        << QStringLiteral("Port_Function_DMX_Input")
                                        << QStringLiteral("*DMX Input\\n*Universe: *1*")
                                        << QStringLiteral("This port can not be set to this function");
    QTest::newRow("RS-485 COM8") << WithPorts(kVM2A, "{ type = 23; direction = 23; portID = 7; }") << text
                                 << QStringLiteral("Port_Function_Serial") << QStringLiteral("*RS-485\\n*Port: *COM8*")
                                 << QString();
    QTest::newRow("station, any hub") << WithPorts(kVM2A, "{ type = 30; direction = 30; }") << text
                                      << QStringLiteral("Port_Function_Station")
                                      << QStringLiteral("*Station Bus\\n*Hub ID: *Any*") << QString();
    QTest::newRow("station hub 12") << WithPorts(kVM2A, "{ type = 31; direction = 30; hubID = 12; }") << text
                                    << QStringLiteral("Port_Function_Station")
                                    << QStringLiteral("*Station Bus\\n*Hub ID: *12*") << QString();
    QTest::newRow("unknown direction") << WithPorts(kVM2A, "{ type = 14; direction = 9; }") << text << QString()
                                       << QStringLiteral("Unknown") << QString();
    QTest::newRow("MIDI without port") << WithPorts(kVM2A, "{ type = 24; }") << text
                                       << QStringLiteral("Port_Function_MIDI")
                                       << QStringLiteral("*MIDI Interface\\n*Port: *MIDI1*") << QString();
    QTest::newRow("RS-232 COM3") << WithPorts(kVM2A, "{ type = 22; portID = 2; }") << text
                                 << QStringLiteral("Port_Function_Serial")
                                 << QStringLiteral("*RS-232 Serial\\n*Port: *COM3*") << QString();
  }
  void functionCell() {
    QFETCH(QByteArray, file);
    const auto tree = Tree(file);
    QVERIFY(tree);
    // The last port of the file is the one described.
    const FunctionCell cell = DescribeFunction(*tree, tree->PortCount() - 1, {}, 200);
    QTEST(int(cell.kind), "kind");
    QTEST(cell.picture, "picture");
    QTEST(Plain(cell.text), "text");
    QTEST(cell.warning, "warning");
  }

  // A number outside its field's range, in every sign and length: described without overflow
  // (the sanitizer build aborts on one), a module port counted from 1, and a number outside the
  // range shown as the file holds it.
  void numbersOutsideTheirRange_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    struct Field {
      const char* name;
      const char* port;  // the port's keys, with %1 for the number
      qint64 least, most;
      const char* lines;  // the cell's lines, with %1 for the number shown
      const char* prefix;  // in front of a module port counted from 1
    };
    const Field fields[] = {
        {"RS-485 port", "type = 23; direction = 23; portID = %1;", 0, ShowConfig::kModulePorts - 1,
         "*RS-485\\n*Port: *%1*", "COM"},
        {"RS-232 port", "type = 22; portID = %1;", 0, ShowConfig::kModulePorts - 1, "*RS-232 Serial\\n*Port: *%1*",
         "COM"},
        {"MIDI port", "type = 24; portID = %1;", 0, ShowConfig::kModulePorts - 1, "*MIDI Interface\\n*Port: *%1*",
         "MIDI"},
        {"universe", "type = 10; direction = 1; universe = %1;", 1, ShowConfig::kMostUniverseEntries,
         "*DMX Input\\n*Universe: *%1*", nullptr},
        {"hub", "type = 30; direction = 30; hubID = %1;", 0, ShowConfig::kMostHubID, "*Station Bus\\n*Hub ID: *%1*",
         nullptr},
    };
    for (const Field& field : fields)
      for (const NumberShapes::Shape& shape : NumberShapes::Shapes(field.least, field.most)) {
        QString shown = shape.Shown();
        if (shape.inRange && field.prefix) shown = QLatin1String(field.prefix) + QString::number(shape.value + 1);
        if (shape.inRange && !field.prefix && field.least == 0 && shape.value == 0) shown = QStringLiteral("Any");
        QTest::addRow("%s %s", field.name, shape.name.constData())
            << WithPorts(kVM2A, "{ " + QByteArray(field.port).replace("%1", shape.text) + " }")
            << QString::fromLatin1(field.lines).arg(shown);
      }
  }
  void numbersOutsideTheirRange() {
    QFETCH(QByteArray, file);
    const auto tree = Tree(file);
    QVERIFY(tree);
    QTEST(Plain(DescribeFunction(*tree, 0, {}, 200).text), "text");
  }

  // The function 224 cannot drive: a tinted tile and the marker's first message only.
  void directionWarningWins() {
    const auto tree = Tree(WithPorts(kVM2C, "{ }, { type = 1; direction = 1; universe = 9; }"));
    const FunctionCell cell = DescribeFunction(*tree, 1, {}, 200);
    QVERIFY(cell.tinted);
    QCOMPARE(cell.warning, QStringLiteral("This port can not be set to this function"));
  }

  // The columns a cell holds whole, the first always; the channels after them in full words in
  // the tooltip. A wider least column keeps its shortest words.
  void channelColumns_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("leastColumn");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("tooltip");
    const QByteArray io = WithPorts(kVM3D,
                                    "{ type = 20; direction = 20; channels = ( { mode = 1; io = 5; }, { mode = 2; "
                                    "io = 12; }, { mode = 0; } ); }");
    QTest::newRow("I/O narrow") << io << 100 << 32 << 32 << QStringList{"1: *C5\\n*2: *O12\\n*"}
                                << "3: -\n4: -\n5: -\n6: -\n7: -\n8: -";
    QTest::newRow("I/O medium") << io << 225 << 32 << 45
                                << QStringList{"1: *Con5\\n*2: *Out12\\n*", "3: -\\n4: -\\n", "5: -\\n6: -\\n"}
                                << "7: -\n8: -";
    QTest::newRow("I/O wide") << io << 350 << 32 << 70
                              << QStringList{"1: *Contact 5\\n*2: *Output 12\\n*", "3: -\\n4: -\\n", "5: -\\n6: -\\n",
                                             "7: -\\n8: -\\n"}
                              << QString();
    QTest::newRow("I/O medium, wide least column")
        << io << 225 << 48 << 48
        << QStringList{"1: *C5\\n*2: *O12\\n*", "3: -\\n4: -\\n", "5: -\\n6: -\\n"} << "7: -\n8: -";
    QTest::newRow("relay medium") << WithPorts(kVM3D, "{ type = 21; channels = ( { }, { }, { mode = 2; io = 12; } ); }")
                                  << 135 << 32 << 45 << QStringList{"A: -\\nB: -\\n"} << "C: Output 12\nD: -";
    QTest::newRow("relay wide") << WithPorts(kVM3D, "{ type = 21; }") << 210 << 32 << 70
                                << QStringList{"A: -\\nB: -\\n", "C: -\\nD: -\\n"} << QString();
  }
  void channelColumns() {
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(int, leastColumn);
    QFETCH(QStringList, columns);
    const auto tree = Tree(file);
    const FunctionCell cell = DescribeFunction(*tree, 0, {}, width, leastColumn);
    QCOMPARE(int(cell.kind), int(FunctionCell::kChannels));
    QTEST(cell.columnWidth, "columnWidth");
    QCOMPARE(cell.columns.size(), columns.size());
    for (int i = 0; i < columns.size(); ++i) QCOMPARE(Plain(cell.columns.value(i)), columns[i]);
    QTEST(cell.tooltip, "tooltip");
  }

  void channelDetails_data() {
    QTest::addColumn<bool>("relay");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("io");
    QTest::addColumn<int>("detail");
    QTest::addColumn<QString>("text");
    QTest::newRow("contact short") << false << 0 << 1 << 5 << 1 << QStringLiteral("1: *C5\\n*");
    QTest::newRow("relay out") << true << 2 << 2 << 12 << 3 << QStringLiteral("C: *Out12\\n*");
    QTest::newRow("long words") << false << 7 << 1 << 64 << 10 << QStringLiteral("8: *Contact 64\\n*");
    QTest::newRow("any other level") << true << 3 << 2 << 1 << 0 << QStringLiteral("D: *Output 1\\n*");
    QTest::newRow("relay contact") << true << 0 << 1 << 3 << 1 << QStringLiteral("A: *C3\\n*");
    QTest::newRow("off") << false << 1 << 0 << 9 << 3 << QStringLiteral("2: -\\n");
    QTest::newRow("mode 5") << false << 1 << 5 << 9 << 10 << QStringLiteral("2: -\\n");
  }
  void channelDetails() {
    QFETCH(bool, relay);
    QFETCH(int, channel);
    QFETCH(int, mode);
    QFETCH(int, io);
    QFETCH(int, detail);
    const Runs runs =
        relay ? RelayChannelDetails(channel, mode, io, detail) : IOChannelDetails(channel, mode, io, detail);
    QTEST(Plain(runs), "text");
  }
};

VS_TEST(PortTableTest)
#include "PortTable_test.moc"
