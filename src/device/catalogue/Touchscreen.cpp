#include "catalogue/Touchscreen.h"

#include <QUrl>

#include "DebugExtensions.h"
#include "StringHelpers.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "controller/DeviceWebAddress.h"
#include "transport/VSHTTPSocket.h"

bool Touchscreen::MenuEnableUpdateFirmware() { return onlineState == kStateAnswering; }

void Touchscreen::OpenEditorWindow() {
  // targetIP comes straight from a network reply: only a plain address may become a URL, so a
  // crafted reply cannot send the browser to another page or scheme.
  const QUrl page = IsDottedIPv4(targetIP)
                        ? DeviceWebAddress::For(targetIP, QStringLiteral("/station/") + QString::number(stationID))
                        : QUrl();
  if (!page.isValid()) {
    DebugExtensions::Log(QStringLiteral("Touchscreen station has no valid controller address: ") + targetIP);
    // Open Show is offered for every row: the user hears why nothing opens.
    if (DeviceWindowPresenter* presenter = DeviceWindowPresenter::Current())
      presenter->TellNotOpened(*this, QStringLiteral("The page of this touchscreen station can not be opened."),
                               QStringLiteral("The station ") + StringExtensions::InQuotes(deviceName) +
                                   QStringLiteral(" has not reported the address of the Vestro it belongs to."));
    return;
  }
  if (DeviceWindowPresenter* presenter = DeviceWindowPresenter::Current()) presenter->OpenURL(page);
}

void Touchscreen::OpenNetworkSettingsWindow() {
  if (DeviceWindowPresenter* presenter = DeviceWindowPresenter::Current()) presenter->ShowNetworkSettingsWindow(*this);
}

bool Touchscreen::UpdateFromPingString(const QStringList& fields, const QString& macAddress, qint64 interfaceIndex) {
  bool changed = Device::UpdateFromPingString(fields, macAddress, interfaceIndex);
  macAddressA = UpdatePingParam(fields, kFieldStationMacAddress, changed, macAddressA);
  targetIP = UpdatePingParam(fields, kFieldTargetIP, changed, targetIP);
  stationID = UpdatePingParam(fields, kFieldStationID, changed, stationID);
  // An empty address is never stored, so it is no change either.
  if (!ipAddressA.isEmpty() && ipAddress().compare(ipAddressA, Qt::CaseInsensitive) != 0) {
    setIPAddress(ipAddressA);
    changed = true;
  }
  return changed;
}

void Touchscreen::UpdateFirmware(const QString& filePath, VSHTTPListener* listener) {
  if (ipAddress().isEmpty()) return;
  if (mFirmwareUpload) mFirmwareUpload->Release();
  mFirmwareUpload = new VSHTTPSocket(this);
  mFirmwareListener = listener;
  connect(mFirmwareUpload, &VSHTTPSocket::Released, mFirmwareUpload, &QObject::deleteLater);
  mFirmwareUpload->UploadFormFile(FirmwareUploadURL(), QStringLiteral("vsfile"), filePath, listener);
}

void Touchscreen::DequeueRequestsForListener(VSHTTPListener* listener) {
  if (mFirmwareUpload && listener == mFirmwareListener) mFirmwareUpload->Release();
}
