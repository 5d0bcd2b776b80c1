// Whether this computer can reach a device's address at all.
#include <QNetworkInterface>

#include "App.h"
#include "DialogPresenter.h"
#include "catalogue/Device.h"
#include "discovery/NetworkUtilities.h"
#include "gate/ReachabilityMessage.h"

bool App::IsDeviceReachable(Device* device) {
  if (!device) return false;
  const QString address = device->ipAddress();
  if (device->isRemote) return ReachabilityMessage::RemoteDeviceReachable(address, internetIsReachable);
  if (NetworkUtilities::IsHostReachable(address)) return true;
  QStringList addresses;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) addresses << entry.ip().toString();
    }
  }
  MessageDialog dialog;
  dialog.message = ReachabilityMessage::Text(address, addresses);
  DialogPresenter::AskAbout(device, dialog);
  return false;
}
