#pragma once
// The clock settings dialog of a controller: its time zone (region and location menus from the
// shipped list), the display formats, and whether its clock follows NTP servers (with a maximum
// poll interval and public presets) or is set by hand (the menus follow the computer's clock until
// the user touches one). It asks the controller for its settings ("/get.cgi?req=ti") and writes
// them back: "/set.cgi?dst=time" for a controller added by address (a failure is reported and the
// dialog stays open), else one "#TIME|" text by multicast, which the controller does not answer.
// Until the controller's settings have arrived, or when they could not be read, OK sends nothing
// over them with an empty zone: the dialog says what is missing.
#include <QDialog>
#include <QList>
#include <QPointer>

#include "transport/VSHTTPListener.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class SuperPopupMenu;
class QTimer;
class QToolButton;
class QWidget;
class Vestro;

class TimeSettingsWindow : public QDialog, public VSHTTPListener {
  Q_OBJECT

 public:
  // The first year of the year menu and how many it offers.
  static constexpr int kFirstYear = 2015;
  static constexpr int kYearCount = 36;
  static constexpr int kMaxServerText = 512;

  explicit TimeSettingsWindow(Vestro* vestro, QWidget* parent = nullptr);
  ~TimeSettingsWindow() override;

  SuperPopupMenu* RegionPopup() const { return mRegionPopup; }
  SuperPopupMenu* CityPopup() const { return mCityPopup; }
  QWidget* FormatGroup() const { return mFormatGroup; }
  SuperPopupMenu* FormatDatePopup() const { return mFormatDatePopup; }
  SuperPopupMenu* FormatTimePopup() const { return mFormatTimePopup; }
  SuperPopupMenu* SetTimePopup() const { return mSetTimePopup; }
  QWidget* NTPGroup() const { return mNTPGroup; }
  SuperPopupMenu* NTPIntervalPopup() const { return mNTPIntervalPopup; }
  QPlainTextEdit* NTPServersField() const { return mNTPServersField; }
  QToolButton* SettingsButton() const { return mSettingsButton; }
  QWidget* ManualGroup() const { return mManualGroup; }
  SuperPopupMenu* MonthPopup() const { return mMonthPopup; }
  SuperPopupMenu* DayPopup() const { return mDayPopup; }
  SuperPopupMenu* YearPopup() const { return mYearPopup; }
  SuperPopupMenu* HourPopup() const { return mHourPopup; }
  SuperPopupMenu* MinutePopup() const { return mMinutePopup; }
  SuperPopupMenu* SecondPopup() const { return mSecondPopup; }
  SuperPopupMenu* AMPMPopup() const { return mAMPMPopup; }
  QPushButton* SetTimeButton() const { return mSetTimeButton; }
  QLabel* NoteLabel() const { return mNoteLabel; }
  QPushButton* CancelButton() const { return mCancelButton; }
  QPushButton* OKButton() const { return mOKButton; }

  bool uses24HourLocale() const { return m24HourLocale; }
  bool usesTimesyncd() const { return mUseTimesyncd; }
  bool liveClockStopped() const { return mStopAutoDateIncrement; }
  bool sentTimeManually() const { return mSentTimeManually; }
  // True once the controller's clock settings have been shown.
  bool timeInfoArrived() const { return mTimeInfoArrived; }

  // Time zones.
  QString GetTimezone() const;
  void SetTimezone(const QString& zone);
  // NTP servers.
  void ChangeNTPMode(bool automatic);
  QString GetNTPServerList() const;
  void SetNTPServersFromString(const QString& text);
  // The clock.
  void TimerAction();
  qint64 GetHour() const;
  qint64 GetFormatFlags() const;
  // Sends the dialog's settings unless nothing is left to send; false (the reason in the note)
  // when they cannot be sent as they stand.
  bool DoApply();

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 signals:
  // The settings went out (multicast) or the controller took them (HTTP).
  void TimeSent(TimeSettingsWindow* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  QWidget* ClockCaption(const QString& text, const QString& topic, QWidget* parent);
  void Opening();
  void BuildRegionMenu();
  void BuildCityMenu(const QString& region);
  void SelectMaxPoll(qint64 maxPoll);
  void SetNTPMode(bool automatic);
  // Sends one setting; mode tells the HTTP reply what it answers.
  enum class SendKind { Apply, SetTimeNow };
  bool SendTIME(SendKind kind);
  void SetTimeButton_Pressed();
  void OKButton_Pressed();
  void ShowNote(const QString& text, bool error);
  void AdjustHeight();

  QPointer<Vestro> vestro;
  bool m24HourLocale = false;
  bool mSentTimeManually = false;
  bool mStopAutoDateIncrement = false;
  bool mUseTimesyncd = false;
  bool mTimeInfoArrived = false;
  bool mTimeInfoFailed = false;
  // An HTTP setting on its way, and what it was for.
  bool mWaitingForSet = false;
  SendKind mPendingKind = SendKind::Apply;
  QTimer* mTimer = nullptr;

  SuperPopupMenu* mRegionPopup = nullptr;
  SuperPopupMenu* mCityPopup = nullptr;
  QWidget* mFormatGroup = nullptr;
  SuperPopupMenu* mFormatDatePopup = nullptr;
  SuperPopupMenu* mFormatTimePopup = nullptr;
  SuperPopupMenu* mSetTimePopup = nullptr;
  QWidget* mNTPGroup = nullptr;
  SuperPopupMenu* mNTPIntervalPopup = nullptr;
  QPlainTextEdit* mNTPServersField = nullptr;
  QToolButton* mSettingsButton = nullptr;
  QWidget* mManualGroup = nullptr;
  SuperPopupMenu* mMonthPopup = nullptr;
  SuperPopupMenu* mDayPopup = nullptr;
  SuperPopupMenu* mYearPopup = nullptr;
  SuperPopupMenu* mHourPopup = nullptr;
  SuperPopupMenu* mMinutePopup = nullptr;
  SuperPopupMenu* mSecondPopup = nullptr;
  SuperPopupMenu* mAMPMPopup = nullptr;
  QPushButton* mSetTimeButton = nullptr;
  QLabel* mNoteLabel = nullptr;
  QList<QWidget*> mCaptions;
  QPushButton* mCancelButton = nullptr;
  QPushButton* mOKButton = nullptr;
};
