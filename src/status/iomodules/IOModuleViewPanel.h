#pragma once
// The "I/O Modules" page of the status section: the controller's eight module slots with their
// port types and LEDs, and below them the live page of the selected slot's module, filled from
// its module data records. From here the user resets a module's statistics, makes it rediscover
// its stations, calibrates a 2-wire station bus and sets its receive threshold, and jumps to the
// slot's port settings.
#include <QList>
#include <QPointer>
#include <QTimer>

#include "StationCalibration.h"
#include "controller/WebSocketObserver.h"
#include "panels/VSEditorPanel.h"

class IODMXSubpanel;
class IOIO8Subpanel;
class IOLogSubpanel;
class IORelaySubpanel;
class IOStationSubpanel;
class ModuleChooser;
class QLabel;
class QVBoxLayout;

class IOModuleViewPanel : public VSEditorPanel, public WebSocketObserver {
  Q_OBJECT
 public:
  explicit IOModuleViewPanel(QWidget* parent = nullptr);
  ~IOModuleViewPanel() override;

  void ActivatePanel(bool active) override;
  // "n" opens slot n (1-8); anything else changes nothing.
  void SelectSubpanel(const QString& name) override;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  void SelectModule(int index);
  void HandlePortStatusMessage(const QByteArray& data);
  void CloseAllSubpanels();

  void DoConfigure();
  void DoRescan();
  void DoResetStatistics();
  void DoCalibrate(int station);
  // Sends and stores the threshold of the selected slot's bus; false, after telling the user,
  // for a value outside 0-4095.
  bool DoSetThreshold(qint64 threshold);
  void DoShowSetThresholdWindow();

  int selectedModuleIndex() const { return mSelectedModuleIndex; }
  const QList<quint8>& moduleMap() const { return mModuleMap; }
  // The page shown for the selected slot, or null while the message is shown.
  QWidget* Subpanel() const;
  // How long a station may take to calibrate before the run gives it up.
  int calibrationTimeout = 30000;

  ModuleChooser* ModuleList = nullptr;
  QLabel* NoModuleLabel = nullptr;

 protected:
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  bool PanelWillBeSuspended() override;

 private:
  void Send(const QString& line);
  void ShowMessage(const QString& text);
  template <typename Page, typename... Args>
  Page* Shown(QPointer<Page>& page, Args&&... args);
  void UpdateModuleMap(const QByteArray& record);
  void UpdateLEDs(const QByteArray& record);
  void LEDTick();
  void ShowStations(const QList<LiveRecords::StationStatus>& records);
  void FollowCalibration(const StationCalibration::Step& step);
  int ConfiguredThreshold() const;
  void StopCalibration();

  int mSelectedModuleIndex = -1;
  quint32 mOldMessageID = 0;
  QList<quint8> mModuleMap = QList<quint8>(8, 0);
  QList<QColor> mLEDColors = QList<QColor>(8, QColor(Qt::black));
  QList<quint8> mLEDFlash = QList<quint8>(8, 0);
  QList<QColor> mLEDColorsLive = QList<QColor>(8, QColor(Qt::black));
  int mLEDFlashStep = 0;
  QTimer mLEDTimer;
  Vestro* mSubscribedTo = nullptr;

  QVBoxLayout* mHost = nullptr;
  QPointer<IODMXSubpanel> mDMXSubpanel;
  QPointer<IOIO8Subpanel> mIO8Subpanel;
  QPointer<IOLogSubpanel> mMIDISubpanel;
  QPointer<IORelaySubpanel> mRelaySubpanel;
  QPointer<IOLogSubpanel> mSerialSubpanel;
  QPointer<IOStationSubpanel> mStationSubpanel;

  StationCalibration mCalibration;
  QTimer mCalibrationTimer;
};
