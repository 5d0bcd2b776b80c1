#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SystemBeep.h"
#include "base/TimecodeTextField.h"

using namespace DrawnControlTest;

namespace {
struct Beeps {
  int count = 0;
  std::function<void()> previous;
  Beeps() {
    previous = SystemBeep::SetBeep([this] { ++count; });
  }
  ~Beeps() { SystemBeep::SetBeep(previous); }
};

// Backspace and forward delete are written as \b and \x7f; every other character is typed.
void Type(QWidget& widget, const QString& keys) {
  for (const QChar c : keys) {
    if (c == QChar(8)) {
      QTest::keyClick(&widget, Qt::Key_Backspace);
    } else if (c == QChar(127)) {
      QTest::keyClick(&widget, Qt::Key_Delete);
    } else {
      QTest::keyClick(&widget, c.toLatin1());
    }
  }
}

qint64 Caret(const QLineEdit& field) {
  return field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
}

// A shown field holding a value, with the caret and selection placed.
struct Field {
  Field(quint32 value, int start, int length) {
    field.resize(120, 24);
    field.show();
    field.setTimecode(value);
    if (length > 0) {
      field.setSelection(start, length);
    } else {
      field.setCursorPosition(start);
    }
  }
  TimecodeTextField field;
};
}  // namespace

class TimecodeTextFieldTest : public QObject {
  Q_OBJECT
 private slots:
  void newFieldShowsZero() {
    TimecodeTextField field;
    QCOMPARE(field.text(), QStringLiteral("00:00:00:00"));
    QCOMPARE(field.timecode(), 0u);
    field.show();
    QCOMPARE(field.text(), QStringLiteral("00:00:00:00"));
  }

