// The seventeen menu items the application serves itself, whatever window is in front.
#include <QAction>
#include <QDesktopServices>
#include <QWidget>

#include "App.h"
#include "FileChooser.h"
#include "FileHelpers.h"
#include "ServiceAddresses.h"
#include "base/SystemBeep.h"
#include "base/WindowPresenting.h"
#include "diagnostics/ProjectDiagnostics.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "updates/MessageOfTheDay.h"
#include "updates/VersionChecker.h"
#include "windows/LegalWindow.h"
#include "windows/PreferencesWindow.h"
#include "windows/SplashWindow.h"

void App::AddMenuHandlers() {
  const std::pair<const char*, bool (App::*)()> table[] = {
      {"AboutMenuItem", &App::AboutMenuItem_Action},
      {"DiagnosticsCreateVS2", &App::DiagnosticsCreateVS2_Action},
      {"DiagnosticsPavilo", &App::DiagnosticsPavilo_Action},
      {"DiagnosticsSACN", &App::DiagnosticsSACN_Action},
      {"DiagnosticsShowNetworkInfo", &App::DiagnosticsShowNetworkInfo_Action},
      {"DiagnosticsUnpackVS2", &App::DiagnosticsUnpackVS2_Action},
      {"FileNew", &App::FileNew_Action},
      {"FileOpen", &App::FileOpen_Action},
      {"HelpCheckUpdates", &App::HelpCheckUpdates_Action},
      {"HelpExampleFixtures", &App::HelpExampleFixtures_Action},
      {"HelpExampleProjects", &App::HelpExampleProjects_Action},
      {"HelpLegalNotices", &App::HelpLegalNotices_Action},
      {"HelpPreferences", &App::HelpPreferences_Action},
      {"HelpReleaseNotes", &App::HelpReleaseNotes_Action},
      {"HelpShowMOTD", &App::HelpShowMOTD_Action},
      {"HelpSupport", &App::HelpSupport_Action},
      {"HelpUsersManual", &App::HelpUsersManual_Action},
  };
  for (const auto& [name, handler] : table) {
    MenuDispatcher::AddHandler(this, QLatin1String(name), [this, handler = handler] { return (this->*handler)(); });
  }
}

void App::MenuBarSelected() { MainMenuBar::HelpShowMOTD()->setEnabled(!motdURL.isEmpty()); }

bool App::AboutMenuItem_Action() {
  SplashWindow* splash = SplashWindow::Shared();
  WindowPresenting::Present(*splash);
  splash->setAboutMode(true);
  return true;
}

bool App::FileNew_Action() {
  // From an editor window (the navigator answers it itself): a new offline project.
  if (NavigatorWindowBase* navigator = NavigatorWindow()) navigator->NewOfflineShow();
  return true;
}

bool App::HelpLegalNotices_Action() {
  WindowPresenting::Present(*LegalWindow::Shared());
  return true;
}

bool App::HelpPreferences_Action() {
  WindowPresenting::Present(*PreferencesWindow::Shared());
  return true;
}

bool App::OpenDocumentationPage(const QString& path) {
  QDesktopServices::openUrl(ServiceAddresses::Join(ServiceAddresses::Current().documentation, path));
  return true;
}

bool App::HelpUsersManual_Action() { return OpenDocumentationPage(QStringLiteral("/manuals/vs2/")); }
bool App::HelpSupport_Action() { return OpenDocumentationPage(QStringLiteral("/support/")); }
bool App::HelpReleaseNotes_Action() { return OpenDocumentationPage(QStringLiteral("/manuals/vs2/release-notes")); }

bool App::OpenExampleFolder(const QString& name) {
  // The example folders are shipped data, installed with the rest of it in the resources folder.
  const QFileInfo resources = FileExtensions::GetResourcesFolder();
  if (resources.filePath().isEmpty()) {
    SystemBeep::Beep();
    return true;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(resources.absoluteFilePath() + u'/' + name));
  return true;
}

bool App::HelpExampleProjects_Action() { return OpenExampleFolder(QStringLiteral("Example Shows")); }
bool App::HelpExampleFixtures_Action() { return OpenExampleFolder(QStringLiteral("Example Fixtures")); }

bool App::HelpCheckUpdates_Action() {
  new VersionChecker(true, this);
  return true;
}

bool App::HelpShowMOTD_Action() {
  MessageOfTheDay::ShowOnRequest(motdURL, motdTitle);
  return true;
}

void App::SetToolWindowMaker(const QString& itemName, ToolWindowMaker maker) {
  mToolWindowMakers.insert(itemName, std::move(maker));
}

bool App::ShowToolWindow(const QString& itemName) {
  QPointer<QWidget>& window = mToolWindows[itemName];
  if (!window) {
    const ToolWindowMaker maker = mToolWindowMakers.value(itemName);
    if (!maker) {
      SystemBeep::Beep();
      return true;
    }
    window = maker();
  }
  if (window) WindowPresenting::Present(*window);
  return true;
}

void App::HandleShowNetworkInfo() { ShowToolWindow(QStringLiteral("DiagnosticsShowNetworkInfo")); }

bool App::DiagnosticsShowNetworkInfo_Action() {
  HandleShowNetworkInfo();
  return true;
}
bool App::DiagnosticsPavilo_Action() { return ShowToolWindow(QStringLiteral("DiagnosticsPavilo")); }
bool App::DiagnosticsSACN_Action() { return ShowToolWindow(QStringLiteral("DiagnosticsSACN")); }

bool App::DiagnosticsUnpackVS2_Action() {
  ProjectDiagnostics::UnpackToFolder();
  return true;
}

bool App::DiagnosticsCreateVS2_Action() {
  ProjectDiagnostics::CreateFromFolder();
  return true;
}

bool App::FileOpen_Action() {
  FileChooser::Request request;
  request.title = QStringLiteral("Open Show");
  request.prompt = QStringLiteral("Choose a show file to open");
  request.actionCaption = QStringLiteral("Open");
  request.nameFilter = FileChooser::kProjectFilter;
  const std::optional<QString> chosen = FileChooser::File(request);
  if (!chosen) return true;
  const QFileInfo file(*chosen);
  if (!FileExtensions::IsValidVestroProject(file)) {
    SystemBeep::Beep();
    return true;
  }
  NavigatorWindow()->AddFolderItemToProjectList(file, true);
  return true;
}
