// The DMX triggers editor against Apache and the fake controller: listing with the Details of each
// type, the example trigger stored and read back, a submaster out of range shown without being
// changed, and an unreadable rule kept. Its failures are in the table of every trigger editor.
#include <QFile>
#include <functional>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "DMXTriggersPropertiesPanel.h"
#include "ListControlFillerBar.h"
#include "RecordingPresenter.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "TriggerSummaries.h"
#include "TriggersEditorTestSupport.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "view/VSRuleView.h"

using TriggersEditorTest::DMXFile;
using TriggersEditorTest::Retype;
using TriggersEditorTest::Show;

namespace {
const QList<std::pair<QString, QByteArray>> kTriggers = {
    {QStringLiteral("dmxtriggers/12.dmxtrig"),
     DMXFile(12, "Fader", DMXTrigResource::kSubmaster, 4, [](DMXTrigResource& t) { t.invert = true; })},
    {QStringLiteral("dmxtriggers/3.dmxtrig"), DMXFile(3, "Door", DMXTrigResource::kRange, 0,
                                                      [](DMXTrigResource& t) {
                                                        t.rules = {
                                                            QStringLiteral("W:114\x1f"
                                                                           "0\x1d\x1dT:901\x1fPlayback 1; Cue 1 Go"),
                                                            QStringLiteral("W:114\x1f"
                                                                           "1\x1d\x1dT:901\x1fPlayback 1; Clear")};
                                                      })},
    {QStringLiteral("dmxtriggers/20.dmxtrig"), DMXFile(20, "Console", DMXTrigResource::kChange, 9,
                                                       [](DMXTrigResource& t) {
                                                         t.action = QStringLiteral("Button 1 On");
                                                         t.delay = 500;
                                                       })},
    {QStringLiteral("dmxtriggers/notes.txt"), QByteArray("not a trigger")}};
}  // namespace
// An edit made on the DMX trigger properties panel.
using DMXPanelEdit = std::function<void(DMXTriggersPropertiesPanel&)>;
Q_DECLARE_METATYPE(DMXPanelEdit)

class DMXTriggersEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void listsWithTheDetailsOfEachType();
  void exampleStoredAndReadBack();
  void typesShowTheirOwnRows();
  void submasterOutOfRangeIsShownUnchanged();
  void unreadableRuleIsKeptAndCanBeDeleted();
  void unreadableRuleTipShowsAsText_data();
  void unreadableRuleTipShowsAsText();
  void fileListedInCapitalsKeepsItsName();
  void editsAskForTheRefill_data();
  void editsAskForTheRefill();
  void ruleRowChangeSaysWhetherToRefill();
};

// Files of other kinds are not listed; each row sorts its Details by the record read from its file.
void DMXTriggersEditorPanelTest::listsWithTheDetailsOfEachType() {
  Show show;
  QVERIFY(show.Start(kTriggers));
  DMXTriggersEditorPanel* panel = show.SelectDMX(3);
  QVERIFY(panel);
  QCOMPARE(Show::Numbers(panel), QList<qint64>({3, 12, 20}));
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("3 DMX triggers"));
  QVERIFY(!panel->liveColumnVisible());
  QCOMPARE(panel->ObjectList()->CellText(0, 3), QStringLiteral("00001 R 128 255 002"));
  QCOMPARE(panel->ObjectList()->CellText(1, 3), QStringLiteral("00005 S 01 I"));
  QCOMPARE(panel->ObjectList()->CellText(2, 3), QString());
  QCOMPARE(panel->ObjectList()->CellText(2, 2), QStringLiteral("Console"));
  Show::SelectRow(panel, 2);
  QTRY_VERIFY(panel->shownRecord() == panel->ObjectList()->rowData(2)->res());
  QCOMPARE(
      SummaryTexts::Marked(TriggerSummaries::DMX(*std::dynamic_pointer_cast<DMXTrigResource>(panel->shownRecord()))),
      QStringLiteral("Channel: ‹10›, Act: ‹Button 1 On›, Delay: ‹500›"));
}

