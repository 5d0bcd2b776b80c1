#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QTest>

#include "StringExtensionsTruncate.h"
#include "TestRegistry.h"

namespace {
const QString kEllipsis(QChar(0x2026));

// A fixed-pitch and a proportional font: all letters as wide in one, from "i" to "W" in the other.
QFont FontNamed(const QString& family) {
  QFont font(family);
  font.setPixelSize(14);
  return font;
}
}  // namespace

class TruncateTest : public QObject {
  Q_OBJECT
 private slots:
  void cutsToTheWidth_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    // The width is that of `fitting` plus `extra` pixels.
    QTest::addColumn<QString>("fitting");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QString>("expected");
    for (const QString& family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Sans")}) {
      const QByteArray f = family.toUtf8();
      auto row = [&f](const char* name) -> QTestData& { return QTest::newRow((f + ": " + name).constData()); };
      row("fits exactly") << family << "Channel 12"
                          << "Channel 12" << 0 << "Channel 12";
      row("fits with room") << family << "Cue"
                            << "Cue" << 40 << "Cue";
      row("trailing blanks kept when it fits") << family << "ab  "
                                               << "ab  " << 0 << "ab  ";
      row("cut near the end") << family << "abcdefghijklmn" << QString("abcdefghi" + kEllipsis) << 0
                              << QString("abcdefghi" + kEllipsis);
      row("cut short") << family << "abcdefghij" << QString("abc" + kEllipsis) << 0 << QString("abc" + kEllipsis);
      row("one pixel short of the next") << family << "abcdefghij" << QString("abcd" + kEllipsis) << -1
                                         << QString("abc" + kEllipsis);
      row("wide letters") << family << "WWWWWWWWWW" << QString("WWW" + kEllipsis) << 0 << QString("WWW" + kEllipsis);
      // A long run of narrow letters: as many of them as fit, however narrow.
      const QString narrow = QString(150, u'i') + kEllipsis;
      row("narrow letters") << family << QString(200, u'i') << narrow << 0 << narrow;
      row("narrow letters, one pixel short") << family << QString(200, u'i') << narrow << -1
                                             << QString(QString(149, u'i') + kEllipsis);
      row("blank before the cut") << family << "abc   defgh" << QString("abc d" + kEllipsis) << -1
                                  << QString("abc" + kEllipsis);
      row("nothing fits") << family << "abcdef" << kEllipsis << -1 << kEllipsis;
      row("zero width") << family << "abcdef"
                        << "" << 0 << kEllipsis;
      row("negative width") << family << "abcdef"
                            << "" << -50 << kEllipsis;
      row("only blanks before the cut") << family << "   abcdef" << QString("   a" + kEllipsis) << -1 << kEllipsis;
      // A cut falls between graphemes: a letter keeps its marks, whether they take room (those the
      // font lacks, a spacing mark) or none, and a flag its two letters.
      const QString acute = QStringLiteral("Cafe\u0301");
      row("a mark that takes no room, kept") << family << QString(acute + " noir") << QString(acute + kEllipsis) << 0
                                             << QString(acute + kEllipsis);
      const QString marked = QStringLiteral("ba\u1AB0");
      row("a mark that takes room, kept") << family << QString(marked + "cd") << QString(marked + kEllipsis) << 0
                                          << QString(marked + kEllipsis);
      // Only where the machine's fonts draw the mark (or half a flag) with room does a cut fall
      // inside its grapheme.
      const QFontMetrics metrics(FontNamed(family));
      if (metrics.horizontalAdvance(marked) > metrics.horizontalAdvance(marked.left(2)))
        row("a mark that takes room, cut with its letter")
            << family << QString(marked + "cd") << QString("ba" + kEllipsis) << 0 << QString("b" + kEllipsis);
      row("a spacing mark, cut with its letter") << family << QStringLiteral("ab\u0915\u093Fcd")
                                                 << QStringLiteral("ab\u0915\u2026") << 0 << QString("ab" + kEllipsis);
      const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7");  // two regional letters
      if (metrics.horizontalAdvance("ab" + flag) > metrics.horizontalAdvance("ab" + flag.left(2)))
        row("a flag, cut whole") << family << QString("ab" + flag + "cd") << QString("ab" + flag.left(2) + kEllipsis)
                                 << 0 << QString("ab" + kEllipsis);
      // Right-to-left text is cut at its logical end, its points kept with their letters.
      const QString hebrew = QStringLiteral("\u05E9\u05B8\u05DC\u05D5\u05B9\u05DD \u05E2\u05D5\u05B9\u05DC\u05B8\u05DD");
      row("right-to-left letters with their points") << family << hebrew << QString(hebrew.left(5) + kEllipsis) << 0
                                                      << QString(hebrew.left(5) + kEllipsis);
      row("right-to-left words, one pixel short") << family << hebrew << QString(hebrew.left(8) + kEllipsis) << -1
                                                  << QString(hebrew.left(6) + kEllipsis);
      // Joined letters (Arabic) and a ligature ("ffi") may be cut inside, where the letters part.
      const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645");
      row("joined right-to-left letters") << family << arabic << QString(arabic.left(9) + kEllipsis) << 0
                                          << QString(arabic.left(9) + kEllipsis);
      row("a ligature at the cut") << family << "office hours" << QString("off" + kEllipsis) << 0
                                   << QString("off" + kEllipsis);
    }
  }

  void cutsToTheWidth() {
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, fitting);
    QFETCH(int, extra);
    QFETCH(QString, expected);
    const QFontMetrics metrics(FontNamed(family));
    const qint64 width = metrics.horizontalAdvance(fitting) + extra;
    QCOMPARE(StringExtensions::Truncate(text, metrics, width), expected);
  }

  // Of a long text only the start a width can show is measured: that start is as wide as the
  // width or wider, whatever its letters, and the text is cut as it would be measured whole.
  void longTextsAreMeasuredByTheirStart_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("letter");
    for (const QString& family : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Sans")}) {
      QTest::addRow("%s: narrow letters", qPrintable(family)) << family << "i";
      QTest::addRow("%s: wide letters", qPrintable(family)) << family << "W";
      QTest::addRow("%s: letters of two units", qPrintable(family)) << family << QString::fromUtf8("\xF0\x9F\x98\x80");
    }
  }
  void longTextsAreMeasuredByTheirStart() {
    QFETCH(QString, family);
    QFETCH(QString, letter);
    const QFontMetrics metrics(FontNamed(family));
    const QString text = letter.repeated(500000);
    QCOMPARE(StringExtensions::ShowablePrefix(letter.repeated(3), 400), letter.repeated(3));
    for (const qint64 width : {0, 1, 37, 400}) {
      const QString start = StringExtensions::ShowablePrefix(text, width);
      QVERIFY(start.size() <= 2 * width + 2);
      QVERIFY(text.startsWith(start));
      QVERIFY2(metrics.horizontalAdvance(start) >= width, qPrintable(QString::number(width)));
      // As its start is cut when that is all the text, and so measured whole.
      const QString cut = StringExtensions::Truncate(start, metrics, width);
      QVERIFY2(cut.endsWith(kEllipsis), qPrintable(cut));
      QCOMPARE(StringExtensions::Truncate(text, metrics, width), cut);
    }
  }

  void neverSplitsASurrogatePair() {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    const QString text = face.repeated(12);
    const QFontMetrics metrics(FontNamed(QStringLiteral("DejaVu Sans")));
    for (int kept = 0; kept < 6; ++kept) {
      const QString expected = face.repeated(kept) + kEllipsis;
      for (int extra : {0, 1}) {
        // Widths just above a fitting length may yield a first guess that ends inside a pair.
        const QString answer = StringExtensions::Truncate(text, metrics, metrics.horizontalAdvance(expected) + extra);
        QVERIFY2(answer.isValidUtf16(), qPrintable(answer));
        QCOMPARE(answer, expected);
      }
    }
  }

  // Wrapped, a text's lines are its words in order, each within the width; a word wider than the
  // width breaks inside, and only a text of more lines than allowed ends in "…". An end given after
  // the text (a count) stays whole after the "…" where it leaves room for the mark.
  void wrapsToTheWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("widthOf");  // the width is this text's
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("fits") << "Shows the forecast" << ""
                          << "Shows the forecast" << 3 << QStringList{"Shows the forecast"};
    QTest::newRow("between words") << "Shows the forecast" << ""
                                   << "Shows the" << 3 << QStringList{"Shows the", "forecast"};
    QTest::newRow("inside a long word") << "WeatherForecast" << ""
                                        << "Weather" << 3 << QStringList{"Weather", "Forecas", "t"};
    QTest::newRow("empty") << "" << "" << "x" << 3 << QStringList{QString()};
    QTest::newRow("more than allowed") << "one two three four" << ""
                                       << "three" << 2 << QStringList{"one", QString("two" + kEllipsis)};
    QTest::newRow("end beside a cut") << "one two three four" << " [2]"
                                      << "three four" << 2 << QStringList{"one two", QString("three" + kEllipsis + " [2]")};
    QTest::newRow("end on the last line whole") << "one two three" << " [2]"
                                                << "three [2]" << 2 << QStringList{"one two", "three [2]"};
    QTest::newRow("end too wide to keep") << "one two three four" << " [22]"
                                          << "[22]" << 2 << QStringList{"one", QString("two" + kEllipsis)};
  }
  void wrapsToTheWidth() {
    QFETCH(QString, text);
    QFETCH(QString, end);
    QFETCH(QString, widthOf);
    QFETCH(int, most);
    QFETCH(QStringList, expected);
    // A fixed pitch, so that a line holds as many letters as `widthOf` has.
    const QFont font = FontNamed(QStringLiteral("DejaVu Sans Mono"));
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(widthOf) + 1;
    const QStringList lines = StringExtensions::Wrap(text, font, width, most, end);
    QCOMPARE(lines, expected);
    for (const QString& line : lines) QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
  }

  // A name wraps between its words, the words of a camel-case name too, never inside one: a word
  // wider than the width is cut with "…" on its line.
  void wrapsANameBetweenItsWords_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("widthOf");  // the width is this text's
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("fits") << "WeatherForecast" << "WeatherForecast" << 3 << QStringList{"WeatherForecast"};
    QTest::newRow("camel case") << "WeatherForecastForStations" << "WeatherForecast" << 3
                                << QStringList{"WeatherForecast", "ForStations"};
    QTest::newRow("camel case word by word") << "WeatherForecastForStations" << "Forecast" << 4
                                             << QStringList{"Weather", "Forecast", "For", "Stations"};
    QTest::newRow("blanks") << "Weather forecast" << "Weather fo" << 3 << QStringList{"Weather", "forecast"};
    QTest::newRow("word too wide") << "Thunderstorms ahead" << "Thunder" << 3
                                   << QStringList{QString("Thunde" + kEllipsis), "ahead"};
    QTest::newRow("more than allowed") << "WeatherForecastForStations" << "Forecast" << 2
                                       << QStringList{"Weather", QString("Forecas" + kEllipsis)};
    QTest::newRow("capitals kept together") << "DMXToMIDI" << "DMXTo" << 3 << QStringList{"DMXTo", "MIDI"};
    // The blanks a name starts with stay with its first word, never a line of their own.
    QTest::newRow("leading blanks, first word cut") << "  Thunderstorms ahead" << "Thunder" << 3
                                                    << QStringList{QString("  Thun" + kEllipsis), "ahead"};
    QTest::newRow("leading blanks, first word whole") << "  Thunder ahead" << "  Thunder" << 3
                                                      << QStringList{"  Thunder", "ahead"};
  }
  void wrapsANameBetweenItsWords() {
    QFETCH(QString, name);
    QFETCH(QString, widthOf);
    QFETCH(int, most);
    QFETCH(QStringList, expected);
    const QFont font = FontNamed(QStringLiteral("DejaVu Sans Mono"));
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(widthOf) + 1;
    const QStringList lines = StringExtensions::WrapName(name, font, width, most);
    QCOMPARE(lines, expected);
    for (const QString& line : lines) QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
  }
  // The words a name's lines break between: a list that wraps names keeps room for the widest.
  void namesWords_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("camel case") << "WeatherForecastForStations" << QStringList{"Weather", "Forecast", "For", "Stations"};
    QTest::newRow("blanks and a hyphen") << "Weather  forecast-plugin" << QStringList{"Weather", "forecast-", "plugin"};
    QTest::newRow("capitals") << "DMXToMIDI" << QStringList{"DMXTo", "MIDI"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("kana and Han, written without blanks")
        << QString::fromUtf8("天気プラグイン") << QString::fromUtf8("天|気|プ|ラ|グ|イ|ン").split(u'|');
    QTest::newRow("Latin among kana") << QString::fromUtf8("天気Forecastプラグ")
                                      << QString::fromUtf8("天|気|Forecast|プ|ラ|グ").split(u'|');
  }
  // As wide as its widest word, a name's lines break between its words and none is cut.
  void namesWords() {
    QFETCH(QString, name);
    QTEST(StringExtensions::NameWords(name), "words");
    const QFont font = FontNamed(QStringLiteral("DejaVu Sans"));
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& word : StringExtensions::NameWords(name))
      widest = std::max(widest, metrics.horizontalAdvance(word));
    const QStringList lines = StringExtensions::WrapName(name, font, widest, int(name.size()) + 1);
    QVERIFY2(!lines.join(u'|').contains(kEllipsis), qPrintable(lines.join(u'|')));
    QCOMPARE(lines.join(QString()).remove(u' '), QString(name).remove(u' '));
  }
};

VS_TEST(TruncateTest)
#include "Truncate_test.moc"
