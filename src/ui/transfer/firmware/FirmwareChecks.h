#pragma once
// The guards around a firmware update: the two controller downgrades that harm or cannot work,
// and how a device's reply tells that the upload failed.
#include <QByteArray>
#include <QtGlobal>

namespace FirmwareChecks {
// Going from a version at or above "1.4.1d0" to one below it breaks a controller whose "Log
// Cache" feature is on: the user must confirm.
bool NeedsDowngradeWarning(quint64 newVersion, quint64 currentVersion);
// The Vestro 3 Slot models (generation 3, 0xA0 or 0xB0 in bits 4 to 7 of the model id) run no
// firmware below "5.1.0d0": such an update is refused.
bool IsVestro3Slot(qint64 model);
bool RefusesDowngrade(qint64 model, quint64 newVersion);

// True for a reply body that is a web page (an error page of the device's web server) rather
// than the upload's progress log.
bool IsErrorPage(const QByteArray& body);
}  // namespace FirmwareChecks
