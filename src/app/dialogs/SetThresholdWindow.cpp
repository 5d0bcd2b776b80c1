#include "dialogs/SetThresholdWindow.h"

#include <QLabel>
#include <cmath>

#include "ShowValueNotations.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"

SetThresholdWindow::SetThresholdWindow(std::function<void(qint64)> setThreshold, qint64 threshold, QWidget* parent)
    : QDialog(parent), mSetThreshold(std::move(setThreshold)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("SetThresholdWindow"));
  setWindowTitle(QStringLiteral("Set Receive Threshold"));
  setWindowModality(Qt::ApplicationModal);
  resize(400, 212);
  setMinimumSize(400, 212);
  Caption = new QLabel(QStringLiteral("Set the Receive Threshold for this 2-Wire Module:"), this);
  Caption1 = new QLabel(QStringLiteral(
                            "This value sets the threshold used by the module to properly receive messages from "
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
  setTabOrder(ThresholdField, SetButton);
  setTabOrder(SetButton, CancelButton);
  connect(ThresholdField, &QLineEdit::textChanged, this,
          [this](const QString& text) { SetButton->setEnabled(!text.isEmpty()); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(SetButton, &QPushButton::clicked, this, [this] {
    if (!SetButton->isEnabled()) return;
    const double value = StringConversions::LeadingNumber(ThresholdField->text());
    if (mSetThreshold) mSetThreshold(qint64(std::trunc(value)));
    accept();
  });
  ThresholdField->setText(QString::number(threshold));
  ThresholdField->setFocus();
}

void SetThresholdWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The texts widen with the dialog; the field keeps its distance to the bottom, the buttons to
  // the lower right corner.
  const int w = width();
  const int h = height();
  Caption->setGeometry(20, 14, w - 40, 20);
  Caption1->setGeometry(20, 46, w - 40, 74);
  ThresholdField->setGeometry(20, h - 78, w - 40, 22);
  CancelButton->setGeometry(w - 192, h - 40, 80, 20);
  SetButton->setGeometry(w - 100, h - 40, 80, 20);
}
