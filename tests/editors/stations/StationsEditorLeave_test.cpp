// The station editor and its layout page under the window's leave (another section, Close, Quit,
// Save) through the real window: every sequence of file steps, and every save of the layout page,
// is a store the window waits for; a store the controller refuses is told once, by the window,
// the leave does not happen and the edits stay on the page; one answered late lets the leave go
// on when the answer comes.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <signal.h>

#include "EventLoopWait.h"
#include "HeldReply.h"
#include "PagePropertiesPanel.h"
#include "PageResource.h"
#include "StationPropertiesPanel.h"
#include "StationsEditorTestSupport.h"
#include "TestRegistry.h"
#include "TriggerPropertiesPanel.h"
#include "VestroProjectArchiver.h"
#include "WebLibAnswerTimer.h"
#include "WebLibViewer.h"
#include "WebPageScript.h"
#include "base/RecordNumberField.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "lists/VSPageMenu.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceMenu.h"

using namespace StationsEditorTest;

namespace {
using Reason = ShowEditorWindow::LeaveReason;

QList<std::pair<QString, QByteArray>> LeaveStations() {
  return {{"stations/0/station.cfg", StationFile(0, "Desk", "Selvane", 1, 2, 1)},
          {"stations/0/1.button", TriggerFile(1, TriggerResource::kButton, "House")},
          {"stations/0/2.button", TriggerFile(2, TriggerResource::kButton, "Stage")},
          {"stations/0/1.contact", TriggerFile(1, TriggerResource::kContact, "Door")},
          {"stations/0/html/", {}},
          {"stations/3/station.cfg", StationFile(3, "Lobby", "Selvane", 1, 1)},
          {"stations/3/1.button", TriggerFile(1, TriggerResource::kButton, "Walk-in")},
          {"stations/3/html/", {}}};
}

// Types a new name for the contact, as the user does, and leaves the field.
void LeaveRenameContact(StationsEditorPanel* panel, const QString& name) {
  Show::Choose(panel, "Contact 1: Door");
  QVERIFY(panel->triggerPanel);
  SuperTextField* field = panel->triggerPanel->NameField();
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, name);
  QTest::keyClick(field, Qt::Key_Tab);
  QVERIFY(panel->touched());
}

// The name in a stored definition file; empty when it is not there.
QString LeaveStoredName(const QByteArray& file) {
  const auto trigger = Decoded(file, std::make_shared<TriggerResource>(0));
  return trigger ? trigger->name : QString();
}

// Starts the leave: another section, the window's close or the quit's.
void LeaveBegin(ShowEditorWindow* window, Reason reason) {
  if (reason == Reason::Section)
    window->SelectItemByName(QStringLiteral("Cues"), QStringLiteral("RESOURCES"));
  else
    window->CloseWindow(reason);
}

// The leave went on: the window is gone, or shows another section.
bool LeaveHappened(const QPointer<ShowEditorWindow>& window, StationsEditorPanel* panel) {
  return !window || (!window->leavingSection() && window->currentPanel() != panel);
}

// What the window adds to its refusal about the leave.
QString LeaveConsequence(Reason reason) {
  switch (reason) {
    case Reason::Quit:
      return QStringLiteral("Vestro Studio did not quit, and this window stays open.");
    case Reason::Close:
      return QStringLiteral("The window stays open.");
    case Reason::Save:
      return QStringLiteral("The project was not saved.");
    case Reason::Section:
      break;
  }
  return QString();
}

// Stations 0 and 3 of two pages each, their buttons on page 1: every way off a record reaches
// another record here.
QList<std::pair<QString, QByteArray>> NumberStations() {
  return {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
          {"stations/0/p1/0.page", PageFile(1, "Main")},
          {"stations/0/p2/0.page", PageFile(2, "Lights")},
          {"stations/0/p1/1.button", TriggerFile(1, TriggerResource::kButton, "Go")},
          {"stations/0/p1/2.button", TriggerFile(2, TriggerResource::kButton, "Stop")},
          {"stations/0/html/", {}},
          {"stations/3/station.cfg", StationFile(3, "Lobby", "Tarbel", 4, -1, 0, 0, 0, true)},
          {"stations/3/p1/0.page", PageFile(1, "Entry")},
          {"stations/3/p2/0.page", PageFile(2, "Exit")},
          {"stations/3/p1/1.button", TriggerFile(1, TriggerResource::kButton, "Walk-in")},
          {"stations/3/html/", {}}};
}

// The ways off the record shown, as the user takes them.
const QStringList kLeaveWays = {"another row", "another station", "another page", "New Page",
                                "New Station", "Close",          "Quit",         "another section"};

// Takes the way off the record shown; `row` names the row of the list that "another row" chooses.
void LeaveBy(ShowEditorWindow* window, StationsEditorPanel* panel, const QString& way, const QString& row) {
  if (way == QLatin1String("another row")) {
    VSResourceListBox* list = panel->NavigationList();
    const qint64 other = list->FindRowByName(row, 0);
    QVERIFY2(other >= 0, qPrintable(row));
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(int(other), 0)).center());
  } else if (way == QLatin1String("another station") || way == QLatin1String("another page")) {
    VSResourceMenu* menu = way == QLatin1String("another station") ? static_cast<VSResourceMenu*>(panel->StationMenu())
                                                                   : static_cast<VSResourceMenu*>(panel->PageMenu());
    const qint64 shown = menu->itemIndex();
    qint64 other = -1;
    for (qint64 at = 0; at < menu->MenuRowCount() && other < 0; ++at)
      if (const VSResourceListRowDataPtr rd = menu->rowData(at); rd && rd->resID() != shown) other = at;
    QVERIFY(other >= 0);
    menu->setFocus();
    menu->setCurrentIndex(int(other + menu->rowOffset()));
  } else if (way == QLatin1String("New Page")) {
    QTest::mouseClick(panel->PageAddButton(), Qt::LeftButton);
  } else if (way == QLatin1String("New Station")) {
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
  } else if (way == QLatin1String("Close")) {
    window->CloseWindow(Reason::Close);
  } else if (way == QLatin1String("Quit")) {
    window->CloseWindow(Reason::Quit);
  } else {
    LeaveBegin(window, Reason::Section);
  }
}

// Presses the layout page's "Add Label" tool.
const QString kLeaveAddLabel =
    QStringLiteral("[...document.querySelectorAll('button.tool')].find(b => b.textContent === 'Add Label').click()");

// Shows station 3's layout and adds a label to it, as the user does: the page is touched. The
// layout's viewer, or none when a step did not come.
WebLibViewer* LayoutOfStationThreeTouched(StationsEditorPanel* panel) {
  panel->StationMenu()->setFocus();
  panel->StationMenu()->setCurrentIndex(int(panel->StationMenu()->RowWithID(3) + panel->StationMenu()->rowOffset()));
  if (!StationsEditorTest::Show::Settled(panel)) return nullptr;
  StationsEditorTest::Show::Choose(panel, "Layout");
  WebLibViewer* viewer = panel->LayoutEditor()->StationView();
  if (!EventLoopWait::Until([&] { return !viewer->isHidden(); }, 20000)) return nullptr;
  if (!WebPageScript::WaitFor(*viewer->page(), "(document.querySelector('.selection-info') || {}).textContent"
                                               "?.startsWith('Station 3')"))
    return nullptr;
  WebPageScript::Evaluate(*viewer->page(), kLeaveAddLabel);
  return EventLoopWait::Until([&] { return panel->touched(); }, 20000) ? viewer : nullptr;
}
}  // namespace

class StationsEditorLeaveTest : public QObject {
  Q_OBJECT

