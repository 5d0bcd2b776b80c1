#include "AppDeviceWindows.h"

#include <QAction>
#include <QDesktopServices>

#include "App.h"
#include "DialogPresenter.h"
#include "OptionKey.h"
#include "base/SuperHTMLViewer.h"
#include "catalogue/Node.h"
#include "controller/Vestro.h"
#include "devices/NodeWindow.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

void AppDeviceWindows::OpenURL(const QUrl& url) {
  if (SuperHTMLViewer::MayOpenExternally(url)) QDesktopServices::openUrl(url);
}

void AppDeviceWindows::ShowNetworkSettingsWindow(Device& device) {
  App* app = App::Instance();
  if (app && app->services().showNetworkSettings) app->services().showNetworkSettings(&device);
}

void AppDeviceWindows::OpenDeviceWindow(Device& device) {
  auto* node = qobject_cast<Node*>(&device);
  if (!node) return;
  auto* window = new NodeWindow(node);
  // The node window shows the program's menu bar, whose Close item reaches the window's own
  // through the dispatcher. The window's own item keeps no shortcut of its own in the window:
  // two actions on Ctrl+W there would leave the shortcut to neither.
  if (QAction* close = window->findChild<QAction*>(QStringLiteral("FileClose"))) {
    window->removeAction(close);
    MenuDispatcher::AddHandler(window, close->objectName(), [close] {
      close->trigger();
      return true;
    });
  }
  MainMenuBar::Install(window);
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
