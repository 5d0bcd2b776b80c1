// The device file browser against Apache: the tree of a show's "web/" folder with its columns,
// expanding and collapsing, the sweep of one folder, deleting (asked, with Option, by key), a
// folder made when it is missing, adding a local file, drops handed to the upload window and what
// that window reports back, entries from outside the folder; uploads into an offline project (what
// arrives is kept, also when the upload is cancelled; what a project file could not hold is
// refused); work in an offline project offered back after an abnormal end; and the drop types.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <optional>
#include <utility>

#include "../app/AppTestSupport.h"
#include "AppUploadWindows.h"
#include "AsyncItem.h"
#include "EventLoopWait.h"
#include "FileDescriptions.h"
#include "HeldLocalCopy.h"
#include "ListTestSupport.h"
#include "ProjectBounds.h"
#include "RecordingPresenter.h"
#include "Resource.h"
#include "StringHelpers.h"
#include "TestDeviceFiles.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "VestroProjectArchiver.h"
#include "WorkingFolders.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "editor/ShowEditorWindow.h"
#include "folders/UploadFileWindow.h"
#include "lists/ListingState.h"
#include "lists/UploadWindowFactory.h"
#include "lists/VSFileBrowserDropTypes.h"
#include "lists/VSFileBrowserListBox.h"
#include "transport/ListenerErrors.h"
#include "transport/VSWebDAVListener.h"

using namespace ListTest;
using Button = DialogPresenter::Button;

namespace {
// The upload window of the tests: writes down what it was asked to upload.
class RecordingUploads : public UploadWindowFactory {
 public:
  RecordingUploads() : mInstalled(this) {}
  void ShowUploadWindow(EditorWindow& window, const QString& dstPath, const QStringList& items, QWidget*,
                        Handlers handlers) override {
    calls << dstPath + u' ' + items.join(u',');
    lastWindow = &window;
    last = std::move(handlers);
  }
  QStringList calls;
  EditorWindow* lastWindow = nullptr;
  Handlers last;