 private slots:
  void storesBeforeALeave_data() {
    QTest::addColumn<QString>("edit");  // "contact": a name typed; "station": a new station
    QTest::addColumn<bool>("refused");  // the controller refuses the edit's first store
    QTest::addColumn<bool>("held");     // the controller's answers are held until the leave waits
    QTest::addColumn<bool>("applied");  // Apply is pressed before the leave
    QTest::addColumn<int>("reason");
    QTest::newRow("contact, close") << "contact" << false << false << false << int(Reason::Close);
    QTest::newRow("contact, another section") << "contact" << false << false << false << int(Reason::Section);
    QTest::newRow("contact refused, close") << "contact" << true << false << false << int(Reason::Close);
    QTest::newRow("contact refused, quit") << "contact" << true << false << false << int(Reason::Quit);
    QTest::newRow("contact refused, another section") << "contact" << true << false << false << int(Reason::Section);
    QTest::newRow("contact answered late, close") << "contact" << false << true << false << int(Reason::Close);
    QTest::newRow("contact answered late, quit") << "contact" << false << true << false << int(Reason::Quit);
    QTest::newRow("applied, close before the answer") << "contact" << false << true << true << int(Reason::Close);
    QTest::newRow("applied and refused, close before the answer")
        << "contact" << true << true << true << int(Reason::Close);
    QTest::newRow("new station, close") << "station" << false << false << false << int(Reason::Close);
    QTest::newRow("new station answered late, another section")
        << "station" << false << true << false << int(Reason::Section);
    QTest::newRow("new station refused, close") << "station" << true << false << false << int(Reason::Close);
  }
  void storesBeforeALeave() {
    QFETCH(QString, edit);
    QFETCH(bool, refused);
    QFETCH(bool, held);
    QFETCH(bool, applied);
    QFETCH(int, reason);
    const auto leave = Reason(reason);
    const bool station = edit == QLatin1String("station");
    const QString stored = station ? QStringLiteral("stations/4/station.cfg") : QStringLiteral("stations/0/1.contact");
    Show show;
    show.replyDelay = held ? 1 : 0;
    QList<std::pair<QByteArray, QString>> refusals;
    if (refused) refusals.append({QByteArrayLiteral("PUT"), stored});
    STATIONS_OPEN(show, panel, LeaveStations(), refusals);
    if (station) {
      QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
      QCOMPARE(panel->mNewResource, 4);
    } else {
      LeaveRenameContact(panel, QStringLiteral("Fire door"));
    }
    if (held) QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    if (applied) QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    const QPointer<ShowEditorWindow> window(show.window);
    QSignalSpy cancelled(show.window, &ShowEditorWindow::CloseCancelled);
    LeaveBegin(show.window, leave);
    if (held) {
      // Nothing is answered: the leave waits, with nothing said and nothing asked twice.
      QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("/stations/")));
      QVERIFY(EventLoopWait::PostedHandled());
      QVERIFY(window);
      QCOMPARE(show.window->currentPanel(), panel);
      QVERIFY(show.window->storesPending());
      QVERIFY(show.presenter.shown.isEmpty());
      QVERIFY(!panel->HasPendingEdits());
      QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    }
    if (!refused) {
      QTRY_VERIFY_WITH_TIMEOUT(LeaveHappened(window, panel), 10000);
      if (!window) show.window = nullptr;
      QVERIFY(show.presenter.shown.isEmpty());
      if (station)
        QCOMPARE(Decoded(show.File(stored), std::make_shared<StationResource>())->name(),
                 QStringLiteral("Untitled Station"));
      else
        QCOMPARE(LeaveStoredName(show.File(stored)), QStringLiteral("Fire door"));
      return;
    }
    // Told once, by the window, with the step that failed and what became of the leave.
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 1, 10000);
    const MessageDialog told = show.presenter.shown.at(0);
    QCOMPARE(told.message, QStringLiteral("The change to the stations could not be made."));
    QVERIFY2(told.explanation.contains(QStringLiteral("\"Store ") + stored + QStringLiteral("\" failed.")),
             qPrintable(told.explanation));
    QVERIFY2(told.explanation.contains(QStringLiteral("The changes are kept on the page; apply them again.")),
             qPrintable(told.explanation));
    QVERIFY2(told.explanation.endsWith(LeaveConsequence(leave)), qPrintable(told.explanation));
    QVERIFY(window && show.window->isVisible());
    QCOMPARE(show.window->currentPanel(), panel);
    QCOMPARE(cancelled.size(), leave == Reason::Section ? 0 : 1);
    QVERIFY(!show.window->storesPending());
    // The edits are there to be applied again.
    QVERIFY(panel->touched());
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(panel->ApplyButton()->isEnabled());
    if (station) {
      QCOMPARE(panel->mNewResource, 4);
      QCOMPARE(panel->mCurrentStationID(), 4);
    } else {
      QVERIFY(panel->triggerPanel);
      QCOMPARE(panel->triggerPanel->NameField()->mText(), QStringLiteral("Fire door"));
      QCOMPARE(LeaveStoredName(show.File(stored)), QStringLiteral("Door"));
    }
    // Nothing more is said about it, once the window has nothing left under way.
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.shown.size(), 1);
    // Reverted, the window has nothing left to store when the test ends.
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->HasPendingEdits());
  }

  // A button renumbered onto another button's number moves into that row; a close before the
  // controller has answered waits for the store (the row the page shows is the one it went to)
  // and then goes on, with nothing said after the question.
  void renumberedButtonThenClose() {
    Show show;
    show.replyDelay = 1;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Custom", 4, -1)},
                   {"stations/0/1.button", TriggerFile(1, TriggerResource::kButton, "Go")},
                   {"stations/0/2.button", TriggerFile(2, TriggerResource::kButton, "Stop")}});
    QTRY_VERIFY(Show::Rows(panel).contains("Button 2: Stop"));
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Button 1: Go");
    QVERIFY(Show::TypeButtonNumber(panel, QStringLiteral("2")));
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    // The user agrees to the button taking the other's place.
    QCOMPARE(show.presenter.shown.size(), 1);
    QVERIFY(!panel->HasPendingEdits());
    const QPointer<ShowEditorWindow> window(show.window);
    show.window->CloseWindow();
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("stations/0/2.button")));
    QVERIFY(EventLoopWait::PostedHandled());
    QVERIFY(window);
    QCOMPARE(show.presenter.shown.size(), 1);
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
    show.window = nullptr;
    QCOMPARE(show.presenter.shown.size(), 1);
    QCOMPARE(LeaveStoredName(show.File("stations/0/2.button")), QStringLiteral("Go"));
  }

  void renumberRefusedKeepsTheOldNumber_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("refused");
    QTest::newRow("store under the new number") << QByteArray("PUT") << "stations/0/5.button";
    QTest::newRow("deletion of the old file") << QByteArray("DELETE") << "stations/0/1.button";
  }

  // A button given a new number takes it only once its store under it and the old file's deletion
  // went through: either refused, the button stays under its old number with the number typed
  // kept, as pending, held by the window as well.
  void renumberRefusedKeepsTheOldNumber() {
    QFETCH(QByteArray, method);
    QFETCH(QString, refused);
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Custom", 4, -1)},
                   {"stations/0/1.button", TriggerFile(1, TriggerResource::kButton, "Go")},
                   {"stations/0/2.button", TriggerFile(2, TriggerResource::kButton, "Stop")}},
                  {{method, refused}});
    QTRY_VERIFY(Show::Rows(panel).contains("Button 2: Stop"));
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Button 1: Go");
    QVERIFY(Show::TypeButtonNumber(panel, QStringLiteral("5")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 1, 10000);
    QVERIFY(show.presenter.explanations().at(0).contains(QStringLiteral("The changes are kept on the page")));
    QVERIFY(Show::Settled(panel));
    // The row names the number typed, as a row with an unapplied number does; it and its button
    // are still number 1.
    VSResourceListBox* list = panel->NavigationList();
    const VSResourceListRowDataPtr rd = list->rowData(list->selectedRow());
    QVERIFY(rd && rd->res());
    QCOMPARE(list->CellText(list->selectedRow(), 0), QStringLiteral("Button 5: Go"));
    QCOMPARE(rd->resID(), 1);
    QCOMPARE(rd->res()->resID, 1);
    QCOMPARE(rd->res()->newResID, 5);
    QCOMPARE(Show::Rows(panel).count(QStringLiteral("Button 5: Go")), 1);
    QVERIFY(show.Exists("stations/0/1.button"));
    QVERIFY(panel->triggerPanel);
    QCOMPARE(panel->triggerPanel->trigger(), rd->res());
    QCOMPARE(panel->triggerPanel->NumberField()->text(), QStringLiteral("5"));
    QVERIFY(panel->touched());
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(show.window->keptStores().size(), 1);

    // Reverted, the button is what the controller holds under its old number, and nothing is held.
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(panel->triggerPanel->NumberField()->text(), QStringLiteral("1"));
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(show.window->keptStores().isEmpty());
    QCOMPARE(show.presenter.shown.size(), 1);
  }

  // A button's number typed key by key onto another button's, and the button left by any way:
  // the question whether to replace that button, answered Cancel, keeps the number as typed and
  // the leave does not happen; nothing is stored. Change stores it afterwards.
  void replaceDeclinedOnLeaveKeepsTheNumber_data() {
    QTest::addColumn<QString>("way");
    for (const QString& way : kLeaveWays) QTest::newRow(qPrintable(way)) << way;
  }
  void replaceDeclinedOnLeaveKeepsTheNumber() {
    QFETCH(QString, way);
    Show show;
    const QByteArray go = TriggerFile(1, TriggerResource::kButton, "Go");
    const QByteArray stop = TriggerFile(2, TriggerResource::kButton, "Stop");
    STATIONS_OPEN(show, panel, NumberStations());
    QTRY_VERIFY(Show::Rows(panel).contains("Button 2: Stop"));
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Button 1: Go");
    QVERIFY(Show::TypeButtonNumber(panel, QStringLiteral("2")));
    QVERIFY(panel->HasPendingEdits());
    VSResourceListBox* list = panel->NavigationList();
    const qint64 shown = list->selectedRow();
    show.presenter.answer = DialogPresenter::Button::Cancel;
    const QPointer<ShowEditorWindow> window(show.window);
    LeaveBy(show.window, panel, way, QStringLiteral("Station Settings"));
    QVERIFY(EventLoopWait::PostedHandled());
    if (!window) show.window = nullptr;
    QVERIFY(window);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("Are you sure you want to change the number of Button 1 to Button 2 which "
                                        "will overwrite the existing Button 2?")});
    QCOMPARE(show.window->currentPanel(), panel);
    QCOMPARE(list->selectedRow(), shown);
    QVERIFY(panel->triggerPanel);
    QCOMPARE(panel->triggerPanel->NumberField()->text(), QStringLiteral("2"));
    QCOMPARE(panel->triggerPanel->trigger()->newResID, 2);
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->mCurrentStationID(), 0);
    QCOMPARE(panel->mCurrentPageID(), 1);
    QCOMPARE(panel->StationMenu()->MenuRowCount(), 2);
    QCOMPARE(panel->PageMenu()->PageCount(), 2);
    QCOMPARE(show.File("stations/0/p1/1.button"), go);
    QCOMPARE(show.File("stations/0/p1/2.button"), stop);

    // Applied and answered Replace, the button takes the other's number.
    show.presenter.shown.clear();
    show.presenter.answer = DialogPresenter::Button::Action;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.shown.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!show.Exists("stations/0/p1/1.button"), 10000);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(LeaveStoredName(show.File("stations/0/p1/2.button")), QStringLiteral("Go"));
    QVERIFY(!panel->HasPendingEdits());
  }

  // A station's or page's number typed key by key that the editor refuses (another's, or none),
  // and the record left by any way: the refusal is told once, the leave does not happen and the
  // number stays as typed; nothing moves. Reverted, the record is as stored.
  void refusedNumberOnLeaveKeepsIt_data() {
    QTest::addColumn<QString>("record");  // "station" or "page": whose number is typed
    QTest::addColumn<QString>("typed");   // the keys typed ("" clears the field)
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("way");
    const QString stationTaken = QStringLiteral("Station 0 already exists.");
    const QString pageTaken =
        QStringLiteral("Page 1 already exists. Please choose a different page number from 1 to 999.");
    const QString pageInvalid = QStringLiteral("That page number is invalid. Please use a page number from 1 to 999.");
    for (const QString& way : kLeaveWays) {
      QTest::addRow("station taken, %s", qPrintable(way)) << "station" << "0" << stationTaken << way;
      QTest::addRow("page taken, %s", qPrintable(way)) << "page" << "1" << pageTaken << way;
    }
    for (const char* way : {"another row", "Close"})
      QTest::addRow("page cleared, %s", way) << "page" << "" << pageInvalid << QString::fromLatin1(way);
    // An emptied station number stands for 0, the built-in station's.
    for (const char* way : {"another station", "another section", "Close"})
      QTest::addRow("station cleared, %s", way) << "station" << "" << stationTaken << QString::fromLatin1(way);
  }
  void refusedNumberOnLeaveKeepsIt() {
    QFETCH(QString, record);
    QFETCH(QString, typed);
    QFETCH(QString, told);
    QFETCH(QString, way);
    const bool page = record == QLatin1String("page");
    Show show;
    STATIONS_OPEN(show, panel, NumberStations());
    QTRY_COMPARE(panel->PageMenu()->PageCount(), 2);
    QVERIFY(Show::Settled(panel));
    if (!page) {
      panel->StationMenu()->setFocus();
      panel->StationMenu()->setCurrentIndex(int(panel->StationMenu()->RowWithID(3) + panel->StationMenu()->rowOffset()));
      QCOMPARE(panel->mCurrentStationID(), 3);
      QVERIFY(Show::Settled(panel));
    } else {
      panel->PageMenu()->setFocus();
      panel->PageMenu()->setCurrentIndex(int(panel->PageMenu()->RowWithID(2) + panel->PageMenu()->rowOffset()));
      QCOMPARE(panel->mCurrentPageID(), 2);
      QVERIFY(Show::Settled(panel));
    }
    Show::Choose(panel, page ? "Page Settings" : "Station Settings");
    SuperTextField* field = page ? (panel->pagePanel ? panel->pagePanel->NumberField() : nullptr)
                                 : (panel->stationPanel ? panel->stationPanel->NumberField() : nullptr);
    QVERIFY(field);
    field->setFocus();
    field->selectAll();
    if (typed.isEmpty())
      QTest::keyClick(field, Qt::Key_Backspace);
    else
      QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    const qint64 wanted = typed.toLongLong();
    const VSResourceListRowDataPtr rd =
        page ? panel->PageMenu()->SelectedRowData() : panel->StationMenu()->SelectedRowData();
    QVERIFY(rd && rd->res());
    QCOMPARE(rd->res()->newResID, wanted);
    QVERIFY(panel->HasPendingEdits());
    const QByteArray pageFile = show.File("stations/0/p2/0.page");
    const QByteArray stationFile = show.File("stations/3/station.cfg");
    const QPointer<ShowEditorWindow> window(show.window);
    LeaveBy(show.window, panel, way, page ? QStringLiteral("Station Settings") : QStringLiteral("Page Settings"));
    QVERIFY(EventLoopWait::PostedHandled());
    if (!window) show.window = nullptr;
    QVERIFY(window);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.messages(), QStringList{told});
    QCOMPARE(show.window->currentPanel(), panel);
    QCOMPARE(panel->mCurrentStationID(), page ? 0 : 3);
    QCOMPARE(panel->mCurrentPageID(), page ? 2 : 1);
    QVERIFY(page ? bool(panel->pagePanel) : bool(panel->stationPanel));
    QCOMPARE(field->text(), QString::number(wanted));
    QCOMPARE(rd->res()->resID, page ? 2 : 3);
    QCOMPARE(rd->res()->newResID, wanted);
    QVERIFY(panel->touched());
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->StationMenu()->MenuRowCount(), 2);
    QCOMPARE(panel->PageMenu()->PageCount(), 2);
    QCOMPARE(panel->changesUnderWay(), 0);
    QCOMPARE(show.File("stations/0/p2/0.page"), pageFile);
    QCOMPARE(show.File("stations/3/station.cfg"), stationFile);
    QCOMPARE(show.File("stations/3/p1/0.page"), PageFile(1, "Entry"));

    QVERIFY(panel->RevertButton()->isEnabled());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(rd->res()->newResID, -1);
    QCOMPARE(field->text(), page ? QStringLiteral("2") : QStringLiteral("3"));
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(show.presenter.shown.size(), 1);
  }

  // A definition whose store is refused after the user went on to another row is shown again,
  // its edits kept and touched, behind the window's one message.
  void refusedAfterGoingOnShowsTheEditAgain() {
    Show show;
    STATIONS_OPEN(show, panel, LeaveStations(), {{"PUT", "stations/0/1.contact"}});
    LeaveRenameContact(panel, QStringLiteral("Fire door"));
    Show::Choose(panel, "Button 1: House");
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 1, 10000);
    QVERIFY(show.presenter.explanations().at(0).contains(QStringLiteral("The changes are kept on the page")));
    QVERIFY(panel->triggerPanel);
    QCOMPARE(panel->NavigationList()->CellText(panel->NavigationList()->selectedRow(), 0),
             QStringLiteral("Contact 1: Fire door"));
    QCOMPARE(panel->triggerPanel->NameField()->mText(), QStringLiteral("Fire door"));
    QVERIFY(panel->touched());
    QVERIFY(panel->HasPendingEdits());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(show.presenter.shown.size(), 1);
  }

  // A definition whose store is refused after the user went on to another row and typed there:
  // its edits stay in its row, held by the window, which says they are kept; Close stores the row
  // typed on, asks about the kept one and, shown, the page shows it with its edits again.
  void refusedAfterTypingOnAnotherRowStaysHeld() {
    Show show;
    show.replyDelay = 1;
    STATIONS_OPEN(show, panel, LeaveStations(), {{"PUT", "stations/0/1.contact"}});
    LeaveRenameContact(panel, QStringLiteral("Fire door"));
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    Show::Choose(panel, "Button 1: House");
    QVERIFY(panel->triggerPanel);
    SuperTextField* name = panel->triggerPanel->NameField();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Lights"));
    QVERIFY(panel->touched());
    QVERIFY(show.window->storesPending());
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 1, 10000);
    QVERIFY2(show.presenter.explanations().at(0).contains(QStringLiteral("The changes are kept on the page")),
             qPrintable(show.presenter.explanations().at(0)));
    // The row typed on stays shown as typed.
    QCOMPARE(name->mText(), QStringLiteral("Lights"));
    QCOMPARE(show.window->keptStores(), QStringList{QStringLiteral("The change to the stations could not be made.")});
    // Asked to show the kept row meanwhile, the page says why it does not, and nothing moves.
    show.presenter.shown.clear();
    panel->ShowKept(QStringLiteral("stations/0/1.contact"));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The kept changes could not be shown.")});
    QVERIFY2(show.presenter.explanations().at(0).contains(QStringLiteral("Apply or revert them, then try again.")),
             qPrintable(show.presenter.explanations().at(0)));
    QCOMPARE(panel->NavigationList()->CellText(panel->NavigationList()->selectedRow(), 0),
             QStringLiteral("Button 1: Lights"));
    QCOMPARE(name->mText(), QStringLiteral("Lights"));
    QVERIFY(panel->touched());

    show.presenter.shown.clear();
    show.presenter.answer = DialogPresenter::Button::Action;
    QSignalSpy cancelled(show.window, &ShowEditorWindow::CloseCancelled);
    show.window->CloseWindow();
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.size(), 1, 10000);
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The change to the stations could not be made.")});
    QCOMPARE(LeaveStoredName(show.File("stations/0/1.button")), QStringLiteral("Lights"));
    QCOMPARE(show.window->currentPanel(), panel);
    QTRY_VERIFY(panel->triggerPanel && panel->triggerPanel->NameField()->mText() == QLatin1String("Fire door"));
    QVERIFY(panel->touched());
    QCOMPARE(LeaveStoredName(show.File("stations/0/1.contact")), QStringLiteral("Door"));
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(show.window->keptStores().isEmpty());
  }

  // A station whose store is refused after the user went on to a button and typed there: its edits
  // stay in its row, held by the window, which says they are kept; Close stores the button, asks
  // about the station and, shown, the page shows the station with its edits; Apply sends them again.
  void refusedStationAfterTypingOnAnotherRowStaysHeld() {
    Show show;
    show.replyDelay = 1;
    STATIONS_OPEN(show, panel, LeaveStations(), {{"PUT", "stations/0/station.cfg"}});
    Show::Choose(panel, "Station Settings");
    QVERIFY(panel->stationPanel);
    SuperTextField* stationName = panel->stationPanel->NameField();
    stationName->setFocus();
    stationName->selectAll();
    QTest::keyClicks(stationName, QStringLiteral("Front desk"));
    QTest::keyClick(stationName, Qt::Key_Tab);
    QVERIFY(panel->touched());
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    Show::Choose(panel, "Button 1: House");
    QVERIFY(panel->triggerPanel);
    SuperTextField* name = panel->triggerPanel->NameField();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Lights"));
    QVERIFY(panel->touched());
    QVERIFY(show.window->storesPending());
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 1, 10000);
    QVERIFY2(show.presenter.explanations().at(0).contains(QStringLiteral("The changes are kept on the page")),
             qPrintable(show.presenter.explanations().at(0)));
    QCOMPARE(name->mText(), QStringLiteral("Lights"));
    QCOMPARE(show.window->keptStores(), QStringList{QStringLiteral("The change to the stations could not be made.")});

    show.presenter.shown.clear();
    show.presenter.answer = DialogPresenter::Button::Action;
    QSignalSpy cancelled(show.window, &ShowEditorWindow::CloseCancelled);
    show.window->CloseWindow();
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.size(), 1, 10000);
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The change to the stations could not be made.")});
    QCOMPARE(LeaveStoredName(show.File("stations/0/1.button")), QStringLiteral("Lights"));
    QCOMPARE(show.window->currentPanel(), panel);
    QTRY_VERIFY(panel->stationPanel && panel->stationPanel->NameField()->mText() == QLatin1String("Front desk"));
    QCOMPARE(panel->mCurrentStationID(), 0);
    QVERIFY(panel->touched());
    QCOMPARE(Decoded(show.File("stations/0/station.cfg"), std::make_shared<StationResource>())->name(),
             QStringLiteral("Desk"));

    // Applied again, the kept edits go out once more (and are refused once more, still kept).
    show.presenter.shown.clear();
    const qsizetype logged = show.apache.AccessLog().size();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 1, 10000);
    QVERIFY(EditorTest::WaitIdle(show.window));
    qsizetype stores = 0;
    for (const QByteArray& line : show.apache.AccessLog().mid(logged))
      if (line.contains(" PUT ") && line.endsWith("stations/0/station.cfg")) ++stores;
    QCOMPARE(stores, 1);
    QVERIFY2(show.presenter.explanations().at(0).contains(QStringLiteral("The changes are kept on the page")),
             qPrintable(show.presenter.explanations().at(0)));
    QCOMPARE(panel->stationPanel->NameField()->mText(), QStringLiteral("Front desk"));
    QCOMPARE(show.window->keptStores().size(), 1);
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(show.window->keptStores().isEmpty());
  }

  // A station's store and a later store of its page's settings go out in the order applied, the
  // page's once the station's has been answered, also while that answer is held.
  void stationThenPageStoredInOrder() {
    Show show;
    show.replyDelay = 1;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                   {"stations/0/p1/0.page", PageFile(1, "Main")}});
    QTRY_COMPARE(panel->PageMenu()->PageCount(), 1);
    QVERIFY(Show::Settled(panel));
    Show::Choose(panel, "Station Settings");
    QVERIFY(panel->stationPanel);
    SuperTextField* stationName = panel->stationPanel->NameField();
    stationName->setFocus();
    stationName->selectAll();
    QTest::keyClicks(stationName, QStringLiteral("Wall east"));
    QTest::keyClick(stationName, Qt::Key_Tab);
    const qsizetype logged = show.apache.AccessLog().size();
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    Show::Choose(panel, "Page Settings");
    QVERIFY(panel->pagePanel);
    SuperTextField* pageName = panel->pagePanel->NameField();
    pageName->setFocus();
    pageName->selectAll();
    QTest::keyClicks(pageName, QStringLiteral("Front"));
    QTest::keyClick(pageName, Qt::Key_Tab);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->busy() && !show.window->storesPending(), 10000);
    QVERIFY(show.presenter.shown.isEmpty());
    QCOMPARE(Decoded(show.File("stations/0/station.cfg"), std::make_shared<StationResource>())->name(),
             QStringLiteral("Wall east"));
    QCOMPARE(Decoded(show.File("stations/0/p1/0.page"), std::make_shared<PageResource>())->name, QStringLiteral("Front"));
    QStringList stores;
    for (const QByteArray& line : show.apache.AccessLog().mid(logged))
      if (line.contains(" PUT ")) stores << QString::fromUtf8(line.mid(line.indexOf("stations/")));
    QCOMPARE(stores, QStringList({"stations/0/station.cfg", "stations/0/p1/0.page"}));
  }

  // A new station deleted while its store is still on its way is deleted after that store: nothing
  // of it is left on the controller, and nothing stores it again.
  void newStationDeletedWhileItIsStored() {
    Show show;
    show.replyDelay = 1;
    STATIONS_OPEN(show, panel, LeaveStations());
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QCOMPARE(panel->mNewResource, 4);
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.window->storesPending());
    QVERIFY(panel->StationDeleteButton()->isEnabled());
    show.presenter.answer = DialogPresenter::Button::Action;
    QTest::mouseClick(panel->StationDeleteButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Do you want to delete the Station \"Untitled Station\"?")});
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->busy() && !show.window->storesPending(), 10000);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(!show.Exists("stations/4/"));
    QCOMPARE(panel->StationMenu()->RowWithID(4), -1);
    QCOMPARE(panel->mNewResource, -1);
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(show.presenter.shown.size(), 1);
  }

  // A pasted definition is an edit like a typed one: a store the controller refuses is told once,
  // by the window, and the pasted definition stays on the page, unapplied, to be applied again;
  // the row's stored copy is still what the controller holds, and Revert shows that (a button
  // pasted under a number the page had no button for goes).
  void refusedPasteStaysUnapplied_data() {
    QTest::addColumn<bool>("newButton");  // pasted under a new number of a touchscreen page
    QTest::newRow("over a button") << false;
    QTest::newRow("as a new button") << true;
  }
  void refusedPasteStaysUnapplied() {
    QFETCH(bool, newButton);
    const QString stored = newButton ? QStringLiteral("stations/0/p1/4.button") : QStringLiteral("stations/3/1.button");
    Show show;
    const QList<std::pair<QString, QByteArray>> wall = {
        {"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
        {"stations/0/p1/0.page", PageFile(1, "Main")},
        {"stations/0/p1/1.button", TriggerFile(1, TriggerResource::kButton, "Go")}};
    STATIONS_OPEN(show, panel, newButton ? wall : LeaveStations(), {{"PUT", stored}});
    VSResourceListBox* list = panel->NavigationList();
    if (newButton) {
      QTRY_VERIFY(Show::Rows(panel).contains("Button 1: Go"));
      QVERIFY(Show::Settled(panel));
      Show::Choose(panel, "Button 1: Go");
      auto button = std::make_shared<TriggerResource>(4);
      button->resType = TriggerResource::kButton;
      button->name = QStringLiteral("House");
      PutOnClipboard(button);
    } else {
      Show::Choose(panel, "Button 1: House");
      QVERIFY(list->EditCopy());
      panel->StationMenu()->setFocus();
      panel->StationMenu()->setCurrentIndex(
          int(panel->StationMenu()->RowWithID(3) + panel->StationMenu()->rowOffset()));
      QVERIFY(Show::Settled(panel));
      Show::Choose(panel, "Button 1: Walk-in");
    }
    QVERIFY(list->EditPaste());
    // The user agrees to the pasted definition taking the row's place.
    const qsizetype asked = newButton ? 0 : 1;
    if (!newButton)
      QCOMPARE(show.presenter.messages().value(0),
               QStringLiteral("Replace Button 1: Walk-in with the pasted definition?"));
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), asked + 1, 10000);
    QCOMPARE(show.presenter.messages().at(asked), QStringLiteral("The change to the stations could not be made."));
    QVERIFY2(show.presenter.explanations().at(asked).contains(
                 QStringLiteral("The changes are kept on the page; apply them again.")),
             qPrintable(show.presenter.explanations().at(asked)));
    QVERIFY(!show.window->storesPending());
    const QString pastedRow = newButton ? QStringLiteral("Button 4: House") : QStringLiteral("Button 1: House");
    const qint64 row = list->FindRowByName(pastedRow, 0);
    QVERIFY(row >= 0);
    QCOMPARE(list->selectedRow(), row);
    const VSResourceListRowDataPtr rd = list->rowData(row);
    if (newButton) {
      QVERIFY(!show.Exists(stored));
      QVERIFY(!rd->resCopy);
    } else {
      QCOMPARE(LeaveStoredName(show.File(stored)), QStringLiteral("Walk-in"));
      QCOMPARE(std::static_pointer_cast<TriggerResource>(rd->resCopy)->name, QStringLiteral("Walk-in"));
    }
    QVERIFY(panel->triggerPanel);
    QCOMPARE(panel->triggerPanel->NameField()->mText(), QStringLiteral("House"));
    QVERIFY(panel->touched());
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->HasPendingEdits());
    if (newButton)
      QTRY_VERIFY_WITH_TIMEOUT(!Show::Rows(panel).contains(pastedRow), 10000);
    else
      QCOMPARE(list->CellText(list->selectedRow(), 0), QStringLiteral("Button 1: Walk-in"));
    QVERIFY(Show::Rows(panel).contains(newButton ? "Button 1: Go" : "Button 1: Walk-in"));
    QCOMPARE(show.presenter.shown.size(), asked + 1);
  }

  // New Station (the button or File > New) while an applied definition is still being stored
  // does not store that edit again: the definition is written once, and the new station follows
  // its store. A store refused keeps its edit on the page and makes no station: New Station would
  // send the refused edit again unasked.
  void newStationWhileADefinitionStores_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("stored") << false;
    QTest::newRow("refused") << true;
  }
  void newStationWhileADefinitionStores() {
    QFETCH(bool, refused);
    Show show;
    show.replyDelay = 1;
    const QList<std::pair<QByteArray, QString>> refusals =
        refused ? QList<std::pair<QByteArray, QString>>{{"PUT", "stations/0/1.contact"}}
                : QList<std::pair<QByteArray, QString>>{};
    STATIONS_OPEN(show, panel, LeaveStations(), refusals);
    LeaveRenameContact(panel, QStringLiteral("Fire door"));
    const qsizetype logged = show.apache.AccessLog().size();
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(!panel->HasPendingEdits());
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->busy() && !show.window->storesPending(), 10000);
    QVERIFY(EditorTest::WaitIdle(show.window));
    qsizetype stores = 0;
    for (const QByteArray& line : show.apache.AccessLog().mid(logged))
      if (line.contains(" PUT ") && line.endsWith("stations/0/1.contact")) ++stores;
    QCOMPARE(stores, 1);
    if (refused) {
      QCOMPARE(show.presenter.shown.size(), 1);
      QCOMPARE(panel->mNewResource, -1);
      QCOMPARE(panel->mCurrentStationID(), 0);
      QVERIFY(panel->HasPendingEdits());
      QCOMPARE(show.window->keptStores().size(), 1);
      return;
    }
    QCOMPARE(LeaveStoredName(show.File("stations/0/1.contact")), QStringLiteral("Fire door"));
    QCOMPARE(panel->mNewResource, 4);
    QCOMPARE(panel->mCurrentStationID(), 4);
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
    QVERIFY(show.presenter.shown.isEmpty());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->HasPendingEdits());
  }

  // A page's settings whose store is refused after the user went on to another page are shown
  // again, as a refused definition is: the page chosen again, its edits kept and touched, behind
  // the window's one message.
  void refusedPageSettingsAfterGoingOnShowsTheEditAgain() {
    Show show;
    STATIONS_OPEN(show, panel,
                  {{"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                   {"stations/0/p1/0.page", PageFile(1, "Main")},
                   {"stations/0/p2/0.page", PageFile(2, "Lights")}},
                  {{"PUT", "stations/0/p1/0.page"}});
    QTRY_COMPARE(panel->PageMenu()->PageCount(), 2);
    QVERIFY(Show::Settled(panel));
    QCOMPARE(panel->mCurrentPageID(), 1);
    Show::Choose(panel, "Page Settings");
    QVERIFY(panel->pagePanel);
    SuperTextField* field = panel->pagePanel->NameField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Front"));
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(panel->touched());
    VSPageMenu* pages = panel->PageMenu();
    pages->setFocus();
    pages->setCurrentIndex(int(pages->RowWithID(2) + pages->rowOffset()));
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 1, 10000);
    QVERIFY2(show.presenter.explanations().at(0).contains(QStringLiteral("The changes are kept on the page")),
             qPrintable(show.presenter.explanations().at(0)));
    QCOMPARE(panel->mCurrentPageID(), 1);
    QVERIFY(panel->pagePanel);
    QCOMPARE(panel->NavigationList()->CellText(panel->NavigationList()->selectedRow(), 0), QStringLiteral("Page Settings"));
    QCOMPARE(panel->pagePanel->NameField()->mText(), QStringLiteral("Front"));
    QCOMPARE(panel->mCurrentPage()->name, QStringLiteral("Front"));
    QVERIFY(panel->touched());
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(Decoded(show.File("stations/0/p1/0.page"), std::make_shared<PageResource>())->name, QStringLiteral("Main"));
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(panel->pagePanel->NameField()->mText(), QStringLiteral("Main"));
    QCOMPARE(show.presenter.shown.size(), 1);
  }

  void nameTypedWhileTheRecordIsRead_data() {
    QTest::addColumn<bool>("page");
    QTest::addColumn<QString>("early");  // pressed while the read is held: "", "apply", "section" or "close"
    QTest::addColumn<bool>("unticked");  // a PIN typed, then its box unticked, in place of the name
    QTest::addColumn<bool>("across");    // the read comes after the first two keys, the rest typed after it
    for (const bool page : {false, true})
      for (const QString early : {"", "apply", "section", "close"})
        QTest::addRow("%s, %s", page ? "page 2" : "station 3", early.isEmpty() ? "after the read" : qPrintable(early))
            << page << early << false << false;
    QTest::newRow("page 2, PIN typed and unticked") << true << QString() << true << false;
    QTest::newRow("station 3, typed across the read") << false << QString() << false << true;
    QTest::newRow("page 2, typed across the read") << true << QString() << false << true;
  }
  // A station or a page chosen while its file is still on its way, its name typed key by key: the
  // read that comes afterwards leaves the name as typed and still to apply, and Apply (or the
  // window's leave) stores it with the rest as the file had it. Apply or a leave before the read
  // came stores nothing, says why, and leaves the name typed. The keys typed after a read that came
  // mid-name go on into the record the row took from it.
  void nameTypedWhileTheRecordIsRead() {
    QFETCH(bool, page);
    QFETCH(QString, early);
    QFETCH(bool, unticked);
    QFETCH(bool, across);
    const QString file = page ? QStringLiteral("stations/0/p2/0.page") : QStringLiteral("stations/3/station.cfg");
    const qint64 number = page ? 2 : 3;
    const QString typed = page ? QStringLiteral("Finale") : QStringLiteral("Foyer");
    PageResource encorePage;
    encorePage.resID = 2;
    encorePage.name = QStringLiteral("Encore");
    encorePage.pin = QStringLiteral("2468");
    const QByteArray encore = encorePage.StringValue();
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start(page ? QList<std::pair<QString, QByteArray>>{
                                  {"stations/0/station.cfg", StationFile(0, "Wall", "Tarbel", 4, -1, 0, 0, 0, true)},
                                  {"stations/0/p1/0.page", PageFile(1, "Main")},
                                  {"stations/0/p2/0.page", encore}}
                            : LeaveStations()));
    const QByteArray original = show.File(file);
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + file, QStringLiteral("HOLDING")));
    show.window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
    auto* panel = dynamic_cast<StationsEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    VSResourceMenu* menu = page ? static_cast<VSResourceMenu*>(panel->PageMenu()) : panel->StationMenu();
    const auto reading = [&] {
      const VSResourceListRowDataPtr rd = menu->rowData(menu->RowWithID(number));
      return rd && rd->dirty;
    };
    // Station 0 (and its page 1) shown, the read of the other on its way.
    QTRY_VERIFY_WITH_TIMEOUT(panel->mCurrentStationID() == 0 && (!page || panel->mCurrentPageID() == 1) &&
                                 reading() && panel->mCheckingRows,
                             10000);
    menu->setFocus();
    menu->setCurrentIndex(int(menu->RowWithID(number) + menu->rowOffset()));
    QCOMPARE(page ? panel->mCurrentPageID() : panel->mCurrentStationID(), number);
    if (page) Show::Choose(panel, "Page Settings");
    QVERIFY(page ? bool(panel->pagePanel) : bool(panel->stationPanel));
    SuperTextField* field = page ? panel->pagePanel->NameField() : panel->stationPanel->NameField();
    if (unticked) {
      // The PIN typed, then unticked, is back as the page showed it: no edit, the read brings the
      // file's.
      QTest::mouseClick(panel->pagePanel->PINCheckBox(), Qt::LeftButton, {}, QPoint(8, 10));
      QTest::keyClicks(panel->pagePanel->PINField(), QStringLiteral("1357"));
      QTest::mouseClick(panel->pagePanel->PINCheckBox(), Qt::LeftButton, {}, QPoint(8, 10));
      QVERIFY(!panel->pagePanel->PINCheckBox()->isChecked());
      QVERIFY(panel->mCurrentPage()->pin.isEmpty());
    } else if (across) {
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, typed.left(2));
      QVERIFY(reading());
      QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
      QTRY_VERIFY_WITH_TIMEOUT(!reading(), 10000);
      QCOMPARE(field->mText(), typed.left(2));
      QTest::keyClicks(field, typed.mid(2));
      QTest::keyClick(field, Qt::Key_Tab);
    } else {
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, typed);
      QTest::keyClick(field, Qt::Key_Tab);
    }
    const QString name = unticked ? QStringLiteral("Encore") : typed;
    QVERIFY(panel->touched());
    QVERIFY(reading() != across);
    const QPointer<ShowEditorWindow> window(show.window);
    const auto act = [&] {
      if (early == QLatin1String("apply"))
        QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      else
        LeaveBegin(show.window, early == QLatin1String("section") ? Reason::Section : Reason::Close);
    };
    if (!early.isEmpty()) {
      // Refused at once, with why: nothing is sent, the leave does not happen, the name stays typed.
      act();
      QCOMPARE(show.presenter.messages(),
               QStringList{(page ? QStringLiteral("Page 2") : QStringLiteral("Station 3")) +
                           QStringLiteral(" is still being read from the controller.")});
      QVERIFY(window);
      QVERIFY(!show.window->leavingSection());
      QCOMPARE(show.window->currentPanel(), panel);
      QVERIFY(!show.window->storesPending());
      QCOMPARE(field->mText(), typed);
      QVERIFY(panel->HasPendingEdits());
      QVERIFY(reading());
      QCOMPARE(show.File(file), original);
      show.presenter.shown.clear();
    }
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(!reading(), 10000);
    QVERIFY(Show::Settled(panel));
    QCOMPARE(field->mText(), name);
    if (unticked) {
      QVERIFY(panel->pagePanel->PINCheckBox()->isChecked());
      QCOMPARE(panel->pagePanel->PINField()->mText(), QStringLiteral("2468"));
      QVERIFY(!panel->HasPendingEdits());
      QCOMPARE(show.File(file), original);
      return;
    }
    QVERIFY(panel->touched());
    QVERIFY(panel->HasPendingEdits());
    const bool leaves = !early.isEmpty() && early != QLatin1String("apply");
    if (leaves) {
      act();
      QTRY_VERIFY_WITH_TIMEOUT(LeaveHappened(window, panel), 10000);
      if (!window) show.window = nullptr;
    } else {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);
      QVERIFY(!panel->HasPendingEdits());
      QCOMPARE(page ? panel->pagePanel->NameField()->mText() : panel->stationPanel->NameField()->mText(), name);
    }
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    if (page) {
      const auto stored = Decoded(show.File(file), std::make_shared<PageResource>());
      QCOMPARE(stored->name, name);
      QCOMPARE(stored->pin, QStringLiteral("2468"));
      return;
    }
    const auto stored = Decoded(show.File(file), std::make_shared<StationResource>());
    QCOMPARE(stored->name(), typed);
    QCOMPARE(stored->style(), QStringLiteral("Selvane"));
    QCOMPARE(stored->driverID(), 1);
    QCOMPARE(stored->buttons(), 1);
  }

  // An offline project's Save stores the station editor's edits before it packs the project, and
  // says "Saved" only then; a store the project folder refuses keeps the project unsaved and is
  // told once.
  void saveStoresTheStationsFirst_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("stored") << false;
    QTest::newRow("refused") << true;
  }
  void saveStoresTheStationsFirst() {
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString source = dir.filePath("Source");
    const QString folder = dir.filePath("Unpacked");
    const QString bundle = dir.filePath("Gala.vs2");
    QList<std::pair<QString, QByteArray>> files = LeaveStations();
    files.append({QStringLiteral("show.cfg"), EditorTest::kShowConfig});
    for (const auto& [path, data] : files) {
      if (path.endsWith(u'/')) {
        QVERIFY(QDir().mkpath(source + u'/' + path));
        continue;
      }
      QVERIFY(QDir().mkpath(QFileInfo(source + u'/' + path).path()));
      QFile file(source + u'/' + path);
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    }
    QVERIFY(VestroProjectArchiver::PackProject(source, bundle));
    QVERIFY(QDir().mkpath(folder) && VestroProjectArchiver::UnpackProject(bundle, QFileInfo(folder)));
    StationsEditorPanel::Register();
    RecordingPresenter presenter;
    std::unique_ptr<App> app = EditorTest::MakeApp();
    std::unique_ptr<Vestro> project = EditorTest::Project(bundle);
    QPointer<ShowEditorWindow> window = EditorTest::Open(project.get(), folder + u'/', bundle);
    QVERIFY(window);
    const auto end = qScopeGuard([&] {
      if (window) EditorTest::Dismiss(window);
      EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kStations), nullptr);
    });
    window->resize(1000, 640);
    window->show();
    window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
    auto* panel = dynamic_cast<StationsEditorPanel*>(window->currentPanel());
    QVERIFY(panel && Show::Settled(panel));
    LeaveRenameContact(panel, QStringLiteral("Fire door"));
    // Applied, the contact is in the project folder; the new station is what Save stores.
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->touched() && !window->storesPending(), 10000);
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QCOMPARE(panel->mNewResource, 4);
    if (refused) {
      // A file where the new station's folder goes: nothing can be made inside it.
      QFile inTheWay(folder + QStringLiteral("/stations/4"));
      QVERIFY(inTheWay.open(QIODevice::WriteOnly) && inTheWay.write("in the way") > 0);
    }
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
    window->SaveProject();
    QTRY_VERIFY_WITH_TIMEOUT(!saved.isEmpty() || !presenter.shown.isEmpty(), 10000);
    // The save has ended: whatever it tells and signals has come.
    QTRY_VERIFY_WITH_TIMEOUT(!window->saving(), 10000);
    QTemporaryDir readBack;
    QVERIFY(VestroProjectArchiver::UnpackProject(bundle, QFileInfo(readBack.path())));
    const auto file = [&](const QString& path) {
      QFile read(readBack.filePath(path));
      return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    if (!refused) {
      QCOMPARE(saved.size(), 1);
      QVERIFY(saved.at(0).at(0).toBool());
      QVERIFY(presenter.shown.isEmpty());
      QCOMPARE(LeaveStoredName(file("stations/0/1.contact")), QStringLiteral("Fire door"));
      QVERIFY(Decoded(file("stations/4/station.cfg"), std::make_shared<StationResource>()));
      QVERIFY(!panel->HasPendingEdits());
      return;
    }
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.messages().at(0), QStringLiteral("The change to the stations could not be made."));
    QVERIFY2(presenter.explanations().at(0).endsWith(LeaveConsequence(Reason::Save)),
             qPrintable(presenter.explanations().at(0)));
    QVERIFY(saved.isEmpty() || !saved.at(0).at(0).toBool());
    // The project file is as it was; the station waits on the page to be applied again.
    QCOMPARE(LeaveStoredName(file("stations/0/1.contact")), QStringLiteral("Door"));
    QVERIFY(window->changed());
    QCOMPARE(panel->mNewResource, 4);
    QVERIFY(panel->HasPendingEdits());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
  }

  // New Station pressed on a touched layout stores the layout first; a store refused is told once
  // and no station is made, the layout keeping its change.
  void newStationOverARefusedLayoutStore() {
    const QString layoutFile = QStringLiteral("stations/3/html/0.layout");
    Show show;
    const QList<std::pair<QByteArray, QString>> refusals{{QByteArrayLiteral("PUT"), layoutFile}};
    STATIONS_OPEN(show, panel, LeaveStations(), refusals);
    WebLibViewer* viewer = LayoutOfStationThreeTouched(panel);
    QVERIFY(viewer);
    QTest::mouseClick(panel->StationAddButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, 20000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The layout of station 3 could not be stored.")});
    QCOMPARE(panel->mNewResource, -1);
    QCOMPARE(panel->mCurrentStationID(), 3);
    QCOMPARE(panel->StationMenu()->MenuRowCount(), 2);
    QVERIFY(panel->touched());
    QVERIFY(show.File(layoutFile).isEmpty());
    panel->DoRevert();
    QVERIFY(!panel->HasPendingEdits());
  }

  // The layout page's save is a store of the window: a leave waits for the page to store the
  // layout and goes on; a store the controller refuses is told once, by the window (the page
  // shows no error of its own), the layout keeps its change and the leave does not happen. A
  // page whose renderer ends while it stores answers as not stored, and a fresh page follows. A
  // page that hangs is given its time to answer and no more: the save is told as not stored, the
  // changes kept on the page, which stores them when it wakes; the controller's own time (its
  // answers held past the page's time) does not count against the page.
  void layoutStoredBeforeALeave_data() {
    QTest::addColumn<QString>("store");  // "stored", "refused", "renderer gone", "renderer hangs", "held"
    QTest::addColumn<int>("reason");
    QTest::newRow("stored, close") << "stored" << int(Reason::Close);
    QTest::newRow("stored, another section") << "stored" << int(Reason::Section);
    QTest::newRow("refused, close") << "refused" << int(Reason::Close);
    QTest::newRow("refused, quit") << "refused" << int(Reason::Quit);
    QTest::newRow("renderer gone, close") << "renderer gone" << int(Reason::Close);
    QTest::newRow("renderer hangs, close") << "renderer hangs" << int(Reason::Close);
    QTest::newRow("renderer hangs, another section") << "renderer hangs" << int(Reason::Section);
    QTest::newRow("controller answers after the page's time, close") << "held" << int(Reason::Close);
  }
  void layoutStoredBeforeALeave() {
    QFETCH(QString, store);
    QFETCH(int, reason);
    const auto leave = Reason(reason);
    const QString layoutFile = QStringLiteral("stations/3/html/0.layout");
    const bool hangs = store == QLatin1String("renderer hangs");
    const bool held = store == QLatin1String("held");
    Show show;
    show.replyDelay = held ? 1 : 0;
    QList<std::pair<QByteArray, QString>> refusals;
    if (store == QLatin1String("refused")) refusals.append({QByteArrayLiteral("PUT"), layoutFile});
    STATIONS_OPEN(show, panel, LeaveStations(), refusals);
    WebLibViewer* viewer = LayoutOfStationThreeTouched(panel);
    QVERIFY(viewer);
    const qint64 renderer = viewer->page()->renderProcessPid();
    // The renderer stops before it can store: the leave waits for it.
    bool stopped = false;
    const auto wake = qScopeGuard([&] {
      if (stopped) ::kill(pid_t(renderer), SIGCONT);
    });
    if (store == QLatin1String("renderer gone") || hangs) {
      QCOMPARE(::kill(pid_t(renderer), SIGSTOP), 0);
      stopped = true;
    }
    if (held) QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    const QPointer<ShowEditorWindow> window(show.window);
    QSignalSpy cancelled(show.window, &ShowEditorWindow::CloseCancelled);
    QElapsedTimer waited;
    waited.start();
    LeaveBegin(show.window, leave);
    QVERIFY(panel->LayoutEditor()->saving());
    QVERIFY(!panel->HasPendingEdits());
    if (held) {
      // The page has handed its layout on and waits for the controller, which it may: nothing is
      // said, and the leave goes on once the controller answers. The store is out (the relay
      // holds it), counted as the page's request before it went: the page's timer, precise,
      // whether it ran on through it or started anew as it began, has had its turn once the
      // page's whole time from now has passed.
      QVERIFY(ReplyHeldAtProxy(show.proxy, layoutFile));
      QVERIFY(EventLoopWait::TimersDueWithin(WebLibAnswerTimer::kAnswerMs + 1));
      QVERIFY(EventLoopWait::PostedHandled());
      QVERIFY(window);
      QCOMPARE(show.window->currentPanel(), panel);
      QVERIFY(show.presenter.shown.isEmpty());
      QVERIFY(panel->LayoutEditor()->saving());
      QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
      QTRY_VERIFY_WITH_TIMEOUT(LeaveHappened(window, panel), 20000);
      if (!window) show.window = nullptr;
      QVERIFY(show.File(layoutFile).contains("vsLabel"));
      QVERIFY(show.presenter.shown.isEmpty());
      return;
    }
    if (store == QLatin1String("stored")) {
      QTRY_VERIFY_WITH_TIMEOUT(LeaveHappened(window, panel), 20000);
      if (!window) show.window = nullptr;
      QVERIFY(show.File(layoutFile).contains("vsLabel"));
      QVERIFY(show.presenter.shown.isEmpty());
      return;
    }
    if (store == QLatin1String("renderer gone")) {
      QVERIFY(EventLoopWait::PostedHandled());
      QVERIFY(window && show.presenter.shown.isEmpty());
      QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
      stopped = false;
    }
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, 20000));
    const qint64 answeredAfter = waited.elapsed();
    QVERIFY(EventLoopWait::PostedHandled());
    QCOMPARE(show.presenter.shown.size(), 1);
    const MessageDialog told = show.presenter.shown.at(0);
    QCOMPARE(told.message, QStringLiteral("The layout of station 3 could not be stored."));
    QVERIFY2(told.explanation.endsWith(LeaveConsequence(leave)), qPrintable(told.explanation));
    QVERIFY(window && show.window->isVisible());
    QCOMPARE(show.window->currentPanel(), panel);
    QCOMPARE(cancelled.size(), leave == Reason::Section ? 0 : 1);
    QVERIFY(!panel->LayoutEditor()->saving());
    QVERIFY(show.File(layoutFile).isEmpty());
    if (hangs) {
      // Told when the page's time was up, not before; the label is still on the page.
      QVERIFY2(answeredAfter >= WebLibAnswerTimer::kAnswerMs, qPrintable(QString::number(answeredAfter)));
      QVERIFY2(told.explanation.startsWith(QStringLiteral("The layout editor did not answer within 5 seconds")),
               qPrintable(told.explanation));
      QVERIFY2(told.explanation.contains(QStringLiteral("The changes are kept on the page")), qPrintable(told.explanation));
      QVERIFY(panel->touched());
      QVERIFY(panel->HasPendingEdits());
      // Woken, the page answers the save it was asked for: the layout is stored, nothing more is
      // said, and the window closes with nothing left to store.
      QCOMPARE(::kill(pid_t(renderer), SIGCONT), 0);
      stopped = false;
      QVERIFY(EventLoopWait::Until([&] { return show.File(layoutFile).contains("vsLabel"); }, 20000));
      QVERIFY(EventLoopWait::Until([&] { return !panel->touched(); }, 20000));
      QVERIFY(!panel->HasPendingEdits());
      show.window->CloseWindow();
      QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);
      show.window = nullptr;
      QCOMPARE(show.presenter.shown.size(), 1);
      return;
    }
    if (store == QLatin1String("refused")) {
      QVERIFY2(told.explanation.contains(QStringLiteral("HTTP status 403")), qPrintable(told.explanation));
      QVERIFY2(told.explanation.contains(QStringLiteral("The changes are kept on the page")), qPrintable(told.explanation));
      // The page keeps the label and says nothing of its own.
      QVERIFY(panel->touched());
      QCOMPARE(WebPageScript::Evaluate(*viewer->page(), "document.querySelectorAll('.control').length").toInt(), 1);
      QCOMPARE(WebPageScript::Evaluate(*viewer->page(), "document.querySelectorAll('.notice-error').length").toInt(), 0);
      panel->DoRevert();
      QVERIFY(!panel->HasPendingEdits());
      return;
    }
    // The label went with the renderer: nothing is left to store, and a fresh page shows station 3.
    QVERIFY2(told.explanation.contains(QStringLiteral("its changes are lost")), qPrintable(told.explanation));
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(WebPageScript::WaitFor(*viewer->page(), "(document.querySelector('.selection-info') || {}).textContent"
                                                    "?.startsWith('Station 3')"));
    show.window->CloseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);
    show.window = nullptr;
    QCOMPARE(show.presenter.shown.size(), 1);
  }
};

VS_TEST(StationsEditorLeaveTest)
#include "StationsEditorLeave_test.moc"
