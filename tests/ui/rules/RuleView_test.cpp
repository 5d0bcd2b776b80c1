#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "EventLoopWait.h"
#include "RuleViewTestSupport.h"
#include "RuntimeException.h"
#include "TestRegistry.h"
#include "base/SystemBeep.h"

using namespace RuleViewSupport;
using RuleTest::Text;

namespace {
// Counts the beeps of one test.
struct Beeps {
  Beeps() {
    previous = SystemBeep::SetBeep([this] { ++count; });
  }
  ~Beeps() { SystemBeep::SetBeep(previous); }
  int count = 0;
  std::function<void()> previous;
};

QStringList Types(const QList<VSRule::Phrase>& phrases) {
  QStringList types;
  for (const auto& phrase : phrases) types << phrase->StringValue();
  return types;
}
}  // namespace

class RuleViewTest : public QObject {
  Q_OBJECT
 private slots:
  void heights_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("height");
    QTest::newRow("no conditions, one action") << "W:102{US}1{GS}{GS}T:911{US}*" << 70;
    QTest::newRow("one condition, two actions") << "W:102{US}1{GS}A:502{US}1{GS}T:911{US}*{RS}T:913{US}*" << 122;
    QTest::newRow("whenever alone") << "W:102{US}1{GS}{GS}" << 44;
  }

  void heights() {
    QFETCH(QString, rule);
    QFETCH(int, height);
    VSRuleView view;
    QSignalSpy sizes(&view, &VSRuleView::SizeChanged);
    const int before = view.height();
    view.setRule(std::make_shared<VSRule>(Text(rule)));
    QCOMPARE(view.height(), height);
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(sizes[0][0].toLongLong(), qint64(height - before));
    // The same height again raises nothing.
    view.setRule(std::make_shared<VSRule>(Text(rule)));
    QCOMPARE(sizes.size(), 1);
  }

  void emptyViewReportsItsSizeEveryTime() {
    VSRuleView view;
    QSignalSpy sizes(&view, &VSRuleView::SizeChanged);
    view.setRule(nullptr);
    view.LayoutParts();
    QVERIFY(view.parts().isEmpty());
    QCOMPARE(view.height(), 44);
    QCOMPARE(sizes.size(), 2);
    QCOMPARE(sizes[1][0].toLongLong(), qint64(0));
  }

  // Parts sit in rows 26 apart, 12 in from the left, 8 between parts.
  void placement() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}A:502{US}1{GS}T:911{US}*");
    const auto parts = shown.view.parts();
    QCOMPARE(parts[0]->x, qint64(12));
    QCOMPARE(parts[0]->y, qint64(12));
    QCOMPARE(parts[1]->x, parts[0]->x + parts[0]->width + 8);
    const auto condition = Row(shown.view, 1);
    QCOMPARE(condition[0]->x, qint64(12));
    QCOMPARE(condition[0]->y, qint64(38));
    QCOMPARE(Row(shown.view, 2)[0]->y, qint64(64));
    for (const auto& part : parts) QCOMPARE(part->height, qint64(20));
  }

  // Choosing an item of a code menu gives the phrase the item's parameters and rebuilds its row.
  void choosingAnItemResetsTheParameters() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:902{US}7");
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    MenuAnswers answers({QStringLiteral("Set Channel")});
    shown.Click(Find(shown.view, QStringLiteral("{Perform Macro}")));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toBool(), true);
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:920{US}1{US}100{US}*{US}*"));
    QCOMPARE(Describe(Row(shown.view, 1)), QStringLiteral("#THEN {Set Channel} [1] to [100] <M:920> <T>"));
    // The menu listed the actions with the current one ticked.
    QVERIFY(answers.shown[0].contains(QStringLiteral("*Perform Macro")));
    QVERIFY(answers.shown[0].contains(QStringLiteral("Set Channel")));
  }

  void choosingTheCurrentItemChangesNothing() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:902{US}7");
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    MenuAnswers answers({QStringLiteral("Perform Macro"), QString()});
    shown.Click(Find(shown.view, QStringLiteral("{Perform Macro}")));
    shown.Click(Find(shown.view, QStringLiteral("{Perform Macro}")));
    QCOMPARE(answers.shown.size(), 2);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:902{US}7"));
  }

  // A choice in a condition or action row cannot change the other rows: they keep their parts.
  void choiceRebuildsOnlyItsRow() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}A:502{US}1{GS}T:911{US}*{RS}T:902{US}7{RS}T:913{US}*");
    const QList<VSRulePart::Part> first = Row(shown.view, 0) + Row(shown.view, 1) + Row(shown.view, 2);
    const QList<VSRulePart::Part> last = Row(shown.view, 4);
    MenuAnswers answers({QStringLiteral("Set Group")});
    shown.Click(Find(shown.view, QStringLiteral("{Perform Macro}")));
    QCOMPARE(Row(shown.view, 0) + Row(shown.view, 1) + Row(shown.view, 2), first);
    QCOMPARE(Row(shown.view, 4), last);
    QCOMPARE(Describe(Row(shown.view, 3)), QStringLiteral("#THEN {Set Group} [1] to [100] <M:922> <D> <T>"));
    QCOMPARE(Row(shown.view, 3)[0]->y, qint64(12 + 3 * 26));
  }

  // A new whenever subject reaches the condition rows, whose menu depends on it.
  void newWheneverSubjectRebuildsEveryRow() {
    ShownView shown;
    shown.SetRule("W:121{US}1{US}1{GS}A:{GS}T:911{US}*");
    MenuAnswers answers({QStringLiteral("The Show")});
    shown.Click(Find(shown.view, QStringLiteral("{Button}")));
    QCOMPARE(Describe(Row(shown.view, 0)), QStringLiteral("#WHENEVER {The Show} {Has Loaded} <A>"));
    QCOMPARE(Describe(Row(shown.view, 1)), QStringLiteral("#    AND {Choose\u2026} <D> <A> <O>"));
  }

  // Choosing a plain name stores the name.
  void choosingAZoneStoresItsName() {
    ShowLists show;
    show.zones = {"House", "Stage"};
    ShownView shown;
    shown.view.editorWindow = &show;
    shown.SetRule("W:102{US}1{GS}{GS}T:930{US}5{US}Lobby");
    MenuAnswers answers({QStringLiteral("Stage")});
    shown.Click(Find(shown.view, QStringLiteral("{!=Lobby}")));
    QCOMPARE(answers.shown[0], (QStringList{"House", "Stage", "-", "*Lobby"}));
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:930{US}5{US}Stage"));
    QVERIFY(Find(shown.view, QStringLiteral("{=Stage}")));
  }

  void typingEditsWithoutRebuilding() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:920{US}1{US}100{US}*{US}*");
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    const VSRulePart::Part field = Find(shown.view, QStringLiteral("[1]"));
    const auto before = shown.view.parts();
    shown.Click(field);
    QCOMPARE(shown.view.focusPart(), field);
    QVERIFY(field->selectAllText);
    QTest::keyClicks(&shown.view, QStringLiteral("34"));
    QCOMPARE(field->value, QStringLiteral("34"));
    QCOMPARE(shown.view.parts(), before);  // the same parts: no rebuild
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes[1][0].toBool(), false);
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:920{US}34{US}100{US}*{US}*"));
    // The parts after it moved with its new width.
    const VSRulePart::Part to = Find(shown.view, QStringLiteral("to"));
    QCOMPARE(to->x, field->x + field->width + 8);
  }

  // Keys as a focused field reads them.
  void fieldKeys_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fresh");  // the field has just taken the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("focused");
    QTest::newRow("digit replaces a fresh value") << "100" << true << int(Qt::Key_5) << "5" << true;
    QTest::newRow("backspace empties a fresh value") << "100" << true << int(Qt::Key_Backspace) << "" << true;
    QTest::newRow("digit appends") << "10" << false << int(Qt::Key_5) << "105" << true;
    QTest::newRow("backspace removes the last") << "10" << false << int(Qt::Key_Backspace) << "1" << true;
    QTest::newRow("backspace on empty") << "" << false << int(Qt::Key_Backspace) << "" << true;
    for (const int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                          Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Escape, Qt::Key_Delete}) {
      QTest::addRow("key %x ignored", key) << "10" << false << key << "10" << true;
    }
    QTest::newRow("return ends the editing") << "10" << false << int(Qt::Key_Return) << "10" << false;
    QTest::newRow("enter ends the editing") << "10" << true << int(Qt::Key_Enter) << "10" << false;
  }

  void fieldKeys() {
    QFETCH(QString, value);
    QFETCH(bool, fresh);
    QFETCH(int, key);
    QFETCH(QString, after);
    QFETCH(bool, focused);
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:902{US}" + value);
    const VSRulePart::Part field = Find(shown.view, '[' + value + ']');
    shown.Click(field);
    if (!fresh) field->selectAllText = false;
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    QTest::keyClick(&shown.view, Qt::Key(key), Qt::NoModifier);
    QCOMPARE(field->value, after);
    QCOMPARE(shown.view.rule()->actions[0]->param[1], after);
    QCOMPARE(changes.size(), after == value ? 0 : 1);
    QCOMPARE(shown.view.focusPart() == field, focused);
  }

  // The separators of rule text can be neither typed nor pasted into a parameter.
  void separatorsAreRefused() {
    Beeps beeps;
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:943{US}x{US}5");
    const VSRulePart::Part field = Find(shown.view, QStringLiteral("[x]"));
    shown.Click(field);
    field->selectAllText = false;
    for (const QChar separator : {QChar(29), QChar(30), QChar(31)}) {
      QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(separator));
      QApplication::sendEvent(&shown.view, &typed);
      QApplication::clipboard()->setText(QStringLiteral("a") + separator + QStringLiteral("b"));
      QTest::keyClick(&shown.view, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(field->value, QStringLiteral("x"));
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:943{US}x{US}5"));
    QCOMPARE(beeps.count, 3);  // the pastes; typed control characters never reach the field
    // A clean paste goes in.
    QApplication::clipboard()->setText(QStringLiteral("yz"));
    QTest::keyClick(&shown.view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:943{US}xyz{US}5"));
    // Nor can any other road store one.
    QVERIFY(!shown.view.ChangeData(shown.view.rule()->actions[0], 2, Text("a{RS}b"), false));
    QCOMPARE(beeps.count, 4);
  }

  void tabMovesAmongThePartsThatTakeKeys() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:920{US}1{US}100{US}*{US}*");
    const VSRulePart::Part channel = Find(shown.view, QStringLiteral("[1]"));
    const VSRulePart::Part level = Find(shown.view, QStringLiteral("[100]"));
    shown.Click(channel);
    QTest::keyClick(&shown.view, Qt::Key_Tab);
    QCOMPARE(shown.view.focusPart(), level);
    QVERIFY(level->selectAllText);
    QVERIFY(level->highlighted);
    QVERIFY(!channel->highlighted);
    QTest::keyClick(&shown.view, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(shown.view.focusPart(), channel);
    // Onwards past the last field to the row buttons of the last row.
    QTest::keyClick(&shown.view, Qt::Key_Tab);
    QTest::keyClick(&shown.view, Qt::Key_Tab);
    QCOMPARE(Describe(*shown.view.focusPart()), QStringLiteral("<M:920>"));
    QTest::keyClick(&shown.view, Qt::Key_Tab);
    QCOMPARE(Describe(*shown.view.focusPart()), QStringLiteral("<T>"));
    QVERIFY(!level->highlighted);
    // A window with no other control: Tab past the last part comes round to the first.
    QTest::keyClick(&shown.view, Qt::Key_Tab);
    QCOMPARE(Describe(*shown.view.focusPart()), QStringLiteral("{The Show}"));
    QVERIFY(shown.view.hasFocus());
  }

  // Tab from the control before the view lands on its first part, Shift-Tab from after on its
  // last; Tab from its last part and Shift-Tab from its first leave it for those controls.
  void tabIntoAndOutOfTheView() {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* view = new VSRuleView(&window);
    auto* after = new QLineEdit(&window);
    before->setGeometry(0, 0, 100, 20);
    view->setGeometry(0, 30, 700, 44);
    after->setGeometry(0, 200, 100, 20);
    view->setRule(std::make_shared<VSRule>(Text("W:102{US}1{GS}{GS}T:902{US}7")));
    window.show();
    QVERIFY(EventLoopWait::WindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(view->hasFocus());
    QCOMPARE(Describe(*view->focusPart()), QStringLiteral("{The Show}"));
    view->setFocusPart(nullptr);
    after->setFocus();
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(view->hasFocus());
    QCOMPARE(Describe(*view->focusPart()), QStringLiteral("<T>"));
    QVERIFY(view->focusPart()->visible);
    QTest::keyClick(view, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QVERIFY(!view->focusPart());
    // Inside, Tab and Shift-Tab go part by part, through the same parts both ways.
    QStringList forward;
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    for (qsizetype n = 0; n < view->parts().size() && view->hasFocus(); ++n) {
      forward << Describe(*view->focusPart());
      QTest::keyClick(view, Qt::Key_Tab);
    }
    QVERIFY(after->hasFocus());
    QStringList backward;
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    for (qsizetype n = 0; n < view->parts().size() && view->hasFocus(); ++n) {
      backward.prepend(Describe(*view->focusPart()));
      QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QVERIFY(before->hasFocus());
    QVERIFY(!view->focusPart());
    QCOMPARE(backward, forward);
    QVERIFY2(forward.size() > 2, qPrintable(forward.join(' ')));
    QCOMPARE(forward.first(), QStringLiteral("{The Show}"));
    QCOMPARE(forward.last(), QStringLiteral("<T>"));
  }

  void tabWithoutAFocusPartIsNotTaken() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:902{US}7");
    QVERIFY(!shown.view.focusPart());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&shown.view, &tab);
    QVERIFY(!shown.view.focusPart());
  }

  // A menu reached with the keyboard opens with Return and keeps the focus in its new row.
  void keyboardChoosesFromAMenu() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:902{US}7");
    shown.Click(Find(shown.view, QStringLiteral("[7]")));
    QTest::keyClick(&shown.view, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Describe(*shown.view.focusPart()), QStringLiteral("{Perform Macro}"));
    MenuAnswers answers({QStringLiteral("Perform Talvic")});
    QTest::keyClick(&shown.view, Qt::Key_Return);
    QCOMPARE(Describe(*shown.view.focusPart()), QStringLiteral("{Perform Talvic}"));
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:901{US}"));
  }

  void pressThatNoPartTakes() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:902{US}7");
    shown.Click(Find(shown.view, QStringLiteral("[7]")));
    QTest::mouseClick(&shown.view, Qt::LeftButton, {}, QPoint(890, 60));
    QVERIFY(!shown.view.focusPart());
    QVERIFY(!shown.view.trackPart());
  }

  // A row button acts when it is released over itself.
  void rowButtonTracksThePointer() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:911{US}*");
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    const VSRulePart::Part then = Find(shown.view, QStringLiteral("<T>"));
    QVERIFY(then->visible);
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    const QPoint on = Centre(*then);
    const QPoint off = on + QPoint(0, 40);
    QTest::mousePress(&shown.view, Qt::LeftButton, {}, on);
    QCOMPARE(shown.view.trackPart(), then);
    QVERIFY(then->highlighted);
    QTest::mouseMove(&shown.view, off);
    QVERIFY(!then->highlighted);
    QTest::mouseRelease(&shown.view, Qt::LeftButton, {}, off);
    QCOMPARE(changes.size(), 0);
    QTest::mousePress(&shown.view, Qt::LeftButton, {}, on);
    QTest::mouseMove(&shown.view, off);
    QTest::mouseMove(&shown.view, on);
    QTest::mouseRelease(&shown.view, Qt::LeftButton, {}, on);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(shown.view.rule()->actions.size(), 2);
  }

  void rowButtonsShowWhileThePointerIsOver() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:911{US}*");
    const VSRulePart::Part more = Find(shown.view, QStringLiteral("<M:911>"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&shown.view, &leave);  // wherever an earlier test left the pointer
    QVERIFY(!more->visible);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&shown.view, &enter);
    QVERIFY(more->visible);
    QVERIFY(more->hoverButtonsVisible);
    QApplication::sendEvent(&shown.view, &leave);
    QVERIFY(!more->visible);
  }

  // Row buttons of a rule, each press with its row index.
  void rowButtons_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("skip");  // of the buttons that look the same
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("actions");
    const QString three = "W:102{US}1{GS}A:502{US}1{RS}O:502{US}5{RS}A:541{US}x{US}0{US}y{GS}T:911{US}*";
    QTest::newRow("and on the whenever row goes first") << three << "<A>" << 0 << "A:|A:502,1|O:502,5|A:541,x,0,y"
                                                        << "T:911,*";
    QTest::newRow("or on the second condition goes third") << three << "<O>" << 1 << "A:502,1|O:502,5|O:|A:541,x,0,y"
                                                           << "T:911,*";
    QTest::newRow("then on the last action goes last") << "W:102{US}1{GS}{GS}T:911{US}*{RS}T:913{US}*"
                                                       << "<T>" << 1 << ""
                                                       << "T:911,*|T:913,*|T:";
    QTest::newRow("then on the first action goes second") << "W:102{US}1{GS}{GS}T:911{US}*{RS}T:913{US}*"
                                                          << "<T>" << 0 << ""
                                                          << "T:911,*|T:|T:913,*";
    QTest::newRow("only condition deleted") << "W:102{US}1{GS}A:502{US}1{GS}T:911{US}*"
                                            << "<D>" << 0 << ""
                                            << "T:911,*";
    QTest::newRow("or promoted") << "W:1{GS}A:1{RS}O:2{RS}A:3{GS}T:9"
                                 << "<D>" << 0 << "A:2|A:3"
                                 << "T:9";
    QTest::newRow("or kept") << "W:1{GS}A:1{RS}A:2{RS}O:3{GS}T:9"
                             << "<D>" << 0 << "A:2|O:3"
                             << "T:9";
    QTest::newRow("action deleted") << "W:1{GS}{GS}T:911{US}*{RS}T:913{US}*{RS}T:912{US}*"
                                    << "<D>" << 1 << ""
                                    << "T:911,*|T:912,*";
  }

  void rowButtons() {
    QFETCH(QString, rule);
    QFETCH(QString, button);
    QFETCH(int, skip);
    QFETCH(QString, conditions);
    QFETCH(QString, actions);
    ShownView shown;
    shown.SetRule(rule);
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    const VSRulePart::Part part = Find(shown.view, button, skip);
    QVERIFY(part);
    shown.Click(part);
    auto readable = [](const QList<VSRule::Phrase>& phrases) {
      return Types(phrases).join('|').replace(QChar(31), QChar(','));
    };
    QCOMPARE(readable(shown.view.rule()->conditions), conditions);
    QCOMPARE(readable(shown.view.rule()->actions), actions);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toBool(), true);
    QCOMPARE(shown.view.height(),
             int(26 * (1 + shown.view.rule()->conditions.size() + shown.view.rule()->actions.size()) + 18));
  }

  void deleteOnTheWheneverRowDoesNothing() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:911{US}*");
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    const auto before = shown.view.parts();
    shown.view.PressRowButton(QString(), VSRulePart::Delete, 0);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(shown.view.parts(), before);
  }

  // An index that names no row (a row button of an older layout) changes nothing.
  void staleRowIndexChangesNothing() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}A:502{US}1{GS}T:911{US}*");
    shown.view.PressRowButton(QString(), VSRulePart::Delete, 5);
    shown.view.PressRowButton(QString(), VSRulePart::Delete, -1);  // the only action stays
    shown.view.PressRowButton(QString(), VSRulePart::And, 9);
    shown.view.PressRowButton(QString(), VSRulePart::Then, -4);
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}A:502{US}1{GS}T:911{US}*"));
  }

  void dismissedMoreMenuStillReports() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:910{US}5{US}*");
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    MenuAnswers answers({QString()});
    shown.Click(Find(shown.view, QStringLiteral("<M:910>")));
    QCOMPARE(answers.shown.size(), 1);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toBool(), true);
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:910{US}5{US}*"));
  }

  // A stored phrase too short for its code draws as an error row whose only button deletes it.
  void shortPhraseCanBeDeleted() {
    ShownView shown;
    shown.SetRule("W:102{US}1{GS}{GS}T:920{US}1{RS}T:911{US}*");
    const QImage drawn = shown.view.grab().toImage();
    QVERIFY(!drawn.isNull());
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    shown.Click(Find(shown.view, QStringLiteral("<D>")));
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:911{US}*"));
  }

  // With Alt held a script button asks for a test of its script instead of opening the editor.
  void altClickOnAScriptTestsIt() {
    ShownView shown;
    QStringList tested;
    shown.view.TestScript = [&](const QString& line) {
      tested << line;
      return true;
    };
    shown.SetRule("W:102{US}1{GS}{GS}T:901{US}Cue 1 Go");
    shown.Click(Find(shown.view, QStringLiteral("(Cue 1 Go)")), Qt::AltModifier);
    QCOMPARE(tested, QStringList{QStringLiteral("Cue 1 Go")});
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:901{US}Cue 1 Go"));
  }

  void testWithoutAHostAnswersFalse() {
    VSRuleView view;
    QVERIFY(!view.TestScriptHandler(QStringLiteral("Go")));
  }

  // The parts find menu labels in their menu text or ready menu.
  void menuLabels() {
    VSRuleView view;
    auto phrase = std::make_shared<VSRulePhrase>(QStringLiteral("T:2"));
    const auto fromText = VSRulePart::MakeMenu(&view, phrase, 0, QStringLiteral("1|One\n-\n2|Two"), 0);
    QCOMPARE(fromText->StringForMenuItemID(2), QStringLiteral("Two"));
    QCOMPARE(fromText->StringForMenuItemID(7), QString());
    QVERIFY(fromText->IsMenuItemEnabled(7));
    auto ready = std::make_shared<RuleMenu>();
    ready->items = {RuleMenuItem{QStringLiteral("Two"), 2, true, false}};
    const auto fromMenu = VSRulePart::MakeMenu(&view, phrase, 0, ready, 0);
    QCOMPARE(fromMenu->StringForMenuItemID(7), QStringLiteral("?"));
    QVERIFY(!fromMenu->IsMenuItemEnabled(2));
    QVERIFY(!fromMenu->IsMenuItemEnabled(7));
    const auto button = VSRulePart::MakeRowButton(&view, -1, VSRulePart::More, QStringLiteral("910"));
    QVERIFY(!button->visible);
    QVERIFY(fromText->visible && fromText->enabled);
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, VSRulePart::MakeTextField(&view, phrase, 1));
  }
};

VS_TEST(RuleViewTest)
#include "RuleView_test.moc"
