// libconfig is an independent reader and writer of the same nested text: what our writer
// produces must read in libconfig with every value intact, and what libconfig writes must read
// in ours; and what it reads as an integer, ours reads as the same number.
#include <QTest>
#include <cstdio>
#include <libconfig.h++>
#include <limits>
#include <optional>

#include "LibConfig.h"
#include "LibConfigTestSupport.h"
#include "TestRegistry.h"

using LibConfig::Config;
using LibConfig::ConfigRef;
using LibConfig::Value;

namespace {

QString Compare(const Config& ours, const libconfig::Setting& theirs, const QString& where);

// Compares the value at `key` of `ours` (a name, or an index in a list) with libconfig's setting.
QString CompareValue(const Config& ours, const QString& key, const libconfig::Setting& theirs, const QString& where) {
  const Value value = ours.GetValue(key, true);
  if (theirs.isGroup() || theirs.isList()) {
    if (!value.IsNode()) return where + ": libconfig holds a group or list";
    return Compare(*value.Node(), theirs, where);
  }
  if (!value.IsText()) return where + ": libconfig holds a scalar";
  QByteArray raw = value.Text();
  bool ok = false;
  switch (theirs.getType()) {
    case libconfig::Setting::TypeInt:
    case libconfig::Setting::TypeInt64: {
      if (raw.endsWith('L')) raw.chop(1);
      const long long number = raw.toLongLong(&ok);
      const long long expected =
          theirs.getType() == libconfig::Setting::TypeInt ? static_cast<int>(theirs) : static_cast<long long>(theirs);
      ok = ok && number == expected;
      break;
    }
    case libconfig::Setting::TypeFloat:
      ok = qFuzzyCompare(raw.toDouble(&ok), static_cast<double>(theirs)) && ok;
      break;
    case libconfig::Setting::TypeBoolean:
      ok = raw.toLower() == (static_cast<bool>(theirs) ? "true" : "false");
      break;
    case libconfig::Setting::TypeString:
      ok = raw.startsWith('"') && ours.GetStringValue(key, QString()) == QString::fromUtf8(theirs.c_str());
      break;
    default:
      break;
  }
  return ok ? QString() : where + ": " + QString::fromUtf8(raw) + " differs from libconfig's value";
}

QString Compare(const Config& ours, const libconfig::Setting& theirs, const QString& where) {
  // An empty list has no elements to mark it as one; it reads as an empty group.
  const bool empty = theirs.getLength() == 0 && ours.names().isEmpty() && !ours.IsList();
  if (!empty && (ours.IsList() != theirs.isList() || (!ours.IsList() && !theirs.isGroup())))
    return where + ": group and list disagree";
  const qsizetype count = ours.IsList() ? ours.listCount() : ours.names().size();
  if (count != theirs.getLength()) return where + ": lengths disagree";
  for (int i = 0; i < theirs.getLength(); ++i) {
    const libconfig::Setting& child = theirs[i];
    QString key = QString::number(i);
    if (!ours.IsList()) {
      key = QString::fromUtf8(ours.names()[i]);
      if (key != QString::fromUtf8(child.getName())) return where + ": names disagree at " + key;
    }
    const QString mismatch = CompareValue(ours, key, child, where + "," + key);
    if (!mismatch.isEmpty()) return mismatch;
  }
  return QString();
}

QString CompareRoot(const Config& ours, const libconfig::Config& theirs) {
  try {
    return Compare(ours, theirs.getRoot(), "root");
  } catch (const libconfig::SettingException& e) {
    return QString("libconfig refused to read %1 as asked: %2").arg(e.getPath(), e.what());
  }
}

QByteArray Written(const libconfig::Config& config) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  config.write(stream);
  fclose(stream);
  QByteArray text(buffer, qsizetype(size));
  free(buffer);
  return text;
}

}  // namespace

