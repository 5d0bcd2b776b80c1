#pragma once
// The clock view: a controller's time, date, time zone, daylight saving, offset from UTC, sun
// times, current light and location, asked for once a second while the view is active, with the
// state of its NTP service and, folded away unless the user opens it, its NTP peers.
#include <QByteArray>
#include <QTimer>
#include <optional>
#include <utility>

#include "AppearanceListeners.h"
#include "LiveViewPanel.h"

class QLabel;
class QToolButton;
class QTreeWidget;
class MapLinkButton;
class BackdropCanvas;
class ElidingLabel;
struct TimeStatusData;

class ClockViewPanel : public LiveViewPanel, public AppearanceListener {
  Q_OBJECT
 public:
  explicit ClockViewPanel(QWidget* parent = nullptr);
  ~ClockViewPanel() override;

  void ActivatePanel() override;
  void DeactivatePanel() override;
  void AppearanceChanged() override;

  static constexpr int kPollMs = 1000;
  // The preference that keeps the NTP list shown (1) or folded away (0).
  static constexpr const char* kShowNTPPreference = "ShowNTPServerStatus";

  QLabel* TimeField() const { return mTime; }
  // The fields of the time box show their whole text where the page holds it, else its start
  // and "…"; the short ones below it are always whole.
  ElidingLabel* DateField() const { return mDate; }
  ElidingLabel* TimeZoneField() const { return mZone; }
  ElidingLabel* OffsetField() const { return mOffset; }
  ElidingLabel* DSTField() const { return mDST; }
  QLabel* LocationField() const { return mLocation; }
  QLabel* SunriseField() const { return mSunrise; }
  QLabel* SunsetField() const { return mSunset; }
  QLabel* LightField() const { return mLight; }
  ElidingLabel* NTPStatusField() const { return mNTPStatus; }
  MapLinkButton* ShowOnMapButton() const { return mMapButton; }
  QToolButton* NTPServerTriangle() const { return mTriangle; }
  QLabel* NTPServerLabel() const { return mTriangleLabel; }
  QTreeWidget* NTPServerList() const { return mNTPList; }
  bool showsSun() const { return mIsLight; }
  QTimer* timer() { return &mTimer; }

  // Opens the location on the web map the button's caption names.
  void ShowOnMapButton_Pressed();

 protected:
  void Reply(const QByteArray& text, qint64 errorCode) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PopulateUI(const TimeStatusData& data);
  void PopulateNTPServerList(const TimeStatusData& data);
  void ShowNTPList(bool shown);
  void PaintRowColours();

  QLabel *mTime, *mLocation, *mSunrise, *mSunset, *mLight;
  ElidingLabel *mDate, *mZone, *mOffset, *mDST, *mNTPStatus;
  BackdropCanvas *mLightIcon, *mSunriseIcon, *mSunsetIcon, *mGlobeIcon;
  MapLinkButton* mMapButton;
  QToolButton* mTriangle;
  QLabel* mTriangleLabel;
  QTreeWidget* mNTPList;
  QTimer mTimer;
  bool mIsLight = false;
  float mLatitude = 0, mLongitude = 0;
  QString mLightPicture;
  // The NTP text and synchronised flag the list shows; none while it shows nothing read.
  std::optional<std::pair<QByteArray, bool>> mShownNTP;
};
