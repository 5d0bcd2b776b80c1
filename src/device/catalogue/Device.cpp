#include "catalogue/Device.h"

#include <QUrl>

#include "NumberNotations.h"
#include "ShowValueNotations.h"
#include "controller/DeviceWebAddress.h"
#include "discovery/RemoteAddress.h"

Device::Device(QObject* parent) : QObject(parent) {}

Device::~Device() = default;

qint64 Device::ReplyNumber(const QString& field) { return StringConversions::LeadingInteger(field); }

bool Device::IsDottedIPv4(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 4) return false;
  for (const QString& part : parts) {
    if (part.isEmpty() || part.size() > 3) return false;
    for (QChar c : part) {
      if (c < u'0' || c > u'9') return false;
    }
    if (part.toInt() > 255) return false;
  }
  return true;
}

QString Device::FirmwareUploadURL() const {
  return DeviceWebAddress::For(mIPAddress, QStringLiteral("/cgi-bin/vsupload.cgi")).toString(QUrl::FullyEncoded);
}

void Device::setIPAddress(const QString& value) {
  if (value.isEmpty()) return;
  mIPAddress = value;
}

void Device::Dispose() {}
bool Device::HasURLAddress() const {
  if (IsDottedIPv4(mIPAddress)) return true;
  return isRemote && RemoteAddress::IsAcceptable(mIPAddress.section(QLatin1Char(':'), 0, 0)) &&
         !mIPAddress.contains(QLatin1Char('/')) && !mIPAddress.contains(QLatin1Char('@'));
}

bool Device::MenuEnableTimeSettings() { return false; }
bool Device::MenuEnableUpdateFirmware() { return false; }
void Device::OpenEditorWindow() {}
void Device::OpenNetworkSettingsWindow() {}
void Device::OpenTimeSettingsWindow() {}

bool Device::UpdateFromPingString(const QStringList& fields, const QString& key, qint64 interfaceIndex) {
  bool changed = false;
  serialNumber = UpdatePingParam(fields, kFieldSerialNumber, changed, serialNumber);
  ipAddressA = UpdatePingParam(fields, kFieldIPAddressA, changed, ipAddressA);
  firmware = UpdatePingParam(fields, kFieldFirmware, changed, firmware);
  deviceName = UpdatePingParam(fields, kFieldDeviceName, changed, deviceName);
  subnetMaskA = UpdatePingParam(fields, kFieldSubnetMaskA, changed, subnetMaskA);
  gateway = UpdatePingParam(fields, kFieldGateway, changed, gateway);
  dhcpA = UpdatePingParam(fields, kFieldDHCPA, changed, dhcpA, QStringLiteral("1"));
  model = UpdatePingParam(fields, kFieldModel, changed, model);
  time = UpdatePingParam(fields, kFieldTime, changed, time);
  firmwareNumeric = StringConversions::VersionStringToNumber(firmware);
  if (interfaceIndex != pingInterface) {
    pingInterface = interfaceIndex;
    changed = true;
  }
  if (key.compare(macAddress, Qt::CaseInsensitive) != 0) {
    macAddress = key;
    changed = true;
  }
  return changed;
}

qint64 Device::UpdateOnlineState() {
  if (stateUnknown) {
    onlineState = kStateUnknown;
  } else if (pingDisabled) {
    onlineState = kStatePingDisabled;
  } else if (refreshTimeout > 0) {
    onlineState = kStateAnswering;
  } else {
    onlineState = kStateNotAnswering;
  }
  return onlineState;
}

bool Device::UpdatePingParam(const QStringList& fields, qsizetype index, bool& changed, bool current,
                             const QString& matchText) {
  const bool value =
      index >= 0 && index < fields.size() && fields.at(index).compare(matchText, Qt::CaseInsensitive) == 0;
  if (value != current) changed = true;
  return value;
}

qint64 Device::UpdatePingParam(const QStringList& fields, qsizetype index, bool& changed, qint64 current) {
  const qint64 value = index >= 0 && index < fields.size() ? ReplyNumber(fields.at(index)) : 0;
  if (value != current) changed = true;
  return value;
}

QString Device::UpdatePingParam(const QStringList& fields, qsizetype index, bool& changed, const QString& current) {
  const QString value = index >= 0 && index < fields.size() ? fields.at(index) : QString();
  if (value.compare(current, Qt::CaseInsensitive) != 0) changed = true;
  return value;
}
