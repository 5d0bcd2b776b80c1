#include "firmware/FirmwareUpdateWindow.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "NumberNotations.h"
#include "TransferColors.h"
#include "base/SuperPushButton.h"
#include "catalogue/FirmwareExtensions.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"
#include "firmware/FirmwareChecks.h"
#include "firmware/TFTPWriteClient.h"
#include "transport/ListenerErrors.h"

namespace {
const QString kEncounteredError = QStringLiteral("Firmware Update encountered an error.");
const QString kFailed = QStringLiteral("Firmware Update failed.");
// The node keeps its firmware under this name.
const QByteArray kNodeFileName = "firmware.bin";

MessageDialog Caution(const QString& message, const QString& explanation) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  return dialog;
}

quint64 VersionOfFile(const QString& file) {
  return StringConversions::VersionStringToNumber(
      FirmwareExtensions::GetVersionStrFromFileName(QFileInfo(file).fileName()));
}
}  // namespace

FirmwareUpdateWindow::FirmwareUpdateWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mMainLabel(new QLabel(this)),
      mProgressIndicator(new QProgressBar(this)),
      mLogLabel(new QLabel(QStringLiteral("Update Progress:"), this)),
      mProgressField(new QTextEdit(this)),
      mDoneButton(new SuperPushButton(QStringLiteral("Close"), this)),
      mTFTP(new TFTPWriteClient(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Firmware Update"));
  // The design size; the log takes what the window gains.
  setMinimumSize(600, 290);
  QFont bold = mMainLabel->font();
  bold.setBold(true);
  mMainLabel->setFont(bold);
  mMainLabel->setWordWrap(true);
  mMainLabel->setTextFormat(Qt::PlainText);
  mProgressIndicator->setRange(0, 100);
  mProgressIndicator->setValue(0);
  mProgressIndicator->setTextVisible(false);
  mProgressField->setReadOnly(true);
  mProgressField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mProgressField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mProgressField->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The log keeps the keyboard (its keys are the way out while a transfer runs) but shows no caret.
  mProgressField->setCursorWidth(0);
  mProgressField->installEventFilter(this);
  mDoneButton->setMinimumWidth(90);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 14, 20, 12);
  column->setSpacing(8);
  column->addWidget(mMainLabel);
  column->addWidget(mProgressIndicator);
  column->addSpacing(4);
  column->addWidget(mLogLabel);
  column->addWidget(mProgressField, 1);
  column->addWidget(mDoneButton, 0, Qt::AlignRight);
  mDoneButton->setDefault(true);
  connect(mDoneButton, &QPushButton::clicked, this, &QDialog::close);

  connect(mTFTP, &TFTPWriteClient::BlockSent, this,
          [this](quint16, qint64 sent, qint64 size) { mProgressIndicator->setValue(int(sent * 100 / size)); });
  connect(mTFTP, &TFTPWriteClient::Resent, this, [this](quint16 block, int attempt) {
    AppendLine(block == 0 ? QStringLiteral("No answer; write request sent again (%1 of %2)")
                                .arg(attempt)
                                .arg(TFTPWriteClient::kResends)
                          : QStringLiteral("No answer; block %1 sent again (%2 of %3)")
                                .arg(block)
                                .arg(attempt)
                                .arg(TFTPWriteClient::kResends));
  });
  connect(mTFTP, &TFTPWriteClient::UnexpectedAck, this, [this](quint16 received, quint16 expected) {
    Fail(QStringLiteral("Error: Recieved ACK of block %1 when expecting block %2").arg(received).arg(expected),
         kEncounteredError);
  });
  connect(mTFTP, &TFTPWriteClient::UnexpectedOpcode, this,
          [this](quint16 opcode) { AppendLine(QStringLiteral("Error: Unexpected opcode = %1").arg(opcode)); });
  connect(mTFTP, &TFTPWriteClient::SocketError, this, [this](qint64 number, const QString& message) {
    AppendLine(QStringLiteral("Received UDP socket error %1 (%2)").arg(number).arg(message));
  });
  connect(mTFTP, &TFTPWriteClient::Finished, this, [this] { Finish(true, mFamily.finishedText); });
  connect(mTFTP, &TFTPWriteClient::PeerError, this, [this](quint16 code, const QString& message) {
    Fail(QStringLiteral("Error %1 received (%2)").arg(code).arg(message), kEncounteredError);
  });
  connect(mTFTP, &TFTPWriteClient::TimedOut, this,
          [this] { Fail(QStringLiteral("Failed Due to Timeout"), kFailed, LineKind::Timeout); });
  connect(mTFTP, &TFTPWriteClient::FileFailed, this,
          [this](const QString& message) { Fail(message, kEncounteredError); });
}

