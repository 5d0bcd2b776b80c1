#include "dialogs/LogTextWindow.h"
#include "DialogLayout.h"

#include <QBoxLayout>
#include <QLabel>

#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"

LogTextWindow::LogTextWindow(QWidget* parent) : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("LogTextWindow"));
  setWindowTitle(QStringLiteral("Add log Text"));
  setMinimumWidth(400);
  Caption = new QLabel(QStringLiteral("Add text to the system log:"), this);
  StringField = new SuperTextField(this);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setAutoDefault(false);
  AddButton = new SuperPushButton(QStringLiteral("Add"), this);
  AddButton->setDefault(true);
  AddButton->setEnabled(false);
  QVBoxLayout* column = DialogLayout::Column(this);
  column->addWidget(Caption);
  column->addWidget(StringField);
  column->addStretch(1);
  column->addLayout(DialogLayout::ButtonRow({CancelButton, AddButton}));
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
