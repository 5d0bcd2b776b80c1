#pragma once
// Opens the settings dialog that fits the device: the network settings of a controller, a
// touchscreen station or a node, and the clock settings of a controller. Each dialog is modal for
// the application, shown with no parent window, and deletes itself when it closes. The shell calls
// these through App::Services.
class Device;
class QDialog;

namespace DeviceSettingsDialogs {
// The dialog opened, or nullptr for a device without one (the alert sounds).
QDialog* ShowNetworkSettings(Device* device);
QDialog* ShowTimeSettings(Device* device);
}  // namespace DeviceSettingsDialogs
