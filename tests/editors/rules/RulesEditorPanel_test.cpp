// The global rules editor against Apache and the fake controller: listing and loading, create,
// edit, renumber and delete read back from the stored files, and the failures that must never
// look like success.
#include <QSignalSpy>
#include <QTest>

#include "EventLoopWait.h"
#include "RulePropertiesPanel.h"
#include "RulesEditorTestSupport.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "KeyboardWalk.h"
#include "ListControlFillerBar.h"
#include "model/VSRulePhrase.h"
#include "view/VSRuleView.h"

using RulesEditorTest::Decoded;
using RulesEditorTest::Retype;
using RulesEditorTest::Show;

namespace {
QString CommandRule(const QString& command) {
  using RuleText::kGS;
  using RuleText::kUS;
  return QStringLiteral("W:102") + kUS + u'1' + kGS + kGS + QStringLiteral("T:901") + kUS + command;
}

QByteArray RuleFile(qint64 id, const QString& name) {
  RuleResource rule(id);
  rule.name = name;
  rule.ruleStr = CommandRule(QStringLiteral("GO"));
  return rule.StringValue();
}

const QList<std::pair<QString, QByteArray>> kTwoRules = {{QStringLiteral("rules/1.rule"), RuleFile(1, "Lobby")},
                                                          {QStringLiteral("rules/2.rule"), RuleFile(2, "Stage")}};

RulePropertiesPanel* Properties(ListEditorPanel* panel) { return static_cast<RulesEditorPanel*>(panel)->propertiesPanel(); }

QString StoredName(const Show& show, qint64 id) {
  const auto rule = Decoded<RuleResource>(show.File(QStringLiteral("rules/%1.rule").arg(id)));
  return rule ? rule->name : QStringLiteral("<none>");
}
}  // namespace

class RulesEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void listsAndLoadsEveryRule();
  void createEditRenumberDelete();
  void failedStoreStaysUnapplied();
  void newRecordOverAnExistingNumberAsks();
  void renumberWithUndeletableOldFile();
  void unreadableRecordDoesNotStallLoading();
  void leavingARowWhoseStoreFailsComesBack();
  void leavingARowWhoseApplyIsRefusedStays();
  void exampleLink();
  void slowRepliesAreAwaitedTogether();
  void noteOpenedAndRemovedAfterAsking();
  void tabLeavesTheRuleForTheNote();
};

void RulesEditorPanelTest::listsAndLoadsEveryRule() {
  Show show;
  QVERIFY(show.Start(kTwoRules));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 2);
  QVERIFY(panel);
  QCOMPARE(Show::Numbers(panel), QList<qint64>({1, 2}));
  QCOMPARE(panel->ObjectList()->CellText(0, 2), QStringLiteral("Lobby"));
  QCOMPARE(panel->ObjectList()->CellText(1, 1), QStringLiteral("00000002/-1"));
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("2 global rules"));
  Show::SelectRow(panel, 1);
  QTRY_COMPARE(Properties(panel)->NameField()->mText(), QStringLiteral("Stage"));
  QCOMPARE(Properties(panel)->NumberField()->mText(), QStringLiteral("2"));
  QVERIFY(!panel->ApplyButton()->isEnabled());
}

