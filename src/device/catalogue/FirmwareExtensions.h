#pragma once
// The firmware files shipped beside the program, in "Firmware" inside its resources folder:
// finding a family's file and reading the version out of a file name.
#include <QFileInfo>
#include <QString>
#include <optional>

namespace FirmwareExtensions {
// "<resources>/Firmware"; returned whether or not it exists.
QFileInfo GetFirmwareFolder();
// The file of the firmware folder whose name begins with baseName and ends with extension
// (letter case ignored). When several do, the one with the highest version in its name; a name
// without a readable version ranks lowest. Nothing when none matches.
std::optional<QFileInfo> GetFirmwareFile(const QString& baseName, const QString& extension);
// "5.2.4" of "vestro5.2.4.v3f": letters, the version, one of the four firmware extensions.
// Empty for any other name (a path included).
QString GetVersionStrFromFileName(const QString& fileName);
}  // namespace FirmwareExtensions
