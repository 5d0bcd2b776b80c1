#include <QTest>
#include <limits>

#include "TestRegistry.h"
#include "popovers/VSKeycapString.h"

namespace {
VSKeycapString Keycap(const QString& text) {
  VSKeycapString keycap;
  keycap.setStr(text);
  return keycap;
}
}  // namespace

class VSKeycapStringTest : public QObject {
  Q_OBJECT
 private slots:
  void reading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qint64>("font");
    QTest::addColumn<qint64>("icon");
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty") << "" << "" << "" << qint64(-1) << qint64(-1) << qint64(-1);
    QTest::newRow("plain") << "Stop" << "" << "Stop" << qint64(-1) << qint64(-1) << qint64(-1);
    QTest::newRow("keys") << "%size:3;icon:44%Play" << "size:3;icon:44" << "Play" << qint64(-1) << qint64(44)
                          << qint64(3);
    QTest::newRow("lone mark") << "%" << "" << "%" << qint64(-1) << qint64(-1) << qint64(-1);
    QTest::newRow("no second mark") << "%font:2" << "" << "%font:2" << qint64(-1) << qint64(-1) << qint64(-1);
    QTest::newRow("empty metadata") << "%%Go" << "" << "Go" << qint64(-1) << qint64(-1) << qint64(-1);
    QTest::newRow("mark in label") << "%font:1%50%" << "font:1" << "50%" << qint64(1) << qint64(-1) << qint64(-1);
    QTest::newRow("case and blanks") << "%FONT : 2 %X" << "FONT : 2 " << "X" << qint64(2) << qint64(-1)
                                     << qint64(-1);
    QTest::newRow("not a number") << "%font:abc%X" << "font:abc" << "X" << qint64(0) << qint64(-1) << qint64(-1);
    QTest::newRow("fraction") << "%font:2.9%X" << "font:2.9" << "X" << qint64(2) << qint64(-1) << qint64(-1);
    QTest::newRow("negative") << "%font:-3%X" << "font:-3" << "X" << qint64(-3) << qint64(-1) << qint64(-1);
    QTest::newRow("no value") << "%font:%X" << "font:" << "X" << qint64(0) << qint64(-1) << qint64(-1);
    QTest::newRow("blank value") << "%font: 7 %X" << "font: 7 " << "X" << qint64(7) << qint64(-1) << qint64(-1);
    QTest::newRow("huge value held") << "%icon:99999999999999999999999%X" << "icon:99999999999999999999999" << "X"
                                     << qint64(-1) << std::numeric_limits<qint64>::max() << qint64(-1);
    QTest::newRow("malformed items") << "%font:1:2;font%X" << "font:1:2;font" << "X" << qint64(-1) << qint64(-1)
                                     << qint64(-1);
    QTest::newRow("first item decides") << "%font:1;font:2%X" << "font:1;font:2" << "X" << qint64(1) << qint64(-1)
                                        << qint64(-1);
  }
  void reading() {
    QFETCH(QString, text);
    QFETCH(QString, metadata);
    QFETCH(QString, label);
    QFETCH(qint64, font);
    QFETCH(qint64, icon);
    QFETCH(qint64, size);
    const VSKeycapString keycap = Keycap(text);
    QCOMPARE(keycap.metadataStr(), metadata);
    QCOMPARE(keycap.labelStr(), label);
    QCOMPARE(keycap.font(), font);
    QCOMPARE(keycap.icon(), icon);
    QCOMPARE(keycap.size(), size);
    QCOMPARE(keycap.str(), text);
  }

  void writingKeys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("result");
    QTest::newRow("normalised") << "%FONT : 2 %X" << "font" << qint64(1) << "%font:1%X";
    QTest::newRow("malformed kept") << "%font:1:2;font%X" << "font" << qint64(2) << "%font:1:2;font;font:2%X";
    QTest::newRow("every match") << "%font:1;font:2%X" << "font" << qint64(3) << "%font:3;font:3%X";
    QTest::newRow("every match removed") << "%font:1;font:2%X" << "font" << qint64(-1) << "X";
    QTest::newRow("removing absent") << "X" << "font" << qint64(-1) << "X";
    QTest::newRow("zero is stored") << "X" << "font" << qint64(0) << "%font:0%X";
    QTest::newRow("leading empty item") << "%;font:1%X" << "font" << qint64(2) << "%font:2%X";
    QTest::newRow("inner empty item") << "%a;;b%X" << "font" << qint64(2) << "%a;;b;font:2%X";
    QTest::newRow("other items kept") << "%colour:red;size:1%X" << "size" << qint64(4) << "%colour:red;size:4%X";
  }
  void writingKeys() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(qint64, value);
    QFETCH(QString, result);
    VSKeycapString keycap = Keycap(text);
    if (key == QLatin1String("font")) keycap.setFont(value);
    if (key == QLatin1String("size")) keycap.setSize(value);
    QCOMPARE(keycap.str(), result);
    if (value >= 0) QCOMPARE(key == QLatin1String("font") ? keycap.font() : keycap.size(), value);
  }

  // The order of the keys records the order in which they were first set.
  void keysInOrderOfSetting() {
    VSKeycapString keycap = Keycap(QStringLiteral("X"));
    keycap.setIcon(5);
    QCOMPARE(keycap.str(), QStringLiteral("%icon:5%X"));
    keycap.setSize(2);
    QCOMPARE(keycap.str(), QStringLiteral("%icon:5;size:2%X"));
    keycap.setIcon(-1);
    QCOMPARE(keycap.str(), QStringLiteral("%size:2%X"));
    keycap.setSize(-1);
    QCOMPARE(keycap.str(), QStringLiteral("X"));
  }

  void labelAndMetadataSetters() {
    VSKeycapString keycap = Keycap(QStringLiteral("%%Go"));
    keycap.setLabelStr(QStringLiteral("Stop"));
    QCOMPARE(keycap.str(), QStringLiteral("Stop"));
    keycap.setMetadataStr(QStringLiteral("icon:3"));
    QCOMPARE(keycap.str(), QStringLiteral("%icon:3%Stop"));
    keycap.setLabelStr(QStringLiteral("Go"));
    QCOMPARE(keycap.str(), QStringLiteral("%icon:3%Go"));
    keycap.setMetadataStr(QString());
    QCOMPARE(keycap.str(), QStringLiteral("Go"));
    // Metadata holding a mark: the next read cuts it there and the rest starts the label.
    keycap.setMetadataStr(QStringLiteral("a%b"));
    QCOMPARE(keycap.metadataStr(), QStringLiteral("a"));
    QCOMPARE(keycap.labelStr(), QStringLiteral("b%Go"));
  }

  // A label that looks like metadata is written so that it reads back as a label, with or
  // without other keys, and every key change keeps it.
  void labelsWithMarksRoundTrip_data() {
    QTest::addColumn<QString>("label");
    QTest::newRow("percent number") << "%5%";
    QTest::newRow("two marks") << "%%";
    QTest::newRow("marks around a word") << "%a%b";
    QTest::newRow("mark later") << "50%";
    QTest::newRow("lone mark") << "%";
    QTest::newRow("lines") << "%1%\n%2%";
  }
  void labelsWithMarksRoundTrip() {
    QFETCH(QString, label);
    VSKeycapString keycap;
    keycap.setLabelStr(label);
    QCOMPARE(keycap.labelStr(), label);
    QCOMPARE(keycap.metadataStr(), QString());
    QCOMPARE(keycap.icon(), qint64(-1));
    keycap.setIcon(12);
    QCOMPARE(keycap.labelStr(), label);
    QCOMPARE(keycap.icon(), qint64(12));
    keycap.setIcon(-1);
    QCOMPARE(keycap.labelStr(), label);
    QCOMPARE(keycap.metadataStr(), QString());
    // The stored text alone reads back the same.
    QCOMPARE(Keycap(keycap.str()).labelStr(), label);
  }

  void lineCount_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<qint64>("count");
    QTest::newRow("one") << "A" << qint64(1);
    QTest::newRow("two") << "A\nB" << qint64(2);
    QTest::newRow("four shows three") << "A\nB\nC\nD" << qint64(3);
    QTest::newRow("trailing empty lines") << "A\n\n" << qint64(1);
    QTest::newRow("one trailing") << "A\nB\n" << qint64(2);
    QTest::newRow("lone feed") << "\n" << qint64(0);
    QTest::newRow("two feeds") << "\n\n" << qint64(1);
    QTest::newRow("fourth not looked at") << "A\n\n\nB" << qint64(1);
    QTest::newRow("empty middle counts") << "A\n\nC" << qint64(3);
    QTest::newRow("empty") << "" << qint64(0);
  }
  void lineCount() {
    QFETCH(QString, label);
    QFETCH(qint64, count);
    VSKeycapString keycap = Keycap(QStringLiteral("%size:1%") + label);
    QCOMPARE(keycap.lineCount(), count);
  }

  void lines() {
    const VSKeycapString keycap = Keycap(QStringLiteral("A\r\nB\nC\nD"));
    QCOMPARE(keycap.line(0), QString());
    QCOMPARE(keycap.line(1), QStringLiteral("A\r"));
    QCOMPARE(keycap.line(2), QStringLiteral("B"));
    QCOMPARE(keycap.line(4), QStringLiteral("D"));
    QCOMPARE(keycap.line(5), QString());
    QCOMPARE(keycap.line(-3), QString());
  }
};

VS_TEST(VSKeycapStringTest)
#include "VSKeycapString_test.moc"
