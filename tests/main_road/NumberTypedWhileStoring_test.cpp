// Every record editor the editor registry knows, in the real editor window: a record's edit is
// applied, and while its store waits (the controller holding its answer back, or an offline
// project's answer still to come from the event loop) the user types a number into the record's
// number field, key by key, without leaving it. The store is a copy of what was applied, under the
// number that was applied: the file under that number holds the edit and no other record's file
// changes. The number typed is the next edit, pending on the page; applying it asks before it
// overwrites the record that has that number, and a free number makes exactly one record (the old
// file goes). The pages come from the registry: a page that numbers records and has no driver
// here fails the table, and so does one that is not known to number none.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "../app_editor/EditorTestSupport.h"
#include "../device/ControllerPeer.h"
#include "../editors/cues/CueEditorTestSupport.h"
#include "../editors/lists/AllListEditors.h"
#include "../editors/stations/StationsEditorTestSupport.h"
#include "../editors/zones/ZoneTestSupport.h"
#include "ApachePeer.h"
#include "App.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CuesEditorPanel.h"
#include "EventLoopWait.h"
#include "LeaveDrivers.h"
#include "ListEditorPanel.h"
#include "PeerProcess.h"
#include "ProgramPanels.h"
#include "RecordingPresenter.h"
#include "ShowFilesSnapshot.h"
#include "StationsEditorPanel.h"
#include "TestRegistry.h"
#include "TimecodePropertiesPanel.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerResource.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "base/TimecodeTextField.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/FileOperationQueue.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "panels/VSEditorPanel.h"
#include "sourcelist/SourceList.h"

