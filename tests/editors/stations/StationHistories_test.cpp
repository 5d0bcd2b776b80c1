// Histories of the Stations page in which the user's steps and the device's answers interleave, on
// a controller and offline, for a station and for a page of a paged station: a name typed while
// its store is out; a store refused, then another station or page chosen; a store not answered in
// time; a station or page deleted while typed on; a renumbering onto a number the folder holds;
// New while the folder is being listed. Each verdict comes from what the test typed and the files
// the show holds: every applied edit in its file or told and kept, no file changed that the user
// did not change, and Close asking exactly when an edit typed is not stored.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <optional>

#include "AsyncItem.h"
#include "ConnectionTimeOut.h"
#include "../../app_editor/EditorWayOut.h"
#include "EventLoopWait.h"
#include "HeldReply.h"
#include "OutputPropertiesPanel.h"
#include "PageResource.h"
#include "PagePropertiesPanel.h"
#include "PortPropertiesPanel.h"
#include "ShowEditorWindowTestAccess.h"
#include "StationPropertiesPanel.h"
#include "StationChange.h"
#include "StationResource.h"
#include "StationStyles.h"
#include "StationsEditorPanel.h"
#include "StationsEditorTestSupport.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TriggerResource.h"
#include "WorkingFolders.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "dialogs/FileQueueProgressWindow.h"
#include "controller/Vestro.h"
#include "lists/VSPageMenu.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSStationMenu.h"
#include "transport/VSWebDAVSocket.h"

