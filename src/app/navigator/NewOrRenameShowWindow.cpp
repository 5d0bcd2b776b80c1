#include "navigator/NewOrRenameShowWindow.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "ColorExtensions.h"
#include "ResourcePictures.h"
#include "ShowNames.h"
#include "base/SuperPushButton.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "panels/CollapseGroup.h"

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
  setFixedSize(kWidth, kCollapsedHeight + kWarningHeight);

  NameLabel = new QLabel(QStringLiteral("Show Name:"), this);
  NameLabel->setGeometry(20, 20, 82, 22);
  NameField = new QLineEdit(this);
  NameField->setGeometry(108, 20, 308, 22);
  NameLabel->setBuddy(NameField);
  WarningGroup = new CollapseGroup(this);
  WarningGroup->setGeometry(0, 50, 8, kWarningHeight);
  WarningIcon = new QLabel(this);
  WarningIcon->setGeometry(108, 52, 16, 16);
  WarningIcon->setPixmap(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Bullet_Exclamation"))));
  WarningLabel = new QLabel(kRefusedText, this);
  WarningLabel->setGeometry(128, 51, 288, 18);
  QFont small = WarningLabel->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  WarningLabel->setFont(small);
  QPalette warning = WarningLabel->palette();
  warning.setColor(QPalette::WindowText,
                   ColorExtensions::Legible(QColor(233, 51, 51), palette().color(QPalette::Window)));
  WarningLabel->setPalette(warning);
  for (QWidget* clickable : std::initializer_list<QWidget*>{WarningIcon, WarningLabel}) clickable->installEventFilter(this);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(244, 84, 80, 24);
  CancelButton->setAutoDefault(false);
  OKButton = new SuperPushButton(QStringLiteral("Create"), this);
  OKButton->setGeometry(336, 84, 80, 24);
  OKButton->setDefault(true);
  OKButton->setEnabled(false);
  setTabOrder(NameField, OKButton);
  setTabOrder(OKButton, CancelButton);

  connect(WarningGroup, &CollapseGroup::HeightChanged, this,
          [this](qint64 delta) { setFixedSize(width(), int(height() + delta)); });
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

bool NewOrRenameShowWindow::warningShown() const { return WarningGroup->Visible(); }

void NewOrRenameShowWindow::NameField_TextChanged(const QString& text) {
  if (ShowNames::HasRefusedCharacter(text)) {
    if (!WarningGroup->Visible()) SystemBeep::Beep();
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
