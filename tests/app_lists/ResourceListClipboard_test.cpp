// The resource list's copy, cut and paste: the clipboard bundle, numbers that clash, "Paste as
// New", the owner's say, records of another class, the confirmations before a number is
// overwritten, the keys and the Edit menu; and a record copied from a show on a controller into
// an offline project in another editor window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "ListTestSupport.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "lists/ResourceBundle.h"
#include "menus/MainMenuBar.h"

using namespace ListTest;
using Button = DialogPresenter::Button;

namespace {
void PutOnClipboard(const QList<std::shared_ptr<Resource>>& records) {
  ResourceBundle bundle;
  for (const std::shared_ptr<Resource>& record : records) bundle.AddResource(record, record->resID, record->resType);
  bundle.CopyToClipboard();
}

std::shared_ptr<Resource> Macro(qint64 number, const QString& name) {
  auto macro = std::make_shared<MacroResource>(number);
  macro->name = name;
  return macro;
}

std::shared_ptr<CueResource> Cue(qint64 number, qint64 type = CueResource::kCue) {
  auto cue = std::make_shared<CueResource>(number);
  cue->type = type;
  return cue;
}

// The name in a stored macro file.
QString StoredName(const QByteArray& file) {
  MacroResource macro;
  macro.SetStringValue(file);
  return macro.name;
}
}  // namespace

class ResourceListClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QApplication::clipboard()->setText("plain"); }

  // Nothing to copy: the alert sound, and the clipboard keeps what it had.
  void copyNeedsARecord() {
    BeepCounter beeps;
    MemoryShow show;
    QVERIFY(show.list.CopyResource(false));
    QCOMPARE(beeps.beeps, 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("plain"));
    // A row whose record has not been made, or not loaded yet, is no better.
    show.list.AddResourceWithID(3, nullptr, QString(), 0, QDateTime());
    show.list.MakeNewResource = nullptr;
    show.list.AddResourceWithID(4, nullptr, QString(), 0, QDateTime());
    for (qint64 row : {0, 1}) {
      show.list.setSelectedRow(row);
      QVERIFY(show.list.EditCopy());
    }
    QCOMPARE(beeps.beeps, 3);
    QVERIFY(!ResourceBundle::IsBundleAvailable());
  }

  // A stream cue read only in part is not copied, and the user is told why.
  void partialStreamCueIsNotCopied() {
    BeepCounter beeps;
    RecordingPresenter presenter;
    MemoryShow show;
    std::shared_ptr<CueResource> stream = Cue(100, CueResource::kStreamCue);
    stream->streamData = QByteArray(CueResource::kLoadRange - CueResource::kStreamOffset, 'x');
    show.list.AddResourceWithID(100, stream, QString(), 0, QDateTime());
    show.list.setSelectedRow(0);
    QVERIFY(show.list.CopyResource(false));
    QCOMPARE(beeps.beeps, 1);
    QCOMPARE(presenter.messages(), QStringList({"Copying large streaming cues is not currently implemented."}));
    QVERIFY(!ResourceBundle::IsBundleAvailable());
  }

  // Copy puts the selected record on the clipboard; cut also deletes its file, and the row goes
  // with the refresh that follows the deletion.
  void copyAndCut() {
    MemoryShow show;
    show.AddMacro(5, "Five");
    show.AddMacro(6, "Six");
    QVERIFY(show.Fill());
    show.list.SelectRowWithID(5);
    QVERIFY(show.list.EditCopy());
    std::optional<ResourceBundle> copied = ResourceBundle::GetFromClipboard();
    QVERIFY(copied && copied->res.size() == 1);
    QCOMPARE(copied->resID.first(), qint64(5));
    QCOMPARE(StoredName(copied->res.first()->StringValue()), QStringLiteral("Five"));
    QVERIFY(show.list.EditCut());
    QVERIFY(show.window.log.contains("delete macros/5.macro"));
    QTRY_COMPARE(show.owner.Numbers(), QList<qint64>({6}));
    QVERIFY(!show.vestro.files.contains("macros/5.macro"));
    QVERIFY(ResourceBundle::IsClassAvailable("MacroResource"));
  }

  // Paste into a free number: the row shows at once with all its cells, the record is stored
  // (queued in the window's file operations, in the order pasted), and the refresh after the store
  // selects it; with several records, the last one pasted.
  void pasteIntoFreeNumbers() {
    MemoryShow show;
    show.AddMacro(1, "One");
    QVERIFY(show.Fill());
    PutOnClipboard({Macro(7, "Seven"), Macro(8, "Eight"), Macro(9, "Nine")});
    QVERIFY(show.list.EditPaste());
    QCOMPARE(show.owner.Rows(), QStringList({"1 One", "7 Seven", "8 Eight", "9 Nine"}));
    QTRY_VERIFY(show.window.idle() && show.vestro.files.contains("macros/9.macro") && !show.list.listingInProgress());
    QCOMPARE(show.window.log.filter("store"),
             QStringList({"store macros/7.macro", "store macros/8.macro", "store macros/9.macro"}));
    QCOMPARE(StoredName(show.vestro.files.value("macros/8.macro")), QStringLiteral("Eight"));
    QTRY_COMPARE(show.list.rowData(show.list.selectedRow())->resID(), qint64(9));
    QCOMPARE(show.list.selectIDAfterRefresh, qint64(-1));
  }

  // A number that is taken: the user chooses Replace, "Paste as New" or Cancel.
  void pasteOverATakenNumber_data() {
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("replace") << Button::Action << QStringList({"store macros/5.macro"})
                             << QStringList({"5 Pasted", "9 Nine"});
    QTest::newRow("as new") << Button::Alternate << QStringList({"store macros/10.macro"})
                            << QStringList({"5 Five", "9 Nine", "10 Pasted"});
    QTest::newRow("cancel") << Button::Cancel << QStringList() << QStringList({"5 Five", "9 Nine"});
  }
  void pasteOverATakenNumber() {
    QFETCH(Button, answer);
    RecordingPresenter presenter(answer);
    MemoryShow show;
    show.AddMacro(5, "Five");
    show.AddMacro(9, "Nine");
    QVERIFY(show.Fill());
    PutOnClipboard({Macro(5, "Pasted")});
    QVERIFY(show.list.EditPaste());
    QCOMPARE(presenter.shown.size(), 1);
    const MessageDialog& dialog = presenter.shown.first();
    QCOMPARE(dialog.message, QStringLiteral("Macro 5 already exists."));
    QCOMPARE(dialog.explanation,
             QStringLiteral("Do you want to replace it with the one being pasted, or paste as a new macro?"));
    QCOMPARE(dialog.actionCaption, QStringLiteral("Replace"));
    QCOMPARE(dialog.alternateCaption, QStringLiteral("Paste as New"));
    QVERIFY(dialog.alternateVisible && dialog.cancelVisible);
    QTEST(show.window.log.filter("store"), "stored");
    QTEST(show.owner.Rows(), "rows");
    if (answer == Button::Action) {
      // The replaced row holds the pasted record and a clean copy of it.
      const VSResourceListRowDataPtr row = show.list.rowData(0);
      QCOMPARE(StoredName(row->resCopy->StringValue()), QStringLiteral("Pasted"));
      QVERIFY(row->resCopy != row->res());
    }
  }

  // "Paste as New" of a cue takes the next whole cue number; a preset the next number.
  void pasteAsNewNumbers_data() {
    QTest::addColumn<qint64>("highest");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("stored");
    QTest::newRow("cue after 2.50") << qint64(250) << qint64(CueResource::kCue) << qint64(300) << "3.00.cue";
    QTest::newRow("cue after 3.00") << qint64(300) << qint64(CueResource::kCue) << qint64(400) << "4.00.cue";
    QTest::newRow("preset after 12") << qint64(12) << qint64(CueResource::kPreset) << qint64(13) << "13.preset";
  }
  void pasteAsNewNumbers() {
    QFETCH(qint64, highest);
    QFETCH(qint64, type);
    RecordingPresenter presenter(Button::Alternate);
    MemoryShow show;
    show.list.path = "cues/Main/";
    show.list.className = "CueResource";
    show.list.resourceName = "Cue";
    show.list.AddResourceWithID(1, Cue(1, type), QString(), 0, QDateTime());
    show.list.AddResourceWithID(highest, Cue(highest, type), QString(), 0, QDateTime());
    PutOnClipboard({Cue(highest, type)});
    QVERIFY(show.list.EditPaste());
    QTEST(show.list.HighestID(QString()), "number");
    QFETCH(QString, stored);
    QCOMPARE(show.window.log.filter("store"), QStringList({"store cues/Main/" + stored}));
  }

  // The owner may deal with a paste itself, or put another record in the pasted one's place.
  void ownerHasItsSay() {
    RecordingPresenter presenter;
    MemoryShow show;
    show.AddMacro(5, "Five");
    QVERIFY(show.Fill());
    PutOnClipboard({Macro(5, "Pasted")});
    show.list.PasteResourceEvent = [](std::shared_ptr<Resource>&) { return true; };
    QVERIFY(show.list.EditPaste());
    QVERIFY(presenter.shown.isEmpty());
    QVERIFY(show.window.log.filter("store").isEmpty());
    QCOMPARE(show.owner.Rows(), QStringList({"5 Five"}));
    show.list.PasteResourceEvent = [](std::shared_ptr<Resource>& res) {
      res = Macro(20, "Instead");
      return false;
    };
    QVERIFY(show.list.EditPaste());
    QVERIFY(presenter.shown.isEmpty());
    QCOMPARE(show.window.log.filter("store"), QStringList({"store macros/20.macro"}));
  }

  // Records of another class than the list's stay out: they would be stored in its folder under
  // names it never lists. No bundle on the clipboard: Paste is not handled here.
  void otherClassesStayOut() {
    MemoryShow show;
    QVERIFY(!show.list.EditPaste());
    auto group = ResourceBundle::RecordOfClass("GroupResource");
    group->resID = 3;
    PutOnClipboard({group, Macro(4, "Four")});
    QVERIFY(show.list.EditPaste());
    QCOMPARE(show.window.log.filter("store"), QStringList({"store macros/4.macro"}));
  }

  // The confirmations before a copy or a renumbering overwrites a number.
  void confirmations_data() {
    QTest::addColumn<bool>("move");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("goAhead");
    QTest::newRow("move keeps its number") << true << qint64(5) << Button::Cancel << false << true;
    QTest::newRow("move to a free number") << true << qint64(6) << Button::Cancel << false << true;
    QTest::newRow("move over, overwrite") << true << qint64(9) << Button::Action << true << true;
    QTest::newRow("move over, cancel") << true << qint64(9) << Button::Cancel << true << false;
    QTest::newRow("copy to a free number") << false << qint64(6) << Button::Cancel << false << true;
    QTest::newRow("copy over, overwrite") << false << qint64(9) << Button::Action << true << true;
    QTest::newRow("copy over, cancel") << false << qint64(9) << Button::Cancel << true << false;
  }
  void confirmations() {
    QFETCH(bool, move);
    QFETCH(qint64, target);
    QFETCH(Button, answer);
    RecordingPresenter presenter(answer);
    MemoryShow show;
    show.AddMacro(5, "Five");
    show.AddMacro(9, "Nine");
    QVERIFY(show.Fill());
    const QString from = "Timer 5";
    const QString to = QStringLiteral("Timer %1").arg(target);
    bool goAhead = false;
    if (move) {
      MacroResource record(5);
      record.newResID = target;
      goAhead = show.list.VerifyResourceMove(record, from, to, QString());
    } else {
      goAhead = show.list.VerifyResourceCopy(target, from, to, QString());
    }
    QTEST(goAhead, "goAhead");
    QFETCH(bool, asked);
    QCOMPARE(presenter.shown.size(), asked ? 1 : 0);
    if (!asked) return;
    const MessageDialog& dialog = presenter.shown.first();
    QCOMPARE(dialog.message, move ? QStringLiteral("Are you sure you want to change the number of Timer 5 to Timer 9 "
                                                   "which will overwrite the existing Timer 9?")
                                  : QStringLiteral("Are you sure you want to copy Timer 5 to Timer 9 which will "
                                                   "overwrite the existing Timer 9?"));
    QCOMPARE(dialog.explanation, QStringLiteral("This operation cannot be undone."));
    QCOMPARE(dialog.actionCaption, QStringLiteral("Overwrite"));
    QVERIFY(dialog.cancelVisible);
    QCOMPARE(dialog.icon, MessageDialog::Icon::Caution);
  }

  // Backspace and Delete ask the owner to delete (and are consumed, with or without an answer);
  // other keys go to the owner first, then to the list's navigation.
  void keys() {
    MemoryShow show;
    show.AddMacro(1, "One");
    show.AddMacro(2, "Two");
    QVERIFY(show.Fill());
    show.list.setSelectedRow(1);
    QSignalSpy deletes(&show.list, &VSResourceListBox::DeleteSelectedItems);
    QTest::keyClick(&show.list, Qt::Key_Backspace);
    QTest::keyClick(&show.list, Qt::Key_Delete);
    QCOMPARE(deletes.size(), 2);
    QCOMPARE(show.list.selectedRow(), qint64(1));
    QStringList heard;
    show.list.KeyDown = [&](const QString& key) {
      heard << key;
      return key == "x";
    };
    QTest::keyClick(&show.list, Qt::Key_X);
    QTest::keyClick(&show.list, Qt::Key_Up);
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard.first(), QStringLiteral("x"));
    QCOMPARE(show.list.selectedRow(), qint64(0));
    QCOMPARE(deletes.size(), 2);
  }

  // The Edit menu: Cut and Copy with a row selected, Paste with records on the clipboard; an owner that sets the items itself is left alone.
  void editMenu() {
    MemoryShow show;
    show.AddMacro(1, "One");
    QVERIFY(show.Fill());
    show.list.MenuBarSelected();
    QVERIFY(!MainMenuBar::EditCut()->isEnabled());
    QVERIFY(!MainMenuBar::EditCopy()->isEnabled());
    QVERIFY(!MainMenuBar::EditPaste()->isEnabled());
    PutOnClipboard({Macro(4, "Four")});
    show.list.setSelectedRow(0);
    show.list.MenuBarSelected();
    QVERIFY(MainMenuBar::EditCut()->isEnabled());
    QVERIFY(MainMenuBar::EditCopy()->isEnabled());
    QVERIFY(MainMenuBar::EditPaste()->isEnabled());
    // A record of another kind keeps Paste at hand too: the paste itself says it is refused.
    PutOnClipboard({Cue(100)});
    show.list.MenuBarSelected();
    QVERIFY(MainMenuBar::EditPaste()->isEnabled());
    show.list.EnableMenuItems = [] {
      MainMenuBar::EditPaste()->setEnabled(true);
      return true;
    };
    show.list.setSelectedRow(-1);
    show.list.MenuBarSelected();
    QVERIFY(MainMenuBar::EditPaste()->isEnabled());
    QVERIFY(MainMenuBar::EditCopy()->isEnabled());
  }

  // A macro copied in the editor window of a show on a controller (Apache) is pasted in the
  // window of an offline project: the project's file holds the same bytes, its list loads it,
  // and the project counts as changed.
  void betweenTwoShows() {
    ApachePeer apache;
    QVERIFY2(apache.Start(), qPrintable(apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Gala/show.cfg", EditorTest::kShowConfig));
    QVERIFY(apache.WriteFile("shows/Gala/macros/3.macro", MacroFile(3, "House lights")));
    QVERIFY(apache.WriteFile("shows/Gala/macros/4.macro", MacroFile(4, "Blackout")));
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("Tour/macros")));
    QFile config(dir.filePath("Tour/show.cfg"));
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write(EditorTest::kShowConfig) > 0);
    config.close();
    RecordingPresenter presenter;
    std::unique_ptr<App> app = EditorTest::MakeApp();
    std::unique_ptr<Vestro> controller = EditorTest::Controller(apache);
    std::unique_ptr<Vestro> project = EditorTest::Project(dir.filePath("Tour.vs2"));
    ShowEditorWindow* gala = EditorTest::Open(controller.get(), "shows/Gala/");
    ShowEditorWindow* tour = EditorTest::Open(project.get(), dir.filePath("Tour") + u'/');
    QVERIFY(gala && tour);
    tour->bundlePath = dir.filePath("Tour.vs2");
    auto makeMacro = [](qint64 number) { return std::make_shared<MacroResource>(number); };
    VSResourceListBox galaList;
    VSResourceListBox tourList;
    for (auto [list, vestro, window] : {std::tuple(&galaList, controller.get(), gala),
                                        std::tuple(&tourList, project.get(), tour)}) {
      list->setVestro(vestro);
      list->setEditorWindow(window);
      list->path = "macros/";
      list->className = "MacroResource";
      list->resourceName = "Macro";
    }
    ListOwner galaOwner(galaList, "macro", makeMacro);
    ListOwner tourOwner(tourList, "macro", makeMacro);
    galaList.RefreshListing(-1);
    tourList.RefreshListing(-1);
    QTRY_COMPARE_WITH_TIMEOUT(galaOwner.Rows(), QStringList({"3 House lights", "4 Blackout"}), 20000);
    QTRY_VERIFY(tourOwner.Settled());
    galaList.SelectRowWithID(3);
    QVERIFY(galaList.EditCopy());
    QVERIFY(tourList.EditPaste());
    QTRY_COMPARE_WITH_TIMEOUT(tourOwner.Rows(), QStringList({"3 House lights"}), 20000);
    QFile pasted(dir.filePath("Tour/macros/3.macro"));
    QVERIFY(pasted.open(QIODevice::ReadOnly));
    QCOMPARE(pasted.readAll(), apache.ReadFile("shows/Gala/macros/3.macro"));
    QVERIFY(tour->changed());
    QTRY_VERIFY(!tourList.listingInProgress() && tourOwner.Settled());
    QCOMPARE(tourList.rowData(tourList.selectedRow())->resID(), qint64(3));
    QVERIFY(presenter.shown.isEmpty());
    tour->setWindowModified(false);
    QVERIFY(EditorTest::CloseAndWait(gala));
    QVERIFY(EditorTest::CloseAndWait(tour));
  }
};

VS_TEST(ResourceListClipboardTest)
#include "ResourceListClipboard_test.moc"
