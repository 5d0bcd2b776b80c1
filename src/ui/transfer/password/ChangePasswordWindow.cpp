#include "password/ChangePasswordWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "ColorExtensions.h"
#include "PlainTextControls.h"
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

QLineEdit* PasswordEntry(QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setEchoMode(QLineEdit::Password);
  field->setMinimumWidth(120);
  return field;
}

QLabel* Label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The validation mark beside a field: its place is kept while it shows nothing.
QLabel* Mark(QWidget* parent) {
  QLabel* mark = Label(QString(), parent);
  mark->setFixedSize(16, 16);
  return mark;
}
}  // namespace

ChangePasswordWindow::ChangePasswordWindow(Vestro* vestro, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      vestro(vestro),
      mTitleLabel(Label(QStringLiteral("Password:"), this)),
      mCurrentLabel(Label(QStringLiteral("Current Password:"), this)),
      mCurrentField(PasswordEntry(this)),
      mNoneLabel(Label(QStringLiteral("None"), this)),
      mCurrentIcon(Mark(this)),
      mNewLabel(Label(QStringLiteral("New Password:"), this)),
      mNewField(PasswordEntry(this)),
      mConfirmLabel(Label(QStringLiteral("Confirm Password:"), this)),
      mConfirmField(PasswordEntry(this)),
      mConfirmIcon(Mark(this)),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this)),
      mOKButton(new SuperPushButton(QStringLiteral("OK"), this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(QStringLiteral("Change Password"));
  // The design size; the dialog grows with its font.
  setMinimumWidth(310);
  mTitleText = mTitleLabel->text();
  QFont italic = mNoneLabel->font();
  italic.setItalic(true);
  mNoneLabel->setFont(italic);
  mNoneLabel->hide();
  // The title is cut to the line the dialog gives it, so it never widens the dialog.
  mTitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  mTitleLabel->setMinimumWidth(1);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 14, 12, 14);
  layout->setVerticalSpacing(8);
  layout->addWidget(mTitleLabel, 0, 0, 1, 3);
  layout->addWidget(mCurrentLabel, 1, 0);
  layout->addWidget(mCurrentField, 1, 1);
  layout->addWidget(mNoneLabel, 1, 1);
  layout->addWidget(mCurrentIcon, 1, 2);
  layout->addWidget(mNewLabel, 2, 0);
  layout->addWidget(mNewField, 2, 1);
  layout->addWidget(mConfirmLabel, 3, 0);
  layout->addWidget(mConfirmField, 3, 1);
  layout->addWidget(mConfirmIcon, 3, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(4, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (SuperPushButton* button : {mCancelButton, mOKButton}) {
    button->setMinimumWidth(90);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons, 5, 0, 1, 3);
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
  mTitleLabel->setToolTip(mTitleLabel->text() == text ? QString() : PlainTextControls::Literal(text));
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

void ChangePasswordWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  SetTitle(mTitleText, mTitleColourIndex);
}

void ChangePasswordWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) SetTitle(mTitleText, mTitleColourIndex);
}