namespace {
// How the table drives one record editor: the page and its valid edit of the record numbered
// `applied` (a leave driver, its show holding also the record numbered `taken`), the files of the
// numbers, and the field the number is typed into.
struct NumberedDriver {
  QString name;
  LeaveDriver page;
  qint64 applied = -1;
  qint64 taken = -1;
  qint64 free = -1;
  // Another free number.
  qint64 beyond = -1;
  // The record's file of a number, below the show folder.
  std::function<QString(qint64)> path;
  QByteArray takenFile;
  // Whether a file holds the record numbered `taken`, as it was; and the one numbered `applied`.
  std::function<bool(const QByteArray&)> holdsTaken;
  std::function<bool(const QByteArray&)> holdsFirst;
  // The page's list of records (none: the page is left out of the tables that need it).
  std::function<VSResourceListBox*(VSEditorPanel*)> list;
  // A record of another folder of the page, numbered `applied` (its item, its file and whether a
  // file holds it), for a cut there and a paste here; none when the page has no other folder.
  QString elsewhereItem;
  std::pair<QString, QByteArray> elsewhereFile;
  std::function<bool(const QByteArray&)> holdsElsewhere;
  // Copies the record of one number to another as the page's Duplicate does (none: it has none
  // here).
  std::function<void(VSEditorPanel*, qint64, qint64)> duplicate;
  // Chooses the record listed under a number as the user does (none: the page is left out of
  // the tables that need it); false when it is not listed.
  std::function<bool(VSEditorPanel*, qint64)> choose;
  // Whether a row besides the one chosen lists a number.
  std::function<bool(VSEditorPanel*, qint64)> listedBesides;
  // Presses the page's New.
  std::function<void(VSEditorPanel*)> makeNew;
  std::function<QLineEdit*(VSEditorPanel*)> numberField;
  // The keys a user types for a number (over the field's whole text), and what the field shows then.
  std::function<QString(qint64)> keys;
  std::function<QString(qint64)> shown;
  // The field is a timecode: its digits are typed over from its start, not over a selection.
  bool timecode = false;
};

QString NumberedDecimal(qint64 number) { return QString::number(number); }

bool NumberedListedBesides(VSResourceListBox* list, qint64 number) {
  for (qint64 row = 0; row < list->RowCount(); ++row) {
    const VSResourceListRowDataPtr data = list->rowData(row);
    if (row != list->selectedRow() && data && data->res() && data->resID() == number) return true;
  }
  return false;
}

// A list editor: record 3 "Door" renamed "Dormer" (the leave driver's edit); 5 taken, 7 free.
NumberedDriver NumberedListEditor(const ListEditorTest::ListEditor& list, const QString& panelClass) {
  const TriggersEditorTest::Editor editor = list.editor;
  NumberedDriver driver;
  driver.name = editor.item;
  driver.page = LeaveDrivers::Table().value(panelClass);
  driver.applied = 3;
  driver.taken = 5;
  driver.free = 7;
  driver.beyond = 8;
  driver.path = [editor](qint64 number) { return editor.Path(number); };
  driver.takenFile = editor.file(5, QStringLiteral("Five"));
  driver.holdsTaken = [editor](const QByteArray& file) { return editor.storedName(file) == QLatin1String("Five"); };
  driver.holdsFirst = [editor](const QByteArray& file) { return editor.storedName(file) == QLatin1String("Door"); };
  driver.list = [](VSEditorPanel* page) { return static_cast<ListEditorPanel*>(page)->ObjectList(); };
  driver.listedBesides = [](VSEditorPanel* page, qint64 number) {
    return NumberedListedBesides(static_cast<ListEditorPanel*>(page)->ObjectList(), number);
  };
  driver.makeNew = [](VSEditorPanel* page) {
    QTest::mouseClick(static_cast<ListEditorPanel*>(page)->NewButton(), Qt::LeftButton);
  };
  driver.choose = [](VSEditorPanel* page, qint64 number) {
    auto* panel = static_cast<ListEditorPanel*>(page);
    const qint64 row = panel->ObjectList()->RowWithID(number, QString(), panel->ObjectList()->recordType);
    if (row < 0) return false;
    ListEditorTest::Show::SelectRow(panel, row);
    return panel->ObjectList()->selectedRow() == row;
  };
  // The leave driver's records and the one numbered `taken`.
  const int rows = int(driver.page.files.size()) + 1;
  driver.page.ready = [editor, rows](VSEditorPanel* page) {
    auto* panel = dynamic_cast<ListEditorPanel*>(page);
    if (!panel || !ListEditorTest::Show::Loaded(panel, rows)) return false;
    ListEditorTest::Show::SelectRow(panel, 0);
    return EventLoopWait::Until([&] { return editor.nameField(panel)->mText() == QLatin1String("Door"); }, 5000);
  };
  driver.timecode = editor.item == QLatin1String("Timecode");
  if (driver.timecode) {
    // A timecode event is numbered by its time: 00:00:00:05 is number 5.
    driver.numberField = [](VSEditorPanel* page) -> QLineEdit* {
      auto* properties = page->findChild<TimecodePropertiesPanel*>();
      return properties ? properties->TimeField() : nullptr;
    };
    driver.keys = [](qint64 number) { return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')); };
    driver.shown = [](qint64 number) {
      return TimecodeTextField::AddColons(QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')));
    };
  } else {
    driver.numberField = [](VSEditorPanel* page) -> QLineEdit* { return page->findChild<RecordNumberField*>(); };
    driver.keys = NumberedDecimal;
    driver.shown = NumberedDecimal;
  }
  return driver;
}

// A cue stack or a zone's presets: record 1 "Walk-in" renamed "House out" (the leave driver's
// edit of the first cue); `taken` and `free` in the same folder.
NumberedDriver NumberedCues(const QString& name, const QString& item, const QString& folder, qint64 applied,
                            qint64 taken, qint64 free, qint64 beyond, qint64 type) {
  NumberedDriver driver;
  driver.name = name;
  driver.page = LeaveDrivers::Table().value(QStringLiteral("CuesEditorPanel"));
  driver.applied = applied;
  driver.taken = taken;
  driver.free = free;
  driver.beyond = beyond;
  driver.path = [folder, type](qint64 number) {
    CueResource record(number);
    record.type = type;
    record.directory = folder;
    return record.Path();
  };
  driver.page.item = item;
  driver.page.file = driver.path(applied);
  driver.page.files = {{driver.page.file, CueEditorTest::CueFile(applied, QStringLiteral("Walk-in"), type)}};
  if (type == CueResource::kPreset)
    driver.page.files.prepend({folder + QStringLiteral("0.zone"), ZoneTest::ZoneFile(0, {1, 2})});
  driver.takenFile = CueEditorTest::CueFile(taken, QStringLiteral("Two"), type);
  const auto holdsCue = [](const QString& name) {
    return [name](const QByteArray& file) {
      const std::shared_ptr<CueResource> cue = CueEditorTest::Decoded(file);
      return cue && cue->name == name;
    };
  };
  driver.holdsTaken = holdsCue(QStringLiteral("Two"));
  driver.holdsFirst = holdsCue(QStringLiteral("Walk-in"));
  driver.list = [](VSEditorPanel* page) { return static_cast<CuesEditorPanel*>(page)->ObjectList(); };
  if (type == CueResource::kCue) {
    driver.elsewhereItem = QStringLiteral("RESOURCES/Cues/Other");
    driver.elsewhereFile = {QStringLiteral("cues/Other/") + QFileInfo(driver.page.file).fileName(),
                            CueEditorTest::CueFile(applied, QStringLiteral("Elsewhere"), type)};
    driver.holdsElsewhere = holdsCue(QStringLiteral("Elsewhere"));
  }
  driver.duplicate = [](VSEditorPanel* page, qint64 from, qint64 to) {
    static_cast<CuesEditorPanel*>(page)->Duplicate(from, to);
  };
  driver.listedBesides = [](VSEditorPanel* page, qint64 number) {
    return NumberedListedBesides(static_cast<CuesEditorPanel*>(page)->ObjectList(), number);
  };
  driver.makeNew = [](VSEditorPanel* page) {
    QTest::mouseClick(static_cast<CuesEditorPanel*>(page)->NewButton(), Qt::LeftButton);
  };
  driver.choose = [](VSEditorPanel* page, qint64 number) {
    auto* panel = static_cast<CuesEditorPanel*>(page);
    const qint64 row = panel->ObjectList()->RowWithID(number, QString(), 0);
    if (row < 0) return false;
    CueEditorTest::Show::SelectRow(panel, row);
    return panel->ObjectList()->selectedRow() == row;
  };
  driver.page.ready = [](VSEditorPanel* page) {
    auto* panel = dynamic_cast<CuesEditorPanel*>(page);
    if (!panel || !CueEditorTest::Show::Loaded(panel, 2)) return false;
    CueEditorTest::Show::SelectRow(panel, 0);
    return EventLoopWait::Until(
        [&] { return panel->PropertiesPanel()->NameField()->mText() == QLatin1String("Walk-in"); }, 5000);
  };
  driver.numberField = [](VSEditorPanel* page) -> QLineEdit* {
    return static_cast<CuesEditorPanel*>(page)->PropertiesPanel()->NumberField();
  };
  // A cue's number is typed as the cue number (200 is cue 2), a preset's as it is.
  driver.keys = [type](qint64 number) { return QString::number(type == CueResource::kPreset ? number : number / 100); };
  driver.shown = driver.keys;
  return driver;
}

// The buttons of a touchscreen station's page: button 1 "Go" renamed "Went"; 4 taken, 6 free.
NumberedDriver NumberedStationButtons() {
  using StationsEditorTest::TriggerFile;
  NumberedDriver driver;
  driver.name = QStringLiteral("Buttons");
  driver.applied = 1;
  driver.taken = 4;
  driver.free = 6;
  driver.path = [](qint64 number) { return QStringLiteral("stations/0/p1/%1.button").arg(number); };
  driver.takenFile = TriggerFile(4, TriggerResource::kButton, QStringLiteral("Stop"));
  LeaveDriver& page = driver.page;
  page.item = QStringLiteral("TRIGGERS/Stations");
  page.file = driver.path(1);
  page.files = {
      {QStringLiteral("stations/0/station.cfg"),
       StationsEditorTest::StationFile(0, QStringLiteral("Wall"), QStringLiteral("Tarbel"), 4, -1, 0, 0, 0, true)},
      {QStringLiteral("stations/0/p1/0.page"), StationsEditorTest::PageFile(1, QStringLiteral("Main"))},
      {page.file, TriggerFile(1, TriggerResource::kButton, QStringLiteral("Go"))}};
  const auto name = [](VSEditorPanel* panel) -> SuperTextField* {
    TriggerPropertiesPanel* trigger = static_cast<StationsEditorPanel*>(panel)->triggerPanel;
    return trigger ? trigger->NameField() : nullptr;
  };
  page.ready = [name](VSEditorPanel* panel) {
    auto* stations = dynamic_cast<StationsEditorPanel*>(panel);
    if (!stations || !StationsEditorTest::Show::Settled(stations)) return false;
    if (!EventLoopWait::Until(
            [&] { return StationsEditorTest::Show::Rows(stations).contains(QStringLiteral("Button 4: Stop")); }, 10000))
      return false;
    StationsEditorTest::Show::Choose(stations, QStringLiteral("Button 1: Go"));
    return EventLoopWait::Until([&] { return name(panel) && name(panel)->mText() == QLatin1String("Go"); }, 5000);
  };
  page.type = [name](VSEditorPanel* panel) {
    SuperTextField* field = name(panel);
    ListEditorTest::Retype(field, QStringLiteral("Went"));
    QTest::keyClick(field, Qt::Key_Tab);
    return panel->HasPendingEdits();
  };
  page.holds = [](const QByteArray& file) {
    const auto button = StationsEditorTest::Decoded(file, std::make_shared<TriggerResource>(0));
    return button && button->name == QLatin1String("Went");
  };
  page.apply = [](VSEditorPanel* panel) {
    QWidget* apply = static_cast<StationsEditorPanel*>(panel)->ApplyButton();
    if (!apply->isEnabled()) return false;
    QTest::mouseClick(apply, Qt::LeftButton);
    return true;
  };
  driver.numberField = [](VSEditorPanel* panel) -> QLineEdit* {
    TriggerPropertiesPanel* trigger = static_cast<StationsEditorPanel*>(panel)->triggerPanel;
    return trigger ? trigger->NumberField() : nullptr;
  };
  driver.keys = NumberedDecimal;
  driver.shown = NumberedDecimal;
  return driver;
}

// The record editors, by panel class.
QHash<QString, QList<NumberedDriver>> NumberedDriversMade() {
  QHash<QString, QList<NumberedDriver>> table;
  for (const ListEditorTest::ListEditor& list : ListEditorTest::ListEditors()) {
    const QString item = list.section + u'/' + list.editor.item;
    for (auto driver = LeaveDrivers::Table().cbegin(); driver != LeaveDrivers::Table().cend(); ++driver)
      if (driver->item == item) table[driver.key()] << NumberedListEditor(list, driver.key());
  }
  table[QStringLiteral("CuesEditorPanel")]
      << NumberedCues(QStringLiteral("Cues"), QStringLiteral("RESOURCES/Cues/Main"), QStringLiteral("cues/Main/"), 100,
                      200, 500, 600, CueResource::kCue)
      << NumberedCues(QStringLiteral("Presets"), QStringLiteral("RESOURCES/Presets/House"),
                      QStringLiteral("presets/House/"), 1, 2, 5, 6, CueResource::kPreset);
  table[QStringLiteral("StationsEditorPanel")] << NumberedStationButtons();
  return table;
}

const QHash<QString, QList<NumberedDriver>>& NumberedDrivers() {
  static const QHash<QString, QList<NumberedDriver>> table = NumberedDriversMade();
  return table;
}

// The pages that number no records: their files are named, or they are settings and views.
const QStringList kNumberedNone = {QStringLiteral("VariablesEditorPanel"), QStringLiteral("DescriptionEditorPanel"),
                                   QStringLiteral("GeneralEditorPanel"),   QStringLiteral("HardwareEditorPanel"),
                                   QStringLiteral("DMXEditorPanel"),       QStringLiteral("ZoneListPanel"),
                                   QStringLiteral("PresetsListPanel"),     QStringLiteral("SoundsEditorPanel"),
                                   QStringLiteral("WebEditorPanel"),       QStringLiteral("StatusEditorPanel"),
                                   QStringLiteral("LiveWebViewPanel"),     QStringLiteral("FunctionsEditorPanel"),
                                   QStringLiteral("PluginsEditorPanel")};

// How a record comes to the number a renumbering has just left.
enum Arrival { kCopyPasted, kCutElsewhereAndPasted, kDuplicated };

// Types the number key by key over the field's text, as the user does, and stays in the field.
void NumberedType(const NumberedDriver& driver, QLineEdit* field, qint64 number) {
  field->setFocus(Qt::MouseFocusReason);
  if (driver.timecode)
    QTest::keyClick(field, Qt::Key_Home);
  else
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, driver.keys(number));
}
}  // namespace

class NumberTypedWhileStoringTest : public QObject {
  Q_OBJECT