 private:
  ScopedInstall<UploadWindowFactory> mInstalled;
};

// Holds the window's queue until released, as an operation on its way does.
class QueueHold : public AsyncItem {
 public:
  bool Execute() override { return true; }
  void Release() {
    Finish([] {});
  }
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
    return EventLoopWait::Until([&] { return updates > before && !loading.isEmpty() && !loading.last(); }, 20000);
  }
  bool Expand(const QString& folder) {
    const int before = updates;
    browser.SetRowExpanded(browser.RowWithPath(folder), true);
    return EventLoopWait::Until([&] { return updates > before; }, 20000);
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

bool WriteLocal(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file of `size` bytes with nothing on the disk.
bool WriteSparse(const QString& path, qint64 size) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.resize(size);
}

QByteArray ReadLocal(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's upload window while it is open.
UploadFileWindow* OpenUploadWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<UploadFileWindow*>(widget);
    if (window && !window->hasClosed()) return window;
  }
  return nullptr;
}

void SendDrag(QWidget* viewport, QEvent::Type type, const QPoint& point, QMimeData* data);

// An offline project unpacked into the folder "Tour" (its project file "Tour.vs2", written when
// it closes changed), its editor window and a browser of "web/" with the program's upload window;
// local files to upload go into `source`.
struct OfflineBrowser {
  // working: unpacked into a working folder (WorkingFolders) instead, as the gate unpacks it.
  bool Start(bool working = false) {
    bundle = dir.filePath("Tour.vs2");
    folder = working ? WorkingFolders::Make(bundle) : dir.filePath("Tour");
    if (!WriteLocal(folder + "/show.cfg", EditorTest::kShowConfig) || !QDir().mkpath(folder + "/web")) return false;
    project = EditorTest::Project(bundle);
    window = EditorTest::Open(project.get(), folder + u'/', bundle);
    if (!window) return false;
    browser.setVestro(project.get());
    browser.setEditorWindow(window);
    browser.path = "web/";
    browser.resize(500, 300);
    browser.show();
    return EventLoopWait::WindowExposed(&browser);
  }
  ~OfflineBrowser() {
    if (window) EditorTest::Dismiss(window);
  }
  // Drops the local items on the list's empty part: into "web/".
  void Drop(const QStringList& items) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& item : items) urls << QUrl::fromLocalFile(item);
    data.setUrls(urls);
    const QPoint empty(20, browser.viewport()->height() - 3);
    for (const QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop})
      SendDrag(browser.viewport(), type, empty, &data);
  }
  // Every entry of the project's folder, as sorted relative paths; folders end in "/".
  QStringList Tree() const { return TestFiles::Tree(folder); }
  // A file of the project file as unpacking it gives it; nothing when it is not there.
  std::optional<QByteArray> Packed(const QString& name) const {
    QTemporaryDir into;
    const QString unpacked = into.filePath("Unpacked");
    if (!QDir().mkpath(unpacked) || !VestroProjectArchiver::UnpackProject(bundle, QFileInfo(unpacked)))
      return std::nullopt;
    QFile file(unpacked + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
  }

  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  AppUploadWindows uploads;
  ScopedInstall<UploadWindowFactory> installed{&uploads};
  QTemporaryDir dir;
  QTemporaryDir source;
  QString folder;
  QString bundle;
  std::unique_ptr<Vestro> project;
  ShowEditorWindow* window = nullptr;
  VSFileBrowserListBox browser;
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
// Writes down every answer a listener hears: "code path" for an error, "ack path", "data" for data.
struct AnswerLog : VSWebDAVListener {
  void FILE_ReceiveACK(const QString& path, qint64, const QVariant&) override { answers << "ack " + path; }
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime&, qint64, bool, const QVariant&) override {
    if (path.isEmpty()) answers << "listed";
  }
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant&) override {
    answers << QString::number(code) + u' ' + path;
  }
  void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override { answers << "data"; }
  QStringList answers;
};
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

  // A folder whose listing the controller refuses keeps its rows, and the list says on itself that
  // they are an earlier listing's and why, until the folder lists whole again.
  void refusedRelistingSaysTheRowsAreEarlier() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    QVERIFY(show.List("web/"));
    QVERIFY(show.Expand("web/img/"));
    const QStringList names = show.Names();
    QCOMPARE(show.browser.notice(), QString());
    const auto relist = [&show](const QString& folder) {
      show.loading.clear();
      show.browser.RefreshListing(folder, -1);
      return EventLoopWait::Until([&] { return !show.loading.isEmpty() && !show.loading.last(); }, 20000);
    };
    show.apache.Stop();
    show.apache.Refuse("PROPFIND", "shows/Gala/web/img/");
    QVERIFY2(show.apache.Start(), qPrintable(show.apache.errorText()));
    QVERIFY(relist("web/img/"));
    const QString problem = QStringLiteral("The folder \"web/img/\" could not be listed: %1.")
                                .arg(ListenerErrors::Reason(ListenerErrors::kForbidden));
    QCOMPARE(show.browser.listingProblem(), problem);
    QCOMPARE(show.browser.notice(), problem + u'\n' + ListingState::EarlierRows());
    QCOMPARE(show.Names(), names);
    // Another folder listed whole leaves the refused one's words.
    QVERIFY(show.List("web/"));
    QCOMPARE(show.browser.listingProblem(), problem);
    show.apache.Stop();
    show.apache.RefuseNothing();
    QVERIFY2(show.apache.Start(), qPrintable(show.apache.errorText()));
    QVERIFY(relist("web/img/"));
    QCOMPARE(show.browser.listingProblem(), QString());
    QCOMPARE(show.browser.notice(), QString());
    QCOMPARE(show.Names(), names);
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
      // A delete goes through the window's queue: once what the answer posted has run and the
      // queue is at rest, none was sent.
      QVERIFY(EventLoopWait::Turn());
      QVERIFY(EditorTest::WaitIdle(show.window));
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

  // A folder's deletion waits its turn behind the changes asked before it: a store into the folder
  // still queued lands first and goes with the folder, rather than finding it gone.
  void deletingAFolderWaitsForItsStores() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    show.presenter.answer = Button::Action;
    QVERIFY(show.List("web/"));
    QVERIFY(EditorTest::WaitIdle(show.window));
    const auto hold = std::make_shared<QueueHold>();
    show.window->AsyncAdd(hold);
    std::optional<qint64> stored;
    show.window->AsyncAdd(
        AsyncItem::StoreFile("web/css/site.css", "body {}", QVariant(),
                             [&stored](const QString&, qint64 result, const QVariant&) { stored = result; }));
    show.browser.setSelectedRow(show.browser.RowWithPath("web/css/"));
    show.browser.DoDelete();
    QCOMPARE(show.window->Queue().waiting(), qsizetype(2));
    hold->Release();
    QTRY_VERIFY(stored.has_value());
    QCOMPARE(*stored, AsyncItem::kResultSuccess);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QTRY_COMPARE(show.Names(), QStringList({"img", "index.html"}));
    QVERIFY(!show.apache.Exists("shows/Gala/web/css"));
    QCOMPARE(show.presenter.messages(), QStringList({"Do you want to delete the directory \"css\"?"}));
  }

  // A folder missing on the device is made when it is listed, and its listing ends as usual.
  void missingFolderIsMade() {
    BrowserShow show;
    QVERIFY2(show.Start(false), qPrintable(show.apache.errorText()));
    QVERIFY(show.List("web/"));
    QVERIFY(show.apache.Exists("shows/Gala/web"));
    QCOMPARE(show.browser.RowCount(), qint64(0));
  }

  // One local file is added to the root folder through the upload window, as a dropped one is;
  // its row appears. A file that cannot be read is told there, and nothing is stored.
  void addingAFile() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    AppUploadWindows uploads;
    ScopedInstall<UploadWindowFactory> installed(&uploads);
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
    QVERIFY(!OpenUploadWindow());
    show.browser.DoNew();
    QVERIFY(OpenUploadWindow());
    QTRY_VERIFY_WITH_TIMEOUT(show.browser.RowWithPath("web/song.mp3") >= 0, 20000);
    QCOMPARE(show.apache.ReadFile("shows/Gala/web/song.mp3"), QByteArray("ID3"));
    QTRY_VERIFY(!OpenUploadWindow());
    chooser.answers = {dir.filePath("gone.mp3")};
    show.browser.DoNew();
    const QPointer<UploadFileWindow> window = OpenUploadWindow();
    QVERIFY(window);
    QTRY_VERIFY(window->showsError());
    QCOMPARE(window->progressText(), QStringLiteral("Done, but 1 item could not be uploaded: Could not read '%1': "
                                                    "No such file or directory")
                                         .arg(dir.filePath("gone.mp3")));
    window->CancelButton()->click();
    QTRY_VERIFY(!window);
    QVERIFY(!show.apache.Exists("shows/Gala/web/gone.mp3"));
  }

  // Items dropped on a file go into that file's folder, on a folder into that folder, anywhere
  // else into the root folder; the upload window gets them with the show's editor window, the
  // destination relative to the show. Nothing on the device is touched by the drop itself,
  // also for a folder whose name exists there (the upload window asks before it replaces one).
  // What the window reports back: a folder it replaces is collapsed; when it ends, its destination
  // is listed again.
  void drops() {
    BrowserShow show;
    QVERIFY2(show.Start(), qPrintable(show.apache.errorText()));
    RecordingUploads uploads;
    show.browser.resize(500, 300);
    show.browser.show();
    QVERIFY(EventLoopWait::WindowExposed(&show.browser));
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
      return show.browser.RowRect(show.browser.RowWithPath(path)).center();
    };
    const QString base;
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
    QCOMPARE(uploads.lastWindow, static_cast<EditorWindow*>(show.window));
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
    show.browser.DoUploadFiles("web/", {page.fileName()});
    QTRY_VERIFY_WITH_TIMEOUT(show.browser.RowWithPath("web/about.html") >= 0, 20000);
    QCOMPARE(show.apache.ReadFile("shows/Gala/web/about.html"), QByteArray("<p>about</p>"));
  }

  // Without an upload window, a drop only sounds the alert.
  void dropWithoutUploadWindow() {
    BeepCounter beeps;
    VSFileBrowserListBox browser;
    browser.DoUploadFiles("web/", {"/tmp"});
    QCOMPARE(beeps.beeps, 1);
  }

  // What an upload brings into an offline project marks its window changed as it arrives, so
  // that Close packs it into the project file; the folder it went into is listed anew.
  void uploadIntoOfflineProject() {
    OfflineBrowser show;
    QVERIFY(show.Start());
    QVERIFY(WriteLocal(show.source.filePath("site/index.html"), "<p>tour</p>"));
    QVERIFY(WriteLocal(show.source.filePath("site/css/tour.css"), "p {}"));
    QVERIFY(!show.window->changed());
    show.Drop({show.source.filePath("site")});
    const QPointer<UploadFileWindow> window = OpenUploadWindow();
    QVERIFY(window);
    QVERIFY2(EventLoopWait::Until([&] { return !window || window->closeTimerActive(); }, 20000),
             qPrintable(window ? window->progressText() : QString()));
    QVERIFY(show.window->changed());
    QTRY_VERIFY_WITH_TIMEOUT(!window, 5000);
    QTRY_VERIFY(show.browser.RowWithPath("web/site/") >= 0);
    QVERIFY(EditorTest::CloseAndWait(show.window, 60000));
    show.window = nullptr;
    QCOMPARE(show.Packed("web/site/index.html"), std::optional<QByteArray>("<p>tour</p>"));
    QCOMPARE(show.Packed("web/site/css/tour.css"), std::optional<QByteArray>("p {}"));
  }

  // A leave of the window while a dropped file is on its way waits for it: the upload goes through
  // the window's queue as one of its tickets. Close and Quit go on once the file has arrived and
  // pack it into the project file; Save packs only then, and says saved with the file in it.
  void leaveWaitsForAnUploadOnItsWay_data() {
    QTest::addColumn<QString>("leave");
    QTest::newRow("Close") << "close";
    QTest::newRow("Quit") << "quit";
    QTest::newRow("Save") << "save";
  }
  void leaveWaitsForAnUploadOnItsWay() {
    QFETCH(QString, leave);
    OfflineBrowser show;
    QVERIFY(show.Start());
    show.window->show();
    QVERIFY(EventLoopWait::WindowExposed(show.window));
    QVERIFY(WriteLocal(show.source.filePath("cue.wav"), "cue"));
    // The file stops answering after its first piece: the upload is out, nothing of it queued yet.
    HeldLocalCopy held(1);
    show.Drop({show.source.filePath("cue.wav")});
    const QPointer<UploadFileWindow> upload = OpenUploadWindow();
    QVERIFY(upload);
    QVERIFY(held.WaitHeld());
    const QPointer<ShowEditorWindow> window(show.window);
    QSignalSpy saved(window, &ShowEditorWindow::Saved);
    if (leave == "save")
      window->SaveProject();
    else
      window->CloseWindow(leave == "quit" ? ShowEditorWindow::LeaveReason::Quit : ShowEditorWindow::LeaveReason::Close);
    // The leave waits for the upload: the window stays, nothing is packed.
    QVERIFY(window && window->isVisible() && !window->packing());
    QVERIFY(window->storesPending());
    held.Release();
    if (leave == "save") {
      QVERIFY(EventLoopWait::Signalled(saved, 20000));
      QCOMPARE(saved.constFirst().constFirst().toBool(), true);
      QTRY_VERIFY(!upload);
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(!window, 60000);
      show.window = nullptr;
    }
    QCOMPARE(show.Packed("web/cue.wav"), std::optional<QByteArray>("cue"));
    QCOMPARE(show.presenter.messages(), QStringList());
  }

  // What did not arrive of a drop is the window's to tell, once, when the upload window that
  // listed it has been closed: the upload was one ticket of the window.
  void uploadFailureToldOnceByTheWindow() {
    OfflineBrowser show;
    QVERIFY(show.Start());
    QVERIFY(QDir().mkpath(show.folder + "/web/in the way.wav"));
    QVERIFY(WriteLocal(show.source.filePath("in the way.wav"), "blocked"));
    QVERIFY(WriteLocal(show.source.filePath("cue.wav"), "cue"));
    show.Drop({show.source.filePath("cue.wav"), show.source.filePath("in the way.wav")});
    const QPointer<UploadFileWindow> upload = OpenUploadWindow();
    QVERIFY(upload);
    QVERIFY(EventLoopWait::Until([&] { return !upload || upload->showsError(); }, 20000));
    QVERIFY(upload);
    QCOMPARE(upload->failures().size(), 1);
    // While its list is up, the window waits with its word.
    QCOMPARE(show.presenter.messages(), QStringList());
    QVERIFY(show.window->storesPending());
    upload->CancelButton()->click();
    QTRY_VERIFY(!upload);
    QCOMPARE(show.presenter.messages(), QStringList{"Not every dropped item could be copied into the project."});
    QVERIFY2(show.presenter.shown.constLast().explanation.contains("a folder of that name is in the way"),
             qPrintable(show.presenter.shown.constLast().explanation));
    QVERIFY(!show.window->storesPending());
    QCOMPARE(ReadLocal(show.folder + "/web/cue.wav"), QByteArray("cue"));
  }

  // An upload cancelled part-way: what arrived before the Cancel marked the project changed, so
  // Close packs it instead of deleting it with the folder; the file being copied leaves nothing.
  void uploadCancelledPartWayKeepsWhatArrived() {
    OfflineBrowser show;
    QVERIFY(show.Start());
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
      QVERIFY(WriteLocal(show.source.filePath(QStringLiteral("fx/") + QLatin1String(name)), name));
    // The third file stops answering after its first piece.
    HeldLocalCopy held(3);
    show.Drop({show.source.filePath("fx")});
    const QPointer<UploadFileWindow> window = OpenUploadWindow();
    QVERIFY(window);
    QVERIFY(held.WaitHeld());
    window->CancelButton()->click();
    QTRY_VERIFY(!window);
    QVERIFY(show.window->changed());
    QCOMPARE(show.Tree(), QStringList({"show.cfg", "web/", "web/fx/", "web/fx/a.wav", "web/fx/b.wav"}));
    // Close does not wait for the copy it abandoned.
    QVERIFY(EditorTest::CloseAndWait(show.window, 60000));
    show.window = nullptr;
    held.Release();
    QCOMPARE(show.Packed("web/fx/a.wav"), std::optional<QByteArray>("a.wav"));
    QCOMPARE(show.Packed("web/fx/b.wav"), std::optional<QByteArray>("b.wav"));
    QCOMPARE(show.Packed("web/fx/c.wav"), std::optional<QByteArray>());
  }

  // Work applied to an offline project is offered back after an abnormal end, however the clock
  // moved: it stood two hours ahead as the project was opened and was set right before the work,
  // so all the work wrote is older than the folder's record. So it is whether the work came
  // through one of the window's requests, a drop, or a request asked while a save ran, or a folder
  // dropped while a save ran (the upload's requests are the window's: held until the save's record
  // is written, nothing of them lands while the folder is packed).
  void workIsOfferedBackWhateverTheClock_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("a request of the window") << "request";
    QTest::newRow("a dropped file") << "drop";
    QTest::newRow("a request asked during a save") << "during a save";
    QTest::newRow("a folder dropped during a save") << "drop during a save";
  }
  void workIsOfferedBackWhateverTheClock() {
    QFETCH(QString, way);
    AppTest::ScopedDataHome data;
    OfflineBrowser show;
    QVERIFY(show.Start(true));
    QVERIFY(WorkingFolders::Record(show.folder, show.bundle, QDateTime::currentDateTimeUtc().addSecs(7200)));
    QString arrived = show.folder + "/web/made";
    QPointer<UploadFileWindow> duringSave;
    const auto drop = [&](const QString& name) {
      show.Drop({show.source.filePath(name)});
      const QPointer<UploadFileWindow> upload = OpenUploadWindow();
      QVERIFY(upload);
      QTRY_VERIFY_WITH_TIMEOUT(!upload, 10000);
      arrived = show.folder + "/web/" + name;
    };
    if (way == "drop") {
      QVERIFY(WriteLocal(show.source.filePath("cue.wav"), "cue"));
      drop("cue.wav");
      if (QTest::currentTestFailed()) return;
    } else if (way == "request") {
      QVERIFY(show.window->RequestCreateDirectory("web/made/", nullptr, QVariant()));
    } else {
      QSemaphore packing;
      QSemaphore go;
      const ShowEditorWindow::PackFunction saved = ShowEditorWindow::PackJob();
      ShowEditorWindow::PackJob() = [&](const QString& folder, const QString& file,
                                        VestroProjectArchiver::PackProgress& progress, QString* refusal) {
        packing.release();
        go.acquire();
        return VestroProjectArchiver::PackProjectWithProgress(folder, file, progress, refusal);
      };
      const auto restore = qScopeGuard([&] {
        go.release();
        ShowEditorWindow::PackJob() = saved;
      });
      QSignalSpy ended(show.window, &ShowEditorWindow::Saved);
      show.window->SaveProject();
      QVERIFY(EventLoopWait::Until([&] { return packing.available() > 0; }, 10000));
      if (way == "during a save") {
        QVERIFY(show.window->RequestCreateDirectory("web/made/", nullptr, QVariant()));
        QVERIFY(!QFileInfo::exists(arrived));
      } else {
        QVERIFY(WriteLocal(show.source.filePath("kit/cue.wav"), "cue"));
        show.Drop({show.source.filePath("kit")});
        duringSave = OpenUploadWindow();
        QVERIFY(duringSave);
        QVERIFY(EventLoopWait::Until([&] { return duringSave->progressText() == "Creating web/kit/"; }, 10000));
        arrived = show.folder + "/web/kit";
        QVERIFY(!QFileInfo::exists(arrived));
      }
      go.release();
      QVERIFY(EventLoopWait::Signalled(ended, 20000));
      QCOMPARE(ended.constFirst().constFirst().toBool(), true);
      if (way == "drop during a save") {
        QTRY_VERIFY_WITH_TIMEOUT(!duringSave, 10000);
        QVERIFY(QFileInfo::exists(arrived + "/cue.wav"));
      }
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(arrived), 10000);
    // The program ends here: the folder is held by no one, and the next open looks for it.
    WorkingFolders::Release(show.folder);
    const QList<WorkingFolders::Left> left = WorkingFolders::FindLeft(show.bundle);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.constFirst().showFolder, show.folder);
    QVERIFY(QFileInfo::exists(arrived));
    WorkingFolders::Release(show.folder);
  }

  // The requests a window lets go of as it goes answer their listener exactly once: those on their
  // way as cut short, those a pack holds as never handed over.
  void droppedRequestsAnswerOnce_data() {
    QTest::addColumn<bool>("packing");
    QTest::newRow("on their way") << false;
    QTest::newRow("held by a pack") << true;
  }
  void droppedRequestsAnswerOnce() {
    QFETCH(bool, packing);
    OfflineBrowser show;
    QVERIFY(show.Start());
    QSemaphore packStarted;
    QSemaphore go;
    QSemaphore packEnded;
    const ShowEditorWindow::PackFunction saved = ShowEditorWindow::PackJob();
    ShowEditorWindow::PackJob() = [&](const QString& folder, const QString& file,
                                      VestroProjectArchiver::PackProgress& progress, QString* refusal) {
      packStarted.release();
      go.acquire();
      const bool packed = VestroProjectArchiver::PackProjectWithProgress(folder, file, progress, refusal);
      packEnded.release();
      return packed;
    };
    const auto restore = qScopeGuard([&] {
      go.release();
      if (packStarted.available() > 0) (void)packEnded.tryAcquire(1, 20000);
      ShowEditorWindow::PackJob() = saved;
    });
    if (packing) {
      show.window->SaveProject();
      QVERIFY(EventLoopWait::Until([&] { return packStarted.available() > 0; }, 10000));
    }
    AnswerLog log;
    QVERIFY(show.window->RequestStoreFile("web/a.txt", "a", &log, QVariant()));
    const std::shared_ptr<Resource> macro = Resource::FromPath("macros/1.macro");
    QVERIFY(macro);
    macro->resID = 1;
    QVERIFY(show.window->RequestLoadResource(macro, &log, QVariant()));
    // Gone before the project folder's answers are delivered, as the application's end destroys it.
    show.browser.setEditorWindow(nullptr);
    delete std::exchange(show.window, nullptr);
    const QString code = QString::number(packing ? ListenerErrors::kNotHandedOver : ListenerErrors::kCutShort);
    log.answers.sort();
    QCOMPARE(log.answers, QStringList({code + " macros/1.macro", code + " web/a.txt"}));
    // Nothing more comes: a request of the same project asked now is answered after theirs would be.
    AnswerLog later;
    QVERIFY(TestDeviceFiles(*show.project).RequestLoadFile(show.folder + u'/', "show.cfg", &later, QVariant()));
    QTRY_COMPARE(later.answers, QStringList{"data"});
    QCOMPARE(log.answers.size(), 2);
  }

  // Into an offline project nothing is uploaded of a drop that holds a path a project file could
  // not hold: the walk stops at the first such path, and the user is told which and why. The
  // deepest and the longest path a project file holds go in.
  void dropBeyondProjectBounds_data() {
    QTest::addColumn<QStringList>("folders");  // below the dropped folder "top"
    QTest::addColumn<qsizetype>("fileName");   // bytes of the file's name in the deepest folder
    QTest::addColumn<QString>("refusal");
    QStringList deep;
    for (int level = 2; level <= 32; ++level) deep << QStringLiteral("d%1").arg(level);
    // "web/" and "top/" are two folders: 30 more put the file 32 folders deep, and 31 more 33.
    QTest::newRow("32 folders deep") << deep.mid(0, 30) << qsizetype(5) << QString();
    QTest::newRow("33 folders deep") << deep << qsizetype(5) << "lies more than 32 folders deep";
    // "web/top/" is 8 bytes; four folders of 200 bytes and their "/" 804 more.
    const QStringList longNames(4, QString(200, u'n'));
    const qsizetype longest = ProjectBounds::kMaxNameBytes;
    QTest::newRow("longest name") << longNames << qsizetype(longest - 812) << QString();
    QTest::newRow("one byte longer") << longNames << qsizetype(longest + 1 - 812)
                                     << QStringLiteral("has a name longer than %1 bytes").arg(longest);
  }
  void dropBeyondProjectBounds() {
    QFETCH(QStringList, folders);
    QFETCH(qsizetype, fileName);
    QFETCH(QString, refusal);
    OfflineBrowser show;
    QVERIFY(show.Start());
    QVERIFY(WriteLocal(show.source.filePath("top/first.txt"), "first"));
    const QString inside = QStringLiteral("top/") + folders.join(u'/') + u'/' + QString(fileName, u'f');
    QVERIFY(WriteLocal(show.source.filePath(inside), "deep"));
    QVERIFY(WriteLocal(show.source.filePath("top/zz/after.txt"), "after"));
    show.Drop({show.source.filePath("top")});
    const QPointer<UploadFileWindow> window = OpenUploadWindow();
    QVERIFY(window);
    QVERIFY(EventLoopWait::Until([&] { return !window || window->closeTimerActive() || window->showsError(); }, 20000));
    const QString path = QStringLiteral("web/") + inside;
    if (refusal.isEmpty()) {
      QVERIFY2(window && !window->showsError(), qPrintable(window ? window->progressText() : QString()));
      QCOMPARE(ReadLocal(show.folder + u'/' + path), QByteArray("deep"));
      QCOMPARE(ReadLocal(show.folder + QStringLiteral("/web/top/zz/after.txt")), QByteArray("after"));
      QVERIFY(show.window->changed());
      return;
    }
    QCOMPARE(show.presenter.messages(), QStringList({"Nothing was copied."}));
    QCOMPARE(show.presenter.shown.constFirst().explanation,
             QStringLiteral("%1 %2, which a project file cannot hold. Copy it with fewer folders or shorter names.")
                 .arg(StringExtensions::PathInQuotes(path), refusal));
    QTRY_VERIFY(!window);
    QCOMPARE(show.Tree(), QStringList({"show.cfg", "web/"}));
    QVERIFY(!show.window->changed());
  }

  // Nor is anything uploaded of a drop that would make the project one no project file can hold:
  // a file past a file's bound, or what the project holds counted with what is dropped, as a pack
  // counts it, past the total of bytes or of files and folders; a file the drop replaces counts
  // once. The project's own files of gigabytes are sparse: nothing reads them.
  void dropPastProjectSizes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a file past its bound")
        << "huge file"
        << R"("web/huge.bin" is larger than the 8192 MB a project's file may have. Upload a smaller file.)";
    QTest::newRow("the total reached") << "total reached" << QString();
    QTest::newRow("the total passed")
        << "total passed"
        << "With what was dropped, the project's files would be larger than the 32768 MB a project file may hold. "
           "Upload fewer or smaller files, or remove others from the project first.";
    QTest::newRow("a file replaced at the total") << "total replaced" << QString();
    QTest::newRow("the count reached") << "count reached" << QString();
    QTest::newRow("the count passed")
        << "count passed"
        << "With what was dropped, the project would hold more than the 100000 files and folders a project file may "
           "hold. Upload fewer, or remove others from the project first.";
  }
  void dropPastProjectSizes() {
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    OfflineBrowser show;
    QVERIFY(show.Start());
    QStringList dropped;
    if (kind == "huge file") {
      QVERIFY(WriteSparse(show.source.filePath("huge.bin"), ProjectBounds::kMaxEntryBytes + 1));
      dropped << show.source.filePath("huge.bin");
    } else if (kind.startsWith("total")) {
      // With "show.cfg" and three bytes more the project's files are at the total.
      const qint64 room = ProjectBounds::kMaxTotalBytes - EditorTest::kShowConfig.size() - 3;
      for (int part = 0; part < 4; ++part)
        QVERIFY(WriteSparse(show.folder + QStringLiteral("/media/part%1.bin").arg(part),
                            part < 3 ? ProjectBounds::kMaxEntryBytes : room - 3 * ProjectBounds::kMaxEntryBytes));
      if (kind == "total replaced") QVERIFY(WriteLocal(show.folder + "/web/cue.txt", "old"));
      QVERIFY(WriteLocal(show.source.filePath("cue.txt"), kind == "total passed" ? "cues" : "cue"));
      dropped << show.source.filePath("cue.txt");
    } else {
      // "show.cfg", "web", "media" and "media/many" are four.
      const QByteArray many = QFile::encodeName(show.folder + "/media/many/");
      QVERIFY(QDir().mkpath(show.folder + "/media/many"));
      for (qint64 i = 0; i < ProjectBounds::kMaxEntries - 5; ++i) {
        const int fd = ::open((many + QByteArray::number(i)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
      }
      for (const char* name : {"cue.txt", "bell.txt"}) {
        QVERIFY(WriteLocal(show.source.filePath(QLatin1String(name)), "cue"));
        if (dropped.isEmpty() || kind == "count passed") dropped << show.source.filePath(QLatin1String(name));
      }
    }
    show.Drop(dropped);
    const QPointer<UploadFileWindow> window = OpenUploadWindow();
    QVERIFY(window);
    QVERIFY(EventLoopWait::Until([&] { return !window || window->closeTimerActive() || window->showsError(); }, 60000));
    if (refusal.isEmpty()) {
      QVERIFY2(window && !window->showsError(), qPrintable(window ? window->progressText() : QString()));
      QCOMPARE(ReadLocal(show.folder + "/web/cue.txt"), QByteArray("cue"));
      QVERIFY(show.window->changed());
      // Nothing to save: the project's gigabytes need not be packed for the test.
      show.window->setWindowModified(false);
      return;
    }
    QCOMPARE(show.presenter.messages(), QStringList({"Nothing was copied."}));
    QCOMPARE(show.presenter.shown.constFirst().explanation, refusal);
    QTRY_VERIFY(!window);
    QCOMPARE(QDir(show.folder + "/web").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!show.window->changed());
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
