#pragma once
// The device window presenter of a test: installed for the life of one scope, it records the pages
// and windows the device classes ask for instead of opening them.
#include <QList>
#include <QStringList>
#include <QUrl>

#include "ScopedInstall.h"
#include "catalogue/Device.h"
#include "catalogue/DeviceWindowPresenter.h"

class RecordingWindows : public DeviceWindowPresenter {
 public:
  void OpenURL(const QUrl& url) override { urls << url; }
  void ShowNetworkSettingsWindow(Device& device) override {
    settingsFor << &device;
    calls << QStringLiteral("settings:") + device.deviceName;
  }
  void OpenDeviceWindow(Device& device) override { calls << QStringLiteral("window:") + device.deviceName; }
  void TellNotOpened(Device& device, const QString& message, const QString&) override {
    calls << QStringLiteral("told:") + device.deviceName + QLatin1Char('|') + message;
  }
  void ShowTimeSettingsWindow(Device& device) override { calls << QStringLiteral("time:") + device.deviceName; }
  void OpenShowEditor(Vestro&, const QString& showPath) override { calls << QStringLiteral("editor:") + showPath; }
  bool OptionKeyHeld() const override { return optionHeld; }

  bool optionHeld = false;

  QList<QUrl> urls;
  // The devices whose network settings were asked for, in order.
  QList<Device*> settingsFor;
  // "settings:NAME", "window:NAME", "time:NAME" and "editor:SHOWPATH" for the device windows
  // asked for, and "told:NAME|MESSAGE" for the messages, in order.
  QStringList calls;

 private:
  ScopedInstall<DeviceWindowPresenter> mInstalled{this};
};
