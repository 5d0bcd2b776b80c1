// The stations editor's station and page menus: rows from the listed sub-folders in order of
// number, their records and folders, loading one at a time, refreshes, selection, renumbering and
// sorting, texts, and a refused load.
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <new>

#include "EventLoopWait.h"
#include "ListTestSupport.h"
#include "PageResource.h"
#include "StationResource.h"
#include "TestRegistry.h"
#include "lists/LoadRetry.h"
#include "lists/RecordRereads.h"
#include "lists/VSPageMenu.h"
#include "lists/VSStationMenu.h"

using namespace ListTest;

namespace {
// Drives a menu as the stations editor does: its row text is "number: name", it reads the dirty
// rows one at a time after each listing, and writes down what the menu tells it.
class MenuOwner : public QObject, public VSWebDAVListener {
 public:
  explicit MenuOwner(VSResourceMenu& menu) : menu(menu) {
    menu.GetRowText = [](const std::shared_ptr<Resource>& res) {
      const auto* station = dynamic_cast<const StationResource*>(res.get());
      const auto* page = dynamic_cast<const PageResource*>(res.get());
      const QString name = station ? station->name() : page ? page->name : QStringLiteral("?");
      return QStringLiteral("%1: %2").arg(res->resID).arg(name);
    };
    connect(&menu, &VSResourceMenu::DirectoryUpdated, this, [this] {
      ++updates;
      if (loadRows) this->menu.RequestNextDirtyRow(this);
    });
    connect(&menu, &VSResourceMenu::Loading, this, [this](bool on) { loading << on; });
    connect(&menu, &SuperPopupMenu::UserChanged, this, [this] { ++userChanges; });
  }
  QStringList Texts() const {
    QStringList texts;
    for (int row = 0; row < menu.count(); ++row) texts << menu.itemText(row);
    return texts;
  }
  bool Settled() const { return !loading.isEmpty() && !loading.last(); }

  void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override {}
  void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
  void FILE_ReceiveError(qint64, const QString&, const QVariant&) override {}
  // Each record is read into a copy, which becomes the row's record: nothing is edited here.
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override {
    const std::shared_ptr<Resource> res = data.value<std::shared_ptr<Resource>>();
    const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
    menu.rereads().Take(res, rowRecord, menu.rowData(menu.RowWithResource(rowRecord)).get(), false);
    loaded << res->Path();
    menu.RefreshRowWithResource(res, false);
    menu.RequestNextDirtyRow(this);
  }

  VSResourceMenu& menu;
  bool loadRows = true;
  int updates = 0;
  int userChanges = 0;
  QList<bool> loading;
  QStringList loaded;
};

QByteArray StationFile(const QString& name) { return "name = \"" + name.toUtf8() + "\";\n"; }

QByteArray PageFile(const QString& name) {
  PageResource page;
  page.name = name;
  return page.StringValue();
}

// A show in memory with its stations folder, and a menu bound to it.
template <typename Menu>
struct MenuShow {
  explicit MenuShow(const QString& path) : window(&vestro) {
    menu.setVestro(&vestro);
    menu.setEditorWindow(&window);
    menu.path = path;
  }
  ~MenuShow() {
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  }
  void Folder(const QString& folder) { window.directories.insert(folder); }
  bool Refresh(qint64 select = -1) {
    const int before = owner.updates;
    menu.RefreshListing(select);
    return EventLoopWait::Until([&] { return owner.updates > before && owner.Settled(); }, 10000);
  }
  FakeVestro vestro;
  QueueEditorWindow window;
  Menu menu;
  MenuOwner owner{menu};
};
}  // namespace

class ResourceMenusTest : public QObject {
  Q_OBJECT

