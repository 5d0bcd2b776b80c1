#pragma once
// Reachability of hosts: whether an address lies on one of this computer's subnets, whether a
// host answers a ping, and whether the internet answers, tested on a worker thread by
// InternetReachabilityChecker.
#include <QList>
#include <QNetworkAddressEntry>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <atomic>

namespace NetworkUtilities {
// True when address AND mask equals the interface address AND mask for an IPv4 address of one
// of the interfaces. The address is read by StringConversions::StringToIP.
bool IsHostReachable(const QString& address);
// The same test against the given interface addresses.
bool IsHostReachable(const QString& address, const QList<QNetworkAddressEntry>& entries);
// True for the private ranges 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16.
bool IsPrivateAddress(const QString& address);

// Sends one echo request with the system's ping program and waits at most kPingWaitMs. True only
// when an echo reply came back in that time. Anything but a dotted IPv4 address gives false
// without running anything. Blocks its caller.
constexpr int kPingWaitMs = 700;
bool PingHost(const QString& address);
// Pings public resolvers one after the other until one answers. Blocks its caller for up to
// three pings; call it on a worker thread.
bool IsInternetReachable();
// The resolvers IsInternetReachable tries, in order.
QList<QString> ProbeAddresses();

// Tests the internet on a worker thread, after a start-up delay, and reports the answer once on
// the thread that owns the checker (the user-interface thread).
class InternetReachabilityChecker : public QThread {
  Q_OBJECT

 public:
  static constexpr int kStartDelayMs = 2500;
  explicit InternetReachabilityChecker(QObject* parent = nullptr);
  // Stops the test's wait and waits for the probe that is running.
  ~InternetReachabilityChecker() override;

  // Attach to InternetReachable first. Starts the test; later calls do nothing.
  void StartChecking();
  // -1 until the answer is known, then 1 when the internet answered, else 0.
  qint64 result() const { return mResult.load(); }

 signals:
  void InternetReachable(NetworkUtilities::InternetReachabilityChecker* checker, bool reachable);

 protected:
  void run() override;

 private:
  void Report();

  std::atomic<qint64> mResult{-1};
  bool mStarted = false;
};
}  // namespace NetworkUtilities
