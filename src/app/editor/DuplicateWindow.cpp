#include "editor/DuplicateWindow.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QShowEvent>

#include "DialogLayout.h"
#include "ShowValueNotations.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"

DuplicateWindow* DuplicateWindow::Over(QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  if (window)
    for (DuplicateWindow* sheet : window->findChildren<DuplicateWindow*>(Qt::FindDirectChildrenOnly))
      if (!sheet->mClosed) return sheet;
  return new DuplicateWindow(window);
}

DuplicateWindow* DuplicateWindow::AskedBy(QWidget* page) {
  DuplicateWindow* sheet = Over(page);
  disconnect(sheet, &DuplicateWindow::Duplicate, nullptr, nullptr);
  disconnect(sheet, &DuplicateWindow::DuplicateByName, nullptr, nullptr);
  return sheet;
}

// A sheet over the window it blocks, and the one it hands the keys back to.
DuplicateWindow::DuplicateWindow(QWidget* window) : QDialog(window) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A sheet over the editor's window; its title bar names what it does.
  setWindowTitle(QStringLiteral("Duplicate"));
  setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::WindowModal);
  setMinimumWidth(400);
  Caption = new QLabel(QStringLiteral("Duplicate [X] as [Y]:"), this);
  // It quotes the record's name from the show.
  Caption->setTextFormat(Qt::PlainText);
  NumberField = new SuperTextField(this);
  DuplicateButton = new SuperPushButton(QStringLiteral("Duplicate"), this);
  DuplicateButton->setDefault(true);
  DuplicateButton->setEnabled(false);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  QVBoxLayout* column = DialogLayout::Column(this);
  column->addWidget(Caption);
  column->addWidget(NumberField);
  column->addStretch(1);
  column->addLayout(DialogLayout::ButtonRow({CancelButton, DuplicateButton}));
  connect(NumberField, &SuperTextField::TextChanged, this,
          [this] { DuplicateButton->setEnabled(!NumberField->text().isEmpty()); });
  connect(DuplicateButton, &QPushButton::clicked, this, [this] { DuplicateButton_Pressed(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(NumberField, DuplicateButton);
  setTabOrder(DuplicateButton, CancelButton);
}

qint64 DuplicateWindow::GetID(const QString& text) const { return StringConversions::LeadingScaled(text, idMultiplier); }

QString DuplicateWindow::GetString(qint64 id) const {
  if (idMultiplier == 0) return QString::number(id);
  return QString::number(double(id) / idMultiplier, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Filled as it first becomes active once asked for (its field takes the keys then), never as it
// becomes active again: what the user typed stays.
void DuplicateWindow::open() {
  if (isVisible()) mFillDue = true;
  QDialog::open();
  if (isActiveWindow()) FillIfDue();
}

void DuplicateWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) mFillDue = true;
  QDialog::showEvent(event);
}

bool DuplicateWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FillIfDue();
  return QDialog::event(event);
}

void DuplicateWindow::FillIfDue() {
  if (!mFillDue) return;
  mFillDue = false;
  Fill();
}

void DuplicateWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (event->isAccepted()) mClosed = true;
}

void DuplicateWindow::done(int result) {
  mClosed = true;
  QDialog::done(result);
}

void DuplicateWindow::Fill() {
  if (!newName.isEmpty()) {
    Caption->setText(QStringLiteral("Create a copy of \"") + oldName + QStringLiteral("\" as :"));
    NumberField->setText(newName);
  } else {
    Caption->setText(QStringLiteral("Create a copy of ") + objectName + u' ' + GetString(srcID) +
                     QStringLiteral(" as ") + objectName + u':');
    NumberField->setText(GetString(dstID));
  }
  DuplicateButton->setEnabled(!NumberField->text().isEmpty());
  NumberField->selectAll();
  NumberField->setFocus();
}

void DuplicateWindow::DuplicateButton_Pressed() {
  if (NumberField->text().isEmpty()) return;
  if (!newName.isEmpty())
    emit DuplicateByName(this, oldName, NumberField->text());
  else
    emit Duplicate(this, srcID, GetID(NumberField->text()));
  accept();
}