void RulesEditorPanelTest::createEditRenumberDelete() {
  Show show;
  QVERIFY(show.Start(kTwoRules));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 2);
  QVERIFY(panel);

  // Create: the new rule lives only in the list until it is applied.
  panel->DoNew(false);
  QCOMPARE(panel->newResource(), 3);
  QCOMPARE(panel->ObjectList()->RowCount(), 3);
  QVERIFY(panel->ApplyButton()->isEnabled());
  QVERIFY(!show.Exists("rules/3.rule"));
  Retype(Properties(panel)->NameField(), QStringLiteral("Doors"));
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD STATIONS")));
  QTRY_COMPARE(StoredName(show, 3), QStringLiteral("Doors"));
  const auto stored = Decoded<RuleResource>(show.File("rules/3.rule"));
  QCOMPARE(stored->ruleStr, RuleResource().ruleStr);
  QVERIFY(Show::Loaded(panel, 3));
  QCOMPARE(panel->newResource(), -1);

  // Edit: only the applied change reaches the file.
  Show::SelectRow(panel, 2);
  QTRY_COMPARE(Properties(panel)->NameField()->mText(), QStringLiteral("Doors"));
  Retype(Properties(panel)->NameField(), QStringLiteral("Doors open"));
  QVERIFY(panel->touched());
  QCOMPARE(StoredName(show, 3), QStringLiteral("Doors"));
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD STATIONS")));
  QTRY_COMPARE(StoredName(show, 3), QStringLiteral("Doors open"));
  QVERIFY(!panel->touched());

  // Renumber: stored under the new number, the old file removed, the list follows.
  Retype(Properties(panel)->NumberField(), QStringLiteral("7"));
  QCOMPARE(panel->ObjectList()->CellText(panel->SelectedRow(), 1), QStringLiteral("00000003/7"));
  panel->ApplyButton_Pressed();
  QTRY_VERIFY(show.Exists("rules/7.rule") && !show.Exists("rules/3.rule"));
  QCOMPARE(StoredName(show, 7), QStringLiteral("Doors open"));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({1, 2, 7}));
  QVERIFY(Show::Loaded(panel, 3));
  QVERIFY(show.presenter.shown.isEmpty());

  // Delete, after the question.
  Show::SelectRow(panel, 2);
  panel->DeleteSelected();
  QCOMPARE(show.presenter.messages().value(0), QStringLiteral("Do you want to delete the Rule \"Doors open\"?"));
  QTRY_VERIFY(!show.Exists("rules/7.rule"));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({1, 2}));
  QCOMPARE(StoredName(show, 1), QStringLiteral("Lobby"));
}

void RulesEditorPanelTest::failedStoreStaysUnapplied() {
  Show show;
  show.apache.Refuse("PUT", QStringLiteral("shows/Demo/rules/2.rule"));
  QVERIFY(show.Start(kTwoRules));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 1);
  QTRY_COMPARE(Properties(panel)->NameField()->mText(), QStringLiteral("Stage"));
  Retype(Properties(panel)->NameField(), QStringLiteral("Backstage"));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.presenter.messages().value(0), QStringLiteral("Rule 2 could not be stored."));
  // Still unapplied, edits on screen, the file as it was.
  QVERIFY(panel->touched());
  QVERIFY(panel->ApplyButton()->isEnabled());
  QCOMPARE(Properties(panel)->NameField()->mText(), QStringLiteral("Backstage"));
  QCOMPARE(StoredName(show, 2), QStringLiteral("Stage"));
  const VSResourceListRowDataPtr rd = panel->ObjectList()->rowData(1);
  QVERIFY(!rd->res()->IsEqualTo(rd->resCopy.get()));
  // A later listing does not read the file over the edits.
  panel->RefreshList();
  QVERIFY(Show::Loaded(panel, 2));
  QCOMPARE(Properties(panel)->NameField()->mText(), QStringLiteral("Backstage"));
  QVERIFY(panel->touched());
}

void RulesEditorPanelTest::newRecordOverAnExistingNumberAsks() {
  Show show;
  QVERIFY(show.Start(kTwoRules));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 2);
  QVERIFY(panel);
  panel->DoNew(false);
  Retype(Properties(panel)->NameField(), QStringLiteral("Replacement"));
  Retype(Properties(panel)->NumberField(), QStringLiteral("1"));
  show.presenter.answers = {DialogPresenter::Button::Cancel};
  panel->ApplyButton_Pressed();
  QCOMPARE(show.presenter.messages().value(0),
           QStringLiteral("Are you sure you want to change the number of Rule 3 to Rule 1 which will overwrite the existing "
                          "Rule 1?"));
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(StoredName(show, 1), QStringLiteral("Lobby"));
  QVERIFY(panel->touched());
  QCOMPARE(panel->newResource(), 3);

  panel->ApplyButton_Pressed();  // answered Overwrite this time
  QTRY_COMPARE(StoredName(show, 1), QStringLiteral("Replacement"));
  QVERIFY(!show.Exists("rules/3.rule"));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({1, 2}));
}

void RulesEditorPanelTest::renumberWithUndeletableOldFile() {
  Show show;
  show.apache.Refuse("DELETE", QStringLiteral("shows/Demo/rules/2.rule"));
  QVERIFY(show.Start(kTwoRules));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 1);
  QTRY_COMPARE(Properties(panel)->NameField()->mText(), QStringLiteral("Stage"));
  Retype(Properties(panel)->NumberField(), QStringLiteral("5"));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.presenter.messages().value(0), QStringLiteral("Rule 2 could not be removed."));
  QVERIFY2(show.presenter.explanations().value(0).contains(QStringLiteral("now exists under both numbers")),
           qPrintable(show.presenter.explanations().value(0)));
  QCOMPARE(StoredName(show, 5), QStringLiteral("Stage"));
  QCOMPARE(StoredName(show, 2), QStringLiteral("Stage"));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({1, 2, 5}));
}

