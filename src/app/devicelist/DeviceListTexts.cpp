#include "devicelist/DeviceListTexts.h"

#include "App.h"
#include "NumberNotations.h"
#include "StringHelpers.h"
#include "catalogue/Device.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/Vestro.h"

namespace DeviceListTexts {
QString CellText(const Device* device, bool isShow, const QString& showPath, qint64 column) {
  if (column < 0 || column > 5) return QStringLiteral("?");
  if (isShow) return column == 1 ? StringExtensions::PathLeaf(showPath) : QString();
  if (!device) return {};
  switch (column) {
    case 0:
      return QString::number(device->onlineState) + (device->isRemote ? QStringLiteral("R") : QString());
    case 1:
      return device->deviceName;
    case 2:
      return device->ipAddress();
    case 3:
      return device->serialNumber;
    case 4:
      return DeviceExtensions::GetModelFromID(device->model);
    default:
      return device->firmware;
  }
}

qint64 StatusCode(const QString& statusText) {
  qsizetype end = 0;
  while (end < statusText.size() && statusText.at(end).isDigit()) ++end;
  return statusText.left(end).toLongLong();
}

QString SDCardWarning(quint8 sdCardStatus) {
  if (sdCardStatus == 3) return QStringLiteral("There is no SD Card in this Vestro");
  if (sdCardStatus == 2) return QStringLiteral("The SD Card in this Vestro is not writable");
  return {};
}

Address AddressLook(const Device& device, const QString& addressText) {
  if (addressText == QLatin1String("0.0.0.0")) return {QStringLiteral("No IP Address"), AddressWarning::Missing};
  if (addressText.left(7) == QLatin1String("169.254")) {
    const auto* vestro = qobject_cast<const Vestro*>(&device);
    if (!(vestro && vestro->isWebSocketConnected())) return {addressText, AddressWarning::SelfAssigned};
  }
  return {addressText, AddressWarning::None};
}

QString UpgradeOffer(const Device& device, const App& app) {
  if (DeviceExtensions::IsVestro1(device) || device.firmware.isEmpty()) return {};
  quint64 reference = 0;
  QString text;
  QString wording = QStringLiteral("This Vestro processor can be upgraded to firmware version ");
  if (DeviceExtensions::IsVestro3(device)) {
    reference = app.vestro3Version;
    text = app.vestro3VersionStr;
  } else if (DeviceExtensions::IsVestro2or3(device)) {
    reference = app.vestro2Version;
    text = app.vestro2VersionStr;
  } else if (DeviceExtensions::IsTarbel(device)) {
    reference = app.tarbelVersion;
    text = app.tarbelVersionStr;
    wording = QStringLiteral("This Tarbel touchscreen can be upgraded to firmware version ");
  } else {
    return {};
  }
  if (reference == 0 || StringConversions::VersionStringToNumber(device.firmware) >= reference) return {};
  return wording + text;
}
}  // namespace DeviceListTexts
