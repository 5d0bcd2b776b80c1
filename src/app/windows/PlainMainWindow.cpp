#include "windows/PlainMainWindow.h"

#include <QLabel>

#include "AppIdentity.h"
#include "DialogPresenter.h"
#include "FileHelpers.h"
#include "StringHelpers.h"
#include "controller/Vestro.h"
#include "menus/MainMenuBar.h"

PlainMainWindow::PlainMainWindow(QWidget* parent) : QMainWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QLatin1String(AppIdentity::kApplicationName));
  resize(900, 600);
  MainMenuBar::Install(this);
  auto* centre = new QWidget(this);
  setCentralWidget(centre);
}

PlainMainWindow::~PlainMainWindow() {
  for (const QPointer<Vestro>& project : std::as_const(mProjects)) delete project.data();
}

bool PlainMainWindow::HasRefusedCharacter(const QString& name) {
  static const QString kRefused = QStringLiteral("+?`:;/\"\\");
  for (QChar c : name) {
    if (kRefused.contains(c)) return true;
  }
  return false;
}

void PlainMainWindow::AddFolderItemToProjectList(const QFileInfo& item, bool openEditor) {
  if (!FileExtensions::IsValidVestroProject(item)) return;
  if (HasRefusedCharacter(item.fileName())) {
    if (DialogPresenter* presenter = DialogPresenter::Current()) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Caution;
      dialog.message = QStringLiteral("This show file can not be used because its name contains special characters.");
      dialog.explanation = QStringLiteral("Rename it without any of the characters + ? ` : ; / \" \\ and open it again.");
      presenter->ShowModal(dialog);
    }
    return;
  }
  if (!openEditor) return;
  // The project's offline device object: no address, so its file requests work on the folder.
  auto* project = new Vestro();
  project->setIsRealDevice(false);
  project->deviceName = item.fileName();
  project->localFile = item.absoluteFilePath();
  mProjects.append(project);
  const QString showPath = item.isDir() ? StringExtensions::PathForceTrailingSlash(item.absoluteFilePath())
                                        : item.absoluteFilePath();
  if (App* app = App::Instance()) app->InvokeEditorWindow(project, showPath);
}