  // The controller of the online rows: the fake controller behind Apache, every reply relayed by a
  // proxy that can hold them back.
  ControllerPeer mController;
  ApachePeer mApache;
  PeerProcess mRelay;
  int mShows = 0;

  // The row's show, online or in an offline project's folder.
  struct Show {
    QTemporaryDir dir;
    // Where its files are on this computer.
    QString folder;
    // Online, its folder as the controller's file server names it.
    QString served;
    std::unique_ptr<Vestro> device;
    QPointer<ShowEditorWindow> window;
  };

  // The online show in which the controller refuses every store, emptied for each use.
  const QString kRefusing = QStringLiteral("shows/RefusingStores/");

  // `refusing`: online, the show is the one whose stores the controller refuses.
  bool OpenShow(Show& show, const LeaveDriver& page, const std::pair<QString, QByteArray>& taken, bool online,
                bool refusing = false) {
    QList<std::pair<QString, QByteArray>> files = page.files;
    files << taken
          << std::pair<QString, QByteArray>(QStringLiteral("show.cfg"),
                                            page.showConfig.isEmpty() ? EditorTest::kShowConfig : page.showConfig);
    const QString showPath = !online    ? show.dir.filePath("Show/")
                             : refusing ? kRefusing
                                        : QStringLiteral("shows/Numbered%1/").arg(++mShows);
    if (refusing && !QDir(mApache.root() + u'/' + kRefusing).removeRecursively()) return false;
    show.folder = online ? mApache.root() + u'/' + showPath : showPath;
    if (online) show.served = QStringLiteral("/sdcard/") + showPath;
    for (const auto& [path, data] : files) {
      if (online) {
        // Written as the server's own, so that it may replace and delete them.
        if (!mApache.WriteFile(showPath + path, data)) return false;
        continue;
      }
      QDir().mkpath(QFileInfo(show.folder + path).path());
      QFile file(show.folder + path);
      if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) return false;
    }
    if (online) {
      show.device = EditorTest::Controller(mApache);
      show.device->setIPAddress(mRelay.Address());
      show.window = EditorTest::Open(show.device.get(), showPath);
    } else {
      const QString bundle = show.dir.filePath(QStringLiteral("Tour.vs2"));
      show.device = EditorTest::Project(bundle);
      show.window = EditorTest::Open(show.device.get(), showPath, bundle);
    }
    if (!show.window) return false;
    show.window->resize(1000, 900);
    show.window->show();
    QApplication::setActiveWindow(show.window);
    return EventLoopWait::Until([&] { return QApplication::activeWindow() == show.window; }, 5000);
  }

