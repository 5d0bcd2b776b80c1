// One instance per user: a second launch hands its documents to the first over a local socket
// only this user can reach.
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

#include "InstanceHandover.h"
#include "TestRegistry.h"

class InstanceHandoverTest : public QObject {
  Q_OBJECT

 private slots:
  void pathsOfAHandOver_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("two") << QByteArray("/a/Gala.vs2\n/b/Show/\n") << QStringList({"/a/Gala.vs2", "/b/Show/"});
    QTest::newRow("relative and empty dropped") << QByteArray("x.vs2\n\n/c.vs2") << QStringList({"/c.vs2"});
    QTest::newRow("nothing") << QByteArray() << QStringList();
  }
  void pathsOfAHandOver() {
    QFETCH(QByteArray, bytes);
    QTEST(InstanceHandover::Paths(bytes), "paths");
    QByteArray many;
    for (int i = 0; i < 1000; ++i) many += "/p" + QByteArray::number(i) + "\n";
    QCOMPARE(InstanceHandover::Paths(many).size(), InstanceHandover::kMaxPaths);
  }

  void secondLaunchHandsOver() {
    QTemporaryDir folder;
    const QString name = folder.filePath("handover.socket");
    QStringList received;
    InstanceHandover first([&](const QString& path) { received << path; });
    QVERIFY(first.Listen(name));
    // Only this user may connect.
    QCOMPARE(QFile::permissions(name) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), QFile::Permissions());
    QVERIFY(!InstanceHandover::HandOver({"/x.vs2"}, folder.filePath("nobody.socket")));
    // The second launch runs in another thread here, as it would in another process.
    bool handed = false;
    std::thread second([&] { handed = InstanceHandover::HandOver({"/shows/Gala.vs2", "/shows/Show/"}, name); });
    QVERIFY(QTest::qWaitFor([&] { return received.size() == 2; }));
    second.join();
    QVERIFY(handed);
    QCOMPARE(received, QStringList({"/shows/Gala.vs2", "/shows/Show"}));
  }

  // A socket left behind by an instance that ended is taken over.
  void staleSocketIsReplaced() {
    QTemporaryDir folder;
    const QString name = folder.filePath("stale.socket");
    QFile stale(name);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    InstanceHandover instance([](const QString&) {});
    QVERIFY(instance.Listen(name));
  }
};

VS_TEST(InstanceHandoverTest)
#include "InstanceHandover_test.moc"
