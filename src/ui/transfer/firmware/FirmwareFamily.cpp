#include "firmware/FirmwareFamily.h"

#include "TransferPaths.h"
#include "catalogue/DeviceExtensions.h"
#include "catalogue/FirmwareExtensions.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"
#include "firmware/TFTPWriteClient.h"

FirmwareFamily FirmwareFamily::ForKind(Kind kind) {
  const QString controllerMessage =
      QStringLiteral("Are you sure you want to update this Vestro processor's firmware to version ");
  const QString controllerExplanation = QStringLiteral("This operation will interrupt any currently running show.");
  const QString controllerFinished = QStringLiteral("Firmware Update finished. The Vestro processor will reboot.");
  switch (kind) {
    case Kind::Vestro3:
      return {kind,
              QStringLiteral("vestro"),
              QStringLiteral("v3f"),
              QStringLiteral("x-application/vestro"),
              QStringLiteral("Choose a Vestro 3 Firmware File (.v3f)"),
              controllerMessage,
              controllerExplanation,
              controllerFinished,
              true,
              false};
    case Kind::Vestro2:
      return {kind,
              QStringLiteral("vestro"),
              QStringLiteral("v2f"),
              QStringLiteral("x-application/vestro"),
              QStringLiteral("Choose a Vestro 2 Firmware File (.v2f)"),
              controllerMessage,
              controllerExplanation,
              controllerFinished,
              true,
              false};
    case Kind::Tarbel:
      return {kind,
              QStringLiteral("tarbel"),
              QStringLiteral("t7f"),
              QStringLiteral("x-application/tarbel"),
              QStringLiteral("Choose an Tarbel Firmware File (.t7f)"),
              QStringLiteral("Are you sure you want to update this Tarbel touchscreen's firmware to version "),
              QStringLiteral("This operation will reboot the touchscreen."),
              QStringLiteral("Firmware Update finished. The Tarbel touchscreen will reboot."),
              false,
              false};
    case Kind::Node:
      return {kind,
              QStringLiteral("node"),
              QStringLiteral("n2f"),
              QStringLiteral("x-application/node"),
              QStringLiteral("Choose a Node Firmware File (.n2f)"),
              QStringLiteral("Are you sure you want to update this Node's firmware to version "),
              QStringLiteral("This operation will reboot the node."),
              QStringLiteral("Firmware Update finished. The node will reboot."),
              false,
              true};
  }
  return {};
}

std::optional<FirmwareFamily> FirmwareFamily::ForDevice(const Device& device, QString* problem) {
  if (qobject_cast<const Vestro*>(&device)) {
    if (DeviceExtensions::IsVestro2or3(device))
      return ForKind(DeviceExtensions::IsVestro3(device) ? Kind::Vestro3 : Kind::Vestro2);
    if (DeviceExtensions::IsTarbel(device)) return ForKind(Kind::Tarbel);
    if (problem) *problem = QStringLiteral("Unknown Vestro Type");
    return std::nullopt;
  }
  // Stations found on the network are Touchscreen objects; they take the station's road.
  if (qobject_cast<const Touchscreen*>(&device)) return ForKind(Kind::Tarbel);
  if (qobject_cast<const Node*>(&device)) return ForKind(Kind::Node);
  if (problem) *problem = QStringLiteral("Unknown Device Type");
  return std::nullopt;
}

std::optional<QFileInfo> FirmwareFamily::ShippedFile() const {
  return FirmwareExtensions::GetFirmwareFile(baseName, u'.' + extension);
}

QString FirmwareFamily::FileProblem(const QString& filePath) const {
  const QFileInfo info(filePath);
  const QString name = info.fileName();
  const QString example = baseName + QStringLiteral("5.1.2.") + extension;
  if (FirmwareExtensions::GetVersionStrFromFileName(name).isEmpty() ||
      !name.endsWith(u'.' + extension, Qt::CaseInsensitive)) {
    return QStringLiteral(
               "\"%1\" is not a firmware file for this device. Its firmware files are named like "
               "\"%2\".")
        .arg(name, example);
  }
  return tftp ? TFTPWriteClient::FileProblem(filePath) : TransferPaths::LocalFileProblem(filePath);
}
