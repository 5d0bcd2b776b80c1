#pragma once
// What the device classes open in the application: web pages in the browser, a network node's
// window, the network and time settings dialogs of a device (through the application's services)
// and a controller's show in the show editor (through the open gate); and why a page cannot open.
#include "catalogue/DeviceWindowPresenter.h"

class AppDeviceWindows : public DeviceWindowPresenter {
 public:
  void OpenURL(const QUrl& url) override;
  void ShowNetworkSettingsWindow(Device& device) override;
  void OpenDeviceWindow(Device& device) override;
  // A message over the device, through the guarded dialog presenter.
  void TellNotOpened(Device& device, const QString& message, const QString& explanation) override;
  void ShowTimeSettingsWindow(Device& device) override;
  void OpenShowEditor(Vestro& vestro, const QString& showPath) override;
  bool OptionKeyHeld() const override;
};
