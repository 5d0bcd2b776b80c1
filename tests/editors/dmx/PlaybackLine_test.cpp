// A playback's live record and the command line that applies a playback page, its strings read
// back with the command-language parser: the command's own words, and the names as typed.
#include <QTest>
#include <QtEndian>

#include "PlaybackLine.h"
#include "Talvic.h"
#include "TalvicToken.h"
#include "TestRegistry.h"

namespace {
QByteArray Record(quint8 number, quint8 state, quint8 mode, const QByteArray& stack, const QByteArray& name) {
  QByteArray record(192, '\0');
  record.replace(0, 4, "PLAD");
  qToBigEndian<quint32>(192, record.data() + 4);
  record[8] = char(number);
  record[9] = char(state);
  record[10] = char(mode);
  record.replace(80, std::min<qsizetype>(stack.size(), 16), stack.left(16));
  record.replace(160, std::min<qsizetype>(name.size(), 32), name.left(32));
  return record;
}

// The line cut at its unescaped double quotes: the words between the strings, and each string
// as the command-language parser reads it (one string token, its escapes undone here).
struct LineParts {
  QStringList words;
  QStringList strings;
  bool ok = true;
};
QString Unescaped(const QString& raw) {
  QString text;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw[i] != u'\\' || i + 1 == raw.size()) {
      text += raw[i];
      continue;
    }
    const QChar next = raw[++i];
    text += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next == u't' ? QChar(u'\t') : next;
  }
  return text;
}
LineParts Split(const QString& line) {
  LineParts parts;
  QString current;
  bool inside = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (inside && c == u'\\' && i + 1 < line.size()) {
      current += c;
      current += line[++i];
    } else if (c == u'"') {
      if (inside) {
        const Talvic read(QLatin1Char('"') + current + QLatin1Char('"'));
        if (read.tokens.size() != 1 || !read.tokens.first()->IsString() || !read.unparsedStr.isEmpty())
          parts.ok = false;
        else
          parts.strings << Unescaped(read.tokens.first()->str);
      } else {
        parts.words << current;
      }
      current.clear();
      inside = !inside;
    } else {
      current += c;
    }
  }
  if (inside) parts.ok = false;
  parts.words << current;
  return parts;
}
}  // namespace

