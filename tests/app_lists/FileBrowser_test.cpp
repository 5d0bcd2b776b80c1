// The device file browser against Apache: the tree of a show's "web/" folder with its columns,
// expanding and collapsing, the sweep of one folder, deleting (asked, with Option, by key), a
// folder made when it is missing, adding a local file, drops handed to the upload window and what
// that window reports back, entries from outside the folder; and the drop types.
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "../app/AppTestSupport.h"
#include "AppUploadWindows.h"
#include "FileDescriptions.h"
#include "ListTestSupport.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "lists/UploadWindowFactory.h"
#include "lists/VSFileBrowserDropTypes.h"
#include "lists/VSFileBrowserListBox.h"

using namespace ListTest;
using Button = DialogPresenter::Button;

namespace {
// The upload window of the tests: writes down what it was asked to upload.
class RecordingUploads : public UploadWindowFactory {
 public:
  RecordingUploads() : mInstalled(this) {}
  void ShowUploadWindow(Vestro* vestro, const QString& dstPath, const QStringList& items, QWidget*,
                        Handlers handlers) override {
    calls << dstPath + u' ' + items.join(u',');
    lastVestro = vestro;
    last = std::move(handlers);
  }
  QStringList calls;
  Vestro* lastVestro = nullptr;
  Handlers last;

 private:
  ScopedInstall<UploadWindowFactory> mInstalled;
};

// A show on Apache with a web folder, its editor window and a browser of "web/".
struct BrowserShow {
  bool Start(bool withWeb = true) {
    if (!apache.Start()) return false;
    apache.WriteFile("shows/Gala/show.cfg", EditorTest::kShowConfig);
    if (withWeb) {
      apache.WriteFile("shows/Gala/web/index.html", "<html></html>");
      apache.WriteFile("shows/Gala/web/img/logo.png", QByteArray(1500, 'p'));
      apache.WriteFile("shows/Gala/web/img/Banner.png", "b");
      apache.MakeFolder("shows/Gala/web/img/sub");
      apache.MakeFolder("shows/Gala/web/css");
    }
    app = EditorTest::MakeApp();
    vestro = EditorTest::Controller(apache);
    window = EditorTest::Open(vestro.get(), "shows/Gala/");
    if (!window) return false;
    browser.setColumnCount(4);
    browser.setHeaderLabels({"Name", "Size", "Kind", "Date"});
    browser.SetColumnWidths("40%,10%,25%,25%");
    browser.setVestro(vestro.get());
    browser.setEditorWindow(window);
    browser.path = "web/";
    QObject::connect(&browser, &VSFileBrowserListBox::DirectoryUpdated, [this] { ++updates; });
    QObject::connect(&browser, &VSFileBrowserListBox::Loading, [this](bool on) { loading << on; });
    QObject::connect(&browser, &VSFileBrowserListBox::ListCaptionUpdated,
                     [this](const QString& caption) { captions << caption; });
    return true;
  }
  ~BrowserShow() {
    if (window) EditorTest::Dismiss(window);
  }
  // Lists a folder and waits for the end of its listing.
  bool List(const QString& folder) {
    const int before = updates;
    browser.RefreshListing(folder, -1);
    return QTest::qWaitFor([&] { return updates > before && !loading.isEmpty() && !loading.last(); }, 20000);
  }
  bool Expand(const QString& folder) {
    const int before = updates;
    browser.SetRowExpanded(browser.RowWithPath(folder), true);
    return QTest::qWaitFor([&] { return updates > before; }, 20000);
  }
  QStringList Names() const {
    QStringList names;
    for (qint64 row = 0; row < browser.RowCount(); ++row)
      names << QString(int(browser.RowDepth(row)) * 2, u' ') + browser.CellText(row, 0);
    return names;
  }

  RecordingPresenter presenter;
  ApachePeer apache;
  std::unique_ptr<App> app;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
  VSFileBrowserListBox browser;
  int updates = 0;
  QList<bool> loading;
  QStringList captions;
};

void SendDrag(QWidget* viewport, QEvent::Type type, const QPoint& point, QMimeData* data) {
  if (type == QEvent::Drop) {
    QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    return;
  }
  if (type == QEvent::DragEnter) {
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    return;
  }
  QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
}
}  // namespace

class FileBrowserTest : public QObject {
  Q_OBJECT

