// Vestro Studio: finds Vestro show controllers, edits their shows and offline projects.
#include <unistd.h>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "App.h"
#include "AppDeviceWindows.h"
#include "AppUploadWindows.h"
#include "DebugExtensions.h"
#include "DeviceSettingsDialogs.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "InstanceHandover.h"
#include "LiveWindows.h"
#include "MainThreadPresenter.h"
#include "MessageBoxPresenter.h"
#include "NetworkWindow.h"
#include "PaviloMonitorWindow.h"
#include "ProgramPanels.h"
#include "SACNMonitorWindow.h"
#include "SessionEnd.h"
#include "SharedDrawingContext.h"
#include "UnwaitedWork.h"
#include "VestroStudioApplication.h"
#include "WebEngineSandbox.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "windows/SplashWindow.h"

int main(int argc, char** argv) {
  // Before the application object, which starts the web engine.
  WebEngineSandbox::Prepare(unsigned(geteuid()));
  // The web views share their drawing context with the windows; this must precede the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The shared drawing context is made after the first window's first frame, not before it.
  SharedDrawingContext::Defer();
  VestroStudioApplication application(argc, argv);
  SharedDrawingContext::MakeAfterFirstFrame();

  QStringList documents = QCoreApplication::arguments().mid(1);
  // Options of the toolkit are taken by QApplication; what is left are documents.
  documents.removeIf([](const QString& argument) { return argument.startsWith(u'-'); });
  // A second launch hands its documents to the running instance and ends.
  if (InstanceHandover::HandOver(documents)) return 0;

#ifndef NDEBUG
  DebugExtensions::SetLogSink([](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
#endif
  if (WebEngineSandbox::IsOff()) DebugExtensions::Log(WebEngineSandbox::LogLine());
  MessageBoxPresenter messageBoxes;
  MainThreadPresenter presenter(&messageBoxes);
  DialogPresenter::Install(&presenter);
  AppDeviceWindows deviceWindows;
  DeviceWindowPresenter::Install(&deviceWindows);
  DesktopFileChooser fileChooser;
  FileChooser::Install(&fileChooser);
  AppUploadWindows uploadWindows;
  UploadWindowFactory::Install(&uploadWindows);

  ProgramPanels::RegisterAll();
  App app;
  app.services().showNetworkSettings = [](Device* device) { DeviceSettingsDialogs::ShowNetworkSettings(device); };
  app.services().showTimeSettings = [](Device* device) { DeviceSettingsDialogs::ShowTimeSettings(device); };
  app.SetToolWindowMaker(QStringLiteral("DiagnosticsShowNetworkInfo"), [] { return new NetworkWindow; });
  app.SetToolWindowMaker(QStringLiteral("DiagnosticsPavilo"), [] { return new PaviloMonitorWindow; });
  app.SetToolWindowMaker(QStringLiteral("DiagnosticsSACN"), [] { return new SACNMonitorWindow; });
  LiveWindows::Register(app);
  InstanceHandover handover([&app](const QString& path) { app.Event_DocumentOpened(QFileInfo(path)); });
  handover.Listen();
  QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [&app] { app.Event_Closing(); });
  // Logged out or shut down: the edits are kept, and the program ends without a question.
  const SessionEnd sessionEnd([] { QCoreApplication::exit(0); });
  for (const QString& document : std::as_const(documents)) app.Event_DocumentOpened(QFileInfo(document));

  // The opening step once the event loop runs, so that its messages and errors are handled there.
  QTimer::singleShot(0, &app, [&app] {
    UnhandledExceptions::Guard([&app] {
      app.Event_Opening();
      return true;
    });
    SplashWindow::Shared()->setStartup(true);
  });
  const int status = application.exec();
  // Work the end does not wait for may still run: a pack that Quit Anyway stopped or went on
  // without (a stopped one never replaces its file, and its folder is offered back at the next
  // start), an open given up. No one is left to hear of it, and tearing the program down under
  // it could crash it: the process ends here.
  if (UnwaitedWork::Busy()) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  DialogPresenter::Install(nullptr);
  DeviceWindowPresenter::Install(nullptr);
  FileChooser::Install(nullptr);
  UploadWindowFactory::Install(nullptr);
  return status;
}
