#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueRuleView.h"
#include "CuesEditorPanel.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "KeyboardWalk.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "model/VSRule.h"
#include "panels/CollapseGroup.h"
#include "view/VSRuleView.h"

namespace {
// The rule view the rows are made of: as high as the real one's two rows, its text editable.
class FakeRuleView : public CueRuleRowView {
 public:
  FakeRuleView(QWidget* parent, const QString& text) : mWidget(new QWidget(parent)), text(text) {
    mWidget->setFixedHeight(65);
  }
  QWidget* widget() override { return mWidget; }
  QString ruleText() const override { return text; }
  QPointer<QWidget> mWidget;
  QString text;
};

// A cue loaded from its file image, as the list hands it over.
std::shared_ptr<CueResource> LoadedPanelCue(qint64 id, qint64 type = CueResource::kCue) {
  auto cue = std::make_shared<CueResource>(id);
  cue->type = type;
  cue->SetStringValue(cue->StringValue());
  return cue;
}

// The panel in a host that answers DataChanged as the cue stack editor does.
struct Hosted {
  explicit Hosted(bool cueIdiom) : panel(cueIdiom, nullptr) {
    CuePropertiesPanel::RuleViews() = [this](QWidget* parent, const QString& text, bool, EditorWindow*,
                                             CueRuleRowEvents events) {
      auto view = std::make_unique<FakeRuleView>(parent, text);
      views << view.get();
      rowEvents << events;
      return view;
    };
    QObject::connect(&panel, &CuePropertiesPanel::DataChanged, &panel,
                     [this](CuePropertiesPanel*, const std::shared_ptr<CueResource>& record, bool refresh) {
                       ++changes;
                       if (refresh) panel.CopyToFields(record, true);
                     });
    panel.show();
    panel.activateWindow();
    if (!EventLoopWait::WindowActive(&panel)) qWarning("panel not active");
    beepBefore = SystemBeep::SetBeep([this] { ++beeps; });
  }
  ~Hosted() {
    CuePropertiesPanel::RuleViews() = nullptr;
    SystemBeep::SetBeep(beepBefore);
  }
  void Type(SuperTextField* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field, Qt::Key_Backspace);
    else
      QTest::keyClicks(field, text);
  }
  CuePropertiesPanel panel;
  QList<FakeRuleView*> views;
  QList<CueRuleRowEvents> rowEvents;
  int changes = 0;
  int beeps = 0;
  std::function<void()> beepBefore;
};

// The panel's controls where its layout puts them now.
void LaidOut(CuePropertiesPanel& panel) { panel.layout()->activate(); }

// The panel ends its bottom margin below the control.
qint64 EndsBelow(const QWidget* control) { return control->geometry().bottom() + 1 + 24; }

bool IsRed(const QWidget* field) {
  const QColor text = field->palette().color(QPalette::Text);
  return text.red() > 150 && text.green() < 100;
}
}  // namespace

class CuePropertiesPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void showsACue() {
    Hosted host(true);
    auto cue = LoadedPanelCue(1250);
    cue->name = QStringLiteral("Intro");
    cue->setFadeTimes({3, 2, 5, 0});
    cue->followTime = 10;
    cue->linkCue = 325;
    QSignalSpy sized(&host.panel, &CuePropertiesPanel::SizeChanged);
    host.panel.CopyToFields(cue, false);
    QCOMPARE(host.panel.NumberField()->text(), QStringLiteral("12.5"));
    QCOMPARE(host.panel.NameField()->text(), QStringLiteral("Intro"));
    QCOMPARE(host.panel.FadeField()->text(), QStringLiteral("2-3/5"));
    QCOMPARE(host.panel.FollowField()->text(), QStringLiteral("10"));
    QCOMPARE(host.panel.LinkField()->text(), QStringLiteral("3.25"));
    QVERIFY(!host.panel.NoteField()->isVisible());
    QVERIFY(!host.panel.ModePopupMenu()->isVisible());
    QCOMPARE(sized.size(), 1);
    // No rules: the label and "Add Rule" stand in their place; the panel ends 24 below the button.
    QVERIFY(host.panel.NoRulesLabel()->isVisible());
    QVERIFY(host.panel.RuleAddFirstButton()->isVisible());
    QCOMPARE(host.panel.contentHeight(), qint64(host.panel.RuleAddFirstButton()->geometry().bottom() + 1 + 24));
  }

  void streamCueShowsItsEndAction() {
    Hosted host(true);
    auto cue = LoadedPanelCue(100, CueResource::kStreamCue);
    cue->streamMode = CueResource::kRelease;
    host.panel.CopyToFields(cue, false);
    QVERIFY(!host.panel.FadeField()->isVisible());
    QVERIFY(host.panel.ModePopupMenu()->isVisible());
    QCOMPARE(host.panel.FadeLabel()->text(), QStringLiteral("End of Stream Action:"));
    QCOMPARE(host.panel.ModePopupMenu()->itemIndex(), qint64(CueResource::kRelease));
    QVERIFY(host.panel.FollowField()->isEnabled());
  }

  // A number field's text reaches the record only in its exact display form; anything else stays
  // in red and the record keeps its value. Every edit is reported.
  // While typing, each intermediate text that is a display form is taken: "1.50" leaves 1.5 stored.
  void typedNumbers_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<qint64>("value");
    QTest::newRow("number 1.5") << "number"
                                << "1.5"
                                << "1.5" << true << qint64(150);
    QTest::newRow("number 1.50") << "number"
                                 << "1.50"
                                 << "1.50" << false << qint64(150);
    QTest::newRow("number back to its own") << "number"
                                            << "12.5"
                                            << "12.5" << true << qint64(-1);
    QTest::newRow("number emptied") << "number"
                                    << ""
                                    << "0" << true << qint64(0);
    QTest::newRow("link 3.25") << "link"
                               << "3.25"
                               << "3.25" << true << qint64(325);
    QTest::newRow("link 3.250") << "link"
                                << "3.250"
                                << "3.250" << false << qint64(325);
    QTest::newRow("link emptied") << "link"
                                  << ""
                                  << "" << true << qint64(-1);
    QTest::newRow("follow 2.5") << "follow"
                                << "2.5"
                                << "2.5" << true << qint64(2500);
    QTest::newRow("follow 0") << "follow"
                              << "0"
                              << "0" << false << qint64(4000);
    QTest::newRow("follow emptied") << "follow"
                                    << ""
                                    << "" << true << qint64(0);
    QTest::newRow("fade 3-2/4") << "fade"
                                << "3-2/4"
                                << "3-2/4" << true << qint64(2000);
    QTest::newRow("fade 2/2") << "fade"
                              << "2/2"
                              << "2/2" << false << qint64(2000);
    QTest::newRow("fade 0-2") << "fade"
                              << "0-2"
                              << "0-2" << false << qint64(1000);
    QTest::newRow("fade 02") << "fade"
                             << "02"
                             << "02" << false << qint64(1000);
    QTest::newRow("fade emptied") << "fade"
                                  << ""
                                  << "" << true << qint64(0);
  }
  void typedNumbers() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, committed);
    QFETCH(qint64, value);
    Hosted host(true);
    auto cue = LoadedPanelCue(1250);
    cue->linkCue = 100;
    cue->followTime = 4;
    cue->setFadeTimes({1, 0, 1, 0});
    host.panel.CopyToFields(cue, false);
    SuperTextField* control = field == "number"   ? host.panel.NumberField()
                              : field == "link"   ? host.panel.LinkField()
                              : field == "follow" ? host.panel.FollowField()
                                                  : host.panel.FadeField();
    const QString before = control->text();
    host.Type(control, typed);
    QVERIFY(host.changes > 0);
    QCOMPARE(control->text(), shown);
    QCOMPARE(IsRed(control), !committed);
    const qint64 stored = field == "number"   ? cue->newResID
                          : field == "link"   ? cue->linkCue
                          : field == "follow" ? qint64(std::lround(cue->followTime * 1000))
                                              : qint64(std::lround(cue->fadeUpTime * 1000));
    QCOMPARE(stored, value);
    // Leaving the field shows what is stored, in the usual colour.
    (control == host.panel.NameField() ? host.panel.NumberField() : host.panel.NameField())->setFocus();
    QVERIFY(!IsRed(control));
    if (!committed) QVERIFY(control->text() != typed || control->text() == before);
  }

  void fadeFieldRefusesLettersAndForwardDelete() {
    Hosted host(true);
    host.panel.CopyToFields(LoadedPanelCue(100), false);
    host.panel.FadeField()->setFocus();
    QTest::keyClicks(host.panel.FadeField(), QStringLiteral("2x"));
    QCOMPARE(host.panel.FadeField()->text(), QStringLiteral("2"));
    QCOMPARE(host.beeps, 1);
    QTest::keyClick(host.panel.FadeField(), Qt::Key_Home);
    QTest::keyClick(host.panel.FadeField(), Qt::Key_Delete);
    QCOMPARE(host.panel.FadeField()->text(), QStringLiteral("2"));
    QCOMPARE(host.beeps, 2);
    // A lone point becomes "0.", red until a digit follows.
    host.Type(host.panel.FadeField(), QStringLiteral("."));
    QCOMPARE(host.panel.FadeField()->text(), QStringLiteral("0."));
    QVERIFY(IsRed(host.panel.FadeField()));
    QTest::keyClicks(host.panel.FadeField(), QStringLiteral("5"));
    QCOMPARE(host.panel.FadeField()->text(), QStringLiteral("0.5"));
    QVERIFY(!IsRed(host.panel.FadeField()));
  }

  void nameAndStreamMode() {
    Hosted host(true);
    auto stream = LoadedPanelCue(100, CueResource::kStreamCue);
    host.panel.CopyToFields(stream, false);
    host.Type(host.panel.NameField(), QStringLiteral("Walk-in"));
    QCOMPARE(stream->name, QStringLiteral("Walk-in"));
    host.panel.ModePopupMenu()->setCurrentIndex(1);  // "Loop", tag 1
    QCOMPARE(stream->streamMode, qint64(CueResource::kLoop));
  }

  void presetIdiom() {
    Hosted host(false);
    auto preset = LoadedPanelCue(7, CueResource::kPreset);
    host.panel.CopyToFields(preset, false);
    QVERIFY(!host.panel.FollowLinkGroup()->Visible());
    QVERIFY(!host.panel.FollowField()->isVisible());
    // The rules take the follow and link rows' place, just below the fade row.
    LaidOut(host.panel);
    QVERIFY(host.panel.RulesLabel()->y() > host.panel.FadeField()->geometry().bottom());
    QVERIFY(host.panel.RulesLabel()->y() <
            host.panel.FadeField()->geometry().bottom() + host.panel.FadeField()->height());
    QCOMPARE(host.panel.contentHeight(), EndsBelow(host.panel.RuleAddFirstButton()));
    QCOMPARE(host.panel.NoRulesLabel()->text(), QStringLiteral("No rules are defined for this preset."));
    host.Type(host.panel.NumberField(), QStringLiteral("8."));
    QCOMPARE(host.panel.NumberField()->text(), QStringLiteral("8"));
    QCOMPARE(preset->newResID, qint64(8));
    QVERIFY(host.beeps > 0);
    // A run of digits longer than any number: read within bounds, shown as typed and in red.
    host.Type(host.panel.NumberField(), QString(25, u'9'));
    QCOMPARE(host.panel.NumberField()->text(), QString(25, u'9'));
    QVERIFY(IsRed(host.panel.NumberField()));
  }

  void noteOpensTakesTextAndApplies() {
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    Hosted host(true);
    auto cue = LoadedPanelCue(100);
    host.panel.CopyToFields(cue, false);
    QCOMPARE(host.panel.NoteButton()->toolTip(), QStringLiteral("Click to Add a Note"));
    QTest::mouseClick(host.panel.NoteButton(), Qt::LeftButton);
    QVERIFY(host.panel.NoteField()->isVisible());
    QCOMPARE(host.panel.NoteButton()->toolTip(), QStringLiteral("Click to Remove this Note"));
    QVERIFY(host.panel.NoteButton()->geometry().right() < host.panel.NoteField()->x());
    QTest::keyClicks(host.panel.NoteField(), QStringLiteral("Spot"));
    QCOMPARE(cue->note, QStringLiteral("Spot"));
    QSignalSpy apply(&host.panel, &CuePropertiesPanel::RequestApply);
    QTest::keyClick(host.panel.NoteField(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(apply.size(), 1);
    QCOMPARE(cue->note, QStringLiteral("Spot"));
    // Removing a note with text asks; Cancel keeps it.
    QTest::mouseClick(host.panel.NoteButton(), Qt::LeftButton);
    QCOMPARE(presenter.messages(), QStringList{"Are you sure you want to remove the note from this Cue?"});
    QCOMPARE(cue->note, QStringLiteral("Spot"));
    presenter.answer = DialogPresenter::Button::Action;
    QTest::mouseClick(host.panel.NoteButton(), Qt::LeftButton);
    QCOMPARE(cue->note, QString());
    QVERIFY(!host.panel.NoteField()->isVisible());
  }

  void rulesAddedAndDeleted() {
    RecordingPresenter presenter;
    Hosted host(true);
    auto cue = LoadedPanelCue(100);
    host.panel.CopyToFields(cue, false);
    QTest::mouseClick(host.panel.RuleAddFirstButton(), Qt::LeftButton);
    QCOMPARE(cue->rules, QStringList{CuePropertiesPanel::NewRuleText()});
    QCOMPARE(host.panel.RuleRowCount(), qint64(1));
    QVERIFY(!host.panel.NoRulesLabel()->isVisible());
    // Rows stand 12 below the heading and 12 apart, each with its add button at its top right and
    // the delete button below; the panel ends 24 below the last.
    host.panel.AddRule(1);
    QCOMPARE(host.panel.RuleRowCount(), qint64(2));
    LaidOut(host.panel);
    QCOMPARE(host.panel.RuleRowView(1)->y(), host.panel.RulesLabel()->geometry().bottom() + 1 + 12);
    QCOMPARE(host.panel.RuleRowView(2)->y(), host.panel.RuleRowView(1)->geometry().bottom() + 1 + 12);
    for (qint64 row : {1, 2}) {
      const QRect view = host.panel.RuleRowView(row)->geometry();
      const QRect add = host.panel.RuleAddButton(row)->geometry();
      const QRect remove = host.panel.RuleDeleteButton(row)->geometry();
      QCOMPARE(add.top(), view.top());
      QVERIFY(add.left() > view.right());
      QCOMPARE(remove.left(), add.left());
      QVERIFY(remove.top() > add.bottom());
      QVERIFY(remove.bottom() <= view.bottom());
      QVERIFY(host.panel.rect().contains(remove));
      QVERIFY(host.panel.RuleRowView(row)->isVisible() && remove.isValid());
    }
    QCOMPARE(host.panel.contentHeight(), EndsBelow(host.panel.RuleRowView(2)));
    // The rows grow with the panel, their buttons staying at its right.
    const int narrowView = host.panel.RuleRowView(1)->width();
    host.panel.resize(host.panel.width() + 200, host.panel.height());
    LaidOut(host.panel);
    QCOMPARE(host.panel.RuleRowView(1)->width(), narrowView + 200);
    QCOMPARE(host.panel.RuleDeleteButton(1)->geometry().right(), host.panel.width() - 1 - 20);

    // An edit in a row replaces that rule's text.
    host.views.last()->text = QStringLiteral(
        "W:113\x1F"
        "0\x1D\x1DT:1");
    const int before = host.changes;
    host.rowEvents.last().userChanged(false);
    QCOMPARE(cue->rules.at(1), QStringLiteral("W:113\x1F"
                                              "0\x1D\x1DT:1"));
    QCOMPARE(host.changes, before + 1);

    presenter.answer = DialogPresenter::Button::Cancel;
    host.panel.DeleteRule(1);
    QCOMPARE(presenter.messages().last(), QStringLiteral("Are you sure you want to delete rule 1?"));
    QCOMPARE(cue->rules.size(), 2);
    presenter.answer = DialogPresenter::Button::Action;
    host.panel.DeleteRule(1);
    QCOMPARE(cue->rules, QStringList{"W:113\x1F"
                                     "0\x1D\x1DT:1"});
    host.panel.DeleteRule(1);
    QVERIFY(cue->rules.isEmpty());
    QVERIFY(host.panel.NoRulesLabel()->isVisible());
    LaidOut(host.panel);
    QCOMPARE(host.panel.contentHeight(), EndsBelow(host.panel.RuleAddFirstButton()));
  }

  // The record counts its rules in one byte: a 256th rule is refused with a message.
  void ruleLimit() {
    RecordingPresenter presenter;
    Hosted host(true);
    auto cue = LoadedPanelCue(100);
    for (int i = 0; i < CueResource::kMaxRules; ++i) cue->rules << CuePropertiesPanel::NewRuleText();
    host.panel.CopyToFields(cue, false);
    const int changes = host.changes;
    host.panel.AddRule(3);
    QCOMPARE(cue->rules.size(), CueResource::kMaxRules);
    QCOMPARE(presenter.messages(), QStringList{"This cue already has 255 rules."});
    QCOMPARE(host.changes, changes);
    cue->SetStringValue(cue->StringValue());
    QCOMPARE(cue->rules.size(), CueResource::kMaxRules);
  }

  // A stored rule without its three sections is an error row, which can still be deleted.
  void unreadableRuleIsAnErrorRow() {
    RecordingPresenter presenter;
    Hosted host(true);
    auto cue = LoadedPanelCue(100);
    cue->rules = QStringList{CuePropertiesPanel::NewRuleText(),
                             QStringLiteral("W:113\x1F"
                                            "0"),
                             CuePropertiesPanel::NewRuleText()};
    host.panel.CopyToFields(cue, false);
    QCOMPARE(host.views.size(), 2);
    auto* error = qobject_cast<QLabel*>(host.panel.RuleRowView(2));
    QVERIFY(error);
    QVERIFY(error->text().startsWith(QStringLiteral("Rule 2 cannot be read")));
    QVERIFY(!host.panel.RuleAddButton(2));
    QVERIFY(host.panel.RuleRowView(3)->y() > error->geometry().bottom());
    QTest::mouseClick(host.panel.RuleDeleteButton(2), Qt::LeftButton);
    QCOMPARE(cue->rules, (QStringList{CuePropertiesPanel::NewRuleText(), CuePropertiesPanel::NewRuleText()}));
  }

  // In the program a rule row is the rule editor view of its rule: an edit made in the view is
  // written into the cue, and a rule the view cannot read is an error row.
  void programRuleRowsAreRuleViews() {
    Hosted host(true);
    // The rule views the cue stack editor installs when it registers.
    CuePropertiesPanel::RuleViews() = nullptr;
    CuesEditorPanel::Register();
    auto cue = LoadedPanelCue(100);
    const QString unknownPhrase = QStringLiteral("Q:1\x1D\x1DT:");
    cue->rules = QStringList{CuePropertiesPanel::NewRuleText(), unknownPhrase};
    host.panel.CopyToFields(cue, false);
    auto* view = qobject_cast<VSRuleView*>(host.panel.RuleRowView(1));
    QVERIFY(view);
    QCOMPARE(view->rule()->StringValue(), CuePropertiesPanel::NewRuleText());
    QVERIFY(view->isVisible());
    QVERIFY(view->height() > 0);
    auto* error = qobject_cast<QLabel*>(host.panel.RuleRowView(2));
    QVERIFY(error);
    QVERIFY(error->text().startsWith(QStringLiteral("Rule 2 cannot be read")));

    const QString edited = QStringLiteral(
        "W:113\x1F"
        "1\x1D\x1DT:");
    view->setRule(std::make_shared<VSRule>(edited));
    const int before = host.changes;
    emit view->UserChanged(false);
    QCOMPARE(host.changes, before + 1);
    QCOMPARE(cue->rules, (QStringList{edited, unknownPhrase}));
  }

  // Tab goes through a rule's parts and on to the next rule; from the last rule the keyboard
  // leaves the rules for the panel's first field, and Shift-Tab leaves the first rule for the note.
  void tabGoesThroughTheRulesAndOut() {
    Hosted host(true);
    CuePropertiesPanel::RuleViews() = &CueRuleView::Make;
    auto cue = LoadedPanelCue(100);
    cue->rules = QStringList{CuePropertiesPanel::NewRuleText(), CuePropertiesPanel::NewRuleText()};
    host.panel.CopyToFields(cue, false);
    QTest::mouseClick(host.panel.NoteButton(), Qt::LeftButton);
    QVERIFY(host.panel.NoteField()->isVisible());
    auto* first = qobject_cast<VSRuleView*>(host.panel.RuleRowView(1));
    auto* second = qobject_cast<VSRuleView*>(host.panel.RuleRowView(2));
    QVERIFY(first && second);
    first->setFocus(Qt::TabFocusReason);
    QVERIFY(first->focusPart());
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(first->hasFocus());
    QCOMPARE(KeyboardWalk::TabOut(first, true), second);
    QVERIFY(second->focusPart());
    QCOMPARE(KeyboardWalk::TabOut(second, true), host.panel.NumberField());
    first->setFocus(Qt::TabFocusReason);
    QCOMPARE(KeyboardWalk::TabOut(first, false), host.panel.NoteField());
    QVERIFY(!first->focusPart());
  }

  // With no record the form looks as disabled as it is, in both palettes: its captions in the
  // palette's disabled text colour and its fields on a background apart from an editable field's;
  // typing into a field changes nothing.
  void noRecordLooksDisabled_data() { DesktopAppearance::AppearanceRows(); }
  void noRecordLooksDisabled() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Hosted host(true);
    host.panel.resize(500, 400);
    host.panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&host.panel));
    host.panel.CopyToFields(nullptr, false);
    QTest::keyClicks(host.panel.NameField(), QStringLiteral("House"));
    QCOMPARE(host.panel.NameField()->text(), QString());
    WindowFit::Settle(host.panel);
    const QImage picture = host.panel.grab().toImage();
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(picture.save(TestSupport::OutputDir() +
                         QStringLiteral("/CueProperties-no-record-%1.png").arg(DesktopAppearance::Name(dark))));
    const QPalette palette = QApplication::palette();
    for (QLabel* caption : {host.panel.NumberLabel(), host.panel.NameLabel(), host.panel.FadeLabel(),
                            host.panel.FollowLabel(), host.panel.LinkLabel()}) {
      QVERIFY2(!caption->isEnabled(), qPrintable(caption->text()));
      QCOMPARE(caption->palette().color(caption->foregroundRole()),
               palette.color(QPalette::Disabled, QPalette::WindowText));
    }
    for (SuperTextField* field : {host.panel.NumberField(), host.panel.NameField(), host.panel.FadeField()}) {
      QVERIFY(!field->isEnabled());
      const QPoint inside = field->mapTo(&host.panel, QPoint(field->width() / 2, field->height() / 2));
      QVERIFY2(picture.pixelColor(inside) != palette.color(QPalette::Active, QPalette::Base),
               qPrintable(picture.pixelColor(inside).name()));
    }
    // A record shown again makes the form editable, its fields on the editable background.
    host.panel.CopyToFields(LoadedPanelCue(100), false);
    WindowFit::Settle(host.panel);
    const QImage shown = host.panel.grab().toImage();
    for (QLabel* caption : {host.panel.NumberLabel(), host.panel.NameLabel()}) QVERIFY(caption->isEnabled());
    SuperTextField* name = host.panel.NameField();
    QCOMPARE(shown.pixelColor(name->mapTo(&host.panel, QPoint(name->width() - 6, name->height() / 2))),
             palette.color(QPalette::Active, QPalette::Base));
  }

  void clearedFieldsKeepNothingEditable() {
    Hosted host(true);
    auto cue = LoadedPanelCue(100);
    host.panel.CopyToFields(cue, false);
    host.panel.CopyToFields(nullptr, false);
    for (QWidget* field :
         {static_cast<QWidget*>(host.panel.NumberField()), static_cast<QWidget*>(host.panel.NameField()),
          static_cast<QWidget*>(host.panel.FadeField()), static_cast<QWidget*>(host.panel.NoteButton())})
      QVERIFY(!field->isEnabled());
    QVERIFY(!host.panel.NoRulesLabel()->isVisible());
    QCOMPARE(host.panel.RuleRowCount(), qint64(0));
    // Edits without a record change nothing.
    host.panel.AddRule(0);
    QVERIFY(cue->rules.isEmpty());
  }
};
VS_TEST(CuePropertiesPanelTest)
#include "CuePropertiesPanel_test.moc"
