#include "MessageBoxPresenter.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon ToIcon(MessageDialog::Icon icon) {
  switch (icon) {
    case MessageDialog::Icon::Caution: return QMessageBox::Warning;
    case MessageDialog::Icon::Stop: return QMessageBox::Critical;
    case MessageDialog::Icon::Question: return QMessageBox::Question;
    case MessageDialog::Icon::None: return QMessageBox::NoIcon;
    case MessageDialog::Icon::Note: break;
  }
  return QMessageBox::Information;
}
}  // namespace

QMessageBox* MessageBoxPresenter::Build(const MessageDialog& dialog) {
  auto* box = new QMessageBox(ToIcon(dialog.icon), QString(), dialog.message);
  box->setInformativeText(dialog.explanation);
  QPushButton* action = box->addButton(dialog.actionCaption, QMessageBox::AcceptRole);
  box->setDefaultButton(action);
  if (dialog.cancelVisible) box->setEscapeButton(box->addButton(dialog.cancelCaption, QMessageBox::RejectRole));
  if (dialog.alternateVisible) box->addButton(dialog.alternateCaption, QMessageBox::DestructiveRole);
  return box;
}

DialogPresenter::Button MessageBoxPresenter::ShowModal(const MessageDialog& dialog) {
  std::unique_ptr<QMessageBox> box(Build(dialog));
  box->exec();
  switch (box->buttonRole(box->clickedButton())) {
    case QMessageBox::AcceptRole: return Button::Action;
    case QMessageBox::DestructiveRole: return Button::Alternate;
    default: return Button::Cancel;
  }
}
