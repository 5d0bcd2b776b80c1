// The log text the log view shows, read a step at a time: the last lines kept, each cut to its
// bound at a character's start, the same whatever the steps' budgets; a line continued over
// records cut once; and the bytes the steps look at, within each step's budget and, in all, a
// few times what is shown, not what the text holds, however records arrive.
#include <QTest>
#include <limits>

#include "TestRegistry.h"
#include "records/LogTextReader.h"

namespace {
constexpr qsizetype kAll = std::numeric_limits<qsizetype>::max() / 2;
constexpr qsizetype kLength = LogTextReader::kMaximumLineLength;
constexpr qsizetype kMB = 1024 * 1024;

// What a view holds after reading all that is pending in steps of the given budgets (each piece
// that replaces takes the place of what it held), and what the steps took.
struct Shown {
  QString text;
  bool shortened = false;
  bool earlierLeftOut = false;
  qint64 mostBytesInAStep = 0;
  qsizetype mostCharactersInAStep = 0;
  bool stalled = false;
};

void ReadOn(LogTextReader& reader, qsizetype bytes, qsizetype characters, Shown& shown) {
  while (!reader.AtEnd()) {
    const qint64 before = reader.bytesLooked();
    const LogTextReader::Piece piece = reader.Step(bytes, characters);
    const qint64 looked = reader.bytesLooked() - before;
    if (looked == 0) {
      shown.stalled = true;
      return;
    }
    shown.mostBytesInAStep = std::max(shown.mostBytesInAStep, looked);
    shown.mostCharactersInAStep = std::max(shown.mostCharactersInAStep, piece.text.size());
    if (piece.replaces) {
      shown.text.clear();
      shown.shortened = false;
      shown.earlierLeftOut = true;
    }
    shown.shortened = shown.shortened || piece.shortened;
    shown.text += piece.text;
  }
}

const QString kCut = QString(kLength, QLatin1Char('x')) + QChar(0x2026);
}  // namespace

