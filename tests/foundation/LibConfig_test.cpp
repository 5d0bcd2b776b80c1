#include <QTest>
#include <algorithm>

#include "LibConfig.h"
#include "LibConfigTestSupport.h"
#include "NumberShapes.h"
#include "ScopedLog.h"
#include "TestRegistry.h"

using LibConfig::Config;
using LibConfig::ConfigRef;
using LibConfig::Value;
using LibConfigTest::Dump;
using LibConfigTest::Parsed;

class LibConfigFormatTest : public QObject {
  Q_OBJECT
 private slots:
  void tokens_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("tokens");
    QTest::newRow("empty") << QByteArray() << QByteArrayList{};
    QTest::newRow("blank") << QByteArray(" \t\r\n ") << QByteArrayList{};
    QTest::newRow("entry") << QByteArray("a=1;") << QByteArrayList{"a", "=", "1", ";"};
    QTest::newRow("word characters") << QByteArray("Ab_c.9-x y") << QByteArrayList{"Ab_c.9-x", "y"};
    QTest::newRow("punctuation") << QByteArray("=;,") << QByteArrayList{"=", ";", ","};
    QTest::newRow("skipped bytes") << QByteArray(": [ ] } ) ' + / * \xC3\xA9 x") << QByteArrayList{"x"};
    QTest::newRow("hash comment") << QByteArray("# c; d\nx") << QByteArrayList{"# c; d", "x"};
    QTest::newRow("line comment before CR") << QByteArray("// c\r\nx") << QByteArrayList{"// c", "x"};
    QTest::newRow("block comment over lines") << QByteArray("/* a\n b */x") << QByteArrayList{"/* a\n b */", "x"};
    QTest::newRow("star in block comment") << QByteArray("/* a * b */") << QByteArrayList{"a", "b"};
    QTest::newRow("quoted") << QByteArray("n=\"x y\";") << QByteArrayList{"n", "=", "\"x y\"", ";"};
    QTest::newRow("escaped quote") << QByteArray("\"say \\\"hi\\\"\" x") << QByteArrayList{"\"say \\\"hi\\\"\"", "x"};
    QTest::newRow("escaped backslash ends") << QByteArray("\"a\\\\\" b\"") << QByteArrayList{"\"a\\\\\"", "b", "\""};
    QTest::newRow("two quoted on a line") << QByteArray("\"a\", \"b\"") << QByteArrayList{"\"a\"", ",", "\"b\""};
    QTest::newRow("quote left open") << QByteArray("\"abc\nx") << QByteArrayList{"\"abc", "x"};
    QTest::newRow("group block") << QByteArray("{ a = { b = 1; }; } tail")
                                 << QByteArrayList{"{ a = { b = 1; }; }", "tail"};
    QTest::newRow("list block") << QByteArray("( 1, (2), {a=3;} ) tail")
                                << QByteArrayList{"( 1, (2), {a=3;} )", "tail"};
    QTest::newRow("brackets in quoted text")
        << QByteArray("{ n = \"Smile :)\"; m = \"}\"; } x") << QByteArrayList{"{ n = \"Smile :)\"; m = \"}\"; }", "x"};
    QTest::newRow("brackets in comments")
        << QByteArray("( # )\n/* ) */ 1 ) x") << QByteArrayList{"( # )\n/* ) */ 1 )", "x"};
    QTest::newRow("block left open") << QByteArray("a { b = 1;") << QByteArrayList{"a", "{ b = 1;"};
  }

  void tokens() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, tokens);
    QByteArrayList found;
    for (QByteArray token = LibConfig::GetNextToken(text); !token.isEmpty(); token = LibConfig::GetNextToken(text))
      found << token;
    QCOMPARE(found, tokens);
    QVERIFY(text.isEmpty());
  }

  void tokenLeavesRest() {
    QByteArray text("name = { a = 1; } ;\n");
    QCOMPARE(LibConfig::GetNextToken(text), QByteArray("name"));
    QCOMPARE(text, QByteArray(" = { a = 1; } ;\n"));
    LibConfig::GetNextToken(text);
    QCOMPARE(LibConfig::GetNextToken(text), QByteArray("{ a = 1; }"));
    QCOMPARE(text, QByteArray(" ;\n"));
  }

  void indent_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("level");
    QTest::addColumn<QByteArray>("indented");
    QTest::newRow("level 0") << QByteArray("x") << qint64(0) << QByteArray("x");
    QTest::newRow("level 2") << QByteArray("x") << qint64(2) << QByteArray("        x");
    QTest::newRow("negative") << QByteArray("x") << qint64(-3) << QByteArray("x");
    QTest::newRow("only the start") << QByteArray("a\nb") << qint64(1) << QByteArray("    a\nb");
  }

  void indent() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, level);
    QFETCH(QByteArray, indented);
    QCOMPARE(LibConfig::Indent(text, level), indented);
  }

  void parses_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("tree");
    QTest::newRow("empty") << QByteArray() << QByteArray("{}");
    QTest::newRow("comments only") << QByteArray(" # a\n// b\n/* c\n */\n") << QByteArray("{}");
    QTest::newRow("no spaces") << QByteArray("a=1;b=2;") << QByteArray("{a=[1];b=[2];}");
    QTest::newRow("case and repeats kept")
        << QByteArray("Ab = x; aB = y; Ab = z;") << QByteArray("{Ab=[x];aB=[y];Ab=[z];}");
    QTest::newRow("comment after entry") << QByteArray("a = 1; # note") << QByteArray("{a=[1];}");
    QTest::newRow("CRLF lines") << QByteArray("a = 1;\r\nb = -1.5;\r\n") << QByteArray("{a=[1];b=[-1.5];}");
    QTest::newRow("quoted kept raw") << QByteArray("s = \"x\\\"y\\\\\";") << QByteArray("{s=[\"x\\\"y\\\\\"];}");
    QTest::newRow("quoted name") << QByteArray("\"n m\" = 1;") << QByteArray("{\"n m\"=[1];}");
    QTest::newRow("group") << QByteArray("g = { h = 1; i = { }; };") << QByteArray("{g={h=[1];i={};};}");
    QTest::newRow("empty list is a group") << QByteArray("l = ( );") << QByteArray("{l={};}");
    QTest::newRow("empty element") << QByteArray("l = ( 1, , 3 );") << QByteArray("{l=([1],{},[3]);}");
    QTest::newRow("leading comma") << QByteArray("l = ( , 1 );") << QByteArray("{l=({},[1]);}");
    QTest::newRow("trailing comma") << QByteArray("l = ( 1, );") << QByteArray("{l=([1]);}");
    QTest::newRow("no commas") << QByteArray("l = ( 1 2 3 );") << QByteArray("{l=([1],[2],[3]);}");
    QTest::newRow("punctuation elements") << QByteArray("l = ( ; = x );") << QByteArray("{l=([;],[=],[x]);}");
    QTest::newRow("comment element") << QByteArray("l = ( # c )\n 1 );") << QByteArray("{l=([# c )],[1]);}");
    QTest::newRow("nested lists") << QByteArray("l = ( ( 1, 2 ), { a = ( x ); } );")
                                  << QByteArray("{l=(([1],[2]),{a=([x]);});}");
    QTest::newRow("two quoted on a line")
        << QByteArray("l = ( \"a\", \"b\" );") << QByteArray("{l=([\"a\"],[\"b\"]);}");
    QTest::newRow("smile in a list") << QByteArray("u = ( { name = \"Smile :)\"; }, { name = \"B\"; } );\nx = 1;")
                                     << QByteArray("{u=({name=[\"Smile :)\"];},{name=[\"B\"];});x=[1];}");
    QTest::newRow("brace in quoted text")
        << QByteArray("g = { s = \"}\"; t = 1; };") << QByteArray("{g={s=[\"}\"];t=[1];};}");
    QTest::newRow("brace in comment") << QByteArray("g = { # }\n t = 1; /* } */ };") << QByteArray("{g={t=[1];};}");
    QTest::newRow("multi-line block comment") << QByteArray("/* a\nb */ a = 1;") << QByteArray("{a=[1];}");
    QTest::newRow("stray closers skipped") << QByteArray("a = 1; } ) b = 2;") << QByteArray("{a=[1];b=[2];}");
    QTest::newRow("paren inside group") << QByteArray("l = ( { a = 1; ) }, 2 );") << QByteArray("{l=({a=[1];},[2]);}");
  }

  void parses() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, tree);
    Config config;
    QVERIFY2(config.AddDataToConfig(text), qPrintable(config.parseError()));
    QCOMPARE(Dump(config), tree);
    QVERIFY(config.parseError().isEmpty());
  }

  void rejects_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("comment before ;")
        << QByteArray("a = 1 # note") << QString("Line 1: expected \";\" after the value of \"a\", found \"# note\"");
    QTest::newRow("no ; at the end")
        << QByteArray("a = 1") << QString("Line 1: expected \";\" after the value of \"a\", found the end of the text");
    QTest::newRow("colon") << QByteArray("a : 1;") << QString("Line 1: expected \"=\" after \"a\", found \"1\"");
    QTest::newRow("square brackets") << QByteArray("\na = [1, 2];")
                                     << QString("Line 2: expected \";\" after the value of \"a\", found \",\"");
    QTest::newRow("comma between entries")
        << QByteArray("a = 1, b = 2;") << QString("Line 1: expected \";\" after the value of \"a\", found \",\"");
    QTest::newRow("double ;") << QByteArray("a = 1;;") << QString("Line 1: expected a name, found \";\"");
    QTest::newRow("group without ;") << QByteArray("g = {\n a = 1;\n}\nb = 2;")
                                     << QString("Line 4: expected \";\" after the value of \"g\", found \"b\"");
    QTest::newRow("star in comment") << QByteArray("/* a * b */")
                                     << QString("Line 1: expected \"=\" after \"a\", found \"b\"");
    QTest::newRow("comment as value") << QByteArray("a = # c\n;")
                                      << QString("Line 1: expected a value for \"a\", found \"# c\"");
    QTest::newRow("quote left open") << QByteArray("a = 1;\n\nb = \"abc;\nc = 2;")
                                     << QString("Line 3: quoted text is not closed on its line");
    QTest::newRow("quote open in list") << QByteArray("l = ( \"a, b );")
                                        << QString("Line 1: quoted text is not closed on its line");
    QTest::newRow("group left open") << QByteArray("a = 1;\ng = {\n b = 1;\n")
                                     << QString("Line 2: \"{\" is not closed before the end of the text");
    QTest::newRow("list left open") << QByteArray("l = ( 1, 2;")
                                    << QString("Line 1: \"(\" is not closed before the end of the text");
    QTest::newRow("bad group in list") << QByteArray("x = 1;\nl = ( { a = 1 } );\ny = 2;")
                                       << QString("Line 2: expected \";\" after the value of \"a\", found \"}\"");
    QTest::newRow("bad group deep in list")
        << QByteArray("l = ( ( { a = 1; }, { b } ) );") << QString("Line 1: expected \"=\" after \"b\", found \"}\"");
    QTest::newRow("block as name") << QByteArray("{ a = 1; } = 2;")
                                   << QString("Line 1: expected a name, found \"{\" block");
    QTest::newRow("too deep") << QByteArray("a = {").repeated(300)
                              << QString("Line 1: groups and lists nest deeper than 256 levels");
  }

  void rejects() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    Config config;
    QVERIFY(!config.AddDataToConfig(text));
    QCOMPARE(config.parseError(), error);
    QCOMPARE(Dump(config), QByteArray("{}"));
  }

  // A failed read leaves the node as it was; a later good read clears the error.
  void failureChangesNothing() {
    Config config;
    QVERIFY(config.AddDataToConfig("keep = 1;"));
    QVERIFY(!config.AddDataToConfig("b = 2;\nl = ( 1, { c = 3 } );"));
    QCOMPARE(Dump(config), QByteArray("{keep=[1];}"));
    QVERIFY(config.parseError().startsWith("Line 2: "));
    QVERIFY(config.AddDataToConfig("b = 2;"));
    QCOMPARE(Dump(config), QByteArray("{keep=[1];b=[2];}"));
    QVERIFY(config.parseError().isEmpty());

    Config list;
    QVERIFY(list.AddListToConfig("1, 2"));
    QVERIFY(!list.AddListToConfig("3, { x }"));
    QCOMPARE(Dump(list), QByteArray("([1],[2])"));
  }

  void listBody() {
    Config list;
    QVERIFY(list.AddListToConfig(" a, { b = 1; }, ( c ) ) , d"));
    QCOMPARE(Dump(list), QByteArray("([a],{b=[1];},([c]),[d])"));
    QCOMPARE(list.listCount(), qint64(4));
  }

  void writesLayout() {
    Config root;
    QVERIFY(root.SetStringValue("name", "A", false));
    QVERIFY(root.SetIntValue("dmx,universeCount", 2));
    QVERIFY(root.SetStringValue("dmx,universes,0,name", "B", false));
    QVERIFY(root.SetStringValue("dmx,universes,1,name", "C", false));
    const QByteArray expected =
        "name = \"A\";\n"
        "dmx = {\n"
        "    universeCount = 2;\n"
        "    universes = (\n"
        "        {\n"
        "            name = \"B\";\n"
        "        },\n"
        "        {\n"
        "            name = \"C\";\n"
        "        }\n"
        "    );\n"
        "};\n";
    QCOMPARE(root.StringValue(0), expected);
    QCOMPARE(root.GetConfigValue("dmx")->StringValue(1),
             QByteArray("    universeCount = 2;\n    universes = (\n        {\n            name = \"B\";\n"
                        "        },\n        {\n            name = \"C\";\n        }\n    );\n"));
    QCOMPARE(Config().StringValue(0), QByteArray());
  }

  // Texts whose trees come back unchanged, and whose writing is stable.
  void roundTrips_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("entries") << QByteArray("a=1;B = \"x\" ;") << QByteArray("a = 1;\nB = \"x\";\n");
    QTest::newRow("escapes") << QByteArray("s = \"a\\\"b\\\\c\\x0Ad\\t\";")
                             << QByteArray("s = \"a\\\"b\\\\c\\x0Ad\\t\";\n");
    QTest::newRow("empty group") << QByteArray("g = {};") << QByteArray("g = {\n};\n");
    QTest::newRow("empty element") << QByteArray("l = ( , 1 );") << QByteArray("l = (\n    {\n    },\n    1\n);\n");
    QTest::newRow("brackets in quoted text")
        << QByteArray("l = ( \"(\", \")\", { s = \"}\"; } );")
        << QByteArray("l = (\n    \"(\",\n    \")\",\n    {\n        s = \"}\";\n    }\n);\n");
    QTest::newRow("comment elements") << QByteArray("l = ( # one\n 1, // two\n /* three */ 2 );")
                                      << QByteArray(
                                             "l = (\n    # one\n    1,\n    // two\n    /* three */\n    2\n);\n");
    QTest::newRow("comment last") << QByteArray("l = ( 1 # end\n );") << QByteArray("l = (\n    1,\n    # end\n);\n");
    QTest::newRow("punctuation elements") << QByteArray("l = ( ; = );") << QByteArray("l = (\n    ;,\n    =\n);\n");
    QTest::newRow("multi-line comment") << QByteArray("l = ( /* a\nb */ );")
                                        << QByteArray("l = (\n    /* a\nb */\n);\n");
  }

  void roundTrips() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    const ConfigRef first = Parsed(text);
    QVERIFY(first);
    QCOMPARE(first->StringValue(0), written);
    const ConfigRef second = Parsed(written);
    QVERIFY(second);
    QCOMPARE(Dump(*second), Dump(*first));
    QCOMPARE(second->StringValue(0), written);
  }

  // The text has no unset element; one is written as an empty node and keeps its place.
  void unsetElementsKeepTheirPlace() {
    Config config;
    QVERIFY(config.SetIntValue("l,1", 7));
    QVERIFY(config.SetIntValue("l,3", 9));
    QVERIFY(config.RemoveValue("l,3"));
    QCOMPARE(Dump(config), QByteArray("{l=(~,[7],~);}"));
    const QByteArray written = config.StringValue(0);
    QCOMPARE(written, QByteArray("l = (\n    {\n    },\n    7,\n    {\n    }\n);\n"));
    const ConfigRef back = Parsed(written);
    QVERIFY(back);
    QCOMPARE(Dump(*back), QByteArray("{l=({},[7],{});}"));
  }

  void childIsTheTreeNode() {
    const ConfigRef config = Parsed("g = { a = 1; };");
    QVERIFY(config);
    const ConfigRef g = config->GetConfigValue("g");
    QVERIFY(g);
    QVERIFY(g->SetIntValue("a", 2));
    QCOMPARE(config->GetIntValue("g,a", 0), qint64(2));
  }
};

