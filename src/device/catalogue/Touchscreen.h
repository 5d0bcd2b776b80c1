#pragma once
// A touchscreen station: a panel that belongs to one controller and is edited through a page
// on that controller's web server.
#include <QPointer>

#include "catalogue/Device.h"

class VSHTTPListener;
class VSHTTPSocket;

class Touchscreen : public Device {
  Q_OBJECT

 public:
  // Positions of the station's own reply fields, after its MAC address (kFieldStationMacAddress).
  enum StationField : qsizetype { kFieldTargetIP = 11, kFieldStationID = 12 };

  using Device::Device;

  bool MenuEnableUpdateFirmware() override;
  // Opens the station's page on its controller in the web browser.
  void OpenEditorWindow() override;
  void OpenNetworkSettingsWindow() override;
  bool UpdateFromPingString(const QStringList& fields, const QString& macAddress, qint64 interfaceIndex) override;
  // Uploads a firmware file to the station, streamed from disk, as a controller takes one
  // (Vestro::UpdateFirmware): progress lines (type 10), then the outcome (type 0) or an error,
  // reach the listener, which may end the upload early with DequeueRequestsForListener.
  void UpdateFirmware(const QString& filePath, VSHTTPListener* listener);
  void DequeueRequestsForListener(VSHTTPListener* listener);

  // The station's number on its controller.
  qint64 stationID = 0;
  // Address of the controller the station belongs to.
  QString targetIP;

 private:
  QPointer<VSHTTPSocket> mFirmwareUpload;
  VSHTTPListener* mFirmwareListener = nullptr;
};
