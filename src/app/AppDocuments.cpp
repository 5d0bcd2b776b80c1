// Documents handed to the program and the main window that takes them.
#include "App.h"

#include <QWidget>

#include "DebugExtensions.h"
#include "base/WindowPresenting.h"
#include "discovery/DeviceManager.h"
#include "navigator/NavigatorWindow.h"

QList<Device*> NavigatorWindowBase::ListedDevices() {
  App* app = App::Instance();
  return app && app->deviceManager ? app->deviceManager->devices : QList<Device*>();
}

void App::Event_DocumentOpened(const QFileInfo& item) {
  DebugExtensions::Log(QStringLiteral("Document handed over: ") + item.filePath());
  if (!launchComplete) {
    launchDocuments.append(item);
    return;
  }
  NavigatorWindow()->AddFolderItemToProjectList(item, true);
}

NavigatorWindowBase* App::OpenNavigatorWindow() const { return mNavigatorWidget ? mNavigator : nullptr; }

NavigatorWindowBase* App::NavigatorWindow() {
  if (NavigatorWindowBase* open = OpenNavigatorWindow()) {
    WindowPresenting::Present(*open->window());
    return open;
  }
  mNavigator = mServices.makeNavigatorWindow ? mServices.makeNavigatorWindow() : new class NavigatorWindow();
  mNavigatorWidget = mNavigator->window();
  mNavigatorWidget->show();
  DebugExtensions::Log(QStringLiteral("Main window opened"));
  // The documents handed over at launch, oldest first, each taken off the list before it is opened.
  while (!launchDocuments.isEmpty()) {
    const QFileInfo item = launchDocuments.takeFirst();
    mNavigator->AddFolderItemToProjectList(item, true);
    if (!OpenNavigatorWindow()) return nullptr;
  }
  launchComplete = true;
  return mNavigator;
}