class LibConfigPeerTest : public QObject {
  Q_OBJECT
 private slots:
  // Trees made with our setters; libconfig reads our text and must see every value.
  void libconfigReadsOurText_data() {
    // Each step is "kind:path=value" with kind i (integer), d (double), b (Boolean), s (text).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("scalars") << QStringList{"i:zero=0",   "i:negative=-42", "i:int32=2147483647",
                                            "d:half=0.5", "d:large=1e20",   "d:small=-1.5e-9",
                                            "d:whole=3",  "b:yes=1",        "b:no=0"};
    QTest::newRow("strings") << QStringList{"s:plain=x",        "s:quotes=say \"hi\"", "s:backslash=C:\\dir\\t",
                                            "s:tab=a\tb",       "s:lines=one\ntwo\r",  "s:unicode=B\u00fchne \u2192",
                                            "s:smile=Smile :)", "s:brace=}{)(",        "s:empty="};
    QTest::newRow("patch") << QStringList{
        "i:patch,0,fixture=1", "i:patch,0,channel=1",  "s:patch,0,name=Spot (left)", "s:patch,0,uuid=0000ABCD",
        "i:patch,1,fixture=2", "i:patch,1,channel=17", "s:patch,1,uuid=FFFFFFFF"};
    QTest::newRow("nesting") << QStringList{
        "i:dmx,universeCount=2",          "s:dmx,universes,0,name=A",       "s:dmx,universes,1,name=B",
        "i:dmx,universes,1,channels,0=1", "i:dmx,universes,1,channels,1=2", "i:dmx,ports,0,0=7",
        "s:dmx,ports,0,1=mixed",          "i:dmx,ports,1,type=3",           "b:a-b,x_1,y-z=1"};
  }

  void libconfigReadsOurText() {
    QFETCH(QStringList, steps);
    Config ours;
    for (const QString& step : steps) {
      const qsizetype eq = step.indexOf('=');
      const QString path = step.mid(2, eq - 2);
      const QString value = step.mid(eq + 1);
      bool stored = false;
      switch (step[0].toLatin1()) {
        case 'i':
          stored = ours.SetIntValue(path, value.toLongLong());
          break;
        case 'd':
          stored = ours.SetDoubleValue(path, value.toDouble());
          break;
        case 'b':
          stored = ours.SetBoolValue(path, value == "1");
          break;
        default:
          stored = ours.SetStringValue(path, value, false);
          break;
      }
      QVERIFY2(stored, qPrintable(step));
    }
    const QByteArray text = ours.StringValue(0);
    libconfig::Config theirs;
    try {
      theirs.readString(text.constData());
    } catch (const libconfig::ParseException& e) {
      QFAIL(qPrintable(QString("libconfig: line %1: %2\n%3").arg(e.getLine()).arg(e.getError()).arg(text)));
    }
    const QString mismatch = CompareRoot(ours, theirs);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch + "\n" + text));
  }

  // libconfig's own layout: groups opened on the line of a list, several elements on one line.
  // (libconfig writes a named group as "name : {", which this format does not take, and wants
  // an "L" after integers beyond 32 bits, which our writer does not add: both stay out.)
  void ourReaderReadsLibconfigText() {
    libconfig::Config theirs;
    libconfig::Setting& root = theirs.getRoot();
    root.add("version", libconfig::Setting::TypeInt) = 3;
    root.add("big", libconfig::Setting::TypeInt64) = 9000000000LL;
    root.add("ratio", libconfig::Setting::TypeFloat) = 0.25;
    root.add("enabled", libconfig::Setting::TypeBoolean) = true;
    root.add("title", libconfig::Setting::TypeString) = "Smile :) \"quoted\" \\ {(";
    libconfig::Setting& names = root.add("names", libconfig::Setting::TypeList);
    names.add(libconfig::Setting::TypeString) = "a, b";
    names.add(libconfig::Setting::TypeString) = ")";
    names.add(libconfig::Setting::TypeInt) = 5;
    libconfig::Setting& patch = root.add("patch", libconfig::Setting::TypeList);
    for (int i = 0; i < 3; ++i) {
      libconfig::Setting& entry = patch.add(libconfig::Setting::TypeGroup);
      entry.add("fixture", libconfig::Setting::TypeInt) = i + 1;
      entry.add("name", libconfig::Setting::TypeString) = "Wash } " + std::to_string(i);
      libconfig::Setting& inner = entry.add("modes", libconfig::Setting::TypeList);
      inner.add(libconfig::Setting::TypeGroup).add("x", libconfig::Setting::TypeInt) = i;
      inner.add(libconfig::Setting::TypeList);
    }
    const QByteArray text = Written(theirs);

    Config ours;
    QVERIFY2(ours.AddDataToConfig(text), qPrintable(ours.parseError() + "\n" + text));
    const QString mismatch = CompareRoot(ours, theirs);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch + "\n" + text));
    QCOMPARE(ours.GetStringValue("patch,2,name", QString()), QString("Wash } 2"));
    QCOMPARE(ours.GetIntValue("big", 0), qint64(9000000000LL));
  }

  // Every form of integer libconfig takes reads as the number libconfig gives it; every text it
  // refuses or takes as no integer gives none. Where libconfig's conversion wraps a number beyond
  // its setting's bits into another, or cuts it to the limit, ours gives none: that number is not
  // what the text says.
  void integersAsLibconfigReadsThem_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<qint64>>("number");
    QTest::addColumn<bool>("libconfigWraps");
    const auto row = [](const char* text, std::optional<qint64> number, bool wraps = false) {
      QTest::newRow(text) << QByteArray(text) << number << wraps;
    };
    constexpr qint64 kInt32Min = std::numeric_limits<qint32>::min();
    constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();
    constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
    row("256", 256);
    row("+256", 256);
    row("-256", -256);
    row("-0", 0);
    row("00256", 256);
    row("0x100", 256);
    row("0X1aBc", 0x1abc);
    row("0x00000000000000000001", 1);
    row("256L", 256);
    row("256LL", 256);
    row("-256L", -256);
    row("0x100L", 256);
    row("0x100LL", 256);
    row("2147483647", 2147483647);
    row("-2147483648", kInt32Min);
    row("0x7FFFFFFF", 2147483647);
    row("0xFFFFFFFF", -1);
    row("0x80000000", kInt32Min);
    row("2147483648L", 2147483648LL);
    row("0xFFFFFFFFL", 4294967295LL);
    row("9223372036854775807L", kInt64Max);
    row("-9223372036854775808L", kInt64Min);
    row("0xFFFFFFFFFFFFFFFFL", -1);
    row("0x8000000000000000L", kInt64Min);
    // Beyond the bits of the setting.
    row("2147483648", std::nullopt, true);
    row("-2147483649", std::nullopt, true);
    row("4294967552", std::nullopt, true);
    row("9223372036854775807", std::nullopt, true);
    row("0x100000000", std::nullopt, true);
    row("0x100000100", std::nullopt, true);
    row("9223372036854775808L", std::nullopt, true);
    row("-9223372036854775809L", std::nullopt, true);
    row("0x10000000000000000L", std::nullopt, true);
    // No integer.
    for (const char* text : {"256l", "256Ll", "256LLL", "0x100l", "0x100LLL", "-0x10", "+0x10", "0x", "0xg", "0xL",
                             "L", "1e2", "256.0", "0b101", "1_000", "\"256\"", "true"})
      row(text, std::nullopt);
  }
  void integersAsLibconfigReadsThem() {
    QFETCH(QByteArray, text);
    QFETCH(std::optional<qint64>, number);
    QFETCH(bool, libconfigWraps);
    QCOMPARE(LibConfig::IntegerValue(text), number);
    libconfig::Config theirs;
    std::optional<qint64> read;
    try {
      theirs.readString(("v = " + text + ";").constData());
      const libconfig::Setting& setting = theirs.lookup("v");
      if (setting.getType() == libconfig::Setting::TypeInt) read = static_cast<int>(setting);
      if (setting.getType() == libconfig::Setting::TypeInt64) read = static_cast<long long>(setting);
    } catch (const libconfig::ParseException&) {
    }
    if (libconfigWraps)
      QVERIFY2(read, "libconfig reads some number");
    else
      QCOMPARE(read, number);
  }
};

VS_TEST(LibConfigPeerTest)
#include "LibConfigPeer_test.moc"
