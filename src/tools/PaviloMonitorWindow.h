#pragma once
// "Pavilo Network Monitor": listens to the button stations' group 239.255.204.3 on port 52737 and
// lists every press, hold, release and indicator event with its time, station, button, hub and
// sender, at most 9,999 of them, with marks, filters, Show All and a double click that narrows the
// filters to one event. A socket that cannot listen says so in the window.
#include <QList>
#include <QWidget>

#include "StationEvents.h"

class MulticastSocket;
class QCheckBox;
class QHostAddress;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class StationEventModel;

class PaviloMonitorWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kGroup = "239.255.204.3";
  static constexpr quint16 kPort = 52737;

  // socket: false opens the window without listening (tests that feed it themselves).
  explicit PaviloMonitorWindow(bool listen = true, QWidget* parent = nullptr);

  QCheckBox* FilterPress() const { return mFilterPress; }
  QCheckBox* FilterHold() const { return mFilterHold; }
  QCheckBox* FilterRelease() const { return mFilterRelease; }
  QCheckBox* FilterIndicator() const { return mFilterIndicator; }
  QCheckBox* FilterSource() const { return mFilterSource; }
  QCheckBox* FilterHubID() const { return mFilterHubID; }
  QCheckBox* FilterStation() const { return mFilterStation; }
  QCheckBox* FilterButton() const { return mFilterButton; }
  QLineEdit* SourceField() const { return mSourceField; }
  QLineEdit* HubIDField() const { return mHubIDField; }
  QLineEdit* StationField() const { return mStationField; }
  QLineEdit* ButtonField() const { return mButtonField; }
  QLabel* LimitLabel() const { return mLimitLabel; }
  QLabel* SocketLabel() const { return mSocketLabel; }
  QPushButton* StartButton() const { return mStartButton; }
  QPushButton* MarkButton() const { return mMarkButton; }
  QPushButton* ClearButton() const { return mClearButton; }
  QPushButton* ShowAllButton() const { return mShowAllButton; }
  QTableView* EventList() const { return mEventList; }
  QLabel* EventLabel() const { return mEventLabel; }

  const QList<StationEvents::StationEvent>& events() const { return mEvents; }
  qsizetype eventsShown() const;
  bool stopped() const { return mStopped; }

  // One datagram from a sender, as the socket hands it on.
  void DatagramReceived(const QByteArray& data, const QHostAddress& sender);
  void AddLine(const StationEvents::StationEvent& event);
  void RefreshLines();
  // Narrows the filters to the event in the row, as a double click does.
  void NarrowToRow(int row);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The event list's row height and column widths in its font.
  void SizeEventList();
  StationEvents::Filter CurrentFilter() const;
  void HandleReachedLimit();
  void UpdateEventCaption();
  void ShowSocketErrors();

  QList<StationEvents::StationEvent> mEvents;
  bool mStopped = false;
  bool mBlockRefreshing = false;
  MulticastSocket* mSocket = nullptr;
  StationEventModel* mModel = nullptr;

  QCheckBox* mFilterPress = nullptr;
  QCheckBox* mFilterHold = nullptr;
  QCheckBox* mFilterRelease = nullptr;
  QCheckBox* mFilterIndicator = nullptr;
  QCheckBox* mFilterSource = nullptr;
  QCheckBox* mFilterHubID = nullptr;
  QCheckBox* mFilterStation = nullptr;
  QCheckBox* mFilterButton = nullptr;
  QLineEdit* mSourceField = nullptr;
  QLineEdit* mHubIDField = nullptr;
  QLineEdit* mStationField = nullptr;
  QLineEdit* mButtonField = nullptr;
  QLabel* mLimitLabel = nullptr;
  QLabel* mSocketLabel = nullptr;
  QProgressBar* mProgressIndicator = nullptr;
  QPushButton* mStartButton = nullptr;
  QPushButton* mMarkButton = nullptr;
  QPushButton* mClearButton = nullptr;
  QPushButton* mShowAllButton = nullptr;
  QTableView* mEventList = nullptr;
  QLabel* mEventLabel = nullptr;
};