FirmwareUpdateWindow::~FirmwareUpdateWindow() { WithdrawRequests(); }

void FirmwareUpdateWindow::WithdrawRequests() {
  mTFTP->Stop();
  if (auto* vestro = qobject_cast<Vestro*>(mDevice.data())) vestro->DequeueRequestsForListener(this);
  if (auto* station = qobject_cast<Touchscreen*>(mDevice.data())) station->DequeueRequestsForListener(this);
}

FirmwareUpdateWindow* FirmwareUpdateWindow::Open(Device* device, QWidget* parent) {
  // Its parent may close while a question is up, and take the window with it.
  const QPointer<FirmwareUpdateWindow> window(new FirmwareUpdateWindow(parent));
  if (window->StartFirmwareUpdate(device, parent) && window) return window;
  delete window.data();
  return nullptr;
}

std::optional<FirmwareFamily> FirmwareUpdateWindow::Recognise(Device* device) const {
  if (!device || mStarted) return std::nullopt;
  QString problem;
  std::optional<FirmwareFamily> family = FirmwareFamily::ForDevice(*device, &problem);
  if (!family) DebugExtensions::Log(problem);
  return family;
}

bool FirmwareUpdateWindow::StartFirmwareUpdate(Device* device, QWidget* parent) {
  const std::optional<FirmwareFamily> family = Recognise(device);
  if (!family) return false;
  // The questions below are asked about this window; the device may go meanwhile too.
  const QPointer<Device> target(device);
  const std::optional<QString> file = ChooseFirmwareFile(*family);
  if (!file || !MayInstall(*family, *file)) return false;
  // A controller's version guards, on the version written in the file's name.
  if (family->controller) {
    const quint64 newVersion = VersionOfFile(*file);
    if (FirmwareChecks::NeedsDowngradeWarning(newVersion, StringConversions::VersionStringToNumber(device->firmware))) {
      MessageDialog dialog = Caution(
          QStringLiteral("Downgrading below version 1.4.1 will cause problems with this Vestro unless the \"Log "
                         "Cache\" feature is turned off."),
          QStringLiteral("Please check with Technical Support to make sure that this feature is disabled before "
                         "performing the downgrade."));
      dialog.title = QStringLiteral("Confirm Firmware Downgrade");
      dialog.actionCaption = QStringLiteral("I Understand The Risk");
      dialog.cancelVisible = true;
      if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return false;
    }
    if (FirmwareChecks::RefusesDowngrade(device->model, newVersion)) {
      MessageDialog refused =
          Caution(QStringLiteral("Vestro 3 Slot (VM-3Sx) requires minimum firmware version 5.1.0."),
                  QStringLiteral("You are attempting to update to version ") +
                      FirmwareExtensions::GetVersionStrFromFileName(QFileInfo(*file).fileName()) + u'.');
      refused.title = QStringLiteral("Firmware Downgrade Not Possible");
      DialogPresenter::AskAbout(this, refused);
      return false;
    }
  }
  if (!target) return false;
  Begin(device, *family, *file, parent);
  return true;
}

bool FirmwareUpdateWindow::SendFirmwareFile(Device* device, const QString& file, QWidget* parent) {
  const std::optional<FirmwareFamily> family = Recognise(device);
  if (!family) return false;
  if (!MayInstall(*family, file)) return false;
  Begin(device, *family, file, parent);
  return true;
}

