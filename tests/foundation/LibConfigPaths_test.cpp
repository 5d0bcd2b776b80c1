#include <QTest>
#include <limits>

#include "LibConfig.h"
#include "LibConfigTestSupport.h"
#include "TestRegistry.h"

using LibConfig::Config;
using LibConfig::ConfigRef;
using LibConfig::Value;
using LibConfigTest::Dump;
using LibConfigTest::Parsed;

namespace {
const QByteArray kShow =
    "\n"
    "name = \"Show \\\"One\\\"\";\n"
    "word = abc;\n"
    "count = 5;\n"
    "frac = 5.9;\n"
    "neg = -5.9;\n"
    "quoted = \"5\";\n"
    "big = 99999999999999999999;\n"
    "exp = 1.5e3;\n"
    "flag = TRUE;\n"
    "flag2 = True;\n"
    "one = 1;\n"
    "qtrue = \"true\";\n"
    "tabbed = \"a\\tb\";\n"
    "dmx = {\n"
    "  universeCount = 4;\n"
    "  universes = ( { name = \"U0\"; }, { name = \"U1\"; channels = ( 1, 2, 3 ); } );\n"
    "};\n"
    "a = text;\n"
    "a = { b = found; };\n"
    "";

// Runs "path=raw" (SetValue) and "~path" (RemoveValue) steps; "T"/"F" per step.
QByteArray Run(Config& config, const QStringList& steps) {
  QByteArray results;
  for (const QString& step : steps) {
    bool ok;
    if (step.startsWith('~')) {
      ok = config.RemoveValue(step.mid(1));
    } else {
      const qsizetype eq = step.indexOf('=');
      ok = config.SetValue(step.left(eq), Value(step.mid(eq + 1).toUtf8()));
    }
    results += ok ? 'T' : 'F';
  }
  return results;
}
}  // namespace

class LibConfigPathsTest : public QObject {
  Q_OBJECT
  ConfigRef show;

 private slots:
  void init() {
    show = Parsed(kShow);
    QVERIFY(show);
  }

