#pragma once
// Puts new firmware onto one device: a controller of generation 2 or 3, a touchscreen station or
// a network node. StartFirmwareUpdate asks which firmware to install (the family's file shipped
// with the program, or one the user picks), checks that the file is the family's firmware,
// guards controllers against the two harmful downgrades, then starts the transfer and shows the
// window, which reports progress and the outcome until the user closes it. Controllers and
// stations take the file by an HTTP upload whose reply lines the window follows; nodes take it by
// TFTP from the window's own client. A reply that is not a success (an HTTP error status, an
// error page, an error packet, no answer) ends in "Firmware Update encountered an error." or
// "Firmware Update failed.", never in "Success".
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "firmware/FirmwareFamily.h"
#include "transport/VSHTTPListener.h"

class Device;
class QLabel;
class QProgressBar;
class QTextEdit;
class SuperPushButton;
class TFTPWriteClient;

class FirmwareUpdateWindow : public QDialog, public VSHTTPListener {
  Q_OBJECT

 public:
  // How each line of the log is drawn.
  enum class LineKind { Plain, Error, Timeout, Success };
  struct LogLine {
    QString text;
    LineKind kind = LineKind::Plain;
  };

  explicit FirmwareUpdateWindow(QWidget* parent = nullptr);
  ~FirmwareUpdateWindow() override;

  // The window for the device, with the update under way; nothing when the user cancelled, the
  // file was refused or the device has no firmware road (the window is then gone). It deletes
  // itself when closed.
  static FirmwareUpdateWindow* Open(Device* device, QWidget* parent);

  // Asks, checks and starts; true when an update started and the window is shown (modal over
  // parent), false when it ended before any transfer.
  bool StartFirmwareUpdate(Device* device, QWidget* parent);
  // Starts sending the given firmware file at once, without the questions (the file is still
  // checked for the device's family and size); false when it was refused (the user was told why).
  bool SendFirmwareFile(Device* device, const QString& file, QWidget* parent);

  QLabel* MainLabel() const { return mMainLabel; }
  QProgressBar* ProgressIndicator() const { return mProgressIndicator; }
  QLabel* LogLabel() const { return mLogLabel; }
  QTextEdit* ProgressField() const { return mProgressField; }
  SuperPushButton* DoneButton() const { return mDoneButton; }
  TFTPWriteClient* tftpClient() const { return mTFTP; }
  const QList<LogLine>& log() const { return mLog; }
  bool errorEncountered() const { return mErrorEncountered; }

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void reject() override;

 private:
  // The device's family; nothing (logged) for a device without a firmware road, or when this
  // window has already served an update.
  std::optional<FirmwareFamily> Recognise(Device* device) const;
  // The confirmation and the chooser: the firmware file, or nothing when the user stopped.
  std::optional<QString> ChooseFirmwareFile(const FirmwareFamily& family);
  // The file checks and the controllers' downgrade guards; false when the update may not go on.
  bool MayInstall(const FirmwareFamily& family, const QString& file);
  void Begin(Device* device, const FirmwareFamily& family, const QString& file, QWidget* parent);
  void StartHTTPUpload(const QString& file);
  void StartTFTPWrite(const QString& file);
  // Ends the transfer without a word: no reply reaches the window after this.
  void WithdrawRequests();
  void AppendLine(const QString& text, LineKind kind = LineKind::Plain);
  void WriteLine(const LogLine& line);
  void RedrawLog();
  // The transfer ended: the status line, the Done button and, without an earlier error, "Success".
  void Finish(bool success, const QString& mainText);
  void Fail(const QString& line, const QString& mainText, LineKind kind = LineKind::Error);

  QPointer<Device> mDevice;
  FirmwareFamily mFamily;
  QLabel* mMainLabel;
  QProgressBar* mProgressIndicator;
  QLabel* mLogLabel;
  QTextEdit* mProgressField;
  SuperPushButton* mDoneButton;
  TFTPWriteClient* mTFTP;
  QList<LogLine> mLog;
  bool mErrorEncountered = false;
  bool mStarted = false;
  bool mForceClose = false;
};