  // Chooses the page's item ("SECTION/Item[/Child]") as the window's own items do, once it is
  // listed, and waits for its page.
  static VSEditorPanel* Choose(ShowEditorWindow* window, const QString& item) {
    const std::pair<QString, QString> names = LeaveDrivers::ItemAndParent(item);
    if (!EventLoopWait::Until(
            [&] { return window->SourceListControl()->ChildWithParent(names.first, names.second) != nullptr; }, 10000))
      return nullptr;
    window->SelectItemByName(names.first, names.second);
    VSEditorPanel* page = nullptr;
    (void)EventLoopWait::Until([&] { return !window->leavingSection() && (page = window->currentPanel()) != nullptr; },
                               10000);
    return page;
  }

  // The rows of the tables of records applied again while a store waits: every list editor and
  // cue page, online and offline.
  static void StoresOutRows() {
    QTest::addColumn<QString>("panelClass");
    QTest::addColumn<int>("driver");
    QTest::addColumn<bool>("online");
    ProgramPanels::RegisterAll();
    for (const QString& panelClass : EditorPanelRegistry::Classes()) {
      const QList<NumberedDriver> drivers = NumberedDrivers().value(panelClass);
      for (int index = 0; index < drivers.size(); ++index) {
        if (!drivers.at(index).choose) continue;
        for (const bool online : {true, false})
          QTest::addRow("%s, %s", qPrintable(drivers.at(index).name), online ? "online" : "offline")
              << panelClass << index << online;
      }
    }
  }

  // A store of the file at `path` is refused: a folder stands in its place.
  static bool RefuseStore(const Show& show, const QString& path) {
    const QString local = show.folder + path;
    return (!QFileInfo::exists(local) || QFile::remove(local)) && QDir().mkpath(local);
  }
  // Waits until the store of `path` has been refused and lets the next one through. Offline the
  // folder refused it within the request; online the server has answered once it logs the request
  // (the relay holds the answer back).
  bool StoreRefused(const Show& show, const QString& path, bool online) {
    if (online && !Reached(show, "PUT", path)) return false;
    return QDir(show.folder + path).removeRecursively();
  }
  // Whether the server has answered a request of `method` for `path` (relative to the show),
  // waiting for it: the server logs a request once it has answered, whether the relay holds the
  // answer back or not.
  bool Reached(const Show& show, const QByteArray& method, const QString& path) {
    const QByteArray request = ' ' + method + ' ' + (show.served + path).toUtf8();
    return EventLoopWait::Until(
        [&] {
          for (const QByteArray& line : mApache.AccessLog())
            if (line.contains(request)) return true;
          return false;
        },
        10000);
  }

