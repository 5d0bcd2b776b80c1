#include <QTest>
#include <cmath>
#include <limits>

#include "TalvicCursor.h"
#include "TestRegistry.h"

namespace {
using FadeTimes = ResourceExtensions::FadeTimes;
}

Q_DECLARE_METATYPE(Talvic::DottedDecimal)
Q_DECLARE_METATYPE(ResourceExtensions::FadeTimes)

class TalvicValuesTest : public QObject {
  Q_OBJECT
 private slots:
  // Every notation, what it reads as, and what it leaves; a failed read leaves the text whole.
  void numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("rest");
    const qint64 plain = TalvicToken::Plain, percent = TalvicToken::Percent, raw = TalvicToken::Raw,
                 hex = TalvicToken::Hex;
    QTest::newRow("whole") << "12" << true << 12.0 << plain << "";
    QTest::newRow("fraction") << "2.5" << true << 2.5 << plain << "";
    QTest::newRow("leading point") << ".5" << true << 0.5 << plain << "";
    QTest::newRow("trailing point") << "7." << true << 7.0 << plain << "";
    QTest::newRow("point alone") << "." << true << 0.0 << plain << "";
    QTest::newRow("tenth exactly") << "0.1" << true << 0.1 << plain << "";
    QTest::newRow("cue hundredths") << "999999.99" << true << 999999.99 << plain << "";
    QTest::newRow("second point adds a fraction") << "1.2.3" << true << 1.5 << plain << "";
    QTest::newRow("percent") << "50%" << true << 50.0 << percent << "";
    QTest::newRow("percent fraction") << "12.5%" << true << 12.5 << percent << "";
    QTest::newRow("FL") << "FL" << true << 100.0 << percent << "";
    QTest::newRow("fl") << "flash" << true << 100.0 << percent << "ash";
    QTest::newRow("hash") << "#12" << true << 12.0 << raw << "";
    QTest::newRow("hash fraction") << "#1.5" << true << 1.5 << raw << "";
    QTest::newRow("hash percent") << "#50%" << true << 50.0 << percent << "";
    QTest::newRow("hex lower") << "$1f" << true << 31.0 << hex << "";
    QTest::newRow("hex upper") << "$FF" << true << 255.0 << hex << "";
    QTest::newRow("hex stops at G") << "$1G" << true << 1.0 << hex << "G";
    QTest::newRow("hex without percent") << "$10%" << true << 16.0 << hex << "%";
    QTest::newRow("stops at a letter") << "12Go" << true << 12.0 << plain << "Go";
    QTest::newRow("stops at a blank") << "3 4" << true << 3.0 << plain << " 4";
    QTest::newRow("no sign") << "-5" << false << 0.0 << plain << "-5";
    QTest::newRow("percent alone") << "%" << false << 0.0 << plain << "%";
    QTest::newRow("hash alone") << "#" << false << 0.0 << raw << "#";
    QTest::newRow("dollar then blank") << "$ 1" << false << 0.0 << hex << "$ 1";
    QTest::newRow("hash then word") << "#Go" << false << 0.0 << raw << "#Go";
    QTest::newRow("letters") << "Go" << false << 0.0 << plain << "Go";
    QTest::newRow("empty") << "" << false << 0.0 << plain << "";
    QTest::newRow("beyond a double") << QString(400, u'9') << true << std::numeric_limits<double>::infinity() << plain
                                     << "";
    QTest::newRow("below a double") << QStringLiteral("0.") + QString(400, u'0') + u'1' << true << 0.0 << plain << "";
  }
  void numbers() {
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(double, value);
    QFETCH(qint64, type);
    QFETCH(QString, rest);
    TalvicCursor cursor(text);
    double gotValue = -1;
    TalvicToken::ValueType gotType = TalvicToken::Plain;
    QCOMPARE(cursor.ParseNumber(gotValue, gotType), read);
    QCOMPARE(cursor.Rest().toString(), rest);
    if (!read) return;
    QCOMPARE(gotValue, value);
    QCOMPARE(qint64(gotType), type);
  }

  void dottedDecimals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<Talvic::DottedDecimal>("value");
    QTest::addColumn<QString>("rest");
    const qint64 star = 2147418224;
    QTest::newRow("one part") << "7" << true << Talvic::DottedDecimal{7, -1, -1, -1} << "";
    QTest::newRow("two parts") << "1.2" << true << Talvic::DottedDecimal{1, 2, -1, -1} << "";
    QTest::newRow("four parts") << "1.2.3.4" << true << Talvic::DottedDecimal{1, 2, 3, 4} << "";
    QTest::newRow("a fifth stays") << "1.2.3.4.5" << true << Talvic::DottedDecimal{1, 2, 3, 4} << ".5";
    QTest::newRow("empty part") << "1..2" << true << Talvic::DottedDecimal{1, -1, -1, -1} << "..2";
    QTest::newRow("point at the end") << "3." << true << Talvic::DottedDecimal{3, -1, -1, -1} << ".";
    QTest::newRow("star") << "*" << true << Talvic::DottedDecimal{star, -1, -1, -1} << "";
    QTest::newRow("star parts") << "*.3.*" << true << Talvic::DottedDecimal{star, 3, star, -1} << "";
    QTest::newRow("beyond 64 bits") << QString(30, u'9') + ".1" << true
                                    << Talvic::DottedDecimal{std::numeric_limits<qint64>::max(), 1, -1, -1} << "";
    QTest::newRow("point first") << ".1" << false << Talvic::DottedDecimal{} << ".1";
    QTest::newRow("letters") << "Go" << false << Talvic::DottedDecimal{} << "Go";
  }
  void dottedDecimals() {
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(Talvic::DottedDecimal, value);
    QFETCH(QString, rest);
    TalvicCursor cursor(text);
    Talvic::DottedDecimal got{0, 0, 0, 0};
    QCOMPARE(cursor.ParseDottedDecimal(got), read);
    QCOMPARE(cursor.Rest().toString(), rest);
    if (read) QVERIFY(got == value);
  }

  // Fade times: up time, up delay, down time, down delay.
  void fadeTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<FadeTimes>("value");
    QTest::addColumn<QString>("rest");
    QTest::newRow("time") << "3" << true << FadeTimes{3, 0, 3, 0} << "";
    QTest::newRow("delay-time") << "1-3" << true << FadeTimes{3, 1, 3, 1} << "";
    QTest::newRow("time/time") << "3/5" << true << FadeTimes{3, 0, 5, 0} << "";
    QTest::newRow("delay-time/delay-time") << "1-3/2-5" << true << FadeTimes{3, 1, 5, 2} << "";
    QTest::newRow("delay-time/time") << "2-5/3" << true << FadeTimes{5, 2, 3, 0} << "";
    QTest::newRow("time/delay-time") << "3/1-5" << true << FadeTimes{3, 0, 5, 1} << "";
    QTest::newRow("fractions") << "0.5-1.25" << true << FadeTimes{1.25f, 0.5f, 1.25f, 0.5f} << "";
    QTest::newRow("any notation") << "#2/50%" << true << FadeTimes{2, 0, 50, 0} << "";
    QTest::newRow("FL") << "FL" << true << FadeTimes{100, 0, 100, 0} << "";
    QTest::newRow("dash without number") << "3-x" << true << FadeTimes{3, 0, 3, 0} << "-x";
    QTest::newRow("slash without number") << "3/" << true << FadeTimes{3, 0, 3, 0} << "/";
    QTest::newRow("down delay without time") << "3/4-" << true << FadeTimes{3, 0, 4, 0} << "-";
    QTest::newRow("two dashes") << "1-2-3" << true << FadeTimes{2, 1, 3, 2} << "";
    QTest::newRow("stops at a blank") << "1 2" << true << FadeTimes{1, 0, 1, 0} << " 2";
    QTest::newRow("no number") << "-3" << false << FadeTimes{} << "-3";
  }
  void fadeTimes() {
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(FadeTimes, value);
    QFETCH(QString, rest);
    TalvicCursor cursor(text);
    FadeTimes got{9, 9, 9, 9};
    QCOMPARE(cursor.ParseFadeTimes(got), read);
    QCOMPARE(cursor.Rest().toString(), rest);
    if (!read) return;
    QCOMPARE(got.upTime, value.upTime);
    QCOMPARE(got.upDelay, value.upDelay);
    QCOMPARE(got.downTime, value.downTime);
    QCOMPARE(got.downDelay, value.downDelay);
  }

  void arrays_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("rest");
    QTest::newRow("every element kind") << "{1, 2%, #3, 'a b'}" << true << QStringList{"1", "2%", "#3", "'a b'"} << "";
    QTest::newRow("hex and FL") << "{$ff FL .5}" << true << QStringList{"$FF", "100%", "0.5"} << "";
    QTest::newRow("commas optional") << "{1 2}" << true << QStringList{"1", "2"} << "";
    QTest::newRow("trailing comma") << "{1,}" << true << QStringList{"1"} << "";
    QTest::newRow("empty") << "{}" << true << QStringList{} << "";
    QTest::newRow("blanks inside") << "{ \t}" << true << QStringList{} << "";
    QTest::newRow("followed by more") << "{1}Go" << true << QStringList{"1"} << "Go";
    QTest::newRow("two commas") << "{1,,2}" << false << QStringList{} << "{1,,2}";
    QTest::newRow("double-quoted string") << "{\"a\"}" << false << QStringList{} << "{\"a\"}";
    QTest::newRow("back-quoted string") << "{`a`}" << false << QStringList{} << "{`a`}";
    QTest::newRow("bracketed string") << "{[a]}" << false << QStringList{} << "{[a]}";
    QTest::newRow("nested") << "{{1}}" << false << QStringList{} << "{{1}}";
    QTest::newRow("keyword") << "{Go}" << false << QStringList{} << "{Go}";
    QTest::newRow("unclosed") << "{1, 2" << false << QStringList{} << "{1, 2";
    QTest::newRow("unclosed string") << "{'a}" << false << QStringList{} << "{'a}";
    QTest::newRow("not an array") << "1" << false << QStringList{} << "1";
  }
  void arrays() {
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QStringList, values);
    QFETCH(QString, rest);
    TalvicCursor cursor(text);
    QStringList got{"untouched"};
    QCOMPARE(cursor.ParseArray(got), read);
    QCOMPARE(cursor.Rest().toString(), rest);
    QCOMPARE(got, read ? values : QStringList{"untouched"});
  }

  void strings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("implied");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<bool>("unterminated");
    QTest::addColumn<QString>("rest");
    for (const bool implied : {false, true}) {
      const char* way = implied ? "implied" : "quoted";
      QTest::addRow("%s: double quotes", way) << "\"a b\" c" << implied << true << "a b"
                                              << "\"" << false << " c";
      QTest::addRow("%s: single quotes", way) << "'x'" << implied << true << "x"
                                              << "'" << false << "";
      QTest::addRow("%s: back quotes", way) << "`x`" << implied << true << "x"
                                            << "`" << false << "";
      QTest::addRow("%s: escaped quote", way) << "\"a\\\"b\"" << implied << true << "a\\\"b"
                                              << "\"" << false << "";
      QTest::addRow("%s: escaped backslash", way) << "'a\\\\'" << implied << true << "a\\\\"
                                                  << "'" << false << "";
      QTest::addRow("%s: brackets nest", way) << "[a [b] c]d" << implied << true << "a [b] c"
                                              << "[" << false << "d";
      QTest::addRow("%s: no escape in brackets", way) << "[a\\]b" << implied << true << "a\\"
                                                      << "[" << false << "b";
      QTest::addRow("%s: unterminated", way) << "'abc" << implied << true << "abc"
                                             << "'" << true << "";
      QTest::addRow("%s: unterminated bracket", way) << "[a[b]" << implied << true << "a[b]"
                                                     << "[" << true << "";
      QTest::addRow("%s: backslash at the end", way) << "\"a\\" << implied << true << "a\\"
                                                     << "\"" << true << "";
      QTest::addRow("%s: empty", way) << "\"\"" << implied << true << ""
                                      << "\"" << false << "";
    }
    QTest::newRow("quoted: bare word") << "Foo" << false << false << ""
                                       << "" << false << "Foo";
    QTest::newRow("implied: bare word") << "Foo Bar" << true << true << "Foo"
                                        << "" << false << " Bar";
    QTest::newRow("implied: digits") << "5" << true << true << "5"
                                     << "" << false << "";
    QTest::newRow("implied: tab ends") << "a\tb" << true << true << "a"
                                       << "" << false << "\tb";
    QTest::newRow("implied: runs over a line end") << "word\nCue x" << true << true << "word\nCue"
                                                   << "" << false << " x";
    QTest::newRow("implied: nothing") << "" << true << false << ""
                                      << "" << false << "";
  }
  void strings() {
    QFETCH(QString, text);
    QFETCH(bool, implied);
    QFETCH(bool, read);
    QFETCH(QString, value);
    QFETCH(QString, quote);
    QFETCH(bool, unterminated);
    QFETCH(QString, rest);
    TalvicCursor cursor(text);
    QString gotValue, gotQuote = QStringLiteral("?");
    bool gotUnterminated = !unterminated;
    const bool got = implied ? cursor.ParseImpliedString(gotValue, gotQuote, gotUnterminated)
                             : cursor.ParseString(gotValue, gotQuote, gotUnterminated);
    QCOMPARE(got, read);
    QCOMPARE(cursor.Rest().toString(), rest);
    if (!read) return;
    QCOMPARE(gotValue, value);
    QCOMPARE(gotQuote, quote);
    QCOMPARE(gotUnterminated, unterminated);
  }

  void comments_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("rest");
    QTest::newRow("line comment to the end") << "// note"
                                             << "// note"
                                             << "";
    QTest::newRow("line comment to LF") << "// a\nGo"
                                        << "// a"
                                        << "\nGo";
    QTest::newRow("line comment to CR") << "//a\r\nGo"
                                        << "//a"
                                        << "\r\nGo";
    QTest::newRow("block comment") << "/* a */Go"
                                   << "/* a */"
                                   << "Go";
    QTest::newRow("block over lines") << "/* a\nb */ Cue"
                                      << "/* a\nb */"
                                      << " Cue";
    QTest::newRow("blocks do not nest") << "/* /* */ */"
                                        << "/* /* */"
                                        << " */";
    QTest::newRow("block to the end") << "/* open"
                                      << "/* open"
                                      << "";
    QTest::newRow("no overlap of /*/") << "/*/ x"
                                       << "/*/ x"
                                       << "";
  }
  void comments() {
    QFETCH(QString, text);
    QFETCH(QString, comment);
    QFETCH(QString, rest);
    TalvicCursor cursor(text);
    QString got;
    QVERIFY(text.startsWith(QLatin1String("//")) ? cursor.ParseLineComment(got) : cursor.ParseBlockComment(got));
    QCOMPARE(got, comment);
    QCOMPARE(cursor.Rest().toString(), rest);
    TalvicCursor other(text);
    QVERIFY(!(text.startsWith(QLatin1String("//")) ? other.ParseBlockComment(got) : other.ParseLineComment(got)));
    QCOMPARE(other.Rest().toString(), text);
  }

  void lineEnds() {
    TalvicCursor cursor(u"\r\n\nx");
    QVERIFY(cursor.ParseNewline());
    QVERIFY(cursor.ParseNewline());
    QVERIFY(cursor.ParseNewline());
    QVERIFY(!cursor.ParseNewline());
    QCOMPARE(cursor.Rest().toString(), QStringLiteral("x"));
  }

  void trimmedEndStopsReaders() {
    const QString text = QStringLiteral("abc \t ");
    TalvicCursor cursor(text);
    cursor.TrimEnd();
    QString value, quote;
    bool unterminated = false;
    QVERIFY(cursor.ParseImpliedString(value, quote, unterminated));
    QCOMPARE(value, QStringLiteral("abc"));
    QVERIFY(cursor.AtEnd());
    TalvicCursor comment(u"/* x  ");
    comment.TrimEnd();
    QVERIFY(comment.ParseBlockComment(value));
    QCOMPARE(value, QStringLiteral("/* x"));
  }
};

VS_TEST(TalvicValuesTest)
#include "TalvicValues_test.moc"
