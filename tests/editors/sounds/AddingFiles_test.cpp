// Adding a file with the Sounds page's "+" to an offline project, through the program's upload
// window: the file is copied off the interface thread, so neither a large file nor a FIFO nor a
// file that stops answering part-way holds the windows up; Cancel leaves nothing behind and
// neither Close nor the program's end waits for the copy it abandoned; what is added lands byte
// for byte.
#include <sys/stat.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

#include "../../app_editor/EditorTestSupport.h"
#include "AppUploadWindows.h"
#include "FileDescriptions.h"
#include "EventLoopWait.h"
#include "HeldLocalCopy.h"
#include "ListControlFillerBar.h"
#include "RecordingPresenter.h"
#include "ScopedInstall.h"
#include "ScriptedChooser.h"
#include "SoundsEditorPanel.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "UnwaitedWork.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "folders/UploadFileWindow.h"
#include "lists/UploadWindowFactory.h"
#include "lists/VSFileBrowserListBox.h"

namespace {
// The program's upload window while it is open.
UploadFileWindow* OpenUploadWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<UploadFileWindow*>(widget);
    if (window && !window->hasClosed()) return window;
  }
  return nullptr;
}

QByteArray Sha1(const QString& path) {
  QFile file(path);
  QCryptographicHash hash(QCryptographicHash::Sha1);
  return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// A file of `size` bytes that no two runs repeat.
bool WriteNoise(const QString& path, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray piece(1 << 20, Qt::Uninitialized);
  for (qint64 written = 0; written < size; written += piece.size()) {
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(piece.data()), piece.size() / 4);
    if (file.write(piece.constData(), qMin<qint64>(piece.size(), size - written)) < 0) return false;
  }
  return true;
}

// An offline project unpacked into "Tour" with an empty "audio/", its editor window showing the
// Sounds page, and the program's upload window; files to add go into `source`.
struct OfflineSounds {
  OfflineSounds() { SoundsEditorPanel::Register(); }
  ~OfflineSounds() {
    if (window) EditorTest::Dismiss(window);
    for (const char* key : {EditorPanelRegistry::kSounds, EditorPanelRegistry::kWeb})
      EditorPanelRegistry::Register(QLatin1String(key), nullptr);
  }
  bool Start() {
    folder = dir.filePath(QStringLiteral("Tour"));
    QFile config(folder + QStringLiteral("/show.cfg"));
    if (!QDir().mkpath(folder + QStringLiteral("/audio")) || !config.open(QIODevice::WriteOnly) ||
        config.write(EditorTest::kShowConfig) <= 0)
      return false;
    config.close();
    project = EditorTest::Project(dir.filePath(QStringLiteral("Tour.vs2")));
    window = EditorTest::Open(project.get(), folder + u'/', dir.filePath(QStringLiteral("Tour.vs2")));
    if (!window) return false;
    window->resize(1000, 760);
    window->show();
    if (!EventLoopWait::WindowExposed(window)) return false;
    window->SelectItemByName(QStringLiteral("Sounds"), QStringLiteral("RESOURCES"));
    panel = dynamic_cast<SoundsEditorPanel*>(window->currentPanel());
    // The empty folder says what to do once its listing has ended.
    return panel && EventLoopWait::Until([this] { return !panel->ObjectList()->emptyText().isEmpty(); }, 10000);
  }
  // Presses "+", the chooser answering with the file; the upload window it opened.
  QPointer<UploadFileWindow> Add(const QString& file) {
    chooser.answers = {file};
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    return OpenUploadWindow();
  }
  // Every entry of the project's folder, as sorted relative paths; folders end in "/".
  QStringList Tree() const { return TestFiles::Tree(folder); }

  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  AppUploadWindows uploads;
  ScopedInstall<UploadWindowFactory> installed{&uploads};
  ScriptedChooser chooser;
  QTemporaryDir dir;
  QTemporaryDir source;
  QString folder;
  std::unique_ptr<Vestro> project;
  ShowEditorWindow* window = nullptr;
  SoundsEditorPanel* panel = nullptr;
};
}  // namespace

class AddingFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Whatever the file, the interface runs on while it is added: a sound lands byte for byte and
  // marks the project changed; a FIFO, which would keep a reader waiting for ever, is refused at
  // once and changes nothing.
  void addingNeverHoldsTheWindowsUp_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");  // -1: a FIFO
    QTest::addColumn<QString>("failure");
    QTest::newRow("small file") << "bell.wav" << qint64(8) << QString();
    QTest::newRow("large file") << "concert.wav" << (qint64(256) << 20) << QString();
    QTest::newRow("FIFO") << "pipe.wav" << qint64(-1) << "it is not a regular file";
  }
  void addingNeverHoldsTheWindowsUp() {
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, failure);
    OfflineSounds show;
    QVERIFY(show.Start());
    const QString local = show.source.filePath(name);
    if (size < 0)
      QCOMPARE(::mkfifo(QFile::encodeName(local).constData(), 0600), 0);
    else
      QVERIFY(WriteNoise(local, size));
    const HeldLocalCopy counted(0);
    const QPointer<UploadFileWindow> window = show.Add(local);
    QVERIFY(window);
    QVERIFY(EventLoopWait::Until([&] { return !window || window->closeTimerActive() || window->showsError(); }, 120000));
    // The file is read by the worker, never by the interface thread.
    QCOMPARE(counted.piecesOnInterfaceThread(), 0);
    QVERIFY(failure.isEmpty() ? counted.pieces() > 0 : counted.pieces() == 0);
    if (!failure.isEmpty()) {
      QCOMPARE(window->progressText(), QStringLiteral("Done, but 1 item could not be copied: Could not read '%1': %2")
                                           .arg(local, failure));
      QCOMPARE(show.Tree(), QStringList({"audio/", "show.cfg"}));
      QVERIFY(!show.window->changed());
      window->CancelButton()->click();
      QTRY_VERIFY(!window);
      return;
    }
    QCOMPARE(QFileInfo(show.folder + QStringLiteral("/audio/") + name).size(), size);
    QCOMPARE(Sha1(show.folder + QStringLiteral("/audio/") + name), Sha1(local));
    QCOMPARE(show.Tree(), QStringList({"audio/", "audio/" + name, "show.cfg"}));
    QVERIFY(show.window->changed());
    QTRY_VERIFY_WITH_TIMEOUT(!window, 5000);
    QTRY_VERIFY(show.panel->ObjectList()->RowWithPath("audio/" + name) >= 0);
    // Nothing more to save: the project need not be packed for the test.
    show.window->setWindowModified(false);
  }

  // The caption under the list names the chosen file where it is: in the project's file, not in a
  // controller's show folder.
  void captionNamesTheFileInItsProject() {
    OfflineSounds show;
    QVERIFY(show.Start());
    QVERIFY(TestFiles::Write(show.folder + QStringLiteral("/audio/door.wav"), "RIFF"));
    show.panel->RefreshList();
    VSFileBrowserListBox* list = show.panel->ObjectList();
    QTRY_VERIFY(list->RowWithPath(QStringLiteral("audio/door.wav")) >= 0);
    list->setFocus();
    const QRect cell = list->visualItemRect(list->topLevelItem(int(list->RowWithPath(QStringLiteral("audio/door.wav")))));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(show.panel->ListCaption()->Text(), QStringLiteral("Tour.vs2/audio/door.wav"));
  }

  // A file that stops answering part-way: the window tells how far the copy has come, Cancel
  // closes it at once and leaves nothing in the project, and neither Close of the project nor the
  // program's end waits for the copy.
  void cancelLeavesNothing() {
    OfflineSounds show;
    QVERIFY(show.Start());
    const QString local = show.source.filePath(QStringLiteral("long.wav"));
    QVERIFY(WriteNoise(local, qint64(8) << 20));
    HeldLocalCopy held(2);
    const QPointer<UploadFileWindow> window = show.Add(local);
    QVERIFY(window);
    QVERIFY(held.WaitHeld());
    // Held after its second piece of a MiB.
    const QString progress = QStringLiteral("Copying audio/long.wav (%1 of %2)")
                                 .arg(StringConversions::FileSizeString(qint64(2) << 20),
                                      StringConversions::FileSizeString(qint64(8) << 20));
    QTRY_COMPARE(window->progressText(), progress);
    // Nothing of it is in the project while it is read: it goes there through the window's queue
    // once read whole.
    QCOMPARE(show.Tree(), QStringList({"audio/", "show.cfg"}));
    QVERIFY(show.window->storesPending());
    // The worker stays held until the end of the test: a Cancel that waited for it would never end.
    window->CancelButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !window || window->hasClosed(); }, 5000));
    QCOMPARE(held.piecesOnInterfaceThread(), 0);
    QTRY_VERIFY(!window);
    QCOMPARE(show.Tree(), QStringList({"audio/", "show.cfg"}));
    QVERIFY(!show.window->changed());
    QVERIFY(EditorTest::CloseAndWait(show.window));
    show.window = nullptr;
    QVERIFY(!QFileInfo::exists(show.folder));
    // Nor does quitting: the application object's end waits for the shared pool, which the
    // stuck read is not on, and the program ends at once while such a read is known to run.
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    QVERIFY(UnwaitedWork::Busy());
  }
};

VS_TEST(AddingFilesTest)
#include "AddingFiles_test.moc"