// The example from the help link, stored, told to the controller and read back with its decoder.
void DMXTriggersEditorPanelTest::exampleStoredAndReadBack() {
  Show show;
  QVERIFY(show.Start(kTriggers));
  DMXTriggersEditorPanel* panel = show.SelectDMX(3);
  QVERIFY(panel);
  QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("help://dmx-trigger//example/")));
  QCOMPARE(panel->newResource(), 21);
  QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
  DMXTriggersPropertiesPanel* properties = panel->propertiesPanel();
  QCOMPARE(properties->NameField()->mText(), QStringLiteral("Example DMX Trigger"));
  QCOMPARE(properties->ChannelField()->mText(), QStringLiteral("510"));
  QCOMPARE(properties->RuleRowCount(), 2);
  QVERIFY(properties->RuleRowView(1));
  Retype(properties->RangeLowField(), QStringLiteral("100"));
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD DMXTRIG")));
  QTRY_VERIFY(show.StoredDMX(21));
  const std::shared_ptr<DMXTrigResource> stored = show.StoredDMX(21);
  QCOMPARE(stored->name, QStringLiteral("Example DMX Trigger"));
  QCOMPARE(stored->channel, 509);
  QCOMPARE(stored->rangeLow, 100);
  QCOMPARE(stored->rangeHigh, 255);
  QCOMPARE(stored->rules, QStringList({QStringLiteral("W:114\x1f"
                                                      "0\x1d\x1dT:901\x1fPlayback 1; Cue 1 Go"),
                                       QStringLiteral("W:114\x1f"
                                                      "1\x1d\x1dT:901\x1fPlayback 1; Clear")}));
  QVERIFY(Show::Loaded(panel, 4));
  QVERIFY(!panel->touched());
}

// Each type shows its own rows; a type changed and stored keeps the channel, and the delay typed.
void DMXTriggersEditorPanelTest::typesShowTheirOwnRows() {
  Show show;
  QVERIFY(show.Start(kTriggers));
  DMXTriggersEditorPanel* panel = show.SelectDMX(3);
  QVERIFY(panel);
  DMXTriggersPropertiesPanel* properties = panel->propertiesPanel();
  Show::SelectRow(panel, 0);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Door"));
  QVERIFY(properties->RangeLowField()->isVisibleTo(properties));
  QVERIFY(!properties->SubmasterField()->isVisibleTo(properties));
  QVERIFY(!properties->DelayField()->isVisibleTo(properties));
  QCOMPARE(properties->RuleRowCount(), 2);

  properties->ModeMenu()->setItemIndex(DMXTrigResource::kChange);
  emit properties->ModeMenu()->UserChanged();
  QVERIFY(!properties->RangeLowField()->isVisibleTo(properties));
  QVERIFY(properties->DelayField()->isVisibleTo(properties));
  QCOMPARE(properties->RuleRowCount(), 0);
  Retype(properties->DelayField(), QStringLiteral("250"));
  Retype(properties->ChannelField(), QStringLiteral("16384"));
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD DMXTRIG")));
  QTRY_COMPARE(show.StoredDMX(3)->mode, DMXTrigResource::kChange);
  QCOMPARE(show.StoredDMX(3)->delay, 250);
  QCOMPARE(show.StoredDMX(3)->channel, 16383);
}

// Shown as out of range and kept as it is, until the user types a submaster.
void DMXTriggersEditorPanelTest::submasterOutOfRangeIsShownUnchanged() {
  Show show;
  QVERIFY(
      show.Start({{QStringLiteral("dmxtriggers/1.dmxtrig"),
                   DMXFile(1, "Far", DMXTrigResource::kSubmaster, 0, [](DMXTrigResource& t) { t.playback = 40; })}}));
  DMXTriggersEditorPanel* panel = show.SelectDMX(1);
  QVERIFY(panel);
  DMXTriggersPropertiesPanel* properties = panel->propertiesPanel();
  Show::SelectRow(panel, 0);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Far"));
  QVERIFY(properties->SubmasterRangeLabel()->isVisibleTo(properties));
  QCOMPARE(properties->SubmasterRangeLabel()->text(), QStringLiteral("Submaster 41 is out of range (1–32)"));
  QVERIFY(!panel->touched());
  QCOMPARE(std::dynamic_pointer_cast<DMXTrigResource>(panel->shownRecord())->playback, 40);

  // Another edit stores it as it was.
  Retype(properties->NameField(), QStringLiteral("Far away"));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.StoredDMX(1)->name, QStringLiteral("Far away"));
  QCOMPARE(show.StoredDMX(1)->playback, 40);

  Retype(properties->SubmasterField(), QStringLiteral("7"));
  QVERIFY(!properties->SubmasterRangeLabel()->isVisibleTo(properties));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.StoredDMX(1)->playback, 6);
}

