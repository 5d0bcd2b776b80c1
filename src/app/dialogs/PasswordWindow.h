#pragma once
// Asks for a controller's password after it refused a file-channel request. OK stores the
// administrator's name and the typed password as the controller's Basic credential (in memory
// only; the password is never logged), then lets the opener repeat the refused work or, when
// nobody did and a show was given, opens that show's editor again.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QLabel;
class QLineEdit;
class SuperPushButton;
class Vestro;

class PasswordWindow : public QDialog {
  Q_OBJECT

 public:
  PasswordWindow(Vestro* vestro, const QString& showPath, const QVariant& userData, QWidget* parent = nullptr);

  // The credential text for a name and password (VSWebDAVSocket::Credential).
  static QString Credential(const QString& userName, const QString& password);
  // Top-left corner over a parent's frame: centred across, a third of the way down.
  static QPoint PlacementOver(const QRect& parentFrame, const QSize& size);

  // Raised after OK with the opener's context; answer true when the refused work was repeated.
  std::function<bool(const QVariant& userData)> RetryPassword;

  QLabel* TitleLabel = nullptr;
  // Shown, beneath the device's line, when the controller refused the last password.
  QLabel* RefusalLabel = nullptr;
  QLineEdit* PasswordField = nullptr;
  SuperPushButton* CancelButton = nullptr;
  SuperPushButton* OKButton = nullptr;

 signals:
  // Cancel, with the opener's context as a number (a device-list row).
  void WasCancelled(qint64 userData);

 protected:
  void showEvent(QShowEvent* event) override;
  // Cancel, Escape: raises WasCancelled when someone listens.
  void reject() override;

 private:
  void OKButton_Pressed();

  QPointer<Vestro> mVestro;
  QString mShowPath;
  QVariant mUserData;
  bool mAnswered = false;
};
