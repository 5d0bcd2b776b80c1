#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "TestRegistry.h"
#include "TransferTestSupport.h"
#include "folders/UploadQueue.h"

namespace {
// "device path" per item, folders marked with their trailing "/".
QStringList DevicePaths(const UploadQueue& queue) {
  QStringList paths;
  for (const UploadQueue::Item& item : queue.items()) paths << item.devicePath;
  return paths;
}
}  // namespace

class UploadQueueTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    mDirOwner = std::make_unique<QTemporaryDir>();
    QVERIFY(mDirOwner->isValid());
    const QString gala = Path(QStringLiteral("Gala"));
    for (const char* name : {"show.cfg", ".DS_Store", "._show.cfg", ".notes", "cues/2.cue", "cues/1.cue", "._meta/x",
                             ".git/config", "b/z.txt", "a/y.txt"})
      QVERIFY(TransferTest::WriteFile(gala + u'/' + QLatin1String(name), "x"));
  }

  // A folder, then its files, then its subfolders in turn, each with everything beneath it;
  // children in name order; the desktop's metadata left out.
  void showTransferOrder() {
    UploadQueue queue(QStringLiteral("shows/"), UploadQueue::HiddenRule::ShowTransfer);
    queue.AddFolder(Path(QStringLiteral("Gala")));
    QCOMPARE(DevicePaths(queue),
             QStringList({"shows/Gala/", "shows/Gala/.notes", "shows/Gala/show.cfg", "shows/Gala/.git/",
                          "shows/Gala/.git/config", "shows/Gala/a/", "shows/Gala/a/y.txt", "shows/Gala/b/",
                          "shows/Gala/b/z.txt", "shows/Gala/cues/", "shows/Gala/cues/1.cue", "shows/Gala/cues/2.cue"}));
    QCOMPARE(queue.items().first().localPath, Path(QStringLiteral("Gala/")));
    QVERIFY(queue.items().first().isFolder);
    QCOMPARE(queue.items().at(2).localPath, Path(QStringLiteral("Gala/show.cfg")));
    QVERIFY(!queue.items().at(2).isFolder);
  }

  // Every hidden entry inside a dropped folder stays behind; dropped items themselves do not.
  void fileUploadLeavesHiddenEntries() {
    UploadQueue queue(QStringLiteral("shows/Gala/sounds/"), UploadQueue::HiddenRule::FileUpload);
    queue.AddFolder(Path(QStringLiteral("Gala/cues")));
    queue.AddFile(Path(QStringLiteral("Gala/.notes")));
    queue.AddFolder(Path(QStringLiteral("Gala")) + u'/');
    QStringList expected{
        "shows/Gala/sounds/cues/",          "shows/Gala/sounds/cues/1.cue",   "shows/Gala/sounds/cues/2.cue",
        "shows/Gala/sounds/.notes",         "shows/Gala/sounds/Gala/",        "shows/Gala/sounds/Gala/show.cfg",
        "shows/Gala/sounds/Gala/a/",        "shows/Gala/sounds/Gala/a/y.txt", "shows/Gala/sounds/Gala/b/",
        "shows/Gala/sounds/Gala/b/z.txt",   "shows/Gala/sounds/Gala/cues/",   "shows/Gala/sounds/Gala/cues/1.cue",
        "shows/Gala/sounds/Gala/cues/2.cue"};
    QCOMPARE(DevicePaths(queue), expected);
  }

  // A link to a folder that holds it would repeat the tree without end; a link elsewhere is
  // followed, and entries that are neither file nor folder are left out.
  void links() {
    const QString gala = Path(QStringLiteral("Gala"));
    QVERIFY(QFile::link(gala, gala + QStringLiteral("/cues/loop")));
    QVERIFY(TransferTest::WriteFile(Path(QStringLiteral("media/clip.wav")), "wave"));
    QVERIFY(QFile::link(Path(QStringLiteral("media")), gala + QStringLiteral("/media")));
    QVERIFY(QFile::link(Path(QStringLiteral("nowhere")), gala + QStringLiteral("/broken")));
    UploadQueue queue(QStringLiteral("shows/"), UploadQueue::HiddenRule::ShowTransfer);
    queue.AddFolder(gala);
    const QStringList paths = DevicePaths(queue);
    QVERIFY2(paths.contains(QStringLiteral("shows/Gala/media/clip.wav")), qPrintable(paths.join(u' ')));
    QVERIFY(!paths.contains(QStringLiteral("shows/Gala/broken")));
    QVERIFY(!paths.contains(QStringLiteral("shows/Gala/cues/loop/")));
    QCOMPARE(paths.size(), 14);
  }

  void removeInside() {
    UploadQueue queue(QStringLiteral("shows/"), UploadQueue::HiddenRule::ShowTransfer);
    queue.AddFolder(Path(QStringLiteral("Gala")));
    QCOMPARE(queue.RemoveInside(QStringLiteral("shows/Gala/cues/")), qsizetype(3));
    QVERIFY(!DevicePaths(queue).contains(QStringLiteral("shows/Gala/cues/1.cue")));
    QCOMPARE(queue.size(), qsizetype(9));
  }

 private:
  QString Path(const QString& name) const { return mDirOwner->filePath(name); }
  std::unique_ptr<QTemporaryDir> mDirOwner;
};
VS_TEST(UploadQueueTest)

#include "UploadQueue_test.moc"