void RulesEditorPanelTest::unreadableRecordDoesNotStallLoading() {
  Show show;
  show.apache.Refuse("GET", QStringLiteral("shows/Demo/rules/1.rule"));
  QList<std::pair<QString, QByteArray>> files = kTwoRules;
  files.append({QStringLiteral("rules/3.rule"), RuleFile(3, "House")});
  QVERIFY(show.Start(files));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 3);
  QVERIFY(panel);
  VSResourceListBox* list = panel->ObjectList();
  QVERIFY(!list->rowData(0)->res()->valid);
  QVERIFY(list->rowData(1)->res()->valid);
  QVERIFY(list->rowData(2)->res()->valid);
  QCOMPARE(list->CellText(2, 2), QStringLiteral("House"));
  QVERIFY(!panel->LoadIndicator()->isVisible());
}

void RulesEditorPanelTest::leavingARowWhoseStoreFailsComesBack() {
  Show show;
  show.apache.Refuse("PUT", QStringLiteral("shows/Demo/rules/1.rule"));
  QVERIFY(show.Start(kTwoRules));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  QTRY_COMPARE(Properties(panel)->NameField()->mText(), QStringLiteral("Lobby"));
  Retype(Properties(panel)->NameField(), QStringLiteral("Foyer"));
  Show::SelectRow(panel, 1);  // applies the edits on the way out
  QTRY_COMPARE(show.presenter.messages().value(0), QStringLiteral("Rule 1 could not be stored."));
  QTRY_COMPARE(panel->SelectedRow(), 0);
  QCOMPARE(Properties(panel)->NameField()->mText(), QStringLiteral("Foyer"));
  QVERIFY(panel->touched());
  QCOMPARE(StoredName(show, 1), QStringLiteral("Lobby"));
}

void RulesEditorPanelTest::leavingARowWhoseApplyIsRefusedStays() {
  Show show;
  QVERIFY(show.Start(kTwoRules));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 1);
  QTRY_COMPARE(Properties(panel)->NameField()->mText(), QStringLiteral("Stage"));
  Retype(Properties(panel)->NumberField(), QStringLiteral("1"));
  show.presenter.answer = DialogPresenter::Button::Cancel;
  Show::SelectRow(panel, 0);  // the renumbering over rule 1 is asked about, and refused
  QCOMPARE(show.presenter.shown.size(), 1);
  QCOMPARE(panel->SelectedRow(), 1);
  QCOMPARE(Properties(panel)->NumberField()->mText(), QStringLiteral("1"));
  QVERIFY(panel->touched());
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(StoredName(show, 1), QStringLiteral("Lobby"));
  QCOMPARE(StoredName(show, 2), QStringLiteral("Stage"));
}

void RulesEditorPanelTest::exampleLink() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("rules/"), QByteArray()}}));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 0);
  QVERIFY(panel);
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("No Rules (Click \"+\" to add a new Rule)"));
  QVERIFY(!panel->TitleHelpRegion_InternalLink(QStringLiteral("https://example.com/example/")));
  QVERIFY(!panel->TitleHelpRegion_InternalLink(QStringLiteral("vs://example/x")));
  QCOMPARE(panel->ObjectList()->RowCount(), 0);
  QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("vs://EXAMPLE/")));
  QCOMPARE(panel->ObjectList()->RowCount(), 1);
  panel->ApplyButton_Pressed();
  QTRY_VERIFY(show.Exists("rules/1.rule"));
  const auto rule = Decoded<RuleResource>(show.File("rules/1.rule"));
  QCOMPARE(rule->name, QStringLiteral("Example Rule"));
  QCOMPARE(rule->ruleStr, CommandRule(QStringLiteral("Channel 512 @ FL")));
}

