#include <QTest>

#include "Talvic.h"
#include "TalvicCommand.h"
#include "TestRegistry.h"

namespace {

// A script of about `bytes` characters in the mix of lines that macros and user functions hold.
QString Script(qsizetype bytes) {
  const QStringList lines{
      QStringLiteral("Cue 12.5 Go // next scene"),
      QStringLiteral("Channel 1 Fade 2-5/3 At 50%"),
      QStringLiteral("If (Channel 5 > 10) Then Button 1.2 At FL Endif"),
      QStringLiteral("Record Fade 3 Name \"Look\" Stream 12"),
      QStringLiteral("Log ! \"level \" + 'v' + \" reached\""),
      QStringLiteral("Set counter - 1 Wait 0.5 Playback Set 3"),
      QStringLiteral("/* block */ At {1, 2%, #3, $FF, 'a b'} Load 'show'"),
  };
  QString text;
  for (qsizetype i = 0; text.size() < bytes; ++i) text += lines[i % lines.size()] + u'\n';
  return text;
}

QString Nested(int depth) { return QString(depth, u'(') + QStringLiteral("Go") + QString(depth, u')'); }

}  // namespace

// Reading is linear in the text: twice the text takes about twice the time.
class TalvicBench : public QObject {
  Q_OBJECT
 private slots:
  void script_data() {
    QTest::addColumn<QString>("text");
    for (const int kb : {50, 100, 200}) QTest::addRow("%d KB", kb) << Script(kb * 1000);
  }
  void script() {
    QFETCH(QString, text);
    qsizetype commands = 0;
    QBENCHMARK { commands = Talvic(text).GetCommands().size(); }
    QVERIFY(commands > 0);
  }

  void nestedParentheses_data() {
    QTest::addColumn<QString>("text");
    for (const int depth : {5000, 10000, 20000}) QTest::addRow("%d deep", depth) << Nested(depth);
  }
  void nestedParentheses() {
    QFETCH(QString, text);
    qsizetype commands = 0;
    QBENCHMARK { commands = Talvic(text).GetCommands().size(); }
    QCOMPARE(commands, 1);
  }
};

VS_TEST(TalvicBench)
#include "Talvic_bench.moc"
