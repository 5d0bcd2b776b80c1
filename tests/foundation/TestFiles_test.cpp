// The writer every test lays its files out with (the peers' shows, the offline projects): a file
// it calls written holds every byte, and one the disk refused is not called written. A disk shared
// with builds fills now and then; a show started on a file left empty is a fault of no program.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"
#include "TestRegistry.h"

class TestFilesTest : public QObject {
  Q_OBJECT
 private slots:
  void write_data() {
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("size");
    // A small file stays in the file's buffer until its flush, which the full disk refuses; a
    // large one is refused at its write.
    QTest::newRow("written whole") << false << 100;
    QTest::newRow("a full disk, within the buffer") << true << 100;
    QTest::newRow("a full disk, past the buffer") << true << (1 << 20);
  }
  void write() {
    QFETCH(bool, full);
    QFETCH(int, size);
    const QByteArray content(size, 'v');
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The kernel's device that refuses every write as a full disk does.
    const QString path = full ? QStringLiteral("/dev/full") : dir.filePath(QStringLiteral("show/station.cfg"));
    if (full && !QFile::exists(path)) QSKIP("no /dev/full here");
    if (full) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be written")));
    QCOMPARE(TestFiles::Write(path, content), !full);
    if (!full) QCOMPARE(TestFiles::Read(path), content);
  }
};

VS_TEST(TestFilesTest)
#include "TestFiles_test.moc"
