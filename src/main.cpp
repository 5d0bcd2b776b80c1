// Vestro Studio: finds Vestro show controllers, edits their shows and offline projects.
#include <QDialog>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "App.h"
#include "AppDeviceWindows.h"
#include "AppUploadWindows.h"
#include "CuesEditorPanel.h"
#include "DMXEditorPanel.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "InstanceHandover.h"
#include "MainThreadPresenter.h"
#include "MessageBoxPresenter.h"
#include "RulesEditorPanel.h"
#include "StationsEditorPanel.h"
#include "VestroStudioApplication.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "windows/SplashWindow.h"

int main(int argc, char** argv) {
  // The web views share their drawing context with the windows; this must precede the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  VestroStudioApplication application(argc, argv);

  QStringList documents = QCoreApplication::arguments().mid(1);
  // Options of the toolkit are taken by QApplication; what is left are documents.
  documents.removeIf([](const QString& argument) { return argument.startsWith(u'-'); });
  // A second launch hands its documents to the running instance and ends.
  if (InstanceHandover::HandOver(documents)) return 0;

#ifndef NDEBUG
  DebugExtensions::SetLogSink([](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
#endif
  MessageBoxPresenter messageBoxes;
  MainThreadPresenter presenter(&messageBoxes);
  DialogPresenter::Install(&presenter);
  AppDeviceWindows deviceWindows;
  DeviceWindowPresenter::Install(&deviceWindows);
  DesktopFileChooser fileChooser;
  FileChooser::Install(&fileChooser);
  AppUploadWindows uploadWindows;
  UploadWindowFactory::Install(&uploadWindows);

  CuesEditorPanel::Register();
  DMXEditorPanel::Register();
  GeneralEditorPanel::Register();
  HardwareEditorPanel::Register();
  RulesEditorPanel::Register();
  StationsEditorPanel::Register();
  App app;
  InstanceHandover handover([&app](const QString& path) { app.Event_DocumentOpened(QFileInfo(path)); });
  handover.Listen();
  QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [&app] { app.Event_Closing(); });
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
  DialogPresenter::Install(nullptr);
  DeviceWindowPresenter::Install(nullptr);
  FileChooser::Install(nullptr);
  UploadWindowFactory::Install(nullptr);
  return status;
}