// A stored rule the rule model cannot read is an error row; its text stays until it is deleted.
void DMXTriggersEditorPanelTest::unreadableRuleIsKeptAndCanBeDeleted() {
  QFile fixture(QStringLiteral(VS_SOURCE_DIR "/tests/editors/triggers/fixtures/malformed-rules.txt"));
  QVERIFY(fixture.open(QIODevice::ReadOnly));
  const QStringList rules = QString::fromUtf8(fixture.readAll()).split(u'\n');
  Show show;
  QVERIFY(show.Start({{QStringLiteral("dmxtriggers/2.dmxtrig"),
                       DMXFile(2, "Odd", DMXTrigResource::kRange, 0, [&](DMXTrigResource& t) { t.rules = rules; })}}));
  DMXTriggersEditorPanel* panel = show.SelectDMX(1);
  QVERIFY(panel);
  DMXTriggersPropertiesPanel* properties = panel->propertiesPanel();
  Show::SelectRow(panel, 0);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Odd"));
  QCOMPARE(properties->RuleRowCount(), 2);
  QVERIFY(properties->RuleRowView(1));
  QVERIFY(!properties->RuleRowView(2));
  QVERIFY(properties->RuleRowError(2));
  QVERIFY(!panel->touched());

  Retype(properties->NameField(), QStringLiteral("Odder"));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.StoredDMX(2)->name, QStringLiteral("Odder"));
  QCOMPARE(show.StoredDMX(2)->rules, rules);

  show.presenter.answer = DialogPresenter::Button::Action;
  properties->DeleteRule(2);
  QCOMPARE(properties->RuleRowCount(), 1);
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.StoredDMX(2)->rules, rules.mid(0, 1));
}

void DMXTriggersEditorPanelTest::unreadableRuleTipShowsAsText_data() { MarkupProbe::AddHostileRows(false, "rule"); }

// The tip of an error row is the rule's text from the show: it shows as it is and reads no file it
// names.
void DMXTriggersEditorPanelTest::unreadableRuleTipShowsAsText() {
  QFETCH(QString, rule);
  MarkupProbe::Folder folder;
  QVERIFY(folder.ready());
  Show show;
  QVERIFY(show.Start({{QStringLiteral("dmxtriggers/2.dmxtrig"),
                       DMXFile(2, "Odd", DMXTrigResource::kRange, 0, [&](DMXTrigResource& t) { t.rules = {rule}; })}}));
  DMXTriggersEditorPanel* panel = show.SelectDMX(1);
  QVERIFY(panel);
  DMXTriggersPropertiesPanel* properties = panel->propertiesPanel();
  Show::SelectRow(panel, 0);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Odd"));
  QVERIFY(properties->RuleRowError(1));
  const MarkupProbe::Shown tip = MarkupProbe::Of(properties->RuleRowError(1)->toolTip());
  QCOMPARE(tip.text, rule);
  QVERIFY(tip.asked.isEmpty());
}

// A file listed as "3.DMXTRIG" is read, stored and deleted under that name, never as "3.dmxtrig".
void DMXTriggersEditorPanelTest::fileListedInCapitalsKeepsItsName() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("dmxtriggers/3.DMXTRIG"), DMXFile(3, "Door", DMXTrigResource::kRange, 0)},
                      {QStringLiteral("dmxtriggers/4.dmxtrig"), DMXFile(4, "Fader", DMXTrigResource::kSubmaster, 1)}}));
  DMXTriggersEditorPanel* panel = show.SelectDMX(2);
  QVERIFY(panel);
  QCOMPARE(panel->ObjectList()->CellText(0, 2), QStringLiteral("Door"));
  QVERIFY(panel->ObjectList()->rowData(0)->res()->valid);
  Show::SelectRow(panel, 0);
  DMXTriggersPropertiesPanel* properties = panel->propertiesPanel();
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Door"));
  Retype(properties->NameField(), QStringLiteral("Stage door"));
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD DMXTRIG")));
  QTRY_COMPARE(TriggersEditorTest::Decoded<DMXTrigResource>(show.File(QStringLiteral("dmxtriggers/3.DMXTRIG")))->name,
               QStringLiteral("Stage door"));
  QVERIFY(!show.Exists(QStringLiteral("dmxtriggers/3.dmxtrig")));
  QVERIFY(Show::Loaded(panel, 2));

  show.presenter.answer = DialogPresenter::Button::Action;
  Show::SelectRow(panel, 0);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Stage door"));
  panel->DeleteSelected();
  QTRY_VERIFY(!show.Exists(QStringLiteral("dmxtriggers/3.DMXTRIG")));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({4}));
}