 private slots:
  // Stations: folders named by number, in order of number; other folders and files stay out.
  // Each row gets an empty station record in its folder, loaded afterwards.
  void stations() {
    MenuShow<VSStationMenu> show("stations/");
    for (const char* folder : {"stations/", "stations/10/", "stations/2/", "stations/notes/"}) show.Folder(folder);
    show.vestro.files.insert("stations/readme.txt", "x");
    show.vestro.files.insert("stations/2/station.cfg", StationFile("Lobby"));
    show.vestro.files.insert("stations/10/station.cfg", StationFile("Stage"));
    show.owner.loadRows = false;
    QVERIFY(show.Refresh());
    QCOMPARE(show.menu.MenuRowCount(), qint64(2));
    for (qint64 row : {0, 1}) {
      const VSResourceListRowDataPtr data = show.menu.rowData(row);
      QVERIFY(data->dirty);
      QVERIFY(dynamic_cast<StationResource*>(data->res().get()));
      QCOMPARE(data->res()->directory, QStringLiteral("stations/%1/").arg(data->resID()));
    }
    QCOMPARE(show.menu.rowData(0)->resID(), qint64(2));
    QCOMPARE(show.menu.rowData(1)->category(), QStringLiteral("10"));
    QVERIFY(show.menu.RequestNextDirtyRow(&show.owner));
    QTRY_VERIFY(show.owner.Settled() && show.owner.loaded.size() == 2);
    QCOMPARE(show.owner.Texts(), QStringList({"2: Lobby", "10: Stage"}));
    QCOMPARE(show.menu.HighestID(), qint64(10));
    QCOMPARE(show.menu.GetResourceByID(10)->directory, QStringLiteral("stations/10/"));
  }

  // Pages: folders "p" and a number (any letter case) in order of number; a folder of another
  // name stays out, one whose name has no number is page 0.
  void pages() {
    MenuShow<VSPageMenu> show("stations/3/");
    for (const char* folder : {"stations/3/", "stations/3/p3/", "stations/3/p1/", "stations/3/layouts/",
                               "stations/3/P2/", "stations/3/pics/"})
      show.Folder(folder);
    show.vestro.files.insert("stations/3/p1/0.page", PageFile("Main"));
    show.owner.loadRows = false;
    QVERIFY(show.Refresh());
    QCOMPARE(show.menu.PageCount(), qint64(4));
    QList<qint64> numbers;
    for (qint64 row = 0; row < show.menu.PageCount(); ++row) numbers << show.menu.PageNumberByIndex(row);
    QCOMPARE(numbers, QList<qint64>({0, 1, 2, 3}));
    QCOMPARE(show.menu.rowData(1)->res()->directory, QStringLiteral("stations/3/p1/"));
    QCOMPARE(show.menu.rowData(2)->category(), QStringLiteral("P2"));
    show.menu.RemoveAllRows();
    QCOMPARE(show.menu.PageCount(), qint64(0));
    QVERIFY(!show.menu.rowData(0));
  }

  // A second refresh of the same folders adds and loads nothing; a folder gone loses its row; a
  // number to select is selected at the end of the listing and then forgotten.
  void refreshes() {
    MenuShow<VSStationMenu> show("stations/");
    for (const char* folder : {"stations/", "stations/1/", "stations/4/"}) show.Folder(folder);
    for (const char* file : {"stations/1/station.cfg", "stations/4/station.cfg"}) show.vestro.files.insert(file, "");
    QVERIFY(show.Refresh());
    QTRY_COMPARE(show.owner.loaded.size(), 2);
    QVERIFY(show.Refresh(4));
    QCOMPARE(show.owner.loaded.size(), 2);
    QCOMPARE(show.menu.SelectedRowData()->resID(), qint64(4));
    QCOMPARE(show.menu.selectIDAfterRefresh, qint64(-1));
    show.window.directories.remove("stations/1/");
    QVERIFY(show.Refresh());
    QCOMPARE(show.owner.Texts(), QStringList({"4: "}));
    // Refreshes asked for while one runs are one more listing after it.
    show.menu.RefreshListing(-1);
    show.menu.RefreshListing(-1);
    show.menu.RefreshListing(-1);
    QTRY_COMPARE(show.owner.updates, 5);
    QVERIFY(show.owner.Settled());
    QCOMPARE(show.window.log.filter("list").size(), 5);
  }