// Named, not anonymous: the area's tests are built in batches of one translation unit.
namespace StationHistories {

using EditorWayOut::SaveAsked;
using EditorWayOut::Way;
using StationsEditorTest::PageFile;
using StationsEditorTest::StationFile;
using Button = DialogPresenter::Button;

using Files = QList<std::pair<QString, QByteArray>>;

// Stations 1 "Desk" and 3 "Lobby", and 5 "Wall", a touchscreen of pages 1 "Main" and 2 "Lights".
Files HistoryFiles() {
  return {{QStringLiteral("stations/1/station.cfg"), StationFile(1, "Desk", "Selvane", 1, 2)},
          {QStringLiteral("stations/3/station.cfg"), StationFile(3, "Lobby", "Selvane", 1, 1)},
          {QStringLiteral("stations/5/station.cfg"), StationFile(5, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
          {QStringLiteral("stations/5/p1/0.page"), PageFile(1, "Main")},
          {QStringLiteral("stations/5/p2/0.page"), PageFile(2, "Lights")}};
}

// Button 1 "Go" at `path`: a folder's file beside settings the history takes away or does not
// write.
std::pair<QString, QByteArray> GoButton(const QString& path) {
  return {path, StationsEditorTest::TriggerFile(1, TriggerResource::kButton, QStringLiteral("Go"))};
}

// Settings this program does not understand (a brace never closed), and the history's files with
// them in station 3's "station.cfg".
const QByteArray kNotUnderstood = QByteArrayLiteral("station = 3;\nname = \"Lobby\";\nbuttons = {{{\n");
Files NotUnderstoodFiles() {
  Files files = HistoryFiles();
  files[1].second = kNotUnderstood;
  return files;
}
// A page file whose header is no page's, in station 5's page 2.
const QByteArray kPageNotUnderstood = QByteArrayLiteral("Lights, as another program wrote it\n");
Files PageNotUnderstoodFiles() {
  Files files = HistoryFiles();
  files[4].second = kPageNotUnderstood;
  return files;
}

// The record a history types on: a station's settings, or a page's of station 5.
struct HistoryRecord {
  bool page = false;
  qint64 number = 0;   // the station's, or the page's
  QString file;        // its file
  QString name;        // its name as stored
  qint64 other = 0;    // another station, or another page of station 5
  QString otherFile;   // a file of the same kind the folder holds and the lists do not show yet
};

HistoryRecord StationRecord() {
  return {false, 3, QStringLiteral("stations/3/station.cfg"), QStringLiteral("Lobby"), 1,
          QStringLiteral("stations/7/station.cfg")};
}
HistoryRecord PageRecord() {
  return {true, 1, QStringLiteral("stations/5/p1/0.page"), QStringLiteral("Main"), 2,
          QStringLiteral("stations/5/p7/0.page")};
}

// The name a station or page file holds: "<no file>" when there is none, "<unreadable>" when it
// holds no such record.
QString StoredName(const std::optional<QByteArray>& file, bool page) {
  if (!file) return QStringLiteral("<no file>");
  if (page) {
    auto record = std::make_shared<PageResource>();
    record->SetStringValue(*file);
    return record->valid ? record->name : QStringLiteral("<unreadable>");
  }
  auto record = std::make_shared<StationResource>();
  record->SetStringValue(*file);
  return record->valid ? record->name() : QStringLiteral("<unreadable>");
}

std::optional<QByteArray> Now(const EditorWayOut::Show& show, const QString& path) {
  if (!show.Exists(path)) return std::nullopt;
  return show.File(path);
}
// The file where the show keeps it once the window has gone: on the controller, or in the project.
std::optional<QByteArray> Kept(const EditorWayOut::Show& show, const QString& path) {
  return show.offline ? show.Packed(path) : Now(show, path);
}

// The page of the editor registry, shown as the user chooses it; with `settled`, once every row is
// read.
StationsEditorPanel* OpenPage(EditorWayOut::Show& show, bool settled = true) {
  show.window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
  auto* panel = dynamic_cast<StationsEditorPanel*>(show.window->currentPanel());
  if (!panel || (settled && !StationsEditorTest::Show::Settled(panel, 15000))) return nullptr;
  return panel;
}

// The rows of a new station's creation that did not go through: refused (online and offline)
// or its last reply not answered in time (online: offline nothing times out), each with the
// step taken while the creation is out or once its failure is told.
void CreationFailedRows(const char* step) {
  QTest::addColumn<bool>("offline");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("whileOut");
  for (const bool offline : {false, true}) {
    const char* where = offline ? "offline" : "online";
    for (const char* answer : {"refused", "not answered in time"}) {
      if (offline && answer == QLatin1String("not answered in time")) continue;
      for (const bool whileOut : {true, false})
        QTest::addRow("%s, %s, %s %s", where, answer, step, whileOut ? "while out" : "once told")
            << offline << QString::fromLatin1(answer) << whileOut;
    }
  }
}

// The window is idle and the page's rows read.
bool Settled(EditorWayOut::Show& show, StationsEditorPanel* panel) {
  return EditorTest::WaitIdle(show.window) && StationsEditorTest::Show::Settled(panel, 15000) &&
         EditorTest::WaitIdle(show.window);
}

// Chooses the station in the station menu, or the page of station 5 in the page menu, as the user
// does from the keyboard; true once it is shown.
bool ChooseMenu(StationsEditorPanel* panel, bool page, qint64 number) {
  VSResourceMenu* menu = page ? static_cast<VSResourceMenu*>(panel->PageMenu()) : panel->StationMenu();
  const qint64 row = menu->RowWithID(number);
  if (row < 0) return false;
  menu->setFocus();
  menu->setCurrentIndex(int(row + menu->rowOffset()));
  return page ? panel->mCurrentPageID() == number : panel->mCurrentStationID() == number;
}

// The record's settings row chosen, its station (and page) first; true once its panel shows.
bool ChooseRecord(EditorWayOut::Show& show, StationsEditorPanel* panel, const HistoryRecord& record) {
  if (!ChooseMenu(panel, false, record.page ? 5 : record.number) || !Settled(show, panel)) return false;
  if (record.page && (!ChooseMenu(panel, true, record.number) || !Settled(show, panel))) return false;
  StationsEditorTest::Show::Choose(panel, record.page ? QStringLiteral("Page Settings")
                                                      : QStringLiteral("Station Settings"));
  return record.page ? bool(panel->pagePanel) : bool(panel->stationPanel);
}

SuperTextField* NameField(StationsEditorPanel* panel, bool page) {
  if (page) return panel->pagePanel ? panel->pagePanel->NameField() : nullptr;
  return panel->stationPanel ? panel->stationPanel->NameField() : nullptr;
}
SuperTextField* NumberField(StationsEditorPanel* panel, bool page) {
  if (page) return panel->pagePanel ? panel->pagePanel->NumberField() : nullptr;
  return panel->stationPanel ? panel->stationPanel->NumberField() : nullptr;
}

// Types at the end of the field, key by key, and leaves it with Tab; `over`: over its whole text.
bool Type(SuperTextField* field, const QString& text, bool over = false) {
  if (!field) return false;
  field->setFocus();
  if (over)
    field->selectAll();
  else
    field->setCursorPosition(int(field->text().size()));
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
  return true;
}

// The store of the file is refused: on a controller by the relay, which sends the request to a
// place that answers 403; offline by a folder where the file goes.
bool RefuseStore(EditorWayOut::Show& show, const QString& file) {
  if (show.offline) return show.FolderInPlaceOf(file);
  return show.proxy.Command(QStringLiteral("refuse PUT /sdcard/") + show.kShow + file, QStringLiteral("REFUSING"));
}
bool AllowStore(EditorWayOut::Show& show, const QString& file, const QByteArray& before) {
  if (!show.offline)
    return show.proxy.Command(QStringLiteral("allow PUT /sdcard/") + show.kShow + file, QStringLiteral("ALLOWED"));
  if (!show.FolderGoneFrom(file)) return false;
  QFile put(show.window->showPath + u'/' + file);
  return put.open(QIODevice::WriteOnly) && put.write(before) == before.size();
}

// A file written beside the program (another client, the controller's own scripts).
bool WriteBeside(EditorWayOut::Show& show, const QString& path, const QByteArray& data) {
  if (!show.offline) return show.apache.WriteFile(show.kShow + path, data);
  QDir().mkpath(QFileInfo(show.window->showPath + u'/' + path).absolutePath());
  QFile file(show.window->showPath + u'/' + path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The file of a definition of station 1 (a button, contact, output or port, by its extension) as
// this program writes it, named `name`.
// `detailed`: with a setting besides the name, as another client may have written it (an output
// holds nothing else).
QByteArray DefinitionFile(const QString& path, const QString& name, bool detailed = false) {
  if (path.endsWith(QLatin1String(".output"))) {
    OutputResource output(1);
    output.name = name;
    return output.StringValue();
  }
  if (path.endsWith(QLatin1String(".port"))) {
    PortResource port(1);
    port.name = name;
    if (detailed) port.baud = 9600;
    return port.StringValue();
  }
  TriggerResource trigger(1);
  trigger.resType = path.endsWith(QLatin1String(".contact")) ? TriggerResource::kContact : TriggerResource::kButton;
  trigger.name = name;
  if (detailed) trigger.note = QStringLiteral("Left door");
  return trigger.StringValue();
}

// The definition row of the file at `path` chosen in the list as the user would; false when the
// page lists none.
bool ChooseDefinition(StationsEditorPanel* panel, const QString& path) {
  VSResourceListBox* list = panel->NavigationList();
  for (qint64 row = 0; row < list->RowCount(); ++row)
    if (const VSResourceListRowDataPtr rd = list->rowData(row); rd && rd->res() && rd->res()->Path().endsWith(path)) {
      list->forceUserChanged = true;
      list->setSelectedRow(row);
      return true;
    }
  return false;
}

// The name field of the definition shown.
SuperTextField* DefinitionNameField(StationsEditorPanel* panel) {
  if (panel->triggerPanel) return panel->triggerPanel->NameField();
  if (panel->outputPanel) return panel->outputPanel->NameField();
  return panel->portPanel ? panel->portPanel->NameField() : nullptr;
}

// The controller stops answering (see TimeOutRequestsOf).
bool TimeOut(EditorWayOut::Show& show) { return TimeOutRequestsOf(show.device.get()); }

// Ctrl+W, every question answered Cancel: the questions asked; the window is gone when none was.
QStringList CloseAsked(EditorWayOut::Show& show) {
  // The layout page's web view may have taken the window's activation: Ctrl+W goes to an active
  // window, as the user's does.
  QApplication::setActiveWindow(show.window);
  if (!EventLoopWait::WindowActive(show.window)) return {QStringLiteral("<the window is not active>")};
  show.presenter.shown.clear();
  show.presenter.answer = Button::Cancel;
  show.Leave(Way::Close, true);
  return show.presenter.messages();
}

const QString kNotMade = QStringLiteral("The change to the stations could not be made.");
// What a listing tells of a station folder that holds no settings.
const QString kMissingSix = QStringLiteral("Station 6 is missing its configuration data.");

// The shown station's type chosen as Tarbel from the keyboard.
bool ChooseTarbel(StationsEditorPanel* panel) {
  if (!panel->stationPanel) return false;
  SuperPopupMenu* type = panel->stationPanel->TypeMenu();
  type->setFocus();
  for (int press = 0; press < type->count() && type->itemIndex() != qint64(StationStyles::TypeTag::Tarbel); ++press)
    QTest::keyClick(type, Qt::Key_Down);
  return type->itemIndex() == qint64(StationStyles::TypeTag::Tarbel);
}

// New Station pressed and its name typed over, key by key; `touchscreen`: its type chosen from the
// keyboard as Tarbel (paged, its layout its own). True once station 6 is the new one shown.
bool NewStationTyped(EditorWayOut::Show& show, StationsEditorPanel* panel, const QString& name, bool touchscreen) {
  QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
  if (!Settled(show, panel) || panel->mNewResource != 6 || panel->mCurrentStationID() != 6) return false;
  if (touchscreen && !ChooseTarbel(panel)) return false;
  return Type(NameField(panel, false), name, true);
}

// The files a new station's creation makes in its folder, beside its "station.cfg".
QStringList CreatedFiles(bool touchscreen) {
  if (touchscreen)
    return {QStringLiteral("html/1.layout"), QStringLiteral("p1/0.page"), QStringLiteral("1.contact"),
            QStringLiteral("2.contact"), QStringLiteral("1.output"), QStringLiteral("2.output")};
  QStringList files{QStringLiteral("html/0.layout")};
  for (int button = 1; button <= 8; ++button) files << QStringLiteral("%1.button").arg(button);
  return files;
}

// The next store of `file` refused, and only that one: the refusal ends as it is told.
bool RefusedOnce(EditorWayOut::Show& show, const QString& file) {
  if (!RefuseStore(show, file)) return false;
  show.presenter.during = [&show, file] {
    if (show.offline ? show.FolderGoneFrom(file)
                     : show.proxy.Command(QStringLiteral("allow PUT /sdcard/") + show.kShow + file,
                                          QStringLiteral("ALLOWED")))
      show.presenter.during = nullptr;
  };
  return true;
}

// The new station applied, its creation held: refused at `refusedAt` (the folder's making held)
// or else `last`'s reply held, to be given up at its time-out; true once the creation is out.
bool CreationOut(EditorWayOut::Show& show, StationsEditorPanel* panel, bool refused, const QString& refusedAt,
                 const QString& last) {
  if (refused ? !RefusedOnce(show, refusedAt) || !show.Hold()
              : !show.proxy.Command(QStringLiteral("hold ") + last, QStringLiteral("HOLDING")))
    return false;
  QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
  if (!show.offline && !ReplyHeldAtProxy(show.proxy, refused ? QStringLiteral("MKCOL") : last)) return false;
  return panel->changesUnderWay() == 1;
}

}  // namespace StationHistories

Q_DECLARE_METATYPE(StationHistories::HistoryRecord)

namespace StationHistories {

class StationHistoriesTest : public QObject {
  Q_OBJECT

  static void AddRecordRows(bool onlineOnly = false) {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<HistoryRecord>("record");
    for (const bool offline : {false, true}) {
      if (offline && onlineOnly) continue;
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, a station", where) << offline << StationRecord();
      QTest::addRow("%s, a page", where) << offline << PageRecord();
    }
  }

 private slots:
  void initTestCase() { StationsEditorPanel::Register(); }
  void cleanupTestCase() { EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kStations), nullptr); }

  // A name applied, and more of it typed while that store is out: the answer leaves what was
  // typed on the page as its next edit, and Close stores it asking nothing.
  void typedWhileTheStoreIsOut_data() { AddRecordRows(); }
  void typedWhileTheStoreIsOut() {
    QFETCH(bool, offline);
    QFETCH(HistoryRecord, record);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseRecord(show, panel, record));
    QVERIFY(show.Hold());
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Front"), true));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, record.file));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral(" desk")));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(StoredName(Now(show, record.file), record.page), QStringLiteral("Front"));
    QVERIFY(NameField(panel, record.page));
    QCOMPARE(NameField(panel, record.page)->text(), QStringLiteral("Front desk"));
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, record.file), record.page), QStringLiteral("Front desk"));
  }

  // The record's store refused as the user chooses another station or page, and then another
  // chosen again, or the other one's name applied: the window keeps the refused edits whichever
  // record is shown, and Close (and a project's Save) asks about them; once the store goes
  // through, Close stores them and asks nothing. The record shown again with its refused edits and
  // left once more is not stored again: one refusal, told once. Chosen again itself, it shows the
  // refused edits as edits still to apply (they counted as none until more was typed).
  void refusedStoreStaysKept_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<HistoryRecord>("record");
    QTest::addColumn<QString>("after");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      for (const HistoryRecord& record : {StationRecord(), PageRecord()})
        for (const char* after : {"the other chosen again", "itself chosen again"})
          QTest::addRow("%s, %s, %s", where, record.page ? "a page" : "a station", after)
              << offline << record << QString::fromLatin1(after);
    }
  }
  void refusedStoreStaysKept() {
    QFETCH(bool, offline);
    QFETCH(HistoryRecord, record);
    QFETCH(QString, after);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    const QByteArray before = show.File(record.file);
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseRecord(show, panel, record));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Front"), true));
    QVERIFY(RefuseStore(show, record.file));
    // Chosen from the menu, the other is shown once the record's store has been answered.
    (void)ChooseMenu(panel, record.page, record.other);
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{kNotMade}, 10000);
    QVERIFY(Settled(show, panel));
    show.presenter.shown.clear();
    QVERIFY(ChooseMenu(panel, record.page, record.other));
    QVERIFY(Settled(show, panel));
    if (after == QLatin1String("the other's name applied")) {
      StationsEditorTest::Show::Choose(panel, record.page ? QStringLiteral("Page Settings")
                                                          : QStringLiteral("Station Settings"));
      QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Other"), true));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
    }
    if (after == QLatin1String("itself chosen again")) {
      QVERIFY(ChooseRecord(show, panel, record));
      QVERIFY(Settled(show, panel));
      QCOMPARE(NameField(panel, record.page)->text(), QStringLiteral("Front"));
      QVERIFY(panel->HasPendingEdits());
    }
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    if (!offline) QCOMPARE(Now(show, record.file), std::optional<QByteArray>(before));
    const QString otherFile = record.page ? QStringLiteral("stations/5/p2/0.page") : QStringLiteral("stations/1/station.cfg");
    if (after == QLatin1String("the other's name applied"))
      QCOMPARE(StoredName(Now(show, otherFile), record.page), QStringLiteral("Other"));

    if (offline) {
      QCOMPARE(SaveAsked(show), QStringList{kNotMade});
      QVERIFY(show.window);
    }
    QCOMPARE(CloseAsked(show), QStringList{kNotMade});
    QVERIFY(show.window && show.window->isVisible());
    // Asked again, Show Changes brings the kept edits back on their record, whichever is shown.
    show.presenter.shown.clear();
    show.presenter.answer = Button::Action;
    show.Leave(Way::Close, true);
    QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
    QVERIFY(show.window && show.window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(NameField(panel, record.page) &&
                                 NameField(panel, record.page)->text() == QLatin1String("Front"),
                             10000);
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(AllowStore(show, record.file, before));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, record.file), record.page), QStringLiteral("Front"));
  }

  // A name refused (told, kept), then stored by Apply again, and another name applied after it:
  // the refused name typed once more and another station or page chosen is a new edit, stored on
  // that move, nothing told, and Close asks nothing. (The page once took it for the edits the
  // refusal had kept, told once: it stored nothing, asked nothing, and the name was lost.)
  void refusedThenStoredTypedAgain_data() { AddRecordRows(); }
  void refusedThenStoredTypedAgain() {
    QFETCH(bool, offline);
    QFETCH(HistoryRecord, record);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    const QByteArray before = show.File(record.file);
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseRecord(show, panel, record));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Back"), true));
    QVERIFY(RefuseStore(show, record.file));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
    show.presenter.shown.clear();
    QVERIFY(AllowStore(show, record.file, before));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(StoredName(Now(show, record.file), record.page), QStringLiteral("Back"));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Side"), true));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(StoredName(Now(show, record.file), record.page), QStringLiteral("Side"));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Back"), true));
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(ChooseMenu(panel, record.page, record.other));
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(StoredName(Now(show, record.file), record.page), QStringLiteral("Back"));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, record.file), record.page), QStringLiteral("Back"));
  }

  // A name refused (told, kept), then nothing left kept (Revert, or a page's stored name typed
  // back), and the refused name typed again as another station or page is chosen, the store
  // allowed by then: a new edit, stored on that move; Close asks nothing. (A station's Apply also
  // writes its viewport's defaults into the record: its name typed back leaves an edit.)
  void refusedTypedBackThenAgain_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<HistoryRecord>("record");
    QTest::addColumn<bool>("revert");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, a page, its name typed back", where) << offline << PageRecord() << false;
      QTest::addRow("%s, a page, reverted", where) << offline << PageRecord() << true;
      QTest::addRow("%s, a station, reverted", where) << offline << StationRecord() << true;
    }
  }
  void refusedTypedBackThenAgain() {
    QFETCH(bool, offline);
    QFETCH(HistoryRecord, record);
    QFETCH(bool, revert);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    const QByteArray before = show.File(record.file);
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseRecord(show, panel, record));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Back"), true));
    QVERIFY(RefuseStore(show, record.file));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
    show.presenter.shown.clear();
    if (revert)
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    else
      QVERIFY(Type(NameField(panel, record.page), record.name, true));
    QVERIFY(Settled(show, panel));
    QCOMPARE(NameField(panel, record.page)->text(), record.name);
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(AllowStore(show, record.file, before));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Back"), true));
    QVERIFY(ChooseMenu(panel, record.page, record.other));
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(StoredName(Now(show, record.file), record.page), QStringLiteral("Back"));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, record.file), record.page), QStringLiteral("Back"));
  }

  // A store the controller made but did not answer in time, and more typed meanwhile: told; the
  // record is read again, what the controller holds taken as its stored copy and what was typed
  // kept over it: Revert shows the name applied, and Close asks nothing.
  void storeNotAnsweredInTimeIsReadAgain_data() { AddRecordRows(true); }
  void storeNotAnsweredInTimeIsReadAgain() {
    QFETCH(HistoryRecord, record);
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseRecord(show, panel, record));
    QVERIFY(show.Hold());
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Front"), true));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until(
        [&] { return StoredName(Now(show, record.file), record.page) == QLatin1String("Front"); }, 10000));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral(" desk")));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY(!show.presenter.shown.isEmpty());
    show.presenter.shown.clear();
    QVERIFY(NameField(panel, record.page));
    QCOMPARE(NameField(panel, record.page)->text(), QStringLiteral("Front desk"));
    QVERIFY(panel->HasPendingEdits());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY(NameField(panel, record.page));
    QCOMPARE(NameField(panel, record.page)->text(), QStringLiteral("Front"));
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, record.file), record.page), QStringLiteral("Front"));
  }

  // A station or page with a name typed on it deleted while the deletion's answer is held: once
  // answered it is listed no more, its file is gone, and Close makes no file of it.
  void deletedWhileTypedOn_data() { AddRecordRows(); }
  void deletedWhileTypedOn() {
    QFETCH(bool, offline);
    QFETCH(HistoryRecord, record);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseRecord(show, panel, record));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Front"), true));
    QVERIFY(show.Hold());
    show.presenter.answer = Button::Action;
    QTest::mouseClick(record.page ? panel->PageDeleteButton() : panel->StationDeleteButton(), Qt::LeftButton);
    // The user types on while the deletion is out, where a name field is still shown.
    if (SuperTextField* field = NameField(panel, record.page); field && field->isVisible())
      QVERIFY(Type(field, QStringLiteral(" desk")));
    QVERIFY(show.Release());
    QVERIFY2(Settled(show, panel), qPrintable(QStringLiteral("station %1, page %2, rows %3, menu %4, told %5")
                                                  .arg(panel->mCurrentStationID())
                                                  .arg(panel->mCurrentPageID())
                                                  .arg(StationsEditorTest::Show::Rows(panel).join(u','))
                                                  .arg(panel->StationMenu()->MenuRowCount())
                                                  .arg(show.presenter.messages().join(u'|'))));
    show.presenter.shown.clear();
    VSResourceMenu* menu = record.page ? static_cast<VSResourceMenu*>(panel->PageMenu()) : panel->StationMenu();
    QCOMPARE(menu->RowWithID(record.number), -1);
    QVERIFY(menu->RowWithID(record.other) >= 0);
    QVERIFY(!Now(show, record.file));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QVERIFY(!Kept(show, record.file));
  }

  // A station or page renumbered, and renamed or not, onto a number the folder holds and the menus
  // do not show yet (made beside the program since the listing): the move is refused, the user told
  // why and that the number went back, and that the name stays to be applied again only when one
  // was typed; the record keeps its number, folder and menu row, so neither Apply again nor a leave
  // writes over the other file.
  void renumberOntoAnotherFile_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<HistoryRecord>("record");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("applyAgain");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      for (const HistoryRecord& record : {StationRecord(), PageRecord()}) {
        const char* what = record.page ? "a page" : "a station";
        for (const bool applyAgain : {true, false})
          QTest::addRow("%s, %s renamed, then %s", where, what, applyAgain ? "Apply again" : "Close")
              << offline << record << QStringLiteral("Front") << applyAgain;
        // A station's Apply also writes its viewport's defaults into the record: only a page's
        // number is all there is to apply.
        if (record.page)
          QTest::addRow("%s, %s, its number only, then Close", where, what) << offline << record << QString() << false;
      }
    }
  }
  void renumberOntoAnotherFile() {
    QFETCH(bool, offline);
    QFETCH(HistoryRecord, record);
    QFETCH(QString, name);
    QFETCH(bool, applyAgain);
    const QString stored = name.isEmpty() ? record.name : name;
    const QByteArray beside = record.page ? PageFile(7, "Beside") : StationFile(7, "Beside", "Selvane", 1, 1);
    const QString kind = record.page ? QStringLiteral("page") : QStringLiteral("station");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    const QByteArray before = show.File(record.file);
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseRecord(show, panel, record));
    // After the record's menu was listed.
    QVERIFY(WriteBeside(show, record.otherFile, beside));
    show.presenter.answer = Button::Cancel;
    if (!name.isEmpty()) QVERIFY(Type(NameField(panel, record.page), name, true));
    QVERIFY(Type(NumberField(panel, record.page), QStringLiteral("7"), true));
    QVERIFY(panel->ApplyButton()->isEnabled());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(Now(show, record.otherFile), std::optional<QByteArray>(beside));
    QCOMPARE(Now(show, record.file), std::optional<QByteArray>(before));
    QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
    const QString told = show.presenter.explanations().join(u'\n');
    QVERIFY2(told.contains(QStringLiteral("%1 7 is another %2's now").arg(kind.left(1).toUpper() + kind.mid(1), kind)),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("keeps its number %1.").arg(record.number)), qPrintable(told));
    const QString keptWords = QStringLiteral("The other changes are kept on the page; apply them again.");
    QVERIFY2(name.isEmpty() ? !told.contains(QStringLiteral("kept")) : told.endsWith(keptWords), qPrintable(told));
    show.presenter.shown.clear();
    // The record as the user sees it: its own number, the name typed, its row in the menu.
    QVERIFY(NumberField(panel, record.page));
    QCOMPARE(NumberField(panel, record.page)->text(), QString::number(record.number));
    QCOMPARE(NameField(panel, record.page)->text(), stored);
    VSResourceMenu* menu = record.page ? static_cast<VSResourceMenu*>(panel->PageMenu()) : panel->StationMenu();
    QVERIFY(menu->RowWithID(record.number) >= 0);
    QCOMPARE(menu->GetResourceByID(record.number)->Path(), record.file);
    QCOMPARE(panel->HasPendingEdits(), !name.isEmpty());

    if (applyAgain) {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
      QCOMPARE(StoredName(Now(show, record.file), record.page), name);
      QCOMPARE(Now(show, record.otherFile), std::optional<QByteArray>(beside));
      QVERIFY(menu->RowWithID(record.number) >= 0);
    }
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, record.file), record.page), stored);
    QCOMPARE(Kept(show, record.otherFile), std::optional<QByteArray>(beside));
  }

  // A station or page renumbered to 7 and renamed, the controller's answer to the folder's move
  // not coming in time, the move made or not: the folder is read where it stands. Moved, the change
  // goes on and the record is shown, stored and kept under 7; not moved, the user is told so and
  // the record keeps its number, folder and row with the name left to apply: no later Apply or
  // Close writes under a number whose folder another holds.
  void renumberNotAnsweredInTime_data() {
    QTest::addColumn<HistoryRecord>("record");
    QTest::addColumn<bool>("made");
    // Another client makes the target number's folder while the move is out (the move refused).
    QTest::addColumn<bool>("others");
    for (const HistoryRecord& record : {StationRecord(), PageRecord()}) {
      const char* kind = record.page ? "a page" : "a station";
      QTest::addRow("%s, the move made", kind) << record << true << false;
      QTest::addRow("%s, the move not made", kind) << record << false << false;
      QTest::addRow("%s, the move not made, another's at the number", kind) << record << false << true;
    }
  }
  void renumberNotAnsweredInTime() {
    QFETCH(HistoryRecord, record);
    QFETCH(bool, made);
    QFETCH(bool, others);
    const QByteArray beside = record.page ? PageFile(7, "Beside") : StationFile(7, "Beside", "Selvane", 1, 1);
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    const QByteArray before = show.File(record.file);
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseRecord(show, panel, record));
    // Not made: the controller refuses it, and that answer too is not heard in time.
    if (!made) QVERIFY(show.proxy.Command(QStringLiteral("refuse MOVE /sdcard/"), QStringLiteral("REFUSING")));
    QVERIFY(show.proxy.Command(QStringLiteral("hold MOVE /sdcard/"), QStringLiteral("HOLDING")));
    QVERIFY(Type(NameField(panel, record.page), QStringLiteral("Front"), true));
    QVERIFY(Type(NumberField(panel, record.page), QStringLiteral("7"), true));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("MOVE /sdcard/")));
    if (others) QVERIFY(WriteBeside(show, record.otherFile, beside));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    if (!made) QVERIFY(show.proxy.Command(QStringLiteral("allow MOVE /sdcard/"), QStringLiteral("ALLOWED")));
    QVERIFY(Settled(show, panel));
    const qint64 number = made ? 7 : record.number;
    const QString file = made ? record.otherFile : record.file;
    const QString gone = made ? record.file : record.otherFile;
    // The other client's file is never written over, nor taken for the record's.
    const auto othersLeft = [&] { return !others || Now(show, record.otherFile) == std::optional<QByteArray>(beside); };
    VSResourceMenu* menu = record.page ? static_cast<VSResourceMenu*>(panel->PageMenu()) : panel->StationMenu();
    if (made) {
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
      QCOMPARE(StoredName(Now(show, file), record.page), QStringLiteral("Front"));
    } else {
      // Read again, the move is known not made: only that is said, nothing of what is not known.
      QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
      const QString told = show.presenter.explanations().join(u'\n');
      QVERIFY2(told.contains(QStringLiteral("read again, the folder has not moved.")), qPrintable(told));
      QVERIFY2(told.contains(QStringLiteral("keeps its number %1.").arg(record.number)), qPrintable(told));
      QVERIFY2(told.contains(QStringLiteral("The other changes are kept on the page; apply them again.")), qPrintable(told));
      QVERIFY2(!told.contains(QStringLiteral("not known")), qPrintable(told));
      QCOMPARE(Now(show, file), std::optional<QByteArray>(before));
    }
    QVERIFY(others || !Now(show, gone));
    QVERIFY(othersLeft());
    show.presenter.shown.clear();
    QVERIFY(NumberField(panel, record.page));
    QCOMPARE(NumberField(panel, record.page)->text(), QString::number(number));
    QCOMPARE(NameField(panel, record.page)->text(), QStringLiteral("Front"));
    QVERIFY(menu->RowWithID(number) >= 0);
    // Another's folder at 7 is the other's row once listed; the record is not there.
    if (!others) QCOMPARE(menu->RowWithID(made ? record.number : 7), -1);
    QCOMPARE(menu->GetResourceByID(number)->Path(), file);
    QCOMPARE(panel->HasPendingEdits(), !made);
    if (!made) {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
      QCOMPARE(StoredName(Now(show, file), record.page), QStringLiteral("Front"));
    }
    QVERIFY(others || !Now(show, gone));
    QVERIFY(othersLeft());
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, file), record.page), QStringLiteral("Front"));
    if (others)
      QCOMPARE(Kept(show, record.otherFile), std::optional<QByteArray>(beside));
    else
      QVERIFY(!Kept(show, gone));
  }

  // New Station, or New Page, pressed while the folder's listing is on its way (on a controller
  // its answer held, offline before the listing has run): New offers no number the folder holds,
  // or says why it makes none; saved, the files the folder held are as they were.
  void newWhileTheListingIsOut_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("page");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, a station", where) << offline << false;
      QTest::addRow("%s, a page", where) << offline << true;
    }
  }
  void newWhileTheListingIsOut() {
    QFETCH(bool, offline);
    QFETCH(bool, page);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    const Files files = HistoryFiles();
    StationsEditorPanel* panel = nullptr;
    if (page) {
      // Station 5 shown, its pages listed; a third page made beside since; the pages listed again
      // as station 5 is chosen again, that listing's answer held.
      panel = OpenPage(show);
      QVERIFY(panel);
      QVERIFY(ChooseMenu(panel, false, 5));
      QVERIFY(Settled(show, panel));
      QVERIFY(WriteBeside(show, QStringLiteral("stations/5/p3/0.page"), PageFile(3, "Beside")));
      QVERIFY(ChooseMenu(panel, false, 1));
      QVERIFY(Settled(show, panel));
      if (!offline) QVERIFY(show.proxy.Command(QStringLiteral("hold stations/5/ HTTP"), QStringLiteral("HOLDING")));
      QVERIFY(ChooseMenu(panel, false, 5));
      if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("stations/5/ HTTP")));
      QTest::mouseClick(panel->PageAddButton(), Qt::LeftButton);
    } else {
      if (!offline) QVERIFY(show.proxy.Command(QStringLiteral("hold stations/ HTTP"), QStringLiteral("HOLDING")));
      panel = OpenPage(show, false);
      QVERIFY(panel);
      if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("stations/ HTTP")));
      QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    }
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    // The new station, once made, is saved.
    if (!page) {
      if (panel->mNewResource >= 0) {
        QVERIFY2(!QList<qint64>({1, 3, 5}).contains(panel->mNewResource),
                 qPrintable(QString::number(panel->mNewResource)));
        // Shown, so that Apply stores it: the stations read after the listing take nothing off the page.
        QCOMPARE(panel->mCurrentStationID(), panel->mNewResource);
        QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
        QVERIFY(Settled(show, panel));
      } else {
        QVERIFY(!show.presenter.shown.isEmpty());
      }
    }
    for (const auto& [path, data] : files)
      QVERIFY2(Now(show, path) == std::optional<QByteArray>(data),
               qPrintable(path + u'\n' + QString::fromUtf8(Now(show, path).value_or("<no file>"))));
    if (page) QCOMPARE(StoredName(Now(show, QStringLiteral("stations/5/p3/0.page")), true), QStringLiteral("Beside"));
  }

  // The station's name typed, key by key, and New Page pressed (or New Page pressed while station
  // 5's pages are listed again, the listing's answer held, and the name typed before it comes):
  // the page is made, and what was typed is stored first, as when another page is chosen (the
  // new page once took the page off it, and Close closed).
  void typedWhileNewPageWaitsForItsListing_data() {
    QTest::addColumn<bool>("held");
    QTest::newRow("listing held") << true;
    QTest::newRow("listed") << false;
  }
  void typedWhileNewPageWaitsForItsListing() {
    QFETCH(bool, held);
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    if (held) QVERIFY(show.proxy.Command(QStringLiteral("hold stations/5/ HTTP"), QStringLiteral("HOLDING")));
    QVERIFY(ChooseMenu(panel, false, 5));
    if (held) {
      QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("stations/5/ HTTP")));
      QTest::mouseClick(panel->PageAddButton(), Qt::LeftButton);
    } else {
      QVERIFY(Settled(show, panel));
    }
    StationsEditorTest::Show::Choose(panel, QStringLiteral("Station Settings"));
    QVERIFY(Type(NameField(panel, false), QStringLiteral("Typed"), true));
    QVERIFY(panel->HasPendingEdits());
    if (!held) QTest::mouseClick(panel->PageAddButton(), Qt::LeftButton);
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY(Now(show, QStringLiteral("stations/5/p3/0.page")).has_value());
    // Stored before the new page took the page, nothing told; Close has nothing to ask.
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(StoredName(Now(show, QStringLiteral("stations/5/station.cfg")), false), QStringLiteral("Typed"));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, QStringLiteral("stations/5/station.cfg")), false), QStringLiteral("Typed"));
  }

  // New Station pressed while the station menu's listing is on its way (its answer held; the
  // menu's own listing, as the page starts it when shown), and the shown station's name typed,
  // key by key, before the listing comes (a station made beside meanwhile): what was typed is
  // stored first, then the new station is made past every listed one, as when New Station is
  // pressed after typing (it was once dropped without a word). That store refused, the user is
  // told, no station is made and the edits stay, asked about at Close.
  void typedWhileNewStationWaitsForItsListing_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("stored") << false;
    QTest::newRow("refused") << true;
  }
  void typedWhileNewStationWaitsForItsListing() {
    QFETCH(bool, refused);
    const QString file = QStringLiteral("stations/3/station.cfg");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 3));
    QVERIFY(Settled(show, panel));
    // Made beside meanwhile: only the listing held shows it.
    QVERIFY(WriteBeside(show, QStringLiteral("stations/7/station.cfg"), StationFile(7, "Beside", "Selvane", 1, 1)));
    QVERIFY(show.proxy.Command(QStringLiteral("hold stations/ HTTP"), QStringLiteral("HOLDING")));
    panel->StationMenu()->RefreshListing(-1);
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("stations/ HTTP")));
    QCOMPARE(panel->mCurrentStationID(), 3);
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    StationsEditorTest::Show::Choose(panel, QStringLiteral("Station Settings"));
    QVERIFY(Type(NameField(panel, false), QStringLiteral("Typed"), true));
    QVERIFY(panel->HasPendingEdits());
    if (refused) QVERIFY(RefuseStore(show, file));
    QVERIFY(show.Release());
    // The page is quiet before the held listing's answer has come as well: wait for the answer
    // (only it lists station 7), then for what it sets going.
    QVERIFY(EventLoopWait::Until([panel] { return panel->StationMenu()->RowWithID(7) >= 0; }, 10000));
    QVERIFY(Settled(show, panel));
    if (refused) {
      QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
      QCOMPARE(StoredName(Now(show, file), false), QStringLiteral("Lobby"));
      QCOMPARE(panel->mNewResource, -1);
      QCOMPARE(panel->mCurrentStationID(), 3);
      QVERIFY(!Now(show, QStringLiteral("stations/8/station.cfg")).has_value());
      QCOMPARE(CloseAsked(show).size(), 1);
      QVERIFY(show.window);
      return;
    }
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(StoredName(Now(show, file), false), QStringLiteral("Typed"));
    QCOMPARE(panel->mNewResource, 8);
    QCOMPARE(panel->mCurrentStationID(), 8);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY(Now(show, QStringLiteral("stations/8/station.cfg")).has_value());
    QCOMPARE(StoredName(Now(show, QStringLiteral("stations/7/station.cfg")), false), QStringLiteral("Beside"));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
  }

  // Station 5 (paged, two buttons here) given one button from the keyboard, and New Page or New
  // Station pressed, or another page or station chosen: the apply that goes first asks whether the
  // definition may go, and Cancel stops there. No page or station is made, nothing else is chosen,
  // the count stays as chosen and nothing is stored; Close asks the same again (Cancel keeps the
  // window), and Change then stores it. (The new page or the other record was once made or shown
  // all the same, and New Station dropped the edit.)
  void declinedApplyKeepsTheRecord_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("way");
    for (const bool offline : {false, true})
      for (const char* way : {"New Page", "New Station", "another page", "another station"})
        QTest::addRow("%s, %s", offline ? "offline" : "online", way) << offline << QString::fromLatin1(way);
  }
  void declinedApplyKeepsTheRecord() {
    QFETCH(bool, offline);
    QFETCH(QString, way);
    const QString file = QStringLiteral("stations/5/station.cfg");
    Files files = HistoryFiles();
    for (auto& [path, data] : files)
      if (path == file) data = StationFile(5, "Wall", "Selvane", 1, 2, 0, 0, 0, true);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    StationsEditorTest::Show::Choose(panel, QStringLiteral("Station Settings"));
    QVERIFY(panel->stationPanel);
    SuperPopupMenu* buttons = panel->stationPanel->ButtonsMenu();
    QVERIFY(buttons->isVisibleTo(panel));
    QCOMPARE(buttons->currentText(), QStringLiteral("2"));
    buttons->setFocus();
    QTest::keyClick(buttons, Qt::Key_Up);
    QCOMPARE(buttons->currentText(), QStringLiteral("1"));
    QVERIFY(panel->HasPendingEdits());
    const qint64 page = panel->mCurrentPageID();
    show.presenter.answer = Button::Cancel;
    if (way == QLatin1String("New Page"))
      QTest::mouseClick(panel->PageAddButton(), Qt::LeftButton);
    else if (way == QLatin1String("New Station"))
      QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    else if (way == QLatin1String("another page"))
      (void)ChooseMenu(panel, true, page == 1 ? 2 : 1);
    else
      (void)ChooseMenu(panel, false, 1);
    QVERIFY(Settled(show, panel));
    const QString question = QStringLiteral("Are you sure you want to change station properties?");
    QCOMPARE(show.presenter.messages(), QStringList{question});
    QVERIFY(!show.Exists(QStringLiteral("stations/5/p3/0.page")));
    QCOMPARE(panel->PageMenu()->PageCount(), 2);
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->StationMenu()->RowWithID(6), -1);
    QCOMPARE(panel->mCurrentStationID(), 5);
    QCOMPARE(panel->mCurrentPageID(), page);
    QVERIFY(panel->stationPanel);
    QCOMPARE(panel->stationPanel->ButtonsMenu()->currentText(), QStringLiteral("1"));
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(Now(show, file), std::optional<QByteArray>(StationFile(5, "Wall", "Selvane", 1, 2, 0, 0, 0, true)));
    QCOMPARE(CloseAsked(show), QStringList{question});
    QVERIFY(show.window && show.window->isVisible());
    QVERIFY(panel->HasPendingEdits());
    show.presenter.shown.clear();
    show.presenter.answer = Button::Action;
    show.Leave(Way::Close, true);
    QCOMPARE(show.presenter.messages(), QStringList{question});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    const std::optional<QByteArray> stored = Kept(show, file);
    QVERIFY(stored);
    auto station = std::make_shared<StationResource>();
    station->SetStringValue(*stored);
    QVERIFY(station->valid);
    QCOMPARE(station->buttons(), 1);
    QCOMPARE(station->name(), QStringLiteral("Wall"));
    QVERIFY(!Kept(show, QStringLiteral("stations/5/p3/0.page")));
    QVERIFY(!Kept(show, QStringLiteral("stations/6/station.cfg")));
  }

  // The same count typed and New Station pressed, the question answered Change: the station is
  // stored first, with its count and the name typed, and the new station is made behind it.
  void newStationAfterTheQuestionStoresFirst_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void newStationAfterTheQuestionStoresFirst() {
    QFETCH(bool, offline);
    const QString file = QStringLiteral("stations/5/station.cfg");
    Files files = HistoryFiles();
    for (auto& [path, data] : files)
      if (path == file) data = StationFile(5, "Wall", "Selvane", 1, 2, 0, 0, 0, true);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    StationsEditorTest::Show::Choose(panel, QStringLiteral("Station Settings"));
    QVERIFY(Type(NameField(panel, false), QStringLiteral(" East")));
    SuperPopupMenu* buttons = panel->stationPanel->ButtonsMenu();
    buttons->setFocus();
    QTest::keyClick(buttons, Qt::Key_Up);
    QCOMPARE(buttons->currentText(), QStringLiteral("1"));
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QTRY_COMPARE_WITH_TIMEOUT(panel->mNewResource, 6, 10000);
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Are you sure you want to change station properties?")});
    auto station = std::make_shared<StationResource>();
    const std::optional<QByteArray> stored = Now(show, file);
    QVERIFY(stored);
    station->SetStringValue(*stored);
    QVERIFY(station->valid);
    QCOMPARE(station->buttons(), 1);
    QCOMPARE(station->name(), QStringLiteral("Wall East"));
    QCOMPARE(panel->mCurrentStationID(), 6);
    QVERIFY(!show.Exists(QStringLiteral("stations/6/station.cfg")));
    // The new station is the user's to store or cancel: cancelled, nothing more is asked.
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QVERIFY(!Kept(show, QStringLiteral("stations/6/station.cfg")));
  }
  // A new station applied, its name typed on, key by key, and applied again while its creation is
  // out; the creation then answered done, refused (its record's store) or not answered in time:
  // the station is made whole, with the name typed last, and the user is told only of the
  // creation's own failure. Close then asks nothing and stores nothing more. (The second store
  // was once a change of a station the controller might not hold: refused into a folder never
  // made, or half a station, its definitions missing.)
  void newStationAppliedAgainWhileCreated_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("touchscreen");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      for (const char* answer : {"done", "refused", "not answered in time"}) {
        if (offline && answer == QLatin1String("not answered in time")) continue;
        QTest::addRow("%s, %s", where, answer) << offline << QString::fromLatin1(answer) << false;
      }
      // Paged: made afresh, its first page is shown.
      QTest::addRow("%s, refused, a touchscreen", where) << offline << QStringLiteral("refused") << true;
    }
  }
  void newStationAppliedAgainWhileCreated() {
    QFETCH(bool, offline);
    QFETCH(QString, answer);
    QFETCH(bool, touchscreen);
    const QString folder = QStringLiteral("stations/6/");
    const QString file = folder + QStringLiteral("station.cfg");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), touchscreen));
    const bool refused = answer == QLatin1String("refused");
    if (refused) QVERIFY(RefusedOnce(show, file));
    QVERIFY(show.Hold());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("MKCOL")));
    QCOMPARE(panel->changesUnderWay(), 1);
    QVERIFY(Type(NameField(panel, false), QStringLiteral(" desk")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(panel->changesUnderWay(), 2);
    if (answer == QLatin1String("not answered in time")) QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    const QStringList told = answer == QLatin1String("done") ? QStringList()
                             : refused ? QStringList{kNotMade}
                                       : QStringList{QStringLiteral("The change to the stations may not have been made.")};
    QCOMPARE(show.presenter.messages(), told);
    QVERIFY(!show.presenter.during);
    show.presenter.shown.clear();
    QCOMPARE(StoredName(Now(show, file), false), QStringLiteral("Front desk"));
    for (const QString& made : CreatedFiles(touchscreen)) QVERIFY2(show.Exists(folder + made), qPrintable(made));
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->mCurrentStationID(), 6);
    if (touchscreen) QCOMPARE(panel->mCurrentPageID(), 1);
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, file), false), QStringLiteral("Front desk"));
  }

  // The same, the creation refused, and Revert pressed while both stores are out (or three: the
  // second of a number typed, the third of a name): the user's last word for a station never made
  // is that it is not to be; it is not made behind the refusal, and the page and the controller
  // agree (no station file on either, the folders the refusal left listed as what they are; the
  // station shown before New is shown, Close asks nothing). (A third store once took the second,
  // which had made nothing, for the station made: it stored only a "station.cfg" in a folder never
  // made, and a second refusal was told.)
  void newStationRevertedWhileAppliedAgain_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("thrice");
    for (const bool offline : {false, true})
      for (const bool thrice : {false, true})
        QTest::addRow("%s, %s", offline ? "offline" : "online", thrice ? "applied thrice" : "applied twice")
            << offline << thrice;
  }
  void newStationRevertedWhileAppliedAgain() {
    QFETCH(bool, offline);
    QFETCH(bool, thrice);
    const QString folder = QStringLiteral("stations/6/");
    const QString file = folder + QStringLiteral("station.cfg");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
    QVERIFY(RefusedOnce(show, file));
    QVERIFY(show.Hold());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("MKCOL")));
    if (thrice) {
      QVERIFY(Type(NumberField(panel, false), QStringLiteral("4"), true));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(Type(NameField(panel, false), QStringLiteral(" desk")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(panel->changesUnderWay(), thrice ? 3 : 2);
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    // The folders the refused creation made stay, listed again, and told as what they are.
    QVERIFY(show.Exists(folder));
    QCOMPARE(show.presenter.messages(), (QStringList{kNotMade, kMissingSix}));
    QVERIFY(!show.presenter.during);
    show.presenter.shown.clear();
    QVERIFY(panel->StationMenu()->RowWithID(6) >= 0);
    QVERIFY2(!show.Exists(file), "station 6 made behind its refused creation");
    QVERIFY(!show.Exists(folder + QStringLiteral("1.button")));
    QVERIFY2(!show.Exists(QStringLiteral("stations/4/")), "station 4 made behind its refused creation");
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->mCurrentStationID(), 1);
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QVERIFY(!Kept(show, file));
  }

  // The new station's type chosen anew, from the keyboard, while its creation is out, and applied:
  // the user is told a made station keeps its kind, and nothing more goes out; the creation
  // lands as sent, the type chosen still on the page. (It once went out behind the creation as a
  // change, converting the button station made into a touchscreen among its button files.)
  void newStationRetypedWhileCreated_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void newStationRetypedWhileCreated() {
    QFETCH(bool, offline);
    const QString folder = QStringLiteral("stations/6/");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
    QVERIFY(show.Hold());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("MKCOL")));
    QCOMPARE(panel->changesUnderWay(), 1);
    QVERIFY(ChooseTarbel(panel));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(panel->changesUnderWay(), 1);
    QCOMPARE(show.presenter.shown.size(), 1);
    QVERIFY2(show.presenter.messages().constFirst().contains(QLatin1String("not currently supported")),
             qPrintable(show.presenter.messages().constFirst()));
    show.presenter.shown.clear();
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    const std::optional<QByteArray> stored = Now(show, folder + QStringLiteral("station.cfg"));
    QVERIFY(stored);
    auto station = std::make_shared<StationResource>();
    station->SetStringValue(*stored);
    QVERIFY(station->valid);
    QCOMPARE(station->driverID(), StationStyles::kBusDriver);
    QCOMPARE(station->name(), QStringLiteral("Front"));
    for (const QString& made : CreatedFiles(false)) QVERIFY2(show.Exists(folder + made), qPrintable(made));
    QVERIFY(!show.Exists(folder + QStringLiteral("1.contact")));
    QVERIFY(panel->stationPanel);
    QCOMPARE(panel->stationPanel->TypeMenu()->itemIndex(), qint64(StationStyles::TypeTag::Tarbel));
    QVERIFY(panel->HasPendingEdits());
  }

  // The same, the creation answered done, and the station's layout (a touchscreen's, which is its
  // own: the layout page stores it itself, outside the window's queue) or a button's file written
  // after the creation and before the second store runs: the second store changes the station's
  // record and leaves both as written.
  void newStationAppliedAgainKeepsWhatCameBetween_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("touchscreen");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, a layout saved", where) << offline << true;
      QTest::addRow("%s, a button stored", where) << offline << false;
    }
  }
  void newStationAppliedAgainKeepsWhatCameBetween() {
    QFETCH(bool, offline);
    QFETCH(bool, touchscreen);
    const QString folder = QStringLiteral("stations/6/");
    const QString file = folder + QStringLiteral("station.cfg");
    const QString between = folder + (touchscreen ? QStringLiteral("html/1.layout") : QStringLiteral("1.button"));
    const QByteArray written = touchscreen
                                   ? QByteArrayLiteral("{ \"background\":\"#123\", \"controls\":[] }\n")
                                   : StationsEditorTest::TriggerFile(1, TriggerResource::kButton, QStringLiteral("Go"));
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), touchscreen));
    QVERIFY(show.Hold());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("MKCOL")));
    QCOMPARE(panel->changesUnderWay(), 1);
    // Written once the creation has been answered, before anything queued after it runs.
    bool wrote = false;
    show.window->AsyncAdd(AsyncItem::Callback(
        [&](const QVariant&) { wrote = show.Exists(file) && WriteBeside(show, between, written); },
        QVariant()));
    QVERIFY(Type(NameField(panel, false), QStringLiteral(" desk")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(panel->changesUnderWay(), 2);
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY(wrote);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(StoredName(Now(show, file), false), QStringLiteral("Front desk"));
    QCOMPARE(Now(show, between), std::optional<QByteArray>(written));
    for (const QString& made : CreatedFiles(touchscreen)) QVERIFY2(show.Exists(folder + made), qPrintable(made));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Kept(show, between), std::optional<QByteArray>(written));
  }

  // A station folder without its settings (made by hand, or left by a creation refused at its
  // record): listed and told as such, shown, then left for another station or by Close, nothing
  // typed on it: no settings are written for it and Close asks nothing. (Its blank record, never
  // read, once counted as an edit: leaving it wrote a "station.cfg" the user never typed.)
  void stationWithoutSettingsLeftAsItIs_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("another");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, another station chosen", where) << offline << true;
      QTest::addRow("%s, closed", where) << offline << false;
    }
  }
  void stationWithoutSettingsLeftAsItIs() {
    QFETCH(bool, offline);
    QFETCH(bool, another);
    const QString file = QStringLiteral("stations/7/station.cfg");
    const QString button = QStringLiteral("stations/7/1.button");
    const QByteArray go = StationsEditorTest::TriggerFile(1, TriggerResource::kButton, QStringLiteral("Go"));
    Files files = HistoryFiles();
    files.append({button, go});
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 7));
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Station 7 is missing its configuration data.")});
    QVERIFY(!panel->HasPendingEdits());
    if (another) {
      QVERIFY(ChooseMenu(panel, false, 1));
      QVERIFY(Settled(show, panel));
      QVERIFY(!show.Exists(file));
    }
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QVERIFY(!Kept(show, file));
    QCOMPARE(Kept(show, button), std::optional<QByteArray>(go));
  }

  // A station chosen while the read of its settings is out, and that read then refused, not
  // answered in time, or its file not there; the name typed before the failure, after it, or
  // nothing. Untyped, Close asks nothing and writes nothing; typed, Close asks before the file it
  // could not read is replaced, and a Cancel leaves that file as it is; with no file there, Close
  // makes it, asking nothing, as a page's missing file is made. (Once the blank fields counted as
  // an edit, and the name typed as the stored copy: Close wrote an empty file, or one holding only
  // the name, over the real one.)
  void unreadSettingsNeverStoredUnasked_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("typed");
    for (const char* failure : {"refused", "not answered in time", "not there"})
      for (const char* typed : {"nothing", "before the failure", "after it"})
        QTest::addRow("%s, typed %s", failure, typed) << QString::fromLatin1(failure) << QString::fromLatin1(typed);
  }
  void unreadSettingsNeverStoredUnasked() {
    QFETCH(QString, failure);
    QFETCH(QString, typed);
    const bool there = failure != QLatin1String("not there");
    const qint64 number = there ? 3 : 7;
    const QString file = QStringLiteral("stations/%1/station.cfg").arg(number);
    Files files = HistoryFiles();
    files.append(GoButton(QStringLiteral("stations/7/1.button")));
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    const std::optional<QByteArray> before = Now(show, file);
    QCOMPARE(before.has_value(), there);
    if (failure == QLatin1String("refused"))
      QVERIFY(show.proxy.Command(QStringLiteral("refuse GET /sdcard/") + show.kShow + file, QStringLiteral("REFUSING")));
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file, QStringLiteral("HOLDING")));
    StationsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(ReplyHeldAtProxy(show.proxy, file));
    QTRY_VERIFY_WITH_TIMEOUT(panel->StationMenu()->RowWithID(number) >= 0, 10000);
    QVERIFY(ChooseMenu(panel, false, number));
    QVERIFY(!panel->HasPendingEdits());
    if (typed == QLatin1String("before the failure")) QVERIFY(Type(NameField(panel, false), QStringLiteral("Foyer")));
    if (failure == QLatin1String("not answered in time")) QVERIFY(TimeOut(show));
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Settled(show, panel));
    // The failure is told, whatever its words of reason.
    const QString told = there ? QStringLiteral("The configuration data of station 3 could not be read: ")
                               : QStringLiteral("Station 7 is missing its configuration data.");
    const QStringList messages = show.presenter.messages();
    QVERIFY2(std::any_of(messages.cbegin(), messages.cend(), [&](const QString& each) { return each.startsWith(told); }),
             qPrintable(messages.join(u'|')));
    QCOMPARE(panel->mCurrentStationID(), number);
    if (typed == QLatin1String("after it")) QVERIFY(Type(NameField(panel, false), QStringLiteral("Foyer")));
    const bool edited = typed != QLatin1String("nothing");
    QCOMPARE(panel->HasPendingEdits(), edited);
    const QStringList asked = CloseAsked(show);
    if (edited && !there) {
      QCOMPARE(asked, QStringList{});
      QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
      QCOMPARE(StoredName(Kept(show, file), false), QStringLiteral("Foyer"));
      return;
    }
    if (edited) {
      QCOMPARE(asked, QStringList{QStringLiteral("The configuration data of station %1 could not be read.").arg(number)});
      QVERIFY(EditorTest::WaitIdle(show.window));
      QVERIFY(show.window);
      QCOMPARE(Now(show, file), before);
      QCOMPARE(NameField(panel, false)->text(), QStringLiteral("Foyer"));
      // Applied, and the replacement agreed to: stored.
      show.presenter.shown.clear();
      show.presenter.answer = Button::Action;
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      QCOMPARE(show.presenter.messages(), asked);
      QCOMPARE(StoredName(Now(show, file), false), QStringLiteral("Foyer"));
      return;
    }
    QCOMPARE(asked, QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Kept(show, file), before);
  }

  // A touchscreen station's creation refused at its last file, or that file's reply not answered
  // in time (every file landed); its layout then saved beside the queue (the layout page stores it
  // itself), and the station applied again, its name typed on, while the creation is out or once
  // its failure is told: the station is made whole with the name typed last, and the layout
  // stays as saved. (The next store once made every file again, the layout blank.)
  void newStationMadeAgainKeepsWhatLanded_data() {
    CreationFailedRows("applied again");
  }
  void newStationMadeAgainKeepsWhatLanded() {
    QFETCH(bool, offline);
    QFETCH(QString, answer);
    QFETCH(bool, whileOut);
    const QString folder = QStringLiteral("stations/6/");
    const QString file = folder + QStringLiteral("station.cfg");
    const QString last = folder + QStringLiteral("2.output");
    const QString layout = folder + QStringLiteral("html/1.layout");
    const QByteArray saved = QByteArrayLiteral("{ \"background\":\"#123\", \"controls\":[] }\n");
    const bool refused = answer == QLatin1String("refused");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), true));
    QVERIFY(CreationOut(show, panel, refused, last, last));
    bool wrote = false;
    if (whileOut) {
      // Saved once the creation has ended, before anything queued after it runs.
      show.window->AsyncAdd(AsyncItem::Callback(
          [&](const QVariant&) { wrote = show.Exists(layout) && WriteBeside(show, layout, saved); }, QVariant()));
      QVERIFY(Type(NameField(panel, false), QStringLiteral(" desk")));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QCOMPARE(panel->changesUnderWay(), 2);
    }
    if (!refused) QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    // A touchscreen never made has no first page to show yet: the page is quiet without one.
    QVERIFY(whileOut ? Settled(show, panel) : EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.messages(),
             QStringList{refused ? kNotMade : QStringLiteral("The change to the stations may not have been made.")});
    QVERIFY(!show.presenter.during);
    show.presenter.shown.clear();
    if (!whileOut) {
      QCOMPARE(panel->mNewResource, 6);
      wrote = show.Exists(layout) && WriteBeside(show, layout, saved);
      QVERIFY(Type(NameField(panel, false), QStringLiteral(" desk")));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
    }
    QVERIFY(wrote);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(StoredName(Now(show, file), false), QStringLiteral("Front desk"));
    QCOMPARE(Now(show, layout), std::optional<QByteArray>(saved));
    for (const QString& made : CreatedFiles(true)) QVERIFY2(show.Exists(folder + made), qPrintable(made));
    QCOMPARE(panel->mNewResource, -1);
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Kept(show, layout), std::optional<QByteArray>(saved));
  }

  // A new station applied and reverted, while its creation is out or once its failure is told;
  // the creation refused (its record's store: its folders stay) or its last reply not answered in
  // time (the whole station landed): the page lists station 6 exactly when the controller holds
  // its folder, and the next New takes a number no folder holds. (The page once dropped the
  // station and listed nothing again: New then took 6, to be stored over what stayed.)
  void newStationDroppedAfterItsCreationFailed_data() {
    CreationFailedRows("reverted");
  }
  void newStationDroppedAfterItsCreationFailed() {
    QFETCH(bool, offline);
    QFETCH(QString, answer);
    QFETCH(bool, whileOut);
    const QString folder = QStringLiteral("stations/6/");
    const QString file = folder + QStringLiteral("station.cfg");
    const bool refused = answer == QLatin1String("refused");
    // The last file the creation stores: its reply is the one held.
    const QString last = folder + QStringLiteral("8.button");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
    QVERIFY(CreationOut(show, panel, refused, file, last));
    if (whileOut) QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    if (!refused) QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY(!show.presenter.during);
    if (!whileOut) {
      QCOMPARE(panel->mNewResource, 6);
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
    }
    QVERIFY(refused ? show.Exists(folder) : show.Exists(last));
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->StationMenu()->RowWithID(6) >= 0, show.Exists(folder));
    QCOMPARE(panel->mCurrentStationID(), 1);
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(panel->mNewResource, 7);
    QCOMPARE(panel->mCurrentStationID(), 7);
    QVERIFY(!show.Exists(QStringLiteral("stations/7/")));
  }

  // A new station applied, its number typed anew, key by key, and applied again while its
  // creation is out or once its failure is told; the creation then answered done, refused (its
  // record's store) or not answered in time: the station is made whole under the number typed,
  // with its name, and nothing else of it holds a station file. The page lists station 6 exactly
  // when its folder stayed. (The second store once moved whatever the creation had made, even
  // half a station or nothing, and stored the record there; then, a creation landed but not
  // answered in time was made again under the new number beside the whole station it had left
  // under the old one, and so was one applied again once its failure was told, or it left its
  // folder under the old number, listed as a station missing its settings.)
  void newStationRenumberedWhileCreated_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("whileOut");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      for (const bool whileOut : {true, false})
        for (const char* answer : {"done", "refused", "not answered in time", "landed, not answered in time"}) {
          if (offline && QLatin1String(answer).endsWith(QLatin1String("not answered in time"))) continue;
          // Done, it is a stored station: renumbered, it is moved as any is.
          if (!whileOut && QLatin1String(answer) == QLatin1String("done")) continue;
          QTest::addRow("%s, %s, %s", where, answer, whileOut ? "while out" : "once told")
              << offline << QString::fromLatin1(answer) << whileOut;
        }
    }
  }
  void newStationRenumberedWhileCreated() {
    QFETCH(bool, offline);
    QFETCH(QString, answer);
    QFETCH(bool, whileOut);
    const QString was = QStringLiteral("stations/6/");
    const QString folder = QStringLiteral("stations/9/");
    const QString file = folder + QStringLiteral("station.cfg");
    const bool refused = answer == QLatin1String("refused");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
    // Landed: every file of it made, the reply to its last one held.
    const QString last = was + QStringLiteral("8.button");
    const bool landed = answer.startsWith(QLatin1String("landed"));
    if (refused) QVERIFY(RefusedOnce(show, was + QStringLiteral("station.cfg")));
    if (landed)
      QVERIFY(show.proxy.Command(QStringLiteral("hold ") + last, QStringLiteral("HOLDING")));
    else
      QVERIFY(show.Hold());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, landed ? last : QStringLiteral("MKCOL")));
    QCOMPARE(panel->changesUnderWay(), 1);
    if (whileOut) {
      QVERIFY(Type(NumberField(panel, false), QStringLiteral("9"), true));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QCOMPARE(panel->changesUnderWay(), 2);
    }
    if (answer.endsWith(QLatin1String("not answered in time"))) QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QStringList told = answer == QLatin1String("done") ? QStringList()
                       : refused ? QStringList{kNotMade}
                                 : QStringList{QStringLiteral("The change to the stations may not have been made.")};
    // What the refused creation left is listed, and told as the folder it is.
    if (whileOut && show.Exists(was) && !show.Exists(was + QStringLiteral("station.cfg")))
      told << kMissingSix;
    QCOMPARE(show.presenter.messages(), told);
    QVERIFY(!show.presenter.during);
    show.presenter.shown.clear();
    if (!whileOut) {
      QCOMPARE(panel->mNewResource, 6);
      QVERIFY(Type(NumberField(panel, false), QStringLiteral("9"), true));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    }
    QCOMPARE(StoredName(Now(show, file), false), QStringLiteral("Front"));
    for (const QString& made : CreatedFiles(false)) QVERIFY2(show.Exists(folder + made), qPrintable(made));
    QVERIFY(!show.Exists(was + QStringLiteral("station.cfg")));
    // What the creation made under the old number went with it.
    QVERIFY(!show.Exists(was));
    QCOMPARE(panel->StationMenu()->RowWithID(6) >= 0, show.Exists(was));
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->mCurrentStationID(), 9);
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(StoredName(Kept(show, file), false), QStringLiteral("Front"));
  }

  // A new station applied, its creation refused: before it made anything (its folder's making
  // refused), or once its folder was made (its settings' store refused) and then again when it was
  // applied under number 7 (the move of its folder refused, or not answered in time and its folder
  // read still at 6), or once another client had made station 6 before it (its folder found made,
  // its settings' store refused). Another client then makes a station at the number the last
  // creation went out under, and the new station, its number typed anew key by key, is applied
  // again: it is made under the number typed, from what its own creation made, and the other
  // client's station stays where it is, as it was. (The store moved the other client's folder to
  // the number typed and stored the new station over its settings.)
  void newStationMadeAgainLeavesAnotherClientsFolder_data() {
    QTest::addColumn<bool>("moveRefused");
    QTest::addColumn<bool>("moveTimedOut");
    QTest::addColumn<bool>("whileOut");
    QTest::addColumn<bool>("theirsFirst");
    QTest::addRow("nothing made") << false << false << false << false;
    QTest::addRow("nothing made, applied again while out") << false << false << true << false;
    QTest::addRow("its move refused") << true << false << false << false;
    QTest::addRow("its move not answered in time, not made") << true << true << false << false;
    QTest::addRow("its folder made by another client first") << false << false << false << true;
  }
  void newStationMadeAgainLeavesAnotherClientsFolder() {
    QFETCH(bool, moveRefused);
    QFETCH(bool, moveTimedOut);
    QFETCH(bool, whileOut);
    QFETCH(bool, theirsFirst);
    const QString was = QStringLiteral("stations/6/");
    const QString folder = QStringLiteral("stations/9/");
    const qint64 other = moveRefused ? 7 : 6;
    const QString theirsAt = QStringLiteral("stations/%1/station.cfg").arg(other);
    const QByteArray theirs = StationFile(other, "Theirs", "Selvane", 1, 1);
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
    const QString refused = moveRefused ? QStringLiteral("MOVE /sdcard/") + show.kShow + was
                                        : QStringLiteral("MKCOL /sdcard/") + show.kShow + was + QStringLiteral(" ");
    if (theirsFirst) QVERIFY(WriteBeside(show, theirsAt, theirs));
    if (moveRefused || theirsFirst)
      QVERIFY(RefusedOnce(show, was + QStringLiteral("station.cfg")));
    else
      QVERIFY(show.proxy.Command(QStringLiteral("refuse ") + refused, QStringLiteral("REFUSING")));
    if (whileOut) QVERIFY(show.Hold());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (whileOut) {
      // Applied again under 9 while the creation is out; the other client's station comes first.
      QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("MKCOL")));
      QVERIFY(Type(NumberField(panel, false), QStringLiteral("9"), true));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QCOMPARE(panel->changesUnderWay(), 2);
      QVERIFY(WriteBeside(show, theirsAt, theirs));
      QVERIFY(show.Release());
    }
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
    QCOMPARE(show.Exists(was), moveRefused || whileOut || theirsFirst);
    if (moveRefused) {
      show.presenter.shown.clear();
      QVERIFY(show.proxy.Command(QStringLiteral("refuse ") + refused, QStringLiteral("REFUSING")));
      if (moveTimedOut) QVERIFY(show.proxy.Command(QStringLiteral("hold ") + refused, QStringLiteral("HOLDING")));
      QVERIFY(Type(NumberField(panel, false), QStringLiteral("7"), true));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      if (moveTimedOut) {
        QVERIFY(ReplyHeldAtProxy(show.proxy, refused));
        QVERIFY(TimeOut(show));
        QVERIFY(show.Release());
      }
      QVERIFY(Settled(show, panel));
      QCOMPARE(show.presenter.messages(),
               QStringList{moveTimedOut ? QStringLiteral("The change to the stations may not have been made.") : kNotMade});
      QVERIFY(show.Exists(was));
      QVERIFY(!show.Exists(QStringLiteral("stations/7/")));
    }
    show.presenter.shown.clear();
    QVERIFY(show.proxy.Command(QStringLiteral("allow ") + refused, QStringLiteral("ALLOWED")));
    if (!whileOut) {
      QVERIFY(WriteBeside(show, theirsAt, theirs));
      QCOMPARE(panel->mNewResource, other);
      QVERIFY(Type(NumberField(panel, false), QStringLiteral("9"), true));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
    }
    QCOMPARE(Now(show, theirsAt), std::optional<QByteArray>(theirs));
    QCOMPARE(StoredName(Now(show, folder + QStringLiteral("station.cfg")), false), QStringLiteral("Front"));
    for (const QString& made : CreatedFiles(false)) QVERIFY2(show.Exists(folder + made), qPrintable(made));
    // What its own creation made went with it.
    if (moveRefused) QVERIFY(!show.Exists(was));
    QCOMPARE(panel->mCurrentStationID(), 9);
  }

  // New Station 6 named "Front" and applied after another client made station 6 "Theirs" since the
  // stations were listed (online and offline), or once the making of its folder was not answered
  // in time and another client then wrote its station there, or nobody did (online): their file
  // is never written over, the user is told that the folder is another's and that the typing is
  // kept (the page still shows it), and the station made again as 9 lands there whole. A folder the unanswered
  // making left empty is the station's own, and the station made again is made there. (A first
  // creation took "already exists" as done and wrote its settings over theirs; an unanswered
  // making counted its folder as made, so the creation made again wrote over the station there.)
  void newStationOverAFolderMadeSinceTheListing_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<bool>("theirs");
    QTest::addRow("online, theirs made first") << false << false << true;
    QTest::addRow("offline, theirs made first") << true << false << true;
    QTest::addRow("online, its making not answered, theirs written") << false << true << true;
    QTest::addRow("online, its making not answered, left empty") << false << true << false;
  }
  void newStationOverAFolderMadeSinceTheListing() {
    QFETCH(bool, offline);
    QFETCH(bool, timedOut);
    QFETCH(bool, theirs);
    const QString was = QStringLiteral("stations/6/");
    const QString theirsAt = was + QStringLiteral("station.cfg");
    const QByteArray theirFile = StationFile(6, "Theirs", "Selvane", 1, 1);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
    if (timedOut) {
      const QString making = QStringLiteral("MKCOL /sdcard/") + show.kShow + was + QStringLiteral(" ");
      QVERIFY(show.proxy.Command(QStringLiteral("hold ") + making, QStringLiteral("HOLDING")));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(ReplyHeldAtProxy(show.proxy, making));
      QVERIFY(TimeOut(show));
      QVERIFY(show.Release());
      QVERIFY(Settled(show, panel));
      QCOMPARE(show.presenter.messages(),
               QStringList{QStringLiteral("The change to the stations may not have been made.")});
      QVERIFY(show.proxy.Command(QStringLiteral("allow ") + making, QStringLiteral("ALLOWED")));
      show.presenter.shown.clear();
    }
    if (theirs) QVERIFY(WriteBeside(show, theirsAt, theirFile));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    if (!theirs) {
      // Left empty by its own making: made there.
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
      QCOMPARE(StoredName(Now(show, theirsAt), false), QStringLiteral("Front"));
      for (const QString& made : CreatedFiles(false)) QVERIFY2(show.Exists(was + made), qPrintable(made));
      QCOMPARE(CloseAsked(show), QStringList{});
      return;
    }
    QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
    const QString told = show.presenter.explanations().join(u'\n');
    QVERIFY2(told.contains(was + QStringLiteral(" is there already")) && told.contains(QStringLiteral("is kept")),
             qPrintable(told));
    QCOMPARE(Now(show, theirsAt), std::optional<QByteArray>(theirFile));
    QVERIFY(!show.Exists(was + QStringLiteral("html/")));
    QCOMPARE(panel->mCurrentStationID(), 6);
    QCOMPARE(NameField(panel, false)->text(), QStringLiteral("Front"));
    show.presenter.shown.clear();
    QVERIFY(Type(NumberField(panel, false), QStringLiteral("9"), true));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    QCOMPARE(Now(show, theirsAt), std::optional<QByteArray>(theirFile));
    const QString folder = QStringLiteral("stations/9/");
    QCOMPARE(StoredName(Now(show, folder + QStringLiteral("station.cfg")), false), QStringLiteral("Front"));
    for (const QString& made : CreatedFiles(false)) QVERIFY2(show.Exists(folder + made), qPrintable(made));
    QVERIFY(!show.Exists(was + QStringLiteral("html/")));
    QCOMPARE(panel->mCurrentStationID(), 9);
  }

  // Review row: New Station 6 "Front" applied, the creation's listing of stations/6/ not answered
  // in time (nothing made there), then another client makes station 6 "Theirs" and the user
  // applies again: their file is never written over.
  void newStationListingNotAnsweredThenTheirs() {
    const QString was = QStringLiteral("stations/6/");
    const QString theirsAt = was + QStringLiteral("station.cfg");
    const QByteArray theirFile = StationFile(6, "Theirs", "Selvane", 1, 1);
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
    const QString listing = QStringLiteral("PROPFIND /sdcard/") + show.kShow + was + QStringLiteral(" ");
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + listing, QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, listing));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY(show.proxy.Command(QStringLiteral("allow ") + listing, QStringLiteral("ALLOWED")));
    QVERIFY(!show.Exists(was));
    show.presenter.shown.clear();
    QVERIFY(WriteBeside(show, theirsAt, theirFile));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(Now(show, theirsAt), std::optional<QByteArray>(theirFile));
  }

  // Review row: New Station 6 "Front", the making of its folder not answered in time (left empty),
  // applied again and refused at its third button, then applied a third time: the folder holds
  // only what this station's own creations made, so the third try finishes it there.
  void newStationInDoubtThenRefusedThenAgain() {
    const QString was = QStringLiteral("stations/6/");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
    const QString making = QStringLiteral("MKCOL /sdcard/") + show.kShow + was + QStringLiteral(" ");
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + making, QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, making));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY(show.proxy.Command(QStringLiteral("allow ") + making, QStringLiteral("ALLOWED")));
    show.presenter.shown.clear();
    QVERIFY(RefusedOnce(show, was + QStringLiteral("3.button")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
    QVERIFY(show.Exists(was + QStringLiteral("station.cfg")));
    show.presenter.shown.clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.explanations().join(u'|')));
    QCOMPARE(StoredName(Now(show, was + QStringLiteral("station.cfg")), false), QStringLiteral("Front"));
    for (const QString& made : CreatedFiles(false)) QVERIFY2(show.Exists(was + made), qPrintable(made));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Station 3's settings file (or page 2's of station 5) holds what this program does not
  // understand, or the controller refuses to read the page's: choosing the station or page tells it, as a
  // failed read is told; left untyped, Close asks nothing and writes nothing; its name typed on,
  // Close asks before the file is replaced, a Cancel leaves it as it is, and an Apply agreed to
  // stores what is shown. (Such a file was once taken as read: Close replaced it with the blank
  // fields and the name, asking nothing; a page whose read was refused was so long after.)
  void settingsNotReadNeverStoredUnasked_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("typed");
    for (const bool offline : {false, true})
      for (const bool page : {false, true})
        for (const bool refused : {false, true})
          for (const bool typed : {false, true}) {
            // Only a controller refuses a read; a station's refused read has its own history above.
            if (refused && (offline || !page)) continue;
            QTest::addRow("%s, %s, %s, %s", offline ? "offline" : "online", page ? "page" : "station",
                          refused ? "its read refused" : "not understood", typed ? "typed on" : "nothing typed")
                << offline << page << refused << typed;
          }
  }
  void settingsNotReadNeverStoredUnasked() {
    QFETCH(bool, offline);
    QFETCH(bool, page);
    QFETCH(bool, refused);
    QFETCH(bool, typed);
    const QString file = page ? QStringLiteral("stations/5/p2/0.page") : QStringLiteral("stations/3/station.cfg");
    const QString unread = page ? QStringLiteral("The settings of page 2 of station 5 could not be read")
                                : QStringLiteral("The configuration data of station 3 could not be read");
    const Files files = refused ? HistoryFiles() : page ? PageNotUnderstoodFiles() : NotUnderstoodFiles();
    const QByteArray held =
        std::find_if(files.cbegin(), files.cend(), [&file](const auto& each) { return each.first == file; })->second;
    if (!refused) QCOMPARE(StoredName(held, page), QStringLiteral("<unreadable>"));
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    if (refused)
      QVERIFY(show.proxy.Command(QStringLiteral("refuse GET /sdcard/") + show.kShow + file, QStringLiteral("REFUSING")));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, page ? 5 : 3));
    QVERIFY(Settled(show, panel));
    if (page) {
      QVERIFY(ChooseMenu(panel, true, 2));
      QVERIFY(Settled(show, panel));
      StationsEditorTest::Show::Choose(panel, QStringLiteral("Page Settings"));
      QVERIFY(panel->pagePanel);
    }
    const QStringList told = show.presenter.messages();
    QVERIFY2(!told.isEmpty() && std::all_of(told.cbegin(), told.cend(), [&unread](const QString& each) {
               return each.startsWith(unread + QLatin1String(": "));
             }),
             qPrintable(told.join(u'|')));
    if (typed) QVERIFY(Type(NameField(panel, page), QStringLiteral("Foyer")));
    QCOMPARE(panel->HasPendingEdits(), typed);
    const QStringList asked = CloseAsked(show);
    if (!typed) {
      QCOMPARE(asked, QStringList{});
      QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
      QCOMPARE(Kept(show, file), std::optional<QByteArray>(held));
      return;
    }
    QCOMPARE(asked, QStringList{unread + u'.'});
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(show.window);
    QCOMPARE(Now(show, file), std::optional<QByteArray>(held));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), asked);
    QCOMPARE(StoredName(Now(show, file), page), QStringLiteral("Foyer"));
  }

  // Station 3, whose settings are not understood (or station 7, a folder without them, asked
  // nothing), renumbered 4 key by key and applied: the question names the station whose file it
  // is. Cancelled, nothing moves and the number stays typed; agreed to, the station is stored as
  // 4, nothing is left under its old number, and a name applied then asks nothing. (The question named the station by the
  // number typed, as though station 4's settings were the ones not read.)
  void unreadSettingsRenumberedAskedByTheirNumber_data() {
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("replaced");
    QTest::addRow("not understood, replaced") << false << true;
    QTest::addRow("not understood, cancelled") << false << false;
    // No file to replace: nothing is asked, and the station is stored as 4.
    QTest::addRow("missing") << true << true;
  }
  void unreadSettingsRenumberedAskedByTheirNumber() {
    QFETCH(bool, missing);
    QFETCH(bool, replaced);
    const qint64 number = missing ? 7 : 3;
    const QString file = QStringLiteral("stations/%1/station.cfg").arg(number);
    const QString moved = QStringLiteral("stations/4/station.cfg");
    Files files = NotUnderstoodFiles();
    if (missing)
      files.append(GoButton(QStringLiteral("stations/7/1.button")));
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, number));
    QVERIFY(Settled(show, panel));
    show.presenter.shown.clear();
    QVERIFY(Type(NumberField(panel, false), QStringLiteral("4"), true));
    show.presenter.answer = replaced ? Button::Action : Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    const QStringList asked =
        missing ? QStringList{}
                : QStringList{QStringLiteral("The configuration data of station %1 could not be read.").arg(number)};
    QCOMPARE(show.presenter.messages(), asked);
    QCOMPARE(Now(show, moved).has_value(), replaced);
    QCOMPARE(NumberField(panel, false)->text(), QStringLiteral("4"));
    QCOMPARE(panel->HasPendingEdits(), !replaced);
    if (!replaced) {
      QCOMPARE(Now(show, file), missing ? std::nullopt : std::optional<QByteArray>(kNotUnderstood));
      return;
    }
    QVERIFY(!show.Exists(QStringLiteral("stations/%1/").arg(number)));
    // Replaced, the settings are the page's own: a name applied then asks nothing.
    QVERIFY(Type(NameField(panel, false), QStringLiteral("Foyer")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), asked);
    QCOMPARE(StoredName(Now(show, moved), false), QStringLiteral("Foyer"));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Station 3, whose settings are not understood, named and applied, its Replace agreed to, and,
  // while that store is out, more typed and applied: a name, or a number. The file is the
  // program's own by then: nothing more is asked, and the show holds what was typed last. Station
  // 7, a folder without settings (or station 6, left so by its refused creation), has no file to
  // replace: nothing is asked at all. (Each Apply behind the first asked the question again.)
  void unreadSettingsReplacedAskedOnce_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("renumbered");
    for (const char* settings : {"not understood", "a folder without settings", "its creation refused"})
      for (const bool renumbered : {false, true})
        QTest::addRow("%s, %s applied behind", settings, renumbered ? "a number" : "a name")
            << QString::fromLatin1(settings) << renumbered;
  }
  void unreadSettingsReplacedAskedOnce() {
    QFETCH(QString, settings);
    QFETCH(bool, renumbered);
    const bool created = settings == QLatin1String("its creation refused");
    const bool understood = settings != QLatin1String("not understood");
    const qint64 number = created ? 6 : understood ? 7 : 3;
    const QString file = QStringLiteral("stations/%1/station.cfg").arg(number);
    Files files = understood ? HistoryFiles() : NotUnderstoodFiles();
    if (!created && understood)
      files.append(GoButton(QStringLiteral("stations/7/1.button")));
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    if (created) {
      QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
      QVERIFY(RefusedOnce(show, file));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      show.presenter.answer = Button::Action;
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      QVERIFY(ChooseMenu(panel, false, 1));
      QVERIFY(Settled(show, panel));
    }
    QVERIFY(ChooseMenu(panel, false, number));
    QVERIFY(Settled(show, panel));
    QVERIFY(show.presenter.messages().contains(
        understood ? QStringLiteral("Station %1 is missing its configuration data.").arg(number)
                   : StationChange::ConfigNotUnderstoodMessage(*panel->mCurrentStation())));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Action;
    QVERIFY(Type(NameField(panel, false), QStringLiteral("Foyer")));
    QVERIFY(show.Hold());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, file));
    show.presenter.answer = Button::Cancel;
    if (renumbered)
      QVERIFY(Type(NumberField(panel, false), QStringLiteral("4"), true));
    else
      QVERIFY(Type(NameField(panel, false), QStringLiteral(" two")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(),
             understood ? QStringList{}
                        : QStringList{QStringLiteral("The configuration data of station %1 could not be read.").arg(number)});
    const QString last = renumbered ? QStringLiteral("stations/4/station.cfg") : file;
    QCOMPARE(StoredName(Now(show, last), false), renumbered ? QStringLiteral("Foyer") : QStringLiteral("Foyer two"));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Station 7, a folder without settings, chosen again while nothing is answered (its settings read
  // again on the way), named, renumbered 4 and applied: no file is there to replace, so nothing is
  // asked; the read that store dropped, and any read of the station before its store lands, tell
  // nothing; what is stored is what was typed. (The
  // dropped read was told as station 7 missing its settings, and a read of station 4 made before
  // its store landed as station 4 missing them.)
  void unreadSettingsReplacedWhileRead() {
    const QString moved = QStringLiteral("stations/4/station.cfg");
    Files files = HistoryFiles();
    files.append(GoButton(QStringLiteral("stations/7/1.button")));
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 7));
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Station 7 is missing its configuration data.")});
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    QVERIFY(show.Hold());
    QVERIFY(ChooseMenu(panel, false, 7));
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("stations/7/station.cfg")));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Action;
    QVERIFY(Type(NameField(panel, false), QStringLiteral("Foyer")));
    QVERIFY(Type(NumberField(panel, false), QStringLiteral("4"), true));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{});
    QCOMPARE(StoredName(Now(show, moved), false), QStringLiteral("Foyer"));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // The program quits under the window, or the session ends (nobody comes back to its page), over
  // station 3, whose settings could not be read, its name typed on. As the program quits, the
  // question before the file is replaced says what the window's end means and that a Cancel loses
  // what was typed, and Cancel leaves the file as it is. At the session's end nobody answers: on a
  // controller the file is left as it is; offline the working folder, offered back at the next
  // start, keeps what was typed, the project's file as it was, and the offer is to say what taking
  // it back gives up. (The window once went with the typed name, nothing said of it; then, at the
  // session's end, the question said the program was quitting and the typed name went, even
  // offline; then the offer said nothing of the settings given up.) Button 1 of station 1, its file
  // not understood, is held so too, and first left for button 2 with the question answered Cancel:
  // it stays shown with its typed name, its file as it is.
  void quitOverUnreadSettingsSaysWhatIsLost_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("sessionEnds");
    QTest::addColumn<bool>("button");
    for (const bool sessionEnds : {false, true}) {
      const char* end = sessionEnds ? "session ends" : "quit";
      QTest::addRow("online, its read refused, %s", end) << false << true << sessionEnds << false;
      QTest::addRow("online, not understood, %s", end) << false << false << sessionEnds << false;
      QTest::addRow("offline, not understood, %s", end) << true << false << sessionEnds << false;
      QTest::addRow("online, a button not understood, %s", end) << false << false << sessionEnds << true;
      QTest::addRow("offline, a button not understood, %s", end) << true << false << sessionEnds << true;
    }
  }
  void quitOverUnreadSettingsSaysWhatIsLost() {
    QFETCH(bool, offline);
    QFETCH(bool, refused);
    QFETCH(bool, sessionEnds);
    QFETCH(bool, button);
    const QString file = button ? QStringLiteral("stations/1/1.button") : QStringLiteral("stations/3/station.cfg");
    const QString named = button ? QStringLiteral("button 1 of station 1") : QStringLiteral("station 3");
    const QString question = button ? QStringLiteral("The settings of button 1 of station 1 could not be read.")
                                    : QStringLiteral("The configuration data of station 3 could not be read.");
    Files files = refused ? HistoryFiles() : NotUnderstoodFiles();
    if (button) {
      files = HistoryFiles();
      files.append({file, QByteArrayLiteral("Go, as another program wrote it\n")});
    }
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    const std::optional<QByteArray> before = Now(show, file);
    if (refused)
      QVERIFY(show.proxy.Command(QStringLiteral("refuse GET /sdcard/") + show.kShow + file, QStringLiteral("REFUSING")));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, button ? 1 : 3));
    QVERIFY(Settled(show, panel));
    if (button) {
      panel->SelectButtonWithID(1);
      QVERIFY(Settled(show, panel));
    }
    SuperTextField* const nameField = button ? DefinitionNameField(panel) : NameField(panel, false);
    QVERIFY(Type(nameField, QStringLiteral("Foyer")));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Cancel;
    if (button) {
      panel->SelectButtonWithID(2);
      QVERIFY(Settled(show, panel));
      QCOMPARE(show.presenter.messages(), QStringList{question});
      QCOMPARE(DefinitionNameField(panel), nameField);
      QCOMPARE(nameField->text(), QStringLiteral("Foyer"));
      QVERIFY(panel->HasPendingEdits());
      QCOMPARE(Now(show, file), before);
      show.presenter.shown.clear();
    }
    const QPointer<ShowEditorWindow> window(show.window);
    bool kept = false;
    if (sessionEnds) {
      window->KeepForSessionEnd(true, [&kept] { kept = true; });
      QTRY_VERIFY_WITH_TIMEOUT(kept, 30000);
    } else {
      ShowEditorWindowTestAccess::FinishBeforeQuit(*window);
      QVERIFY(!window || window->closed());
    }
    const QString lost = QStringLiteral("If you cancel, the file is left as it is and the changes typed on %1 are lost.")
                             .arg(named);
    if (sessionEnds && offline) {
      QCOMPARE(show.presenter.messages(), QStringList{});
      if (button)
        QCOMPARE(Now(show, file), std::optional<QByteArray>(DefinitionFile(file, QStringLiteral("Foyer"))));
      else
        QCOMPARE(StoredName(Now(show, file), false), QStringLiteral("Foyer"));
    } else {
      QCOMPARE(show.presenter.messages(), QStringList{question});
      const QString explained = show.presenter.explanations().constFirst();
      QVERIFY2(explained.endsWith(lost), qPrintable(explained));
      // Quitting is said once, as the window says it; at the session's end it is not said.
      QCOMPARE(explained.count(QLatin1String("quitting")), sessionEnds ? 0 : 1);
    }
    // The program's end: its window goes with it.
    show.window = nullptr;
    const QString workingShow = window->showPath;
    delete window.data();
    QCOMPARE(Kept(show, file), before);
    if (!(sessionEnds && offline)) return;
    // Offered back at the next start, the work says that taking it gives up the settings not read.
    WorkingFolders::Release(workingShow);
    const QList<WorkingFolders::Left> left = WorkingFolders::FindLeft(show.bundle);
    QCOMPARE(left.size(), 1);
    QString givenUp = question.section(QLatin1String(" could not"), 0, 0);
    givenUp[0] = givenUp[0].toLower();
    QCOMPARE(left.constFirst().givenUp, QStringList{givenUp});
    WorkingFolders::Remove(workingShow);
  }

  // A page's read that fails other than by a refusal: its folder holds no "0.page" (the page is
  // made by the Apply, asking nothing), or the read is not answered in time, once (read again,
  // nothing told) or at every try (told, and its file replaced only once the user agrees). (The
  // page with no file was once asked to be replaced, and a read not answered told at once.)
  void pageReadFailedOtherwise_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("told");
    QTest::addRow("no file") << QStringLiteral("no file") << QStringList{};
    QTest::addRow("not answered in time once") << QStringLiteral("once") << QStringList{};
    QTest::addRow("never answered in time")
        << QStringLiteral("never")
        << QStringList{QStringLiteral("The settings of page 2 of station 5 could not be read: the controller did not "
                                      "answer."),
                       QStringLiteral("The settings of page 2 of station 5 could not be read.")};
  }
  void pageReadFailedOtherwise() {
    QFETCH(QString, failure);
    QFETCH(QStringList, told);
    const bool missing = failure == QLatin1String("no file");
    const qint64 number = missing ? 3 : 2;
    const QString file = QStringLiteral("stations/5/p%1/0.page").arg(number);
    Files files = HistoryFiles();
    files.append(GoButton(QStringLiteral("stations/5/p3/1.button")));
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    const std::optional<QByteArray> before = Now(show, file);
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    if (!missing) QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file, QStringLiteral("HOLDING")));
    QVERIFY(ChooseMenu(panel, false, 5));
    if (!missing) {
      for (int attempt = 0; attempt < (failure == QLatin1String("once") ? 1 : StationsEditorPanel::kReadAttempts);
           ++attempt) {
        QVERIFY(ReplyHeldAtProxy(show.proxy, file));
        QVERIFY(TimeOut(show));
      }
      QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    }
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, number));
    QVERIFY(Settled(show, panel));
    StationsEditorTest::Show::Choose(panel, QStringLiteral("Page Settings"));
    QVERIFY(Type(NameField(panel, true), QStringLiteral("Foyer"), true));
    show.presenter.answer = Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), told);
    if (told.isEmpty())
      QCOMPARE(StoredName(Now(show, file), true), QStringLiteral("Foyer"));
    else
      QCOMPARE(Now(show, file), before);
  }

  // Station 1 renamed, then the offline session ends over station 3's settings not understood,
  // with a name typed and a number: the one of station 1 (the store is not made), or one whose
  // store fails. Nothing is stored over the file, and the work offered back at the next start says
  // nothing is given up. (The note was once written as the store was asked for, whatever became
  // of it.)
  void givenUpNotedOnlyOnceStored_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("storeFails");
    QTest::addRow("its number taken") << QStringLiteral("1") << false;
    QTest::addRow("its store failed") << QStringLiteral("3") << true;
  }
  void givenUpNotedOnlyOnceStored() {
    QFETCH(QString, number);
    QFETCH(bool, storeFails);
    const QString file = QStringLiteral("stations/3/station.cfg");
    EditorWayOut::Show show(true);
    QVERIFY(show.Start(NotUnderstoodFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    QVERIFY(Type(NameField(panel, false), QStringLiteral(" two")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, false, 3));
    QVERIFY(Settled(show, panel));
    QVERIFY(Type(NameField(panel, false), QStringLiteral("Foyer")));
    QVERIFY(Type(NumberField(panel, false), number, true));
    if (storeFails) QVERIFY(RefuseStore(show, file));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Cancel;
    const QPointer<ShowEditorWindow> window(show.window);
    bool kept = false;
    window->KeepForSessionEnd(true, [&kept] { kept = true; });
    QTRY_VERIFY_WITH_TIMEOUT(kept, 30000);
    if (!storeFails) QCOMPARE(Now(show, file), std::optional<QByteArray>(kNotUnderstood));
    show.window = nullptr;
    const QString workingShow = window->showPath;
    delete window.data();
    WorkingFolders::Release(workingShow);
    const QList<WorkingFolders::Left> left = WorkingFolders::FindLeft(show.bundle);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.constFirst().givenUp, QStringList{});
    WorkingFolders::Remove(workingShow);
  }

  // Station 3's settings could not be read (refused, or not understood), then mended beside the
  // program while another station is shown: choosing station 3 again reads it, and what is typed
  // on it then (or while that read is on its way) is stored over the settings read, asking
  // nothing. (A failed read was once never tried again while the page was open: the station
  // stayed blank, and every Apply asked to replace what it could not read.)
  void unreadSettingsReadAgainAtTheNextVisit_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("typedWhileRead");
    QTest::addRow("online, refused") << false << true << false;
    QTest::addRow("online, refused, typed while read again") << false << true << true;
    QTest::addRow("online, not understood") << false << false << false;
    QTest::addRow("offline, not understood") << true << false << false;
  }
  void unreadSettingsReadAgainAtTheNextVisit() {
    QFETCH(bool, offline);
    QFETCH(bool, refused);
    QFETCH(bool, typedWhileRead);
    const QString file = QStringLiteral("stations/3/station.cfg");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(refused ? HistoryFiles() : NotUnderstoodFiles()));
    const QString read = QStringLiteral("GET /sdcard/") + show.kShow + file;
    if (refused) QVERIFY(show.proxy.Command(QStringLiteral("refuse ") + read, QStringLiteral("REFUSING")));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 3));
    QVERIFY(Settled(show, panel));
    QVERIFY(!show.presenter.shown.isEmpty());
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    if (refused)
      QVERIFY(show.proxy.Command(QStringLiteral("allow ") + read, QStringLiteral("ALLOWED")));
    else
      QVERIFY(WriteBeside(show, file, StationFile(3, "Lobby", "Selvane", 1, 1)));
    show.presenter.shown.clear();
    if (typedWhileRead) QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file, QStringLiteral("HOLDING")));
    QVERIFY(ChooseMenu(panel, false, 3));
    if (typedWhileRead) {
      QVERIFY(ReplyHeldAtProxy(show.proxy, file));
      QVERIFY(Type(NameField(panel, false), QStringLiteral("Hall")));
      QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    }
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    QCOMPARE(NameField(panel, false)->text(), typedWhileRead ? QStringLiteral("Hall") : QStringLiteral("Lobby"));
    if (!typedWhileRead) QVERIFY(Type(NameField(panel, false), QStringLiteral(" hall")));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    const std::optional<QByteArray> kept = Kept(show, file);
    QCOMPARE(StoredName(kept, false), typedWhileRead ? QStringLiteral("Hall") : QStringLiteral("Lobby hall"));
    // The settings read stay beside the name.
    StationResource stored;
    stored.SetStringValue(kept.value_or(QByteArray()));
    QCOMPARE(stored.style(), QStringLiteral("Selvane"));
  }

  // Station 3 is read twice as the page's menu reads it, both replies held: the first refused, or
  // bringing settings this program does not understand; the second after another client wrote the
  // file anew. Read before, the first answer tells nothing: the second brings that client's file,
  // which the station shows, and a name typed on it key by key is stored over it, asking nothing.
  // (The first answer forgot both reads: the station was told unread and its file thrown away,
  // and the Apply asked to replace a file it had read.) Never read before (the first read the
  // page's own as it opens), the station still waits for its settings after the first answer: an
  // Apply before the second answer says so and stores nothing, and once it has come the name is
  // stored with that client's settings. (The first answer made it look read: the Apply stored a
  // blank station over the file nobody had read.)
  void stationReadFailingBeforeALaterReadIsNotTold_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("readBefore");
    for (const bool readBefore : {true, false}) {
      QTest::addRow("%s, the first refused", readBefore ? "read" : "never read") << true << readBefore;
      QTest::addRow("%s, the first not understood", readBefore ? "read" : "never read") << false << readBefore;
    }
  }
  void stationReadFailingBeforeALaterReadIsNotTold() {
    QFETCH(bool, refused);
    QFETCH(bool, readBefore);
    const QString file = QStringLiteral("stations/3/station.cfg");
    const QByteArray foyer = StationFile(3, "Foyer", "Selvane", 1, 1);
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    const QString read = QStringLiteral("GET /sdcard/") + show.kShow + file;
    const auto firstHeld = [&] {
      return show.proxy.Command(QStringLiteral("hold ") + read, QStringLiteral("HOLDING")) &&
             (refused ? show.proxy.Command(QStringLiteral("refuse ") + read, QStringLiteral("REFUSING"))
                      : WriteBeside(show, file, kNotUnderstood));
    };
    if (!readBefore) QVERIFY(firstHeld());
    StationsEditorPanel* panel = OpenPage(show, readBefore);
    QVERIFY(panel);
    VSStationMenu* menu = panel->StationMenu();
    if (readBefore) {
      QVERIFY(ChooseMenu(panel, false, 3));
      QVERIFY(Settled(show, panel));
      QVERIFY(firstHeld());
      QVERIFY(menu->rereads().Ask(*show.window, menu->GetResourceByID(3), panel));
    }
    QVERIFY(ReplyHeldAtProxy(show.proxy, read));
    const std::shared_ptr<Resource> station = menu->GetResourceByID(3);
    QVERIFY(station);
    // The first read's connection, to let its reply go first.
    QPointer<VSWebDAVSocket> first;
    for (QObject* child : show.device->children())
      if (auto* socket = qobject_cast<VSWebDAVSocket*>(child); socket && !socket->released()) first = socket;
    QVERIFY(first);
    const QTcpSocket* connection = first->findChild<QTcpSocket*>();
    QVERIFY(connection);
    if (refused) QVERIFY(show.proxy.Command(QStringLiteral("allow ") + read, QStringLiteral("ALLOWED")));
    QVERIFY(WriteBeside(show, file, foyer));
    QVERIFY(menu->rereads().Ask(*show.window, station, panel));
    QVERIFY(show.proxy.Command(QStringLiteral("let %1").arg(connection->localPort()), QStringLiteral("LET")));
    QVERIFY(EventLoopWait::Until([&] { return !first || first->released(); }, 20000));
    if (!readBefore) {
      QVERIFY(ChooseMenu(panel, false, 3));
      QVERIFY(Type(NameField(panel, false), QStringLiteral("Foyer hall"), true));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(EditorTest::WaitIdle(show.window));
      QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Station 3 is still being read from the controller.")});
      QCOMPARE(Now(show, file), std::optional<QByteArray>(foyer));
      show.presenter.shown.clear();
    }
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    if (readBefore) {
      QCOMPARE(NameField(panel, false)->text(), QStringLiteral("Foyer"));
      QVERIFY(Type(NameField(panel, false), QStringLiteral(" hall")));
    }
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    const std::optional<QByteArray> stored = Now(show, file);
    QCOMPARE(StoredName(stored, false), QStringLiteral("Foyer hall"));
    // The rest of what that client wrote stays as it was.
    StationResource kept;
    kept.SetStringValue(stored.value_or(QByteArray()));
    QCOMPARE(kept.style(), QStringLiteral("Selvane"));
    QCOMPARE(kept.driverID(), 1);
  }

  // The stations listed anew by the page (as a dropped creation lists them), that listing's reply
  // held, and station 3 renumbered 4 and applied meanwhile: once every reply has come the page
  // lists station 4, shows it, and lists no 3. (The listing went beside the window's queue and
  // brought the folder still at 3: the page listed 3 again and took away the row of 4.)
  void renumberedWhileTheStationsAreListed() {
    const QString moved = QStringLiteral("stations/4/station.cfg");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 3));
    QVERIFY(Settled(show, panel));
    QVERIFY(show.proxy.Command(QStringLiteral("hold stations/ HTTP"), QStringLiteral("HOLDING")));
    panel->StationMenu()->RefreshListing(-1);
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("stations/ HTTP")));
    QVERIFY(Type(NumberField(panel, false), QStringLiteral("4"), true));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    // The stations as the page lists them once the listing out has ended, before anything else
    // the page does after it.
    bool listed = false;
    panel->StationMenu()->WhenListed([&listed](bool) { listed = true; });
    QVERIFY(show.Release());
    QTRY_VERIFY_WITH_TIMEOUT(listed, 15000);
    QList<qint64> rows;
    for (qint64 row = 0; row < panel->StationMenu()->MenuRowCount(); ++row)
      rows << panel->StationMenu()->rowData(row)->resID();
    QCOMPARE(rows, (QList<qint64>{1, 4, 5}));
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    QCOMPARE(StoredName(Now(show, moved), false), QStringLiteral("Lobby"));
    QVERIFY(!show.Exists(QStringLiteral("stations/3/")));
    QVERIFY(panel->StationMenu()->RowWithID(4) >= 0);
    QCOMPARE(panel->StationMenu()->RowWithID(3), -1);
    QCOMPARE(panel->mCurrentStationID(), 4);
    QCOMPARE(NameField(panel, false)->text(), QStringLiteral("Lobby"));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // The buttons of station 5's page 1 listed anew by the page, that listing's reply held, and a
  // button added (New) or button 3 deleted meanwhile: once every reply has come the page lists
  // the buttons the folder holds, no more and no fewer. (The listing went beside the window's
  // queue and brought the folder as it was before: the new button's row went, and the deleted
  // one's came back.)
  void buttonsChangedWhileTheyAreListed_data() {
    QTest::addColumn<bool>("added");
    QTest::addRow("a button added") << true;
    QTest::addRow("button 3 deleted") << false;
  }
  void buttonsChangedWhileTheyAreListed() {
    QFETCH(bool, added);
    const QString folder = QStringLiteral("stations/5/p1/");
    Files files = HistoryFiles();
    files.append({folder + QStringLiteral("3.button"), StationsEditorTest::TriggerFile(3, TriggerResource::kButton,
                                                                                        QStringLiteral("Go"))});
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(Settled(show, panel));
    // The numbers of the button rows the page lists.
    const auto buttonRows = [panel] {
      QList<qint64> numbers;
      VSResourceListBox* list = panel->NavigationList();
      for (qint64 row = 0; row < list->RowCount(); ++row) {
        const VSResourceListRowDataPtr rd = list->rowData(row);
        const auto trigger = rd ? std::dynamic_pointer_cast<TriggerResource>(rd->res()) : nullptr;
        if (trigger && trigger->resType == TriggerResource::kButton) numbers << rd->resID();
      }
      return numbers;
    };
    QCOMPARE(buttonRows(), QList<qint64>{3});
    if (!added) {
      panel->SelectButtonWithID(3);
      QVERIFY(Settled(show, panel));
    }
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + folder + QStringLiteral(" HTTP"), QStringLiteral("HOLDING")));
    panel->EnumerateButtonResources();
    QVERIFY(ReplyHeldAtProxy(show.proxy, folder + QStringLiteral(" HTTP")));
    QTest::mouseClick(added ? panel->ResourceAddButton() : panel->ResourceDeleteButton(), Qt::LeftButton);
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    const QList<qint64> stored = added ? QList<qint64>{3, 4} : QList<qint64>{};
    QCOMPARE(buttonRows(), stored);
    for (const qint64 number : {3, 4})
      QCOMPARE(show.Exists(folder + QStringLiteral("%1.button").arg(number)), stored.contains(number));
  }

  // New Button on station 5's page 1, the new button 1 chosen and named key by key while its
  // store is out or once it is in, then New Button again: the name is stored in button 1's file
  // before the page goes on to button 2, told nothing, and Close asks nothing. (The second New
  // took the page off button 1 without its store: the row showed the typing, the file stayed
  // blank and Close asked nothing.)
  void typedOnANewButtonThenNewAgain_data() {
    QTest::addColumn<bool>("held");
    QTest::addRow("its store out") << true;
    QTest::addRow("its store in") << false;
  }
  void typedOnANewButtonThenNewAgain() {
    QFETCH(bool, held);
    const QString folder = QStringLiteral("stations/5/p1/");
    const auto file = [&folder](qint64 number) { return folder + QStringLiteral("%1.button").arg(number); };
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(Settled(show, panel));
    if (held) QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file(1), QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ResourceAddButton(), Qt::LeftButton);
    if (held)
      QVERIFY(ReplyHeldAtProxy(show.proxy, file(1)));
    else
      QVERIFY(Settled(show, panel));
    QVERIFY(ChooseDefinition(panel, QStringLiteral("p1/1.button")));
    QVERIFY(Type(DefinitionNameField(panel), QStringLiteral("Foyer"), true));
    QTest::mouseClick(panel->ResourceAddButton(), Qt::LeftButton);
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    const QStringList rows = StationsEditorTest::Show::Rows(panel);
    QVERIFY2(rows.contains(QStringLiteral("Button 1: Foyer")), qPrintable(rows.join(u'|')));
    const auto first =
        StationsEditorTest::Decoded(Now(show, file(1)).value_or(QByteArray()), std::make_shared<TriggerResource>(1));
    QVERIFY2(first, qPrintable(file(1) + QStringLiteral(" holds no button")));
    QCOMPARE(first->name, QStringLiteral("Foyer"));
    QVERIFY(show.Exists(file(2)));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Review row: button 1 of station 5's page 1 named key by key, its store refused, and New
  // Button pressed: the refusal is told, the file is not written, and the typing is not lost
  // without a word (Close asks about it).
  void newButtonAfterTheShownStoreIsRefused() {
    const QString folder = QStringLiteral("stations/5/p1/");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(Settled(show, panel));
    QTest::mouseClick(panel->ResourceAddButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    const std::optional<QByteArray> blank = Now(show, folder + QStringLiteral("1.button"));
    QVERIFY(blank);
    QVERIFY(ChooseDefinition(panel, QStringLiteral("p1/1.button")));
    QVERIFY(Type(DefinitionNameField(panel), QStringLiteral("Foyer"), true));
    QVERIFY(RefusedOnce(show, folder + QStringLiteral("1.button")));
    QTest::mouseClick(panel->ResourceAddButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY(show.presenter.messages().contains(kNotMade));
    QCOMPARE(Now(show, folder + QStringLiteral("1.button")), blank);
    QVERIFY(!CloseAsked(show).isEmpty());
  }

  // Review row: New Button on station 5's page 1, the new button's store refused; button 1 then
  // named key by key and New Button pressed again: the page does not claim button 1 is being
  // read, and the name reaches button 1's file.
  void newButtonRefusedThenTypedThenNewAgain() {
    const QString folder = QStringLiteral("stations/5/p1/");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(Settled(show, panel));
    QVERIFY(RefusedOnce(show, folder + QStringLiteral("1.button")));
    QTest::mouseClick(panel->ResourceAddButton(), Qt::LeftButton);
    // The page itself never settles here (its refused row stays unread): the window's idle is waited.
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.messages(), QStringList{kNotMade});
    show.presenter.shown.clear();
    QVERIFY(ChooseDefinition(panel, QStringLiteral("p1/1.button")));
    QVERIFY(Type(DefinitionNameField(panel), QStringLiteral("Foyer"), true));
    QTest::mouseClick(panel->ResourceAddButton(), Qt::LeftButton);
    QVERIFY(EditorTest::WaitIdle(show.window));
    // Still so: once the refused store is dropped from those handed over, the row waits for a first
    // read again, so New is refused with "still being read" and the name never reaches the file.
    QEXPECT_FAIL("", "a refused new button's row waits for a read that never comes", Abort);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    const auto first = StationsEditorTest::Decoded(
        Now(show, folder + QStringLiteral("1.button")).value_or(QByteArray()), std::make_shared<TriggerResource>(1));
    QVERIFY(first);
    QCOMPARE(first->name, QStringLiteral("Foyer"));
  }

  // Review row: station 5's number typed as 7 on its settings and New Button pressed: the station
  // is renumbered and its new button lands in the renumbered station's folder, none in the old.
  void newButtonAfterARenumberTyped() {
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseRecord(show, panel, {false, 5, {}, {}, 0, {}}));
    QVERIFY(Type(NumberField(panel, false), QStringLiteral("7"), true));
    QTest::mouseClick(panel->ResourceAddButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY(!show.Exists(QStringLiteral("stations/5/")));
    QVERIFY(show.Exists(QStringLiteral("stations/7/station.cfg")));
    QVERIFY(show.Exists(QStringLiteral("stations/7/p1/1.button")));
  }

  // Buttons 1 and 9 of station 5's page 1 listed anew by the page, that listing's reply held, a
  // button pasted or not meanwhile, then the layout editor shown: the highest button number is
  // the page's highest row all along, and the layout editor's next number is a file the page does
  // not hold. (A paste's store started the held listing again, which took the number to 0: the
  // layout editor was offered button 1, the user's "Go".)
  void buttonNumbersWhileTheButtonsAreListed_data() {
    QTest::addColumn<qint64>("pasted");
    QTest::addColumn<qint64>("highest");
    QTest::addRow("nothing pasted") << qint64(0) << qint64(9);
    QTest::addRow("button 4 pasted") << qint64(4) << qint64(9);
    QTest::addRow("button 12 pasted") << qint64(12) << qint64(12);
  }
  void buttonNumbersWhileTheButtonsAreListed() {
    QFETCH(qint64, pasted);
    QFETCH(qint64, highest);
    const QString folder = QStringLiteral("stations/5/p1/");
    const auto file = [&folder](qint64 number) { return folder + QStringLiteral("%1.button").arg(number); };
    Files files = HistoryFiles();
    files.append({file(1), StationsEditorTest::TriggerFile(1, TriggerResource::kButton, QStringLiteral("Go"))});
    files.append({file(9), StationsEditorTest::TriggerFile(9, TriggerResource::kButton, QStringLiteral("Stop"))});
    QGuiApplication::clipboard()->clear();
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(Settled(show, panel));
    QCOMPARE(panel->HighestButtonID(), 9);
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + folder + QStringLiteral(" HTTP"), QStringLiteral("HOLDING")));
    panel->EnumerateButtonResources();
    QVERIFY(ReplyHeldAtProxy(show.proxy, folder + QStringLiteral(" HTTP")));
    if (pasted > 0) {
      auto button = std::make_shared<TriggerResource>(pasted);
      button->resType = TriggerResource::kButton;
      button->name = QStringLiteral("Encore");
      StationsEditorTest::PutOnClipboard(button);
      QVERIFY(panel->NavigationList()->EditPaste());
      QCOMPARE(panel->HighestButtonID(), highest);
    }
    QCOMPARE(panel->HighestButtonID(), highest);
    StationsEditorTest::Show::Choose(panel, QStringLiteral("Layout"));
    QVERIFY(panel->LayoutEditor()->Visible());
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    QCOMPARE(panel->HighestButtonID(), highest);
    // The layout page reads its layout behind the held listing: what it was told, once loaded.
    const qint64 offered = StationsEditorTest::Show::LayoutPageOffers(panel, highest + 1);
    QVERIFY2(offered > highest, qPrintable(QStringLiteral("the layout editor offers button %1, over %2")
                                               .arg(offered)
                                               .arg(show.Exists(file(offered)) ? file(offered) : QStringLiteral("a pasted button"))));
    QCOMPARE(offered, highest + 1);
    if (pasted > 0) {
      const auto stored = StationsEditorTest::Decoded(show.File(file(pasted)), std::make_shared<TriggerResource>(pasted));
      QVERIFY(stored);
      QCOMPARE(stored->name, QStringLiteral("Encore"));
    }
  }

  // Button 12 "Encore" pasted into station 5's page 1, its store refused (told), then the page's
  // buttons listed again (by the page, or after button 9 is deleted): the pasted button is no file
  // of the folder, yet its row stays, never stored, and Close asks about it. (The listing took
  // the row away, and the user's paste with it, untold.) Reverted, it goes and nothing is asked.
  void refusedPastedButtonOutlivesAListing_data() {
    QTest::addColumn<QString>("then");
    for (const char* then : {"listed again", "button 9 deleted", "reverted"}) QTest::newRow(then) << QString::fromLatin1(then);
  }
  void refusedPastedButtonOutlivesAListing() {
    QFETCH(QString, then);
    const bool deleted = then == QLatin1String("button 9 deleted");
    const bool reverted = then == QLatin1String("reverted");
    const QString folder = QStringLiteral("stations/5/p1/");
    Files files = HistoryFiles();
    files.append({folder + QStringLiteral("1.button"),
                  StationsEditorTest::TriggerFile(1, TriggerResource::kButton, QStringLiteral("Go"))});
    files.append({folder + QStringLiteral("9.button"),
                  StationsEditorTest::TriggerFile(9, TriggerResource::kButton, QStringLiteral("Stop"))});
    QGuiApplication::clipboard()->clear();
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(Settled(show, panel));
    const qint64 number = 12;
    const QString made = QStringLiteral("Button 12: Encore");
    QVERIFY(RefuseStore(show, folder + QStringLiteral("%1.button").arg(number)));
    auto button = std::make_shared<TriggerResource>(number);
    button->resType = TriggerResource::kButton;
    button->name = QStringLiteral("Encore");
    StationsEditorTest::PutOnClipboard(button);
    QVERIFY(panel->NavigationList()->EditPaste());
    QVERIFY(Settled(show, panel));
    QVERIFY(!show.presenter.shown.isEmpty());
    QVERIFY(StationsEditorTest::Show::Rows(panel).contains(made));
    show.presenter.shown.clear();
    if (deleted) {
      StationsEditorTest::Show::Choose(panel, QStringLiteral("Button 9: Stop"));
      QVERIFY(Settled(show, panel));
      QTest::mouseClick(panel->ResourceDeleteButton(), Qt::LeftButton);
    } else if (reverted) {
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    } else {
      panel->EnumerateButtonResources();
    }
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    QCOMPARE(show.Exists(folder + QStringLiteral("9.button")), !deleted);
    QVERIFY(!show.Exists(folder + QStringLiteral("%1.button").arg(number)));
    const QStringList rows = StationsEditorTest::Show::Rows(panel);
    QVERIFY2(rows.contains(made) != reverted, qPrintable(rows.join(u'|')));
    QCOMPARE(panel->HighestButtonID(), reverted ? 9 : number);
    QCOMPARE(CloseAsked(show).size(), reverted ? 0 : 1);
  }

  // Button 1 of station 5's page 1 copied and pasted over station 1's button 1, its file as this
  // program writes it or holding what it does not understand: the first is stored in station 1 as
  // it was read, once the user agrees; the second is not copied, the user is told why, and the
  // paste writes nothing. (Such a button was copied as read, blank: the paste wrote a button of
  // none of the file's settings, untold.)
  void definitionCopiedOnlyAsItsFileHoldsIt_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("reverted");
    const QString notUnderstood = QStringLiteral("Button 1 was not copied: its file holds settings Vestro Studio "
                                                 "does not understand, and a copy would hold none of them.");
    QTest::addRow("as written") << QStringLiteral("as written") << QString() << false;
    QTest::addRow("not understood") << QStringLiteral("not understood") << notUnderstood << false;
    // Typed on and reverted first, the button holds as blank a record as the one not read.
    QTest::addRow("not understood, reverted") << QStringLiteral("not understood") << notUnderstood << true;
    QTest::addRow("its read refused") << QStringLiteral("its read refused")
                                      << QStringLiteral("Button 1 was not copied: its file could not be read: access "
                                                        "was refused (error 403). A copy would hold none of what it "
                                                        "holds.")
                                      << false;
  }
  void definitionCopiedOnlyAsItsFileHoldsIt() {
    QFETCH(QString, file);
    QFETCH(QString, told);
    QFETCH(bool, reverted);
    const bool understood = told.isEmpty();
    const QString copied = QStringLiteral("stations/5/p1/1.button");
    const QString pastedOver = QStringLiteral("stations/1/1.button");
    Files files = HistoryFiles();
    files.append({copied, file == QLatin1String("not understood")
                              ? QByteArrayLiteral("Go, as another program wrote it\n")
                              : StationsEditorTest::TriggerFile(1, TriggerResource::kButton, QStringLiteral("Go"))});
    QGuiApplication::clipboard()->clear();
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    if (file == QLatin1String("its read refused"))
      QVERIFY(show.proxy.Command(QStringLiteral("refuse GET /sdcard/") + show.kShow + copied, QStringLiteral("REFUSING")));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(1);
    QVERIFY(Settled(show, panel));
    if (reverted) {
      QVERIFY(panel->triggerPanel && Type(panel->triggerPanel->NameField(), QStringLiteral("Typed"), true));
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      QVERIFY(!panel->HasPendingEdits());
    }
    VSResourceListBox* list = panel->NavigationList();
    show.presenter.shown.clear();
    QVERIFY(list->EditCopy());
    QCOMPARE(show.presenter.messages(), understood ? QStringList{} : QStringList{told});
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(1);
    QVERIFY(Settled(show, panel));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Action;
    list->EditPaste();
    QVERIFY(Settled(show, panel));
    if (!understood) {
      QCOMPARE(show.presenter.messages(), QStringList{});
      QVERIFY(!show.Exists(pastedOver));
      return;
    }
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Replace Button 1 with the pasted definition?")});
    auto stored = std::make_shared<TriggerResource>(1);
    stored->SetStringValue(Now(show, pastedOver).value_or(QByteArray()));
    QVERIFY(stored->valid);
    QCOMPARE(stored->name, QStringLiteral("Go"));
  }

  // Station 5's button 1 "Go" copied and pasted over station 1's button 1, whose file holds what
  // this program does not understand, whose read was refused, or whose read is still out (no
  // file when first read, one written since): the paste asks once, saying what the file not read
  // means, and stores "Go" once agreed; a Cancel leaves the file as it is. (The paste asked as over
  // a button read, then asked again whether to replace a file not read. Over a read still out it
  // said the file could not be read.)
  void pasteOverDefinitionNotReadAsksOnce_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("agreed");
    for (const bool agreed : {true, false}) {
      const char* answer = agreed ? "replaced" : "cancelled";
      QTest::addRow("not understood, %s", answer)
          << QStringLiteral("not understood")
          << QStringLiteral("Its file holds settings Vestro Studio does not understand: the pasted definition "
                            "replaces them all. This operation cannot be undone.")
          << agreed;
      QTest::addRow("its read refused, %s", answer)
          << QStringLiteral("its read refused")
          << QStringLiteral("Its file could not be read: access was refused (error 403). The pasted definition "
                            "replaces whatever it holds. This operation cannot be undone.")
          << agreed;
      // No file when first read, one written since by another client, its read held.
      QTest::addRow("its read out, %s", answer)
          << QStringLiteral("its read out")
          << QStringLiteral("Its file is still being read. The pasted definition replaces whatever it holds. "
                            "This operation cannot be undone.")
          << agreed;
    }
  }
  void pasteOverDefinitionNotReadAsksOnce() {
    QFETCH(QString, file);
    QFETCH(QString, why);
    QFETCH(bool, agreed);
    const QString path = QStringLiteral("stations/1/1.button");
    const bool readOut = file == QLatin1String("its read out");
    Files files = HistoryFiles();
    files.append(GoButton(QStringLiteral("stations/5/p1/1.button")));
    if (!readOut)
      files.append({path, file == QLatin1String("not understood") ? QByteArrayLiteral("Go, as another program wrote it\n")
                                                                 : DefinitionFile(path, QStringLiteral("Real"))});
    QGuiApplication::clipboard()->clear();
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    std::optional<QByteArray> before = Now(show, path);
    if (file == QLatin1String("its read refused"))
      QVERIFY(show.proxy.Command(QStringLiteral("refuse GET /sdcard/") + show.kShow + path, QStringLiteral("REFUSING")));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(1);
    QVERIFY(Settled(show, panel));
    VSResourceListBox* list = panel->NavigationList();
    QVERIFY(list->EditCopy());
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(1);
    QVERIFY(Settled(show, panel));
    if (readOut) {
      before = DefinitionFile(path, QStringLiteral("Real"));
      QVERIFY(WriteBeside(show, path, *before));
      panel->SelectButtonWithID(2);
      QVERIFY(Settled(show, panel));
      QVERIFY(show.proxy.Command(QStringLiteral("hold ") + path, QStringLiteral("HOLDING")));
      panel->SelectButtonWithID(1);
      QVERIFY(ReplyHeldAtProxy(show.proxy, path));
    }
    show.presenter.shown.clear();
    show.presenter.answer = agreed ? Button::Action : Button::Cancel;
    list->EditPaste();
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Replace Button 1 with the pasted definition?")});
    QCOMPARE(show.presenter.explanations(), QStringList{why});
    if (readOut) QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QCOMPARE(Now(show, path), agreed ? std::optional<QByteArray>(DefinitionFile(path, QStringLiteral("Go"))) : before);
  }

  // Button 1 of station 1 named key by key and applied, its file holding what this program does
  // not understand (online and offline), its read refused, or no file there (a guard: made by the
  // Apply, asking nothing). A file not read is replaced only as a station's or page's settings
  // are: asked first, a Cancel leaves the file as it is with the name still typed, and so does a
  // Revert; agreed to, what is shown is stored, and a name applied behind it asks nothing. (Such a
  // button was stored over unasked.)
  void definitionNotReadNeverStoredUnasked_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("file");
    for (const bool offline : {false, true})
      for (const char* file : {"not understood", "its read refused", "not there"}) {
        // Only a controller refuses a read.
        if (offline && file == QLatin1String("its read refused")) continue;
        QTest::addRow("%s, %s", offline ? "offline" : "online", file) << offline << QString::fromLatin1(file);
      }
  }
  void definitionNotReadNeverStoredUnasked() {
    QFETCH(bool, offline);
    QFETCH(QString, file);
    const QString path = QStringLiteral("stations/1/1.button");
    const auto storedName = [](const std::optional<QByteArray>& bytes) {
      auto record = std::make_shared<TriggerResource>(1);
      record->SetStringValue(bytes.value_or(QByteArray()));
      return bytes && record->valid ? record->name : QStringLiteral("<unreadable>");
    };
    Files files = HistoryFiles();
    if (file == QLatin1String("not understood"))
      files.append({path, QByteArrayLiteral("Go, as another program wrote it\n")});
    else if (file == QLatin1String("its read refused"))
      files.append(GoButton(path));
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    const std::optional<QByteArray> before = Now(show, path);
    if (file == QLatin1String("its read refused"))
      QVERIFY(show.proxy.Command(QStringLiteral("refuse GET /sdcard/") + show.kShow + path, QStringLiteral("REFUSING")));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(1);
    QVERIFY(Settled(show, panel));
    QVERIFY(panel->triggerPanel);
    show.presenter.shown.clear();
    QVERIFY(Type(panel->triggerPanel->NameField(), QStringLiteral("Foyer"), true));
    show.presenter.answer = Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    const QStringList asked = file == QLatin1String("not there")
                                  ? QStringList{}
                                  : QStringList{QStringLiteral("The settings of button 1 of station 1 could not be read.")};
    QCOMPARE(show.presenter.messages(), asked);
    if (!asked.isEmpty()) {
      QCOMPARE(Now(show, path), before);
      QCOMPARE(panel->triggerPanel->NameField()->text(), QStringLiteral("Foyer"));
      QVERIFY(panel->HasPendingEdits());
      // Reverted and typed again, it is still a file not read.
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      QVERIFY(!panel->HasPendingEdits());
      QVERIFY(Type(panel->triggerPanel->NameField(), QStringLiteral("Foyer"), true));
      show.presenter.answer = Button::Action;
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      QCOMPARE(show.presenter.messages(), asked + asked);
    }
    QCOMPARE(storedName(Now(show, path)), QStringLiteral("Foyer"));
    // Stored, the file is the page's own: the next Apply asks nothing.
    show.presenter.shown.clear();
    QVERIFY(Type(panel->triggerPanel->NameField(), QStringLiteral(" two")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{});
    QCOMPARE(storedName(Now(show, path)), QStringLiteral("Foyer two"));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Station 1's first button, contact, output or port, its file holding what this program does
  // not understand (or, for a button, no file there), written over by another client with one it
  // reads; the definition chosen again (a visit reads it again) and its name typed key by key
  // while that read is held. What was typed is kept, laid over what the file holds once read: the
  // name shown is the one typed, and an Apply stores the file's other settings under it, asking
  // nothing (the file was read). (The read went under the blank fields: Apply asked before
  // replacing the file with blank settings and the name.) A button with no file applied while
  // that read is still held asks, and its Cancel leaves the file for the read to find. (The store
  // overtook the read and replaced the other client's file unasked.) A name typed then cleared
  // back, key by key, is no name typed: the read shows the file's, and nothing is to apply. (The
  // cleared name went over the file's: an Apply stored a blank name over it, asking nothing.)
  void definitionReadUnderTypingKeepsWhatWasTyped_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("there");
    QTest::addColumn<bool>("appliedWhileRead");
    QTest::addColumn<bool>("cleared");
    for (const char* kind : {"button", "contact", "output", "port"})
      for (const bool there : {true, false})
        for (const bool appliedWhileRead : {false, true})
          for (const bool cleared : {false, true}) {
            // A file not there at first is made by another client only once, for a button; only
            // then does the read still on its way decide whether there is a file to replace.
            if ((!there || appliedWhileRead) && kind != QLatin1String("button")) continue;
            if (appliedWhileRead && (there || cleared)) continue;
            // Put back over a file not understood, the fields hold what they showed: no edit.
            if (cleared && there) continue;
            QTest::addRow("%s%s%s%s", kind, there ? "" : ", not there at first",
                          appliedWhileRead ? ", applied while it is read" : "", cleared ? ", typed then cleared" : "")
                << QStringLiteral("stations/1/1.%1").arg(QLatin1String(kind))
                << QStringLiteral("stations/1/2.%1").arg(QLatin1String(kind)) << there << appliedWhileRead << cleared;
          }
  }
  void definitionReadUnderTypingKeepsWhatWasTyped() {
    QFETCH(QString, file);
    QFETCH(QString, other);
    QFETCH(bool, there);
    QFETCH(bool, appliedWhileRead);
    QFETCH(bool, cleared);
    Files files = HistoryFiles();
    files[0].second = StationFile(1, "Desk", "Selvane", 1, 2, 2, 2, 2);
    if (there) files.append({file, QByteArrayLiteral("Go, as another program wrote it\n")});
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    const QByteArray real = DefinitionFile(file, QStringLiteral("Real"), true);
    QVERIFY(WriteBeside(show, file, real));
    QVERIFY(ChooseDefinition(panel, other));
    QVERIFY(Settled(show, panel));
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file, QStringLiteral("HOLDING")));
    QVERIFY(ChooseDefinition(panel, file));
    QVERIFY(ReplyHeldAtProxy(show.proxy, file));
    // Cleared back: "X" typed after what the field shows, then Backspace.
    QVERIFY(Type(DefinitionNameField(panel), cleared ? QStringLiteral("X\b") : QStringLiteral("Foyer"), !cleared));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Cancel;
    QStringList told;
    if (cleared) {
      QVERIFY(show.Release());
      QVERIFY(Settled(show, panel));
      QCOMPARE(DefinitionNameField(panel)->text(), QStringLiteral("Real"));
      QVERIFY(!panel->HasPendingEdits());
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, panel));
      QCOMPARE(show.presenter.messages(), told);
      QCOMPARE(Now(show, file), std::optional<QByteArray>(real));
      return;
    }
    if (appliedWhileRead) {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      told << QStringLiteral("The settings of button 1 of station 1 are still being read.");
      QCOMPARE(show.presenter.messages(), told);
      QCOMPARE(show.presenter.explanations(),
               QStringList{QStringLiteral("Applying replaces the file of button 1 of station 1 with the settings shown here.")});
    }
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QCOMPARE(Now(show, file), std::optional<QByteArray>(real));
    QCOMPARE(DefinitionNameField(panel)->text(), QStringLiteral("Foyer"));
    QVERIFY(panel->HasPendingEdits());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), told);
    QCOMPARE(Now(show, file), std::optional<QByteArray>(DefinitionFile(file, QStringLiteral("Foyer"), true)));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Button 1 of station 1 has no file when first read; another client then writes one, and the
  // read a visit makes of it is not answered in time. Named key by key, the button's Apply asks
  // before replacing a file it could not read, and a Cancel leaves that file as it is, the name
  // still typed. (The read not answered left the button noted as having no file: the Apply stored
  // the name with blank settings over the other client's file, asking nothing.)
  void definitionReadNotAnsweredIsNoMissingFile() {
    const QString file = QStringLiteral("stations/1/1.button");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseDefinition(panel, file));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseDefinition(panel, QStringLiteral("stations/1/2.button")));
    QVERIFY(Settled(show, panel));
    const QByteArray real = DefinitionFile(file, QStringLiteral("Real"));
    QVERIFY(WriteBeside(show, file, real));
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file, QStringLiteral("HOLDING")));
    QVERIFY(ChooseDefinition(panel, file));
    QVERIFY(ReplyHeldAtProxy(show.proxy, file));
    QVERIFY(TimeOut(show));
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Settled(show, panel));
    QVERIFY(Type(DefinitionNameField(panel), QStringLiteral("Foyer"), true));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("The settings of button 1 of station 1 could not be read.")});
    QCOMPARE(Now(show, file), std::optional<QByteArray>(real));
    QCOMPARE(DefinitionNameField(panel)->text(), QStringLiteral("Foyer"));
    QVERIFY(panel->HasPendingEdits());
  }

  // Button 1 of station 1 has no file when first read; chosen again, its read is held, another
  // client writes the file and the button is chosen once more, reading it again. The first read
  // answers that there is no file, the second brings the other client's: the button shows it,
  // and named key by key, its Apply stores the name over what that file holds. (The first answer
  // forgot both reads: the file was thrown away, the button still noted as having none, and the
  // Apply stored the name with blank settings over it, asking nothing.)
  void definitionFileBroughtByALaterReadIsTaken() {
    const QString file = QStringLiteral("stations/1/1.button");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseDefinition(panel, file));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseDefinition(panel, QStringLiteral("stations/1/2.button")));
    QVERIFY(Settled(show, panel));
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file, QStringLiteral("HOLDING")));
    QVERIFY(ChooseDefinition(panel, file));
    QVERIFY(ReplyHeldAtProxy(show.proxy, file));
    const QByteArray real = DefinitionFile(file, QStringLiteral("Real"), true);
    QVERIFY(WriteBeside(show, file, real));
    QVERIFY(ChooseDefinition(panel, QStringLiteral("stations/1/2.button")));
    QVERIFY(ChooseDefinition(panel, file));
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Settled(show, panel));
    QCOMPARE(DefinitionNameField(panel)->text(), QStringLiteral("Real"));
    QVERIFY(Type(DefinitionNameField(panel), QStringLiteral("Foyer"), true));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{});
    QCOMPARE(Now(show, file), std::optional<QByteArray>(DefinitionFile(file, QStringLiteral("Foyer"), true)));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Button 1 of station 1 has no file; its read is held as the button is chosen again and named
  // key by key, and the session ends on the controller while that read is on its way. Nobody can
  // answer: the typed name is stored, making the file. (The question over the read on its way was
  // answered Cancel unseen and the typed name only logged as lost.)
  void sessionEndStoresTypingOverADefinitionNotThere() {
    const QString file = QStringLiteral("stations/1/1.button");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseDefinition(panel, QStringLiteral("stations/1/2.button")));
    QVERIFY(Settled(show, panel));
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file, QStringLiteral("HOLDING")));
    QVERIFY(ChooseDefinition(panel, file));
    QVERIFY(ReplyHeldAtProxy(show.proxy, file));
    QVERIFY(Type(DefinitionNameField(panel), QStringLiteral("Foyer"), true));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Cancel;
    const QPointer<ShowEditorWindow> window(show.window);
    bool kept = false;
    window->KeepForSessionEnd(true, [&kept] { kept = true; });
    QVERIFY(show.Release());
    QTRY_VERIFY_WITH_TIMEOUT(kept, 30000);
    QCOMPARE(show.presenter.messages(), QStringList{});
    QCOMPARE(Now(show, file), std::optional<QByteArray>(DefinitionFile(file, QStringLiteral("Foyer"))));
    show.window = nullptr;
    delete window.data();
  }

  // Button 1 of station 1, read, named key by key while a visit's read is held: the file another
  // client wrote meanwhile holds what this program does not understand, so an Apply asks (it could
  // not be read). Agreed to as the button is left, its store refused, its edits are kept off the
  // screen; the file written again in a form it reads and the buttons listed again, the typing,
  // done on what was read before, goes over what is read now: an Apply stores the name typed with
  // the note the other client wrote, asking nothing. (The Apply stored nothing and said nothing:
  // the button shown again counted as holding no changes; and the read under its kept edits
  // marked it as read only after the typing, words untrue of a button read before it. Then every
  // field went over the file's: the other client's note was lost.)
  void definitionReadBeforeItsRereadFailedIsStoredOverTheNextRead() {
    const QString file = QStringLiteral("stations/1/1.button");
    Files files = HistoryFiles();
    files.append(GoButton(file));
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 1));
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(1);
    QVERIFY(Settled(show, panel));
    QCOMPARE(DefinitionNameField(panel)->text(), QStringLiteral("Go"));
    panel->SelectButtonWithID(2);
    QVERIFY(Settled(show, panel));
    QVERIFY(WriteBeside(show, file, QByteArrayLiteral("Go, as another program wrote it\n")));
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file, QStringLiteral("HOLDING")));
    panel->SelectButtonWithID(1);
    QVERIFY(ReplyHeldAtProxy(show.proxy, file));
    QVERIFY(Type(DefinitionNameField(panel), QStringLiteral("Foyer"), true));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("The settings of button 1 of station 1 could not be read.")});
    // Left, agreed to over the file not read, its store refused: its edits are kept off the screen.
    QVERIFY(RefuseStore(show, file));
    show.presenter.answer = Button::Action;
    panel->SelectButtonWithID(2);
    QTRY_VERIFY_WITH_TIMEOUT(show.presenter.messages().contains(kNotMade), 10000);
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(2);
    QVERIFY(Settled(show, panel));
    const QByteArray real = DefinitionFile(file, QStringLiteral("Real"), true);
    QVERIFY(WriteBeside(show, file, real));
    QVERIFY(AllowStore(show, file, real));
    panel->EnumerateButtonResources();
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(1);
    QVERIFY(Settled(show, panel));
    QCOMPARE(DefinitionNameField(panel)->text(), QStringLiteral("Foyer"));
    show.presenter.shown.clear();
    show.presenter.answer = Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    QCOMPARE(Now(show, file), std::optional<QByteArray>(DefinitionFile(file, QStringLiteral("Foyer"), true)));
  }

  // Button 1 of station 5's first page, its read refused, named key by key and left: its store
  // (agreed to over the file not read) refused, and button 2 chosen again, its edits are kept off
  // the screen. Another client then writes its file and the page lists its buttons again: the
  // read that listing makes is what the row goes back to, the name typed laid over it. The name
  // typed is shown again when the button is chosen, as an edit still to apply, and an Apply of
  // more typed on it stores it over what the file held, asking nothing: the file was read. (The
  // read was taken as the row's record: the name typed was lost, nothing told. Chosen again, the
  // kept edits counted as none until more was typed.)
  void keptEditsOnAButtonNotReadSurviveAListing() {
    const QString file = QStringLiteral("stations/5/p1/1.button");
    Files files = HistoryFiles();
    files.append(GoButton(file));
    files.append({QStringLiteral("stations/5/p1/2.button"),
                  StationsEditorTest::TriggerFile(2, TriggerResource::kButton, QStringLiteral("Stop"))});
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    const QString read = QStringLiteral("GET /sdcard/") + show.kShow + file;
    QVERIFY(show.proxy.Command(QStringLiteral("refuse ") + read, QStringLiteral("REFUSING")));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(1);
    QVERIFY(Settled(show, panel));
    QVERIFY(show.proxy.Command(QStringLiteral("allow ") + read, QStringLiteral("ALLOWED")));
    QVERIFY(Type(DefinitionNameField(panel), QStringLiteral("Foyer"), true));
    QVERIFY(RefuseStore(show, file));
    show.presenter.shown.clear();
    // Asked to replace a file not read, the user agrees: the store is refused.
    show.presenter.answer = Button::Action;
    panel->SelectButtonWithID(2);
    QTRY_VERIFY_WITH_TIMEOUT(show.presenter.messages().contains(kNotMade), 10000);
    QVERIFY(Settled(show, panel));
    panel->SelectButtonWithID(2);
    QVERIFY(Settled(show, panel));
    QCOMPARE(DefinitionNameField(panel)->text(), QStringLiteral("Stop"));
    const QByteArray real = DefinitionFile(file, QStringLiteral("Real"), true);
    QVERIFY(WriteBeside(show, file, real));
    QVERIFY(AllowStore(show, file, real));
    show.presenter.shown.clear();
    panel->EnumerateButtonResources();
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    panel->SelectButtonWithID(1);
    QVERIFY(Settled(show, panel));
    QCOMPARE(DefinitionNameField(panel)->text(), QStringLiteral("Foyer"));
    // Shown again, its kept edits are edits still to apply.
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(Type(DefinitionNameField(panel), QStringLiteral(" hall")));
    show.presenter.answer = Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{});
    QCOMPARE(Now(show, file), std::optional<QByteArray>(DefinitionFile(file, QStringLiteral("Foyer hall"), true)));
  }

  // Page 2 of station 5, its read refused, named key by key and left for page 1 as another client
  // writes its file (a name and a PIN): the store, agreed to over the file not read, is refused,
  // and the page's edits are kept off the screen. Visited while page 1's settings stay shown, it
  // is read. Its settings shown again, it shows the name typed over what was read, the PIN the
  // file holds, and an Apply stores both, asking nothing. (The read went under the kept edits as
  // a whole: the blank PIN went over the file's, stored unasked.)
  void keptEditsOnAPageNotReadSurviveItsRead() {
    const QString file = QStringLiteral("stations/5/p2/0.page");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    const QString read = QStringLiteral("GET /sdcard/") + show.kShow + file;
    QVERIFY(show.proxy.Command(QStringLiteral("refuse ") + read, QStringLiteral("REFUSING")));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(ChooseMenu(panel, false, 5));
    QVERIFY(Settled(show, panel));
    QVERIFY(ChooseMenu(panel, true, 2));
    QVERIFY(Settled(show, panel));
    StationsEditorTest::Show::Choose(panel, QStringLiteral("Page Settings"));
    QVERIFY(panel->pagePanel);
    QVERIFY(show.proxy.Command(QStringLiteral("allow ") + read, QStringLiteral("ALLOWED")));
    QVERIFY(Type(NameField(panel, true), QStringLiteral("Foyer"), true));
    PageResource real;
    real.resID = 2;
    real.name = QStringLiteral("Real");
    real.pin = QStringLiteral("2468");
    QVERIFY(WriteBeside(show, file, real.StringValue()));
    QVERIFY(RefuseStore(show, file));
    QVERIFY(show.Hold());
    show.presenter.shown.clear();
    show.presenter.answer = Button::Action;
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(TimeOut(show));
    QTRY_VERIFY_WITH_TIMEOUT(!show.presenter.shown.isEmpty(), 10000);
    // Told, still on page 2: the user goes to page 1 while the page's read again is held.
    QVERIFY(ChooseMenu(panel, true, 1));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, panel));
    QCOMPARE(panel->mCurrentPageID(), 1);
    QCOMPARE(StoredName(Now(show, file), true), QStringLiteral("Real"));
    QVERIFY(AllowStore(show, file, real.StringValue()));
    show.presenter.shown.clear();
    QVERIFY(ChooseMenu(panel, true, 2));
    QVERIFY(Settled(show, panel));
    StationsEditorTest::Show::Choose(panel, QStringLiteral("Page Settings"));
    QVERIFY(panel->pagePanel);
    QCOMPARE(NameField(panel, true)->text(), QStringLiteral("Foyer"));
    QVERIFY(panel->pagePanel->PINCheckBox()->isChecked());
    QVERIFY(panel->HasPendingEdits());
    show.presenter.answer = Button::Cancel;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'|')));
    real.name = QStringLiteral("Foyer");
    QCOMPARE(Now(show, file), std::optional<QByteArray>(real.StringValue()));
  }

  // Ctrl+W pressed in the progress window of a new station's creation, the creation then answered
  // done, refused or not answered in time: the editor window closes its usual way, once the
  // creation has ended: gone when it went through, kept with the edits and the refusal told when
  // not. (The key was once lost in the progress window, nothing closed and nothing said.)
  void closeKeyWhileAStationIsCreated_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("answer");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      for (const char* answer : {"done", "refused", "not answered in time"}) {
        if (offline && answer == QLatin1String("not answered in time")) continue;
        QTest::addRow("%s, %s", where, answer) << offline << QString::fromLatin1(answer);
      }
    }
  }
  void closeKeyWhileAStationIsCreated() {
    QFETCH(bool, offline);
    QFETCH(QString, answer);
    const QString file = QStringLiteral("stations/6/station.cfg");
    const bool done = answer == QLatin1String("done");
    const bool refused = answer == QLatin1String("refused");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    StationsEditorPanel* panel = OpenPage(show);
    QVERIFY(panel);
    QVERIFY(NewStationTyped(show, panel, QStringLiteral("Front"), false));
    if (refused) QVERIFY(RefuseStore(show, file));
    QVERIFY(show.Hold());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    const QPointer<FileQueueProgressWindow> progress = panel->findChild<FileQueueProgressWindow*>();
    QVERIFY(progress && progress->isVisible());
    if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("MKCOL")));
    QSignalSpy cancelled(show.window.data(), &ShowEditorWindow::CloseCancelled);
    QApplication::setActiveWindow(progress);
    QTest::keyClick(progress, Qt::Key_W, Qt::ControlModifier);
    // The close has begun: it waits for the creation's end.
    QVERIFY(show.window->closing());
    if (answer == QLatin1String("not answered in time")) QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(EventLoopWait::Until([&] { return !show.window || !cancelled.isEmpty(); }, 15000));
    if (done) {
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
      QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
      QCOMPARE(StoredName(Kept(show, file), false), QStringLiteral("Front"));
      return;
    }
    QVERIFY(show.window);
    QCOMPARE(show.presenter.messages().value(0),
             refused ? kNotMade : QStringLiteral("The change to the stations may not have been made."));
    QVERIFY(Settled(show, panel));
    QCOMPARE(panel->mNewResource, 6);
    QVERIFY(panel->HasPendingEdits());
  }
};

}  // namespace StationHistories

using StationHistories::StationHistoriesTest;
VS_TEST(StationHistoriesTest)
#include "StationHistories_test.moc"
