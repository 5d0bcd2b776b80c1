#pragma once
// What the device list shows of a device, worked out apart from the drawing: each cell's text, the
// state code carried by the status text, the SD-card warning, how the address is shown and the
// firmware-upgrade offer.
#include <QString>

class App;
class Device;

namespace DeviceListTexts {
// A cell's text. A device row: the state code ("1", "2R" for a remote device), name, address,
// serial number, model code and firmware. A show row: the show's name (the last component of its
// path) in the Name column, nothing elsewhere. "?" for a column the list does not have.
QString CellText(const Device* device, bool isShow, const QString& showPath, qint64 column);
// The state code at the start of a status text; 0 when it has none.
qint64 StatusCode(const QString& statusText);

// The tooltip of a controller's SD-card state (3 no card, 2 not writable); empty otherwise.
QString SDCardWarning(quint8 sdCardStatus);

enum class AddressWarning { None, Missing, SelfAssigned };
struct Address {
  QString text;
  AddressWarning warning = AddressWarning::None;
};
// "0.0.0.0" reads "No IP Address" (a warning); a self-assigned 169.254 address is a warning
// unless the device is a controller whose live channel is connected.
Address AddressLook(const Device& device, const QString& addressText);

// The tooltip offering the firmware the application ships for the device's family when the
// device runs an older one; empty when there is nothing to offer (first-generation controllers,
// other devices, no firmware shipped, no version reported).
QString UpgradeOffer(const Device& device, const App& app);
}  // namespace DeviceListTexts
