#include <QHash>
#include <QTest>
#include <limits>

#include "RuntimeException.h"
#include "StringHelpers.h"
#include "TestRegistry.h"

namespace {
using TextOperation = QString (*)(const QString&);

// The one-argument path helpers, by name, so one table covers them all.
const QHash<QString, TextOperation>& PathOperations() {
  static const QHash<QString, TextOperation> operations = {
      {QStringLiteral("PathDir"), &StringExtensions::PathDir},
      {QStringLiteral("PathFile"), &StringExtensions::PathFile},
      {QStringLiteral("PathLeaf"), &StringExtensions::PathLeaf},
      {QStringLiteral("PathExtension"), &StringExtensions::PathExtension},
      {QStringLiteral("PathFileNoExtension"), &StringExtensions::PathFileNoExtension},
      {QStringLiteral("PathForceTrailingSlash"), &StringExtensions::PathForceTrailingSlash},
      {QStringLiteral("PathStripTrailingSlash"), &StringExtensions::PathStripTrailingSlash},
      {QStringLiteral("PathNormalize"), &StringExtensions::PathNormalize},
      {QStringLiteral("PlatformPath"), &StringExtensions::PlatformPath},
  };
  return operations;
}

void AddPathRow(const char* operation, const QString& path, const QString& expected) {
  const QString name = QStringLiteral("%1('%2')").arg(QLatin1String(operation), path);
  QTest::newRow(name.toUtf8().constData()) << QString::fromLatin1(operation) << path << expected;
}
}  // namespace

