// Discovery replies arrive from anyone on the network: split them as discovery does, within its
// bounds of fields and of one field's length, and take them into a device of each class that
// reads them, then open the station page the reply names.
#include <QCoreApplication>

#include "catalogue/Device.h"
#include "catalogue/DeviceExtensions.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "catalogue/Touchscreen.h"
#include "discovery/DeviceManager.h"

namespace {
class NullPresenter : public DeviceWindowPresenter {
 public:
  void OpenURL(const QUrl& url) override {
    if (!url.isValid()) __builtin_trap();
  }
  void ShowNetworkSettingsWindow(Device&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NullPresenter presenter;
  static const bool installed = (DeviceWindowPresenter::Install(&presenter), true);
  (void)installed;
  const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<QStringList> fields = DeviceManager::SplitReply(reply);
  if (!fields) return 0;
  if (fields->size() > DeviceManager::kMaximumReplyFields) __builtin_trap();
  // A byte read as UTF-8 gives at most one character.
  for (const QString& field : *fields)
    if (field.size() > DeviceManager::kLongestReplyField) __builtin_trap();
  Device device;
  Touchscreen station;
  for (int round = 0; round < 2; ++round) {
    device.UpdateFromPingString(*fields, QStringLiteral("key"), round);
    station.UpdateFromPingString(*fields, QStringLiteral("key"), round);
  }
  device.UpdateOnlineState();
  DeviceExtensions::GetModelFromID(device.model);
  DeviceExtensions::GetDescriptionFromID(device.model);
  DeviceExtensions::GetRevisionFromID(device.model);
  station.OpenEditorWindow();
  return 0;
}
