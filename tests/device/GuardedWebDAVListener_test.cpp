// The guard between a file request and a listener that may go first: it hands each answer on
// while its owner lives and is freed whatever becomes of its request, answered or left unanswered
// by a transport that went away, even inside one of its own answers. (The sanitizer's leak check
// at the end of the run sees a guard kept; its address check sees one freed twice.)
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "WebDAVTestDoubles.h"
#include "controller/OfflineFileService.h"
#include "transport/GuardedWebDAVListener.h"

using namespace WebDAVTest;

class GuardedWebDAVListenerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(mFolder.isValid());
    QFile file(mFolder.filePath("show.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("dmx = {};\n") > 0);
    QVERIFY(QDir(mFolder.path()).mkpath("cues"));
  }

  // When the service goes: before any answer, inside the first item of a listing, after the end.
  // The listing holds two entries and its end.
  void guardIsFreedWhateverItsRequest_data() {
    QTest::addColumn<QString>("transportGoes");
    QTest::addColumn<int>("heard");
    QTest::newRow("before the first answer") << "before" << 0;
    QTest::newRow("inside its first answer") << "inside" << 1;
    QTest::newRow("after the last answer") << "after" << 3;
  }
  void guardIsFreedWhateverItsRequest() {
    QFETCH(QString, transportGoes);
    QFETCH(int, heard);
    auto service = std::make_unique<OfflineFileService>();
    QObject owner;
    Recorder target;
    if (transportGoes == "inside") target.onEvent = [&service](const QString&) { service.reset(); };
    QVERIFY(service->ListDirectory(mFolder.path(), QString(), GuardedWebDAVListener::Create(&owner, &target), "x"));
    if (transportGoes == "before") service.reset();
    // A service still there has answered once the end of the listing came.
    QVERIFY(EventLoopWait::Until([&] { return !service || target.events.contains(QStringLiteral("END x")); }, 20000));
    QVERIFY(EventLoopWait::Turn());
    service.reset();
    QCOMPARE(target.events.size(), heard);
    if (heard == 3) QCOMPARE(target.events.constLast(), QStringLiteral("END x"));
  }

  // An owner gone hears nothing; its guard still goes with the answer.
  void ownerGoneHearsNothing() {
    OfflineFileService service;
    auto owner = std::make_unique<QObject>();
    Recorder target;
    QVERIFY(service.LoadFile(mFolder.path(), QStringLiteral("show.cfg"), GuardedWebDAVListener::Create(owner.get(), &target),
                             "x"));
    owner.reset();
    // The answer has been delivered (to the guard) once the service's delivery timer is idle.
    const auto* delivery = service.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(delivery);
    QVERIFY(EventLoopWait::Until([&] { return !delivery->isActive(); }, 20000));
    QVERIFY(EventLoopWait::Turn());
    QVERIFY(target.events.isEmpty());
  }

 private:
  QTemporaryDir mFolder;
};
VS_TEST(GuardedWebDAVListenerTest)

#include "GuardedWebDAVListener_test.moc"
