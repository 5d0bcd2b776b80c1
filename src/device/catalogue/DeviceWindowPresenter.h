#pragma once
// The device classes open windows and browser pages that live in the user-interface layers;
// those layers install a presenter at start-up, and tests install their own.
#include <QString>
#include <QUrl>

#include "Installable.h"

class Device;
class Vestro;

// Current() is nullptr when none is installed; then nothing is opened.
class DeviceWindowPresenter : public Installable<DeviceWindowPresenter> {
 public:
  virtual ~DeviceWindowPresenter() = default;
  // Opens the page in the system's web browser.
  virtual void OpenURL(const QUrl& url) = 0;
  // Shows the network settings dialog that belongs to the device's class, modally.
  virtual void ShowNetworkSettingsWindow(Device& device) = 0;
  // Opens a new window of the device's own kind (a network node's placeholder window). A
  // presenter without such windows opens nothing.
  virtual void OpenDeviceWindow(Device& device) { (void)device; }
  // Tells the user why the device's own window or page cannot open (a message over the device,
  // answered only while the device exists). A presenter without messages tells nothing.
  virtual void TellNotOpened(Device& device, const QString& message, const QString& explanation) {
    (void)device;
    (void)message;
    (void)explanation;
  }
  // Shows the time settings dialog of a controller, modally.
  virtual void ShowTimeSettingsWindow(Device& device) { (void)device; }
  // Opens the show at showPath of the controller in a show editor, after the application's checks.
  virtual void OpenShowEditor(Vestro& vestro, const QString& showPath) {
    (void)vestro;
    (void)showPath;
  }
  // Whether the Option (Alt) key is held down at this moment.
  virtual bool OptionKeyHeld() const { return false; }
};