class PlaybackLineTest : public QObject {
  Q_OBJECT
 private slots:
  void decode_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("ltpDisabled");
    QTest::addColumn<qint64>("mode");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QString>("name");
    QTest::newRow("state 0xA1") << Record(3, 0xA1, 1, "Main", "Wash") << true << qint64(3) << false << true << true
                                << qint64(1) << "Main"
                                << "Wash";
    QTest::newRow("running") << Record(1, 0x00, 5, "", "") << true << qint64(1) << true << false << false << qint64(5)
                             << ""
                             << "";
    QTest::newRow("other bits ignored") << Record(8, 0x5E, 7, "S", "N") << true << qint64(8) << true << false << false
                                        << qint64(7) << "S"
                                        << "N";
    QTest::newRow("full-width names") << Record(2, 0, 0, QByteArray(16, 'x'), QByteArray(32, 'y')) << true << qint64(2)
                                      << true << false << false << qint64(0) << QString(16, u'x') << QString(32, u'y');
    QTest::newRow("utf-8 name") << Record(2, 0, 0, "Bühne", "Décor") << true << qint64(2) << true << false << false
                                << qint64(0) << "Bühne"
                                << "Décor";
    QTest::newRow("short") << Record(1, 0, 0, "", "").left(191) << false << qint64(0) << false << false << false
                           << qint64(0) << ""
                           << "";
    QTest::newRow("other kind") << QByteArray("STAT").append(188, '\0') << false << qint64(0) << false << false << false
                                << qint64(0) << ""
                                << "";
    QTest::newRow("empty") << QByteArray() << false << qint64(0) << false << false << false << qint64(0) << ""
                           << "";
  }
  void decode() {
    QFETCH(QByteArray, record);
    QFETCH(bool, valid);
    const std::optional<PlaybackLine::LiveValues> values = PlaybackLine::Decode(record);
    QCOMPARE(values.has_value(), valid);
    if (!valid) return;
    QFETCH(qint64, number);
    QFETCH(bool, enabled);
    QFETCH(bool, stopped);
    QFETCH(bool, ltpDisabled);
    QFETCH(qint64, mode);
    QFETCH(QString, stack);
    QFETCH(QString, name);
    QCOMPARE(values->playbackNumber, number);
    QCOMPARE(values->enabled, enabled);
    QCOMPARE(values->stopped, stopped);
    QCOMPARE(values->ltpDisabled, ltpDisabled);
    QCOMPARE(values->mode, mode);
    QCOMPARE(values->stack, stack);
    QCOMPARE(values->name, name);
  }

  void line_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("mode");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QVariant>("stack");  // invalid: no STACK clause
    QTest::addColumn<bool>("ltpDisabled");
    QTest::addColumn<QString>("line");
    QTest::newRow("Wash") << qint64(3) << "Wash" << qint64(0) << true << false << QVariant() << false
                          << "P3 SET playback.name \"Wash\" SET playback.mode \"Merge\" ENA STA SET playback.ltp 1";
    QTest::newRow("disabled, stopped, LTP off")
        << qint64(12) << "" << qint64(5) << false << true << QVariant() << true
        << "P12 SET playback.name \"\" SET playback.mode \"Mask\" DIS STO SET playback.ltp 0";
    QTest::newRow("stack chosen")
        << qint64(1) << "House" << qint64(4) << true << true << QVariant("Main") << false
        << "P1 SET playback.name \"House\" SET playback.mode \"Crossfade\" ENA STO STACK \"Main\" SET playback.ltp 1";
    QTest::newRow("no stack")
        << qint64(2) << "A" << qint64(2) << false << false << QVariant("") << true
        << "P2 SET playback.name \"A\" SET playback.mode \"Scale\" DIS STA STACK \"\" SET playback.ltp 0";
    QTest::newRow("unknown mode")
        << qint64(32) << "B" << qint64(7) << true << false << QVariant() << false
        << "P32 SET playback.name \"B\" SET playback.mode \"Unknown\" ENA STA SET playback.ltp 1";
  }
  void line() {
    QFETCH(qint64, number);
    QFETCH(QString, name);
    QFETCH(qint64, mode);
    QFETCH(bool, enabled);
    QFETCH(bool, stopped);
    QFETCH(QVariant, stack);
    QFETCH(bool, ltpDisabled);
    QFETCH(QString, line);
    PlaybackLine::Settings settings{
        name,    mode,        enabled,
        stopped, ltpDisabled, stack.isValid() ? std::optional<QString>(stack.toString()) : std::nullopt};
    QCOMPARE(PlaybackLine::Line(number, settings).value_or(QStringLiteral("<none>")), line);
  }

  // Names holding quotes, backslashes or line breaks stay inside their strings: the parser reads
  // one command whose strings are the names as typed.
  void hostileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stack");
    QTest::newRow("quote ends the string") << "Wash\" GO"
                                           << "Main\"; Cue 1 GO; \"";
    QTest::newRow("backslashes") << "C:\\dir\\"
                                 << "\\\"";
    QTest::newRow("line break") << "Wash\nP1 GO"
                                << "A\r\nB";
    QTest::newRow("tab and comment marks") << "a\tb // c"
                                           << "/* x */";
    QTest::newRow("brackets and semicolons") << "[1]; {2}"
                                             << "(x)";
  }
  void hostileNames() {
    QFETCH(QString, name);
    QFETCH(QString, stack);
    const std::optional<QString> line = PlaybackLine::Line(4, {name, 1, true, false, false, stack});
    QVERIFY(line);
    QVERIFY(!line->contains(u'\n') && !line->contains(u'\r'));
    // The words around the strings are the command's own; the strings are the names as typed.
    const LineParts parts = Split(*line);
    QVERIFY2(parts.ok, qPrintable(*line));
    QCOMPARE(parts.words,
             (QStringList{"P4 SET playback.name ", " SET playback.mode ", " ENA STA STACK ", " SET playback.ltp 1"}));
    QCOMPARE(parts.strings, (QStringList{name, QStringLiteral("Override"), stack}));
  }

  // A name holding a control character no quoted text can carry gives no line at all.
  void controlCharacterRefused() {
    QVERIFY(!PlaybackLine::Line(1, {QStringLiteral("a") + QChar(7), 0, true, false, false, std::nullopt}));
    QVERIFY(!PlaybackLine::Line(1, {QStringLiteral("a"), 0, true, false, false, QString(QChar(27))}));
  }
};

VS_TEST(PlaybackLineTest)
#include "PlaybackLine_test.moc"