// Every reply 250 ms late: eight rules read one after another would take two seconds; they are
// read a few at a time, so several of their requests await their replies at once.
void RulesEditorPanelTest::slowRepliesAreAwaitedTogether() {
  Show show;
  show.replyDelay = 250;
  QList<std::pair<QString, QByteArray>> files;
  for (int id = 1; id <= 8; ++id) files.append({QStringLiteral("rules/%1.rule").arg(id), RuleFile(id, QString::number(id))});
  QVERIFY(show.Start(files));
  QVERIFY(show.proxy.Command(QStringLiteral("watch .rule HTTP"), QStringLiteral("WATCHING")));
  show.window->SelectItemByName(QStringLiteral("Global Rules"), QStringLiteral("TRIGGERS"));
  auto* panel = dynamic_cast<ListEditorPanel*>(show.window->currentPanel());
  QVERIFY(panel);
  QVERIFY(EventLoopWait::Until([&] { return panel->ObjectList()->RowCount() == 8; }, 10000));
  QVERIFY(Show::Loaded(panel, 8));
  QCOMPARE(panel->ObjectList()->CellText(7, 2), QStringLiteral("8"));
  // The most reads of the rules that awaited their replies at once.
  show.proxy.WriteLine(QStringLiteral("most"));
  int most = -1;
  QVERIFY(EventLoopWait::Until(
      [&] {
        for (const QString& line : show.proxy.Lines())
          if (line.startsWith(QLatin1String("MOST "))) most = line.mid(5).toInt();
        return most >= 0;
      },
      5000));
  QVERIFY2(most > 1, qPrintable(QString::number(most)));
}

void RulesEditorPanelTest::noteOpenedAndRemovedAfterAsking() {
  Show show;
  QVERIFY(show.Start(kTwoRules));
  ListEditorPanel* panel = show.Select(QStringLiteral("Global Rules"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  RulePropertiesPanel* properties = Properties(panel);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Lobby"));
  QVERIFY(!properties->noteOpen());
  properties->NoteButton_Action();
  QVERIFY(properties->noteOpen());
  QTest::keyClicks(properties->NoteArea(), QStringLiteral("Fire exit"));
  // Enter on the keypad applies; it types nothing.
  QTest::keyClick(properties->NoteArea(), Qt::Key_Enter, Qt::KeypadModifier);
  QTRY_COMPARE(Decoded<RuleResource>(show.File("rules/1.rule"))->note, QStringLiteral("Fire exit"));
  QVERIFY(Show::Loaded(panel, 2));

  show.presenter.answer = DialogPresenter::Button::Cancel;
  properties->NoteButton_Action();
  QCOMPARE(show.presenter.messages().value(0), QStringLiteral("Are you sure you want to remove the note from this Global Rule?"));
  QVERIFY(properties->noteOpen());
  QVERIFY(!panel->touched());
  show.presenter.answer = DialogPresenter::Button::Action;
  properties->NoteButton_Action();
  QVERIFY(!properties->noteOpen());
  QVERIFY(panel->touched());
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(Decoded<RuleResource>(show.File("rules/1.rule"))->note, QString());
  // An empty note closes without a question.
  properties->NoteButton_Action();
  properties->NoteButton_Action();
  QCOMPARE(show.presenter.shown.size(), 2);
  QVERIFY(!properties->noteOpen());
}

// The keyboard goes from the name through the rule's parts to the note, and back.
void RulesEditorPanelTest::tabLeavesTheRuleForTheNote() {
  RulePropertiesPanel panel;
  panel.resize(600, 300);
  auto rule = std::make_shared<RuleResource>(1);
  rule->ruleStr = CommandRule(QStringLiteral("GO"));
  panel.CopyToFields(rule, false);
  panel.NoteButton_Action();
  panel.show();
  QVERIFY(EventLoopWait::WindowActive(&panel));
  VSRuleView* view = panel.RuleView();
  panel.NameField()->setFocus();
  QTest::keyClick(panel.NameField(), Qt::Key_Tab);
  QVERIFY(view->hasFocus());
  QVERIFY(view->focusPart());
  QTest::keyClick(view, Qt::Key_Tab);
  QVERIFY(view->hasFocus());
  QCOMPARE(KeyboardWalk::TabOut(view, true), panel.NoteArea());
  QTest::keyClick(panel.NoteArea(), Qt::Key_Backtab, Qt::ShiftModifier);
  QVERIFY(view->hasFocus());
  QCOMPARE(KeyboardWalk::TabOut(view, false), panel.NameField());
  QVERIFY(!view->focusPart());
}

VS_TEST(RulesEditorPanelTest)
#include "RulesEditorPanel_test.moc"
