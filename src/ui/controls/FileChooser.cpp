#include "FileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace {
std::optional<QString> Run(const FileChooser::Request& request, QFileDialog::FileMode mode,
                           const QString& suggestedName = QString()) {
  QFileDialog dialog(QApplication::activeWindow(), request.title);
  dialog.setFileMode(mode);
  if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
  if (mode == QFileDialog::AnyFile) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(suggestedName);
  }
  if (!request.nameFilter.isEmpty()) dialog.setNameFilter(request.nameFilter);
  if (!request.actionCaption.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
  if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, request.prompt);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}
}  // namespace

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
