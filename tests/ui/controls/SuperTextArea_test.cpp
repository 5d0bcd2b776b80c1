#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include "DrawnControlTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperTextArea.h"

using namespace DrawnControlTest;

namespace {
qint64 SelStart(const SuperTextArea& area) { return area.textCursor().selectionStart(); }
qint64 SelLength(const SuperTextArea& area) {
  return area.textCursor().selectionEnd() - area.textCursor().selectionStart();
}

// Moves the caret as the user does, so the change reaches the owner.
void UserSelect(SuperTextArea& area, int start, int length) {
  QTextCursor cursor = area.textCursor();
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  area.setTextCursor(cursor);
}

struct Area {
  explicit Area(const QString& initial = QString()) {
    area.resize(220, 90);
    area.setPlainText(initial);
    area.show();
  }
  SuperTextArea area;
};
}  // namespace

class SuperTextAreaTest : public QObject {
  Q_OBJECT
 private slots:
  void openingMakesLineEndsLF_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR") << "first\rsecond"
                        << "first\nsecond";
    QTest::newRow("CR LF") << "first\r\nsecond"
                           << "first\nsecond";
    QTest::newRow("LF") << "first\nsecond"
                        << "first\nsecond";
    QTest::newRow("CR at the end") << "last\r"
                                   << "last\n";
    QTest::newRow("empty") << ""
                           << "";
  }
  void openingMakesLineEndsLF() {
    QFETCH(QString, initial);
    SuperTextArea area;
    area.setPlainText(initial);
    QSignalSpy opening(&area, &SuperTextArea::Opening);
    QSignalSpy text(&area, &SuperTextArea::TextChanged);
    QSignalSpy selection(&area, &SuperTextArea::SelectionChanged);
    area.show();
    area.hide();
    area.show();
    QTEST(area.mText(), "shown");
    QCOMPARE(opening.size(), 1);
    QCOMPARE(text.size(), 0);
    QCOMPARE(selection.size(), 0);
  }

  void sameTextChangesNothing() {
    Area a(QStringLiteral("hello world"));
    UserSelect(a.area, 2, 3);
    QSignalSpy text(&a.area, &SuperTextArea::TextChanged);
    QSignalSpy selection(&a.area, &SuperTextArea::SelectionChanged);
    UserSelect(a.area, 6, 5);  // the user's selection, not the remembered one, must stay
    QCOMPARE(selection.size(), 1);
    a.area.setMText(QStringLiteral("hello world"));
    QCOMPARE(SelStart(a.area), 6);
    QCOMPARE(SelLength(a.area), 5);
    QCOMPARE(text.size(), 0);
    QCOMPARE(selection.size(), 1);
  }

  void silentSetRestoresRememberedSelection_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<int>("expectedLength");
    QTest::newRow("caret") << 4 << 0 << "another text entirely" << 4 << 0;
    QTest::newRow("selection") << 2 << 5 << "another text entirely" << 2 << 5;
    QTest::newRow("selection cut by shorter text") << 6 << 8 << "short text" << 6 << 4;
    QTest::newRow("beyond the new end") << 12 << 2 << "tiny" << 4 << 0;
    QTest::newRow("emptied") << 3 << 3 << "" << 0 << 0;
  }
  void silentSetRestoresRememberedSelection() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, value);
    Area a(QStringLiteral("the first text here"));
    UserSelect(a.area, start, length);
    // Moved by the program without the owner hearing of it: not remembered.
    {
      QSignalBlocker quiet(&a.area);
      UserSelect(a.area, 0, 1);
    }
    QSignalSpy text(&a.area, &SuperTextArea::TextChanged);
    QSignalSpy selection(&a.area, &SuperTextArea::SelectionChanged);
    a.area.setMText(value);
    QCOMPARE(a.area.mText(), value);
    QTEST(int(SelStart(a.area)), "expectedStart");
    QTEST(int(SelLength(a.area)), "expectedLength");
    QCOMPARE(text.size(), 0);
    QCOMPARE(selection.size(), 0);
  }

  void typingAfterSilentSetReportsAgain() {
    Area a(QStringLiteral("abc"));
    a.area.setFocus();
    UserSelect(a.area, 3, 0);
    a.area.setMText(QStringLiteral("abcdef"));
    QSignalSpy text(&a.area, &SuperTextArea::TextChanged);
    QTest::keyClicks(&a.area, QStringLiteral("XY"));
    QCOMPARE(a.area.mText(), QStringLiteral("abcXYdef"));
    QCOMPARE(text.size(), 2);
    // The caret after typing is what a later silent set puts back.
    a.area.setMText(QStringLiteral("0123456789"));
    QCOMPARE(SelStart(a.area), 5);
    QCOMPARE(SelLength(a.area), 0);
  }

  void setFromInsideTextChangedStaysSilent() {
    Area a(QStringLiteral(""));
    int heard = 0;
    connect(&a.area, &SuperTextArea::TextChanged, &a.area, [&] {
      ++heard;
      a.area.setMText(a.area.mText().toUpper());
    });
    QTest::keyClicks(&a.area, QStringLiteral("ab"));
    QCOMPARE(a.area.mText(), QStringLiteral("AB"));
    QCOMPARE(heard, 2);
  }

  void lineEnd() {
    QCOMPARE(SuperTextArea::EOL().size(), 1);
    QCOMPARE(SuperTextArea::EOL().at(0).unicode(), ushort(10));
  }

  void automaticSubstitution() {
    SuperTextArea area;
    area.setInputMethodHints(Qt::ImhNoAutoUppercase);
    area.show();
    // The stored default is true, and opening leaves the platform's settings alone.
    QVERIFY(area.allowAutomaticTextSubstitution());
    QCOMPARE(area.inputMethodHints(), Qt::InputMethodHints(Qt::ImhNoAutoUppercase));
    area.setAllowAutomaticTextSubstitution(false);
    QVERIFY(!area.allowAutomaticTextSubstitution());
    QCOMPARE(area.inputMethodHints(), Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    area.setAllowAutomaticTextSubstitution(true);
    QVERIFY(area.allowAutomaticTextSubstitution());
    QCOMPARE(area.inputMethodHints(), Qt::InputMethodHints(Qt::ImhNoAutoUppercase));
  }

  void editCommandsGoToOwnerFirst_data() {
    QTest::addColumn<int>("command");  // QKeySequence::StandardKey
    QTest::addColumn<bool>("ownerTakes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("paste, owner absent") << int(QKeySequence::Paste) << false << "onePASTEDtwo"
                                         << "PASTED";
    QTest::newRow("paste, owner takes it") << int(QKeySequence::Paste) << true << "one two"
                                           << "PASTED";
    QTest::newRow("cut, owner absent") << int(QKeySequence::Cut) << false << "onetwo"
                                       << " ";
    QTest::newRow("cut, owner takes it") << int(QKeySequence::Cut) << true << "one two"
                                         << "PASTED";
    QTest::newRow("copy, owner absent") << int(QKeySequence::Copy) << false << "one two"
                                        << " ";
    QTest::newRow("copy, owner takes it") << int(QKeySequence::Copy) << true << "one two"
                                          << "PASTED";
    QTest::newRow("clear, owner absent") << int(QKeySequence::Delete) << false << "onetwo"
                                         << "PASTED";
    QTest::newRow("clear, owner takes it") << int(QKeySequence::Delete) << true << "one two"
                                           << "PASTED";
  }
  void editCommandsGoToOwnerFirst() {
    QFETCH(int, command);
    QFETCH(bool, ownerTakes);
    QApplication::clipboard()->setText(QStringLiteral("PASTED"));
    Area a(QStringLiteral("one two"));
    UserSelect(a.area, 3, 1);
    QStringList asked;
    if (ownerTakes) {
      a.area.HandleEditClear = [&] { return asked << "clear", true; };
      a.area.HandleEditCopy = [&] { return asked << "copy", true; };
      a.area.HandleEditCut = [&] { return asked << "cut", true; };
      a.area.HandleEditPaste = [&] { return asked << "paste", true; };
    }
    QTest::keySequence(&a.area, QKeySequence(QKeySequence::StandardKey(command)));
    QTEST(a.area.mText(), "text");
    QTEST(QApplication::clipboard()->text(), "clipboard");
    QCOMPARE(asked.size(), ownerTakes ? 1 : 0);
  }

  void menuHandlersAnswerFalseWithoutOwner() {
    SuperTextArea area;
    QVERIFY(!area.EditClear());
    QVERIFY(!area.EditCopy());
    QVERIFY(!area.EditCut());
    QVERIFY(!area.EditPaste());
    area.HandleEditPaste = [] { return false; };
    QVERIFY(!area.EditPaste());
    area.HandleEditPaste = [] { return true; };
    QVERIFY(area.EditPaste());
  }

  void pictures() {
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      Area a(QStringLiteral("Note for cue 12\nFade in 3 s\nthen hold"));
      UserSelect(a.area, 5, 3);
      Keep(Grab(a.area), dark ? "SuperTextArea-dark" : "SuperTextArea-light");
      QCOMPARE(a.area.document()->blockCount(), 3);
    }
  }
};

VS_TEST(SuperTextAreaTest)
#include "SuperTextArea_test.moc"