VS_TEST(LibConfigFormatTest)

class LibConfigTreeTest : public QObject {
  Q_OBJECT
 private slots:
  // A copy writes the same text and shares no node: changing either leaves the other as it was.
  void copyIsDeep() {
    const ConfigRef original = Parsed("a = 1;\ng = { b = \"x\"; l = ( 1, { c = 2; }, ( 3, 4 ) ); };\n# note\nA = 2;\n");
    QVERIFY(original);
    original->SetValue("u,3", Value("9"));  // unset slots 0-2 in a new list
    Config copy;
    copy.SetIntValue("old", 1);
    copy.CopyFrom(*original);
    QCOMPARE(Dump(copy), Dump(*original));
    QCOMPARE(copy.StringValue(0), original->StringValue(0));
    QVERIFY(copy.GetConfigValue("g") != original->GetConfigValue("g"));
    copy.SetIntValue("g,l,1,c", 5);
    copy.SetIntValue("g,l,2,0", 6);
    QCOMPARE(original->GetIntValue("g,l,1,c", 0), 2);
    QCOMPARE(original->GetIntValue("g,l,2,0", 0), 3);
    original->SetStringValue("g,b", "y", false);
    QCOMPARE(copy.GetStringValue("g,b", ""), QStringLiteral("x"));
    copy.CopyFrom(copy);
    QCOMPARE(copy.GetIntValue("g,l,1,c", 0), 5);
  }

