#include <QTest>

#include "DebugExtensions.h"
#include "ScopedLog.h"
#include "Talvic.h"
#include "TalvicToken.h"
#include "TestRegistry.h"

using T = Talvic::Token;
using FadeTimes = ResourceExtensions::FadeTimes;

Q_DECLARE_METATYPE(std::shared_ptr<TalvicToken>)

namespace {

std::shared_ptr<TalvicToken> Str(const char* text, const char* quote) {
  return std::make_shared<TalvicToken>(QString::fromUtf8(text), QString::fromUtf8(quote));
}
std::shared_ptr<TalvicToken> Num(double value, TalvicToken::ValueType type = TalvicToken::Plain) {
  return std::make_shared<TalvicToken>(value, type);
}
std::shared_ptr<TalvicToken> Nested() { return std::make_shared<TalvicToken>(std::make_shared<Talvic>("Go")); }

}  // namespace

class TalvicTokenTest : public QObject {
  Q_OBJECT
 private slots:
  void display_data() {
    QTest::addColumn<std::shared_ptr<TalvicToken>>("token");
    QTest::addColumn<QString>("text");
    QTest::newRow("keyword") << std::make_shared<TalvicToken>(T::Channel) << "Channel";
    QTest::newRow("operator") << std::make_shared<TalvicToken>(T::GreaterOrEqual) << ">=";
    QTest::newRow("FL") << std::make_shared<TalvicToken>(T::FL) << "FL";
    QTest::newRow("plain whole") << Num(12) << "12";
    QTest::newRow("plain fraction") << Num(2.5) << "2.5";
    QTest::newRow("plain tenth") << Num(0.1) << "0.1";
    QTest::newRow("large whole") << Num(1e20) << "100000000000000000000";
    QTest::newRow("small fraction") << Num(1e-7) << "0.0000001";
    QTest::newRow("percent") << Num(50, TalvicToken::Percent) << "50%";
    QTest::newRow("FL as a number") << Num(100, TalvicToken::Percent) << "100%";
    QTest::newRow("raw") << Num(255, TalvicToken::Raw) << "#255";
    QTest::newRow("hex") << Num(31, TalvicToken::Hex) << "$1F";
    QTest::newRow("hex beyond 64 bits") << Num(18446744073709551616.0 * 16, TalvicToken::Hex) << "$100000000000000000";
    QTest::newRow("double quotes") << Str("abc", "\"") << "\"abc\"";
    QTest::newRow("brackets") << Str("abc", "[") << "[abc]";
    QTest::newRow("single quotes") << Str("abc", "'") << "'abc'";
    QTest::newRow("back quotes") << Str("abc", "`") << "`abc`";
    QTest::newRow("bare word") << Str("abc", "") << "abc";
    QTest::newRow("hint") << Str("abc", "#") << "#abc#";
    QTest::newRow("array") << std::make_shared<TalvicToken>(QStringList{"1", "2", "3"}) << "{1,2,3}";
    QTest::newRow("empty array") << std::make_shared<TalvicToken>(QStringList{}) << "{}";
    QTest::newRow("fade time") << std::make_shared<TalvicToken>(FadeTimes{3, 0, 3, 0}) << "3";
    QTest::newRow("fade delay") << std::make_shared<TalvicToken>(FadeTimes{3, 2, 3, 2}) << "2-3";
    QTest::newRow("fade down part") << std::make_shared<TalvicToken>(FadeTimes{3, 0, 5, 1}) << "3/1-5";
    QTest::newRow("fade down without delay") << std::make_shared<TalvicToken>(FadeTimes{3, 2, 3, 0}) << "2-3/3";
    QTest::newRow("dotted") << std::make_shared<TalvicToken>(Talvic::DottedDecimal{1, 2, -1, -1}) << "1.2";
    QTest::newRow("dotted gap") << std::make_shared<TalvicToken>(Talvic::DottedDecimal{1, -1, 5, 6}) << "1";
    QTest::newRow("dotted star") << std::make_shared<TalvicToken>(Talvic::DottedDecimal{0x7FFF0070, 3, -1, -1})
                                 << "*.3";
    QTest::newRow("dotted four") << std::make_shared<TalvicToken>(Talvic::DottedDecimal{1, 2, 3, 0x7FFF0070})
                                 << "1.2.3.*";
    QTest::newRow("nested script") << Nested() << "(Can't ToStr Nested Script Directly)";
    QTest::newRow("line end") << std::make_shared<TalvicToken>(T::LineEndKind) << "\n";
    QTest::newRow("line comment") << std::make_shared<TalvicToken>("// x", T::LineCommentKind) << "// x";
    QTest::newRow("block comment") << std::make_shared<TalvicToken>("/* x */", T::BlockCommentKind) << "/* x */";
  }
  void display() {
    QFETCH(std::shared_ptr<TalvicToken>, token);
    QFETCH(QString, text);
    QCOMPARE(token->ToStr(), text);
  }

