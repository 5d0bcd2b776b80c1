#include "NetworkSettingsAdvancedWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "NetworkFields.h"

namespace {
// A section: its heading, its description indented under it and its check boxes indented further.
QWidget* AdvancedSection(QWidget* parent, const QString& heading, const QString& description,
                         const QList<QCheckBox*>& boxes) {
  auto* section = new QWidget(parent);
  auto* layout = new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(NetworkFields::Heading(heading, section));
  auto* text = new QLabel(description, section);
  text->setWordWrap(true);
  text->setContentsMargins(16, 0, 0, 0);
  text->setMinimumWidth(316);
  layout->addWidget(text);
  for (QCheckBox* box : boxes) {
    box->setParent(section);
    box->setContentsMargins(32, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addSpacing(32);
    row->addWidget(box, 1);
    layout->addLayout(row);
  }
  return section;
}
}  // namespace

NetworkSettingsAdvancedWindow::NetworkSettingsAdvancedWindow(qint64 interfaceCount, quint8 netOptions, bool isVS3,
                                                             QWidget* parent)
    : QDialog(parent), mInterfaceCount(interfaceCount), mNetOptions(netOptions), mIsVS3(isVS3) {
  setWindowTitle(QStringLiteral("Advanced Network Settings"));
  setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::WindowModal);
  setAttribute(Qt::WA_DeleteOnClose);

  mIGMPCheckboxA = new QCheckBox(QStringLiteral("Enable IGMPv2 Querier on LAN A"));
  mIGMPCheckboxB = new QCheckBox(QStringLiteral("Enable IGMPv2 Querier on LAN B"));
  mSpeedCheckboxA = new QCheckBox(QStringLiteral("Enable Gigabit speed on LAN A"));
  mSpeedCheckboxB = new QCheckBox(QStringLiteral("Enable Gigabit speed on LAN B"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(12);
  layout->addWidget(AdvancedSection(
      this, QStringLiteral("IGMP General Membership Querier"),
      QStringLiteral("Enabling Vestro's built-in IGMP Querier may solve a problem on networks where Streaming ACN "
                     "(sACN) or Vestro Auto Discovery fails to work properly."),
      {mIGMPCheckboxA, mIGMPCheckboxB}));
  mPortSpeedGroup = AdvancedSection(
      this, QStringLiteral("Maximum Ethernet Port Speed"),
      QStringLiteral("Gigabit Ethernet is power hungry.  Reduce the power consumption of each port by approximately "
                     "0.8 Watts by using 100 Megabit speed instead of Gigabit speed."),
      {mSpeedCheckboxA, mSpeedCheckboxB});
  layout->addWidget(mPortSpeedGroup);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  mOKButton = new QPushButton(QStringLiteral("OK"), this);
  mOKButton->setDefault(true);
  mCancelButton->setAutoDefault(false);
  for (QPushButton* button : {mCancelButton, mOKButton}) button->setMinimumWidth(80);
  buttons->addStretch(1);
  buttons->addWidget(mCancelButton);
  buttons->addWidget(mOKButton);
  layout->addLayout(buttons);
  connect(mOKButton, &QPushButton::clicked, this, [this] { OKButton_Pressed(); });
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);

  if (mInterfaceCount == 1) {
    mIGMPCheckboxA->setText(QStringLiteral("Enable IGMPv2 Querier"));
    mIGMPCheckboxB->hide();
    mSpeedCheckboxA->setText(QStringLiteral("Enable Gigabit speed"));
    mSpeedCheckboxB->hide();
  }
  mIGMPCheckboxA->setChecked(mNetOptions & 0x01);
  mIGMPCheckboxB->setChecked(mNetOptions & 0x02);
  mSpeedCheckboxA->setChecked(mNetOptions & 0x04);
  mSpeedCheckboxB->setChecked(mNetOptions & 0x08);
  // Older controllers have no speed setting; the window shrinks to what is left.
  if (!mIsVS3) mPortSpeedGroup->hide();
  adjustSize();
}

quint8 NetworkSettingsAdvancedWindow::Options() const {
  quint8 options = mNetOptions & 0xF0;
  // A box hidden with its section or for one LAN follows LAN A's.
  const auto shown = [](const QCheckBox* box) { return !box->isHidden() && !box->parentWidget()->isHidden(); };
  if (mIGMPCheckboxA->isChecked()) options |= 0x01;
  if (shown(mIGMPCheckboxB) ? mIGMPCheckboxB->isChecked() : mIGMPCheckboxA->isChecked()) options |= 0x02;
  if (mSpeedCheckboxA->isChecked()) options |= 0x04;
  if (shown(mSpeedCheckboxB) ? mSpeedCheckboxB->isChecked() : mSpeedCheckboxA->isChecked()) options |= 0x08;
  return options;
}

void NetworkSettingsAdvancedWindow::OKButton_Pressed() {
  mNetOptions = Options();
  emit ChangeAdvancedSettings(mNetOptions);
  accept();
}
