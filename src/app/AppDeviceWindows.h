#pragma once
// What the device classes open in the application: web pages in the browser, a network node's
// window, and the network settings dialog of a device (through the application's services).
#include "catalogue/DeviceWindowPresenter.h"

class AppDeviceWindows : public DeviceWindowPresenter {
 public:
  void OpenURL(const QUrl& url) override;
  void ShowNetworkSettingsWindow(Device& device) override;
  void OpenDeviceWindow(Device& device) override;
};
