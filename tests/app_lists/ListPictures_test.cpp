// Pictures of the lists for a person to look at, in the light and the dark desktop appearance: a
// cue list with rows loaded and rows still loading, the file browser with an expanded folder and
// a drop target, the station and page menus; each with its text checked for contrast.
#include <QAbstractItemView>
#include <QHeaderView>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "../ui/controls/DrawnControlTestSupport.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "ListTestSupport.h"
#include "PageResource.h"
#include "RecordingPresenter.h"
#include "StationResource.h"
#include "TestRegistry.h"
#include "lists/VSFileBrowserListBox.h"
#include "lists/VSPageMenu.h"
#include "lists/VSStationMenu.h"

using namespace ListTest;

namespace {
// The text of a cell reaches the contrast text needs.
void CheckCell(const QImage& picture, const QRect& cell, const QString& what) {
  const DesktopAppearance::TextSample text = DesktopAppearance::MeasureText(picture, cell);
  QVERIFY2(text.inkPixels > 0, qPrintable(what + ": nothing drawn"));
  QVERIFY2(text.ratio >= DesktopAppearance::kTextContrast, qPrintable(what + ": " + text.Describe()));
}

QRect CellRect(QTreeWidget& list, qint64 row, int column) {
  QRect cell = list.visualItemRect(list.topLevelItem(int(row)));
  cell.setLeft(list.header()->sectionViewportPosition(column));
  cell.setWidth(list.header()->sectionSize(column));
  return cell.translated(list.viewport()->mapTo(list.window(), QPoint(0, 0)));
}
}  // namespace

class ListPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void cueList_data() { DesktopAppearance::AppearanceRows(); }
  void cueList() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    window.directories.insert("cues/Main/");
    const QStringList names = {"House to half", "Preset wash", "Blackout", "Walk in", "Curtain up", "Finale"};
    for (int n = 1; n <= names.size(); ++n) {
      CueResource cue(n * 100);
      cue.name = names.at(n - 1);
      vestro.files.insert(QStringLiteral("cues/Main/%1.00.cue").arg(n), cue.StringValue());
    }
    VSResourceListBox list;
    list.setVestro(&vestro);
    list.setEditorWindow(&window);
    list.path = "cues/Main/";
    ListOwner owner(list, "cue", [](qint64 number) { return std::make_shared<CueResource>(number); });
    list.setColumnCount(3);
    list.setHeaderHidden(false);
    list.setHeaderLabels({"Number", "Name", "Timing"});
    list.SetColumnWidths("70,220,110");
    // The cue editor's cells: number, name and fade times.
    list.GetCellTextEvent = [](const std::shared_ptr<Resource>& res, qint64 column) -> std::optional<QString> {
      const auto& cue = static_cast<const CueResource&>(*res);
      if (column == 0) return cue.IDString();
      if (column == 1) return cue.name;
      return StringConversions::FadeTimeString(cue.fadeTimes());
    };
    owner.loadRows = false;
    list.resize(420, 190);
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    list.RefreshListing(-1);
    QTRY_COMPARE(owner.directoryUpdates, 1);
    // The first four loaded, the last two still loading.
    for (int n = 0; n < 4; ++n) {
      const std::shared_ptr<Resource> res = list.rowData(n)->res();
      res->SetStringValue(vestro.files.value(res->Path()));
      list.rowData(n)->loading = false;
      list.rowData(n)->dirty = false;
      list.RefreshRow(n, false);
    }
    list.setSelectedRow(1);
    QCoreApplication::processEvents();
    const QImage picture = DrawnControlTest::Grab(list);
    DrawnControlTest::Keep(picture, "CueList_" + DesktopAppearance::Name(dark));
    CheckCell(picture, CellRect(list, 0, 1), "loaded name");
    CheckCell(picture, CellRect(list, 1, 1), "selected name");
    CheckCell(picture, CellRect(list, 5, 0), "loading number");
    QVERIFY(list.CellText(5, 1).isEmpty());
  }

  void fileBrowser_data() { DesktopAppearance::AppearanceRows(); }
  void fileBrowser() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    FakeVestro vestro;
    QueueEditorWindow window(&vestro, "shows/Gala/");
    for (const char* folder : {"web/", "web/img/", "web/css/"}) window.directories.insert(folder);
    const QDateTime when(QDate(2026, 5, 14), QTime(18, 30));
    for (const char* file : {"web/index.html", "web/img/logo.png", "web/img/a-very-long-picture-name-for-the-banner.png",
                             "web/css/site.css", "web/favicon.ico"}) {
      vestro.files.insert(file, QByteArray(2400, 'x'));
      window.modified.insert(file, when);
    }
    VSFileBrowserListBox browser;
    browser.setVestro(&vestro);
    browser.setEditorWindow(&window);
    browser.path = "web/";
    browser.setHeaderHidden(false);
    browser.setHeaderLabels({"Name", "Size", "Kind", "Date"});
    browser.resize(560, 200);
    browser.SetColumnWidths("40%,10%,25%,25%");
    QSignalSpy updates(&browser, &VSFileBrowserListBox::DirectoryUpdated);
    browser.show();
    QVERIFY(EventLoopWait::WindowExposed(&browser));
    browser.RefreshListing("web/", -1);
    QTRY_COMPARE(updates.size(), 1);
    browser.SetRowExpanded(browser.RowWithPath("web/img/"), true);
    QTRY_COMPARE(updates.size(), 2);
    browser.setSelectedRow(browser.RowWithPath("web/index.html"));
    // A drag held over a picture of "img": the folder is the drop target.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QDir::tempPath())});
    const QPoint over = browser.visualItemRect(browser.topLevelItem(int(browser.RowWithPath("web/img/logo.png")))).center();
    QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(browser.viewport(), &enter);
    QDragMoveEvent move(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(browser.viewport(), &move);
    QCoreApplication::processEvents();
    const QImage picture = DrawnControlTest::Grab(browser);
    DrawnControlTest::Keep(picture, "FileBrowser_" + DesktopAppearance::Name(dark));
    const qint64 logo = browser.RowWithPath("web/img/logo.png");
    QRect name = CellRect(browser, logo, 0);
    name.setLeft(name.left() + 24 + VSFileBrowserListBox::kIndentStep);
    CheckCell(picture, name, "file name");
    CheckCell(picture, CellRect(browser, logo, 2), "kind");
    QRect selected = CellRect(browser, browser.RowWithPath("web/index.html"), 0);
    selected.setLeft(selected.left() + 24);
    CheckCell(picture, selected, "selected name");
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(browser.viewport(), &leave);
  }

  void menus_data() { DesktopAppearance::AppearanceRows(); }
  void menus() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    QWidget panel;
    panel.resize(420, 60);
    VSStationMenu stations(&panel);
    VSPageMenu pages(&panel);
    stations.setGeometry(10, 15, 190, 28);
    pages.setGeometry(215, 15, 190, 28);
    stations.GetRowText = [](const std::shared_ptr<Resource>& res) {
      return QStringLiteral("%1: %2").arg(res->resID).arg(static_cast<const StationResource&>(*res).name());
    };
    pages.GetRowText = [](const std::shared_ptr<Resource>& res) {
      return QStringLiteral("%1: %2").arg(res->resID).arg(static_cast<const PageResource&>(*res).name);
    };
    const QStringList stationNames = {"Lobby", "Stage left", "Booth"};
    for (int n = 1; n <= 3; ++n) {
      auto station = std::make_shared<StationResource>();
      station->resID = n;
      station->setName(stationNames.at(n - 1));
      stations.AddResourceWithID(n, station, QString::number(n), 0, QDateTime());
      auto page = std::make_shared<PageResource>();
      page->resID = n;
      page->name = QStringLiteral("Page %1").arg(n);
      pages.AddResourceWithID(n, page, QStringLiteral("p%1").arg(n), 0, QDateTime());
    }
    pages.AddResourceWithID(4, nullptr, "p4", 0, QDateTime());
    stations.SelectRowWithID(2);
    pages.SelectRowWithID(4);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    const QImage closed = DrawnControlTest::Grab(panel);
    DrawnControlTest::Keep(closed, "StationAndPageMenus_" + DesktopAppearance::Name(dark));
    CheckCell(closed, stations.geometry().adjusted(6, 4, -24, -4), "station menu");
    stations.showPopup();
    QAbstractItemView* popup = stations.view();
    QVERIFY(EventLoopWait::WindowExposed(popup->window()));
    const QImage open = DrawnControlTest::Grab(*popup->window());
    DrawnControlTest::Keep(open, "StationMenuOpen_" + DesktopAppearance::Name(dark));
    QRect first = popup->visualRect(popup->model()->index(0, 0));
    first.translate(popup->viewport()->mapTo(popup->window(), QPoint(0, 0)));
    CheckCell(open, first, "menu row");
    stations.hidePopup();
  }
};

VS_TEST(ListPicturesTest)
#include "ListPictures_test.moc"
