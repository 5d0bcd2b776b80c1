// The multicast goes out for real: inside a network namespace of its own (root only), with the
// loopback able to multicast, a python receiver reports each datagram with the interface it came
// in on.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <optional>
#include <thread>

#include "MulticastReceiver.h"
#include "TestRegistry.h"
#include "WaitGuard.h"
#include "discovery/CommandMulticast.h"

namespace {
bool Run(const QStringList& arguments) {
  QProcess ip;
  ip.start(QStringLiteral("ip"), arguments);
  return ip.waitForFinished(WaitGuard::kGuardMs) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}
}  // namespace

class CommandMulticastTest : public QObject {
  Q_OBJECT

  QString mNamespace;

  bool InNamespace(const QStringList& arguments) {
    return Run(QStringList{"netns", "exec", mNamespace, "ip"} + arguments);
  }

  // Sends from a thread that has entered the namespace; the test's own thread stays outside.
  bool SendInNamespace(const QByteArray& text) {
    const int handle = ::open(qPrintable(QStringLiteral("/var/run/netns/") + mNamespace), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return false;
    bool entered = false;
    std::thread sender([&] {
      entered = ::setns(handle, CLONE_NEWNET) == 0;
      if (entered) VestroDeviceExtensions::SendTalvicUDPMulticast(text);
    });
    sender.join();
    ::close(handle);
    return entered;
  }

 private slots:
  void initTestCase() {
    if (::geteuid() != 0) QSKIP("needs root for a network namespace");
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty()) QSKIP("no ip program");
    mNamespace = QStringLiteral("vs-multicast-%1").arg(QCoreApplication::applicationPid());
    if (!Run({"netns", "add", mNamespace})) QSKIP("network namespaces are not available here");
    QVERIFY(Run({"-n", mNamespace, "link", "set", "lo", "up"}));
    QVERIFY(InNamespace({"link", "set", "lo", "multicast", "on"}));
    QVERIFY(InNamespace({"route", "add", "224.0.0.0/4", "dev", "lo"}));
  }

  void cleanupTestCase() {
    if (!mNamespace.isEmpty()) Run({"netns", "delete", mNamespace});
  }

  void send_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("identify") << QByteArray("#IDEN|00:1A:2B:3C:4D:5E|1");
    QTest::newRow("settings, no line end added") << QByteArray("#SET|00:1A:2B:3C:4D:5E|IP=10.0.0.9|MASK=255.255.255.0");
    QTest::newRow("bytes of any value") << QByteArray("#TIME|\x00\xff\r\n|", 10);
  }
  void send() {
    QFETCH(QByteArray, text);
    MulticastReceiver receiver;
    QVERIFY(receiver.Start(QString::fromLatin1(VestroDeviceExtensions::kCommandGroup),
                           VestroDeviceExtensions::kCommandPort, QStringLiteral("127.0.0.1"),
                           {QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), mNamespace}));
    QVERIFY(SendInNamespace(text));
    bool markerSent = false;
    const std::optional<QList<MulticastReceiver::Datagram>> heard =
        receiver.HeardBefore([&](const QByteArray& marker) { markerSent = SendInNamespace(marker); });
    QVERIFY(markerSent && heard);
    QStringList seen;
    for (const MulticastReceiver::Datagram& datagram : *heard) {
      QCOMPARE(datagram.bytes, text);
      seen.append(QString::fromLatin1(datagram.interface));
    }
    // One datagram, from the one interface that can multicast.
    QCOMPARE(seen, QStringList{"lo"});
  }
};
VS_TEST(CommandMulticastTest)

#include "CommandMulticast_test.moc"
