#include "FileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace {
class DesktopChooser : public FileChooser {
 public:
  std::optional<QString> ChooseFile(const Request& request) override {
    return Run(request, QFileDialog::ExistingFile);
  }
  std::optional<QString> ChooseFolder(const Request& request) override {
    return Run(request, QFileDialog::Directory);
  }
  std::optional<QString> ChooseSaveFile(const Request& request, const QString& suggestedName) override {
    return Run(request, QFileDialog::AnyFile, suggestedName);
  }

 private:
  static std::optional<QString> Run(const Request& request, QFileDialog::FileMode mode,
                                    const QString& suggestedName = QString()) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::AnyFile) {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.selectFile(suggestedName);
    }
    if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.nameFilter.isEmpty()) dialog.setNameFilter(request.nameFilter);
    if (!request.actionCaption.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
    if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, request.prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
  }
};

FileChooser*& Installed() {
  static FileChooser* installed = nullptr;
  return installed;
}
}  // namespace

FileChooser& FileChooser::Current() {
  static DesktopChooser desktop;
  return Installed() ? *Installed() : desktop;
}

FileChooser* FileChooser::Install(FileChooser* chooser) {
  FileChooser* previous = Installed();
  Installed() = chooser;
  return previous;
}
