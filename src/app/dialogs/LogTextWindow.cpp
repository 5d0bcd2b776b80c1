#include "dialogs/LogTextWindow.h"

#include <QLabel>

#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"

LogTextWindow::LogTextWindow(QWidget* parent) : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("LogTextWindow"));
  setWindowTitle(QStringLiteral("Add log Text"));
  resize(400, 120);
  Caption = new QLabel(QStringLiteral("Add text to the system log:"), this);
  Caption->setGeometry(20, 14, 360, 20);
  StringField = new SuperTextField(this);
  StringField->setGeometry(20, 46, 360, 22);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(208, 80, 80, 20);
  CancelButton->setAutoDefault(false);
  AddButton = new SuperPushButton(QStringLiteral("Add"), this);
  AddButton->setGeometry(300, 80, 80, 20);
  AddButton->setDefault(true);
  AddButton->setEnabled(false);
  setTabOrder(StringField, AddButton);
  setTabOrder(AddButton, CancelButton);
  connect(StringField, &SuperTextField::TextChanged, this,
          [this] { AddButton->setEnabled(!StringField->text().isEmpty()); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(AddButton, &QPushButton::clicked, this, [this] {
    if (!AddButton->isEnabled()) return;
    emit AddLog(StringField->text());
    accept();
  });
}