  // Look-ups on an empty menu and selection by number: the menu reports it as a change.
  void lookupsAndSelection() {
    MenuShow<VSStationMenu> show("stations/");
    QCOMPARE(show.menu.HighestID(), qint64(-1));
    QCOMPARE(show.menu.RowWithID(-1), qint64(-1));
    QVERIFY(!show.menu.rowData(0));
    QVERIFY(!show.menu.SelectedRowData());
    auto five = std::make_shared<StationResource>();
    five->resID = 5;
    show.menu.AddResourceWithID(5, five, "5", 0, QDateTime());
    show.menu.AddResourceWithID(3, nullptr, "3", 0, QDateTime());
    QCOMPARE(show.menu.currentIndex(), -1);
    // A row added without a record shows "*"; without a row-text handler a row shows nothing.
    QCOMPARE(show.owner.Texts(), QStringList({"*", "5: "}));
    show.menu.SelectRowWithID(5);
    QCOMPARE(show.menu.SelectedRowData()->resID(), qint64(5));
    QCOMPARE(show.owner.userChanges, 1);
    show.menu.SelectRowWithID(8);
    QVERIFY(!show.menu.SelectedRowData());
    show.menu.GetRowText = nullptr;
    show.menu.RefreshRow(1, false);
    QCOMPARE(show.menu.itemText(1), QString());
    // The only dirty row has no record: nothing to load.
    show.menu.rowData(1)->dirty = false;
    QVERIFY(!show.menu.RequestNextDirtyRow(&show.owner));
    QCOMPARE(show.owner.loading.last(), false);
  }

  // Renumbering keeps the row's place and text until the menu is sorted; sorting keeps the
  // selected station selected without telling the owner of a change.
  void renumberAndSort() {
    BeepCounter beeps;
    MenuShow<VSStationMenu> show("stations/");
    for (qint64 number : {3, 5, 7}) {
      auto station = std::make_shared<StationResource>();
      station->resID = number;
      show.menu.AddResourceWithID(number, station, QString::number(number), 0, QDateTime());
      show.menu.rowData(show.menu.RowWithID(number))->resCopy = station->Clone();
    }
    QVERIFY(!show.menu.RenumberStation(4, 9));
    QVERIFY(!show.menu.RenumberStation(5, 7));
    QCOMPARE(beeps.beeps, 1);
    QVERIFY(show.menu.RenumberStation(5, 9));
    QCOMPARE(show.owner.Texts(), QStringList({"3: ", "5: ", "7: "}));
    QCOMPARE(show.menu.rowData(1)->resID(), qint64(9));
    QCOMPARE(show.menu.rowData(1)->res()->resID, qint64(9));
    QCOMPARE(show.menu.rowData(1)->resCopy->resID, qint64(9));
    QVERIFY(show.menu.RenumberStation(3, 1));
    show.menu.SelectRowWithID(9);
    const int changes = show.owner.userChanges;
    show.menu.SortByRowTagAt();
    QCOMPARE(show.owner.Texts(), QStringList({"1: ", "7: ", "9: "}));
    QCOMPARE(show.menu.SelectedRowData()->resID(), qint64(9));
    QCOMPARE(show.owner.userChanges, changes);
  }

  // A load the window does not take is asked for again a little later.
  void refusedLoad() {
    MenuShow<VSStationMenu> show("stations/");
    show.Folder("stations/");
    show.Folder("stations/6/");
    show.vestro.files.insert("stations/6/station.cfg", StationFile("Bar"));
    show.owner.loadRows = false;
    QVERIFY(show.Refresh());
    show.window.acceptingRequests = false;
    QVERIFY(!show.menu.RequestNextDirtyRow(&show.owner));
    QCOMPARE(show.owner.loading.last(), false);
    show.window.acceptingRequests = true;
    QTRY_COMPARE_WITH_TIMEOUT(show.owner.Texts(), QStringList({"6: Bar"}), LoadRetry::Delays().first() * 8);
  }

  // A listing that fails ends with Loading(false) and keeps the rows.
  void failedListing() {
    MenuShow<VSStationMenu> show("stations/");
    show.Folder("stations/");
    show.Folder("stations/6/");
    QVERIFY(show.Refresh());
    show.window.listErrors.insert("stations/", 500);
    show.menu.RefreshListing(-1);
    QTRY_VERIFY(show.owner.Settled());
    QCOMPARE(show.menu.MenuRowCount(), qint64(1));
  }

