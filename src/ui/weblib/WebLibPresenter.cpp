#include "WebLibPresenter.h"

#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <memory>

#include "FileChooser.h"

WebLibPresenter& WebLibPresenter::Active() {
  static DesktopWebLibPresenter desktop;
  WebLibPresenter* installed = Current();
  return installed ? *installed : desktop;
}

QAction* DesktopWebLibPresenter::PopUp(QMenu& menu, const std::optional<QPoint>& at) {
  return menu.exec(at ? *at : QCursor::pos());
}

std::optional<QString> DesktopWebLibPresenter::ChooseFile(const QString& title, const QStringList& nameFilters,
                                                          const QString& folder) {
  const std::unique_ptr<QFileDialog> dialog(DesktopFileChooser::NewDialog(nullptr, title, folder));
  dialog->setFileMode(QFileDialog::ExistingFile);
  if (!nameFilters.isEmpty()) dialog->setNameFilters(nameFilters);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().first();
}

bool DesktopWebLibPresenter::ChooseFixture(const std::function<void(const DMXMode&)>&) { return false; }
