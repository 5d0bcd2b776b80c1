#include "crash/ErrorReporterWindow.h"
#include "DialogLayout.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "App.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "PreferencesModule.h"
#include "ResourcePictures.h"
#include "ServiceAddresses.h"
#include "StringHelpers.h"
#include "base/BackdropCanvas.h"
#include "base/SuperPushButton.h"
#include "catalogue/Device.h"
#include "controller/Vestro.h"
#include "crash/CrashReportSubmission.h"
#include "discovery/DeviceManager.h"

namespace {
constexpr int kCloseDelayMs = 1000;

QLabel* MakeLabel(const QString& text, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

QList<CrashReport::DeviceEntry> ListedDevices() {
  QList<CrashReport::DeviceEntry> entries;
  App* app = App::Instance();
  NavigatorWindowBase* navigator = app ? app->OpenNavigatorWindow() : nullptr;
  QList<Device*> devices;
  if (navigator) {
    devices = navigator->ListedDevices();
  } else if (app && app->deviceManager) {
    devices = app->deviceManager->devices;
  }
  for (Device* device : devices) {
    if (!device) continue;
    CrashReport::DeviceEntry entry{device->serialNumber, device->firmware, std::nullopt};
    if (auto* vestro = qobject_cast<Vestro*>(device); vestro && !vestro->activeShowPath().isEmpty())
      entry.show = StringExtensions::PathLeaf(vestro->activeShowPath());
    entries.append(entry);
  }
  return entries;
}
}  // namespace

ErrorReporterWindow::ErrorReporterWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("ErrorReporterWindow"));
  setWindowTitle(QStringLiteral("Vestro Studio Error"));
  resize(627, 487);
  setMinimumSize(480, 420);

  Label4 = MakeLabel(QStringLiteral("Vestro Studio has encountered a program error."), true, this);
  Label8 = MakeLabel(QStringLiteral("The error log appears below.  Choose 'Submit Report' to send this report directly "
                                    "to us or you can copy this text and email it to us manually."),
                     false, this);
  Label5 = MakeLabel(QStringLiteral("Error Log:"), true, this);
  ErrorLogField = new QPlainTextEdit(this);
  ErrorLogField->setReadOnly(true);
  ErrorLogField->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  ErrorLogField->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ErrorLogField->setTabChangesFocus(true);
  // The report's columns line up only unwrapped.
  ErrorLogField->setLineWrapMode(QPlainTextEdit::NoWrap);
  ErrorLogField->installEventFilter(this);
  Label6 = MakeLabel(QStringLiteral("Submit Report:"), true, this);
  Label7 =
      MakeLabel(QStringLiteral("Please include the following optional information to help us diagnose the problem."),
                false, this);
  NameField = new QLineEdit(this);
  NameField->setPlaceholderText(QStringLiteral("Your Name (optional)"));
  EmailAddress = new QLineEdit(this);
  EmailAddress->setPlaceholderText(QStringLiteral("Email Address (optional)"));
  UserMessage = new QPlainTextEdit(this);
  UserMessage->setPlaceholderText(QStringLiteral("Describe what actions caused the error to occur (optional)"));
  UserMessage->setTabChangesFocus(true);
  UserMessage->installEventFilter(this);
  SaveButton = new SuperPushButton(QStringLiteral("Save Log File"), this);
  SaveButton->setAutoDefault(false);
  IgnoreButton = new SuperPushButton(QStringLiteral("Ignore"), this);
  IgnoreButton->setAutoDefault(false);
  SubmitButton = new SuperPushButton(QStringLiteral("Submit Report"), this);
  SubmitButton->setDefault(true);
  ProgressIndicator = new QProgressBar(this);
  ProgressIndicator->setRange(0, 0);
  ProgressIndicator->setTextVisible(false);
  ProgressIndicator->hide();
  SuccessIcon = new BackdropCanvas(this);
  SuccessIcon->setBackdrop(ResourcePictures::Picture(QStringLiteral("Check_24")));
  SuccessIcon->setFocusPolicy(Qt::NoFocus);
  SuccessIcon->hide();

  // Designed at 627 x 487: the log takes the height the window gains; the fields and buttons keep
  // their distance to the bottom edge.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(8);
  layout->addWidget(Label4);
  layout->addWidget(Label8);
  layout->addSpacing(4);
  layout->addWidget(Label5);
  layout->addWidget(ErrorLogField, 1);
  layout->addSpacing(8);
  layout->addWidget(Label6);
  layout->addWidget(Label7);
  auto* identity = new QHBoxLayout;
  // The two fields share the width, so that their hints show whole at any font.
  for (QLineEdit* field : {NameField, EmailAddress}) {
    field->setMinimumWidth(200);
    identity->addWidget(field, 1);
  }
  layout->addLayout(identity);
  UserMessage->setMinimumHeight(75);
  UserMessage->setMaximumHeight(75);
  layout->addWidget(UserMessage);
  layout->addSpacing(4);
  auto* buttons = new QGridLayout;
  buttons->setColumnStretch(1, 1);
  SaveButton->setMinimumWidth(120);
  buttons->addWidget(SaveButton, 0, 0);
  IgnoreButton->setMinimumWidth(80);
  buttons->addWidget(IgnoreButton, 0, 2);
  // Submitting, the button gives its place to the progress and then to the check mark.
  SubmitButton->setMinimumWidth(120);
  ProgressIndicator->setMinimumWidth(120);
  SuccessIcon->setFixedSize(24, 24);
  buttons->addWidget(SubmitButton, 0, 3);
  buttons->addWidget(ProgressIndicator, 0, 3);
  buttons->addWidget(SuccessIcon, 0, 3, Qt::AlignCenter);
  layout->addLayout(buttons);
  DialogLayout::KeepHeightForWidth(this);

  setTabOrder(ErrorLogField, NameField);
  setTabOrder(NameField, EmailAddress);
  setTabOrder(EmailAddress, UserMessage);
  setTabOrder(UserMessage, IgnoreButton);
  setTabOrder(IgnoreButton, SubmitButton);
  setTabOrder(SubmitButton, SaveButton);

  connect(SubmitButton, &QPushButton::clicked, this, &ErrorReporterWindow::SubmitReport);
  connect(IgnoreButton, &QPushButton::clicked, this, &QWidget::close);
  connect(SaveButton, &QPushButton::clicked, this, &ErrorReporterWindow::SaveButton_Pressed);

  // Centred on the main screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(int(area.width() / 2.0 - width() / 2.0), int(area.height() / 2.0 - height() / 2.0));
  }
  if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences()) {
    NameField->setText(prefs->StringValue(QStringLiteral("RegisteredName"), QString()));
    EmailAddress->setText(prefs->StringValue(QStringLiteral("RegisteredEmail"), QString()));
  }
  mSubmission = new CrashReportSubmission(this);
  connect(mSubmission, &CrashReportSubmission::ProbeFailed, this, [this] {
    SetState(State::Ready);
    Tell(QStringLiteral("The report could not be submitted.\n\nCheck your Internet connection, try again later, or "
                        "email us your report manually to '") +
         ServiceAddresses::Current().supportEmail + QStringLiteral("'."));
  });
  connect(mSubmission, &CrashReportSubmission::Gathered, this, &ErrorReporterWindow::Review);
  connect(mSubmission, &CrashReportSubmission::Sent, this, [this] {
    SetState(State::Sent);
    mCloseTimer = new QTimer(this);
    mCloseTimer->setSingleShot(true);
    connect(mCloseTimer, &QTimer::timeout, this, &QWidget::close);
    mCloseTimer->start(kCloseDelayMs);
  });
  connect(mSubmission, &CrashReportSubmission::Failed, this, [this](qint64 number) {
    SetState(State::Ready);
    Tell(QStringLiteral("An error %1 occurred while submitting the report.").arg(number));
  });
}

