#include "navigator/NewOrRenameShowWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "ColorExtensions.h"
#include "ResourcePictures.h"
#include "ShowNames.h"
#include "base/SuperPushButton.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"

namespace {
const QString kRefusedText = QStringLiteral("The characters \"+?`:;/\\\" are not allowed.");
}  // namespace

NewOrRenameShowWindow::NewOrRenameShowWindow(Vestro* vestro, const QString& currentName, bool renameMode,
                                             QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mVestro(vestro),
      mOriginalName(currentName),
      mRenameMode(renameMode) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("NewOrRenameShowWindow"));
  setWindowTitle(QStringLiteral("Create New Show"));
  setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  setMinimumWidth(kWidth);

  NameLabel = new QLabel(QStringLiteral("Show Name:"), this);
  NameField = new QLineEdit(this);
  NameLabel->setBuddy(NameField);
  // The warning row beneath the field: shown only while the name is refused, and the dialog grows
  // by its height.
  WarningGroup = new QWidget(this);
  WarningGroup->setObjectName(QStringLiteral("WarningGroup"));
  WarningIcon = new QLabel(WarningGroup);
  WarningIcon->setPixmap(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Bullet_Exclamation"))));
  WarningLabel = new QLabel(kRefusedText, WarningGroup);
  WarningLabel->setWordWrap(true);
  QFont small = WarningLabel->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  WarningLabel->setFont(small);
  QPalette warning = WarningLabel->palette();
  warning.setColor(QPalette::WindowText,
                   ColorExtensions::Legible(QColor(233, 51, 51), palette().color(QPalette::Window)));
  WarningLabel->setPalette(warning);
  auto* warningRow = new QHBoxLayout(WarningGroup);
  warningRow->setContentsMargins(0, 0, 0, 0);
  warningRow->addWidget(WarningIcon, 0, Qt::AlignTop);
  warningRow->addWidget(WarningLabel, 1);
  for (QWidget* clickable : std::initializer_list<QWidget*>{WarningIcon, WarningLabel})
    clickable->installEventFilter(this);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setAutoDefault(false);
  OKButton = new SuperPushButton(QStringLiteral("Create"), this);
  OKButton->setDefault(true);
  OKButton->setEnabled(false);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 20, 20, 16);
  layout->setVerticalSpacing(8);
  layout->addWidget(NameLabel, 0, 0);
  layout->addWidget(NameField, 0, 1);
  layout->addWidget(WarningGroup, 1, 1);
  layout->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 8, 0, 0);
  buttons->addStretch(1);
  for (SuperPushButton* button : {CancelButton, OKButton}) {
    button->setMinimumWidth(80);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons, 2, 0, 1, 2);
  // The dialog takes the height of what shows: the warning row adds to it and gives it back.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setTabOrder(NameField, OKButton);
  setTabOrder(OKButton, CancelButton);

  connect(NameField, &QLineEdit::textChanged, this, &NewOrRenameShowWindow::NameField_TextChanged);
  connect(OKButton, &QPushButton::clicked, this, &NewOrRenameShowWindow::OKButton_Pressed);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The warning row starts collapsed.
  WarningGroup->setVisible(false);

  if (mRenameMode) {
    setWindowTitle(QStringLiteral("Rename Show '") + currentName + QLatin1Char('\''));
    OKButton->setText(QStringLiteral("Rename"));
    NameField->setText(currentName);
  }
}

bool NewOrRenameShowWindow::warningShown() const { return !WarningGroup->isHidden(); }

void NewOrRenameShowWindow::NameField_TextChanged(const QString& text) {
  if (ShowNames::HasRefusedCharacter(text)) {
    if (!!WarningGroup->isHidden()) SystemBeep::Beep();
    WarningLabel->setText(kRefusedText);
    WarningGroup->setVisible(true);
    OKButton->setEnabled(false);
  } else if (!text.isEmpty() && !ShowNames::IsUsable(text)) {
    // "." and ".." name no show folder of their own.
    WarningLabel->setText(ShowNames::Problem(text));
    WarningGroup->setVisible(true);
    OKButton->setEnabled(false);
  } else {
    WarningGroup->setVisible(false);
    OKButton->setEnabled(true);
  }
  if (text.isEmpty()) OKButton->setEnabled(false);
}

void NewOrRenameShowWindow::OKButton_Pressed() {
  if (!OKButton->isEnabled()) return;
  emit CreateOrRenameShow(this, mVestro, mOriginalName, NameField->text());
  accept();
}

bool NewOrRenameShowWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    NameField->selectAll();
    NameField->setFocus();
  }
  return QDialog::event(event);
}

bool NewOrRenameShowWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click on the warning dismisses it; OK keeps its state.
  if ((watched == WarningIcon || watched == WarningLabel) && event->type() == QEvent::MouseButtonPress)
    WarningGroup->setVisible(false);
  return QDialog::eventFilter(watched, event);
}
