#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "../../device/ControllerPeer.h"
#include "../../show/ShowTestDoubles.h"
#include "ApachePeer.h"
#include "EventLoopWait.h"
#include "HeldLocalCopy.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "TransferTestSupport.h"
#include "Transfers.h"
#include "base/SuperPushButton.h"
#include "folders/DownloadShowWindow.h"
#include "folders/UploadFileWindow.h"
#include "folders/UploadShowWindow.h"
#include "transport/VSWebDAVSocket.h"

namespace {
// Every entry beneath root, as sorted relative paths; folders end in "/".
QStringList Tree(const QString& root) {
  QStringList entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QString relative = QDir(root).relativeFilePath(it.filePath());
    entries << (it.fileInfo().isDir() ? relative + u'/' : relative);
  }
  entries.sort();
  return entries;
}

// A local show folder: two hidden desktop files stay behind in every show transfer.
void MakeShow(const QString& folder) {
  for (const char* name : {"show.cfg", ".DS_Store", "._show.cfg", "cues/1.cue", "cues/2.cue", "sounds/fx/a.wav"})
    QVERIFY(TransferTest::WriteFile(folder + u'/' + QLatin1String(name), QByteArray(name) + " content"));
}
}  // namespace

class FolderWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // The controller peer takes the command lines: Apache hands it every request outside the file
  // channel, so one address serves both.
  void initTestCase() { QVERIFY(mCommands.Start()); }
  void init() {
    mCommands.Clear();
    mApache = std::make_unique<ApachePeer>();
    mApache->ForwardOtherRequestsTo(quint16(mCommands.port()));
    QVERIFY2(mApache->Start(), qPrintable(mApache->errorText()));
    QVERIFY(mApache->MakeFolder(QStringLiteral("shows")));
    mVestro = std::make_unique<Vestro>();
    TransferTest::Point(*mVestro, mApache->address());
    mVestro->httpAuthCache = VSWebDAVSocket::Credential(mApache->userName(), mApache->password());
  }
  void cleanup() {
    mVestro.reset();
    mApache.reset();
  }

  // The show folder comes down whole except the desktop's hidden files; the finished event names
  // the local show folder.
  void downloadShow() {
    for (const char* name : {"show.cfg", ".DS_Store", "._Gala", "cues/1.cue", "cues/2.cue", "sounds/fx/a.wav",
                             "._extra/x.cfg", "empty/"}) {
      const QString path = QStringLiteral("shows/Gala/") + QLatin1String(name);
      QVERIFY(path.endsWith(u'/') ? mApache->MakeFolder(path) : mApache->WriteFile(path, QByteArray(name) + " data"));
    }
    QTemporaryDir destination;
    QStringList finished;
    const QPointer<DownloadShowWindow> window = Transfers::DownloadFolder(
        mVestro.get(), QStringLiteral("shows/Gala/"), destination.path(), [&](const QString& f) { finished << f; });
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 15000));
    QVERIFY2(!window->showsError(), qPrintable(window->progressText()));
    QCOMPARE(window->progressText(), QStringLiteral("Done"));
    QCOMPARE(window->ProgressIndicator()->maximum(), 7);  // the show folder's own entries, hidden ones too
    QCOMPARE(window->ProgressIndicator()->value(), 7);
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(finished, QStringList{destination.filePath(QStringLiteral("Gala"))});
    QCOMPARE(
        Tree(destination.path()),
        QStringList({"Gala/", "Gala/._extra/", "Gala/._extra/x.cfg", "Gala/cues/", "Gala/cues/1.cue", "Gala/cues/2.cue",
                     "Gala/empty/", "Gala/show.cfg", "Gala/sounds/", "Gala/sounds/fx/", "Gala/sounds/fx/a.wav"}));
    QCOMPARE(TransferTest::ReadFile(destination.filePath(QStringLiteral("Gala/sounds/fx/a.wav"))),
             QByteArray("sounds/fx/a.wav data"));
  }

  // A device error stops the download and names the path; the link a local folder may hold is
  // never written through.
  void downloadStops() {
    QVERIFY(mApache->WriteFile(QStringLiteral("shows/Gala/show.cfg"), "cfg"));
    QVERIFY(mApache->WriteFile(QStringLiteral("shows/Gala/cues/1.cue"), "cue"));
    QTemporaryDir destination;
    QTemporaryDir elsewhere;
    QVERIFY(QDir().mkpath(destination.filePath(QStringLiteral("Gala"))));
    QVERIFY(QFile::link(elsewhere.path(), destination.filePath(QStringLiteral("Gala/cues"))));
    const QPointer<DownloadShowWindow> window =
        Transfers::DownloadFolder(mVestro.get(), QStringLiteral("shows/Gala/"), destination.path());
    QVERIFY(EventLoopWait::Until([&] { return window->showsError(); }, 10000));
    QVERIFY2(window->progressText().contains(QStringLiteral("is in the way")), qPrintable(window->progressText()));
    QVERIFY(Tree(elsewhere.path()).isEmpty());
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));

    const QPointer<DownloadShowWindow> missing =
        Transfers::DownloadFolder(mVestro.get(), QStringLiteral("shows/Nothing/"), destination.path());
    QVERIFY(EventLoopWait::Until([&] { return missing->showsError(); }, 10000));
    QCOMPARE(missing->progressText(), QStringLiteral("Error 404 occurred for 'shows/Nothing/'"));
    missing->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(missing));
  }

  // The show goes up folder by folder, its desktop files left behind; the finished event tells
  // the opener to list the controller's shows again.
  void uploadShow() {
    QTemporaryDir source;
    MakeShow(source.filePath(QStringLiteral("Gala")));
    int finished = 0;
    const QPointer<UploadShowWindow> window =
        Transfers::UploadFolder(mVestro.get(), source.filePath(QStringLiteral("Gala")), [&] { ++finished; });
    QCOMPARE(window->TitleLabel()->text(), QStringLiteral("Uploading Gala"));
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 15000));
    QVERIFY2(!window->showsError(), qPrintable(window->progressText()));
    QCOMPARE(window->progressText(), QStringLiteral("Done"));
    QCOMPARE(window->ProgressIndicator()->maximum(), 7);  // the last index of eight items
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(finished, 1);
    QCOMPARE(Tree(mApache->root() + QStringLiteral("/shows")),
             QStringList({"Gala/", "Gala/cues/", "Gala/cues/1.cue", "Gala/cues/2.cue", "Gala/show.cfg", "Gala/sounds/",
                          "Gala/sounds/fx/", "Gala/sounds/fx/a.wav"}));
    QCOMPARE(mApache->ReadFile(QStringLiteral("shows/Gala/cues/2.cue")), QByteArray("cues/2.cue content"));
  }

  // A show of that name on the controller is never overwritten; Cancel then only closes.
  void uploadRefusesExistingShow() {
    QVERIFY(mApache->WriteFile(QStringLiteral("shows/Gala/show.cfg"), "theirs"));
    QTemporaryDir source;
    MakeShow(source.filePath(QStringLiteral("Gala")));
    int finished = 0;
    const QPointer<UploadShowWindow> window =
        Transfers::UploadFolder(mVestro.get(), source.filePath(QStringLiteral("Gala")), [&] { ++finished; });
    QVERIFY(EventLoopWait::Until([&] { return window->showsError(); }, 10000));
    QCOMPARE(window->progressText(), QStringLiteral("ERROR: Cannot overwrite existing show file."));
    QVERIFY(window->cancelCloses());
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(finished, 0);
    QCOMPARE(mApache->ReadFile(QStringLiteral("shows/Gala/show.cfg")), QByteArray("theirs"));
    QCOMPARE(Tree(mApache->root() + QStringLiteral("/shows")), QStringList({"Gala/", "Gala/show.cfg"}));
    QStringList told;
    QVERIFY(ToldSoFar(*mVestro, mCommands, told));
    QVERIFY2(told.filter(QStringLiteral("EXE")).isEmpty(), qPrintable(told.join(u'\n')));
  }

  // Cancel while a file is stored: the store ends, then DELETE SHOW with the quoted name goes
  // out; its answer closes the window without the finished event.
  void cancelDeletesThePartialShow() {
    QTemporaryDir source;
    const QString show = source.filePath(QStringLiteral("Gala 2"));
    MakeShow(show);
    int finished = 0;
    const QPointer<UploadShowWindow> window = Transfers::UploadFolder(mVestro.get(), show, [&] { ++finished; });
    QVERIFY(
        EventLoopWait::Until([&] { return window->progressText().startsWith(QLatin1String("Uploading ")); }, 10000));
    window->CancelButton()->click();
    QCOMPARE(window->progressText(), QStringLiteral("Cancelling"));
    QVERIFY(!window->CancelButton()->isEnabled());
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(finished, 0);
    QStringList before;
    QVERIFY(mCommands.LinesBefore(QStringLiteral("EXE usr=-1 cmd=DELETE SHOW \"Gala 2\""), before));
    QVERIFY2(before.filter(QStringLiteral("EXE")).isEmpty(), qPrintable(before.join(u'\n')));
  }

  // A folder whose name the command language cannot quote is refused before anything is sent.
  void uploadRefusesUnquotableName() {
    QTemporaryDir source;
    const QString show = source.filePath(QStringLiteral("Big \"Show\""));
    MakeShow(show);
    const QPointer<UploadShowWindow> window = Transfers::UploadFolder(mVestro.get(), show);
    QVERIFY(EventLoopWait::Until([&] { return window->showsError(); }, 5000));
    QCOMPARE(window->progressText(), QStringLiteral("The folder \"Big \"Show\"\" cannot be uploaded as a show: A show "
                                                    "name cannot contain quotation marks."));
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(Tree(mApache->root()), QStringList{"shows/"});
  }

  // Files and folders dropped on a device folder: hidden entries of dropped folders stay behind,
  // an existing folder is replaced only when the user says so.
  void uploadFiles_data() {
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("replace") << true << QStringList{"fx/", "fx/a.wav", "intro.wav", "old.wav"};
    QTest::newRow("skip") << false << QStringList{"fx/", "fx/old.wav", "intro.wav", "old.wav"};
  }
  void uploadFiles() {
    QFETCH(bool, replace);
    QFETCH(QStringList, tree);
    QVERIFY(mApache->WriteFile(QStringLiteral("shows/Gala/sounds/fx/old.wav"), "old"));
    QVERIFY(mApache->WriteFile(QStringLiteral("shows/Gala/sounds/old.wav"), "old"));
    QTemporaryDir source;
    for (const char* name : {"fx/a.wav", "fx/.hidden", "fx/.git/config", "intro.wav"})
      QVERIFY(TransferTest::WriteFile(source.filePath(QLatin1String(name)), name));
    RecordingPresenter presenter(replace ? DialogPresenter::Button::Action : DialogPresenter::Button::Cancel);
    QStringList finished, collapsed;
    ControllerEditorWindow editor(mVestro.get(), QString());
    const QPointer<UploadFileWindow> window = Transfers::UploadFiles(
        editor, QStringLiteral("shows/Gala/sounds/"),
        {source.filePath(QStringLiteral("fx")), source.filePath(QStringLiteral("intro.wav"))},
        [&](const QString& path) { finished << path; }, [&](const QString& path) { collapsed << path; });
    QVERIFY(EventLoopWait::Until([&] { return window->closeTimerActive() || window->showsError(); }, 15000));
    QVERIFY2(!window->showsError(), qPrintable(window->progressText()));
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(presenter.messages(),
             QStringList{"A folder named \"fx\" already exists in \"shows/Gala/sounds/\". Do you want to replace it?"});
    QCOMPARE(collapsed, replace ? QStringList{"shows/Gala/sounds/fx/"} : QStringList());
    QCOMPARE(finished, QStringList{"shows/Gala/sounds/"});
    QCOMPARE(Tree(mApache->root() + QStringLiteral("/shows/Gala/sounds")), tree);
  }

  // In an offline project the files go into the project's folder; an existing folder is kept and
  // the dropped files join it (the project's file service never refuses a folder).
  void uploadFilesIntoAnOfflineProject() {
    QTemporaryDir project;
    QVERIFY(TransferTest::WriteFile(project.filePath(QStringLiteral("shows/Gala/sounds/fx/old.wav")), "old"));
    QTemporaryDir source;
    for (const char* name : {"fx/a.wav", "fx/sub/b.wav", "intro.wav"})
      QVERIFY(TransferTest::WriteFile(source.filePath(QLatin1String(name)), name));
    Vestro offline;
    offline.setIsRealDevice(false);
    QStringList finished;
    const QString destination = project.filePath(QStringLiteral("shows/Gala/sounds/"));
    ControllerEditorWindow editor(&offline, project.path());
    const QPointer<UploadFileWindow> window =
        Transfers::UploadFiles(editor, QStringLiteral("shows/Gala/sounds/"),
                               {source.filePath(QStringLiteral("fx")), source.filePath(QStringLiteral("intro.wav"))},
                               [&](const QString& path) { finished << path; });
    QVERIFY2(TransferTest::WaitClosed(window, 5000), qPrintable(window ? window->progressText() : QString()));
    QCOMPARE(finished, QStringList{"shows/Gala/sounds/"});
    QCOMPARE(Tree(destination), QStringList({"fx/", "fx/a.wav", "fx/old.wav", "fx/sub/", "fx/sub/b.wav", "intro.wav"}));
    QCOMPARE(TransferTest::ReadFile(destination + QStringLiteral("fx/sub/b.wav")), QByteArray("fx/sub/b.wav"));
  }

  // What an offline project's folder refuses is told as the project's, with why, whole: a folder
  // where a dropped file should go. Files are copied into a project, not uploaded, and the window
  // says so.
  void uploadFilesIntoAnOfflineProjectSaysWhereAndWhy() {
    QTemporaryDir project;
    QVERIFY(QDir().mkpath(project.filePath(QStringLiteral("shows/Gala/sounds/intro.wav/kept"))));
    QTemporaryDir source;
    QVERIFY(TransferTest::WriteFile(source.filePath(QStringLiteral("intro.wav")), "intro"));
    Vestro offline;
    offline.setIsRealDevice(false);
    ControllerEditorWindow editor(&offline, project.path());
    const QPointer<UploadFileWindow> window = Transfers::UploadFiles(editor, QStringLiteral("shows/Gala/sounds/"),
                                                                     {source.filePath(QStringLiteral("intro.wav"))});
    QVERIFY(EventLoopWait::Until([&] { return window && window->showsError(); }, 10000));
    QVERIFY2(window->TitleLabel()->text().contains(QStringLiteral("Copying Files")),
             qPrintable(window->TitleLabel()->text()));
    QCOMPARE(window->windowTitle(), QStringLiteral("Copy Files"));
    // In the words the project's folder gives every store it refuses.
    QCOMPARE(window->progressText(),
             QStringLiteral("Done, but 1 item could not be copied: Could not store 'shows/Gala/sounds/intro.wav' in "
                            "the project: a folder of that name is in the way"));
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QVERIFY(QFileInfo(project.filePath(QStringLiteral("shows/Gala/sounds/intro.wav/kept"))).isDir());
  }

  // Files are read off the interface thread: a FIFO among them, which would keep a reader waiting
  // for ever, is refused at once and reported, and the others go up.
  void uploadFilesRefusesWhatIsNoFile() {
    QVERIFY(mApache->MakeFolder(QStringLiteral("shows/Gala/sounds")));
    QTemporaryDir source;
    QVERIFY(TransferTest::WriteFile(source.filePath(QStringLiteral("a.wav")), "a"));
    const QString pipe = source.filePath(QStringLiteral("pipe.wav"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(TransferTest::WriteFile(source.filePath(QStringLiteral("b.wav")), "b"));
    ControllerEditorWindow editor(mVestro.get(), QString());
    const QPointer<UploadFileWindow> window = Transfers::UploadFiles(
        editor, QStringLiteral("shows/Gala/sounds/"),
        {source.filePath(QStringLiteral("a.wav")), pipe, source.filePath(QStringLiteral("b.wav"))});
    QVERIFY(EventLoopWait::Until([&] { return window->showsError(); }, 10000));
    QCOMPARE(window->progressText(),
             QStringLiteral("Done, but 1 item could not be uploaded: Could not read '%1': it is not a regular file")
                 .arg(pipe));
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(Tree(mApache->root() + QStringLiteral("/shows/Gala/sounds")), QStringList({"a.wav", "b.wav"}));
    QCOMPARE(mApache->ReadFile(QStringLiteral("shows/Gala/sounds/b.wav")), QByteArray("b"));
  }

  // Escape cancels an upload under way, as its Cancel button does: nothing arrives and the folder
  // is not listed anew; a stray Return does nothing.
  void uploadFilesEscapeCancels() {
    QVERIFY(mApache->MakeFolder(QStringLiteral("shows/Gala/sounds")));
    QTemporaryDir source;
    QVERIFY(TransferTest::WriteFile(source.filePath(QStringLiteral("long.wav")), QByteArray(4 << 20, 'w')));
    HeldLocalCopy held(1);
    QStringList finished;
    ControllerEditorWindow editor(mVestro.get(), QString());
    const QPointer<UploadFileWindow> window = Transfers::UploadFiles(editor, QStringLiteral("shows/Gala/sounds/"),
                                                                     {source.filePath(QStringLiteral("long.wav"))},
                                                                     [&](const QString& path) { finished << path; });
    QVERIFY(held.WaitHeld());
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->CancelButton()->text(), QStringLiteral("Cancel"));
    // As a key pressed on the desktop: to the window's focus widget, then on up.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QVERIFY(TransferTest::WaitClosed(window));
    held.Release();
    QVERIFY(finished.isEmpty());
    QCOMPARE(Tree(mApache->root() + QStringLiteral("/shows/Gala/sounds")), QStringList());
  }

  // A failed item is reported and the upload goes on; at the end the window stays open and says
  // how many failed.
  void uploadFilesWithFailures() {
    QTemporaryDir source;
    QVERIFY(TransferTest::WriteFile(source.filePath(QStringLiteral("a.txt")), "a"));
    QVERIFY(TransferTest::WriteFile(source.filePath(QStringLiteral("b.txt")), "b"));
    QStringList finished;
    ControllerEditorWindow editor(mVestro.get(), QString());
    const QPointer<UploadFileWindow> window =
        Transfers::UploadFiles(editor, QStringLiteral("forbidden/"), {source.filePath(QStringLiteral("a.txt"))},
                               [&](const QString& path) { finished << path; });
    QVERIFY(EventLoopWait::Until([&] { return window->showsError(); }, 10000));
    QCOMPARE(window->progressText(),
             QStringLiteral("Done, but 1 item could not be uploaded: Could not store 'forbidden/a.txt' on the "
                            "controller: HTTP status 403 (Forbidden)"));
    QVERIFY(!window->closeTimerActive());
    window->CancelButton()->click();
    QVERIFY(TransferTest::WaitClosed(window));
    QCOMPARE(finished, QStringList{"forbidden/"});
  }

 private:
  ControllerPeer mCommands;
  std::unique_ptr<ApachePeer> mApache;
  std::unique_ptr<Vestro> mVestro;
};
VS_TEST(FolderWindowsTest)

#include "FolderWindows_test.moc"
