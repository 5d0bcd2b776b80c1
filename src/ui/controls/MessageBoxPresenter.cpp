#include "MessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "PlainTextControls.h"

namespace {
QMessageBox::Icon ToIcon(MessageDialog::Icon icon) {
  switch (icon) {
    case MessageDialog::Icon::Caution:
      return QMessageBox::Warning;
    case MessageDialog::Icon::Stop:
      return QMessageBox::Critical;
    case MessageDialog::Icon::Question:
      return QMessageBox::Question;
    case MessageDialog::Icon::None:
      return QMessageBox::NoIcon;
    case MessageDialog::Icon::Note:
      break;
  }
  return QMessageBox::Information;
}
// The window a message belongs to: that of the widget it is about, or of the nearest widget that
// owns what it is about, while that window is shown; else the active one.
QWidget* OwnerWindow(const QObject* about) {
  while (about && !about->isWidgetType()) about = about->parent();
  if (const auto* widget = static_cast<const QWidget*>(about); widget && widget->window()->isVisible())
    return widget->window();
  return QApplication::activeWindow();
}
}  // namespace

QMessageBox* MessageBoxPresenter::Build(const MessageDialog& dialog) {
  // Over the window it belongs to, titled as the dialog says or after the program.
  const QString title = dialog.title.isEmpty() ? QGuiApplication::applicationDisplayName() : dialog.title;
  auto* box = new QMessageBox(ToIcon(dialog.icon), title, QString(), QMessageBox::NoButton, OwnerWindow(dialog.about));
  // Messages quote names from controllers and show files: they show as the characters they are.
  box->setTextFormat(Qt::PlainText);
  box->setText(dialog.message);
  box->setInformativeText(PlainTextControls::Literal(dialog.explanation));
  QPushButton* action = box->addButton(dialog.actionCaption, QMessageBox::AcceptRole);
  box->setDefaultButton(action);
  if (dialog.cancelVisible) {
    QPushButton* cancel = box->addButton(dialog.cancelCaption, QMessageBox::RejectRole);
    box->setEscapeButton(cancel);
    if (dialog.cancelDefault) box->setDefaultButton(cancel);
  }
  if (dialog.alternateVisible) box->addButton(dialog.alternateCaption, QMessageBox::DestructiveRole);
  return box;
}

DialogPresenter::Button MessageBoxPresenter::ShowModal(const MessageDialog& dialog) {
  // Its window may close while the box waits, and take the box with it.
  const QPointer<QMessageBox> box(Build(dialog));
  box->exec();
  const QMessageBox::ButtonRole role = box ? box->buttonRole(box->clickedButton()) : QMessageBox::RejectRole;
  delete box.data();
  switch (role) {
    case QMessageBox::AcceptRole:
      return Button::Action;
    case QMessageBox::DestructiveRole:
      return Button::Alternate;
    default:
      return Button::Cancel;
  }
}
