#pragma once
// The small dialog in which the user changes a controller's administration password: the current
// password (or "None" when the controller has none), the new one and its confirmation, checked
// against each other while the user types. OK sends the change; the title line tells whether the
// controller took it. On success the file channel logs in with the new password from then on, and
// the dialog closes itself a second later. A change the controller accepts after the dialog was
// cancelled still replaces the stored login (PasswordChange).
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QTimer;
class SuperPushButton;
class Vestro;

class ChangePasswordWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kCloseDelayMs = 1000;

  explicit ChangePasswordWindow(Vestro* vestro, QWidget* parent = nullptr);

  QLabel* TitleLabel() const { return mTitleLabel; }
  QLineEdit* CurrentField() const { return mCurrentField; }
  QLabel* NoneLabel() const { return mNoneLabel; }
  QLabel* CurrentIcon() const { return mCurrentIcon; }
  QLineEdit* NewField() const { return mNewField; }
  QLineEdit* ConfirmField() const { return mConfirmField; }
  QLabel* ConfirmIcon() const { return mConfirmIcon; }
  SuperPushButton* CancelButton() const { return mCancelButton; }
  SuperPushButton* OKButton() const { return mOKButton; }

  // The pictures the two icons show: "Validate_Good", "Validate_Bad" or "" for none.
  QString currentMark() const { return mCurrentMark; }
  QString confirmMark() const { return mConfirmMark; }

  void ValidateFields();
  void DoSetPassword();

 signals:
  // The controller took the new password (the dialog closes a second later).
  void PasswordChanged(ChangePasswordWindow* window);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The title is cut anew to the width it has.
  void resizeEvent(QResizeEvent* event) override;
  // Escape: what Cancel does, and nothing once the password was changed (the dialog then closes
  // by itself).
  void reject() override;

 private:
  void Event_Opening();
  void SetMark(QLabel* icon, QString& mark, const QString& name);
  void SetTitle(const QString& text, int colourIndex);
  void Accepted();
  void Rejected();
  void Failed(qint64 errorCode);
  void AutoCloseTimerAction();

  QPointer<Vestro> vestro;
  QLabel* mTitleLabel;
  QLabel* mCurrentLabel;
  QLineEdit* mCurrentField;
  QLabel* mNoneLabel;
  QLabel* mCurrentIcon;
  QLabel* mNewLabel;
  QLineEdit* mNewField;
  QLabel* mConfirmLabel;
  QLineEdit* mConfirmField;
  QLabel* mConfirmIcon;
  SuperPushButton* mCancelButton;
  SuperPushButton* mOKButton;
  QPointer<QTimer> mTimer;
  QString mCurrentMark;
  QString mConfirmMark;
  QString mTitleText;          // the title in full; the label may show it cut
  int mTitleColourIndex = -1;  // the colour table's entry of the title's text; -1 the palette's
  bool mOpened = false;
};