class LogTextReaderTest : public QObject {
  Q_OBJECT
 private slots:
  // The last lines of a text, each cut to the bound, read whole or in steps of any budget: a
  // byte or a character at a time, odd sizes, the log view's own.
  void lastLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("shortened");
    QTest::addColumn<bool>("earlierLeftOut");
    const QString e = QStringLiteral("\u00e9");
    const QString face = QStringLiteral("\U0001F600");
    QTest::newRow("short lines") << QByteArray("a\nb\n") << qsizetype(5) << "a\nb\n" << false << false;
    QTest::newRow("last two") << QByteArray("a\nb\nc\nd") << qsizetype(2) << "c\nd" << false << true;
    QTest::newRow("last two, ended") << QByteArray("a\nb\nc\nd\n") << qsizetype(2) << "c\nd\n" << false << true;
    QTest::newRow("as many as kept") << QByteArray("a\nb\nc") << qsizetype(3) << "a\nb\nc" << false << false;
    QTest::newRow("nothing") << QByteArray() << qsizetype(5) << "" << false << false;
    QTest::newRow("one line feed") << QByteArray("\n") << qsizetype(1) << "\n" << false << false;
    QTest::newRow("16 MB of line feeds") << QByteArray(16 * kMB, '\n') << qsizetype(5) << "\n\n\n\n\n" << false << true;
    QTest::newRow("line at the bound") << QByteArray(kLength, 'x') + "\n"
                                       << qsizetype(5) << QString(kLength, QLatin1Char('x')) + "\n"
                                       << false << false;
    QTest::newRow("line a byte past the bound")
        << QByteArray(kLength + 1, 'x') + "\nb" << qsizetype(5) << kCut + "\nb" << true << false;
    QTest::newRow("a long line among short") << QByteArray("a\n") + QByteArray(16 * kMB, 'x') + "\nb\n"
                                             << qsizetype(5) << "a\n" + kCut + "\nb\n"
                                             << true << false;
    QTest::newRow("long last line unended")
        << QByteArray("a\n") + QByteArray(kLength + 1, 'x') << qsizetype(5) << "a\n" + kCut << true << false;
    QTest::newRow("one line of 16 MB") << QByteArray(16 * kMB, 'x') << qsizetype(5000) << kCut << true << false;
    QTest::newRow("character across the cut")
        << QByteArray(kLength - 1, 'x') + "\xc3\xa9" << qsizetype(1)
        << QString(kLength - 1, QLatin1Char('x')) + QChar(0x2026) << true << false;
    QTest::newRow("two-byte characters") << e.repeated(3000).toUtf8() + "\n" + e.repeated(5).toUtf8() << qsizetype(5)
                                         << e.repeated(kLength / 2) + QChar(0x2026) + "\n" + e.repeated(5) << true
                                         << false;
    QTest::newRow("four-byte characters")
        << face.repeated(kLength / 4).toUtf8() + "\n" + face.repeated(kLength / 4 + 1).toUtf8() << qsizetype(5)
        << face.repeated(kLength / 4) + "\n" + face.repeated(kLength / 4) + QChar(0x2026) << true << false;
    const QByteArray notUtf8(
        "\xff\x80\x80\x80"
        "a\xc3"
        "b\xe2\x82"
        "x\xf0\x9f\x98\n\x80");
    QTest::newRow("bytes of no character") << notUtf8 << qsizetype(5) << QString::fromUtf8(notUtf8) << false << false;
    QTest::newRow("three-byte characters, kept lines only")
        << QStringLiteral("\u20ac1\n\u20ac2\n\u20ac3\n").toUtf8() << qsizetype(2)
        << QStringLiteral("\u20ac2\n\u20ac3\n") << false << true;
  }
  void lastLines() {
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, count);
    QFETCH(QString, shown);
    QFETCH(bool, shortened);
    QFETCH(bool, earlierLeftOut);
    struct Budget {
      qsizetype bytes;
      qsizetype characters;
    };
    QList<Budget> budgets{{kAll, kAll}, {kMB, 64 * 1024}, {4099, 97}};
    // A byte a step only where the text is small enough to be read so in a test's time.
    if (text.size() <= 64 * 1024) budgets += {{1, 1}, {2, 3}, {5, 2}};
    for (const Budget& budget : budgets) {
      const QByteArray steps =
          QByteArray::number(budget.bytes) + " bytes, " + QByteArray::number(budget.characters) + " characters a step";
      LogTextReader reader(count);
      reader.Add(text);
      Shown read;
      ReadOn(reader, budget.bytes, budget.characters, read);
      QVERIFY2(!read.stalled, steps);
      QVERIFY2(read.text == shown, steps);
      QVERIFY2(read.shortened == shortened, steps);
      QVERIFY2(read.earlierLeftOut == earlierLeftOut, steps);
      // Within the budgets: a step too small for one character takes that one whole.
      QVERIFY2(read.mostBytesInAStep <= budget.bytes + 3, steps + ": " + QByteArray::number(read.mostBytesInAStep));
      QVERIFY2(read.mostCharactersInAStep <= budget.characters + 3,
               steps + ": " + QByteArray::number(read.mostCharactersInAStep));
    }
    // The rest at once, the reader left as it was.
    LogTextReader reader(count);
    reader.Add(text);
    const LogTextReader::Piece rest = reader.Rest();
    QCOMPARE(rest.text, shown);
    QCOMPARE(reader.bytesLooked(), qint64(0));
    QCOMPARE(reader.AtEnd(), text.isEmpty());
  }

  // A line that grows over several records is cut once, where its bytes pass the bound (also
  // when a record ends exactly at it), and the line after it starts whole.
  void lineContinuedOverRecords() {
    constexpr qsizetype kLines = 100;
    LogTextReader reader(kLines);
    const auto next = [&](const QByteArray& bytes) {
      reader.Add(bytes);
      Shown read;
      ReadOn(reader, 7, 5, read);
      return read;
    };
    Shown read = next(QByteArray("start\n") + QByteArray(kLength - 10, 'x'));
    QCOMPARE(read.text, "start\n" + QString(kLength - 10, QLatin1Char('x')));
    QVERIFY(!read.shortened);
    read = next(QByteArray(20, 'y'));
    QCOMPARE(read.text, QString(10, QLatin1Char('y')) + QChar(0x2026));
    QVERIFY(read.shortened);
    read = next(QByteArray(1000, 'z') + "\nnext\n");
    QCOMPARE(read.text, QStringLiteral("\nnext\n"));
    QVERIFY(!read.shortened);
    read = next("more");
    QCOMPARE(read.text, QStringLiteral("more"));
    QVERIFY(!read.shortened);
    read = next(QByteArray(kLength - 4, 'm'));
    QCOMPARE(read.text, QString(kLength - 4, QLatin1Char('m')));
    QVERIFY(!read.shortened);
    read = next("!\n");
    QCOMPARE(read.text, QString(QChar(0x2026)) + u'\n');
    QVERIFY(read.shortened);
    // A record of more lines than are kept: they take the place of all shown, the line left open
    // gone with the lines before.
    next("open");
    read = next(QByteArray("line\n").repeated(kLines + 1) + "tail");
    QVERIFY(read.earlierLeftOut);
    QCOMPARE(read.text, QStringLiteral("line\n").repeated(kLines - 1) + "tail");
    // Started anew, nothing continues.
    reader.Add("left over");
    reader.Restart();
    QVERIFY(reader.AtEnd());
    read = next("fresh");
    QCOMPARE(read.text, QStringLiteral("fresh"));
  }

  // The work follows what is shown, not what the text holds: 16 MB of short lines are looked at
  // only as far back as the lines kept (looked for, then converted), and a record that arrives
  // while the search goes on makes it go on, not start again, so no byte is searched twice
  // however many come.
  void bytesLookedAt_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("mostLooked");
    const QByteArray lines = QByteArray(99, 'l') + '\n';
    // The kept lines looked for and read, and the line break before them.
    QTest::newRow("16 MB of short lines")
        << lines.repeated(16 * kMB / lines.size()) << qint64(2 * 5000 * lines.size() + 1);
    QTest::newRow("one line of 16 MB") << QByteArray(16 * kMB, 'x') << qint64(2 * 16 * kMB);
    QTest::newRow("lines of 16 KB") << (QByteArray(16 * 1024 - 1, 'w') + '\n').repeated(1024) << qint64(2 * 16 * kMB);
  }
  void bytesLookedAt() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, mostLooked);
    constexpr qsizetype kKept = 5000;
    {
      LogTextReader reader(kKept);
      reader.Add(text);
      Shown read;
      ReadOn(reader, kMB, 64 * 1024, read);
      QVERIFY(!read.stalled);
      QVERIFY2(reader.bytesLooked() <= mostLooked, qPrintable(QString::number(reader.bytesLooked())));
    }
    // A byte of the same line after each of the steps a record of 16 MB takes: each step's search
    // starts from a new end.
    LogTextReader reader(kKept);
    reader.Add(text);
    constexpr int kRecords = 64;
    for (int step = 0; !reader.AtEnd(); ++step) {
      reader.Step(kMB, 64 * 1024);
      if (step < kRecords) reader.Add("+");
    }
    QVERIFY2(reader.bytesLooked() <= mostLooked + 2 * kRecords, qPrintable(QString::number(reader.bytesLooked())));
  }
};
VS_TEST(LogTextReaderTest)

#include "LogTextReader_test.moc"
