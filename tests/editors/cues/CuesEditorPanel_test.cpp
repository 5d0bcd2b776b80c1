// The cue stack editor in a show editor window, against Apache as the controller's file channel
// and the fake controller for commands, cue-stack-info replies and the live channel. Stored cue
// files are read back with the record decoder.
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "CueEditorTestSupport.h"
#include "CueListTexts.h"
#include "CuePropertiesPanel.h"
#include "CueStackDialogs.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "ListControlFillerBar.h"
#include "MarkupProbe.h"
#include "MessageBoxPresenter.h"
#include "ScopedInstall.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"

using namespace CueEditorTest;

namespace {
// Shows the stack "Main" of `rows` cues and types "Uno" over the name of its first, "One".
CuesEditorPanel* CuesPanelFirstRenamed(Show& show, int rows) {
  CuesEditorPanel* panel = show.Select("Main", "Cues", rows);
  if (!panel) return nullptr;
  Show::SelectRow(panel, 0);
  SuperTextField* name = panel->PropertiesPanel()->NameField();
  if (!EventLoopWait::Until([&] { return name->mText() == QLatin1String("One"); }, 5000)) return nullptr;
  name->setFocus();
  name->selectAll();
  QTest::keyClicks(name, QStringLiteral("Uno"));
  return panel;
}

// Shows each question in the real message box and answers it with a click on the button
// captioned `press`, or Escape when that is empty; `first` runs once, while the first box is up
// (its event loop is where the controller's answers come in meanwhile).
class MessageBoxAnswers : public MessageBoxPresenter {
 public:
  Button ShowModal(const MessageDialog& dialog) override {
    shown << dialog.message;
    QTimer::singleShot(0, [this] {
      if (const std::function<void()> during = std::exchange(first, nullptr)) during();
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      if (press.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      for (QAbstractButton* button : box->buttons())
        if (button->text() == press) button->click();
    });
    return MessageBoxPresenter::ShowModal(dialog);
  }
  QStringList shown;
  QString press;
  std::function<void()> first;

 private:
  ScopedInstall<DialogPresenter> mInstalled{this};
};
}  // namespace

class CuesEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void listsTheStackAndShowsACue() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.50.cue", CueFile(150, "Intro")},
                        {"cues/Main/12.00.cue", CueFile(1200, "Blackout")},
                        {"cues/Main/notes.txt", "not a cue"},
                        {"cues/Main/7.preset", CueFile(7, "Preset", CueResource::kPreset)}}));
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
    QVERIFY(show.Start({{"cues/", {}}}));
    show.window->NavigateTo("Resources/Cues");
    auto* top = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(top);
    top->CreateNewCueStack(QStringLiteral("Encore"));
    QVERIFY(show.controller.WaitFor(Exe("LOAD STACKS"), 10000));
    QVERIFY(show.Exists("cues/Encore/"));
    CuesEditorPanel* panel = show.Select("Encore", "Cues", 0);
    QVERIFY(panel);
    // The empty list says what to do, whole, in its middle and in the caption under it.
    QTRY_COMPARE(panel->ListCaption()->Text(), QStringLiteral("No Cues (Click \"+\" to add a new Cue)"));
    QCOMPARE(panel->ObjectList()->emptyText(), QStringLiteral("No Cues (Click \"+\" to add a new Cue)"));
    const QImage empty = panel->ObjectList()->viewport()->grab().toImage();
    const DesktopAppearance::TextSample said = DesktopAppearance::MeasureText(empty, empty.rect());
    QVERIFY(said.inkPixels > 100);
    QVERIFY2(said.ratio >= DesktopAppearance::kTextContrast, qPrintable(said.Describe()));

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
    show.lastPage->Answer("currentCueData",
                          QStringLiteral(R"({"mask":"%1","levels":"%2"})")
                              .arg(QString::fromLatin1(mask.toBase64()), QString::fromLatin1(levels.toBase64()))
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

    // A second cue is numbered above the first and stored as typed. The store's answer lists the
    // stack again: a New pressed while that listing is on its way is made once it has ended.
    panel->DoNewCue();
    QVERIFY(EventLoopWait::Until([&] { return panel->newResource() == 200; }, 10000));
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
    QVERIFY(show.Start({{"cues/Main/3.00.cue", CueFile(300, "Three")}}));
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
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/2.00.cue", CueFile(200, "Two")}}));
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

  // A number typed over an existing cue's (cue 1's, or a new cue's), then the page left: the leave
  // asks before it overwrites that cue, and Cancel keeps the window and the page as they were, the
  // number as typed and nothing stored.
  void leaveCancelledAtTheOverwriteKeepsTheNumber_data() {
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("newCue");
    QTest::addColumn<QString>("asked");
    const QString renumbering =
        "Are you sure you want to change the number of Cue 1 to Cue 2 which will overwrite the existing Cue 2?";
    QTest::newRow("close") << true << false << renumbering;
    QTest::newRow("another section") << false << false << renumbering;
    QTest::newRow("new cue, close") << true << true << "Cue 2 already exists.";
  }
  void leaveCancelledAtTheOverwriteKeepsTheNumber() {
    QFETCH(bool, close);
    QFETCH(bool, newCue);
    QFETCH(QString, asked);
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/2.00.cue", CueFile(200, "Two")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    if (newCue) {
      QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
      QCOMPARE(panel->newResource(), qint64(300));
    } else {
      Show::SelectRow(panel, 0);
      QTRY_VERIFY(panel->cue() && panel->cue()->resID == 100);
    }
    SuperTextField* number = panel->PropertiesPanel()->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("2"));
    show.presenter.answer = DialogPresenter::Button::Cancel;
    QPointer<ShowEditorWindow> window = show.window;
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    if (close)
      QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    else
      window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    QTRY_VERIFY_WITH_TIMEOUT(!window || !window->leavingSection() && (!close || !cancelled.isEmpty()), 10000);
    if (!window) show.window = nullptr;
    QVERIFY2(window && window->isVisible() && !window->closing(), "the window closed");
    QCOMPARE(show.presenter.messages(), QStringList{asked});
    QCOMPARE(window->currentPanel(), panel);
    QCOMPARE(number->text(), QStringLiteral("2"));
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("One"));
    QCOMPARE(Decoded(show.File("cues/Main/2.00.cue"))->name, QStringLiteral("Two"));
    QVERIFY(!show.Exists("cues/Main/3.00.cue"));
  }

  // Cue 1's store waits at the controller while 2 is typed key by key over its number, and Ctrl+W
  // asks, in the real message box, before that overwrites cue 2; the store is answered while the
  // question is up. Cancel and Escape keep the window, the number as typed and cue 2 as it was,
  // asked once; Overwrite stores cue 1 as cue 2 and the window closes.
  void closeWhileAStoreWaitsAsksBeforeOverwriting_data() {
    QTest::addColumn<QString>("press");  // the button clicked; empty: Escape
    QTest::newRow("cancel") << "Cancel";
    QTest::newRow("escape") << "";
    QTest::newRow("overwrite") << "Overwrite";
  }
  void closeWhileAStoreWaitsAsksBeforeOverwriting() {
    QFETCH(QString, press);
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/2.00.cue", CueFile(200, "Two")}}));
    CuesEditorPanel* panel = CuesPanelFirstRenamed(show, 2);
    QVERIFY(panel);
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.window->storesPending());
    SuperTextField* number = panel->PropertiesPanel()->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("2"));
    MessageBoxAnswers boxes;
    boxes.press = press;
    boxes.first = [&] {
      QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
      QVERIFY(EventLoopWait::Until(
          [&] {
            const std::shared_ptr<CueResource> stored = Decoded(show.File("cues/Main/1.00.cue"));
            return stored && stored->name == QLatin1String("Uno");
          },
          10000));
      QVERIFY(EditorTest::QueueIdle(show.window));
    };
    QPointer<ShowEditorWindow> window = show.window;
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!window || !cancelled.isEmpty(), 10000);
    if (!window) show.window = nullptr;
    const QStringList asked{
        "Are you sure you want to change the number of Cue 1 to Cue 2 which will overwrite the existing Cue 2?"};
    if (press == QLatin1String("Overwrite")) {
      QVERIFY(!window);
      QCOMPARE(boxes.shown, asked);
      QCOMPARE(Decoded(show.File("cues/Main/2.00.cue"))->name, QStringLiteral("Uno"));
      QVERIFY(!show.Exists("cues/Main/1.00.cue"));
      return;
    }
    QVERIFY2(window && window->isVisible() && !window->closing(), "the window closed");
    QCOMPARE(boxes.shown, asked);
    QCOMPARE(window->currentPanel(), panel);
    QCOMPARE(number->text(), QStringLiteral("2"));
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(EditorTest::QueueIdle(show.window));
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Uno"));
    QCOMPARE(Decoded(show.File("cues/Main/2.00.cue"))->name, QStringLiteral("Two"));
  }

  // A cue's edit kept after its store was refused, another cue chosen: its stack keeps its name
  // while the window holds the edit (the user is told why), so the edit stays where the window
  // and the page find it.
  void stackHoldingAKeptEditKeepsItsName() {
    Show show;
    show.apache.Refuse("PUT", show.kShow + QStringLiteral("cues/Main/1.00.cue"));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/2.00.cue", CueFile(200, "Two")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue() && panel->cue()->resID == 100);
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Uno"));
    Show::SelectRow(panel, 1);
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{"Cue 1 could not be stored."}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);
    show.presenter.shown.clear();

    panel->RunSettingsAction(2);
    RenameCueStackWindow* sheet = nullptr;
    QVERIFY(EventLoopWait::Until(
        [&] { return (sheet = show.window->findChild<RenameCueStackWindow*>()) && sheet->isVisible(); }, 5000));
    sheet->NameField()->setFocus();
    sheet->NameField()->selectAll();
    QTest::keyClicks(sheet->NameField(), QStringLiteral("Main2"));
    QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{"The cue stack \"Main\" cannot be renamed now."},
                              5000);
    QVERIFY2(show.presenter.explanations().constFirst().startsWith(QStringLiteral("Cue 1 has changes")),
             qPrintable(show.presenter.explanations().constFirst()));
    QVERIFY(EditorTest::QueueIdle(show.window));
    QVERIFY(!show.window->storesPending());
    QVERIFY(show.Exists("cues/Main/2.00.cue"));
    QVERIFY(!show.Exists("cues/Main2"));
    QVERIFY(EditorTest::ChildNames(show.window->cuesItem()).contains(QStringLiteral("Main")));
    QCOMPARE(show.window->keptStores(), QStringList{"Cue 1 could not be stored."});
  }

  // The controller holds its answers while "First Edit" is applied and "Second Edit" is typed and
  // left with Tab: once the first store is answered the second follows it, the field keeps what
  // was typed and nothing stays pending.
  void editTypedDuringAStoreFollowsIt() {
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    QTRY_COMPARE(name->mText(), QStringLiteral("One"));
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("First Edit"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    // Handed to its store, which the window counts until the controller answers: nothing typed
    // stays on the page, and the page is pending until the store is answered.
    QVERIFY(!panel->touched());
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(show.window->storesPending());
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Second Edit"));
    QTest::keyClick(name, Qt::Key_Tab);
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_COMPARE_WITH_TIMEOUT(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Second Edit"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->HasPendingEdits(), 10000);
    QVERIFY(Show::Loaded(panel, 1));
    QTRY_VERIFY(!panel->ObjectList()->listingInProgress());
    QCOMPARE(name->mText(), QStringLiteral("Second Edit"));
    QVERIFY(!panel->ApplyButton()->isEnabled());
    QVERIFY(!panel->RevertButton()->isEnabled());
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // Cue 1 changed on the controller and the stack listed again: the cue is read anew, and a name
  // typed key by key while that read is on its way stays, to be applied; the file read does not
  // write over it.
  void editTypedDuringAReadStays() {
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    // Every read of the cue's file is held from here on, the one its choosing asks for as well,
    // so that the name is surely typed while they are on their way.
    QVERIFY(show.proxy.Command(QStringLiteral("hold 1.00.cue"), QStringLiteral("HOLDING")));
    Show::SelectRow(panel, 0);
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    QTRY_COMPARE(name->mText(), QStringLiteral("One"));
    QVERIFY(show.apache.WriteFile(show.kShow + "cues/Main/1.00.cue", CueFile(100, "Porch")));
    QFile changed(show.apache.root() + u'/' + show.kShow + "cues/Main/1.00.cue");
    QVERIFY(changed.open(QIODevice::ReadWrite) &&
            changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();
    VSResourceListBox* list = panel->ObjectList();
    list->RefreshListing(-1);
    // The listing has found the file changed, and the cue is being read.
    const auto reading = [list] {
      const VSResourceListRowDataPtr rd = list->rowData(0);
      return !list->listingInProgress() && rd && rd->dirty;
    };
    QTRY_VERIFY_WITH_TIMEOUT(reading(), 10000);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Dormer"));
    QTest::keyClick(name, Qt::Key_Tab);
    QVERIFY(reading());
    QSignalSpy loading(list, &VSResourceListBox::Loading);
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(loading.contains(QVariantList{false}), 10000);
    QCOMPARE(name->mText(), QStringLiteral("Dormer"));
    QCOMPARE(panel->cue()->name, QStringLiteral("Dormer"));
    QVERIFY(panel->touched());
    panel->ApplyButton_Pressed();
    QTRY_COMPARE_WITH_TIMEOUT(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Dormer"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // Cues 1 "One" and 2 "Two". Cue 1 renamed, its levels touched and applied; while the content
  // page hands its levels over, 2 is typed into the number, key by key. The store is cue 1 as
  // applied, the levels with it; cue 2 is untouched, and the 2 is the next edit, which asks
  // before it overwrites cue 2.
  void numberTypedWhileLevelsAreHandedOver() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/2.00.cue", CueFile(200, "Two")}}));
    CuesEditorPanel* panel = CuesPanelFirstRenamed(show, 2);
    QVERIFY(panel);
    CuePropertiesPanel* properties = panel->PropertiesPanel();
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(panel->handingOver());
    SuperTextField* number = properties->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("2"));
    show.lastPage->Answer("currentCueData", QStringLiteral(R"({"mask":"%1","levels":"%2"})")
                                                .arg(QString::fromLatin1(QByteArray(1, char(0x80)).toBase64()),
                                                     QString::fromLatin1(QByteArray(8, char(200)).toBase64()))
                                                .toUtf8());
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);
    const std::shared_ptr<CueResource> stored = Decoded(show.File("cues/Main/1.00.cue"));
    QVERIFY(stored);
    QCOMPARE(stored->name, QStringLiteral("Uno"));
    QCOMPARE(stored->ChannelValue(1), qint64(200));
    QCOMPARE(Decoded(show.File("cues/Main/2.00.cue"))->name, QStringLiteral("Two"));
    QVERIFY(show.presenter.shown.isEmpty());
    QCOMPARE(number->text(), QStringLiteral("2"));
    QVERIFY(panel->HasPendingEdits());

    show.presenter.answer = DialogPresenter::Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(),
             QStringList{"Are you sure you want to change the number of Cue 1 to Cue 2 which will overwrite the "
                         "existing Cue 2?"});
    QVERIFY(EditorTest::QueueIdle(show.window));
    QCOMPARE(Decoded(show.File("cues/Main/2.00.cue"))->name, QStringLiteral("Two"));
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Uno"));
  }

  // Cue 1 renumbered 2 and applied, then 3 and applied while the first store is out: the second
  // is to delete 2 and, in case the first is refused, 1 as well. The first goes through; between
  // the second's two deletions cue 5 is duplicated to the free number 1, the copy's answer held
  // (the list cannot know of it yet). The copy, queued behind the second store, stays.
  void copyMadeWhileAStoreWaitsStays() {
    Show show;
    // Time enough between the deletion of 2 and that of 1 to make the copy.
    show.replyDelay = 200;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    QVERIFY(EventLoopWait::Until([&] { return panel->cue() && panel->cue()->resID == 100; }, 10000));
    QVERIFY(show.proxy.Command(QStringLiteral("hold COPY"), QStringLiteral("HOLDING")));
    SuperTextField* number = panel->PropertiesPanel()->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("2"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    // No event is handled in between: the first store is surely out still.
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("3"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    // The first store is done, and the second has written 3 and deleted 2, not answered yet.
    QVERIFY(EventLoopWait::Until(
        [&] {
          return show.Exists("cues/Main/3.00.cue") && !show.Exists("cues/Main/2.00.cue") &&
                 !show.Exists("cues/Main/1.00.cue");
        },
        10000));
    panel->Duplicate(500, 100);
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EventLoopWait::Until(
        [&] { return !show.window->storesPending() && !panel->ObjectList()->listingInProgress(); }, 10000));
    QVERIFY(show.Exists("cues/Main/1.00.cue"));
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Five"));
    QCOMPARE(Decoded(show.File("cues/Main/3.00.cue"))->name, QStringLiteral("One"));
    QVERIFY(EventLoopWait::Until([&] { return panel->ObjectList()->RowWithID(100, QString(), 0) >= 0; }, 10000));
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // Cue 5 is copied to 6, the copy's answer held, so that what the user does next waits in the
  // window's queue behind it: then cue 5 copied to 7 and the stack renamed "Show", or cue 1 renamed
  // "Uno", applied and deleted. Each change runs after those asked for before it, whatever its
  // kind: the copies are made in the stack and move with it, the deleted cue is not written back.
  void changesRunInTheOrderAsked_data() {
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("a copy, then the stack renamed")
        << true << QStringList{"cues/Show/1.00.cue", "cues/Show/5.00.cue", "cues/Show/6.00.cue", "cues/Show/7.00.cue"}
        << QStringList{"cues/Main/"} << QStringList{};
    QTest::newRow("a store, then the cue deleted")
        << false << QStringList{"cues/Main/5.00.cue", "cues/Main/6.00.cue"} << QStringList{"cues/Main/1.00.cue"}
        << QStringList{"Do you want to delete Cue 1 (Uno)?"};
  }
  void changesRunInTheOrderAsked() {
    QFETCH(bool, rename);
    QFETCH(QStringList, files);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, said);
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    QVERIFY(show.proxy.Command(QStringLiteral("hold COPY"), QStringLiteral("HOLDING")));
    panel->Duplicate(500, 600);
    if (rename) {
      panel->Duplicate(500, 700);
      panel->RunSettingsAction(2);
      RenameCueStackWindow* sheet = nullptr;
      QVERIFY(EventLoopWait::Until(
          [&] { return (sheet = show.window->findChild<RenameCueStackWindow*>()) && sheet->isVisible(); }, 5000));
      sheet->NameField()->setFocus();
      sheet->NameField()->selectAll();
      QTest::keyClicks(sheet->NameField(), QStringLiteral("Show"));
      QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    } else {
      Show::SelectRow(panel, 0);
      SuperTextField* name = panel->PropertiesPanel()->NameField();
      QVERIFY(EventLoopWait::Until([&] { return name->mText() == QLatin1String("One"); }, 5000));
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, QStringLiteral("Uno"));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(!panel->touched());
      show.presenter.answer = DialogPresenter::Button::Action;
      QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    }
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EditorTest::WaitIdle(show.window));
    for (const QString& file : files) QVERIFY2(show.Exists(file), qPrintable(file));
    for (const QString& file : gone) QVERIFY2(!show.Exists(file), qPrintable(file));
    QCOMPARE(show.presenter.messages(), said);
    if (rename) {
      QTRY_VERIFY_WITH_TIMEOUT(EditorTest::ChildNames(show.window->cuesItem()).contains(QStringLiteral("Show")), 10000);
      QVERIFY(!EditorTest::ChildNames(show.window->cuesItem()).contains(QStringLiteral("Main")));
    } else {
      QVERIFY(EventLoopWait::Until([&] { return !panel->ObjectList()->listingInProgress() && Show::AllLoaded(panel, 2); },
                                   10000));
      QCOMPARE(panel->ObjectList()->RowWithID(100, QString(), 0), qint64(-1));
    }
  }

  // The shown stack renamed or deleted, and its list read again after the controller did it but
  // before its answer came: the list finds the folder missing and leaves it so; the stack does
  // not come back empty under its old name.
  void stackMovedAwayStaysGone_data() {
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("held");
    QTest::newRow("renamed") << true << QStringLiteral("MOVE");
    QTest::newRow("deleted") << false << QStringLiteral("DELETE");
  }
  void stackMovedAwayStaysGone() {
    QFETCH(bool, rename);
    QFETCH(QString, held);
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Other/1.00.cue", CueFile(100, "Else")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + held, QStringLiteral("HOLDING")));
    panel->RunSettingsAction(rename ? 2 : 3);
    if (rename) {
      RenameCueStackWindow* sheet = nullptr;
      QVERIFY(EventLoopWait::Until(
          [&] { return (sheet = show.window->findChild<RenameCueStackWindow*>()) && sheet->isVisible(); }, 5000));
      sheet->NameField()->setFocus();
      sheet->NameField()->selectAll();
      QTest::keyClicks(sheet->NameField(), QStringLiteral("Show"));
      QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    } else {
      DeleteCueStackWindow* sheet = nullptr;
      QVERIFY(EventLoopWait::Until(
          [&] { return (sheet = show.window->findChild<DeleteCueStackWindow*>()) && sheet->isVisible(); }, 5000));
      QTest::mouseClick(sheet->DeleteButton(), Qt::LeftButton);
    }
    QVERIFY(EventLoopWait::Until([&] { return !show.Exists("cues/Main/"); }, 10000));
    panel->ObjectList()->RefreshListing(-1);
    QVERIFY(EventLoopWait::Until([&] { return !panel->ObjectList()->listingInProgress(); }, 10000));
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(!show.Exists("cues/Main/"));
    QCOMPARE(show.Exists("cues/Show/1.00.cue"), rename);
    QVERIFY(show.presenter.messages().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!EditorTest::ChildNames(show.window->cuesItem()).contains(QStringLiteral("Main")), 10000);
  }

  // A cue applied while the controller holds its answers, then stack Other chosen: Main's page
  // stays until the store is answered while the section list already selects Other, so Extras'
  // Rename and Delete (which name Other, and would go to the shown stack's folder) are greyed and
  // do nothing; both stacks keep their files.
  void stackChangesWaitForTheLeave() {
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Other/1.00.cue", CueFile(100, "Else")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    QVERIFY(EventLoopWait::Until([&] { return name->mText() == QLatin1String("One"); }, 5000));
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Uno"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    show.window->SelectItemByName(QStringLiteral("Other"), QStringLiteral("Cues"));
    QCOMPARE(show.window->SelectedCueStack(), QStringLiteral("Other"));
    QCOMPARE(show.window->currentPanel(), static_cast<VSEditorPanel*>(panel));
    const std::unique_ptr<QMenu> menu = panel->BuildSettingsMenu();
    for (const QAction* action : menu->actions())
      if (action->data() == 2 || action->data() == 3) QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    panel->RunSettingsAction(2);
    panel->RunSettingsAction(3);
    QVERIFY(!show.window->findChild<RenameCueStackWindow*>());
    QVERIFY(!show.window->findChild<DeleteCueStackWindow*>());
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Uno"));
    QCOMPARE(Decoded(show.File("cues/Other/1.00.cue"))->name, QStringLiteral("Else"));
  }

  // Cue 1 deleted while the controller holds its answers, a name applied to it, and that store
  // refused: the edit is kept on the page until reverted; then the listing, which no longer holds
  // the cue, leaves the page showing nothing rather than a cue with no row.
  void deletedCueRevertedLeavesThePage() {
    Show show;
    show.replyDelay = 1;
    show.apache.Refuse("PUT", show.kShow + QStringLiteral("cues/Main/1.00.cue"));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    QVERIFY(EventLoopWait::Until([&] { return name->mText() == QLatin1String("One"); }, 5000));
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    show.presenter.answer = DialogPresenter::Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Again"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.messages(), (QStringList{"Do you want to delete Cue 1 (One)?", "Cue 1 could not be stored."}));
    QVERIFY(!show.Exists("cues/Main/1.00.cue"));
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(name->mText(), QStringLiteral("Again"));
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    panel->ObjectList()->RefreshListing(-1);
    QVERIFY(EventLoopWait::Until([&] { return !panel->ObjectList()->listingInProgress(); }, 10000));
    QCOMPARE(panel->ObjectList()->RowWithID(100, QString(), 0), qint64(-1));
    QVERIFY(!panel->cue());
    QVERIFY(!panel->HasPendingEdits());
  }

  // Cue 1 deleted while the controller holds its answers, then a name typed and applied to it
  // (the page still shows it): the store follows the deletion, so the cue stays listed and shown
  // with the name applied, and its file holds it.
  void appliedAfterItsDeletionStays() {
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    QVERIFY(EventLoopWait::Until([&] { return name->mText() == QLatin1String("One"); }, 5000));
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    show.presenter.answer = DialogPresenter::Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Again"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(!panel->touched());
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(EventLoopWait::Until([&] { return !panel->ObjectList()->listingInProgress() && Show::AllLoaded(panel, 2); },
                                 10000));
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Again"));
    const qint64 row = panel->ObjectList()->RowWithID(100, QString(), 0);
    QVERIFY(row >= 0);
    QCOMPARE(panel->ObjectList()->selectedRow(), row);
    QVERIFY(panel->cue());
    QCOMPARE(panel->cue()->resID, qint64(100));
    QCOMPARE(name->mText(), QStringLiteral("Again"));
    QVERIFY(!panel->HasPendingEdits());
  }

  // A renumbering the controller refuses: cue 1 keeps its number and its file, in its row, with
  // the number typed still pending and its other edits unapplied.
  void refusedRenumberingKeepsTheNumber() {
    Show show;
    show.apache.Refuse("PUT", show.kShow + QStringLiteral("cues/Main/3.00.cue"));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}}));
    CuesEditorPanel* panel = CuesPanelFirstRenamed(show, 1);
    QVERIFY(panel);
    CuePropertiesPanel* properties = panel->PropertiesPanel();
    properties->NumberField()->setFocus();
    properties->NumberField()->selectAll();
    QTest::keyClicks(properties->NumberField(), QStringLiteral("3"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{"Cue 3 could not be stored."}, 10000);
    QVERIFY(Show::Loaded(panel, 1));
    QCOMPARE(panel->ObjectList()->rowData(0)->resID(), qint64(100));
    QCOMPARE(panel->cue()->resID, qint64(100));
    QCOMPARE(properties->NumberField()->text(), QStringLiteral("3"));
    QCOMPARE(properties->NameField()->mText(), QStringLiteral("Uno"));
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("One"));
    QVERIFY(!show.Exists("cues/Main/3.00.cue"));
  }

  // Asked to store before a leave, the page stores the cue's edits; a store the controller
  // refuses is told and keeps them as typed.
  void storingBeforeALeave_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("stored") << false;
    QTest::newRow("refused by the controller") << true;
  }
  void storingBeforeALeave() {
    QFETCH(bool, refused);
    Show show;
    if (refused) show.apache.Refuse("PUT", show.kShow + QStringLiteral("cues/Main/1.00.cue"));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    QTRY_COMPARE(name->mText(), QStringLiteral("One"));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Uno"));
    QTest::keyClick(name, Qt::Key_Tab);
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(panel->StorePendingEdits());
    if (refused) {
      QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{"Cue 1 could not be stored."}, 10000);
      QCOMPARE(name->mText(), QStringLiteral("Uno"));
      QVERIFY(panel->HasPendingEdits());
      QVERIFY(panel->ApplyButton()->isEnabled());
      QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("One"));
    } else {
      QTRY_COMPARE_WITH_TIMEOUT(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Uno"), 10000);
      QTRY_VERIFY_WITH_TIMEOUT(!panel->HasPendingEdits(), 10000);
      QVERIFY(show.presenter.shown.isEmpty());
    }
  }

  // Levels edited on the content page are asked for when a leave comes, and their hand-over is
  // the first part of the cue's store: the leave waits for it (no message, the window open or the
  // page shown) and goes on once the cue is stored with them. A page that does not hand them over
  // within the time limit, or whose renderer ends, leaves the store refused: the user is told
  // once, the leave does not happen, and the cue keeps its other edits as typed.
  void contentLevelsAtALeave_data() {
    QTest::addColumn<QString>("page");  // "handed over", "never" (the time limit), "gone"
    QTest::addColumn<int>("reason");    // ShowEditorWindow::LeaveReason
    using Reason = ShowEditorWindow::LeaveReason;
    QTest::newRow("handed over, close") << "handed over" << int(Reason::Close);
    QTest::newRow("handed over, another section") << "handed over" << int(Reason::Section);
    QTest::newRow("never handed over, close") << "never" << int(Reason::Close);
    QTest::newRow("never handed over, quit") << "never" << int(Reason::Quit);
    QTest::newRow("renderer gone, close") << "gone" << int(Reason::Close);
  }
  void contentLevelsAtALeave() {
    QFETCH(QString, page);
    QFETCH(int, reason);
    const auto leave = ShowEditorWindow::LeaveReason(reason);
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Other/1.00.cue", CueFile(100, "Else")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    QTRY_COMPARE(name->mText(), QStringLiteral("One"));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Uno"));
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    const QPointer<ShowEditorWindow> window(show.window);
    QSignalSpy cancelled(show.window, &ShowEditorWindow::CloseCancelled);
    QElapsedTimer clock;
    clock.start();
    if (leave == ShowEditorWindow::LeaveReason::Section)
      show.window->SelectItemByName(QStringLiteral("Other"), QStringLiteral("Cues"));
    else
      show.window->CloseWindow(leave);
    // The levels are asked for once, and the leave waits for them.
    QTRY_COMPARE(show.lastPage->sent.count(QStringLiteral("requestCueData")), 1);
    QVERIFY(EventLoopWait::PostedHandled());
    QVERIFY(window);
    QCOMPARE(show.window->currentPanel(), static_cast<VSEditorPanel*>(panel));
    QVERIFY(show.presenter.shown.isEmpty());
    QVERIFY(panel->handingOver());
    QVERIFY(show.window->storesPending());
    const QByteArray levels = QStringLiteral(R"({"mask":"%1","levels":"%2"})")
                                  .arg(QString::fromLatin1(QByteArray(1, char(0x80)).toBase64()),
                                       QString::fromLatin1(QByteArray(8, char(200)).toBase64()))
                                  .toUtf8();
    if (page == QLatin1String("handed over")) {
      show.lastPage->Answer("currentCueData", levels);
      QTRY_COMPARE_WITH_TIMEOUT(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Uno"), 10000);
      QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->ChannelValue(1), qint64(200));
      if (leave == ShowEditorWindow::LeaveReason::Section) {
        const QPointer<CuesEditorPanel> left(panel);
        QTRY_VERIFY_WITH_TIMEOUT(show.window->currentPanel() != panel, 10000);
        // The page left behind (kept by the window) awaits no levels: its time limit, which ends
        // only an awaited hand-over, has nothing left to refuse.
        QVERIFY(left);
        QVERIFY(!left->handingOver());
        QVERIFY(!show.window->storesPending());
        QVERIFY(show.presenter.shown.isEmpty());
      } else {
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
        show.window = nullptr;
        QVERIFY(show.presenter.shown.isEmpty());
      }
      return;
    }
    if (page == QLatin1String("gone")) show.lastPage->Gone();
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 1, CuesEditorPanel::kLevelsHandOverMs + 5000);
    const qint64 waited = clock.elapsed();
    const MessageDialog told = show.presenter.shown.at(0);
    QCOMPARE(told.message, QStringLiteral("Cue 1 could not be stored."));
    QVERIFY2(told.explanation.contains(page == QLatin1String("never")
                                           ? QStringLiteral("did not hand them over within 5 seconds")
                                           : QStringLiteral("stopped before it handed them over")),
             qPrintable(told.explanation));
    QVERIFY2(told.explanation.contains(QStringLiteral("The changes are kept on the page")),
             qPrintable(told.explanation));
    QVERIFY2(told.explanation.contains(leave == ShowEditorWindow::LeaveReason::Quit
                                           ? QStringLiteral("Vestro Studio did not quit")
                                           : QStringLiteral("The window stays open.")),
             qPrintable(told.explanation));
    // A page that never hands them over has its whole time; one that stopped is told of by its
    // own words above, whenever the machine gets to it.
    if (page == QLatin1String("never"))
      QVERIFY2(waited >= CuesEditorPanel::kLevelsHandOverMs, qPrintable(QString::number(waited)));
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(window && show.window->isVisible());
    QVERIFY(!panel->handingOver());
    QVERIFY(!show.window->storesPending());
    QCOMPARE(name->mText(), QStringLiteral("Uno"));
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("One"));
    // Told once: nothing more follows once the window has nothing left under way.
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.shown.size(), 1);
    if (page != QLatin1String("never") || leave != ShowEditorWindow::LeaveReason::Close) {
      // Reverted, the window has nothing left to store when the test ends.
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QVERIFY(!panel->HasPendingEdits());
    } else {
      // Levels that come after all are kept with the cue, and the next close stores them without
      // asking again.
      show.lastPage->Answer("currentCueData", levels);
      show.lastPage->Answer("touchedChanged", R"({"value": false})");
      QVERIFY(panel->touched());
      show.window->CloseWindow();
      QCOMPARE(show.lastPage->sent.count(QStringLiteral("requestCueData")), 1);
      QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
      show.window = nullptr;
      QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->name, QStringLiteral("Uno"));
      QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->ChannelValue(1), qint64(200));
      QCOMPARE(show.presenter.shown.size(), 1);
    }
  }

  // Revert while the levels are on their way ends the cue's store: no message, nothing stored,
  // nothing left pending; the levels that come after are not applied to anything.
  void revertWhileLevelsAreOnTheirWay() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue());
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    panel->ApplyButton_Pressed();
    QVERIFY(panel->handingOver());
    QVERIFY(show.window->storesPending());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->handingOver());
    QVERIFY(!show.window->storesPending());
    show.lastPage->Answer("currentCueData", QStringLiteral(R"({"mask":"%1","levels":"%2"})")
                                                .arg(QString::fromLatin1(QByteArray(1, char(0x80)).toBase64()),
                                                     QString::fromLatin1(QByteArray(8, char(200)).toBase64()))
                                                .toUtf8());
    QVERIFY(!panel->touched());
    QVERIFY(EditorTest::QueueIdle(show.window));
    QCOMPARE(Decoded(show.File("cues/Main/1.00.cue"))->ChannelValue(1), qint64(-1));
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // A store the controller refuses leaves the cue unapplied, its edits kept, and says so; the
  // controller is not told to reload the stack.
  void failedStoreStaysUnapplied() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue/", {}}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    panel->DoNewCue();
    QCOMPARE(panel->newResource(), qint64(200));
    SuperTextField* number = panel->PropertiesPanel()->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("5"));
    show.controller.Clear();
    panel->ApplyButton_Pressed();
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{"Cue 5 could not be stored."}, 10000);
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(!toldSoFar.contains(Exe("LOAD CUES")));
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QCOMPARE(panel->cue()->name, QStringLiteral("Untitled Cue"));
  }

  // The live column follows the cue-stack-info replies; replies that are not a whole record are
  // ignored and the markers stay.
  void liveMarkersAndPlaying() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.50.cue", CueFile(150, "Intro")}, {"cues/Main/2.00.cue", CueFile(200, "Two")}}));
    QVERIFY(show.controller.Command("csi 0 0 150:1 150:3 1073742024:2"));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    QVERIFY(panel->liveColumnVisible());
    QTRY_COMPARE_WITH_TIMEOUT(list->CellText(0, 0), QStringLiteral("1,3"), 10000);
    QCOMPARE(list->CellText(1, 0), QStringLiteral("1073741826"));
    QVERIFY(show.controller.WaitFor("GET req=csi&name=Main", 5000));
    // Once the reply to that request is in, the next poll follows soon.
    QTRY_COMPARE_WITH_TIMEOUT(panel->pollInterval(), 50, 5000);

    // 281 bytes, and a record of 33 pairs: refused, the markers stay.
    QVERIFY(show.controller.Command("csi hex 5653" + QByteArray(279 * 2, '0')));
    QVERIFY(show.controller.WaitFor("GET req=csi&name=Main", 5000));
    QByteArray tooMany = QByteArray(280 * 2, '0');
    tooMany.replace(0, 4, "5653");
    tooMany.replace(44, 4, "2100");
    QVERIFY(show.controller.Command("csi hex " + tooMany));
    QVERIFY(show.controller.WaitFor("GET req=csi&name=Main", 5000));
    QVERIFY(show.controller.WaitFor("GET req=csi&name=Main", 5000));
    QCOMPARE(list->CellText(0, 0), QStringLiteral("1,3"));
    // A record without pairs clears them.
    QVERIFY(show.controller.Command("csi 0 0"));
    QTRY_COMPARE_WITH_TIMEOUT(list->CellText(0, 0), QString(), 5000);
    // A zone's record in a cue stack changes nothing.
    QVERIFY(show.controller.Command("csi 1 2 150:1"));
    QVERIFY(show.controller.WaitFor("GET req=csi&name=Main", 5000));
    QVERIFY(show.controller.WaitFor("GET req=csi&name=Main", 5000));
    QCOMPARE(list->CellText(0, 0), QString());

    // A click in the live column plays on the command line's playback; the menu's on its own.
    show.controller.Clear();
    emit list->HoverAction(0);
    QVERIFY(show.controller.WaitFor(Exe("P1 STACK \"Main\" Q1.5G"), 5000));
    panel->DoPlayCueInRow(1, 3);
    QVERIFY(show.controller.WaitFor(Exe("P3 STACK \"Main\" Q2G"), 5000));
    panel->DoPlayCueInRow(1, 5);
    QVERIFY(show.controller.WaitFor(Exe("L STACK \"Main\" Q2G"), 5000));

    // Suspended: no polling, no live subscription; resumed: both again.
    show.window->NavigateTo("Resources/Cues");
    QVERIFY(!panel->polling());
    show.window->SelectItemByName("Main", "Cues");
    QVERIFY(panel->polling());
  }

  // A cue-stack-info reply looks only at the rows it marks and the rows marked before, whatever the
  // length of the stack; a row cleared by a refill, a cue no longer running and a renumbered
  // row get their markers right all the same.
  void liveRepliesReadOnlyTheMarkedRows() {
    constexpr int kCues = 200;
    QList<std::pair<QString, QByteArray>> files;
    for (int n = 1; n <= kCues; ++n)
      files.append({QStringLiteral("cues/Main/%1.00.cue").arg(n), CueFile(n * 100, QStringLiteral("Cue %1").arg(n))});
    Show show;
    QVERIFY(show.Start(files));
    CuesEditorPanel* panel = show.Select("Main", "Cues", kCues);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    QVERIFY(panel->liveColumnVisible());
    using Pairs = QList<std::pair<quint32, quint32>>;
    struct Step {
      Pairs pairs;
      std::function<void()> before;  // what happens to the list first
    };
    const QList<Step> steps{
        {{{100, 1}, {200, 2}, {200, 3}}, {}},
        {{{200, 3}, {CueStackInfo::kMarked + 20000, 4}}, {}},
        {{{200, 3}, {CueStackInfo::kMarked + 20000, 4}}, [&] { list->RefreshRow(199, true); }},
        {{{200, 3}, {CueStackInfo::kMarked + 20000, 4}}, [&] { list->rowData(1)->setResID(250); }},
        {{{250, 1}}, {}},
        {{}, {}},
    };
    for (const Step& step : steps) {
      CueStackInfo info;
      info.pairCount = quint16(step.pairs.size());
      for (qsizetype k = 0; k < step.pairs.size(); ++k) {
        info.data[2 * k] = step.pairs.at(k).first;
        info.data[2 * k + 1] = step.pairs.at(k).second;
      }
      // The controller answers the polls meanwhile with the same record.
      QVERIFY(show.controller.Command("csi hex " + info.ToBytes().toHex()));
      if (step.before) step.before();
      const qint64 read = list->rowsRead();
      panel->HTTP_ReceiveResponse(info.ToBytes(), Vestro::kRequestCueStackInfo, QVariant(), ListenerErrors::kNone);
      QVERIFY2(list->rowsRead() - read <= 4 * CueStackInfo::kMaxPairs,
               qPrintable(QStringLiteral("%1 rows read").arg(list->rowsRead() - read)));
      for (qint64 row = 0; row < kCues; ++row)
        QCOMPARE(list->CellText(row, CueListTexts::kLive), info.LiveMarkers(true, list->rowData(row)->resID()));
    }
  }

  // A zone: its presets, its zone record, a preset applied with "LOAD ZONE" after its store, and
  // content data without levels refused with no reload sent.
  void zonePresets() {
    ZoneResource zoneRecord(0);
    zoneRecord.mask[0] = char(0xF0);
    Show show;
    QVERIFY(show.Start({{"presets/Stage/0.zone", zoneRecord.StringValue()},
                        {"presets/Stage/4.preset", CueFile(4, "Warm", CueResource::kPreset)}}));
    QVERIFY(show.controller.Command("csi 1 3 4:2"));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    QCOMPARE(panel->TitleLabel()->text(), QStringLiteral("Zone Presets : Stage"));
    QTRY_VERIFY(panel->zone());
    QCOMPARE(panel->zone()->mask.at(0), char(0xF0));
    QTRY_COMPARE_WITH_TIMEOUT(panel->ObjectList()->CellText(0, 0), QStringLiteral("1073741827"), 10000);
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue() && panel->cue()->name == "Warm");
    QTRY_VERIFY(show.lastPage->sent.last().contains("\"zoneMask\":\"8AAA"));

    show.controller.Clear();
    show.lastPage->Answer("touchedChanged", R"({"value": "TRUE"})");
    QVERIFY(panel->touched());
    panel->ApplyButton_Pressed();
    show.lastPage->Answer("currentCueData", R"({"mask":"","levels":""})");
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY(!toldSoFar.contains(Exe("LOAD ZONE \"Stage\"")));
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    panel->ApplyButton_Pressed();
    show.lastPage->Answer("currentCueData", QStringLiteral(R"({"mask":"%1","levels":"%2"})")
                                                .arg(QString::fromLatin1(QByteArray(1, char(0x80)).toBase64()),
                                                     QString::fromLatin1(QByteArray(8, char(200)).toBase64()))
                                                .toUtf8());
    QVERIFY(show.controller.WaitFor(Exe("LOAD ZONE \"Stage\""), 10000));
    const std::shared_ptr<CueResource> stored = Decoded(show.File("presets/Stage/4.preset"));
    QVERIFY(stored);
    QCOMPARE(stored->channels, qint64(8));
    QCOMPARE(stored->ChannelValue(1), qint64(200));
    emit panel->ObjectList()->HoverAction(0);
    QVERIFY(show.controller.WaitFor(Exe("ZONE \"Stage\" PR4ON"), 5000));
  }

  // A zone is a folder on the controller, named by anyone: the page's title shows its name as it is
  // and reads no file the name points at.
  void hostileZoneNameShowsAsText_data() { MarkupProbe::AddHostileRows(false, "zone"); }
  void hostileZoneNameShowsAsText() {
    QFETCH(QString, zone);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    Show show;
    QVERIFY(show.Start({{QStringLiteral("presets/%1/0.zone").arg(zone), ZoneResource(0).StringValue()}}));
    CuesEditorPanel* panel = show.Select(zone, "Presets", 0);
    QVERIFY(panel);
    QLabel* label = panel->TitleLabel();
    const QString whole = QStringLiteral("Zone Presets : ") + zone;
    // Whole, or where the title's side is too narrow the zone's name, whole or its start and "…";
    // the label would show the whole title as it is too, whatever its width.
    const MarkupProbe::Shown title = MarkupProbe::Of(*label);
    const bool shortened = title.text.endsWith(QChar(0x2026)) && zone.startsWith(title.text.chopped(1));
    QVERIFY2(title.text == whole || title.text == zone || shortened, qPrintable(title.text));
    QVERIFY(title.asked.isEmpty());
    const MarkupProbe::Shown wide = MarkupProbe::Of(whole, label->textFormat());
    QCOMPARE(wide.text, whole);
    QVERIFY(wide.asked.isEmpty());
    QVERIFY(label->sizeHint().height() < MarkupProbe::kPictureSide);
    QCOMPARE(folder.opened(), QStringList());
  }

  // Zones and stacks: a new zone gets its zone record; a stack is renamed; a stack whose delete
  // fails keeps its item, one deleted goes.
  void stacksAndZones() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"presets/", {}}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    // A name that differs only in letter case is the same name: the user is told, nothing moves.
    panel->RenameCueStack(QStringLiteral("Main"), QStringLiteral("main"));
    QCOMPARE(show.presenter.messages(), QStringList{"The cue stack \"Main\" cannot be renamed \"main\"."});
    show.presenter.shown.clear();
    panel->RenameCueStack(QStringLiteral("Main"), QStringLiteral("../x"));
    panel->RenameCueStack(QStringLiteral("Main"), QStringLiteral("Act 1"));
    QVERIFY(show.controller.WaitFor(Exe("LOAD STACKS"), 10000));
    QTRY_COMPARE_WITH_TIMEOUT(EditorTest::ChildNames(show.window->cuesItem()), QStringList{"Act 1"}, 10000);
    QVERIFY(show.Exists("cues/Act 1/1.00.cue"));
    QVERIFY(!show.Exists("x"));

    CuesEditorPanel* act = show.Select("Act 1", "Cues", 1);
    QVERIFY(act);
    act->CreateNewCueStack(QStringLiteral("Bad\"Name"));
    // The zone folder, then its zone record, then "LOAD ZONES".
    show.window->NavigateTo("Resources/Cues");
    auto* top = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(top);
    CuesEditorPanel zones(false);
    zones.setEditorWindow(show.window);
    zones.setVestro(show.vestro.get());
    zones.CreateNewCueStack(QStringLiteral("Wash"));
    QVERIFY(show.controller.WaitFor(Exe("LOAD ZONES"), 10000));
    QVERIFY(show.Exists("presets/Wash/0.zone"));
    QVERIFY(!show.Exists("cues/Bad\"Name"));

    // The stack's folder vanishes behind the editor's back: its delete fails, the item stays.
    CuesEditorPanel* again = show.Select("Act 1", "Cues", 1);
    QVERIFY(again);
    // The zone's stored record had the stacks and zones listed again: the folder goes only once
    // that listing has ended, or it finds the folder gone and drops the stack, as it should.
    QVERIFY(EventLoopWait::Until([&] { return !show.window->stackListingOut(); }, 10000));
    QCOMPARE(EditorTest::ChildNames(show.window->presetsItem()), QStringList{"Wash"});
    QVERIFY(QDir(show.apache.root() + "/shows/Demo/cues/Act 1").removeRecursively());
    again->DeleteCueStack();
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{"The cue stack \"Act 1\" could not be deleted."},
                              10000);
    QCOMPARE(EditorTest::ChildNames(show.window->cuesItem()), QStringList{"Act 1"});
    QVERIFY(show.apache.WriteFile("shows/Demo/cues/Act 1/1.00.cue", CueFile(100, "One")));
    again->DeleteCueStack();
    QVERIFY(show.controller.WaitFor(Exe("LOAD STACKS"), 10000));
    QTRY_VERIFY_WITH_TIMEOUT(EditorTest::ChildNames(show.window->cuesItem()).isEmpty(), 10000);
    QVERIFY(!show.Exists("cues/Act 1/"));
  }

  // A stream cue of which the list read only the head is read whole before it moves to another
  // number: its stream arrives complete.
  void partlyLoadedStreamCueMovesWhole() {
    CueResource stream(100);
    stream.type = CueResource::kStreamCue;
    stream.name = QStringLiteral("Long");
    QByteArray data(60000, '\0');
    for (int i = 0; i < data.size(); ++i) data[i] = char(i % 251);
    stream.streamData = data;
    stream.streamDuration = 400;
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", stream.StringValue()}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue() && panel->cue()->PartiallyLoaded());
    SuperTextField* number = panel->PropertiesPanel()->NumberField();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("9"));
    panel->ApplyButton_Pressed();
    QTRY_VERIFY_WITH_TIMEOUT(show.Exists("cues/Main/9.00.cue") && !show.Exists("cues/Main/1.00.cue"), 10000);
    const std::shared_ptr<CueResource> moved = Decoded(show.File("cues/Main/9.00.cue"));
    QVERIFY(moved);
    QCOMPARE(moved->streamData.value_or(QByteArray()), data);
  }
};
VS_TEST(CuesEditorPanelTest)
#include "CuesEditorPanel_test.moc"
