#include "AppDeviceWindows.h"

#include <QDesktopServices>

#include "App.h"
#include "DialogPresenter.h"
#include "OptionKey.h"
#include "base/SuperHTMLViewer.h"
#include "catalogue/Node.h"
#include "controller/Vestro.h"
#include "devices/NodeWindow.h"

void AppDeviceWindows::OpenURL(const QUrl& url) {
  if (SuperHTMLViewer::MayOpenExternally(url)) QDesktopServices::openUrl(url);
}

void AppDeviceWindows::ShowNetworkSettingsWindow(Device& device) {
  App* app = App::Instance();
  if (app && app->services().showNetworkSettings) app->services().showNetworkSettings(&device);
}

void AppDeviceWindows::OpenDeviceWindow(Device& device) {
  if (auto* node = qobject_cast<Node*>(&device)) new NodeWindow(node);
}

void AppDeviceWindows::TellNotOpened(Device& device, const QString& message, const QString& explanation) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  // The device may leave the list while the message is up.
  DialogPresenter::AskAbout(&device, dialog);
}

void AppDeviceWindows::ShowTimeSettingsWindow(Device& device) {
  App* app = App::Instance();
  if (app && app->services().showTimeSettings) app->services().showTimeSettings(&device);
}

void AppDeviceWindows::OpenShowEditor(Vestro& vestro, const QString& showPath) {
  if (App* app = App::Instance()) app->InvokeEditorWindow(&vestro, showPath);
}

bool AppDeviceWindows::OptionKeyHeld() const { return OptionKey::Held(); }