void DMXTriggersEditorPanelTest::editsAskForTheRefill_data() {
  QTest::addColumn<DMXPanelEdit>("edit");
  QTest::addColumn<qint64>("mode");
  const auto type = [](SuperTextField* field, const char* text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
  };
  QTest::newRow("channel") << DMXPanelEdit([type](DMXTriggersPropertiesPanel& p) { type(p.ChannelField(), "12"); })
                           << qint64(DMXTrigResource::kRange);
  QTest::newRow("type") << DMXPanelEdit([](DMXTriggersPropertiesPanel& p) {
    p.ModeMenu()->setItemIndex(DMXTrigResource::kChange);
    emit p.ModeMenu()->UserChanged();
  }) << qint64(DMXTrigResource::kRange);
  QTest::newRow("range") << DMXPanelEdit([type](DMXTriggersPropertiesPanel& p) { type(p.RangeLowField(), "20"); })
                         << qint64(DMXTrigResource::kRange);
  QTest::newRow("add rule") << DMXPanelEdit([](DMXTriggersPropertiesPanel& p) { p.AddRule(1); })
                            << qint64(DMXTrigResource::kRange);
  QTest::newRow("delete rule") << DMXPanelEdit([](DMXTriggersPropertiesPanel& p) { p.DeleteRule(1); })
                               << qint64(DMXTrigResource::kRange);
  QTest::newRow("submaster") << DMXPanelEdit([type](DMXTriggersPropertiesPanel& p) { type(p.SubmasterField(), "3"); })
                             << qint64(DMXTrigResource::kSubmaster);
  QTest::newRow("invert") << DMXPanelEdit([](DMXTriggersPropertiesPanel& p) { p.SubmasterInvertCheckbox()->click(); })
                          << qint64(DMXTrigResource::kSubmaster);
  QTest::newRow("delay") << DMXPanelEdit([type](DMXTriggersPropertiesPanel& p) { type(p.DelayField(), "300"); })
                         << qint64(DMXTrigResource::kChange);
}

// Every edit of the trigger's own fields and rule list asks its host to fill the panel again.
void DMXTriggersEditorPanelTest::editsAskForTheRefill() {
  QFETCH(DMXPanelEdit, edit);
  QFETCH(qint64, mode);
  RecordingPresenter presenter;
  presenter.answer = DialogPresenter::Button::Action;
  auto trigger = std::make_shared<DMXTrigResource>();
  trigger->resID = 4;
  trigger->valid = true;
  trigger->mode = mode;
  trigger->rules = {QStringLiteral("W:114\x1f"
                                   "0\x1d\x1dT:901\x1fPlayback 1; Cue 1 Go")};
  DMXTriggersPropertiesPanel panel;
  panel.resize(600, 500);
  panel.show();
  panel.CopyToFields(trigger, false);
  QSignalSpy changed(&panel, &RecordHeaderPanel::DataChanged);
  edit(panel);
  QVERIFY(!changed.isEmpty());
  for (const QList<QVariant>& raised : changed) QVERIFY(raised.at(1).toBool());
}

// A rule row's change asks for the refill as the row says: not while its text is typed.
void DMXTriggersEditorPanelTest::ruleRowChangeSaysWhetherToRefill() {
  auto trigger = std::make_shared<DMXTrigResource>();
  trigger->resID = 4;
  trigger->valid = true;
  trigger->mode = DMXTrigResource::kRange;
  trigger->rules = {QStringLiteral("W:114\x1f"
                                   "0\x1d\x1dT:901\x1fPlayback 1; Cue 1 Go")};
  DMXTriggersPropertiesPanel panel;
  panel.CopyToFields(trigger, false);
  QVERIFY(panel.RuleRowView(1));
  QSignalSpy changed(&panel, &RecordHeaderPanel::DataChanged);
  emit panel.RuleRowView(1)->UserChanged(false);
  emit panel.RuleRowView(1)->UserChanged(true);
  QCOMPARE(changed.size(), 2);
  QCOMPARE(changed.at(0).at(1).toBool(), false);
  QCOMPARE(changed.at(1).at(1).toBool(), true);
}

VS_TEST(DMXTriggersEditorPanelTest)
#include "DMXTriggersEditorPanel_test.moc"
