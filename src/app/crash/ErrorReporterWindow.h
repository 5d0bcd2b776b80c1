#pragma once
// The dialog for an error that nothing else caught: it shows the plain-text report (which can be
// copied or saved), asks for an optional name, e-mail address and description, and on Submit
// gathers the rest of the report, shows the user everything that would be sent, and sends it only
// after the user's Send. Errors that arrive while it is open are added to it.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "crash/CaughtException.h"
#include "crash/CrashReport.h"

class BackdropCanvas;
class CrashReportSubmission;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class SuperPushButton;

class ErrorReporterWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ErrorReporterWindow(QWidget* parent = nullptr);
  ~ErrorReporterWindow() override;

  // Stores the error and writes its plain-text report into the log field.
  void setError(const CaughtException& error, const QString& context = QString());
  const CaughtException& error() const { return mError; }
  // Adds a later error's report below the first one's.
  void AppendError(const CaughtException& error, const QString& context);

  // The JSON report of the moment with the given public address.
  CrashReport::json GetFormattedError(const QString& ipAddress) const;
  // Starts a submission: the probe and address lookup, then the review.
  void SubmitReport();

  enum class State { Ready, Sending, Reviewing, Sent };
  State state() const { return mState; }

  QPlainTextEdit* UserMessage = nullptr;
  QLineEdit* EmailAddress = nullptr;
  SuperPushButton* SubmitButton = nullptr;
  SuperPushButton* IgnoreButton = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QPlainTextEdit* ErrorLogField = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* NameField = nullptr;
  QLabel* Label7 = nullptr;
  SuperPushButton* SaveButton = nullptr;
  QProgressBar* ProgressIndicator = nullptr;
  BackdropCanvas* SuccessIcon = nullptr;
  QLabel* Label8 = nullptr;

 signals:
  // The user was shown the report that would be sent (a sheet over this window).
  void ReviewShown(QWidget* review);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void GenerateErrorText();
  void SetState(State state);
  void Review(const QString& ipAddress);
  void SaveButton_Pressed();
  void Tell(const QString& message);

  CaughtException mError;
  QStringList mFurtherErrors;
  State mState = State::Ready;
  CrashReportSubmission* mSubmission = nullptr;
  QTimer* mCloseTimer = nullptr;
};
