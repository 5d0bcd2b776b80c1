#include <QFontInfo>
#include <QFontMetricsF>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "../DrawnControlTestSupport.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "base/TalvicDisplay.h"
#include "base/VestroUIHelpers.h"
#include "popovers/VSScriptButton.h"
#include "popovers/VSScriptWindow.h"

using namespace DrawnControlTest;
using PopoverTest::ManualCloseTrigger;

namespace {

// A top-level window holding one control at a place on the screen.
struct ScriptHost {
  explicit ScriptHost(const QRect& geometry = QRect(100, 100, 460, 60)) {
    window.setGeometry(geometry);
    window.setAutoFillBackground(true);
  }
  QWidget window;
};

// A script button, 420 by 20, in a window on the screen.
struct ShownButton {
  ShownButton() {
    button.setGeometry(10, 10, 420, 20);
    host.window.show();
    exposed = EventLoopWait::WindowExposed(&host.window);
  }
  ScriptHost host;
  VSScriptButton button{&host.window};
  bool exposed = false;
};

// What the owner of an editor heard, in order.
struct Owner {
  explicit Owner(VSScriptWindow& editor) {
    QObject::connect(&editor, &VSScriptWindow::ChangeScript, &editor,
                     [this](const QString& script) { heard << QStringLiteral("ChangeScript ") + script; });
    QObject::connect(&editor, &VSScriptWindow::WillBeClosing, &editor,
                     [this] { heard << QStringLiteral("WillBeClosing"); });
    QObject::connect(&editor, &VSScriptWindow::Closing, &editor, [this] { heard << QStringLiteral("Closing"); });
  }
  QStringList heard;
};

void Type(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(target, key, modifiers);
}

void ClickAt(QWidget* target, int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::mouseClick(target, Qt::LeftButton, modifiers, QPoint(x, target->height() / 2));
}

}  // namespace

class ScriptEditingTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() {
    // Editors are deleted later when they close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The editor opens 1 pixel right of the rectangle's left edge and 2 below its bottom; a negative
  // height stands for the control's height, and the width changes nothing.
  void placement_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("offset");  // from the control's top-left corner on the screen
    QTest::newRow("whole control") << 0 << -1 << -1 << QPoint(1, 20 + 2);
    QTest::newRow("a rectangle inside") << 4 << 50 << 10 << QPoint(1, 4 + 10 + 2);
    QTest::newRow("height 0") << 6 << 900 << 0 << QPoint(1, 6 + 2);
    QTest::newRow("negative height below a line") << 3 << 0 << -5 << QPoint(1, 3 + 20 + 2);
  }
  void placement() {
    QFETCH(int, y);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QPoint, offset);
    ScriptHost host;
    QWidget control(&host.window);
    control.setGeometry(30, 10, 200, 20);
    host.window.show();
    VSScriptWindow editor(&control, QString(), false, 0, y, width, height, false, QString());
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(editor.pos(), control.mapToGlobal(QPoint(0, 0)) + offset);
    QCOMPARE(editor.size(), QSize(400, 174));
    QCOMPARE(editor.minimumSize(), QSize(400, 174));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Script"));
    QVERIFY(editor.windowFlags() & Qt::FramelessWindowHint);
  }

  // Where the screen has no room below the control the editor opens above it, and it never
  // leaves the screen.
  void staysOnScreen() {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    ScriptHost host(QRect(room.right() - 120, room.bottom() - 60, 120, 60));
    QWidget control(&host.window);
    control.setGeometry(10, 20, 100, 20);
    host.window.show();
    VSScriptWindow editor(&control, QString(), false, 0, 0, -1, -1, false, QString());
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    const QPoint corner = control.mapToGlobal(QPoint(0, 0));
    QCOMPARE(editor.y(), corner.y() - 174 - 2);
    QVERIFY(room.contains(editor.geometry()));

    // A control so tall that neither side has room: kept inside the screen all the same.
    QWidget tall(&host.window);
    tall.setGeometry(0, 0, 10, 10);
    VSScriptWindow squeezed(&tall, QString(), false, 0, -room.height(), -1, 3 * room.height(), false, QString());
    squeezed.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(room.contains(squeezed.geometry()));
  }

  void setUp() {
    ScriptHost host;
    QWidget control(&host.window);
    const QString script = QStringLiteral("Cue 1 Go\nFade 2");
    VSScriptWindow editor(&control, script, true, 0, 0, -1, -1, false, QStringLiteral("mine"));
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(editor.ScriptTextArea()->mText(), script);
    QCOMPARE(editor.ScriptTextArea()->textCursor().position(), 0);
    QVERIFY(!editor.ScriptTextArea()->textCursor().hasSelection());
    QCOMPARE(editor.userData.toString(), QStringLiteral("mine"));
    QVERIFY(!editor.TestButton()->isHidden());
    QVERIFY(editor.TestButton()->isEnabled());
    QCOMPARE(editor.ScriptDisplay()->focusPolicy(), Qt::NoFocus);
    // The display shows the caret's line from the start.
    QCOMPARE(editor.ScriptDisplay()->lineNumber(), qint64(1));
    QCOMPARE(editor.ScriptDisplay()->codeString(), QStringLiteral("Cue 1 Go"));
    editor.ShowPopover();
    QCOMPARE(QFontInfo(editor.ScriptTextArea()->font()).fixedPitch(), true);
    QVERIFY(!editor.ScriptTextArea()->allowAutomaticTextSubstitution());

    VSScriptWindow noTest(&control, QString(), false, 0, 0, -1, -1, false, QString());
    noTest.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(noTest.TestButton()->isHidden());
  }

  // The Test button: the text decides after a change, the owner's answer on activation.
  void testButtonState() {
    ScriptHost host;
    QWidget control(&host.window);
    VSScriptWindow editor(&control, QString(), true, 0, 0, -1, -1, true, QString());
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(!editor.TestButton()->isEnabled());
    bool possible = true;
    QStringList asked;
    editor.TestScript = [&](const QString& script) {
      asked << script;
      return possible;
    };
    editor.ShowPopover();
    QVERIFY(EventLoopWait::WindowActive(&editor));
    QTRY_VERIFY(editor.TestButton()->isEnabled());
    // Activation asks only whether a test can be made.
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.count(QString()), asked.size());
    editor.ScriptTextArea()->setFocus();
    QTest::keyClicks(editor.ScriptTextArea(), QStringLiteral("G"));
    QVERIFY(editor.TestButton()->isEnabled());
    Type(editor.ScriptTextArea(), Qt::Key_Backspace);
    QVERIFY(!editor.TestButton()->isEnabled());

    possible = false;
    QTest::keyClicks(editor.ScriptTextArea(), QStringLiteral("Go"));
    QVERIFY(editor.TestButton()->isEnabled());
    editor.LoseActivation();  // kept open: nothing happens
    QVERIFY(editor.isVisible());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(EventLoopWait::WindowActive(&other));
    editor.activateWindow();
    QVERIFY(EventLoopWait::WindowActive(&editor));
    QTRY_VERIFY(!editor.TestButton()->isEnabled());

    // Without an owner's answer there is nothing to test with.
    editor.TestScript = nullptr;
    const qsizetype before = asked.size();
    editor.TestButton_Pressed();
    QCOMPARE(asked.size(), before);
  }

  void testHandsTheWholeText() {
    ScriptHost host;
    QWidget control(&host.window);
    const QString script = QStringLiteral("Cue 1\n\n  Go  \nFade 2");
    VSScriptWindow editor(&control, script, true, 0, 0, -1, -1, false, QString());
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    Owner owner(editor);
    QStringList tested;
    editor.TestScript = [&](const QString& text) {
      tested << text;
      return true;
    };
    editor.TestButton_Pressed();
    QCOMPARE(tested, QStringList{script});
    QCOMPARE(owner.heard, QStringList{});
  }

  // How an edit ends, and what the owner hears: a commit carries the whole text as typed.
  void endings_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("committed");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Return on a button") << "return" << true;
    QTest::newRow("deactivation") << "deactivate" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
  }
  void endings() {
    QFETCH(QString, how);
    QFETCH(bool, committed);
    ScriptHost host;
    QWidget control(&host.window);
    const QString script = QStringLiteral(" Cue 1\n\nGo ");
    ManualCloseTrigger trigger;
    QPointer<VSScriptWindow> editor = new VSScriptWindow(&control, script, true, 0, 0, -1, -1, false, QString());
    Owner owner(*editor);
    editor->ShowPopover();
    editor->ScriptTextArea()->setFocus();
    if (how == QLatin1String("ok")) QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
    if (how == QLatin1String("enter")) Type(editor->ScriptTextArea(), Qt::Key_Enter, Qt::KeypadModifier);
    if (how == QLatin1String("return")) Type(editor->TestButton(), Qt::Key_Return);
    if (how == QLatin1String("deactivate")) trigger.Fire();
    if (how == QLatin1String("cancel")) QTest::mouseClick(editor->CancelButton(), Qt::LeftButton);
    if (how == QLatin1String("escape")) Type(editor->ScriptTextArea(), Qt::Key_Escape);
    QStringList expected{QStringLiteral("WillBeClosing"), QStringLiteral("Closing")};
    if (committed) expected.prepend(QStringLiteral("ChangeScript ") + script);
    QCOMPARE(owner.heard, expected);
    // Closing takes the focus away, which reads as a loss of activation: it must not commit again.
    if (editor) editor->LoseActivation();
    QCOMPARE(owner.heard, expected);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!editor);
  }

  // Return is a line break and Tab a character in the text; the focus stays.
  void keysInTheText() {
    ScriptHost host;
    QWidget control(&host.window);
    VSScriptWindow editor(&control, QStringLiteral("Cue 12 Go"), false, 0, 0, -1, -1, true, QString());
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    Owner owner(editor);
    editor.ShowPopover();
    QVERIFY(EventLoopWait::WindowActive(&editor));
    SuperTextArea* area = editor.ScriptTextArea();
    area->setFocus();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    Type(area, Qt::Key_Tab);
    QCOMPARE(area->mText(), QStringLiteral("Cue \t Go"));
    QVERIFY(area->hasFocus());
    Type(area, Qt::Key_Return);
    QCOMPARE(area->mText(), QStringLiteral("Cue \t\n Go"));
    QCOMPARE(owner.heard, QStringList{});
    // The display follows the caret's line, and the line as it changes.
    QCOMPARE(editor.ScriptDisplay()->lineNumber(), qint64(2));
    QCOMPARE(editor.ScriptDisplay()->codeString(), QStringLiteral(" Go"));
    Type(area, Qt::Key_Delete);
    QCOMPARE(editor.ScriptDisplay()->codeString(), QStringLiteral("Go"));
    area->selectAll();
    QTRY_COMPARE(editor.ScriptDisplay()->overrideString(), QStringLiteral("Multiple Line Selection"));
  }

  // The script button: what it draws, how it is pressed and what it tells its owner.
  void buttonWidth() {
    ShownButton shown;
    QVERIFY(shown.exposed);
    VSScriptButton& button = shown.button;
    QFont font = button.font();
    font.setPointSize(12);
    font.setItalic(true);
    const int drawn = int(QFontMetricsF(font).horizontalAdvance(QStringLiteral("None")) + 20);
    const QImage image = Grab(shown.host.window);
    const QRgb outside = Pixel(image, 10 + drawn + 3, 20);
    QVERIFY(Pixel(image, 10 + drawn - 3, 20) != outside);
    QCOMPARE(outside, Pixel(image, 5, 20));
    // A press right of the drawn box is not the button's.
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(drawn + 2, 10));
    QVERIFY(!button.highlighted());
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(drawn + 2, 10));
    QVERIFY(!button.scriptWindow());
  }

  void buttonEditsTheScript() {
    ManualCloseTrigger trigger;
    ShownButton shown;
    QVERIFY(shown.exposed);
    VSScriptButton& button = shown.button;
    button.showTestScript = true;
    button.setScript(QStringLiteral("Cue 1 Go"));
    QSignalSpy changed(&button, &VSScriptButton::UserChanged);
    ClickAt(&button, 5);
    QPointer<VSScriptWindow> editor = button.scriptWindow();
    QVERIFY(editor);
    QVERIFY(button.highlighted());
    QCOMPARE(editor->pos(), button.mapToGlobal(QPoint(1, 22)));
    QVERIFY(!editor->TestButton()->isHidden());
    // Clicking again brings the same editor back.
    ClickAt(&button, 5);
    QCOMPARE(button.scriptWindow(), editor.data());
    // A script set meanwhile shows on the button; the commit replaces it with the editor's text.
    button.setScript(QStringLiteral("Set elsewhere"));
    QCOMPARE(editor->ScriptTextArea()->mText(), QStringLiteral("Cue 1 Go"));
    editor->OKButton_Pressed();
    QCOMPARE(button.script(), QStringLiteral("Cue 1 Go"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!button.highlighted());
    QVERIFY(!button.scriptWindow());
    // A commit without a change still tells the owner.
    ClickAt(&button, 5);
    QVERIFY(button.scriptWindow());
    trigger.Fire();
    QCOMPARE(changed.count(), 2);
    QVERIFY(!button.scriptWindow());
    // Cancel leaves the script alone.
    ClickAt(&button, 5);
    button.scriptWindow()->CancelButton_Pressed();
    QCOMPARE(changed.count(), 2);
    QVERIFY(!button.highlighted());
  }

  // Ctrl+click (Alt+click where the window manager lets it through) tests instead of editing.
  void buttonTestChords_data() {
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl") << int(Qt::ControlModifier);
    QTest::newRow("Alt") << int(Qt::AltModifier);
  }
  void buttonTestChords() {
    QFETCH(int, modifiers);
    ShownButton shown;
    QVERIFY(shown.exposed);
    VSScriptButton& button = shown.button;
    button.setScript(QStringLiteral("Cue 1 Go"));
    QStringList tested;
    ClickAt(&button, 5, Qt::KeyboardModifiers(modifiers));  // no owner's answer: nothing
    QVERIFY(!button.scriptWindow());
    button.TestScript = [&](const QString& script) {
      tested << script;
      return true;
    };
    ClickAt(&button, 5, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tested, QStringList{QStringLiteral("Cue 1 Go")});
    QVERIFY(!button.scriptWindow());
    QVERIFY(!button.highlighted());
    // The editor asks the button's owner through the button.
    button.OpenScriptEditor();
    QVERIFY(button.scriptWindow()->TestScript(QString()));
    QCOMPARE(tested.last(), QString());
    button.scriptWindow()->CancelButton_Pressed();
  }

  // Leaving the button before the release cancels the press.
  void buttonPressLeft() {
    ShownButton shown;
    QVERIFY(shown.exposed);
    VSScriptButton& button = shown.button;
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QVERIFY(button.highlighted());
    QMouseEvent away(QEvent::MouseMove, QPointF(5, 40), button.mapToGlobal(QPointF(5, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &away);
    QVERIFY(!button.highlighted());
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QVERIFY(!button.scriptWindow());
    QVERIFY(!button.highlighted());
  }

  // A button that goes away takes its open editor with it.
  void buttonGoesWithItsEditor() {
    ScriptHost host;
    auto* button = new VSScriptButton(&host.window);
    button->setGeometry(10, 10, 420, 20);
    host.window.show();
    button->OpenScriptEditor();
    QPointer<VSScriptWindow> editor = button->scriptWindow();
    QVERIFY(editor);
    delete button;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!editor);
  }

  void pictures_data() { AppearanceRows(); }
  void pictures() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
    QWidget sheet;
    sheet.resize(460, 150);
    sheet.setAutoFillBackground(true);
    const struct {
      const char* script;
      int width;
      bool enabled;
      bool pressed;
    } rows[] = {
        {"", 436, true, false},
        {"Cue 1 Go\n\n  Fade 2-5/3  \nAt 50%", 436, true, false},
        {"Record Fade 3 Name \"Look\" Stream 12 Cue 14 Go Cue 15 Go Cue 16 Go Cue 17 Go", 300, true, false},
        {"Cue 1 Go", 436, false, false},
        {"Playback Set 3", 436, true, true},
    };
    int top = 8;
    QList<VSScriptButton*> buttons;
    for (const auto& row : rows) {
      auto* button = new VSScriptButton(&sheet);
      button->setGeometry(12, top, row.width, 20);
      button->setScript(QString::fromUtf8(row.script));
      button->setEnabled(row.enabled);
      buttons << button;
      top += 28;
    }
    sheet.show();
    QVERIFY(EventLoopWait::WindowExposed(&sheet));
    QTest::mousePress(buttons.last(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    const QImage image = Grab(sheet);
    Keep(image, QStringLiteral("VSScriptButton") + suffix);
    // The script, and "None", read on their pills.
    for (int row : {0, 1, 2, 4}) {
      const QRect pill = buttons.at(row)->geometry().adjusted(6, 2, -6, -2);
      const QRect area(pill.topLeft() * image.devicePixelRatio(), pill.size() * image.devicePixelRatio());
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, area);
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(QString::number(row) + u' ' + seen.Describe()));
    }
    QTest::mouseRelease(buttons.last(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QVERIFY(buttons.last()->scriptWindow());
    buttons.last()->scriptWindow()->CancelButton_Pressed();

    ScriptHost host;
    QWidget control(&host.window);
    control.setGeometry(10, 10, 300, 20);
    host.window.show();
    VSScriptWindow editor(&control, QStringLiteral("// house lights\nChannel 1 Fade 2-5/3 At 50%\nCue 12.5 Go {"), true,
                          0, 0, -1, -1, true, QString());
    editor.setAttribute(Qt::WA_DeleteOnClose, false);
    editor.ShowPopover();
    QVERIFY(EventLoopWait::WindowExposed(&editor));
    QTextCursor cursor = editor.ScriptTextArea()->textCursor();
    cursor.setPosition(20);
    editor.ScriptTextArea()->setTextCursor(cursor);
    Keep(Grab(editor), QStringLiteral("VSScriptWindow") + suffix);
    QCOMPARE(editor.ScriptDisplay()->lineNumber(), qint64(2));
  }
};

VS_TEST(ScriptEditingTest)
#include "ScriptEditing_test.moc"