  void typing_data() {
    QTest::addColumn<quint32>("initial");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("uncommitted");
    QTest::newRow("overwrite from the left, stepping over the colon") << 0u << 0 << 0 << "123"
                                                                      << "12:30:00:00" << 4 << 0x0C1E0000u << 3 << 0 << false;
    QTest::newRow("shift in from the right") << 0u << 11 << 0 << "12000000"
                                             << "12:00:00:00" << 11 << 0x0C000000u << 8 << 0 << false;
    QTest::newRow("whole text selected") << 0x01020304u << 0 << 11 << "5"
                                         << "00:00:00:05" << 11 << 5u << 1 << 0 << false;
    QTest::newRow("digit over a selection") << 0x0C22381Du << 0 << 5 << "1"
                                            << "10:00:56:29" << 1 << 0x0A00381Du << 1 << 0 << false;
    QTest::newRow("backspace over selected minutes") << 0x0C22381Du << 3 << 2 << "\b"
                                                     << "12:00:56:29" << 3 << 0x0C00381Du << 1 << 0 << false;
    QTest::newRow("backspace steps over the colon") << 0x0C22381Du << 3 << 0 << "\b"
                                                    << "10:34:56:29" << 1 << 0x0A22381Du << 1 << 0 << false;
    QTest::newRow("backspace on a zero moves only the caret") << 0u << 1 << 0 << "\b"
                                                              << "00:00:00:00" << 0 << 0u << 0 << 0 << false;
    QTest::newRow("backspace at the start") << 0x01020304u << 0 << 0 << "\b"
                                            << "01:02:03:04" << 0 << 0x01020304u << 0 << 0 << false;
    QTest::newRow("colon from 0") << 0u << 0 << 0 << ":"
                                  << "00:00:00:00" << 3 << 0u << 0 << 0 << false;
    QTest::newRow("colon from 2") << 0u << 2 << 0 << ":"
                                  << "00:00:00:00" << 3 << 0u << 0 << 0 << false;
    QTest::newRow("colon from 4") << 0u << 4 << 0 << ":"
                                  << "00:00:00:00" << 6 << 0u << 0 << 0 << false;
    QTest::newRow("colon from 8") << 0u << 8 << 0 << ":"
                                  << "00:00:00:00" << 9 << 0u << 0 << 0 << false;
    QTest::newRow("colon from 9") << 0u << 9 << 0 << ":"
                                  << "00:00:00:00" << 11 << 0u << 0 << 0 << false;
    QTest::newRow("colon at the end") << 0u << 11 << 0 << ":"
                                      << "00:00:00:00" << 11 << 0u << 0 << 0 << false;
    QTest::newRow("colons then digits") << 0u << 0 << 0 << "1:2:3:2"
                                        << "10:20:30:20" << 10 << 0x0A141E14u << 4 << 0 << false;
    QTest::newRow("letter") << 0x01020304u << 4 << 0 << "A"
                            << "01:02:03:04" << 4 << 0x01020304u << 0 << 1 << false;
    QTest::newRow("space") << 0x01020304u << 4 << 0 << " "
                           << "01:02:03:04" << 4 << 0x01020304u << 0 << 1 << false;
    QTest::newRow("forward delete") << 0x01020304u << 4 << 0 << "\x7f"
                                    << "01:02:03:04" << 4 << 0x01020304u << 0 << 1 << false;
    // Parts beyond a timecode's range may be typed on the way: the text shows them, uncommitted,
    // and the value stays until the text is a valid timecode again.
    QTest::newRow("largest of each part") << 0u << 0 << 0 << "23595929"
                                          << "23:59:59:29" << 11 << 0x173B3B1Du << 8 << 0 << false;
    QTest::newRow("24 hours not stored") << 0u << 0 << 0 << "24"
                                         << "24:00:00:00" << 2 << 0x14000000u << 1 << 0 << true;
    // No hour starts with a digit above 2: such a digit is refused where it is typed.
    QTest::newRow("9 as the first hour digit") << 0x01020304u << 0 << 0 << "9"
                                               << "01:02:03:04" << 0 << 0x01020304u << 0 << 1 << false;
    QTest::newRow("3 over selected hours") << 0x01020304u << 0 << 2 << "3"
                                           << "01:02:03:04" << 0 << 0x01020304u << 0 << 1 << false;
    QTest::newRow("2 as the first hour digit") << 0x01020304u << 0 << 0 << "2"
                                               << "21:02:03:04" << 1 << 0x15020304u << 1 << 0 << false;
    QTest::newRow("60 minutes not stored") << 0u << 3 << 0 << "6"
                                           << "00:60:00:00" << 4 << 0u << 0 << 0 << true;
    QTest::newRow("60 seconds not stored") << 0u << 6 << 0 << "6"
                                           << "00:00:60:00" << 7 << 0u << 0 << 0 << true;
    QTest::newRow("30 frames not stored") << 0u << 9 << 0 << "3"
                                          << "00:00:00:30" << 10 << 0u << 0 << 0 << true;
    QTest::newRow("shift-in stops at 34 frames") << 0u << 11 << 0 << "1234"
                                                 << "00:00:12:34" << 11 << 0x00000117u << 3 << 0 << true;
    QTest::newRow("digit over selected minutes") << 0x01020304u << 3 << 2 << "9"
                                                 << "01:90:03:04" << 4 << 0x01020304u << 0 << 0 << true;
    // Calculator entry passes through 35 and 350 frames on its way to 35 seconds.
    QTest::newRow("35 seconds typed from the right") << 0x01020304u << 0 << 11 << "3500"
                                                     << "00:00:35:00" << 11 << 0x00002300u << 2 << 0 << false;
    QTest::newRow("45 seconds shifted in") << 0u << 11 << 0 << "4500"
                                           << "00:00:45:00" << 11 << 0x00002D00u << 2 << 0 << false;
    QTest::newRow("uncommitted part corrected") << 0u << 9 << 0 << "3\b"
                                                << "00:00:00:00" << 9 << 0u << 1 << 0 << false;
    // A value the program set beyond the range stays while other parts are edited.
    QTest::newRow("untouched part beyond range") << 0x0000004Bu << 0 << 0 << "1"
                                                 << "10:00:00:75" << 1 << 0x0A00004Bu << 1 << 0 << false;
  }
  void typing() {
    QFETCH(quint32, initial);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, keys);
    Field f(initial, start, length);
    Beeps beeps;
    QSignalSpy changed(&f.field, &TimecodeTextField::UserChanged);
    Type(f.field, keys);
    QTEST(f.field.text(), "text");
    QTEST(int(Caret(f.field)), "caret");
    QVERIFY(!f.field.hasSelectedText() || length > 0);
    QTEST(f.field.timecode(), "value");
    QTEST(int(changed.size()), "changes");
    QTEST(beeps.count, "beeps");
    QTEST(f.field.hasUncommittedText(), "uncommitted");
    // An uncommitted text is shown in red, readable on the field.
    const QColor text = f.field.palette().color(QPalette::Text);
    QCOMPARE(text.hsvHue() == 0 && text.hsvSaturation() > 200, f.field.hasUncommittedText());
  }

  void typingStepByStep() {
    Field f(0, 0, 0);
    QSignalSpy changed(&f.field, &TimecodeTextField::UserChanged);
    const QList<std::pair<QString, int>> steps = {{"10:00:00:00", 1}, {"12:00:00:00", 2}, {"12:30:00:00", 4}};
    for (int i = 0; i < steps.size(); ++i) {
      Type(f.field, QString(QChar('1' + i)));
      QCOMPARE(f.field.text(), steps[i].first);
      QCOMPARE(int(Caret(f.field)), steps[i].second);
      QCOMPARE(f.field.timecode(), TimecodeTextField::StringToTimecode(steps[i].first));
      QCOMPARE(changed.size(), i + 1);
    }
  }

  void navigationKeysStayThePlatforms_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("caret");
    QTest::newRow("home") << int(Qt::Key_Home) << 0;
    QTest::newRow("end") << int(Qt::Key_End) << 11;
    QTest::newRow("left") << int(Qt::Key_Left) << 3;
    QTest::newRow("right") << int(Qt::Key_Right) << 5;
    QTest::newRow("up") << int(Qt::Key_Up) << 4;
    QTest::newRow("down") << int(Qt::Key_Down) << 4;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 4;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 4;
    QTest::newRow("return") << int(Qt::Key_Return) << 4;
    QTest::newRow("enter") << int(Qt::Key_Enter) << 4;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 4;
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << 4;
    QTest::newRow("function key") << int(Qt::Key_F5) << 4;
  }
  void navigationKeysStayThePlatforms() {
    QFETCH(int, key);
    Field f(0x01020304, 4, 0);
    Beeps beeps;
    QSignalSpy changed(&f.field, &TimecodeTextField::UserChanged);
    QTest::keyClick(&f.field, Qt::Key(key));
    QTEST(int(Caret(f.field)), "caret");
    QCOMPARE(f.field.text(), QStringLiteral("01:02:03:04"));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(beeps.count, 0);
  }

  void paste_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("beeps");
    QTest::newRow("whole timecode at the start") << "01:02:03:04" << 0 << "01:02:03:04" << 0x01020304u << 1 << 0;
    QTest::newRow("digits shift in at the end") << "1220" << 11 << "00:00:12:20" << 0x00000C14u << 1 << 0;
    QTest::newRow("colons jump between parts") << "1:2" << 0 << "10:20:00:00" << 0x0A140000u << 1 << 0;
    QTest::newRow("letter refused whole") << "12a" << 0 << "00:00:00:00" << 0u << 0 << 1;
    QTest::newRow("empty clipboard") << "" << 0 << "00:00:00:00" << 0u << 0 << 1;
    QTest::newRow("nothing changes") << "00" << 0 << "00:00:00:00" << 0u << 0 << 0;
    QTest::newRow("out of range not stored") << "1234" << 11 << "00:00:12:34" << 0u << 0 << 0;
    QTest::newRow("hours above 2 refused as pasted") << "99:00:00:00" << 0 << "00:00:00:00" << 0u << 0 << 2;
    // The engine's $ also matches before a final line feed, which the typing model then beeps at.
    QTest::newRow("final line feed") << "12\n" << 0 << "12:00:00:00" << 0x0C000000u << 1 << 1;
    QTest::newRow("inner line feed refused") << "12\n34" << 0 << "00:00:00:00" << 0u << 0 << 1;
  }
  void paste() {
    QFETCH(QString, clipboard);
    QFETCH(int, start);
    for (const bool byKey : {true, false}) {
      QApplication::clipboard()->setText(clipboard);
      Field f(0, start, 0);
      Beeps beeps;
      QSignalSpy changed(&f.field, &TimecodeTextField::UserChanged);
      if (byKey) {
        QTest::keySequence(&f.field, QKeySequence::Paste);
      } else {
        QVERIFY(f.field.EditPaste());
      }
      QTEST(f.field.text(), "text");
      QTEST(f.field.timecode(), "value");
      QTEST(int(changed.size()), "changes");
      QTEST(beeps.count, "beeps");
    }
  }

  void pasteWithoutTextBeeps() {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/octet-stream"), QByteArray("0102"));
    QApplication::clipboard()->setMimeData(data);
    Field f(0x01020304, 0, 0);
    Beeps beeps;
    QSignalSpy changed(&f.field, &TimecodeTextField::UserChanged);
    QVERIFY(f.field.EditPaste());
    QCOMPARE(f.field.text(), QStringLiteral("01:02:03:04"));
    QCOMPARE(beeps.count, 1);
    QCOMPARE(changed.size(), 0);
  }

  void programSetKeepsCaretAndIsSilent_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("largest timecode") << 0x173B3B1Du << "23:59:59:29";
    QTest::newRow("beyond range shown as set") << 0x63636363u << "99:99:99:99";
    QTest::newRow("three-digit hours") << 0x7B000000u << "123:00:00:00";
  }
  void programSetKeepsCaretAndIsSilent() {
    QFETCH(quint32, value);
    Field f(0, 3, 2);
    Beeps beeps;
    QSignalSpy changed(&f.field, &TimecodeTextField::UserChanged);
    f.field.setTimecode(value);
    QTEST(f.field.text(), "text");
    QCOMPARE(f.field.timecode(), value);
    QCOMPARE(f.field.selectionStart(), 3);
    QCOMPARE(f.field.selectionLength(), 2);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(beeps.count, 0);
  }

  // An invalid text is refused where it would be committed: Return beeps and leaves it to be
  // corrected (the dialog's default button is not pressed with it), and the entry goes on; leaving
  // the field beeps, puts the stored value back and ends the entry. Neither stores it. A Return
  // the field takes ends the entry too.
  void commitRefusesAnInvalidTimecode() {
    QDialog dialog;
    auto* field = new TimecodeTextField(&dialog);
    auto* other = new QLineEdit(&dialog);
    other->move(0, 40);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->move(0, 80);
    ok->setDefault(true);
    QSignalSpy accepted(ok, &QPushButton::clicked);
    dialog.show();
    QVERIFY(EventLoopWait::WindowActive(&dialog));
    field->setFocus();
    field->setTimecode(0x00000117);
    field->setCursorPosition(11);
    Beeps beeps;
    QSignalSpy changed(field, &TimecodeTextField::UserChanged);
    QSignalSpy ended(field, &TimecodeTextField::EntryEnded);
    Type(*field, QStringLiteral("4"));
    QCOMPARE(field->text(), QStringLiteral("00:00:12:34"));
    QVERIFY(field->hasUncommittedText());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(beeps.count, 1);
    QCOMPARE(accepted.size(), 0);
    QCOMPARE(field->text(), QStringLiteral("00:00:12:34"));
    QVERIFY(field->hasUncommittedText());
    QCOMPARE(field->timecode(), 0x00000117u);
    QCOMPARE(ended.size(), 0);
    other->setFocus();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(beeps.count, 2);
    QCOMPARE(field->text(), QStringLiteral("00:00:01:23"));
    QVERIFY(!field->hasUncommittedText());
    QCOMPARE(field->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    QCOMPARE(field->timecode(), 0x00000117u);
    QCOMPARE(changed.size(), 0);
    // A valid value commits as usual: Return reaches the dialog.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(beeps.count, 2);
    QCOMPARE(ended.size(), 2);
  }

  // Cut, delete and paste, by key and from the field's own context menu, edit by the typing
  // rules: a cut or delete zeroes the selected digits, a paste types the clipboard or is refused.
  void editCommandsFollowTheTypingRules_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("clipboardAfter");
    QTest::newRow("ctrl+x, everything") << "key cut" << "" << 0 << 11 << "00:00:00:00" << 0u << 1 << 0 << "01:02:03:04";
    QTest::newRow("ctrl+x, minutes") << "key cut" << "" << 3 << 2 << "01:00:03:04" << 0x01000304u << 1 << 0 << "02";
    QTest::newRow("ctrl+x, nothing selected") << "key cut" << "x" << 4 << 0 << "01:02:03:04" << 0x01020304u << 0 << 0
                                              << "x";
    QTest::newRow("delete key, minutes") << "key delete" << "x" << 3 << 2 << "01:00:03:04" << 0x01000304u << 1 << 0
                                         << "x";
    QTest::newRow("delete key, nothing selected") << "key delete" << "x" << 4 << 0 << "01:02:03:04" << 0x01020304u
                                                  << 0 << 1 << "x";
    QTest::newRow("menu cut") << "edit-cut" << "" << 0 << 11 << "00:00:00:00" << 0u << 1 << 0 << "01:02:03:04";
    QTest::newRow("menu delete") << "edit-delete" << "x" << 6 << 2 << "01:02:00:04" << 0x01020004u << 1 << 0 << "x";
    QTest::newRow("menu paste, digits") << "edit-paste" << "1:2" << 0 << 0 << "11:22:03:04" << 0x0B160304u << 1 << 0
                                        << "1:2";
    QTest::newRow("menu paste, words") << "edit-paste" << "hello world" << 0 << 11 << "01:02:03:04" << 0x01020304u
                                       << 0 << 1 << "hello world";
  }
  void editCommandsFollowTheTypingRules() {
    QFETCH(QString, command);
    QFETCH(QString, clipboard);
    QFETCH(int, start);
    QFETCH(int, length);
    QApplication::clipboard()->setText(clipboard);
    Field f(0x01020304, start, length);
    Beeps beeps;
    QSignalSpy changed(&f.field, &TimecodeTextField::UserChanged);
    if (command == QLatin1String("key cut")) {
      QTest::keySequence(&f.field, QKeySequence::Cut);
    } else if (command == QLatin1String("key delete")) {
      QTest::keyClick(&f.field, Qt::Key_Delete);
    } else {
      QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(4, 4), f.field.mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(&f.field, &menuEvent);
      auto* menu = f.field.findChild<QMenu*>();
      QVERIFY(menu);
      auto* action = menu->findChild<QAction*>(command);
      QVERIFY(action);
      QVERIFY(action->isEnabled());
      action->trigger();
      menu->close();
    }
    QTEST(f.field.text(), "text");
    QTEST(f.field.timecode(), "value");
    QTEST(int(changed.size()), "changes");
    QTEST(beeps.count, "beeps");
    QTEST(QApplication::clipboard()->text(), "clipboardAfter");
    QVERIFY(!f.field.hasUncommittedText());
  }

  void stringToTimecode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    QTest::newRow("normal form") << "01:02:03:04" << 0x01020304u;
    QTest::newRow("largest") << "23:59:59:29" << 0x173B3B1Du;
    QTest::newRow("single digits") << "1:2:3:4" << 0x01020304u;
    QTest::newRow("leading digits of each part") << "12x:3y:z:4" << 0x0C030004u;
    QTest::newRow("three parts") << "12:34:56" << 0u;
    QTest::newRow("five parts") << "1:2:3:4:5" << 0u;
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("empty parts") << ":::" << 0u;
    QTest::newRow("hours shifted within 32 bits") << "300:0:0:0" << 0x2C000000u;
    QTest::newRow("huge part held") << "99999999999999999999:0:0:7" << 0xFF000007u;
  }
  void stringToTimecode() {
    QFETCH(QString, text);
    QTEST(TimecodeTextField::StringToTimecode(text), "value");
  }

  void textHelpers() {
    QCOMPARE(TimecodeTextField::AddColons(QStringLiteral("12345678")), QStringLiteral("12:34:56:78"));
    QCOMPARE(TimecodeTextField::RemoveColons(QStringLiteral("12:34:56:78")), QStringLiteral("12345678"));
    QCOMPARE(TimecodeTextField::RemoveColons(QStringLiteral("::")), QString());
    QCOMPARE(TimecodeTextField::ReplaceChar(QStringLiteral("abcd"), QStringLiteral("X"), 1), QStringLiteral("Xbcd"));
    QCOMPARE(TimecodeTextField::ReplaceChar(QStringLiteral("abcd"), QStringLiteral("X"), 4), QStringLiteral("abcX"));
    QCOMPARE(TimecodeTextField::ReplaceChar(QStringLiteral("abcd"), QStringLiteral("X"), 6), QStringLiteral("abcdX"));
    QCOMPARE(TimecodeTextField::ReplaceString(QStringLiteral("abcdef"), QStringLiteral("XY"), 2, 3),
             QStringLiteral("abXYf"));
    QCOMPARE(TimecodeTextField::ReplaceString(QStringLiteral("abcdef"), QStringLiteral("XY"), 0, 2),
             QStringLiteral("XYcdef"));
    QCOMPARE(TimecodeTextField::ReplaceString(QStringLiteral("ab"), QStringLiteral("XY"), 5, 5),
             QStringLiteral("abXY"));
  }

  void pictures() {
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      const QString suffix = dark ? "-dark" : "-light";
      Field f(0x0C22381D, 3, 2);
      Keep(Grab(f.field), "TimecodeTextField-selection" + suffix);
      f.field.setTimecode(0);
      f.field.setCursorPosition(11);
      Keep(Grab(f.field), "TimecodeTextField-zero" + suffix);
      f.field.setEnabled(false);
      Keep(Grab(f.field), "TimecodeTextField-disabled" + suffix);
      QCOMPARE(f.field.text(), QStringLiteral("00:00:00:00"));
    }
  }
};

VS_TEST(TimecodeTextFieldTest)
#include "TimecodeTextField_test.moc"