  // What is wrong with the list: a record it shows whose file is missing or holds something else
  // (empty: nothing; a row still loading counts as wrong until it has loaded).
  static QString ListedNotStored(VSResourceListBox* list, const QMap<QString, QByteArray>& files) {
    if (list->listingInProgress()) return QStringLiteral("still listing");
    for (qint64 row = 0; row < list->RowCount(); ++row) {
      const VSResourceListRowDataPtr data = list->rowData(row);
      const std::shared_ptr<Resource> shown = data && !data->folder ? data->res() : nullptr;
      if (!shown) continue;
      const QString path = shown->Path();
      if (data->loading) return path + QStringLiteral(" still loading");
      if (!files.contains(path)) return path + QStringLiteral(" listed, not on the controller");
      const std::shared_ptr<Resource> stored = shown->Clone();
      stored->SetStringValue(files.value(path));
      if (stored->StringValue() != shown->StringValue()) return path + QStringLiteral(" holds another record");
    }
    return QString();
  }

  // The show's files now, those the test has read taken out, are the files it had before but
  // `gone`: no other file was made, changed or removed.
  static bool OthersAsBefore(const QMap<QString, QByteArray>& now, QMap<QString, QByteArray> before,
                             const QStringList& gone) {
    for (const QString& path : gone) before.remove(path);
    if (now == before) return true;
    QStringList changed;
    for (const QString& path : now.keys() + before.keys())
      if (now.value(path) != before.value(path) || now.contains(path) != before.contains(path)) changed << path;
    changed.removeDuplicates();
    qWarning("files made, changed or removed: %s", qPrintable(changed.join(u' ')));
    return false;
  }

  // Opens the row's show and its page, ready; the page and its number field. It waits until the
  // window's own work in its queue (a missing folder made) has ended too: a test that holds every
  // reply and then waits for its store to reach the server would otherwise hold that work, and
  // its store queued behind it would never go.
  bool OpenStoresOut(Show& show, const NumberedDriver& d, bool online, QPointer<VSEditorPanel>& page,
                     QLineEdit*& field) {
    if (!OpenShow(show, d.page, {d.path(d.taken), d.takenFile}, online)) return false;
    page = Choose(show.window, d.page.item);
    if (!page || !d.page.ready(page) || !EditorTest::WaitIdle(show.window)) return false;
    field = d.numberField(page);
    return field != nullptr;
  }

 private slots:
  void initTestCase() {
    ProgramPanels::RegisterAll();
    QVERIFY(mController.Start());
    mApache.ForwardOtherRequestsTo(mController.port());
    mApache.Refuse("PUT", kRefusing);
    QVERIFY2(mApache.Start(), qPrintable(mApache.errorText()));
    QVERIFY(mRelay.Start(QStringLiteral("delay_proxy.py"), {QString::number(mApache.port()), QStringLiteral("1")}));
  }
  void cleanupTestCase() {
    for (const QString& panelClass : EditorPanelRegistry::Classes()) EditorPanelRegistry::Register(panelClass, nullptr);
  }

