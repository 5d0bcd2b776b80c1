#pragma once
// "sACN Network Monitor": finds which of the universes 1 to 32 carry sACN on the local network
// (probing eight at a time), lists the sources of the chosen universe (by sender address and
// priority) and shows one source's levels, channel count, start codes and packet rate. Only E1.31
// data packets of the universe they are counted for are used. It only listens; a socket that
// cannot listen or join says so in the window.
#include <QElapsedTimer>
#include <QList>
#include <QWidget>

#include "SACNTracking.h"

class ElidingLabel;
class MulticastSocket;
class QComboBox;
class QHostAddress;
class QLabel;
class QListWidget;
class QProgressBar;
class QTableWidget;
class QTimer;
class UniverseVisualizer;

class SACNMonitorWindow : public QWidget {
  Q_OBJECT

 public:
  // listen: false opens the window without sockets (tests feed it themselves).
  explicit SACNMonitorWindow(bool listen = true, QWidget* parent = nullptr);

  QListWidget* UniverseList() const { return mUniverseList; }
  QTableWidget* SourceList() const { return mSourceList; }
  QLabel* SourceLabel() const { return mSourceLabel; }
  QLabel* UniverseHeading() const { return mUniverseHeading; }
  // After "Network:": the interfaces listened on, or that there is none.
  ElidingLabel* NetworkField() const { return mNetworkField; }
  // Busy until the first universe is heard, with its caption.
  QProgressBar* WaitingIndicator() const { return mWaiting; }
  QLabel* WaitingLabel() const { return mWaitingLabel; }
  QLabel* SocketLabel() const { return mSocketLabel; }
  // Says that sources were dropped to keep the list at its bound.
  QLabel* SourceLimitLabel() const { return mSourceLimitLabel; }
  UniverseVisualizer* Visualizer() const { return mVisualizer; }
  QComboBox* ViewPopupMenu() const { return mViewPopupMenu; }
  QLabel* ChannelsField() const { return mChannelsField; }
  QLabel* StartCodesField() const { return mStartCodesField; }
  QLabel* UpdateRateField() const { return mUpdateRateField; }
  const SACNTracking::Discovery& discovery() const { return mDiscovery; }
  int displayedUniverse() const { return mDisplayedUniverse; }
  // Data packets counted for the shown universe since the window opened.
  qint64 packetsCounted() const { return mPacketsCounted; }

  void DiscoveryTimerAction();
  void DiscoveryPacketReceived(const QByteArray& data);
  void UniversePacketReceived(const QByteArray& data, const QHostAddress& sender);
  void DisplayUniverse(int universe);
  void DisplaySource(int row);

 private:
  void ShowSourceData(SACNTracking::Source& source);
  void RefreshUniverseList();
  void ShowSocketErrors();
  void ShowNetwork();
  // Makes room for a new source: the least recently heard one goes, and the window says so.
  void DropLeastRecentSource();

  SACNTracking::Discovery mDiscovery;
  QList<SACNTracking::Source> mSources;
  int mDisplayedUniverse = 0;
  int mDisplayedSource = -1;
  qint64 mPacketsCounted = 0;
  QElapsedTimer mClock;
  MulticastSocket* mDiscoverySocket = nullptr;
  MulticastSocket* mUniverseSocket = nullptr;
  QTimer* mDiscoveryTimer = nullptr;

  QListWidget* mUniverseList = nullptr;
  QTableWidget* mSourceList = nullptr;
  QLabel* mSourceLabel = nullptr;
  QLabel* mSocketLabel = nullptr;
  QLabel* mSourceLimitLabel = nullptr;
  QLabel* mUniverseHeading = nullptr;
  ElidingLabel* mNetworkField = nullptr;
  QProgressBar* mWaiting = nullptr;
  QLabel* mWaitingLabel = nullptr;
  UniverseVisualizer* mVisualizer = nullptr;
  QComboBox* mViewPopupMenu = nullptr;
  QLabel* mChannelsField = nullptr;
  QLabel* mStartCodesField = nullptr;
  QLabel* mUpdateRateField = nullptr;
};