ErrorReporterWindow::~ErrorReporterWindow() = default;

void ErrorReporterWindow::setError(const CaughtException& error, const QString& context) {
  mError = error;
  if (!context.isEmpty()) mError.message += QStringLiteral(" (") + context + u')';
  GenerateErrorText();
}

void ErrorReporterWindow::GenerateErrorText() {
  ErrorLogField->setPlainText(CrashReport::PlainText(mError, CrashReport::CurrentFacts()));
}

void ErrorReporterWindow::AppendError(const CaughtException& error, const QString& context) {
  CaughtException further = error;
  if (!context.isEmpty()) further.message += QStringLiteral(" (") + context + u')';
  const QString text = CrashReport::PlainText(further, CrashReport::CurrentFacts());
  mFurtherErrors.append(text);
  ErrorLogField->appendPlainText(QStringLiteral("Further error:") + text);
}

CrashReport::json ErrorReporterWindow::GetFormattedError(const QString& ipAddress) const {
  CrashReport::Submission submission;
  submission.name = NameField->text();
  submission.email = EmailAddress->text();
  submission.ipAddress = ipAddress;
  submission.description = UserMessage->toPlainText();
  submission.devices = ListedDevices();
  submission.furtherErrors = mFurtherErrors;
  return CrashReport::Json(mError, CrashReport::CurrentFacts(), submission);
}

