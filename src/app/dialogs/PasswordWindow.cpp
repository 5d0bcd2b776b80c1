#include "dialogs/PasswordWindow.h"
#include "DialogLayout.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "App.h"
#include "ColorExtensions.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "transport/VSWebDAVSocket.h"

namespace {
// The refusal's red, lightened on a dark window so that it stays readable.
QColor RefusalColour() { return ColorExtensions::IsDarkAppearance() ? QColor(255, 110, 100) : QColor(221, 0, 0); }
}  // namespace

PasswordWindow::PasswordWindow(Vestro* vestro, const QString& showPath, const QVariant& userData, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mVestro(vestro),
      mShowPath(showPath),
      mUserData(userData) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("PasswordWindow"));
  setWindowTitle(QStringLiteral("Password Required"));
  setWindowModality(Qt::ApplicationModal);
  // The design size; the dialog grows with its font.
  setMinimumWidth(300);

  TitleLabel = new QLabel(QStringLiteral("Password:"), this);
  // It names the device as its discovery reply did: shown as text, never read as markup.
  TitleLabel->setTextFormat(Qt::PlainText);
  TitleLabel->setWordWrap(true);
  // It names the controller as it named itself.
  TitleLabel->setTextFormat(Qt::PlainText);
  RefusalLabel = new QLabel(QStringLiteral("Password rejected. Please try again."), this);
  RefusalLabel->setWordWrap(true);
  PasswordField = new QLineEdit(this);
  PasswordField->setEchoMode(QLineEdit::Password);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setAutoDefault(false);
  OKButton = new SuperPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  OKButton->setEnabled(false);
  for (SuperPushButton* button : {CancelButton, OKButton}) button->setMinimumWidth(80);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(10);
  layout->addWidget(TitleLabel);
  layout->addWidget(RefusalLabel);
  layout->addWidget(PasswordField);
  layout->addSpacing(6);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CancelButton);
  buttons->addWidget(OKButton);
  layout->addLayout(buttons);
  DialogLayout::KeepHeightForWidth(this);
  setTabOrder(PasswordField, OKButton);
  setTabOrder(OKButton, CancelButton);

  connect(PasswordField, &QLineEdit::textChanged, this,
          [this](const QString& text) { OKButton->setEnabled(!text.isEmpty()); });
  connect(OKButton, &QPushButton::clicked, this, &PasswordWindow::OKButton_Pressed);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // A refused password keeps the line that names the device, with the refusal beneath it.
  if (vestro)
    TitleLabel->setText(QStringLiteral("Password for ") + vestro->deviceName + QStringLiteral(" (") +
                        vestro->ipAddress() + QStringLiteral("):"));
  const bool refused = vestro && vestro->authFailCount >= 1;
  RefusalLabel->setVisible(refused);
  QPalette palette = RefusalLabel->palette();
  palette.setColor(QPalette::WindowText, RefusalColour());
  RefusalLabel->setPalette(palette);
}

QString PasswordWindow::Credential(const QString& userName, const QString& password) {
  return VSWebDAVSocket::Credential(userName, password);
}

QPoint PasswordWindow::PlacementOver(const QRect& parentFrame, const QSize& size) {
  const double left = parentFrame.left() + parentFrame.width() / 2.0 - size.width() / 2.0;
  const double top = parentFrame.top() + parentFrame.height() / 3.0 - size.height() / 2.0;
  return QPoint(int(left), int(top));
}

void PasswordWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* front = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  if (front && front != this) move(PlacementOver(front->frameGeometry(), size()));
  PasswordField->setFocus();
}

void PasswordWindow::OKButton_Pressed() {
  if (!OKButton->isEnabled()) return;
  if (mVestro) mVestro->httpAuthCache = Credential(VSWebDAVSocket::DefaultUserName(), PasswordField->text());
  // The typed text goes with the window; only the stored credential stays.
  PasswordField->clear();
  mAnswered = true;
  hide();
  const QPointer<Vestro> vestro = mVestro;
  const QString showPath = mShowPath;
  const bool retried = RetryPassword && RetryPassword(mUserData);
  accept();
  if (retried || showPath.isEmpty() || !vestro) return;
  if (App* app = App::Instance()) app->InvokeEditorWindow(vestro, showPath);
}

void PasswordWindow::reject() {
  // Cancel and Escape alike; the stored credential is not touched.
  if (!mAnswered && isSignalConnected(QMetaMethod::fromSignal(&PasswordWindow::WasCancelled)))
    emit WasCancelled(mUserData.toLongLong());
  mAnswered = true;
  QDialog::reject();
}
