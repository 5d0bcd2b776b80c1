#include "FileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

QString DesktopFileChooser::StartFolder() const {
  if (!mLastFolder.isEmpty() && QFileInfo(mLastFolder).isDir()) return mLastFolder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void DesktopFileChooser::Chosen(const QString& path, bool isFolder) {
  const QFileInfo chosen(path);
  mLastFolder = isFolder ? chosen.absoluteFilePath() : chosen.absolutePath();
}

std::optional<QString> DesktopFileChooser::Run(const Request& request, int mode, const QString& suggestedName) {
  const auto fileMode = QFileDialog::FileMode(mode);
  QFileDialog dialog(QApplication::activeWindow(), request.title, StartFolder());
  dialog.setFileMode(fileMode);
  if (fileMode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
  if (fileMode == QFileDialog::AnyFile) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(suggestedName);
  }
  if (!request.nameFilter.isEmpty()) dialog.setNameFilter(request.nameFilter);
  if (!request.actionCaption.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
  // The prompt stays out of the "Look in:" label: a sentence there squeezed the folder box beside
  // it to nothing. The title says what is chosen.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().constFirst();
  Chosen(chosen, fileMode == QFileDialog::Directory);
  return chosen;
}

std::optional<QString> DesktopFileChooser::ChooseFile(const Request& request) {
  return Run(request, QFileDialog::ExistingFile);
}

std::optional<QString> DesktopFileChooser::ChooseFolder(const Request& request) {
  return Run(request, QFileDialog::Directory);
}

std::optional<QString> DesktopFileChooser::ChooseSaveFile(const Request& request, const QString& suggestedName) {
  return Run(request, QFileDialog::AnyFile, suggestedName);
}

std::optional<QString> FileChooser::File(const Request& request) {
  return Current() ? Current()->ChooseFile(request) : std::nullopt;
}

std::optional<QString> FileChooser::Folder(const Request& request) {
  return Current() ? Current()->ChooseFolder(request) : std::nullopt;
}

std::optional<QString> FileChooser::SaveFile(const Request& request, const QString& suggestedName) {
  return Current() ? Current()->ChooseSaveFile(request, suggestedName) : std::nullopt;
}
