// The definition panel of buttons, contacts and shared controls: what it shows of each kind, every
// edit reaching the record, rules, note, and what it sends on its own to the fake controller (the
// Test press and the live indicator colours).
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "HelpExtensions.h"
#include "LivePreview.h"
#include "OptionKey.h"
#include "RecordingPresenter.h"
#include "StationTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TriggerPropertiesPanel.h"
#include "WindowFit.h"
#include "base/RecordNumberField.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "base/TestFeedbackLabel.h"
#include "help/HelpRegionControl.h"
#include "live/LiveRecords.h"
#include "panels/CollapseGroup.h"
#include "popovers/ColorPropertyButton.h"
#include "popovers/VSKeycapButton.h"
#include "view/VSRuleView.h"

namespace {
const QChar kTriggerPanelGS(0x1D);
const QChar kTriggerPanelUS(0x1F);
const QStringList kTriggerTestStates{"user1", "user2", "user3", "user4", "on", "off", "mixed", "locked", "recorded"};

std::shared_ptr<TriggerResource> TriggerDefinition(qint64 kind, qint64 number) {
  auto definition = std::make_shared<TriggerResource>(number);
  definition->resType = kind;
  return definition;
}

// A rule the rule view reads: whenever the definition itself sees the event, no condition, one
// empty action.
QString TriggerPressedRule(int subject, int event = 1) {
  return QStringLiteral("W:%1").arg(subject) + kTriggerPanelUS + QString::number(event) + kTriggerPanelGS +
         kTriggerPanelGS + "T:";
}

// The panel in a host that answers its events as the station editor does.
struct TriggerHost {
  explicit TriggerHost(Vestro* device = nullptr, EditorWindow* window = nullptr,
                       const QString& zone = QStringLiteral("Stage"))
      : panel(device ? device : &offline, window, zone) {
    QObject::connect(
        &panel, &TriggerPropertiesPanel::DataChanged, &panel,
        [this](TriggerPropertiesPanel* sender, const std::shared_ptr<TriggerResource>& record, bool refresh) {
          QCOMPARE(sender, &panel);
          ++changes;
          refreshes << refresh;
          if (refresh) panel.CopyToFields(record, true);
        });
    panel.show();
    panel.activateWindow();
    if (!EventLoopWait::WindowActive(&panel)) qWarning("panel not active");
    beepBefore = SystemBeep::SetBeep([this] { ++beeps; });
  }
  ~TriggerHost() { SystemBeep::SetBeep(beepBefore); }
  void Show(const std::shared_ptr<TriggerResource>& definition, qint64 station = 3, qint64 page = -1,
            bool renumber = false) {
    panel.resID = definition->resID;
    panel.stationID = station;
    panel.pageID = page;
    panel.allowButtonRenumber = renumber;
    panel.CopyToFields(definition, false);
  }
  // Types over the field's whole text, as the user does.
  static void Type(QWidget* field, const QString& text) {
    field->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
    if (auto* area = qobject_cast<QPlainTextEdit*>(field)) area->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field, Qt::Key_Backspace);
    else
      QTest::keyClicks(field, text);
  }
  // The colour button reporting what its popover changed.
  void ChangeColours(const QMap<int, Color>& colours) {
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
      (*panel.IndicatorColors()->propertyColors)[it.key()] = it.value().Word();
    emit panel.IndicatorColors()->UserChanged();
  }
  Vestro offline;
  TriggerPropertiesPanel panel;
  int changes = 0;
  QList<bool> refreshes;
  int beeps = 0;
  std::function<void()> beepBefore;
};

int TriggerActionBottom(const TriggerPropertiesPanel& panel) {
  return panel.ActionView()->y() + panel.ActionView()->height();
}

// Places the panel's controls as its layout has them now.
void TriggerLaidOut(TriggerPropertiesPanel& panel) { panel.layout()->activate(); }

// The height the panel's content needs at its width.
int TriggerNeededHeight(const TriggerPropertiesPanel& panel) {
  const QLayout* layout = panel.layout();
  return layout->hasHeightForWidth() ? layout->totalHeightForWidth(panel.width()) : layout->totalMinimumSize().height();
}
}  // namespace

class TriggerPropertiesPanelTest : public QObject {
  Q_OBJECT
  ControllerPeer mPeer;

