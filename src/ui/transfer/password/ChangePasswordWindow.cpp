#include "password/ChangePasswordWindow.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "ColorExtensions.h"
#include "StringExtensionsTruncate.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "password/PasswordChange.h"
#include "password/PasswordForm.h"

namespace {
constexpr int kLabelColour = 22;
constexpr int kSystemRed = 40;
const QString kGood = QStringLiteral("Validate_Good");
const QString kBad = QStringLiteral("Validate_Bad");

QLineEdit* PasswordEntry(QWidget* parent, const QRect& geometry) {
  auto* field = new QLineEdit(parent);
  field->setEchoMode(QLineEdit::Password);
  field->setGeometry(geometry);
  return field;
}

QLabel* Label(const QString& text, QWidget* parent, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setTextFormat(Qt::PlainText);
  return label;
}
}  // namespace

ChangePasswordWindow::ChangePasswordWindow(Vestro* vestro, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      vestro(vestro),
      mTitleLabel(Label(QStringLiteral("Password:"), this, QRect(20, 14, 280, 20))),
      mCurrentLabel(Label(QStringLiteral("Current Password:"), this, QRect(20, 48, 130, 20))),
      mCurrentField(PasswordEntry(this, QRect(152, 45, 120, 26))),
      mNoneLabel(Label(QStringLiteral("None"), this, QRect(152, 48, 80, 20))),
      mCurrentIcon(Label(QString(), this, QRect(280, 50, 16, 16))),
      mNewLabel(Label(QStringLiteral("New Password:"), this, QRect(20, 82, 130, 20))),
      mNewField(PasswordEntry(this, QRect(152, 79, 120, 26))),
      mConfirmLabel(Label(QStringLiteral("Confirm Password:"), this, QRect(20, 116, 130, 20))),
      mConfirmField(PasswordEntry(this, QRect(152, 113, 120, 26))),
      mConfirmIcon(Label(QString(), this, QRect(280, 118, 16, 16))),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this)),
      mOKButton(new SuperPushButton(QStringLiteral("OK"), this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(QStringLiteral("Change Password"));
  setFixedSize(310, 200);
  mTitleText = mTitleLabel->text();
  QFont italic = mNoneLabel->font();
  italic.setItalic(true);
  mNoneLabel->setFont(italic);
  mNoneLabel->hide();
  mCancelButton->setGeometry(112, 158, 90, 28);
  mOKButton->setGeometry(208, 158, 90, 28);
  mOKButton->setDefault(true);
  mOKButton->setEnabled(false);
  mCancelButton->setAutoDefault(false);
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(mOKButton, &QPushButton::clicked, this, &ChangePasswordWindow::DoSetPassword);
  for (QLineEdit* field : {mCurrentField, mNewField, mConfirmField})
    connect(field, &QLineEdit::textChanged, this, &ChangePasswordWindow::ValidateFields);
  setTabOrder(mCurrentField, mNewField);
  setTabOrder(mNewField, mConfirmField);
  setTabOrder(mConfirmField, mCancelButton);
  setTabOrder(mCancelButton, mOKButton);
}

void ChangePasswordWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  Event_Opening();
}

void ChangePasswordWindow::Event_Opening() {
  const QString name = vestro ? vestro->deviceName : QString();
  const QString address = vestro ? vestro->ipAddress() : QString();
  if (vestro && !vestro->hasPassword) {
    mCurrentField->hide();
    mNoneLabel->show();
    mNewField->setFocus();
  } else {
    mCurrentField->setFocus();
  }
  SetTitle(QStringLiteral("Password for %1 (%2):").arg(name, address), -1);
}

void ChangePasswordWindow::ValidateFields() {
  SetMark(mCurrentIcon, mCurrentMark, QString());
  const QString current = mCurrentField->isHidden() ? QString() : mCurrentField->text();
  const PasswordForm::State state = PasswordForm::Validate(current, mNewField->text(), mConfirmField->text());
  SetMark(mConfirmIcon, mConfirmMark,
          state.confirmMark == PasswordForm::Mark::Good  ? kGood
          : state.confirmMark == PasswordForm::Mark::Bad ? kBad
                                                         : QString());
  mOKButton->setEnabled(state.okEnabled);
}

void ChangePasswordWindow::DoSetPassword() {
  if (!vestro || !mOKButton->isEnabled()) return;
  const QString current = mCurrentField->isHidden() ? QString() : mCurrentField->text();
  auto* change = new PasswordChange(vestro, mNewField->text());
  connect(change, &PasswordChange::Accepted, this, &ChangePasswordWindow::Accepted);
  connect(change, &PasswordChange::Rejected, this, &ChangePasswordWindow::Rejected);
  connect(change, &PasswordChange::Failed, this, &ChangePasswordWindow::Failed);
  change->Send(current);
}

void ChangePasswordWindow::Accepted() {
  if (mTimer) return;
  SetMark(mCurrentIcon, mCurrentMark, kGood);
  SetTitle(QStringLiteral("Password changed."), kLabelColour);
  mTimer = new QTimer(this);
  mTimer->setSingleShot(true);
  connect(mTimer, &QTimer::timeout, this, &ChangePasswordWindow::AutoCloseTimerAction);
  mTimer->start(kCloseDelayMs);
  for (QWidget* control :
       std::initializer_list<QWidget*>{mOKButton, mCancelButton, mCurrentField, mNewField, mConfirmField})
    control->setEnabled(false);
  emit PasswordChanged(this);
}

void ChangePasswordWindow::Rejected() {
  if (mTimer) return;
  SetMark(mCurrentIcon, mCurrentMark, kBad);
  SetTitle(QStringLiteral("Password incorrect.  Try again."), kSystemRed);
  QLineEdit* field = mCurrentField->isHidden() ? mNewField : mCurrentField;
  field->setFocus();
  field->selectAll();
}

void ChangePasswordWindow::Failed(qint64) {
  if (mTimer) return;
  SetTitle(QStringLiteral("The controller did not answer. Try again."), kSystemRed);
}

void ChangePasswordWindow::AutoCloseTimerAction() {
  delete mTimer;
  QDialog::reject();
}

void ChangePasswordWindow::reject() {
  if (mCancelButton->isEnabled()) QDialog::reject();
}

void ChangePasswordWindow::SetMark(QLabel* icon, QString& mark, const QString& name) {
  mark = name;
  if (name.isEmpty()) {
    icon->clear();
    return;
  }
  icon->setPixmap(QIcon(QStringLiteral(":/transfer/") + name + QStringLiteral(".svg")).pixmap(16, 16));
}

void ChangePasswordWindow::SetTitle(const QString& text, int colourIndex) {
  mTitleColourIndex = colourIndex;
  mTitleText = text;
  // A long controller name is cut to the line; the whole title stays in the tip.
  mTitleLabel->setText(
      StringExtensions::Truncate(text, mTitleLabel->fontMetrics(), mTitleLabel->contentsRect().width()));
  mTitleLabel->setToolTip(mTitleLabel->text() == text ? QString() : text);
  const QColor background = palette().color(QPalette::Window);
  QPalette titlePalette = palette();
  if (colourIndex >= 0)
    titlePalette.setColor(QPalette::WindowText,
                          ColorExtensions::Legible(ColorExtensions::UIColor(colourIndex), background));
  mTitleLabel->setPalette(titlePalette);
  QPalette nonePalette = palette();
  nonePalette.setColor(QPalette::WindowText, ColorExtensions::Legible(QColor(0x99, 0x99, 0x99), background));
  mNoneLabel->setPalette(nonePalette);
}

void ChangePasswordWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) SetTitle(mTitleText, mTitleColourIndex);
}