  void aNumberTypedWhileTheStoreWaits_data() {
    QTest::addColumn<QString>("panelClass");
    QTest::addColumn<int>("driver");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("taken");
    ProgramPanels::RegisterAll();
    for (const QString& panelClass : EditorPanelRegistry::Classes()) {
      if (kNumberedNone.contains(panelClass)) continue;
      const QList<NumberedDriver> drivers = NumberedDrivers().value(panelClass);
      if (drivers.isEmpty()) QTest::addRow("%s, no driver", qPrintable(panelClass)) << panelClass << -1 << true << true;
      for (int index = 0; index < drivers.size(); ++index)
        for (const bool online : {true, false})
          for (const bool taken : {true, false})
            QTest::addRow("%s, %s, %s", qPrintable(drivers.at(index).name), online ? "online" : "offline",
                          taken ? "number taken" : "number free")
                << panelClass << index << online << taken;
    }
  }
  void aNumberTypedWhileTheStoreWaits() {
    QFETCH(QString, panelClass);
    QFETCH(int, driver);
    QFETCH(bool, online);
    QFETCH(bool, taken);
    if (driver < 0) QFAIL(qPrintable(panelClass + QStringLiteral(" numbers records and has no driver here")));
    const NumberedDriver& d = NumberedDrivers().value(panelClass).at(driver);
    // Every question is answered with Cancel.
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    const std::unique_ptr<App> app = EditorTest::MakeApp();
    Show show;
    QVERIFY(OpenShow(show, d.page, {d.path(d.taken), d.takenFile}, online));
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (show.window) EditorTest::Dismiss(show.window);
    });
    QPointer<VSEditorPanel> page = Choose(show.window, d.page.item);
    QVERIFY(page);
    QCOMPARE(page->metaObject()->className(), panelClass);
    QVERIFY(d.page.ready(page));
    QLineEdit* field = d.numberField(page);
    QVERIFY(field);
    const QMap<QString, QByteArray> before = ShowFilesSnapshot::Files(show.folder);
    const QString applied = d.path(d.applied);
    const qint64 typed = taken ? d.taken : d.free;

    // The edit is applied; the number is typed before the store is answered.
    QVERIFY(d.page.type(page));
    if (online) QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    QVERIFY(d.page.apply(page));
    NumberedType(d, field, typed);
    QCOMPARE(field->text(), d.shown(typed));
    if (online) QVERIFY(mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);

    // What was applied is stored under the number applied, and no other record's file changed.
    QMap<QString, QByteArray> answered = ShowFilesSnapshot::Files(show.folder);
    QMap<QString, QByteArray> others = answered;
    QVERIFY2(d.page.holds(others.take(applied)), qPrintable(applied));
    QVERIFY(OthersAsBefore(others, before, {applied}));
    QVERIFY2(presenter.shown.isEmpty(), qPrintable(presenter.messages().join(u'\n')));
    // The number typed is the next edit: shown, pending, stored nowhere.
    QVERIFY(page);
    QCOMPARE(field->text(), d.shown(typed));
    QVERIFY(page->HasPendingEdits());

    // Applied, it asks before it overwrites the record with that number (cancelled here); a
    // free number makes the one record under it.
    QVERIFY(d.page.apply(page));
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);
    const QMap<QString, QByteArray> after = ShowFilesSnapshot::Files(show.folder);
    if (taken) {
      QCOMPARE(presenter.shown.size(), qsizetype(1));
      QVERIFY(presenter.shown.constFirst().cancelVisible);
      QCOMPARE(after, answered);
    } else {
      QVERIFY2(presenter.shown.isEmpty(), qPrintable(presenter.messages().join(u'\n')));
      const QString moved = d.path(typed);
      QVERIFY2(d.page.holds(after.value(moved)), qPrintable(moved));
      QMap<QString, QByteArray> rest = after;
      rest.remove(moved);
      QVERIFY(OthersAsBefore(rest, before, {applied}));
    }
  }

  // A record renumbered, and renumbered again while that store waits (the first store stored, or
  // refused by the folder or the controller): one file stays, under the last number, holding the
  // edit; neither earlier number keeps one, and no other record's file changes.
  void renumberingAppliedTwiceLeavesOneFile_data() {
    QTest::addColumn<QString>("panelClass");
    QTest::addColumn<int>("driver");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("refused");
    ProgramPanels::RegisterAll();
    for (const QString& panelClass : EditorPanelRegistry::Classes()) {
      const QList<NumberedDriver> drivers = NumberedDrivers().value(panelClass);
      for (int index = 0; index < drivers.size(); ++index) {
        if (!drivers.at(index).choose) continue;
        for (const bool online : {true, false})
          for (const bool refused : {false, true})
            QTest::addRow("%s, %s, %s", qPrintable(drivers.at(index).name), online ? "online" : "offline",
                          refused ? "first store refused" : "first store stored")
                << panelClass << index << online << refused;
      }
    }
  }
  void renumberingAppliedTwiceLeavesOneFile() {
    QFETCH(QString, panelClass);
    QFETCH(int, driver);
    QFETCH(bool, online);
    QFETCH(bool, refused);
    const NumberedDriver& d = NumberedDrivers().value(panelClass).at(driver);
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    const std::unique_ptr<App> app = EditorTest::MakeApp();
    Show show;
    QPointer<VSEditorPanel> page;
    QLineEdit* field = nullptr;
    QVERIFY(OpenStoresOut(show, d, online, page, field));
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (show.window) EditorTest::Dismiss(show.window);
    });
    const QMap<QString, QByteArray> before = ShowFilesSnapshot::Files(show.folder);
    if (refused) QVERIFY(RefuseStore(show, d.path(d.free)));

    QVERIFY(d.page.type(page));
    if (online) QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    NumberedType(d, field, d.free);
    QVERIFY(d.page.apply(page));
    if (refused) QVERIFY(StoreRefused(show, d.path(d.free), online));
    NumberedType(d, field, d.beyond);
    QCOMPARE(field->text(), d.shown(d.beyond));
    QVERIFY(d.page.apply(page));
    if (online) QVERIFY(mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);

    QMap<QString, QByteArray> after = ShowFilesSnapshot::Files(show.folder);
    const QString last = d.path(d.beyond);
    QVERIFY2(d.page.holds(after.take(last)), qPrintable(last));
    QVERIFY(OthersAsBefore(after, before, {d.path(d.applied)}));
  }

  // A renumber the folder or the controller refuses, applied again (another edit) before the
  // refusal comes: the record is in one file, under the number applied, holding the edit; its old
  // number's file is gone and no other record's file changes.
  void refusedRenumberThenApplyAgain_data() { StoresOutRows(); }
  void refusedRenumberThenApplyAgain() {
    QFETCH(QString, panelClass);
    QFETCH(int, driver);
    QFETCH(bool, online);
    const NumberedDriver& d = NumberedDrivers().value(panelClass).at(driver);
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    const std::unique_ptr<App> app = EditorTest::MakeApp();
    Show show;
    QPointer<VSEditorPanel> page;
    QLineEdit* field = nullptr;
    QVERIFY(OpenStoresOut(show, d, online, page, field));
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (show.window) EditorTest::Dismiss(show.window);
    });
    const QMap<QString, QByteArray> before = ShowFilesSnapshot::Files(show.folder);
    const QString applied = d.path(d.free);
    QVERIFY(RefuseStore(show, applied));

    if (online) QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    NumberedType(d, field, d.free);
    QVERIFY(d.page.apply(page));
    QVERIFY(StoreRefused(show, applied, online));
    QVERIFY(d.page.type(page));
    QVERIFY(d.page.apply(page));
    if (online) QVERIFY(mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);

    QMap<QString, QByteArray> after = ShowFilesSnapshot::Files(show.folder);
    QVERIFY2(d.page.holds(after.take(applied)), qPrintable(applied));
    QVERIFY(OthersAsBefore(after, before, {d.path(d.applied)}));
  }

  // Record A's renumber (its old number freed) is refused; before A is applied again another
  // record takes A's old number: A's next store, which goes on to delete the files its refused
  // store was to replace, leaves that number's file, now the other record's.
  void aNumberTakenSinceARefusedRenumberStays_data() { StoresOutRows(); }
  void aNumberTakenSinceARefusedRenumberStays() {
    QFETCH(QString, panelClass);
    QFETCH(int, driver);
    QFETCH(bool, online);
    const NumberedDriver& d = NumberedDrivers().value(panelClass).at(driver);
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    const std::unique_ptr<App> app = EditorTest::MakeApp();
    Show show;
    QPointer<VSEditorPanel> page;
    QLineEdit* field = nullptr;
    QVERIFY(OpenStoresOut(show, d, online, page, field));
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (show.window) EditorTest::Dismiss(show.window);
    });
    const QMap<QString, QByteArray> before = ShowFilesSnapshot::Files(show.folder);
    const QString moved = d.path(d.free);
    QVERIFY(RefuseStore(show, moved));

    // A goes to the free number; the store is refused, its answer still to come.
    if (online) QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    NumberedType(d, field, d.free);
    QVERIFY(d.page.apply(page));
    QVERIFY(StoreRefused(show, moved, online));
    // The other record takes A's old number, no longer listed.
    QVERIFY(d.choose(page, d.taken));
    QCOMPARE(field->text(), d.shown(d.taken));
    NumberedType(d, field, d.applied);
    QVERIFY(d.page.apply(page));
    // A is edited and applied again.
    QVERIFY(d.choose(page, d.free));
    QVERIFY(d.page.type(page));
    QVERIFY(d.page.apply(page));
    if (online) QVERIFY(mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);

    QMap<QString, QByteArray> after = ShowFilesSnapshot::Files(show.folder);
    QVERIFY2(d.page.holds(after.take(moved)), qPrintable(moved));
    const QString taken = d.path(d.applied);
    QVERIFY2(d.holdsTaken(after.take(taken)), qPrintable(taken));
    QVERIFY(OthersAsBefore(after, before, {d.path(d.applied), d.path(d.taken)}));
  }

  // Online: the record numbered `applied` is edited, renumbered to a free number and applied;
  // while that store waits (its answer held), another record comes to the number it left: a copy
  // of it pasted, a record cut in another folder pasted, or the taken record duplicated to it.
  // Once the answers have come, the renumbered record is in its new file with the edit, the one
  // that came is in the number left, and every record the list shows is on the controller as
  // shown.
  void aRecordMadeWhereARenumberingLeftStays_data() {
    QTest::addColumn<QString>("panelClass");
    QTest::addColumn<int>("driver");
    QTest::addColumn<int>("arrival");
    ProgramPanels::RegisterAll();
    for (const QString& panelClass : EditorPanelRegistry::Classes()) {
      const QList<NumberedDriver> drivers = NumberedDrivers().value(panelClass);
      for (int index = 0; index < drivers.size(); ++index) {
        const NumberedDriver& d = drivers.at(index);
        if (!d.choose || !d.list) continue;
        const QByteArray name = d.name.toUtf8();
        // The shared controls page pastes by a road of its own, which queues its store.
        if (panelClass != QLatin1String("ControlsEditorPanel"))
          QTest::addRow("%s, a copy pasted", name.constData()) << panelClass << index << int(kCopyPasted);
        if (!d.elsewhereItem.isEmpty())
          QTest::addRow("%s, cut elsewhere and pasted", name.constData())
              << panelClass << index << int(kCutElsewhereAndPasted);
        if (d.duplicate) QTest::addRow("%s, duplicated", name.constData()) << panelClass << index << int(kDuplicated);
      }
    }
  }
  void aRecordMadeWhereARenumberingLeftStays() {
    QFETCH(QString, panelClass);
    QFETCH(int, driver);
    QFETCH(int, arrival);
    NumberedDriver d = NumberedDrivers().value(panelClass).at(driver);
    if (arrival == kCutElsewhereAndPasted) d.page.files << d.elsewhereFile;
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    const std::unique_ptr<App> app = EditorTest::MakeApp();
    Show show;
    QPointer<VSEditorPanel> page;
    QLineEdit* field = nullptr;
    QVERIFY(OpenStoresOut(show, d, true, page, field));
    const auto closeAtEnd = qScopeGuard([&] {
      (void)mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
      if (show.window) EditorTest::Dismiss(show.window);
    });
    const auto edit = [&](Qt::Key key) {
      VSResourceListBox* list = d.list(page);
      list->setFocus(Qt::MouseFocusReason);
      QTest::keyClick(list, key, Qt::ControlModifier);
    };
    if (arrival == kCutElsewhereAndPasted) {
      page = Choose(show.window, d.elsewhereItem);
      QVERIFY(page);
      // A row still loading is not cut.
      const auto loaded = [&] {
        const VSResourceListRowDataPtr row = d.list(page)->rowData(d.list(page)->selectedRow());
        return row && row->res() && !row->loading;
      };
      QTRY_VERIFY_WITH_TIMEOUT(d.choose(page, d.applied) && loaded(), 10000);
      edit(Qt::Key_X);
      QVERIFY(EditorTest::WaitIdle(show.window));
      page = Choose(show.window, d.page.item);
      QVERIFY(page && d.page.ready(page) && EditorTest::WaitIdle(show.window));
      field = d.numberField(page);
      QVERIFY(field);
    } else if (arrival == kCopyPasted) {
      edit(Qt::Key_C);
    }
    const QString left = d.path(d.applied);
    const QString moved = d.path(d.free);

    QVERIFY(d.page.type(page));
    QVERIFY(mRelay.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
    NumberedType(d, field, d.free);
    QVERIFY(d.page.apply(page));
    QVERIFY(Reached(show, "PUT", moved));
    // The record comes to the number left. Made as a request of its own it reaches the server
    // before the renumbering's deletion can; queued, it waits behind it.
    const qsizetype queued = show.window->Queue().waiting();
    if (arrival == kDuplicated) {
      d.duplicate(page, d.taken, d.applied);
    } else {
      edit(Qt::Key_V);
    }
    if (show.window->Queue().waiting() == queued)
      QVERIFY(Reached(show, arrival == kDuplicated ? "COPY" : "PUT", arrival == kDuplicated ? d.path(d.taken) : left));
    QVERIFY(mRelay.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending() && show.window->Queue().idle(), 10000);

    QMap<QString, QByteArray> files = ShowFilesSnapshot::Files(show.folder);
    QVERIFY2(d.page.holds(files.value(moved)), qPrintable(moved));
    const auto& came = arrival == kCopyPasted              ? d.holdsFirst
                       : arrival == kCutElsewhereAndPasted ? d.holdsElsewhere
                                                           : d.holdsTaken;
    QVERIFY2(came(files.value(left)), qPrintable(left));
    if (arrival == kCutElsewhereAndPasted) QVERIFY(!files.contains(d.elsewhereFile.first));
    QString wrong;
    const bool asStored = EventLoopWait::Until(
        [&] { return (wrong = ListedNotStored(d.list(page), ShowFilesSnapshot::Files(show.folder))).isEmpty(); },
        10000);
    QVERIFY2(asStored, qPrintable(wrong));
    VSResourceListBox* list = d.list(page);
    for (const qint64 number : {d.applied, d.free}) QVERIFY(list->RowWithID(number, QString(), list->recordType) >= 0);
    QVERIFY2(presenter.shown.isEmpty(), qPrintable(presenter.messages().join(u'\n')));
  }

  // A new record given the number of a listed one, which the user agrees to replace: the
  // controller refuses its store. The record it was to replace is listed again, its file as it
  // was, and the new record, back at the number it was made with, asks again when applied again.
  void refusedNewRecordLeavesTheOneItReplaced_data() {
    QTest::addColumn<QString>("panelClass");
    QTest::addColumn<int>("driver");
    ProgramPanels::RegisterAll();
    for (const QString& panelClass : EditorPanelRegistry::Classes()) {
      const QList<NumberedDriver> drivers = NumberedDrivers().value(panelClass);
      for (int index = 0; index < drivers.size(); ++index)
        if (drivers.at(index).makeNew) QTest::addRow("%s", qPrintable(drivers.at(index).name)) << panelClass << index;
    }
  }
  void refusedNewRecordLeavesTheOneItReplaced() {
    QFETCH(QString, panelClass);
    QFETCH(int, driver);
    const NumberedDriver& d = NumberedDrivers().value(panelClass).at(driver);
    // Replace, then Cancel to everything.
    RecordingPresenter presenter(DialogPresenter::Button::Cancel);
    presenter.answers = {DialogPresenter::Button::Action};
    const std::unique_ptr<App> app = EditorTest::MakeApp();
    Show show;
    QVERIFY(OpenShow(show, d.page, {d.path(d.taken), d.takenFile}, true, true));
    const auto closeAtEnd = qScopeGuard([&] {
      if (show.window) EditorTest::Dismiss(show.window);
    });
    QPointer<VSEditorPanel> page = Choose(show.window, d.page.item);
    QVERIFY(page && d.page.ready(page));
    const QMap<QString, QByteArray> before = ShowFilesSnapshot::Files(show.folder);
    QVERIFY(d.listedBesides(page, d.taken));

    d.makeNew(page);
    QLineEdit* field = d.numberField(page);
    QVERIFY(field);
    NumberedType(d, field, d.taken);
    QVERIFY(d.page.apply(page));
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);
    const auto questions = [&] {
      return std::count_if(presenter.shown.cbegin(), presenter.shown.cend(),
                           [](const MessageDialog& dialog) { return dialog.cancelVisible; });
    };
    QCOMPARE(questions(), 1);
    QVERIFY(presenter.answers.isEmpty());

    // Listed again, and in its file as it was.
    QTRY_VERIFY_WITH_TIMEOUT(d.listedBesides(page, d.taken), 10000);
    QCOMPARE(ShowFilesSnapshot::Files(show.folder), before);
    // Applied again, the new record asks again.
    QVERIFY(page->HasPendingEdits());
    QVERIFY(d.page.apply(page));
    QTRY_COMPARE_WITH_TIMEOUT(questions(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);
    QCOMPARE(ShowFilesSnapshot::Files(show.folder), before);
  }
};
VS_TEST(NumberTypedWhileStoringTest)

#include "NumberTypedWhileStoring_test.moc"
