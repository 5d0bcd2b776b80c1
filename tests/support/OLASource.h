#pragma once
// An sACN console on a venue network: OLA's daemon (olad) with its E1.31 plugin alone, in a
// network namespace of its own joined to the caller's namespace by a veth pair (OLA does not send
// on a loopback interface), and OLA's streaming clients feeding it universes. Root only: the
// caller has entered a venue network (VenueNamespace.h) first. olad refuses to run as root, so it
// runs as nobody; its processes are ended when the object goes, and killed with the test process
// should that die first. Each source has its own namespace, so olad's fixed RPC port and its
// addresses never clash with another source's or another test's.
#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <vector>

#include "EventLoopWait.h"
#include "VenueNamespace.h"
#include "WaitGuard.h"

class OLASource {
 public:
  OLASource() = default;
  OLASource(const OLASource&) = delete;
  OLASource& operator=(const OLASource&) = delete;

  // Source `index` (1-254) sends from 10.77.index.2 as `name`, with `ports` E1.31 output ports.
  // Empty when it runs, else why not.
  QString Start(int index, const QString& name, int ports) {
    if (QStandardPaths::findExecutable(QStringLiteral("olad")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ola_streaming_client")).isEmpty())
      return QStringLiteral("OLA (olad, ola_streaming_client) is not installed");
    mNamespace = QStringLiteral("vs-ola-%1-%2").arg(QCoreApplication::applicationPid()).arg(index);
    if (!VenueNamespace::RunIp({"netns", "add", mNamespace})) {
      mNamespace.clear();
      return QStringLiteral("cannot make a namespace for an sACN source");
    }
    const QString venueSide = QStringLiteral("vsola%1").arg(index);
    const QString sourceSide = venueSide + QLatin1Char('p');
    const QString subnet = QStringLiteral("10.77.%1.").arg(index);
    mAddress = subnet + QLatin1Char('2');
    if (!VenueNamespace::RunIp(
            {"link", "add", venueSide, "type", "veth", "peer", "name", sourceSide, "netns", mNamespace}) ||
        !VenueNamespace::RunIp({"addr", "add", subnet + "1/24", "dev", venueSide}) ||
        !VenueNamespace::RunIp({"link", "set", venueSide, "up"}) ||
        !VenueNamespace::RunIp({"-n", mNamespace, "link", "set", "lo", "up"}) ||
        !VenueNamespace::RunIp({"-n", mNamespace, "addr", "add", mAddress + "/24", "dev", sourceSide}) ||
        !VenueNamespace::RunIp({"-n", mNamespace, "link", "set", sourceSide, "up"}) ||
        !VenueNamespace::RunIp({"-n", mNamespace, "route", "add", "224.0.0.0/4", "dev", sourceSide}))
      return QStringLiteral("cannot join the sACN source's namespace to the venue");
    if (!mConfig.isValid() || !WriteConfig(name, ports)) return QStringLiteral("cannot write olad's configuration");

    mDaemon = NewProcess();
    mDaemon->setStandardOutputFile(QProcess::nullDevice());
    // The HTTP server is not needed; the RPC port is the namespace's own.
    mDaemon->start(QStringLiteral("ip"), {"netns", "exec", mNamespace, "setpriv", "--reuid=65534", "--regid=65534",
                                          "--clear-groups", "--pdeathsig", "SIGKILL", "olad", "-c", mConfig.path(),
                                          "--no-register-with-dns-sd", "--no-http", "-l", "3"});
    QByteArray log;
    const bool started = EventLoopWait::Until(
        [&] {
          log += mDaemon->readAllStandardError();
          return log.contains("Started E1.31") || mDaemon->state() == QProcess::NotRunning;
        },
        10000);
    if (!started || mDaemon->state() == QProcess::NotRunning)
      return QStringLiteral("olad did not start its E1.31 plugin: %1").arg(QString::fromLocal8Bit(log.right(400)));
    return QString();
  }

  ~OLASource() {
    for (auto& client : mClients) Stop(*client, true);
    if (mDaemon) Stop(*mDaemon, false);
    // Takes the veth pair with it.
    if (!mNamespace.isEmpty()) VenueNamespace::RunIp({"netns", "delete", mNamespace});
  }

  // The address its packets come from.
  const QString& address() const { return mAddress; }

  // Patches output port `port` (from 0) to `universe` and starts a streaming client sending that
  // universe at `priority`; answers the client's number for Send, or -1.
  int Stream(int port, int universe, int priority) {
    QProcess patch;
    patch.start(QStringLiteral("ip"), {"netns", "exec", mNamespace, "ola_patch", "-d", "1", "-p", QString::number(port),
                                       "-u", QString::number(universe)});
    if (!patch.waitForFinished(WaitGuard::kGuardMs) || patch.exitStatus() != QProcess::NormalExit ||
        patch.exitCode() != 0)
      return -1;
    auto client = NewProcess();
    // No channel of it to watch: each would be one more descriptor for every turn of the event loop.
    client->setStandardOutputFile(QProcess::nullDevice());
    client->setStandardErrorFile(QProcess::nullDevice());
    client->start(QStringLiteral("ip"), {"netns", "exec", mNamespace, "ola_streaming_client", "-u",
                                         QString::number(universe), "--priority", QString::number(priority)});
    if (!client->waitForStarted()) return -1;
    mClients.push_back(std::move(client));
    return int(mClients.size()) - 1;
  }

  // Sends one frame of slot values on the client's universe: one E1.31 packet.
  void Send(int client, const QByteArray& values) {
    QByteArray line;
    for (const char value : values) {
      if (!line.isEmpty()) line += ',';
      line += QByteArray::number(quint8(value));
    }
    QProcess& process = *mClients.at(size_t(client));
    process.write(line + '\n');
    // Written now, not on a later turn of the event loop, so that the caller's own work is timed.
    process.waitForBytesWritten(0);
  }

 private:
  static std::unique_ptr<QProcess> NewProcess() {
    auto process = std::make_unique<QProcess>();
    // Killed with the test process, whatever ends it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    return process;
  }

  // A client ends when its input closes; olad on a terminate signal.
  static void Stop(QProcess& process, bool closeInput) {
    if (process.state() == QProcess::NotRunning) return;
    if (closeInput)
      process.closeWriteChannel();
    else
      process.terminate();
    if (!process.waitForFinished(3000)) {
      process.kill();
      process.waitForFinished();
    }
  }

  // Every plugin this OLA has but E1.31 is disabled, so that nothing else opens devices or ports.
  bool WriteConfig(const QString& name, int ports) {
    static const char* const kOtherPlugins[] = {"artnet", "dummy",      "espnet",  "ftdidmx", "gpio",
                                                "karate", "kinet",      "milinst", "opendmx", "openpixelcontrol",
                                                "osc",    "pathport",   "renard",  "sandnet", "shownet",
                                                "spi",    "stageprofi", "uartdmx", "usbdmx",  "usbserial"};
    for (const char* plugin : kOtherPlugins)
      if (!WriteFile(QStringLiteral("ola-%1.conf").arg(QLatin1String(plugin)), "enabled = false\n")) return false;
    const QByteArray e131 = "enabled = true\nip = " + mAddress.toLatin1() +
                            "\ninput_ports = 0\noutput_ports = " + QByteArray::number(ports) +
                            "\nprepend_hostname = false\nrevision = 0.46\nignore_preview = true\n"
                            "draft_discovery = false\ndscp = 0\n";
    if (!WriteFile(QStringLiteral("ola-e131.conf"), e131) ||
        !WriteFile(QStringLiteral("ola-server.conf"), "instance-name = " + name.toUtf8() + '\n'))
      return false;
    // olad, run as nobody, writes its settings back into the folder.
    QStringList paths{mConfig.path()};
    for (const QString& file : QDir(mConfig.path()).entryList(QDir::Files)) paths << mConfig.filePath(file);
    for (const QString& path : paths)
      if (::chown(qPrintable(path), 65534, 65534) != 0) return false;
    return true;
  }
  bool WriteFile(const QString& name, const QByteArray& text) {
    QFile file(mConfig.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
  }

  QTemporaryDir mConfig;
  QString mNamespace;
  QString mAddress;
  std::unique_ptr<QProcess> mDaemon;
  std::vector<std::unique_ptr<QProcess>> mClients;
};