  // Numbers written by the display read back to the same value and notation.
  void numbersReadBack_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("type");
    for (const double value : {0.0, 0.1, 0.3, 1.0 / 3, 2.675, 12.5, 999999.99, 1e15 + 0.5, 123456789012345678.0})
      for (const qint64 type : {0, 1, 2}) QTest::addRow("%.17g type %lld", value, type) << value << type;
    for (const double value : {0.0, 255.0, 65535.0, 4294967296.0}) QTest::addRow("hex %.0f", value) << value << 3LL;
  }
  void numbersReadBack() {
    QFETCH(double, value);
    QFETCH(qint64, type);
    const TalvicToken written(value, TalvicToken::ValueType(type));
    const Talvic read(written.ToStr());
    QCOMPARE(read.tokens.size(), 1);
    QCOMPARE(read.tokens[0]->type, TalvicToken::Number);
    QCOMPARE(read.tokens[0]->value, value);
    QCOMPARE(read.tokens[0]->valueType, TalvicToken::ValueType(type));
  }

  void kinds_data() {
    QTest::addColumn<std::shared_ptr<TalvicToken>>("token");
    QTest::addColumn<QString>("kinds");  // in the order below, each as a letter or "-"
    // V variable, X nested, N number, S string, I implied string, A array, F fade time, D dotted,
    // H hint
    QTest::newRow("number") << Num(5) << "--N------";
    QTest::newRow("double quotes") << Str("a", "\"") << "---SI----";
    QTest::newRow("brackets") << Str("a", "[") << "---SI----";
    QTest::newRow("single quotes") << Str("a", "'") << "V-NSIAFD-";
    QTest::newRow("back quotes") << Str("a", "`") << "V-NSIAFD-";
    QTest::newRow("bare word") << Str("a", "") << "----I----";
    QTest::newRow("hint") << Str("a", "#") << "----I---H";
    QTest::newRow("nested script") << Nested() << "-XNSI----";
    QTest::newRow("array") << std::make_shared<TalvicToken>(QStringList{"1"}) << "-----A---";
    QTest::newRow("fade time") << std::make_shared<TalvicToken>(FadeTimes{}) << "------F--";
    QTest::newRow("dotted") << std::make_shared<TalvicToken>(Talvic::DottedDecimal{}) << "-------D-";
    QTest::newRow("keyword") << std::make_shared<TalvicToken>(T::Cue) << "---------";
    QTest::newRow("comment") << std::make_shared<TalvicToken>("// x", T::LineCommentKind) << "---------";
  }
  void kinds() {
    QFETCH(std::shared_ptr<TalvicToken>, token);
    QFETCH(QString, kinds);
    const bool tests[] = {token->IsVariable(), token->IsNestedScript(),  token->IsNumber(),
                          token->IsString(),   token->IsImpliedString(), token->IsArray(),
                          token->IsFadeTime(), token->IsDottedDecimal(), token->IsHint()};
    QString got;
    const QString letters = QStringLiteral("VXNSIAFDH");
    for (int i = 0; i < 9; ++i) got += tests[i] ? letters[i] : u'-';
    QCOMPARE(got, kinds);
  }

  void inRange_data() {
    QTest::addColumn<std::shared_ptr<TalvicToken>>("token");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("inside");
    const qint64 plain = TalvicToken::Plain, percent = TalvicToken::Percent;
    QTest::newRow("plain as a level") << Num(50) << 0.0 << 255.0 << percent << true;
    QTest::newRow("plain 100.5 as a level") << Num(100.5) << 0.0 << 255.0 << percent << false;
    QTest::newRow("plain as a number") << Num(50) << 0.0 << 49.0 << plain << false;
    QTest::newRow("percent 100 is 255") << Num(100, TalvicToken::Percent) << 0.0 << 255.0 << percent << true;
    QTest::newRow("percent in a number slot") << Num(50, TalvicToken::Percent) << 127.5 << 127.5 << plain << true;
    QTest::newRow("percent 51 beyond 128") << Num(51, TalvicToken::Percent) << 1.0 << 128.0 << plain << false;
    QTest::newRow("raw is never scaled") << Num(300, TalvicToken::Raw) << 0.0 << 255.0 << percent << false;
    QTest::newRow("raw within") << Num(255, TalvicToken::Raw) << 0.0 << 255.0 << percent << true;
    QTest::newRow("hex is never scaled") << Num(256, TalvicToken::Hex) << 0.0 << 255.0 << percent << false;
    QTest::newRow("low bound included") << Num(1) << 1.0 << 2.0 << plain << true;
    QTest::newRow("high bound included") << Num(2) << 1.0 << 2.0 << plain << true;
    QTest::newRow("below") << Num(0) << 1.0 << 2.0 << plain << false;
    QTest::newRow("variable") << Str("v", "'") << 1.0 << 2.0 << plain << true;
    QTest::newRow("back-quoted variable") << Str("v", "`") << 1.0 << 2.0 << plain << true;
    QTest::newRow("nested script") << Nested() << 1.0 << 2.0 << plain << true;
    QTest::newRow("double-quoted string") << Str("1", "\"") << 0.0 << 9.0 << plain << false;
    QTest::newRow("keyword") << std::make_shared<TalvicToken>(T::Star) << 0.0 << 1e12 << plain << false;
    QTest::newRow("fade time") << std::make_shared<TalvicToken>(FadeTimes{1, 0, 1, 0}) << 0.0 << 9.0 << plain << false;
  }
  void inRange() {
    QFETCH(std::shared_ptr<TalvicToken>, token);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(qint64, expected);
    QFETCH(bool, inside);
    QCOMPARE(token->InRange(low, high, TalvicToken::ValueType(expected)), inside);
  }

  void warningOnlyTurnsOn() {
    TalvicToken token(5.0, TalvicToken::Plain);
    QVERIFY(!token.valueWarning());
    token.setValueWarning(false);
    QVERIFY(!token.valueWarning());
    token.setValueWarning(true);
    token.setValueWarning(false);
    QVERIFY(token.valueWarning());
  }

  // A copy takes every field and the mark; the array and the nested script are shared, a mark set
  // on the copy stays on the copy.
  void copies() {
    TalvicToken array(QStringList{"1", "2"});
    array.line = 4;
    const TalvicToken copy(array);
    QCOMPARE(copy.type, TalvicToken::Array);
    QCOMPARE(copy.arrayValues, array.arrayValues);
    QVERIFY(copy.arrayValues.constData() == array.arrayValues.constData());
    QCOMPARE(copy.line, qint64(4));
    TalvicToken marked(copy);
    marked.setValueWarning(true);
    QVERIFY(!array.valueWarning());
    QVERIFY(TalvicToken(marked).valueWarning());

    const auto nested = Nested();
    const TalvicToken nestedCopy(*nested);
    QCOMPARE(nestedCopy.nestedScript, nested->nestedScript);

    TalvicToken keyword(T::Fade);
    keyword.setValueWarning(true);
    const TalvicToken keywordCopy(keyword);
    QCOMPARE(keywordCopy.id(), T::Fade);
    QVERIFY(keywordCopy.valueWarning());
  }

  void constructors() {
    const TalvicToken lineEnd(T::LineEndKind);
    QCOMPARE(lineEnd.type, TalvicToken::Newline);
    QCOMPARE(lineEnd.keyword, 0u);
    const TalvicToken keyword(T::Go);
    QCOMPARE(keyword.type, TalvicToken::Keyword);
    QCOMPARE(keyword.id(), T::Go);
    TalvicToken changed(T::Go);
    changed.setId(T::Stop);
    QCOMPARE(changed.keyword, quint32(T::Stop));
    QCOMPARE(TalvicToken(1.0, TalvicToken::Plain).id(), T(0));

    ScopedLog log;
    const TalvicToken odd(QStringLiteral("x"), T::Cue);
    QCOMPARE(log.lines, QStringList{QStringLiteral("Unknown String Token Type")});
    QCOMPARE(odd.type, TalvicToken::Keyword);
    QCOMPARE(odd.str, QStringLiteral("x"));
    QCOMPARE(odd.ToStr(), QStringLiteral("{unknown token 0}"));
  }
};

VS_TEST(TalvicTokenTest)
#include "TalvicToken_test.moc"
