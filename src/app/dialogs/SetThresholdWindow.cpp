#include "dialogs/SetThresholdWindow.h"
#include "DialogLayout.h"

#include <QBoxLayout>
#include <QLabel>

#include "ShowValueNotations.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"

SetThresholdWindow::SetThresholdWindow(std::function<bool(qint64)> setThreshold, qint64 threshold, QWidget* parent)
    : QDialog(parent), mSetThreshold(std::move(setThreshold)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("SetThresholdWindow"));
  setWindowTitle(QStringLiteral("Set Receive Threshold"));
  setWindowModality(Qt::ApplicationModal);
  setMinimumWidth(400);
  Caption = new QLabel(QStringLiteral("Set the Receive Threshold for this 2-Wire Module:"), this);
  Caption1 =
      new QLabel(QStringLiteral("This value sets the threshold used by the module to properly receive messages from "
                                "stations.  This value must be higher than the highest \"low\" calibration value, and "
                                "lower than the lowest \"high\" calibration value.  It should only be changed if "
                                "communication errors are occurring.  The default value is 1800."),
                 this);
  Caption1->setWordWrap(true);
  QFont small = Caption1->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  Caption1->setFont(small);
  ThresholdField = new SuperTextField(this);
  ThresholdField->setPlaceholderText(QStringLiteral("0 ... 4095"));
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setAutoDefault(false);
  SetButton = new SuperPushButton(QStringLiteral("Set"), this);
  SetButton->setDefault(true);
  SetButton->setEnabled(false);
  // The texts widen with the dialog; the field and the buttons stay at its bottom.
  QVBoxLayout* column = DialogLayout::Column(this);
  column->addWidget(Caption);
  column->addWidget(Caption1);
  column->addStretch(1);
  column->addWidget(ThresholdField);
  column->addLayout(DialogLayout::ButtonRow({CancelButton, SetButton}));
  setTabOrder(ThresholdField, SetButton);
  setTabOrder(SetButton, CancelButton);
  connect(ThresholdField, &QLineEdit::textChanged, this,
          [this](const QString& text) { SetButton->setEnabled(!text.isEmpty()); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(SetButton, &QPushButton::clicked, this, [this] {
    if (!SetButton->isEnabled()) return;
    if (mSetThreshold && !mSetThreshold(StringConversions::LeadingInteger(ThresholdField->text()))) {
      ThresholdField->selectAll();
      ThresholdField->setFocus();
      return;
    }
    accept();
  });
  ThresholdField->setText(QString::number(threshold));
  ThresholdField->setFocus();
}
