#include <QTest>
#include <QThread>
#include <atomic>

#include "Talvic.h"
#include "TalvicTestSupport.h"
#include "TalvicToken.h"
#include "TestRegistry.h"

using namespace TalvicText;

namespace {

QList<qint64> Lines(const Talvic& script) {
  QList<qint64> lines;
  for (const auto& token : script.tokens) lines << token->line;
  return lines;
}

// The innermost script of a text of nested parentheses, and how deep it lies.
const Talvic* Innermost(const Talvic& script, int& depth) {
  const Talvic* at = &script;
  depth = 0;
  while (!at->tokens.isEmpty() && at->tokens.first()->IsNestedScript()) {
    at = at->tokens.first()->nestedScript.get();
    ++depth;
  }
  return at;
}

}  // namespace

class TalvicTest : public QObject {
  Q_OBJECT
 private slots:
  // A text, the tokens it reads as and the rest it leaves unread.
  void tokenize_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<QString>("unparsed");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("blanks") << " \t "
                            << ""
                            << "";
    QTest::newRow("command") << "Cue 1 Go"
                             << "K:Cue N:1 K:Go"
                             << "";
    QTest::newRow("no spaces needed") << "Cue1Go"
                                      << "K:Cue N:1 K:Go"
                                      << "";
    QTest::newRow("fade times in a row") << "Fade 1 2 3"
                                         << "K:Fade F:1 F:2 F:3"
                                         << "";
    QTest::newRow("fade delay and down part") << "Fade 2-5/3"
                                              << "K:Fade F:2-5/3"
                                              << "";
    QTest::newRow("time reads fade times") << "Time 1-2"
                                           << "K:Time F:1-2"
                                           << "";
    QTest::newRow("dotted after Button") << "Button 1.2"
                                         << "K:Button D:1.2"
                                         << "";
    QTest::newRow("dotted after Contact") << "Contact 3.4.5"
                                          << "K:Contact D:3.4.5"
                                          << "";
    QTest::newRow("dotted after Indicator") << "Indicator *.2"
                                            << "K:Indicator D:*.2"
                                            << "";
    QTest::newRow("dotted after Output") << "o 7"
                                         << "K:Output D:7"
                                         << "";
    QTest::newRow("a plain number after Cue") << "Cue 1.2"
                                              << "K:Cue N:1.2"
                                              << "";
    QTest::newRow("the next keyword ends fade times") << "Fade 1 Cue 2"
                                                      << "K:Fade F:1 K:Cue N:2"
                                                      << "";
    QTest::newRow("a point ends the dotted number and its mode") << "Button 1..2"
                                                   << "K:Button D:1 K:. N:0.2"
                                                   << "";
    QTest::newRow("implied string after Load") << "Load Foo Bar"
                                               << "K:Load S:Foo K:Button K:At K:Record"
                                               << "";
    QTest::newRow("implied digits") << "Load 5"
                                    << "K:Load S:5"
                                    << "";
    QTest::newRow("implied after Delete") << "Delete x.cfg"
                                          << "K:Delete S:x.cfg"
                                          << "";
    QTest::newRow("implied after New") << "New Stack"
                                       << "K:New S:Stack"
                                       << "";
    QTest::newRow("implied after Write") << "Write COM1 5"
                                         << "K:Write S:COM1 N:5"
                                         << "";
    QTest::newRow("implied after Set") << "Set Foo"
                                       << "K:Set S:Foo"
                                       << "";
    QTest::newRow("quoted implied string") << "Load 'a b' 1"
                                           << "K:Load S:'a b' N:1"
                                           << "";
    QTest::newRow("Set after a leading Playback") << "Playback Set Foo"
                                                  << "K:Playback K:Set K:Follow K:Output"
                                                  << "";
    QTest::newRow("Set after a later Playback") << "Go Playback Set Foo"
                                                << "K:Go K:Playback K:Set S:Foo"
                                                << "";
    QTest::newRow("a comment clears the implied string") << "Load // x"
                                                         << "K:Load C:// x"
                                                         << "";
    QTest::newRow("a line end clears it") << "Load\n5"
                                          << "K:Load N:5"
                                          << "";
    QTest::newRow("nested script") << "(Cue 1) Go"
                                   << "X:(K:Cue N:1) K:Go"
                                   << "";
    QTest::newRow("nested in nested") << "If ((1) == 2) Then"
                                      << "K:If X:(X:(N:1) K:== N:2) K:Then"
                                      << "";
    QTest::newRow("empty nested script") << "()"
                                         << "X:()"
                                         << "";
    QTest::newRow("unclosed parenthesis") << "(Cue 1"
                                          << ""
                                          << "(Cue 1";
    QTest::newRow("unclosed after a command") << "Go (Cue 1"
                                              << "K:Go"
                                              << "(Cue 1";
    QTest::newRow("implied string takes a parenthesis") << "Load (x"
                                                        << "K:Load S:(x"
                                                        << "";
    QTest::newRow("parenthesis inside quotes counts") << "(Log \")\") x"
                                                      << "X:(K:Log ⚠S:\"\") ⚠S:\") x\""
                                                      << "";
    QTest::newRow("closing parenthesis") << "Go ) Cue"
                                         << "K:Go"
                                         << ") Cue";
    QTest::newRow("brace") << "Cue 1 {"
                           << "K:Cue N:1"
                           << "{";
    QTest::newRow("letters of no keyword") << "Cue 1 Hello "
                                           << "K:Cue N:1"
                                           << "Hello";
    QTest::newRow("comma") << "1, 2"
                           << "N:1"
                           << ", 2";
    QTest::newRow("block comment over lines") << "/* a\nb */ Cue"
                                              << "B:/* a\nb */ K:Cue"
                                              << "";
    QTest::newRow("unterminated block comment") << "Go /* a  "
                                                << "K:Go B:/* a"
                                                << "";
    QTest::newRow("line comment then command") << "// a\nGo"
                                               << "C:// a K:Go"
                                               << "";
    QTest::newRow("strings of every quote") << "\"a\" 'b' `c` [d]"
                                            << "S:\"a\" S:'b' S:`c` S:[d]"
                                            << "";
    QTest::newRow("unterminated string marked") << "Stack \"Main"
                                                << "K:Stack ⚠S:\"Main\""
                                                << "";
    QTest::newRow("array") << "At {1, 50%}"
                           << "K:At A:{1,50%}"
                           << "";
    QTest::newRow("malformed array") << "At {1,,2}"
                                     << "K:At"
                                     << "{1,,2}";
    QTest::newRow("FL before numbers") << "At FL"
                                       << "K:At K:FL"
                                       << "";
    QTest::newRow("FL in fade mode") << "Fade FL"
                                     << "K:Fade K:FL"
                                     << "";
    QTest::newRow("notations") << "#12 $1f 50% .5"
                               << "N:#12 N:$1F N:50% N:0.5"
                               << "";
    QTest::newRow("operators") << "1+2==3!=4"
                               << "N:1 K:+ N:2 K:== N:3 K:!= N:4"
                               << "";
    QTest::newRow("minus is no sign") << "Cue -1"
                                      << "K:Cue K:- N:1"
                                      << "";
    // What no reader takes stays visible in the unread rest, "#" and "$" included.
    QTest::newRow("dollar without digits") << "At $ x"
                                           << "K:At"
                                           << "$ x";
    QTest::newRow("hash before a word") << "Cue #Go"
                                        << "K:Cue"
                                        << "#Go";
    QTest::newRow("lone dollar") << "$"
                                 << ""
                                 << "$";
  }
  void tokenize() {
    QFETCH(QString, text);
    QFETCH(QString, tokens);
    QFETCH(QString, unparsed);
    const Talvic script(text);
    QCOMPARE(DescribeTokens(script), tokens);
    QCOMPARE(script.unparsedStr, unparsed);
  }

  // A token's line is the line it starts on: a CR LF pair ends one line, and line ends inside
  // comments and strings count.
  void lineNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("lines");
    QTest::newRow("one line") << "Cue 1 Go" << QList<qint64>{1, 1, 1};
    QTest::newRow("LF") << "Cue\nGo" << QList<qint64>{1, 2};
    QTest::newRow("CR LF") << "Cue\r\nGo" << QList<qint64>{1, 2};
    QTest::newRow("lone CR") << "Cue\rGo" << QList<qint64>{1, 2};
    QTest::newRow("LF CR") << "Cue\n\rGo" << QList<qint64>{1, 3};
    QTest::newRow("blank lines") << "\n\nCue\n\n" << QList<qint64>{3};
    QTest::newRow("after a line comment") << "// a\nGo" << QList<qint64>{1, 2};
    QTest::newRow("after a block comment") << "/* a\nb */ Cue" << QList<qint64>{1, 2};
    QTest::newRow("after an implied string") << "Load a\nb Go" << QList<qint64>{1, 1, 2};
    QTest::newRow("after a string") << "Log \"a\nb\"\nGo" << QList<qint64>{1, 1, 3};
    QTest::newRow("a nested script counts its own lines") << "Go\n(Cue\n1)" << QList<qint64>{1, 2};
  }
  void lineNumbers() {
    QFETCH(QString, text);
    QFETCH(QList<qint64>, lines);
    QCOMPARE(Lines(Talvic(text)), lines);
  }

  void nestedLines() {
    const Talvic script(QStringLiteral("Go\n(Cue\n1)"));
    QCOMPARE(Lines(*script.tokens[1]->nestedScript), (QList<qint64>{1, 2}));
  }

  // The number mode of the last keyword reaches into a nested script and back out of it, within
  // one text.
  void numberModeCrossesParentheses() {
    QCOMPARE(DescribeTokens(Talvic(QStringLiteral("Fade (1) 2"))), QStringLiteral("K:Fade X:(F:1) F:2"));
    QCOMPARE(DescribeTokens(Talvic(QStringLiteral("Go (Button) 1.2"))), QStringLiteral("K:Go X:(K:Button) D:1.2"));
  }

  // Every text starts afresh: what an earlier text ended with never changes how the next one reads.
  void eachTextStartsAfresh() {
    const QString text = QStringLiteral("1.5 2");
    const QString fresh = DescribeTokens(Talvic(text));
    QCOMPARE(fresh, QStringLiteral("N:1.5 N:2"));
    for (const QString& before : {QStringLiteral("Fade"), QStringLiteral("Button"), QStringLiteral("Load"),
                                  QStringLiteral("(Time"), QStringLiteral("Fade (Go")}) {
      const Talvic earlier(before);
      Q_UNUSED(earlier)
      QCOMPARE(DescribeTokens(Talvic(text)), fresh);
    }
  }

  // Texts read on several threads at once read as they do alone.
  void readsOnSeveralThreads() {
    const QStringList texts{QStringLiteral("Fade 1-2/3 Cue 5"), QStringLiteral("Button 1.2 At 50%"),
                            QStringLiteral("Load x (Time 3) 4"), QStringLiteral("Record Channel 5 Cue 1")};
    QStringList expected;
    for (const QString& text : texts) expected << DescribeCommands(text);
    std::atomic<int> mismatches{0};
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
      threads << QThread::create([&, t] {
        for (int round = 0; round < 300; ++round) {
          const int i = (t + round) % texts.size();
          if (DescribeCommands(texts[i]) != expected[i]) ++mismatches;
        }
      });
      threads.last()->start();
    }
    for (QThread* thread : threads) {
      thread->wait();
      delete thread;
    }
    QCOMPARE(mismatches.load(), 0);
  }

  // Parentheses nest up to the limit; the part beyond it is one marked token that keeps its
  // inside as unread text, however deep the text goes.
  void nestingIsLimited_data() {
    QTest::addColumn<int>("depth");
    QTest::newRow("at the limit") << Talvic::kMaxNesting;
    QTest::newRow("one beyond") << Talvic::kMaxNesting + 1;
    QTest::newRow("ten thousand") << 10000;
    QTest::newRow("a million") << 1000000;
  }
  void nestingIsLimited() {
    QFETCH(int, depth);
    const QString text = QString(depth, u'(') + QStringLiteral("Go") + QString(depth, u')') + QStringLiteral(" Cue");
    const Talvic script(text);
    QCOMPARE(script.tokens.size(), 2);
    QCOMPARE(script.tokens[1]->id(), Talvic::Token::Cue);
    int reached = 0;
    const Talvic* innermost = Innermost(script, reached);
    if (depth <= Talvic::kMaxNesting) {
      QCOMPARE(reached, depth);
      QCOMPARE(DescribeTokens(*innermost), QStringLiteral("K:Go"));
      QVERIFY(innermost->unparsedStr.isEmpty());
      return;
    }
    QCOMPARE(reached, Talvic::kMaxNesting + 1);
    QVERIFY(innermost->tokens.isEmpty());
    const int left = depth - Talvic::kMaxNesting - 1;
    QCOMPARE(innermost->unparsedStr, QString(left, u'(') + QStringLiteral("Go") + QString(left, u')'));
    // Only the token at the limit is marked.
    const Talvic* at = &script;
    for (int level = 0; level <= Talvic::kMaxNesting; ++level) {
      QCOMPARE(at->tokens.first()->valueWarning(), level == Talvic::kMaxNesting);
      at = at->tokens.first()->nestedScript.get();
    }
    // The commands of every level are built without going deeper than the limit.
    QCOMPARE(script.GetCommands().size(), 2);
  }

  void roundTrip_data() {
    QTest::addColumn<QString>("text");
    for (const char* text :
         {"Cue 1 Go", "Fade 2-5/3 Time 1/2-4", "Button 1.2.* At 50% Release", "Load 'my show' Set x 5",
          "Playback Set 3", "If (Channel 5 > 10) Then Go Endif", "At {1,2%,#3,$FF,'a b'}",
          "Log \"a \\\" b\" [x [y] z] `v` 'w'", "Cue 1 // note\nGo", "/* block */ Wait 2.5",
          "Record Fade 3 Name \"x\" Cue 5", "SMPTE Input \"Audio\"", "Cue 999999.99 At #255 + $1F - 12.5%",
          "Write COM1 \"on\"", "Random {1,2}", "((Go)) (Cue (1))", "Filter Group 3 ; Stack ? Universe *"}) {
      const QString written = QString::fromUtf8(text);
      QTest::newRow(qPrintable(QString(written).replace(u'\n', u'↵'))) << written;
    }
  }
  // Tokens written as the display shows them read back to the same tokens.
  void roundTrip() {
    QFETCH(QString, text);
    const Talvic first(text);
    QVERIFY(first.unparsedStr.isEmpty());
    const QString written = TokensText(first);
    const Talvic second(written);
    QCOMPARE(DescribeTokens(second), DescribeTokens(first));
    QCOMPARE(second.unparsedStr, QString());
    QCOMPARE(TokensText(second), written);
  }
};

VS_TEST(TalvicTest)
#include "Talvic_test.moc"