class StringHelpersTest : public QObject {
  Q_OBJECT
 private slots:
  void pathText_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    AddPathRow("PathDir", "a/b/c.txt", "a/b/");
    AddPathRow("PathDir", "a/b/", "a/b/");
    AddPathRow("PathDir", "c.txt", "");
    AddPathRow("PathDir", "a\\b", "");
    AddPathRow("PathFile", "a/b/c.txt", "c.txt");
    AddPathRow("PathFile", "a/b/", "");
    AddPathRow("PathFile", "c.txt", "c.txt");
    AddPathRow("PathLeaf", "a/b/", "b");
    AddPathRow("PathLeaf", "a/b", "b");
    AddPathRow("PathLeaf", "/", "");
    AddPathRow("PathLeaf", "a//", "");
    AddPathRow("PathLeaf", "a/b\\", "b\\");
    AddPathRow("PathLeaf", "", "");
    AddPathRow("PathExtension", "show.cfg", "cfg");
    AddPathRow("PathExtension", "a/b.tar.gz", "gz");
    AddPathRow("PathExtension", "a.d/file", "");
    AddPathRow("PathExtension", "file.", "");
    AddPathRow("PathExtension", ".cfg", "cfg");
    AddPathRow("PathExtension", "A.TXT", "TXT");
    AddPathRow("PathFileNoExtension", "x/show.cfg", "show");
    AddPathRow("PathFileNoExtension", "b.tar.gz", "b.tar");
    AddPathRow("PathFileNoExtension", "file.", "file.");
    AddPathRow("PathFileNoExtension", ".cfg", "");
    AddPathRow("PathFileNoExtension", "x/readme", "readme");
    AddPathRow("PathFileNoExtension", "a.d/file", "file");
    AddPathRow("PathForceTrailingSlash", "", "/");
    AddPathRow("PathForceTrailingSlash", "a/", "a/");
    AddPathRow("PathForceTrailingSlash", "a\\", "a\\/");
    AddPathRow("PathForceTrailingSlash", "a", "a/");
    AddPathRow("PathStripTrailingSlash", "a//", "a/");
    AddPathRow("PathStripTrailingSlash", "a\\", "a");
    AddPathRow("PathStripTrailingSlash", "", "");
    AddPathRow("PathStripTrailingSlash", "a", "a");
    AddPathRow("PathNormalize", "./A//b/../c\\", "./A//b/../c\\");
    AddPathRow("PlatformPath", "./A//b/../c\\", "./A//b/../c\\");
  }

  void pathText() {
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(PathOperations().value(operation)(path), expected);
  }

  void pathIsDirectory_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "a/" << true;
    QTest::newRow("backslash") << "a\\" << true;
    QTest::newRow("file") << "a/b" << false;
    QTest::newRow("slash inside") << "a/b.txt" << false;
  }

  void pathIsDirectory() {
    QFETCH(QString, path);
    QFETCH(bool, expected);
    QCOMPARE(StringExtensions::PathIsDirectory(path), expected);
  }

  void pathCombine_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder slash") << "a/"
                                  << "b"
                                  << "a/b";
    QTest::newRow("relative slash") << "a"
                                    << "/b"
                                    << "a/b";
    QTest::newRow("no folder") << ""
                               << "b"
                               << "/b";
    QTest::newRow("no relative") << "a"
                                 << ""
                                 << "a/";
    QTest::newRow("backslash folder") << "a\\"
                                      << "b"
                                      << "a/b";
    QTest::newRow("both slashes") << "a/"
                                  << "/b"
                                  << "a/b";
    QTest::newRow("only one slash stripped") << "a//"
                                             << "b"
                                             << "a//b";
  }

  void pathCombine() {
    QFETCH(QString, folder);
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    QCOMPARE(StringExtensions::PathCombine(folder, relative), expected);
  }

  void hexValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("upper") << "1A" << qint64(26);
    QTest::newRow("lower") << "ff" << qint64(255);
    QTest::newRow("mixed") << "aBc" << qint64(0xabc);
    QTest::newRow("prefix stops at x") << "0x10" << qint64(0);
    QTest::newRow("chunk extension") << "1F4;name=value" << qint64(500);
    QTest::newRow("line end") << "10\r\n" << qint64(16);
    QTest::newRow("starts with x") << "x10" << qint64(-1);
    QTest::newRow("leading blank") << " 1" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("letter past F") << "g1" << qint64(-1);
    QTest::newRow("full-width digit") << QStringLiteral("\uFF11") << qint64(-1);
    QTest::newRow("largest") << "7fffffffffffffff" << std::numeric_limits<qint64>::max();
    QTest::newRow("leading zeros") << "0000000000000000000000000001" << qint64(1);
    QTest::newRow("one past largest") << "8000000000000000" << qint64(-1);
    QTest::newRow("far too long") << "ffffffffffffffffffffffffffff" << qint64(-1);
  }

  void hexValue() {
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QCOMPARE(StringExtensions::HexValue(text), expected);
  }

  void inStrRev_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QString>("find");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("last slash") << "a/b/c" << qint64(0) << "/" << qint64(4);
    QTest::newRow("within start") << "a/b/c" << qint64(3) << "/" << qint64(2);
    QTest::newRow("none") << "abc" << qint64(0) << "/" << qint64(0);
    QTest::newRow("letter case ignored") << "ABC" << qint64(0) << "b" << qint64(2);
    QTest::newRow("overlapping") << "aaa" << qint64(0) << "aa" << qint64(2);
    QTest::newRow("start past end") << "a/b/c" << qint64(99) << "/" << qint64(4);
    QTest::newRow("negative start") << "a/b/c" << qint64(-5) << "/" << qint64(4);
    QTest::newRow("cut through a hit") << "abcabc" << qint64(5) << "bc" << qint64(2);
    QTest::newRow("find longer than text") << "ab" << qint64(0) << "abc" << qint64(0);
    QTest::newRow("empty find") << "abc" << qint64(0) << "" << qint64(0);
    QTest::newRow("empty text") << "" << qint64(0) << "a" << qint64(0);
  }

  void inStrRev() {
    QFETCH(QString, text);
    QFETCH(qint64, start);
    QFETCH(QString, find);
    QFETCH(qint64, expected);
    QCOMPARE(StringExtensions::InStrRev(text, start, find), expected);
  }

  void isAnInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("negative") << "-12" << true;
    QTest::newRow("leading zeros") << "007" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("beyond 64 bits") << "123456789012345678901234567890" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("minus alone") << "-" << false;
    QTest::newRow("inner minus") << "1-2" << false;
    QTest::newRow("plus") << "+1" << false;
    QTest::newRow("blank") << " 1" << false;
    QTest::newRow("trailing blank") << "1 " << false;
    QTest::newRow("decimal") << "1.0" << false;
    QTest::newRow("double minus") << "--1" << false;
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0661") << false;
  }

  void isAnInteger() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(StringExtensions::IsAnInteger(text), expected);
  }

  void isANumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("trailing letters") << "12abc" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("fraction") << "0.25" << true;
    QTest::newRow("negative") << "-1.5" << true;
    QTest::newRow("zero with decimals") << "0.0" << false;
    QTest::newRow("two zeros") << "00" << false;
    QTest::newRow("negative zero") << "-0" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("comma is no decimal mark") << "0,5" << false;
  }

  void isANumber() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(StringExtensions::IsANumber(text), expected);
  }

  void characterSets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("contains");
    QTest::addColumn<bool>("onlyContains");
    QTest::newRow("empty text") << ""
                                << "0-9A-Za-z_" << false << true;
    QTest::newRow("all in set") << "Show_1"
                                << "0-9A-Za-z_" << true << true;
    QTest::newRow("some in set") << "show 1"
                                 << "0-9" << true << false;
    QTest::newRow("none in set") << "abc"
                                 << "0-9" << false << false;
    QTest::newRow("letter case ignored") << "ABC"
                                         << "a-z" << true << true;
    QTest::newRow("dash at end of set") << "a-b.c"
                                        << "0-9A-Za-z_.-" << true << true;
    QTest::newRow("blank and symbols") << "a = 1, b"
                                       << "0-9A-Za-z_ ,.=-" << true << true;
    QTest::newRow("escaped bracket") << "a]"
                                     << "a\\]" << true << true;
    QTest::newRow("line break at end") << "abc\n"
                                       << "a-z" << true << false;
    QTest::newRow("line break inside") << "ab\ncd"
                                       << "a-z" << true << false;
    QTest::newRow("empty set") << "abc"
                               << "" << false << false;
    QTest::newRow("empty set, empty text") << ""
                                           << "" << false << true;
  }

  void characterSets() {
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(bool, contains);
    QFETCH(bool, onlyContains);
    QCOMPARE(StringExtensions::ContainsChars(text, set), contains);
    QCOMPARE(StringExtensions::OnlyContainsChars(text, set), onlyContains);
  }

  void rejectedPatternsRaise() {
    QVERIFY_THROWS_EXCEPTION(RuntimeException,
                             StringExtensions::ContainsChars(QStringLiteral("a"), QStringLiteral("\\")));
    QVERIFY_THROWS_EXCEPTION(RuntimeException,
                             StringExtensions::OnlyContainsChars(QStringLiteral("a"), QStringLiteral("z-a")));
    QVERIFY_THROWS_EXCEPTION(RuntimeException, StringExtensions::SplitRegEx(QStringLiteral("a"), QStringLiteral("(")));
  }

  void splitRegEx_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    const QString runs = QStringLiteral("[a-z]+|[0-9]+");
    QTest::newRow("letter and number runs") << "Cue 12b-3.ext" << runs << QStringList{"Cue", "12", "b", "3", "ext"};
    QTest::newRow("no match") << "--- ..." << runs << QStringList{};
    QTest::newRow("empty text") << "" << runs << QStringList{};
    QTest::newRow("whole match, not groups") << "ab12"
                                             << "([a-z])([a-z])" << QStringList{"ab"};
    QTest::newRow("pattern can match nothing") << "a12b345"
                                               << "[0-9]*" << QStringList{"12", "345"};
  }

  void splitRegEx() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    QCOMPARE(StringExtensions::SplitRegEx(text, pattern), expected);
  }

  void trim_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks") << "  a b  "
                            << " "
                            << "a b";
    QTest::newRow("only blanks") << "   "
                                 << " "
                                 << "";
    QTest::newRow("letter case ignored") << "xAbcx"
                                         << "xa"
                                         << "bc";
    QTest::newRow("blank and tab") << "\t cmd \t"
                                   << " \t"
                                   << "cmd";
    QTest::newRow("inside untouched") << "a  b"
                                      << " "
                                      << "a  b";
    QTest::newRow("one end") << "..a"
                             << "."
                             << "a";
    QTest::newRow("empty text") << ""
                                << " "
                                << "";
    QTest::newRow("empty set") << " a "
                               << ""
                               << " a ";
  }

  void trim() {
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(QString, expected);
    QCOMPARE(StringExtensions::Trim(text, set), expected);
  }

  // Text from outside reaches a message or a log line as one line, and short.
  void shownText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString face = QStringLiteral("\U0001F600");  // two UTF-16 units
    QTest::newRow("plain") << "Weather 1.0"
                           << "Weather 1.0";
    QTest::newRow("line break forges no log line") << "x\nERROR forged"
                                                   << "x\\nERROR forged";
    QTest::newRow("return and tab") << "a\rb\tc"
                                    << "a\\rb\\tc";
    QTest::newRow("escape and NUL") << QStringLiteral("a\x1b[2Jb") + QChar(0) << "a\\u001b[2Jb\\u0000";
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << "a\\u2028b";
    QTest::newRow("64 characters") << QStringLiteral("n").repeated(64) << QStringLiteral("n").repeated(64);
    QTest::newRow("4 MB") << QStringLiteral("n").repeated(4 * 1024 * 1024) << QStringLiteral("n").repeated(64) + u'…';
    QTest::newRow("pair at the cut stays whole") << QStringLiteral("n").repeated(63) + face + QStringLiteral("tail")
                                                 << QStringLiteral("n").repeated(63) + face + u'…';
  }
  void shownText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(StringExtensions::ShownText(text), shown);
    QCOMPARE(StringExtensions::InQuotes(text), u'"' + shown + u'"');
  }

  // A path reaches a message shortened in its middle: its start and its file or folder name stay,
  // the name whole, so that "… no longer exists" still says which file.
  void shownPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    const QString face = QStringLiteral("\U0001F600");  // two UTF-16 units
    const auto d = [](int n) { return QStringLiteral("d").repeated(n); };
    QTest::newRow("short") << "/home/ann/Tour.vs2"
                           << "/home/ann/Tour.vs2";
    QTest::newRow("64 characters") << "/tmp/" + d(50) + "/Tour.vs2" << "/tmp/" + d(50) + "/Tour.vs2";
    QTest::newRow("long: its middle goes, its name stays")
        << "/tmp/" + d(80) + "/shows/Tour.vs2" << "/tmp/" + d(23) + u'…' + d(20) + "/shows/Tour.vs2";
    QTest::newRow("a folder keeps its slash") << "/tmp/" + d(80) + "/Shows/" << "/tmp/" + d(24) + u'…' + d(27) + "/Shows/";
    QTest::newRow("a long name stays whole")
        << "/home/ann/" + QStringLiteral("n").repeated(100) + ".vs2"
        << "/home/ann/" + QStringLiteral("n").repeated(100) + ".vs2";
    QTest::newRow("a name longer than a disk takes is cut")
        << "/a/" + QStringLiteral("n").repeated(300) << "/a/" + QStringLiteral("n").repeated(255) + u'…';
    QTest::newRow("no folder: cut at its end") << QStringLiteral("n").repeated(100)
                                               << QStringLiteral("n").repeated(64) + u'…';
    QTest::newRow("escapes are never cut")
        << "/tmp/" + QStringLiteral("\n").repeated(40) + "/Tour.vs2"
        << "/tmp/" + QStringLiteral("\\n").repeated(11) + u'…' + QStringLiteral("\\n").repeated(13) + "/Tour.vs2";
    QTest::newRow("pairs are never cut") << "/tmp/" + face.repeated(40) + "/Tour.vs2"
                                         << "/tmp/" + face.repeated(11) + u'…' + face.repeated(13) + "/Tour.vs2";
    QTest::newRow("4 MB") << "/" + d(4 * 1024 * 1024) + "/x.vs2" << "/" + d(28) + u'…' + d(28) + "/x.vs2";
  }
  void shownPath() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(StringExtensions::ShownPath(path), shown);
    QCOMPARE(StringExtensions::PathInQuotes(path), u'"' + shown + u'"');
  }
};

VS_TEST(StringHelpersTest)
#include "StringHelpers_test.moc"
