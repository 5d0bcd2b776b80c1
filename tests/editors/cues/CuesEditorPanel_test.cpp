// The cue stack editor in a show editor window, against Apache as the controller's file channel
// and the fake controller for commands, cue-stack-info replies and the live channel. Stored cue
// files are read back with the record decoder.
#include <QTabBar>
#include <QTest>

#include "CueEditorTestSupport.h"
#include "CuePropertiesPanel.h"
#include "ListControlFillerBar.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"

using namespace CueEditorTest;

namespace {
QString Exe(const QString& line) { return QStringLiteral("EXE usr=-1 cmd=") + line; }
}  // namespace

class CuesEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void listsTheStackAndShowsACue() {
    Show show;
    if (!show.Start({{"cues/Main/1.50.cue", CueFile(150, "Intro")},
                     {"cues/Main/12.00.cue", CueFile(1200, "Blackout")},
                     {"cues/Main/notes.txt", "not a cue"},
                     {"cues/Main/7.preset", CueFile(7, "Preset", CueResource::kPreset)}}))
      QSKIP("peers could not start");
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    QCOMPARE(panel->TitleLabel()->text(), QStringLiteral("Cue Stack : Main"));
    QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("2 cues"));
    VSResourceListBox* list = panel->ObjectList();
    QCOMPARE(list->CellText(0, 1), QStringLiteral("00000150/-1"));
    QCOMPARE(list->CellText(0, 2), QStringLiteral("Intro"));
    QCOMPARE(list->CellText(1, 3), QStringLiteral("3"));
    QCOMPARE(show.lastPage->launched, QStringList{show.apache.address() + " cue-editor"});

    Show::SelectRow(panel, 1);
    QTRY_VERIFY(panel->cue() && panel->cue()->name == "Blackout");
    QCOMPARE(panel->viewPath(), QStringLiteral("cues/Main/12.00.cue"));
    QCOMPARE(panel->PropertiesPanel()->NumberField()->text(), QStringLiteral("12"));
    QVERIFY(show.lastPage->sent.last().startsWith("editCueData {\"levels\":"));
    QVERIFY(!panel->ApplyButton()->isEnabled());
  }

  // End to end: a new stack, new cues, edits in the properties and on the content page, applied,
  // and the files read back.
  void newStackNewCuesStored() {
    Show show;
    if (!show.Start({{"cues/", {}}})) QSKIP("peers could not start");
    show.window->NavigateTo("Resources/Cues");
    auto* top = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(top);
    top->CreateNewCueStack(QStringLiteral("Encore"));
    QVERIFY(show.controller.WaitFor(Exe("LOAD STACKS"), 10000));
    QVERIFY(show.Exists("cues/Encore/"));
    CuesEditorPanel* panel = show.Select("Encore", "Cues", 0);
    QVERIFY(panel);
    QTRY_COMPARE(panel->ListCaption()->Text(), QStringLiteral("No Cues (Click \"+\" to add a new Cue)"));

    panel->DoNewCue();
    QCOMPARE(panel->newResource(), qint64(100));
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
    QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Cancel"));
    QVERIFY(panel->ApplyButton()->isEnabled());
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("House"));
    // The page reports edited levels; Apply asks it for them before storing.
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.lastPage->sent.last(), QStringLiteral("requestCueData"));
    QVERIFY(!show.Exists("cues/Encore/1.00.cue"));
    QByteArray levels(512, '\0');
    levels[0] = char(255);
    levels[9] = char(128);
    QByteArray mask(64, '\0');
    mask[0] = char(0x80);
    mask[1] = char(0x40);
    show.lastPage->Answer("currentCueData", QStringLiteral(R"({"mask":"%1","levels":"%2"})")
                                                .arg(QString::fromLatin1(mask.toBase64()),
                                                     QString::fromLatin1(levels.toBase64()))
                                                .toUtf8());
    QVERIFY(show.controller.WaitFor(Exe("LOAD CUES"), 10000));
    const std::shared_ptr<CueResource> stored = Decoded(show.File("cues/Encore/1.00.cue"));
    QVERIFY(stored);
    QCOMPARE(stored->name, QStringLiteral("House"));
    QCOMPARE(stored->channels, qint64(512));
    QCOMPARE(stored->ChannelValue(1), qint64(255));
    QCOMPARE(stored->ChannelValue(10), qint64(128));
    QCOMPARE(stored->ChannelValue(2), qint64(-1));
    QCOMPARE(panel->newResource(), qint64(-1));
    QVERIFY(!panel->touched());
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));

    // A second cue is numbered above the first and stored as typed.
    panel->DoNewCue();
    QCOMPARE(panel->newResource(), qint64(200));
    SuperTextField* number = panel->PropertiesPanel()->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("2.5"));
    panel->ApplyButton_Pressed();
    QTRY_VERIFY_WITH_TIMEOUT(show.Exists("cues/Encore/2.50.cue"), 10000);
    QVERIFY(!show.Exists("cues/Encore/2.00.cue"));
    QVERIFY(Show::Loaded(panel, 2));
    QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("2 cues"));
  }

  // Storing a new record under the number of one that exists asks; refusing keeps it unapplied.
  void newRecordOverAnExistingOneAsks() {
    Show show;
    if (!show.Start({{"cues/Main/3.00.cue", CueFile(300, "Three")}})) QSKIP("peers could not start");
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    panel->DoNewCue();
    SuperTextField* number = panel->PropertiesPanel()->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("3"));
    show.presenter.answer = DialogPresenter::Button::Cancel;
    panel->ApplyButton_Pressed();
    QCOMPARE(show.presenter.messages(), QStringList{"Cue 3 already exists."});
    QVERIFY(panel->touched());
    QCOMPARE(panel->newResource(), qint64(400));
    QCOMPARE(Decoded(show.File("cues/Main/3.00.cue"))->name, QStringLiteral("Three"));

    show.presenter.answer = DialogPresenter::Button::Action;
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("3"));
    panel->ApplyButton_Pressed();
    QTRY_COMPARE_WITH_TIMEOUT(Decoded(show.File("cues/Main/3.00.cue"))->name, QStringLiteral("Untitled Cue"), 10000);
  }

  // Renumbering onto an existing cue asks; Cancel puts the number back and keeps the other edits
  // unapplied; Overwrite stores under the new number and removes the old file.
  void renumberingAsksBeforeOverwriting() {
    Show show;
    if (!show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/2.00.cue", CueFile(200, "Two")}}))
      QSKIP("peers could not start");
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue() && panel->cue()->resID == 100);
    CuePropertiesPanel* properties = panel->PropertiesPanel();
    properties->NameField()->selectAll();
    QTest::keyClicks(properties->NameField(), QStringLiteral("Uno"));
    properties->NumberField()->setFocus();
    properties->NumberField()->selectAll();
    QTest::keyClicks(properties->NumberField(), QStringLiteral("2"));
    show.presenter.answer = DialogPresenter::Button::Cancel;
    panel->ApplyButton_Pressed();
    QCOMPARE(show.presenter.messages(),
             QStringList{"Are you sure you want to change the number of Cue 1 to Cue 2 which will overwrite the "
                         "existing Cue 2?"});
    QCOMPARE(properties->NumberField()->text(), QStringLiteral("1"));
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QCOMPARE(panel->cue()->name, QStringLiteral("Uno"));
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("One"));

    show.presenter.answer = DialogPresenter::Button::Action;
    properties->NumberField()->selectAll();
    QTest::keyClicks(properties->NumberField(), QStringLiteral("2"));
    panel->ApplyButton_Pressed();
    QTRY_VERIFY_WITH_TIMEOUT(!show.Exists("cues/Main/1.00.cue"), 10000);
    QCOMPARE(Decoded(show.File("cues/Main/2.00.cue"))->name, QStringLiteral("Uno"));
    QVERIFY(Show::Loaded(panel, 1));
  }

  // A store the controller refuses leaves the cue unapplied, its edits kept, and says so.
  void failedStoreStaysUnapplied() {
    Show show;
    if (!show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue/", {}}}))
      QSKIP("peers could not start");
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    panel->DoNewCue();
    QCOMPARE(panel->newResource(), qint64(200));
    SuperTextField* number = panel->PropertiesPanel()->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("5"));
    panel->ApplyButton_Pressed();
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{"Cue 5 could not be stored."}, 10000);
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QCOMPARE(panel->cue()->name, QStringLiteral("Untitled Cue"));
  }
};
VS_TEST(CuesEditorPanelTest)
#include "CuesEditorPanel_test.moc"
