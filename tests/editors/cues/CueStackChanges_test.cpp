// A cue stack's folder made, renamed or deleted from the cue stack editor, online (Apache) and in
// an offline project: never onto the name of a folder the show holds, told the same way in both,
// and a page whose stack is gone leaves with it, what it held that was not stored gone with it.
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include "CueEditorTestSupport.h"
#include "CueStackDialogs.h"
#include "CuePropertiesPanel.h"
#include "EventLoopWait.h"
#include "TestDeviceFiles.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "popovers/NewCueStackWindow.h"
#include "transport/VSWebDAVSocket.h"

using namespace CueEditorTest;

namespace {
// The settings menu's items, by their tags.
constexpr qint64 kAdd = 1;
constexpr qint64 kRename = 2;
constexpr qint64 kDelete = 3;

// Main holds cues 1 and 3, Other cues 1 and 2; the zones Key and Wash no presets.
const QList<std::pair<QString, QByteArray>> kTwoStacks = {{"cues/Main/1.00.cue", CueFile(100, "One")},
                                                          {"cues/Main/3.00.cue", CueFile(300, "Three")},
                                                          {"cues/Other/1.00.cue", CueFile(100, "Elsewhere")},
                                                          {"cues/Other/2.00.cue", CueFile(200, "Else two")},
                                                          {"presets/Key/0.zone", ZoneResource(0).StringValue()},
                                                          {"presets/Wash/0.zone", ZoneResource(0).StringValue()}};

// The sheet the page's settings menu item opens, once it is up.
template <typename Sheet>
Sheet* OpenSheet(CuesEditorPanel* panel, qint64 tag) {
  panel->RunSettingsAction(tag);
  Sheet* sheet = nullptr;
  const QWidget* top = panel->window();
  if (!EventLoopWait::Until([&] { return (sheet = top->findChild<Sheet*>()) && sheet->isVisible(); }, 5000))
    return nullptr;
  return sheet;
}

// Types the text over the field's whole text, key by key.
void Retype(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

// The folders in the show's folder `path` ("cues"), as the disk holds them.
QStringList Folders(const Show& show, const QString& path) {
  return QDir(show.Folder() + path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString CueName(const Show& show, const QString& path) {
  const std::shared_ptr<CueResource> cue = Decoded(show.File(path));
  return cue ? cue->name : QStringLiteral("<no cue>");
}

// Both stacks hold their cues as they were.
bool StacksAsTheyWere(const Show& show) {
  return CueName(show, "cues/Main/1.00.cue") == QLatin1String("One") &&
         CueName(show, "cues/Main/3.00.cue") == QLatin1String("Three") &&
         CueName(show, "cues/Other/1.00.cue") == QLatin1String("Elsewhere") &&
         CueName(show, "cues/Other/2.00.cue") == QLatin1String("Else two");
}
}  // namespace

class CueStackChangesTest : public QObject {
  Q_OBJECT
 private slots:
  // Other renamed, typed as the name of the stack Main the section list shows (in any letter
  // case): the sheet offers no Rename and says why, so nothing moves onto Main's cues.
  void renameOntoAListedStackIsNotOffered_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("typed");
    for (const QString& typed : {QStringLiteral("Main"), QStringLiteral("mAIN")}) {
      QTest::newRow(qPrintable("online, " + typed)) << false << typed;
      QTest::newRow(qPrintable("offline, " + typed)) << true << typed;
    }
  }
  void renameOntoAListedStackIsNotOffered() {
    QFETCH(bool, offline);
    QFETCH(QString, typed);
    Show show;
    show.offline = offline;
    QVERIFY(show.Start(kTwoStacks));
    CuesEditorPanel* other = show.Select("Other", "Cues", 2);
    QVERIFY(other);
    auto* sheet = OpenSheet<RenameCueStackWindow>(other, kRename);
    QVERIFY(sheet);
    Retype(sheet->NameField(), typed);
    QVERIFY(!sheet->RenameButton()->isEnabled());
    QCOMPARE(sheet->NameNote()->text(), QStringLiteral("A cue stack \"Main\" already exists."));
    const QPointer<RenameCueStackWindow> still(sheet);
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    QVERIFY(still);
    QTest::keyClick(sheet->NameField(), Qt::Key_Escape);
    QVERIFY(EventLoopWait::Until([&] { return still.isNull(); }, 5000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(StacksAsTheyWere(show));
    QCOMPARE(Folders(show, "cues"), QStringList({"Main", "Other"}));
    QCOMPARE(EditorTest::ChildNames(show.window->cuesItem()), QStringList({"Main", "Other"}));
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // A stack "Late" made behind the window's back, so the section list does not know it: Other
  // renamed "Late" (in any letter case) is refused when its turn comes, told the same online and
  // offline; Late keeps its cue and Other its name and page.
  void renameOntoAStackNotListedIsRefused_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("typed");
    for (const QString& typed : {QStringLiteral("Late"), QStringLiteral("late")}) {
      QTest::newRow(qPrintable("online, " + typed)) << false << typed;
      QTest::newRow(qPrintable("offline, " + typed)) << true << typed;
    }
  }
  void renameOntoAStackNotListedIsRefused() {
    QFETCH(bool, offline);
    QFETCH(QString, typed);
    Show show;
    show.offline = offline;
    QVERIFY(show.Start(kTwoStacks));
    CuesEditorPanel* other = show.Select("Other", "Cues", 2);
    QVERIFY(other);
    QVERIFY(show.Write("cues/Late/1.00.cue", CueFile(100, "Late one")));
    auto* sheet = OpenSheet<RenameCueStackWindow>(other, kRename);
    QVERIFY(sheet);
    Retype(sheet->NameField(), typed);
    QVERIFY(sheet->RenameButton()->isEnabled());
    QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("The cue stack \"Other\" could not be renamed \"%1\".").arg(typed)});
    QCOMPARE(show.presenter.explanations(),
             QStringList{QStringLiteral("A cue stack \"%1\" already exists. It keeps its name.").arg(typed)});
    QVERIFY(StacksAsTheyWere(show));
    QCOMPARE(CueName(show, "cues/Late/1.00.cue"), QStringLiteral("Late one"));
    QCOMPARE(Folders(show, "cues"), QStringList({"Late", "Main", "Other"}));
    QCOMPARE(show.window->currentPanel(), static_cast<VSEditorPanel*>(other));
    QCOMPARE(show.window->SelectedCueStack(), QStringLiteral("Other"));
    QCOMPARE(other->stackName(), QStringLiteral("Other"));
  }

  // A new stack or zone named as one the section list shows, in another letter case: the sheet
  // offers no Create and says why.
  void newFolderOntoAListedNameIsNotOffered_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("cueStack");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("note");
    for (const bool offline : {false, true}) {
      const QString where = offline ? QStringLiteral("offline, ") : QStringLiteral("online, ");
      QTest::newRow(qPrintable(where + "cue stack"))
          << offline << true << QStringLiteral("main") << QStringLiteral("A cue stack \"Main\" already exists.");
      QTest::newRow(qPrintable(where + "zone"))
          << offline << false << QStringLiteral("WASH") << QStringLiteral("A zone \"Wash\" already exists.");
    }
  }
  void newFolderOntoAListedNameIsNotOffered() {
    QFETCH(bool, offline);
    QFETCH(bool, cueStack);
    QFETCH(QString, typed);
    QFETCH(QString, note);
    Show show;
    show.offline = offline;
    QVERIFY(show.Start(kTwoStacks));
    QVERIFY(EventLoopWait::Until([&] { return show.window->ZoneNames() == QStringList({"Key", "Wash"}); }, 10000));
    CuesEditorPanel* main = show.Select("Main", "Cues", 2);
    QVERIFY(main);
    // A zone's page asks the same sheet, for zones.
    CuesEditorPanel zones(false);
    zones.setEditorWindow(show.window);
    CuesEditorPanel* page = cueStack ? main : &zones;
    auto* sheet = OpenSheet<NewCueStackWindow>(page, kAdd);
    QVERIFY(sheet);
    QTest::keyClicks(sheet->NameField(), typed);
    QVERIFY(!sheet->CreateButton()->isEnabled());
    QCOMPARE(sheet->NameNote()->text(), note);
    QTest::keyClick(sheet->NameField(), Qt::Key_Escape);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(Folders(show, "cues"), QStringList({"Main", "Other"}));
    QCOMPARE(Folders(show, "presets"), QStringList({"Key", "Wash"}));
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // A stack or zone made behind the window's back, so the section list does not know it: a new
  // one of that name (in another letter case) is refused when its turn comes, told the same way
  // online and offline, and what the show holds there stays as it was.
  void newFolderOntoANameNotListedIsRefused_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("cueStack");
    for (const bool offline : {false, true}) {
      const QString where = offline ? QStringLiteral("offline, ") : QStringLiteral("online, ");
      QTest::newRow(qPrintable(where + "cue stack")) << offline << true;
      QTest::newRow(qPrintable(where + "zone")) << offline << false;
    }
  }
  void newFolderOntoANameNotListedIsRefused() {
    QFETCH(bool, offline);
    QFETCH(bool, cueStack);
    Show show;
    show.offline = offline;
    QVERIFY(show.Start(kTwoStacks));
    CuesEditorPanel* main = show.Select("Main", "Cues", 2);
    QVERIFY(main);
    CuesEditorPanel zones(false);
    zones.setEditorWindow(show.window);
    zones.setVestro(show.vestro.get());
    const QString folder = cueStack ? QStringLiteral("cues") : QStringLiteral("presets");
    const QString file = folder + (cueStack ? QStringLiteral("/Late/1.00.cue") : QStringLiteral("/Late/0.zone"));
    const QByteArray held = CueFile(100, "Late one");
    QVERIFY(show.Write(file, held));
    auto* sheet = OpenSheet<NewCueStackWindow>(cueStack ? main : &zones, kAdd);
    QVERIFY(sheet);
    QTest::keyClicks(sheet->NameField(), QStringLiteral("late"));
    QVERIFY(sheet->CreateButton()->isEnabled());
    QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    const QString kind = cueStack ? QStringLiteral("cue stack") : QStringLiteral("zone");
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The %1 \"late\" could not be created.").arg(kind)});
    QCOMPARE(show.presenter.explanations(),
             QStringList{QStringLiteral("A %1 \"late\" already exists. Nothing was made.").arg(kind)});
    QCOMPARE(show.File(file), held);
    QCOMPARE(Folders(show, folder).filter(QStringLiteral("late"), Qt::CaseInsensitive), QStringList{"Late"});
    QVERIFY(StacksAsTheyWere(show));
  }

  // Other deleted while its page shows it: with nothing typed, with a name typed into cue 1 and
  // not applied, or with that name kept after its store was refused and cue 2 chosen. The window
  // then shows the Cues item; Other's page is gone with its stack and its edits with it, so nothing
  // writes its folder again and Close asks nothing.
  void deletedStackLeavesItsPage_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("edit");
    for (const char* edit : {"none", "typed", "kept"}) {
      QTest::newRow(qPrintable(QStringLiteral("online, ") + edit)) << false << QString::fromLatin1(edit);
      QTest::newRow(qPrintable(QStringLiteral("offline, ") + edit)) << true << QString::fromLatin1(edit);
    }
  }
  void deletedStackLeavesItsPage() {
    QFETCH(bool, offline);
    QFETCH(QString, edit);
    Show show;
    show.offline = offline;
    if (edit == QLatin1String("kept") && !offline) show.apache.Refuse("PUT", show.kShow + "cues/Other/1.00.cue");
    QVERIFY(show.Start(kTwoStacks));
    QPointer<CuesEditorPanel> other = show.Select("Other", "Cues", 2);
    QVERIFY(other);
    if (edit != QLatin1String("none")) {
      Show::SelectRow(other, 0);
      SuperTextField* name = other->PropertiesPanel()->NameField();
      QVERIFY(EventLoopWait::Until([&] { return name->mText() == QLatin1String("Elsewhere"); }, 5000));
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, QStringLiteral("Typed"));
      QVERIFY(other->HasPendingEdits());
    }
    if (edit == QLatin1String("kept")) {
      if (offline) QVERIFY(show.FolderInPlaceOf("cues/Other/1.00.cue"));
      Show::SelectRow(other, 1);
      QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, 10000));
      QVERIFY(EditorTest::WaitIdle(show.window));
      QVERIFY(other->cue() && other->cue()->resID == 200);
      QCOMPARE(show.window->keptStores(), QStringList{"Cue 1 could not be stored."});
      show.presenter.shown.clear();
    }
    auto* sheet = OpenSheet<DeleteCueStackWindow>(other, kDelete);
    QVERIFY(sheet);
    QTest::mouseClick(sheet->DeleteButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return other.isNull(); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.window->SourceListControl()->SelectedItem(), show.window->cuesItem());
    auto* shown = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(shown);
    QVERIFY(shown->stackName().isEmpty());
    QCOMPARE(EditorTest::ChildNames(show.window->cuesItem()), QStringList{"Main"});
    QCOMPARE(Folders(show, "cues"), QStringList{"Main"});
    QVERIFY(show.window->keptStores().isEmpty());
    QVERIFY(show.presenter.shown.isEmpty());

    QPointer<ShowEditorWindow> window = show.window;
    window->CloseWindow();
    QVERIFY(EventLoopWait::Until([&] { return window.isNull(); }, 10000));
    show.window = nullptr;
    QVERIFY(show.presenter.shown.isEmpty());
    if (offline) {
      const std::optional<QMap<QString, QByteArray>> packed = show.Packed();
      QVERIFY(packed);
      QCOMPARE(packed->keys().filter(QStringLiteral("cues/")),
               QStringList({"cues/Main/1.00.cue", "cues/Main/3.00.cue"}));
    } else {
      QVERIFY(!show.Exists("cues/Other/"));
      QCOMPARE(CueName(show, "cues/Main/1.00.cue"), QStringLiteral("One"));
    }
  }

  // The zone Wash deleted while its page shows it: the window shows the Presets item, which
  // chooses a zone still there, Key.
  void deletedZoneLeavesItsPage_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void deletedZoneLeavesItsPage() {
    QFETCH(bool, offline);
    Show show;
    show.offline = offline;
    QVERIFY(show.Start(kTwoStacks));
    QPointer<CuesEditorPanel> wash = show.Select("Wash", "Presets", 0);
    QVERIFY(wash);
    auto* sheet = OpenSheet<DeleteCueStackWindow>(wash, kDelete);
    QVERIFY(sheet);
    QTest::mouseClick(sheet->DeleteButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return wash.isNull(); }, 10000));
    QVERIFY(EventLoopWait::Until([&] { return show.window->SelectedCueStack() == QLatin1String("Key"); }, 10000));
    auto* shown = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(shown);
    QCOMPARE(shown->stackName(), QStringLiteral("Key"));
    QVERIFY(!shown->cueIdiom());
    QCOMPARE(EditorTest::ChildNames(show.window->presetsItem()), QStringList{"Key"});
    QCOMPARE(Folders(show, "presets"), QStringList{"Key"});
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // Other's folder deleted by another program and the stacks listed again (as the zone list or a
  // change of the running show has them listed): Other's page leaves with its item.
  void stackGoneFromTheListingLeavesItsPage_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void stackGoneFromTheListingLeavesItsPage() {
    QFETCH(bool, offline);
    Show show;
    show.offline = offline;
    QVERIFY(show.Start(kTwoStacks));
    QPointer<CuesEditorPanel> other = show.Select("Other", "Cues", 2);
    QVERIFY(other);
    QVERIFY(QDir(show.Folder() + "cues/Other").removeRecursively());
    show.window->RefreshCueStacks();
    QVERIFY(EventLoopWait::Until([&] { return other.isNull(); }, 10000));
    QCOMPARE(show.window->SourceListControl()->SelectedItem(), show.window->cuesItem());
    QCOMPARE(EditorTest::ChildNames(show.window->cuesItem()), QStringList{"Main"});
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(Folders(show, "cues"), QStringList{"Main"});
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // The stacks and zones listed again while every connection to the controller is busy: the
  // listing is not dropped but starts once a connection comes free, and finds the stack and zone
  // made meanwhile.
  void stackListingWithNoFreeConnectionStartsOnceOneIsFree() {
    struct : VSWebDAVListener {
      void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override {}
      void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
      void FILE_ReceiveError(qint64, const QString&, const QVariant&) override {}
      void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override {}
    } busy;
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start(kTwoStacks));
    QVERIFY(EventLoopWait::Until([&] { return !show.window->stackListingOut(); }, 10000));
    QVERIFY(show.apache.MakeFolder(show.kShow + "cues/Third"));
    QVERIFY(show.apache.MakeFolder(show.kShow + "presets/Spot"));
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    int taken = 0;
    while (TestDeviceFiles(*show.vestro).GetDirectoryListingFromPath(show.kShow, QStringLiteral("cues/"), &busy, QVariant()))
      ++taken;
    QVERIFY(taken > 0);
    show.window->RefreshCueStacks();
    QVERIFY(show.window->stackListingOut());
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EventLoopWait::Until([&] { return !show.window->stackListingOut(); }, 10000));
    QCOMPARE(show.window->stackList, QStringList({"Main", "Other", "Third"}));
    QCOMPARE(show.window->zoneList, QStringList({"Key", "Spot", "Wash"}));
    QCOMPARE(EditorTest::ChildNames(show.window->cuesItem()), QStringList({"Main", "Other", "Third"}));
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // While the shown stack's deletion is on its way its page takes no edit; refused, the stack
  // stays listed and shown, and its page takes edits again.
  void stackBeingDeletedTakesNoEdit_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("deleted") << false;
    QTest::newRow("refused") << true;
  }
  void stackBeingDeletedTakesNoEdit() {
    QFETCH(bool, refused);
    Show show;
    show.replyDelay = 1;
    if (refused) show.apache.Refuse("DELETE", show.kShow + "cues/Other/");
    QVERIFY(show.Start(kTwoStacks));
    QPointer<CuesEditorPanel> other = show.Select("Other", "Cues", 2);
    QVERIFY(other);
    QVERIFY(show.proxy.Command(QStringLiteral("hold DELETE"), QStringLiteral("HOLDING")));
    const auto release = qScopeGuard([&] { (void)show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")); });
    auto* sheet = OpenSheet<DeleteCueStackWindow>(other, kDelete);
    QVERIFY(sheet);
    QTest::mouseClick(sheet->DeleteButton(), Qt::LeftButton);
    QVERIFY(!other->isEnabled());
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty() || other.isNull(); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    if (!refused) {
      QVERIFY(show.presenter.shown.isEmpty());
      QVERIFY(!show.Exists("cues/Other/"));
      return;
    }
    QCOMPARE(show.presenter.messages(), QStringList{"The cue stack \"Other\" could not be deleted."});
    QVERIFY(other);
    QVERIFY(other->isEnabled());
    QCOMPARE(show.window->currentPanel(), static_cast<VSEditorPanel*>(other));
    QCOMPARE(EditorTest::ChildNames(show.window->cuesItem()), QStringList({"Main", "Other"}));
    QVERIFY(StacksAsTheyWere(show));
  }

  // A new stack made, or Other renamed, by the controller, whose answer never comes in time: the
  // section list is read again and shows the stack as the controller holds it, the renamed one
  // chosen, its page shown.
  void changeNotAnsweredInTimeIsListed_data() {
    QTest::addColumn<bool>("rename");
    QTest::newRow("made") << false;
    QTest::newRow("renamed") << true;
  }
  void changeNotAnsweredInTimeIsListed() {
    QFETCH(bool, rename);
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start(kTwoStacks));
    CuesEditorPanel* other = show.Select("Other", "Cues", 2);
    QVERIFY(other);
    QVERIFY(show.proxy.Command(rename ? QStringLiteral("hold MOVE") : QStringLiteral("hold MKCOL"),
                               QStringLiteral("HOLDING")));
    const auto release = qScopeGuard([&] { (void)show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")); });
    const QString made = rename ? QStringLiteral("Finale") : QStringLiteral("Encore");
    if (rename) {
      auto* sheet = OpenSheet<RenameCueStackWindow>(other, kRename);
      QVERIFY(sheet);
      Retype(sheet->NameField(), made);
      QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    } else {
      auto* sheet = OpenSheet<NewCueStackWindow>(other, kAdd);
      QVERIFY(sheet);
      QTest::keyClicks(sheet->NameField(), made);
      QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);
    }
    // The controller has done it; its answer is held, and the request given up at once.
    QVERIFY(EventLoopWait::Until([&] { return show.Exists("cues/" + made + "/"); }, 10000));
    for (VSWebDAVSocket* socket : show.vestro->findChildren<VSWebDAVSocket*>())
      if (!socket->released()) socket->SetInactivityTimeout(1);
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, 10000));
    QCOMPARE(show.presenter.messages(),
             QStringList{rename ? QStringLiteral("The cue stack \"Other\" may not have been renamed \"Finale\".")
                                : QStringLiteral("The cue stack \"Encore\" may not have been created.")});
    QVERIFY2(show.presenter.explanations().constFirst().startsWith(QStringLiteral("The controller did not answer in time")),
             qPrintable(show.presenter.explanations().constFirst()));
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EventLoopWait::Until(
        [&] { return EditorTest::ChildNames(show.window->cuesItem()).contains(made); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    if (!rename) {
      QCOMPARE(EditorTest::ChildNames(show.window->cuesItem()), QStringList({"Encore", "Main", "Other"}));
      return;
    }
    QCOMPARE(EditorTest::ChildNames(show.window->cuesItem()), QStringList({"Finale", "Main"}));
    QVERIFY(EventLoopWait::Until([&] { return show.window->SelectedCueStack() == QLatin1String("Finale"); }, 10000));
    auto* shown = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(shown);
    QCOMPARE(shown->stackName(), QStringLiteral("Finale"));
    QVERIFY(Show::Loaded(shown, 2));
    QCOMPARE(CueName(show, "cues/Finale/1.00.cue"), QStringLiteral("Elsewhere"));
  }
};
VS_TEST(CueStackChangesTest)
#include "CueStackChanges_test.moc"