  // The comparison answers exactly what comparing the written texts would.
  void sameTextAsWritten_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("equal") << QByteArray("a = 1; g = { b = ( 1, 2 ); };") << QByteArray("a=1;g={b=(1,2);};");
    QTest::newRow("value") << QByteArray("a = 1;") << QByteArray("a = 2;");
    QTest::newRow("spelling of a number") << QByteArray("a = 1;") << QByteArray("a = 01;");
    QTest::newRow("letter case of a name") << QByteArray("a = 1;") << QByteArray("A = 1;");
    QTest::newRow("letter case of a text") << QByteArray("a = \"x\";") << QByteArray("a = \"X\";");
    QTest::newRow("order") << QByteArray("a = 1; b = 2;") << QByteArray("b = 2; a = 1;");
    QTest::newRow("extra entry") << QByteArray("a = 1;") << QByteArray("a = 1; b = 2;");
    QTest::newRow("text against group") << QByteArray("a = 1;") << QByteArray("a = { };");
    QTest::newRow("list against group") << QByteArray("a = ( 1 );") << QByteArray("a = { b = 1; };");
    QTest::newRow("empty list is an empty group") << QByteArray("a = ( );") << QByteArray("a = { };");
    QTest::newRow("unset slot is an empty group") << QByteArray("l = ( 1, , 2 );") << QByteArray("l = ( 1, {}, 2 );");
    QTest::newRow("unset slot against text") << QByteArray("l = ( 1, , 2 );") << QByteArray("l = ( 1, x, 2 );");
    QTest::newRow("deep difference") << QByteArray("g = { l = ( { c = 1; } ); };")
                                     << QByteArray("g = { l = ( { c = 2; } ); };");
    QTest::newRow("comments") << QByteArray("# one\na = 1;") << QByteArray("# two\na = 1;");
    QTest::newRow("both empty") << QByteArray() << QByteArray("  ");
  }
  void sameTextAsWritten() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    const ConfigRef treeA = Parsed(a);
    const ConfigRef treeB = Parsed(b);
    QVERIFY(treeA && treeB);
    const bool same = treeA->StringValue(0) == treeB->StringValue(0);
    QCOMPARE(treeA->WritesSameTextAs(*treeB), same);
    QCOMPARE(treeB->WritesSameTextAs(*treeA), same);
    QVERIFY(treeA->WritesSameTextAs(*treeA));
  }

  // The one reader of a file's text: the whole tree of the asked type, or none, the reason and a
  // log line that names the file and the line but quotes nothing of the text (a password there
  // stays out of the log).
  void parseText() {
    class Marked : public Config {};
    ScopedLog log;
    const LibConfig::ParsedText<Marked> good = LibConfig::ParseText<Marked>("a = 1;\nb = ( 2 );\n", "good.cfg");
    QVERIFY(good.tree);
    QVERIFY(good.error.isEmpty());
    QCOMPARE(Dump(*good.tree), QByteArray("{a=[1];b=([2]);}"));
    QVERIFY(log.lines.isEmpty());

    const LibConfig::ParsedText<Config> bad = LibConfig::ParseText("a = 1;\nb = ( 2;\n", "shows/x/bad.cfg");
    QVERIFY(!bad.tree);
    QVERIFY(bad.error.startsWith("Line 2: "));
    QCOMPARE(log.lines, QStringList{"Could not read shows/x/bad.cfg: Line 2"});

    log.lines.clear();
    const LibConfig::ParsedText<Config> secret =
        LibConfig::ParseText("talvic = {\n  password \"Tr0ub4dor\";\n};\n", "show.cfg");
    QVERIFY(!secret.tree);
    QVERIFY2(secret.error.contains("password"), qPrintable(secret.error));
    QCOMPARE(log.lines, QStringList{"Could not read show.cfg: Line 2"});
  }

  // A number of a field that takes 1 to 512, in every sign, length and form a file may hold: held
  // within the range, and a text outside it kept as the file writes it.
  void fieldNumber_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("shown");
    for (const NumberShapes::Shape& shape : NumberShapes::Shapes(1, 512)) {
      // Outside the range: the nearest bound to the integer libconfig reads, or where it reads
      // none, to what the plain reader takes.
      const qint64 read = LibConfig::IntegerValue(shape.text)
                              .value_or(Parsed("v = " + shape.text + ";")->GetIntValue("v", 0));
      const qint64 bound = std::clamp<qint64>(read, 1, 512);
      QTest::newRow(shape.name.constData())
          << shape.text << shape.inRange << (shape.inRange ? shape.value : bound) << shape.Shown();
    }
  }
  void fieldNumber() {
    QFETCH(QByteArray, text);
    QFETCH(bool, inRange);
    QFETCH(qint64, value);
    const ConfigRef config = Parsed("v = " + text + ";\n");
    QVERIFY(config);
    const StringConversions::FieldNumber read = config->GetFieldNumber("v", 1, 512, 7);
    QCOMPARE(read.InRange(), inRange);
    QCOMPARE(read.value, value);
    QTEST(read.Shown(), "shown");
  }

  void fieldNumberAbsent() {
    const ConfigRef config = Parsed("v = 3; g = { };\n");
    QVERIFY(config);
    QCOMPARE(config->GetFieldNumber("w", 1, 512, 7), (StringConversions::FieldNumber{7, std::nullopt}));
    QCOMPARE(config->GetFieldNumber("g", 1, 512, 7), (StringConversions::FieldNumber{7, std::nullopt}));
    // No number in the range stands for a missing one: it is outside, and shows as nothing.
    QCOMPARE(config->GetFieldNumber("w", 1, 512, std::nullopt), (StringConversions::FieldNumber{1, QString()}));
    QCOMPARE(config->GetFieldNumber("v", 1, 512, std::nullopt), (StringConversions::FieldNumber{3, std::nullopt}));
  }
};
VS_TEST(LibConfigTreeTest)
#include "LibConfig_test.moc"