  // A listing reply that answers with a folder deeper down than the one level asked for adds no
  // row: "stations/a/12/" is no station 12, "stations/3/old/p4/" no page 4. (Such an entry was once
  // taken by its last part.)
  void deeperEntriesAddNoRow() {
    MenuShow<VSStationMenu> stations("stations/");
    for (const char* folder : {"stations/", "stations/3/", "stations/a/", "stations/a/12/"}) stations.Folder(folder);
    stations.window.deeperEntries.insert("stations/", "stations/a/12/");
    stations.owner.loadRows = false;
    QVERIFY(stations.Refresh());
    QCOMPARE(stations.menu.MenuRowCount(), qint64(1));
    QCOMPARE(stations.menu.rowData(0)->resID(), qint64(3));
    MenuShow<VSPageMenu> pages("stations/3/");
    for (const char* folder : {"stations/3/", "stations/3/p1/", "stations/3/old/", "stations/3/old/p4/"})
      pages.Folder(folder);
    pages.window.deeperEntries.insert("stations/3/", "stations/3/old/p4/");
    pages.owner.loadRows = false;
    QVERIFY(pages.Refresh());
    QCOMPARE(pages.menu.PageCount(), qint64(1));
    QCOMPARE(pages.menu.PageNumberByIndex(0), qint64(1));
  }

  // A reread whose reply no menu took (its row had gone) is nothing on its way once its record has
  // gone, also for a record made later in the same place.
  void goneRecordHasNoRereadOnItsWay() {
    MenuShow<VSPageMenu> show("stations/3/");
    show.vestro.files.insert("stations/3/p1/0.page", PageFile("Main"));
    struct Unheard : VSWebDAVListener {
      void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override {}
      void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
      void FILE_ReceiveError(qint64, const QString&, const QVariant&) override { ++replies; }
      void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override { ++replies; }
      int replies = 0;
    } unheard;
    // The records are made in one place, as an allocator may give a freed record's memory to the next.
    alignas(PageResource) unsigned char place[sizeof(PageResource)];
    const auto make = [&place] {
      auto page = std::shared_ptr<PageResource>(new (place) PageResource(), [](PageResource* p) { p->~PageResource(); });
      page->directory = QStringLiteral("stations/3/p1/");
      return page;
    };
    std::shared_ptr<PageResource> gone = make();
    QVERIFY(show.menu.rereads().Ask(show.window, gone, &unheard));
    QVERIFY(show.menu.rereads().OnItsWay(gone.get()));
    QTRY_COMPARE(unheard.replies, 1);
    const std::weak_ptr<PageResource> watched = gone;
    gone.reset();
    QTRY_VERIFY(watched.expired());
    const std::shared_ptr<PageResource> made = make();
    QVERIFY(!show.menu.rereads().OnItsWay(made.get()));
  }

  // A reread whose request the window dropped unanswered (its copy gone with it) is nothing on its
  // way, before any other is asked: no reply will ever come.
  void droppedRereadIsNothingOnItsWay() {
    struct Dropping : QueueEditorWindow {
      using QueueEditorWindow::QueueEditorWindow;
      bool RequestLoadResource(const std::shared_ptr<Resource>& copy, VSWebDAVListener*, const QVariant&) override {
        held = copy;
        return true;
      }
      std::shared_ptr<Resource> held;
    };
    FakeVestro vestro;
    Dropping window(&vestro);
    RecordRereads rereads;
    const auto page = std::make_shared<PageResource>();
    page->directory = QStringLiteral("stations/3/p1/");
    QVERIFY(rereads.Ask(window, page, nullptr));
    QVERIFY(rereads.OnItsWay(page.get()));
    window.held.reset();
    QVERIFY(!rereads.OnItsWay(page.get()));
  }
};

VS_TEST(ResourceMenusTest)
#include "ResourceMenus_test.moc"