 private slots:
  // The root folder's items in name order, each with its size, kind and date; a folder expands
  // into its own items below it and collapses again; the root folder itself has no row.
  void tree() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    QVERIFY(show.List("web/"));
    QCOMPARE(show.Names(), QStringList({"css", "img", "index.html"}));
    QCOMPARE(show.loading, QList<bool>({true, false}));
    const qint64 index = show.browser.RowWithPath("WEB/Index.HTML");
    QCOMPARE(index, qint64(2));
    QCOMPARE(show.browser.CellText(index, 1), StringConversions::FileSizeString(13));
    QCOMPARE(show.browser.CellText(index, 2), StringConversions::FileTypeFromPath("web/index.html"));
    QVERIFY(!show.browser.CellText(index, 3).isEmpty());
    QCOMPARE(show.browser.CellText(1, 1), QStringLiteral("-"));
    QCOMPARE(show.browser.CellText(1, 2), QStringLiteral("Folder"));
    QVERIFY(show.browser.rowData(1)->isDirectory && show.browser.rowData(1)->path == "web/img/");
    QVERIFY(show.Expand("web/img/"));
    QCOMPARE(show.Names(), QStringList({"css", "img", "  Banner.png", "  logo.png", "  sub", "index.html"}));
    QCOMPARE(show.browser.rowData(3)->indentLevel, qint64(1));
    QCOMPARE(show.browser.ParentRowForPath("web/img/logo.png"), qint64(1));
    QCOMPARE(show.browser.ParentRowForPath("web/index.html"), qint64(-1));
    QVERIFY(show.Expand("web/img/sub/"));
    QCOMPARE(show.browser.RowCount(), qint64(6));
    show.browser.SetRowExpanded(1, false);
    QCOMPARE(show.Names(), QStringList({"css", "img", "index.html"}));
    // The caption names the selected item below "/show/".
    show.browser.UpdateListCaption();
    show.browser.setSelectedRow(2);
    show.browser.UpdateListCaption();
    QCOMPARE(show.captions.mid(show.captions.size() - 2), QStringList({"", "/show/web/index.html"}));
  }

  // A listing removes the rows of its own folder that have gone and leaves other folders alone.
  void sweepOfOneFolder() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    QVERIFY(show.List("web/"));
    QVERIFY(show.Expand("web/img/"));
    QVERIFY(QFile::remove(show.apache.root() + "/shows/Gala/web/index.html"));
    QVERIFY(QDir(show.apache.root() + "/shows/Gala/web/img/sub").removeRecursively());
    QVERIFY(show.List("web/"));
    QCOMPARE(show.Names(), QStringList({"css", "img", "  Banner.png", "  logo.png", "  sub"}));
    QVERIFY(show.List("web/img/"));
    QCOMPARE(show.Names(), QStringList({"css", "img", "  Banner.png", "  logo.png"}));
  }

  // Deleting asks first (unless Option is held down); Backspace starts it too. After the device
  // acknowledges, the item's folder is listed again.
  void deleting_data() {
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("cancelled") << Button::Cancel << false << false << false;
    QTest::newRow("confirmed") << Button::Action << false << false << true;
    QTest::newRow("with option") << Button::Cancel << true << false << true;
    QTest::newRow("backspace") << Button::Action << false << true << true;
  }
  void deleting() {
    QFETCH(Button, answer);
    QFETCH(bool, option);
    QFETCH(bool, byKey);
    QFETCH(bool, deleted);
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    show.presenter.answer = answer;
    show.browser.OptionKeyDown = [option] { return option; };
    QVERIFY(show.List("web/"));
    QVERIFY(show.Expand("web/img/"));
    show.browser.setSelectedRow(show.browser.RowWithPath("web/img/logo.png"));
    const int before = show.updates;
    if (byKey)
      QTest::keyClick(&show.browser, Qt::Key_Backspace);
    else
      show.browser.DoDelete();
    QCOMPARE(show.presenter.shown.size(), option ? 0 : 1);
    if (!option) {
      QCOMPARE(show.presenter.shown.first().message, QStringLiteral("Do you want to delete the file \"logo.png\"?"));
      QCOMPARE(show.presenter.shown.first().explanation, QStringLiteral("This operation cannot be undone."));
      QCOMPARE(show.presenter.shown.first().actionCaption, QStringLiteral("Delete"));
    }
    if (deleted) {
      QTRY_VERIFY(show.updates > before);
      QCOMPARE(show.browser.RowWithPath("web/img/logo.png"), qint64(-1));
    } else {
      QTest::qWait(200);
    }
    QCOMPARE(show.apache.Exists("shows/Gala/web/img/logo.png"), !deleted);
    QCOMPARE(show.browser.RowWithPath("web/index.html") >= 0, true);
  }

  // A folder is named as a directory in the question.
  void deletingAFolderAsks() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    show.presenter.answer = Button::Action;
    QVERIFY(show.List("web/"));
    show.browser.setSelectedRow(show.browser.RowWithPath("web/css/"));
    show.browser.DoDelete();
    QCOMPARE(show.presenter.messages(), QStringList({"Do you want to delete the directory \"css\"?"}));
    QTRY_COMPARE(show.Names(), QStringList({"img", "index.html"}));
    QVERIFY(!show.apache.Exists("shows/Gala/web/css"));
  }

  // A folder missing on the device is made when it is listed, and its listing ends as usual.
  void missingFolderIsMade() {
    BrowserShow show;
    QVERIFY2(show.Start(false), qPrintable(show.apache.errorText()));
    QVERIFY(show.List("web/"));
    QVERIFY(show.apache.Exists("shows/Gala/web"));
    QCOMPARE(show.browser.RowCount(), qint64(0));
  }

  // One local file is added to the root folder through the window's queue; its row appears.
  void addingAFile() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    QVERIFY(show.List("web/"));
    QTemporaryDir dir;
    QFile song(dir.filePath("song.mp3"));
    QVERIFY(song.open(QIODevice::WriteOnly) && song.write("ID3") == 3);
    song.close();
    AppTest::ScriptedChooser chooser;
    chooser.answers = {std::nullopt, song.fileName()};
    show.browser.DoNew();
    QCOMPARE(chooser.requests.size(), 1);
    QCOMPARE(chooser.requests.first().title, QStringLiteral("Select a File to Add"));
    QCOMPARE(chooser.requests.first().actionCaption, QStringLiteral("Add"));
    show.browser.DoNew();
    QTRY_VERIFY_WITH_TIMEOUT(show.browser.RowWithPath("web/song.mp3") >= 0, 20000);
    QCOMPARE(show.apache.ReadFile("shows/Gala/web/song.mp3"), QByteArray("ID3"));
    // A file that cannot be read is told, and nothing is stored.
    chooser.answers = {dir.filePath("gone.mp3")};
    show.browser.DoNew();
    QTRY_COMPARE(show.presenter.messages(), QStringList({"\"gone.mp3\" could not be added."}));
    QVERIFY(!show.apache.Exists("shows/Gala/web/gone.mp3"));
  }

  // Items dropped on a file go into that file's folder, on a folder into that folder, anywhere
  // else into the root folder; the upload window gets them with the controller. Nothing on the
  // device is touched by the drop itself, also for a folder whose name exists there (the upload
  // window asks before it replaces one). What the window reports back: a folder it replaces is
  // collapsed; when it ends, its destination is listed again.
  void drops() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    RecordingUploads uploads;
    show.browser.resize(500, 300);
    show.browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&show.browser));
    QVERIFY(show.List("web/"));
    QVERIFY(show.Expand("web/img/"));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("img"));
    QFile readme(dir.filePath("README"));
    QVERIFY(readme.open(QIODevice::WriteOnly));
    readme.close();
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(dir.filePath("img")), QUrl::fromLocalFile(readme.fileName()),
                   QUrl("http://example.com/page")});
    std::unique_ptr<QMimeData> owned(data);
    QWidget* viewport = show.browser.viewport();
    const auto centre = [&](const QString& path) {
      return show.browser.visualItemRect(show.browser.topLevelItem(int(show.browser.RowWithPath(path)))).center();
    };
    const QString base = "shows/Gala/";
    struct Drop {
      QPoint point;
      QString destination;
      qint64 target;
    };
    const QList<Drop> targets = {
        {centre("web/img/logo.png"), base + "web/img/", show.browser.RowWithPath("web/img/")},
        {centre("web/img/"), base + "web/img/", show.browser.RowWithPath("web/img/")},
        {centre("web/index.html"), base + "web/", -1},
        {QPoint(20, viewport->height() - 3), base + "web/", -1},
    };
    const QString items = dir.filePath("img") + u',' + QFileInfo(readme).absoluteFilePath();
    for (const Drop& drop : targets) {
      SendDrag(viewport, QEvent::DragEnter, drop.point, data);
      SendDrag(viewport, QEvent::DragMove, drop.point, data);
      QCOMPARE(show.browser.dragOverRow(), drop.target);
      SendDrag(viewport, QEvent::Drop, drop.point, data);
      QCOMPARE(show.browser.dragOverRow(), qint64(-1));
      QCOMPARE(uploads.calls.last(), drop.destination + u' ' + items);
    }
    QCOMPARE(uploads.lastVestro, show.vestro.get());
    QVERIFY(show.apache.Exists("shows/Gala/web/img/logo.png"));
    uploads.last.collapseRowForPath(base + "web/img/");
    QVERIFY(!show.browser.RowExpanded(show.browser.RowWithPath("web/img/")));
    QCOMPARE(show.browser.RowWithPath("web/img/logo.png"), qint64(-1));
    QVERIFY(show.apache.WriteFile("shows/Gala/web/README", ""));
    const int before = show.updates;
    uploads.last.uploadFinished(base + "web/");
    QTRY_VERIFY(show.updates > before);
    QVERIFY(show.browser.RowWithPath("web/README") >= 0);
    QVERIFY(!show.window->changed());
  }

  // The program's upload window puts a dropped file on the device and the browser lists it.
  void dropUploadsThroughTheUploadWindow() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    AppUploadWindows uploads;
    ScopedInstall<UploadWindowFactory> installed(&uploads);
    QVERIFY(show.List("web/"));
    QTemporaryDir dir;
    QFile page(dir.filePath("about.html"));
    QVERIFY(page.open(QIODevice::WriteOnly) && page.write("<p>about</p>") > 0);
    page.close();
    show.browser.DoUploadFiles("shows/Gala/web/", {page.fileName()});
    QTRY_VERIFY_WITH_TIMEOUT(show.browser.RowWithPath("web/about.html") >= 0, 20000);
    QCOMPARE(show.apache.ReadFile("shows/Gala/web/about.html"), QByteArray("<p>about</p>"));
  }

  // Without an upload window, a drop only sounds the alert.
  void dropWithoutUploadWindow() {
    BeepCounter beeps;
    VSFileBrowserListBox browser;
    browser.DoUploadFiles("shows/Gala/web/", {"/tmp"});
    QCOMPARE(beeps.beeps, 1);
  }

  // An upload into an offline project marks its window changed, so it is saved back.
  void uploadIntoOfflineProject() {
    RecordingPresenter presenter;
    std::unique_ptr<App> app = EditorTest::MakeApp();
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("Tour/web")));
    QFile config(dir.filePath("Tour/show.cfg"));
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write(EditorTest::kShowConfig) > 0);
    config.close();
    std::unique_ptr<Vestro> project = EditorTest::Project(dir.filePath("Tour.vs2"));
    ShowEditorWindow* window = EditorTest::Open(project.get(), dir.filePath("Tour") + u'/');
    QVERIFY(window);
    window->bundlePath = dir.filePath("Tour.vs2");
    VSFileBrowserListBox browser;
    browser.setVestro(project.get());
    browser.setEditorWindow(window);
    browser.path = "web/";
    QSignalSpy updates(&browser, &VSFileBrowserListBox::DirectoryUpdated);
    QFile file(dir.filePath("Tour/web/new.css"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    browser.HandleUploadFinished(window->showPath + "web/");
    QTRY_COMPARE(updates.size(), 1);
    QVERIFY(browser.RowWithPath("web/new.css") >= 0);
    QVERIFY(window->changed());
    window->setWindowModified(false);
    QVERIFY(EditorTest::CloseAndWait(window));
  }

  // Entries of a listing that lie outside the listed folder, or climb out of it, make no row.
  void entriesOutsideTheFolder() {
    RecordingPresenter presenter;
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    window.directories.insert("web/");
    vestro.files.insert("web/ok.txt", "x");
    VSFileBrowserListBox browser;
    browser.setVestro(&vestro);
    browser.setEditorWindow(&window);
    browser.path = "web/";
    QSignalSpy updates(&browser, &VSFileBrowserListBox::DirectoryUpdated);
    browser.RefreshListing("web/", -1);
    for (const char* path : {"web/../show.cfg", "audio/a.wav", "web/./x.txt", "shows/other/web/y.txt"})
      browser.FILE_ReceiveDirectoryItem(QLatin1String(path), QDateTime(), 1, false, QStringLiteral("web/"));
    QTRY_COMPARE(updates.size(), 1);
    QCOMPARE(browser.RowCount(), qint64(1));
    QCOMPARE(browser.CellText(0, 0), QStringLiteral("ok.txt"));
  }

  // The drop types: one type, "special/any", for every local file and folder.
  void dropTypes() {
    QCOMPARE(VSFileBrowserDropTypes::All(), QStringLiteral("special/any"));
    VSFileBrowserDropTypes::Initialize();
    const std::optional<DropFileType> any = VSFileBrowserDropTypes::Any();
    QVERIFY(any);
    QCOMPARE(any->name, QStringLiteral("special/any"));
    QCOMPARE(any->conformsTo, QStringLiteral("public.data"));
    QCOMPARE(any->macType, QStringLiteral("????"));
    QVERIFY(any->extensions.isEmpty() && any->mimeType.isEmpty() && !any->imported);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("folder"));
    for (const char* name : {"plain", "song.mp3"}) {
      QFile file(dir.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("plain")), QUrl("https://example.com/x.png"),
                  QUrl::fromLocalFile(dir.filePath("folder")), QUrl::fromLocalFile(dir.filePath("song.mp3"))});
    QCOMPARE(VSFileBrowserDropTypes::LocalItems(data),
             QStringList({dir.filePath("plain"), dir.filePath("folder"), dir.filePath("song.mp3")}));
  }
};

VS_TEST(FileBrowserTest)
#include "FileBrowser_test.moc"