  int MostOpen() { return StationTest::MostOpen(mPeer); }
  // The colours the peer was sent for the state of station 3, definition 7, in order.
  static QStringList ColoursOf(const QStringList& lines, const QString& state) {
    return StationTest::ColoursOf(lines, QStringLiteral("station=3&button=7&"), state);
  }

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start()); }
  void init() { QVERIFY(StationTest::ResetPeer(mPeer)); }

  // Each kind shows its own title, texts and help topics, and the rows that belong to it.
  void showsEachKind_data() {
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<bool>("renumber");
    QTest::addColumn<qint64>("station");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("noRules");
    QTest::addColumn<bool>("numberRow");
    QTest::addColumn<bool>("keycapRow");
    QTest::addColumn<QString>("topicPrefix");
    const QString none = QStringLiteral("No additional rules are defined for this %1 Definition.");
    QTest::newRow("button, variable station")
        << qint64(0) << true << qint64(3) << "Button Definition 7" << none.arg("Button") << true << false << "button-";
    QTest::newRow("button, fixed station") << qint64(0) << false << qint64(3) << "Button Definition 7"
                                           << none.arg("Button") << false << false << "button-";
    QTest::newRow("button of station 0") << qint64(0) << false << qint64(0) << "Button Definition 7"
                                         << none.arg("Button") << false << true << "button-";
    QTest::newRow("contact, variable station") << qint64(1) << true << qint64(3) << "Contact Definition 7"
                                               << none.arg("Contact") << false << false << "contact-";
    QTest::newRow("shared control") << qint64(2) << true << qint64(0) << "Shared Control Definition 7"
                                    << none.arg("Shared Control") << true << false << "control-";
  }
  void showsEachKind() {
    QFETCH(qint64, kind);
    QFETCH(bool, renumber);
    QFETCH(qint64, station);
    QFETCH(QString, title);
    QFETCH(QString, noRules);
    QFETCH(bool, numberRow);
    QFETCH(bool, keycapRow);
    QFETCH(QString, topicPrefix);
    TriggerHost host;
    auto definition = TriggerDefinition(kind, 7);
    definition->name = QStringLiteral("Blackout");
    QSignalSpy sized(&host.panel, &TriggerPropertiesPanel::SizeChanged);
    host.Show(definition, station, -1, renumber);
    TriggerPropertiesPanel& panel = host.panel;
    QCOMPARE(panel.TitleLabel()->text(), title);
    QCOMPARE(panel.NoRulesLabel()->text(), noRules);
    QVERIFY(panel.NoRulesLabel()->isVisible());
    QCOMPARE(panel.NameField()->text(), QStringLiteral("Blackout"));
    QCOMPARE(panel.NumberField()->isVisible(), numberRow);
    QCOMPARE(panel.KeycapButton()->isVisible(), keycapRow);
    // The keycap shows the number when it has no label, whether its row is shown or not.
    QCOMPARE(panel.KeycapButton()->defaultStr, QStringLiteral("7"));
    TriggerLaidOut(panel);
    // A folded number row lifts the name to its place, the note button ending the name's row.
    const QRect name = panel.NameField()->geometry();
    if (numberRow)
      QVERIFY(name.top() > panel.NumberField()->geometry().bottom());
    else
      QVERIFY(name.top() < panel.TitleLabel()->geometry().bottom() + 20);
    QVERIFY(panel.NoteButton()->geometry().center().y() <=
            (numberRow ? panel.NumberField() : panel.NameField())->geometry().bottom());
    QVERIFY(panel.NoteButton()->x() > name.right() || numberRow);
    // A folded keycap row lifts the function, Test and the rules to just below the colours.
    const QRect above = (keycapRow ? static_cast<QWidget*>(panel.KeycapButton()) : panel.IndicatorColors())->geometry();
    QVERIFY(panel.TestButton()->y() > above.bottom());
    QVERIFY(panel.TestButton()->y() <= above.bottom() + 24);
    QVERIFY(panel.ActionView()->y() > panel.TestButton()->geometry().bottom());
    const QStringList rows{"number", "name", "zone", "indicator", "keycap", "function", "rules"};
    for (qsizetype i = 0; i < rows.size(); ++i) QCOMPARE(panel.HelpRegions().at(i)->uri(), topicPrefix + rows.at(i));
    QCOMPARE(sized.size(), 1);
    QCOMPARE(TriggerNeededHeight(panel), panel.RuleAddFirstButton()->geometry().bottom() + 1 + 12);
    QCOMPARE(host.changes, 0);
  }

  // One panel shows one definition after another: rows fold and unfold without drifting, and
  // help topics follow the kind.
  void reusedAcrossKinds() {
    TriggerHost host;
    TriggerPropertiesPanel& panel = host.panel;
    host.Show(TriggerDefinition(TriggerResource::kButton, 7), 0, -1, true);
    TriggerLaidOut(panel);
    const int functionTop = panel.ActionView()->y();
    const int nameTop = panel.NameField()->y();
    host.Show(TriggerDefinition(TriggerResource::kContact, 2), 3, -1, true);
    TriggerLaidOut(panel);
    QVERIFY(panel.ActionView()->y() < functionTop - panel.KeycapButton()->height());
    QVERIFY(panel.NameField()->y() < nameTop);
    QCOMPARE(panel.HelpRegions().at(2)->uri(), QStringLiteral("contact-zone"));
    host.Show(TriggerDefinition(TriggerResource::kButton, 7), 0, -1, true);
    TriggerLaidOut(panel);
    QCOMPARE(panel.ActionView()->y(), functionTop);
    QCOMPARE(panel.NameField()->y(), nameTop);
    QCOMPARE(panel.HelpRegions().at(2)->uri(), QStringLiteral("button-zone"));
    QCOMPARE(TriggerNeededHeight(panel), panel.RuleAddFirstButton()->geometry().bottom() + 1 + 12);
    panel.FocusPanel();
    QTRY_VERIFY(panel.NameField()->hasFocus());
  }

  // The number field sets the pending number, none when it is the stored one or when no
  // definition can take it; the host's refill leaves what is typed, and once the focus leaves
  // the field shows the number in its plain decimal form.
  void numberSetsThePendingNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("pending");
    QTest::newRow("another number") << "9"
                                    << "9" << qint64(9);
    QTest::newRow("its own number") << "5"
                                    << "5" << qint64(-1);
    // The one reading of every editor's number field: anything but the digits 0 to 9 is refused.
    QTest::newRow("emptied") << ""
                             << "" << qint64(-1);
    QTest::newRow("fraction") << "13.8"
                              << "13.8" << qint64(-1);
    QTest::newRow("negative") << "-4"
                              << "-4" << qint64(-1);
    QTest::newRow("letters") << "abc"
                             << "abc" << qint64(-1);
    QTest::newRow("leading zero") << "012"
                                  << "12" << qint64(12);
    QTest::newRow("nine digits") << "123456789"
                                 << "123456789" << qint64(-1);
  }
  void numberSetsThePendingNumber() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(qint64, pending);
    TriggerHost host;
    auto button = TriggerDefinition(TriggerResource::kButton, 5);
    button->newResID = 9;
    host.Show(button, 3, -1, true);
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Button Definition 5"));
    QCOMPARE(host.panel.NumberField()->text(), QStringLiteral("9"));
    TriggerHost::Type(host.panel.NumberField(), typed);
    QCOMPARE(button->newResID, pending);
    QCOMPARE(host.panel.NumberField()->text(), typed);
    host.panel.NameField()->setFocus();
    QCOMPARE(host.panel.NumberField()->text(), shown);
    QCOMPARE(host.panel.NumberField()->refused(), pending == -1 && typed != QStringLiteral("5"));
    QVERIFY(host.changes > 0);
    QVERIFY(!host.refreshes.contains(false));
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Button Definition 5"));
  }

  // Name, zone, keycap and indicator colours go into the record itself, each reported with a
  // refresh; showing a record reports nothing.
  void editsReachTheRecord() {
    TriggerHost host;
    auto button = TriggerDefinition(TriggerResource::kButton, 7);
    host.Show(button, 0, 2);
    TriggerPropertiesPanel& panel = host.panel;
    TriggerHost::Type(panel.NameField(), QStringLiteral("Go"));
    QCOMPARE(button->name, QStringLiteral("Go"));
    QCOMPARE(host.changes, 2);
    // The record's own letter case shows, even where the field's text differs only in case.
    auto other = TriggerDefinition(TriggerResource::kButton, 8);
    other->name = QStringLiteral("GO");
    host.Show(other, 0, 2);
    QCOMPARE(panel.NameField()->text(), QStringLiteral("GO"));
    host.Show(button, 0, 2);

    // Zones: following the page ("Stage" inherited), then "None".
    SuperPopupMenu* zones = panel.ZoneMenu();
    QCOMPARE(zones->RowText(0), QStringLiteral("Stage  (→Page)"));
    QCOMPARE(zones->itemIndex(), qint64(0));
    zones->setCurrentIndex(2);
    QCOMPARE(button->zone, QStringLiteral("-"));
    QCOMPARE(panel.ZoneMenu()->itemIndex(), qint64(254));
    zones->setCurrentIndex(0);
    QCOMPARE(button->zone, QString());

    panel.KeycapButton()->setKeycapStr(QStringLiteral("GO"));
    emit panel.KeycapButton()->UserChanged();
    QCOMPARE(button->keycapStr, QStringLiteral("GO"));

    const int before = host.changes;
    host.ChangeColours({{4, Color{255, 0, 0, 0}}, {0, Color{0, 0, 255, 2}}});
    QCOMPARE(button->colors.at(4), (Color{255, 0, 0, 0}));
    QCOMPARE(button->colors.at(0), (Color{0, 0, 255, 2}));
    QCOMPARE(host.changes, before + 1);
    // The button shows "On" first and "User 1" sixth, both from the record's list.
    QCOMPARE(panel.IndicatorColors()->propertyNames.first(), QStringLiteral("On"));
    QCOMPARE(panel.IndicatorColors()->propertyIndices.first(), qint64(4));
    QCOMPARE(panel.IndicatorColors()->propertyIndices.at(5), qint64(0));
    QVERIFY(!host.refreshes.contains(false));
    // A report in which nothing changed is still reported.
    host.ChangeColours({});
    QCOMPARE(host.changes, before + 2);
  }

  // A zone the show lacks stays in the record and in its own row until another row is chosen.
  void unknownZoneIsKept() {
    TriggerHost host(nullptr, nullptr, QStringLiteral("-"));
    auto control = TriggerDefinition(TriggerResource::kControl, 12);
    control->zone = QStringLiteral("Attic");
    host.Show(control, 0, 0, true);
    SuperPopupMenu* zones = host.panel.ZoneMenu();
    QCOMPARE(zones->itemIndex(), qint64(-2));
    QCOMPARE(zones->RowText(zones->currentIndex()), QStringLiteral("???: Attic"));
    // No inherited row for a shared control: "None" comes first.
    QCOMPARE(zones->RowText(0), QStringLiteral("None"));
    zones->setCurrentIndex(0);
    QCOMPARE(control->zone, QStringLiteral("-"));
    QCOMPARE(zones->count(), 1);
  }

  // New rules name the definition itself; rows follow the record and lie below the function.
  void addsRules() {
    TriggerHost host;
    auto contact = TriggerDefinition(TriggerResource::kContact, 4);
    host.Show(contact);
    TriggerPropertiesPanel& panel = host.panel;
    TriggerLaidOut(panel);
    QVERIFY(panel.RulesLabel()->y() >= TriggerActionBottom(panel));
    QVERIFY(panel.NoRulesLabel()->y() > panel.RulesLabel()->geometry().bottom());
    QVERIFY(panel.RuleAddFirstButton()->y() > panel.NoRulesLabel()->geometry().bottom());
    QTest::mouseClick(panel.RuleAddFirstButton(), Qt::LeftButton);
    const QString whenever = QStringLiteral("W:112") + kTriggerPanelUS + kTriggerPanelGS + kTriggerPanelGS + "T:";
    QCOMPARE(whenever.size(), 10);
    QCOMPARE(contact->rules, QStringList{whenever});
    QCOMPARE(host.refreshes, QList<bool>{true});
    QCOMPARE(panel.RuleRowCount(), qint64(1));
    QVERIFY(panel.RuleRowView(1) && panel.RuleRowView(1)->isVisible());
    QVERIFY(!panel.NoRulesLabel()->isVisible());

    // "Add Set…" on row 2 of a shared control puts the new rule third.
    auto control = TriggerDefinition(TriggerResource::kControl, 12);
    control->rules = {TriggerPressedRule(116, 1), TriggerPressedRule(116, 2), TriggerPressedRule(116, 3)};
    host.Show(control, 0, 0);
    std::unique_ptr<QMenu> menu = panel.RuleAddMenu(2);
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Add Set…"));
    menu->actions().at(1)->trigger();
    QTRY_COMPARE(control->rules.size(), 4);
    QCOMPARE(control->rules.at(2),
             QStringLiteral("S:116") + kTriggerPanelUS + u'0' + kTriggerPanelGS + kTriggerPanelGS + "V:");
    QCOMPARE(control->rules.at(3), TriggerPressedRule(116, 3));
    QCOMPARE(panel.RuleRowCount(), qint64(4));

    // Rows stack 12 apart from 12 below the heading; each delete button 24 below its row's top,
    // under the add button at the row's right.
    TriggerLaidOut(panel);
    int top = panel.RulesLabel()->geometry().bottom() + 1 + 12;
    for (qint64 row = 1; row <= panel.RuleRowCount(); ++row) {
      QCOMPARE(panel.RuleRowView(row)->y(), top);
      QCOMPARE(panel.RuleDeleteButton(row)->y(), top + 24);
      QCOMPARE(panel.RuleAddButton(row)->y(), top);
      QCOMPARE(panel.RuleAddButton(row)->x(), panel.RuleDeleteButton(row)->x());
      QVERIFY(panel.RuleAddButton(row)->x() > panel.RuleRowView(row)->geometry().right());
      top += panel.RuleRowView(row)->height() + 12;
    }
    QCOMPARE(TriggerNeededHeight(panel), top);
  }

  // Deleting asks first unless Option is held; a row number past the list only beeps.
  void deletesRules_data() {
    QTest::addColumn<qint64>("row");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("beeps");
    QTest::newRow("confirmed") << qint64(2) << false << true << 1 << 1 << 0;
    QTest::newRow("cancelled") << qint64(2) << false << false << 1 << 2 << 0;
    QTest::newRow("option held") << qint64(2) << true << false << 0 << 1 << 0;
    QTest::newRow("past the list") << qint64(3) << true << true << 0 << 2 << 1;
  }
  void deletesRules() {
    QFETCH(qint64, row);
    QFETCH(bool, option);
    QFETCH(bool, confirm);
    QFETCH(int, asked);
    QFETCH(int, left);
    QFETCH(int, beeps);
    RecordingPresenter presenter(confirm ? DialogPresenter::Button::Action : DialogPresenter::Button::Cancel);
    const auto optionBefore = OptionKey::SetSource([option] { return option; });
    TriggerHost host;
    auto button = TriggerDefinition(TriggerResource::kButton, 7);
    button->rules = {TriggerPressedRule(111, 1), TriggerPressedRule(111, 2)};
    host.Show(button);
    host.panel.DeleteRule(row);
    OptionKey::SetSource(optionBefore);
    QCOMPARE(presenter.shown.size(), asked);
    if (asked) {
      QCOMPARE(presenter.messages().first(), QStringLiteral("Are you sure you want to delete rule 2?"));
      QCOMPARE(presenter.explanations().first(), QStringLiteral("This operation cannot be undone."));
      QCOMPARE(presenter.shown.first().actionCaption, QStringLiteral("Delete"));
    }
    QCOMPARE(button->rules.size(), left);
    QCOMPARE(button->rules.first(), TriggerPressedRule(111));
    QCOMPARE(host.beeps, beeps);
    QCOMPARE(host.changes, confirm || option ? 1 : 0);
    QCOMPARE(host.panel.RuleRowCount(), qint64(left));
  }

  // A row's edit is stored at its place; the refill that follows keeps the row the user edits.
  void ruleEditReachesTheRecord() {
    TriggerHost host;
    auto button = TriggerDefinition(TriggerResource::kButton, 7);
    button->rules = {TriggerPressedRule(111), TriggerPressedRule(111)};
    host.Show(button);
    VSRuleView* second = host.panel.RuleRowView(2);
    second->rule()->whenever->param[1] = QStringLiteral("2");
    emit second->UserChanged(true);
    QCOMPARE(button->rules.at(1), second->rule()->StringValue());
    QVERIFY(button->rules.at(1) != button->rules.at(0));
    QCOMPARE(host.refreshes, QList<bool>{true});
    QCOMPARE(host.panel.RuleRowView(2), second);
    // Typing in a row reports without a refresh.
    emit host.panel.RuleRowView(1)->UserChanged(false);
    QCOMPARE(host.refreshes, (QList<bool>{true, false}));
  }

  // The note button opens the note without touching the record; typing sets the note; removing a
  // note asks (naming the kind), unless it is empty.
  void note() {
    RecordingPresenter presenter;
    TriggerHost host;
    auto contact = TriggerDefinition(TriggerResource::kContact, 4);
    host.Show(contact);
    TriggerPropertiesPanel& panel = host.panel;
    QVERIFY(!panel.NoteField()->isVisible());
    emit panel.NoteButton()->Action();
    QVERIFY(panel.NoteField()->isVisible());
    QTRY_VERIFY(panel.NoteField()->hasFocus());
    QCOMPARE(host.changes, 0);
    QCOMPARE(panel.NoteButton()->toolTip(), QStringLiteral("Click to Remove this Note"));
    // Empty: it closes without a question.
    emit panel.NoteButton()->Action();
    QVERIFY(!panel.NoteField()->isVisible());
    QCOMPARE(host.changes, 1);
    QVERIFY(presenter.shown.isEmpty());

    emit panel.NoteButton()->Action();
    QTest::keyClicks(panel.NoteField(), QStringLiteral("Spare"));
    QCOMPARE(contact->note, QStringLiteral("Spare"));
    // Return makes a new line; Enter asks for the changes to be applied and types nothing.
    QTest::keyClick(panel.NoteField(), Qt::Key_Return);
    QCOMPARE(contact->note, QStringLiteral("Spare\n"));
    QSignalSpy apply(&panel, &TriggerPropertiesPanel::RequestApply);
    QTest::keyClick(panel.NoteField(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(apply.size(), 1);
    QCOMPARE(contact->note, QStringLiteral("Spare\n"));
    // An emptied note stays open through a refill.
    TriggerHost::Type(panel.NoteField(), QString());
    panel.AddRule(0);
    QVERIFY(panel.NoteField()->isVisible());
    QTest::keyClicks(panel.NoteField(), QStringLiteral("Spare"));

    presenter.answer = DialogPresenter::Button::Cancel;
    emit panel.NoteButton()->Action();
    QCOMPARE(presenter.messages().last(),
             QStringLiteral("Are you sure you want to remove the note from this Contact?"));
    QCOMPARE(contact->note, QStringLiteral("Spare"));
    presenter.answer = DialogPresenter::Button::Action;
    emit panel.NoteButton()->Action();
    QCOMPARE(presenter.shown.last().actionCaption, QStringLiteral("Remove"));
    QVERIFY(contact->note.isEmpty());
    QVERIFY(!panel.NoteField()->isVisible());
  }

  // Cleared, the panel reads as an empty shared control and edits go nowhere.
  void cleared() {
    TriggerHost host;
    auto button = TriggerDefinition(TriggerResource::kButton, 7);
    button->colors[4] = Color{1, 2, 3, 0};
    host.Show(button);
    host.panel.ClearFields();
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Shared Control Definition"));
    QCOMPARE(*host.panel.IndicatorColors()->propertyColors, QList<quint32>(9, 0xFF000000));
    QVERIFY(host.panel.RuleAddFirstButton()->isVisible());
    QVERIFY(!host.panel.RuleAddFirstButton()->isEnabled());
    QVERIFY(!host.panel.NameField()->isEnabled());
    QCOMPARE(host.panel.HelpRegions().first()->uri(), QStringLiteral("control-number"));
    host.panel.AddRule(0);
    host.ChangeColours({{4, Color{9, 9, 9, 0}}});
    QCOMPARE(host.changes, 0);
    QVERIFY(button->rules.isEmpty());
  }

  // Holding Test presses the definition and letting go releases it, the release always after the
  // press was answered, however it was answered: the definition never stays pressed. Beside the
  // button the panel says whether the press reached the controller.
  void testPressAndRelease_data() {
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");
    const QString sent = QStringLiteral("Sent");
    const QString notSent = QStringLiteral("Not taken by the controller.");
    QTest::newRow("button on a page") << qint64(0) << qint64(2) << "ok"
                                      << "STATION 3 PAGE 2 BUTTON 7" << sent;
    QTest::newRow("button, no pages") << qint64(0) << qint64(-1) << "ok"
                                      << "STATION 3 BUTTON 7" << sent;
    QTest::newRow("button, page 0") << qint64(0) << qint64(0) << "double"
                                    << "STATION 3 BUTTON 7" << sent;
    QTest::newRow("contact") << qint64(1) << qint64(2) << "fail"
                             << "STATION 3 CONTACT 7" << notSent;
    QTest::newRow("shared control") << qint64(2) << qint64(2) << "none"
                                    << "CONTROL 7" << notSent;
  }
  void testPressAndRelease() {
    QFETCH(qint64, kind);
    QFETCH(qint64, page);
    QFETCH(QString, mode);
    QFETCH(QString, line);
    QFETCH(QString, result);
    QVERIFY(mPeer.Command(QStringLiteral("reply ") + mode));
    QVERIFY(mPeer.Command(QStringLiteral("delay 150")));
    auto vestro = StationTest::PeerController(mPeer);
    TriggerHost host(vestro.get());
    host.Show(TriggerDefinition(kind, 7), 3, page);
    // Let go at once, long before the press is answered.
    QTest::mousePress(host.panel.TestButton(), Qt::LeftButton);
    QVERIFY(host.panel.TestButton()->isDown());
    QCOMPARE(host.panel.TestResultLabel()->text(), QStringLiteral("Sending\u2026"));
    QTest::mouseRelease(host.panel.TestButton(), Qt::LeftButton);
    QVERIFY(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + line + " PRESS"));
    QVERIFY2(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + line + " RELEASE"),
             qPrintable(mPeer.Pending().join('\n')));
    QCOMPARE(MostOpen(), 1);
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    QVERIFY(StationTest::Lines(toldSoFar, "EXE ").isEmpty());
    QCOMPARE(host.changes, 0);
    QTRY_COMPARE(host.panel.TestResultLabel()->text(), result);
    // The next edit of the definition makes the word stale: it goes.
    host.panel.NameField()->setFocus();
    QTest::keyClicks(host.panel.NameField(), QStringLiteral("x"));
    QCOMPARE(host.panel.TestResultLabel()->text(), QString());
  }

  // A panel that closes while Test is held lets go; with no record nothing is sent.
  void testReleasedWhenThePanelCloses() {
    auto vestro = StationTest::PeerController(mPeer);
    {
      TriggerHost host(vestro.get());
      host.Show(TriggerDefinition(TriggerResource::kControl, 12), 0, 0);
      QTest::mousePress(host.panel.TestButton(), Qt::LeftButton);
      QVERIFY(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=CONTROL 12 PRESS")));
    }
    QVERIFY(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=CONTROL 12 RELEASE")));
    TriggerHost empty(vestro.get());
    QTest::mouseClick(empty.panel.TestButton(), Qt::LeftButton);
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    QVERIFY(StationTest::Lines(toldSoFar, "EXE ").isEmpty());
  }

  // Colour edits show on the controller at once: one request per changed state, never more out
  // than the preview's share of the pool, the last colour of every state always arriving. A
  // revert shows the colours last handed over or applied again.
  void coloursPreviewAndRevert() {
    auto vestro = StationTest::PeerController(mPeer);
    TriggerHost host(vestro.get());
    auto button = TriggerDefinition(TriggerResource::kButton, 7);
    button->colors[5] = Color{0, 0x10, 0, 0};
    host.Show(button, 3, 2);
    host.ChangeColours({{4, Color{0xFF, 0, 0, 0}}});
    QVERIFY(mPeer.WaitFor(QStringLiteral("SET dst=stcol&station=3&button=7&on=FF0000")));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    QVERIFY(StationTest::Lines(toldSoFar, "SET ").isEmpty());

    // Three quick edits of all nine states over a slow controller.
    QVERIFY(mPeer.Command(QStringLiteral("delay 100")));
    for (quint8 round = 1; round <= 3; ++round) {
      QMap<int, Color> all;
      for (int i = 0; i < 9; ++i) all.insert(i, Color{round, quint8(i), 0, 0});
      host.ChangeColours(all);
    }
    QCOMPARE(LivePreview::For(*vestro).inFlight(), LivePreview::kInFlight);
    QVERIFY(EventLoopWait::Until([&] { return LivePreview::For(*vestro).inFlight() == 0; }, 10000));
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    QStringList sets = StationTest::Lines(toldSoFar, "SET ");
    for (int i = 0; i < 9; ++i) {
      const QStringList colours = ColoursOf(sets, kTriggerTestStates.at(i));
      QVERIFY2(!colours.isEmpty(), qPrintable(kTriggerTestStates.at(i)));
      QCOMPARE(colours.last(), QStringLiteral("03%1").arg(i, 2, 10, QLatin1Char('0')) + "00");
    }
    QVERIFY(MostOpen() <= LivePreview::kInFlight);

    // Revert: every state shows the colour handed over again (default states as default).
    QVERIFY(mPeer.Command(QStringLiteral("delay 0")));
    mPeer.Clear();
    host.panel.DoRevert();
    QVERIFY(EventLoopWait::Until([&] { return LivePreview::For(*vestro).inFlight() == 0; }, 5000));
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    sets = StationTest::Lines(toldSoFar, "SET ");
    QCOMPARE(sets.size(), 9);
    QCOMPARE(ColoursOf(sets, "off"), QStringList{"001000"});
    QCOMPARE(ColoursOf(sets, "on"), QStringList{"000000FF"});

    // After an apply a revert restores the applied colours, and only those edited since.
    host.panel.DoApply();
    host.ChangeColours({{6, Color{0x12, 0x34, 0x56, 0}}});
    QVERIFY(mPeer.WaitFor(QStringLiteral("SET dst=stcol&station=3&button=7&mixed=123456")));
    host.panel.DoRevert();
    QVERIFY(mPeer.WaitFor(QStringLiteral("SET dst=stcol&station=3&button=7&mixed=030600")));
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    QVERIFY(StationTest::Lines(toldSoFar, "SET ").isEmpty());
  }

  // In the show editor window: its zones in the zone menu, and the Test button only while the
  // window's show is the one the controller runs.
  void inTheShowWindow() {
    StationTest::ControllerShow show;
    STATION_SHOW_START(show);
    show.window->zoneList = {QStringLiteral("Stage"), QStringLiteral("House"), QStringLiteral("House")};
    TriggerHost host(show.vestro.get(), show.window, QString());
    auto button = TriggerDefinition(TriggerResource::kButton, 7);
    button->zone = QStringLiteral("House");
    host.Show(button, 3, -1);
    SuperPopupMenu* zones = host.panel.ZoneMenu();
    QStringList rows;
    for (int row = 0; row < zones->count(); ++row) rows << zones->RowText(row);
    QCOMPARE(rows.first(), QStringLiteral("None  (→Station)"));
    QVERIFY(rows.contains(QStringLiteral("Stage")));
    // Two zones of one name: the later is chosen.
    QCOMPARE(zones->itemIndex(), qint64(3));
    zones->setCurrentIndex(rows.indexOf(QStringLiteral("Stage")));
    QCOMPARE(button->zone, QStringLiteral("Stage"));

    show.window->setIsActive(false);
    host.panel.WebSocketMessage(LiveRecords::kSTAT, QByteArray());
    QVERIFY(!host.panel.TestButton()->isVisibleTo(&host.panel));
    show.window->setIsActive(true);
    host.panel.WebSocketMessage(LiveRecords::kSTAT, QByteArray());
    QVERIFY(host.panel.TestButton()->isVisible());
  }

  // Tab reaches every control, row by row, then the note button, the note and Test; the space
  // bar works the note button and the rule rows' buttons.
  void keyboardReachesEveryControl() {
    RecordingPresenter presenter;
    TriggerHost host;
    auto button = TriggerDefinition(TriggerResource::kButton, 7);
    button->rules = {TriggerPressedRule(111)};
    host.Show(button, 0, -1, true);
    TriggerPropertiesPanel& panel = host.panel;
    panel.NumberField()->setFocus();
    QList<QWidget*> reached{QApplication::focusWidget()};
    for (int i = 0; i < 25 && !reached.contains(panel.TestButton()); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached << QApplication::focusWidget();
    }
    const QList<QWidget*> order{panel.NumberField(),     panel.NameField(),      panel.ZoneMenu(),
                                panel.IndicatorColors(), panel.KeycapButton(),   panel.ActionView(),
                                panel.RuleRowView(1),    panel.RuleAddButton(1), panel.RuleDeleteButton(1),
                                panel.NoteButton(),      panel.TestButton()};
    qsizetype at = 0;
    for (QWidget* control : order) {
      const qsizetype found = reached.indexOf(control, at);
      QVERIFY2(found >= 0, qPrintable(control->metaObject()->className()));
      at = found;
    }
    panel.NoteButton()->setFocus();
    // The focused picture button is ringed in the highlight colour.
    const QImage ringed = panel.grab().toImage();
    const QPoint ring = panel.NoteButton()->geometry().topLeft() + QPoint(-2, 8);
    QCOMPARE(ringed.pixelColor(ring).rgb(), panel.palette().color(QPalette::Highlight).rgb());
    QTest::keyClick(panel.NoteButton(), Qt::Key_Space);
    QVERIFY(panel.NoteField()->isVisible());
    panel.RuleDeleteButton(1)->setFocus();
    QTest::keyClick(panel.RuleDeleteButton(1), Qt::Key_Space);
    QCOMPARE(presenter.shown.size(), 1);
    QVERIFY(button->rules.isEmpty());
  }

  // A host wider than the design widens the colours, the function and the rules, and keeps Test
  // and the rule buttons at the right edge.
  void followsTheHostWidth() {
    TriggerHost host;
    auto button = TriggerDefinition(TriggerResource::kButton, 7);
    button->rules = {TriggerPressedRule(111)};
    host.Show(button);
    TriggerPropertiesPanel& panel = host.panel;
    panel.resize(TriggerPropertiesPanel::kDesignWidth, panel.height());
    TriggerLaidOut(panel);
    const int colours = panel.IndicatorColors()->width();
    const int function = panel.ActionView()->width();
    const int rule = panel.RuleRowView(1)->width();
    const int test = panel.TestButton()->x();
    const int remove = panel.RuleDeleteButton(1)->x();
    panel.resize(TriggerPropertiesPanel::kDesignWidth + 140, panel.height());
    TriggerLaidOut(panel);
    QCOMPARE(panel.IndicatorColors()->width(), colours + 140);
    QCOMPARE(panel.ActionView()->width(), function + 140);
    QCOMPARE(panel.RuleRowView(1)->width(), rule + 140);
    QCOMPARE(panel.TestButton()->x(), test + 140);
    QCOMPARE(panel.RuleDeleteButton(1)->x(), remove + 140);
    QCOMPARE(panel.RuleDeleteButton(1)->geometry().right(), panel.width() - 12 - 1);
    QCOMPARE(panel.NoteButton()->geometry().right(), panel.width() - 12 - 1);
    // An open note ends at the right margin too.
    QTest::mouseClick(panel.NoteButton(), Qt::LeftButton);
    TriggerLaidOut(panel);
    QCOMPARE(panel.NoteField()->geometry().right(), panel.width() - 12 - 1);
    QVERIFY(panel.NoteButton()->geometry().right() < panel.NoteField()->x());
  }

  // The panel of a button and of a contact as the user sees it, in both appearances.
  void picture_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qint64>("kind");
    for (const bool dark : {false, true}) {
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " button")) << dark << qint64(0);
      QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + " contact")) << dark << qint64(1);
    }
  }
  void picture() {
    QFETCH(bool, dark);
    QFETCH(qint64, kind);
    DesktopAppearance::ScopedAppearance appearance(dark);
    HelpExtensions::HelpTextDatabaseInit(TestSupport::ResourcesDir());
    TriggerHost host;
    auto definition = TriggerDefinition(kind, 14);
    definition->name = QStringLiteral("House Lights Full");
    definition->note = QStringLiteral("Beside the door");
    definition->colors[4] = Color{0, 0xC0, 0, 0};
    definition->colors[5] = Color{0x40, 0, 0, 0};
    if (kind == TriggerResource::kContact) definition->rules = {TriggerPressedRule(112)};
    host.Show(definition, 0, -1, true);
    WindowFit::Settle(host.panel);
    const QImage image = host.panel.grab().toImage();
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(image.save(
        TestSupport::OutputDir() +
        QStringLiteral("/TriggerPanel-%1-%2.png").arg(DesktopAppearance::Name(dark), QString::number(kind))));
    TriggerPropertiesPanel& panel = host.panel;
    // Every help icon has its text.
    for (const HelpRegionControl* region : panel.HelpRegions())
      QVERIFY2(HelpExtensions::HelpTextDatabase().contains(region->uri()), qPrintable(region->uri()));
    QList<QWidget*> texts{panel.TitleLabel(), panel.ActionLabel(), panel.RulesLabel()};
    if (panel.NoRulesLabel()->isVisible()) texts << panel.NoRulesLabel();
    for (QWidget* text : texts) {
      const QRect area = text->geometry().adjusted(0, 2, 0, -2);
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, area);
      QVERIFY2(seen.inkPixels > 0, qPrintable(text->objectName()));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }
    // The note's text on its own background.
    const QRect note = panel.NoteField()->geometry().adjusted(4, 4, -20, -30);
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, note);
    QVERIFY(seen.inkPixels > 0);
    QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    // Every control lies within the panel, clear of the note.
    for (QWidget* control : {static_cast<QWidget*>(panel.NameField()), static_cast<QWidget*>(panel.NoteButton()),
                             static_cast<QWidget*>(panel.TestButton())}) {
      QVERIFY(panel.rect().contains(control->geometry()));
      if (control != panel.NoteButton() || !panel.NoteField()->isVisible())
        QVERIFY(!control->geometry().intersects(panel.NoteField()->geometry()));
    }
  }
};

VS_TEST(TriggerPropertiesPanelTest)
#include "TriggerPropertiesPanel_test.moc"