  void getString_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString def = QStringLiteral("<default>");
    QTest::newRow("quoted") << "name"
                            << "Show \"One\"";
    QTest::newRow("any case") << "NAME"
                              << "Show \"One\"";
    QTest::newRow("word") << "word"
                          << "abc";
    QTest::newRow("escape") << "tabbed"
                            << "a\tb";
    QTest::newRow("through list") << "dmx,universes,1,name"
                                  << "U1";
    QTest::newRow("through list any case") << "DMX,Universes,0,NAME"
                                           << "U0";
    QTest::newRow("fraction index") << "dmx,universes,1.7,name"
                                    << "U1";
    QTest::newRow("list element") << "dmx,universes,1,channels,2"
                                  << "3";
    QTest::newRow("group element written") << "dmx,universes,0"
                                           << "{\n    name = \"U0\";\n}";
    QTest::newRow("group entry") << "dmx" << def;
    QTest::newRow("missing") << "missing" << def;
    QTest::newRow("past the end") << "dmx,universes,2,name" << def;
    QTest::newRow("negative index") << "dmx,universes,-1,name" << def;
    QTest::newRow("word index") << "dmx,universes,x,name" << def;
    QTest::newRow("space kept") << "dmx,universes, 1,name" << def;
    QTest::newRow("through text") << "word,x" << def;
    QTest::newRow("first text entry") << "a"
                                      << "text";
    QTest::newRow("node found past text") << "a,b"
                                          << "found";
  }

  void getString() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(show->GetStringValue(path, QStringLiteral("<default>")), expected);
  }

  void getNumbers_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<double>("real");
    QTest::newRow("integer") << "count" << qint64(5) << 5.0;
    QTest::newRow("fraction") << "frac" << qint64(5) << 5.9;
    QTest::newRow("negative") << "neg" << qint64(-5) << -5.9;
    QTest::newRow("quoted") << "quoted" << qint64(0) << 0.0;
    QTest::newRow("word") << "word" << qint64(0) << 0.0;
    QTest::newRow("saturates") << "big" << std::numeric_limits<qint64>::max() << 1e20;
    QTest::newRow("exponent") << "exp" << qint64(1500) << 1500.0;
    QTest::newRow("nested") << "dmx,universeCount" << qint64(4) << 4.0;
    QTest::newRow("list element") << "dmx,universes,1,channels,0" << qint64(1) << 1.0;
    QTest::newRow("node") << "dmx" << qint64(-7) << -7.5;
    QTest::newRow("missing") << "missing" << qint64(-7) << -7.5;
  }

  void getNumbers() {
    QFETCH(QString, path);
    QFETCH(qint64, integer);
    QFETCH(double, real);
    QCOMPARE(show->GetIntValue(path, -7), integer);
    QCOMPARE(show->GetDoubleValue(path, -7.5), real);
  }

  void getBool_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("whenDefaultFalse");
    QTest::addColumn<bool>("whenDefaultTrue");
    QTest::newRow("upper case") << "flag" << true << true;
    QTest::newRow("mixed case") << "flag2" << true << true;
    QTest::newRow("one") << "one" << false << false;
    QTest::newRow("quoted true") << "qtrue" << false << false;
    QTest::newRow("missing") << "missing" << false << true;
    QTest::newRow("node") << "dmx" << false << true;
  }

  void getBool() {
    QFETCH(QString, path);
    QFETCH(bool, whenDefaultFalse);
    QFETCH(bool, whenDefaultTrue);
    QCOMPARE(show->GetBoolValue(path, false), whenDefaultFalse);
    QCOMPARE(show->GetBoolValue(path, true), whenDefaultTrue);
  }

  void getNodes() {
    const ConfigRef universes = show->GetConfigValue("dmx,universes");
    QVERIFY(universes);
    QCOMPARE(universes->listCount(), qint64(2));
    QCOMPARE(show->GetConfigValue("dmx")->listCount(), qint64(0));
    QCOMPARE(show->GetConfigValue("dmx,universes,1,channels")->listCount(), qint64(3));
    QVERIFY(!show->GetConfigValue("dmx,universeCount"));
    QVERIFY(!show->GetConfigValue("missing"));
    // A list element comes back as held, or as text.
    QCOMPARE(show->GetValue("dmx,universes,0", true).Node(), universes->list()[0].Node());
    QCOMPARE(show->GetValue("dmx,universes,0", false).Text(), QByteArray("{\n    name = \"U0\";\n}"));
    QCOMPARE(show->GetValue("dmx,universes", false).Node(), universes);
    QVERIFY(show->GetValue("missing", true).IsUnset());
  }

  void setAndRemove_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("results");
    QTest::addColumn<QByteArray>("tree");
    QTest::newRow("creates groups and list")
        << QByteArray() << QStringList{"dmx,universes,3,name=\"x\""} << QByteArray("T")
        << QByteArray("{dmx={universes=(~,~,~,{name=[\"x\"];});};}");
    QTest::newRow("unset element and growth")
        << QByteArray() << QStringList{"dmx,universes,3,name=x", "dmx,universes,1,name=y", "dmx,universes,5,name=z"}
        << QByteArray("TFT") << QByteArray("{dmx={universes=(~,~,~,{name=[x];},{},{name=[z];});};}");
    QTest::newRow("index on empty node") << QByteArray() << QStringList{"3=v"} << QByteArray("T")
                                         << QByteArray("(~,~,~,[v])");
    QTest::newRow("index on group") << QByteArray("a=1;") << QStringList{"3=v"} << QByteArray("T")
                                    << QByteArray("{a=[1];3=[v];}");
    QTest::newRow("through text") << QByteArray("a=1;") << QStringList{"a,b=2"} << QByteArray("F")
                                  << QByteArray("{a=[1];}");
    QTest::newRow("replaces node") << QByteArray("a={b=1;};") << QStringList{"a=2"} << QByteArray("T")
                                   << QByteArray("{a=[2];}");
    QTest::newRow("first of two names") << QByteArray("a = text; a = { b = 1; };") << QStringList{"a,b=2", "~a,b"}
                                        << QByteArray("FF") << QByteArray("{a=[text];a={b=[1];};}");
    QTest::newRow("name kept") << QByteArray("dmx = { universeCount = 1; };") << QStringList{"DMX,UNIVERSECOUNT=2"}
                               << QByteArray("T") << QByteArray("{dmx={universeCount=[2];};}");
    QTest::newRow("negative index") << QByteArray() << QStringList{"-1=x", "l,-1,a=x"} << QByteArray("FF")
                                    << QByteArray("{l={};}");
    QTest::newRow("grows existing list") << QByteArray("l = ( { a = 1; } );") << QStringList{"l,2,b=x"}
                                         << QByteArray("T") << QByteArray("{l=({a=[1];},{},{b=[x];});}");
    QTest::newRow("text element") << QByteArray("l = ( 1 );") << QStringList{"l,0,a=x", "l,0=2"} << QByteArray("FT")
                                  << QByteArray("{l=([2]);}");
    QTest::newRow("remove list element") << QByteArray("l = ( 1, 2, 3 );")
                                         << QStringList{"~l,5", "~l,5,x", "~l,-1", "~l,x", "~l,1"}
                                         << QByteArray("FFFFT") << QByteArray("{l=([1],[3]);}");
    QTest::newRow("remove entry") << QByteArray("a = 1; b = { c = 2; d = 3; };")
                                  << QStringList{"~A", "~a", "~b,c", "~b,c,x"} << QByteArray("TFTF")
                                  << QByteArray("{b={d=[3];};}");
    QTest::newRow("values that would not read back")
        << QByteArray() << QStringList{"a=two words", "a=", "a=\"open", "a=# c", "b c=1"} << QByteArray("FFFFF")
        << QByteArray("{}");
    QTest::newRow("index too large") << QByteArray() << QStringList{"l,2000000,a=1", "l,1048576=1"} << QByteArray("FF")
                                     << QByteArray("{l={};}");
  }

  void setAndRemove() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, results);
    QFETCH(QByteArray, tree);
    const ConfigRef config = Parsed(text);
    QVERIFY(config);
    QCOMPARE(Run(*config, steps), results);
    QCOMPARE(Dump(*config), tree);
  }

  void setNode() {
    Config config;
    auto node = std::make_shared<Config>();
    QVERIFY(config.SetValue("g", Value(node)));
    QVERIFY(node->SetIntValue("x", 1));
    QCOMPARE(config.GetIntValue("g,x", 0), qint64(1));
    QVERIFY(!config.SetValue("h", Value()));
    QCOMPARE(Dump(config), QByteArray("{g={x=[1];};}"));
  }

  void strings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("plain") << "plain" << QByteArray("\"plain\"");
    QTest::newRow("backslash t") << "a\\tb" << QByteArray("\"a\\\\tb\"");
    QTest::newRow("line ends") << "line\nbreak\r" << QByteArray("\"line\\x0Abreak\\x0D\"");
    QTest::newRow("quote") << "q\"q" << QByteArray("\"q\\\"q\"");
    QTest::newRow("tab") << "tab\t" << QByteArray("\"tab\\t\"");
    QTest::newRow("empty") << "" << QByteArray("\"\"");
    QTest::newRow("brackets") << "Smile :) {(" << QByteArray("\"Smile :) {(\"");
    QTest::newRow("escape lookalike") << "\\x0A\\\"" << QByteArray("\"\\\\x0A\\\\\\\"\"");
    QTest::newRow("unicode") << QString::fromUtf8("B\xC3\xBChne \xE2\x86\x92")
                             << QByteArray("\"B\xC3\xBChne \xE2\x86\x92\"");
  }

  void strings() {
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    Config config;
    QVERIFY(config.SetStringValue("g,s", text, false));
    QCOMPARE(config.GetValue("g,s", true).Text(), stored);
    QCOMPARE(config.GetStringValue("g,s", "<default>"), text);
    const ConfigRef back = Parsed(config.StringValue(0));
    QVERIFY(back);
    QCOMPARE(back->GetStringValue("g,s", "<default>"), text);
  }

  void decodes_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("tab") << QByteArray("\"a\\tb\"") << "a\tb";
    QTest::newRow("line feed") << QByteArray("\"a\\x0Ab\"") << "a\nb";
    QTest::newRow("carriage return") << QByteArray("\"a\\x0Db\"") << "a\rb";
    QTest::newRow("lower-case hex stays") << QByteArray("\"a\\x0ab\"") << "a\\x0ab";
    QTest::newRow("unknown escape stays") << QByteArray("\"a\\qb\\n\"") << "a\\qb\\n";
    QTest::newRow("one pass") << QByteArray("\"\\\\t\"") << "\\t";
    QTest::newRow("empty") << QByteArray("\"\"") << "";
  }

  void decodes() {
    QFETCH(QByteArray, raw);
    QFETCH(QString, text);
    const ConfigRef config = Parsed("s = " + raw + ";");
    QVERIFY(config);
    QCOMPARE(config->GetStringValue("s", "<default>"), text);
  }

  void removeIfEmpty() {
    Config config;
    QVERIFY(config.SetStringValue("a", "x", true));
    QVERIFY(config.SetStringValue("a", "", true));
    QVERIFY(!config.SetStringValue("a", "", true));
    QCOMPARE(Dump(config), QByteArray("{}"));
  }

  void typedSetters_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("int") << QByteArray("int") << -42.0 << QByteArray("-42");
    QTest::newRow("int zero") << QByteArray("int") << 0.0 << QByteArray("0");
    QTest::newRow("int large") << QByteArray("int") << 4294967296.0 << QByteArray("4294967296");
    QTest::newRow("half") << QByteArray("double") << 0.5 << QByteArray("0.5");
    QTest::newRow("whole") << QByteArray("double") << 1.0 << QByteArray("1");
    QTest::newRow("seven digits") << QByteArray("double") << 3.14159265 << QByteArray("3.141593");
    QTest::newRow("rounded") << QByteArray("double") << 1234567.8 << QByteArray("1234568");
    QTest::newRow("negative") << QByteArray("double") << -2.25 << QByteArray("-2.25");
    QTest::newRow("large") << QByteArray("double") << 1e20 << QByteArray("1e20");
    QTest::newRow("small") << QByteArray("double") << 1.5e-9 << QByteArray("1.5e-09");
    QTest::newRow("true") << QByteArray("bool") << 1.0 << QByteArray("true");
    QTest::newRow("false") << QByteArray("bool") << 0.0 << QByteArray("false");
  }

  void typedSetters() {
    QFETCH(QByteArray, kind);
    QFETCH(double, number);
    QFETCH(QByteArray, stored);
    Config config;
    if (kind == "int") {
      QVERIFY(config.SetIntValue("l,1", qint64(number)));
      QCOMPARE(config.GetIntValue("l,1", 99), qint64(number));
    } else if (kind == "double") {
      QVERIFY(config.SetDoubleValue("l,1", number));
      QCOMPARE(config.GetDoubleValue("l,1", 99), QByteArray(stored).toDouble());
    } else {
      QVERIFY(config.SetBoolValue("l,1", number != 0));
      QCOMPARE(config.GetBoolValue("l,1", number == 0), number != 0);
    }
    QCOMPARE(config.GetValue("l,1", true).Text(), stored);
    // Every stored form reads back as the one word it was written as.
    const ConfigRef back = Parsed(config.StringValue(0));
    QVERIFY(back);
    QCOMPARE(back->GetValue("l,1", true).Text(), stored);
  }

  void extremeIntegers() {
    Config config;
    QVERIFY(config.SetIntValue("min", std::numeric_limits<qint64>::min()));
    QVERIFY(config.SetIntValue("max", std::numeric_limits<qint64>::max()));
    QCOMPARE(config.GetIntValue("min", 0), std::numeric_limits<qint64>::min());
    QCOMPARE(config.GetIntValue("max", 0), std::numeric_limits<qint64>::max());
  }

  void unsetElementReadsAsDefault() {
    Config config;
    QVERIFY(config.SetIntValue("l,2", 5));
    QCOMPARE(config.GetIntValue("l,0", -1), qint64(-1));
    QCOMPARE(config.GetStringValue("l,0", "d"), QString("d"));
    QVERIFY(config.GetValue("l,0", true).IsUnset());
    QCOMPARE(config.GetConfigValue("l")->listCount(), qint64(3));
  }
};

VS_TEST(LibConfigPathsTest)
#include "LibConfigPaths_test.moc"