std::optional<QString> FirmwareUpdateWindow::ChooseFirmwareFile(const FirmwareFamily& family) {
  const std::optional<QFileInfo> shipped = family.ShippedFile();
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.title = QStringLiteral("Confirm Firmware Update");
  dialog.cancelVisible = true;
  const QString chooseOther = QStringLiteral("Choose Other…");
  if (shipped) {
    const QString version = FirmwareExtensions::GetVersionStrFromFileName(shipped->fileName());
    dialog.message = family.confirmMessage + version + u'?';
    dialog.explanation = family.confirmExplanation;
    dialog.actionCaption = QStringLiteral("Update to ") + version;
    dialog.alternateVisible = true;
    dialog.alternateCaption = chooseOther;
  } else {
    // Nothing of this family ships: the only way on is a file the user picks.
    dialog.message = QStringLiteral("No firmware for this device ships with Vestro Studio.");
    dialog.explanation = QStringLiteral("Choose a firmware file to update it with. ") + family.confirmExplanation;
    dialog.actionCaption = chooseOther;
  }
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  if (!answer) return std::nullopt;
  if (shipped && answer == DialogPresenter::Button::Action) return shipped->filePath();
  const bool choose =
      shipped ? answer == DialogPresenter::Button::Alternate : answer == DialogPresenter::Button::Action;
  if (!choose) return std::nullopt;
  FileChooser::Request request;
  request.title = family.chooserTitle;
  request.actionCaption = QStringLiteral("Update");
  request.nameFilter = family.fileTypeName + QStringLiteral(" (*.") + family.extension + u')';
  request.about = this;
  return FileChooser::File(request);
}

bool FirmwareUpdateWindow::MayInstall(const FirmwareFamily& family, const QString& file) {
  const QString problem = family.FileProblem(file);
  if (problem.isEmpty()) return true;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Stop;
  dialog.message = QStringLiteral("This file cannot be used to update the device.");
  dialog.explanation = problem;
  DialogPresenter::AskAbout(this, dialog);
  return false;
}

void FirmwareUpdateWindow::Begin(Device* device, const FirmwareFamily& family, const QString& file, QWidget* parent) {
  mStarted = true;
  mDevice = device;
  mFamily = family;
  if (parent && parentWidget() != parent) setParent(parent, windowFlags());
  setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  mMainLabel->setText(QStringLiteral("Firmware upload in progress.  Please wait."));
  mDoneButton->setEnabled(false);
  mLog.clear();
  mProgressField->clear();
  mProgressIndicator->setValue(3);
  AppendLine(QStringLiteral("Sending firmware version %1 to \"%2\" @ %3")
                 .arg(FirmwareExtensions::GetVersionStrFromFileName(QFileInfo(file).fileName()), device->deviceName,
                      device->ipAddress()));
  show();
  if (family.tftp) {
    StartTFTPWrite(file);
  } else {
    StartHTTPUpload(file);
  }
}

void FirmwareUpdateWindow::StartHTTPUpload(const QString& file) {
  if (mDevice->ipAddress().isEmpty()) {
    Fail(QStringLiteral("The device has no address."), kEncounteredError);
    return;
  }
  // Controllers, and stations found on the network, take the same upload at their own address.
  if (auto* vestro = qobject_cast<Vestro*>(mDevice.data())) vestro->UpdateFirmware(file, this);
  if (auto* station = qobject_cast<Touchscreen*>(mDevice.data())) station->UpdateFirmware(file, this);
}

void FirmwareUpdateWindow::StartTFTPWrite(const QString& file) {
  // "a.b.c.d" or, for a node behind another port, "a.b.c.d:port".
  const QString address = mDevice->ipAddress();
  const QString host = address.section(u':', 0, 0);
  bool portOk = true;
  const int port = address.contains(u':') ? address.section(u':', 1).toInt(&portOk) : TFTPWriteClient::kServerPort;
  if (!Device::IsDottedIPv4(host) || !portOk || port < 1 || port > 65535) {
    Fail(QStringLiteral("The node's address \"%1\" cannot be used.").arg(address), kEncounteredError);
    return;
  }
  if (!mTFTP->Start(file, QHostAddress(host), quint16(port), kNodeFileName))
    Fail(mTFTP->errorText(), kEncounteredError);
}

