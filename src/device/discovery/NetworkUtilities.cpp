#include "discovery/NetworkUtilities.h"

#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QProcess>

#include "NumberNotations.h"

namespace NetworkUtilities {
namespace {
bool InSubnet(quint32 address, quint32 network, quint32 mask) { return (address & mask) == (network & mask); }
}  // namespace

bool IsHostReachable(const QString& address) {
  QList<QNetworkAddressEntry> entries;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) entries += interface.addressEntries();
  return IsHostReachable(address, entries);
}

bool IsHostReachable(const QString& address, const QList<QNetworkAddressEntry>& entries) {
  const quint32 host = StringConversions::StringToIP(address);
  for (const QNetworkAddressEntry& entry : entries) {
    if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
    if (InSubnet(host, entry.ip().toIPv4Address(), entry.netmask().toIPv4Address())) return true;
  }
  return false;
}

bool IsPrivateAddress(const QString& address) {
  const quint32 host = StringConversions::StringToIP(address);
  return InSubnet(host, 0x0A000000, 0xFF000000) || InSubnet(host, 0xAC100000, 0xFFF00000) ||
         InSubnet(host, 0xC0A80000, 0xFFFF0000);
}

namespace {
// "a.b.c.d" with one to three decimal digits per field, each 0 to 255, rewritten without leading
// zeros (ping would read "010" as octal); empty for anything else.
QString CanonicalDottedAddress(const QString& address) {
  const QStringList fields = address.split(u'.');
  if (fields.size() != 4) return QString();
  QStringList canonical;
  for (const QString& field : fields) {
    if (field.isEmpty() || field.size() > 3) return QString();
    for (QChar c : field) {
      if (c < u'0' || c > u'9') return QString();
    }
    const int value = field.toInt();
    if (value > 255) return QString();
    canonical.append(QString::number(value));
  }
  return canonical.join(u'.');
}
}  // namespace

bool PingHost(const QString& address) {
  // Only a dotted IPv4 address reaches the ping program, and it goes as an argument of its own.
  const QString host = CanonicalDottedAddress(address);
  if (host.isEmpty()) return false;
  QProcess ping;
  // One echo request, numeric output, given up by ping itself after one second.
  ping.start(QStringLiteral("ping"), {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"),
                                      QStringLiteral("-w"), QStringLiteral("1"), QStringLiteral("--"), host});
  const QDeadlineTimer deadline(kPingWaitMs);
  if (!ping.waitForStarted(kPingWaitMs)) return false;
  if (!ping.waitForFinished(int(qMax<qint64>(deadline.remainingTime(), 0)))) {
    ping.kill();
    ping.waitForFinished(1000);
    return false;
  }
  // ping ends with 0 only when a reply came; an error report ("Destination Host Unreachable")
  // names the sequence number too, so the output cannot tell.
  return ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0;
}

QList<QString> ProbeAddresses() {
  return {QStringLiteral("1.1.1.1"), QStringLiteral("8.8.8.8"), QStringLiteral("9.9.9.9")};
}

bool IsInternetReachable() {
  for (const QString& address : ProbeAddresses()) {
    if (PingHost(address)) return true;
  }
  return false;
}

InternetReachabilityChecker::InternetReachabilityChecker(QObject* parent) : QThread(parent) {
  // finished is emitted on the worker thread; this object lives on the owner's thread, so the
  // report runs there.
  connect(this, &QThread::finished, this, &InternetReachabilityChecker::Report);
}

InternetReachabilityChecker::~InternetReachabilityChecker() {
  requestInterruption();
  wait();
}

void InternetReachabilityChecker::StartChecking() {
  if (mStarted) return;
  mStarted = true;
  start();
}

void InternetReachabilityChecker::run() {
  const QDeadlineTimer delay(kStartDelayMs);
  while (!delay.hasExpired()) {
    if (isInterruptionRequested()) return;
    msleep(static_cast<unsigned long>(qBound(qint64(1), delay.remainingTime(), qint64(50))));
  }
  mResult.store(IsInternetReachable() ? 1 : 0);
}

void InternetReachabilityChecker::Report() {
  const qint64 result = mResult.load();
  // Interrupted before it had an answer: nobody waits for one.
  if (result < 0) return;
  emit InternetReachable(this, result == 1);
}
}  // namespace NetworkUtilities