void ErrorReporterWindow::SubmitReport() {
  if (mState != State::Ready) return;
  SetState(State::Sending);
  mSubmission->Gather();
}

void ErrorReporterWindow::Review(const QString& ipAddress) {
  SetState(State::Reviewing);
  const std::string report = GetFormattedError(ipAddress).dump(2);
  // Nothing leaves the computer before the user has seen all of it and pressed Send.
  auto* review = new QDialog(this, Qt::Sheet);
  review->setObjectName(QStringLiteral("CrashReportReview"));
  review->setAttribute(Qt::WA_DeleteOnClose);
  review->setWindowTitle(QStringLiteral("Send Crash Report"));
  review->setWindowModality(Qt::WindowModal);
  review->resize(560, 420);
  auto* layout = new QVBoxLayout(review);
  layout->addWidget(MakeLabel(QStringLiteral("This is everything the report sends to Korvel, including the serial "
                                             "numbers, firmware and shows of the listed devices and this computer's "
                                             "public address. Nothing is sent until you press Send."),
                              false, review));
  auto* text = new QPlainTextEdit(QString::fromStdString(report), review);
  text->setObjectName(QStringLiteral("ReportText"));
  text->setReadOnly(true);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(review);
  QPushButton* send = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
  send->setObjectName(QStringLiteral("SendButton"));
  send->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, review, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, review, &QDialog::reject);
  const QByteArray body = QByteArray::fromStdString(report);
  connect(review, &QDialog::finished, this, [this, body](int result) {
    if (result != QDialog::Accepted) {
      SetState(State::Ready);
      return;
    }
    SetState(State::Sending);
    mSubmission->Send(body);
  });
  review->open();
  emit ReviewShown(review);
}

void ErrorReporterWindow::SetState(State state) {
  mState = state;
  SubmitButton->setVisible(state == State::Ready || state == State::Reviewing);
  SubmitButton->setEnabled(state == State::Ready);
  ProgressIndicator->setVisible(state == State::Sending);
  SuccessIcon->setVisible(state == State::Sent);
}

void ErrorReporterWindow::SaveButton_Pressed() {
  FileChooser::Request request;
  request.title = QStringLiteral("Save Log File");
  request.actionCaption = QStringLiteral("Save");
  request.nameFilter = QStringLiteral("Text (*.txt)");
  const std::optional<QString> path = FileChooser::SaveFile(request, QStringLiteral("Vestro Studio Error.txt"));
  if (!path) return;
  QSaveFile file(*path);
  if (!file.open(QIODevice::WriteOnly) || file.write(ErrorLogField->toPlainText().toUtf8()) < 0 || !file.commit())
    Tell(QStringLiteral("The log file could not be saved: ") + file.errorString());
}

void ErrorReporterWindow::Tell(const QString& message) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  DialogPresenter::AskAbout(this, dialog);
}

bool ErrorReporterWindow::eventFilter(QObject* watched, QEvent* event) {
  // Enter (the keypad's, not Return) submits from the description and from the log.
  if ((watched == UserMessage || watched == ErrorLogField) && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter) {
    SubmitReport();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ErrorReporterWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SubmitButton->isVisible()) {
    SubmitReport();
    return;
  }
  QWidget::keyPressEvent(event);
}