void FirmwareUpdateWindow::HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                                                qint64 errorCode) {
  if (!mStarted) return;
  if (errorCode != ListenerErrors::kNone) {
    Fail(QStringLiteral("Error %1 occurred while trying to update firmware.").arg(errorCode), kEncounteredError);
    return;
  }
  if (requestType == VSHTTPListener::kUploadProgress) {
    const qint64 percent = userData.toLongLong();
    if (percent >= 0 && percent <= 100) mProgressIndicator->setValue(int(percent));
    const QString line = QString::fromUtf8(text);
    if (line.trimmed().isEmpty()) return;
    // The device's closing "Done" comes without a number: it is the end, not an error.
    if (percent < 0 && line.trimmed() == QLatin1String("Done")) {
      mProgressIndicator->setValue(mProgressIndicator->maximum());
      AppendLine(line);
    } else if (percent < 0) {
      mErrorEncountered = true;
      AppendLine(line, LineKind::Error);
    } else {
      AppendLine(line);
    }
    return;
  }
  if (FirmwareChecks::IsErrorPage(text)) {
    Fail(QStringLiteral("The device answered with an error page."), kEncounteredError);
    return;
  }
  Finish(true, mFamily.finishedText);
}

void FirmwareUpdateWindow::Finish(bool success, const QString& mainText) {
  mDoneButton->setEnabled(true);
  mMainLabel->setText(mainText);
  // Finished, the bar is full; failed, it ends in the failed state where it stopped.
  TransferColors::EndBar(*mProgressIndicator, success && !mErrorEncountered);
  if (success && !mErrorEncountered) AppendLine(QStringLiteral("Success"), LineKind::Success);
}

void FirmwareUpdateWindow::Fail(const QString& line, const QString& mainText, LineKind kind) {
  mErrorEncountered = true;
  AppendLine(line, kind);
  Finish(false, mainText);
}

void FirmwareUpdateWindow::AppendLine(const QString& text, LineKind kind) {
  mLog.append({text, kind});
  WriteLine(mLog.constLast());
  mProgressField->verticalScrollBar()->setValue(mProgressField->verticalScrollBar()->maximum());
}

void FirmwareUpdateWindow::WriteLine(const LogLine& line) {
  const QColor background = mProgressField->palette().color(QPalette::Base);
  QTextCharFormat format;
  switch (line.kind) {
    case LineKind::Plain:
      format.setForeground(mProgressField->palette().color(QPalette::Text));
      break;
    case LineKind::Error:
      format.setForeground(TransferColors::ErrorText(background));
      break;
    case LineKind::Timeout:
      format.setForeground(TransferColors::TimeoutText(background));
      break;
    case LineKind::Success:
      format.setForeground(TransferColors::SuccessText(background));
      break;
  }
  QTextCursor cursor(mProgressField->document());
  cursor.movePosition(QTextCursor::End);
  if (!mProgressField->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(line.text, format);
}

void FirmwareUpdateWindow::RedrawLog() {
  mProgressField->clear();
  for (const LogLine& line : std::as_const(mLog)) WriteLine(line);
}

bool FirmwareUpdateWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mProgressField && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool closingKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
    // With the Alt key the window closes also while the transfer runs: the way out when no reply
    // ever comes.
    if (closingKey && (mDoneButton->isEnabled() || key->modifiers().testFlag(Qt::AltModifier))) {
      mForceClose = true;
      close();
      return true;
    }
    if (closingKey) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void FirmwareUpdateWindow::reject() {
  // Escape (and closing, which rejects a dialog) ends the window only once the transfer has ended,
  // or with the Alt key in the log.
  if (mDoneButton->isEnabled() || mForceClose) QDialog::reject();
}

void FirmwareUpdateWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (event->isAccepted()) WithdrawRequests();
}

void FirmwareUpdateWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) RedrawLog();
}
