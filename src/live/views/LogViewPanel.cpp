#include "LogViewPanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "DialogPresenter.h"
#include "base/FlowGrid.h"
#include "base/SuperTextField.h"
#include "dialogs/LogDebugWindow.h"
#include "dialogs/LogTextWindow.h"
#include "live/LiveRecords.h"
#include "records/LogRecords.h"
#include "records/LogTextReader.h"
#include "records/StatusReading.h"

LogViewPanel::LogViewPanel(QWidget* parent) : LiveViewPanel("LogViewPanel", parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->addWidget(Heading(QStringLiteral("System Log"), this), 0, 0);
  auto* wheel = new QProgressBar(this);
  wheel->setRange(0, 0);
  wheel->setTextVisible(false);
  wheel->setMaximumWidth(60);
  wheel->setVisible(false);
  mLoadIndicator = wheel;
  layout->addWidget(wheel, 0, 3, Qt::AlignRight);

  mField = new QPlainTextEdit(this);
  mField->setReadOnly(true);
  mField->setLineWrapMode(QPlainTextEdit::NoWrap);
  mField->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  mField->setMinimumHeight(80);
  mField->setMaximumBlockCount(kMaximumLines);
  layout->addWidget(mField, 1, 0, 1, 4);
  layout->setRowStretch(1, 1);

  auto* notes = new QVBoxLayout;
  mLeftOut = new QLabel(this);
  mLeftOut->setTextFormat(Qt::PlainText);
  mLeftOut->setWordWrap(true);
  mLeftOut->setVisible(false);
  notes->addWidget(mLeftOut);
  mRefused = new QLabel(this);
  mRefused->setWordWrap(true);
  mRefused->setVisible(false);
  notes->addWidget(mRefused);
  // Said when the controller leaves the log request unanswered, with the way to ask again.
  auto* unanswered = new QHBoxLayout;
  mNoAnswer = new QLabel(QStringLiteral("The controller did not answer the request for its log."), this);
  mNoAnswer->setWordWrap(true);
  mRetry = new QPushButton(QStringLiteral("Try Again"), this);
  unanswered->addWidget(mNoAnswer, 1);
  unanswered->addWidget(mRetry);
  notes->addLayout(unanswered);
  layout->addLayout(notes, 2, 0, 1, 4);
  ShowUnanswered(false);

  mMark = new QPushButton(QStringLiteral("Add Mark"), this);
  mText = new QPushButton(QStringLiteral("Add Text…"), this);
  mClear = new QPushButton(QStringLiteral("Clear Message Indicator"), this);
  mCopy = new QPushButton(QStringLiteral("Copy to Clipboard"), this);
  mDebug = new QPushButton(QStringLiteral("Enable Debug Mode"), this);
  mReset = new QPushButton(QStringLiteral("Clear Log…"), this);
  // Two columns where the page holds their captions whole, else one.
  auto* buttons = new FlowGrid(1, 2, 0, this);
  buttons->setObjectName(QStringLiteral("LogButtons"));
  for (QPushButton* button : {mMark, mText, mCopy, mClear, mDebug, mReset}) buttons->AddCell({button});
  layout->addWidget(buttons, 3, 0, 1, 4);
  for (int column = 0; column < 4; ++column) layout->setColumnStretch(column, 1);

  connect(mCopy, &QPushButton::clicked, this, &LogViewPanel::CopyToClipboard);
  connect(mMark, &QPushButton::clicked, this, &LogViewPanel::AddMark);
  connect(mText, &QPushButton::clicked, this, &LogViewPanel::AddText);
  connect(mClear, &QPushButton::clicked, this, &LogViewPanel::ClearIndicator);
  connect(mDebug, &QPushButton::clicked, this, &LogViewPanel::ChooseDebugCategories);
  connect(mReset, &QPushButton::clicked, this, &LogViewPanel::ResetLog);
  connect(mRetry, &QPushButton::clicked, this, &LogViewPanel::RequestLog);

  mAnswerWatch.setSingleShot(true);
  connect(&mAnswerWatch, &QTimer::timeout, this, [this] { ShowUnanswered(true); });

  mFill.setSingleShot(true);
  mFill.setInterval(0);
  connect(&mFill, &QTimer::timeout, this, &LogViewPanel::FillSlice);

  mTimer.setInterval(kPollMs);
  connect(&mTimer, &QTimer::timeout, this, [this] {
    if (holdsControls()) RequestLog();
  });
}

void LogViewPanel::ActivatePanel() {
  Subscribe({LiveRecords::kSTAT, LiveRecords::kLOGR});
  Vestro* controller = device();
  if (controller && controller->Supports(LiveRecords::kLOGR)) return;
  mTimer.start();
  if (holdsControls()) RequestLog();
}

void LogViewPanel::DeactivatePanel() {
  Unsubscribe();
  mTimer.stop();
  mAnswerWatch.stop();
}

void LogViewPanel::RequestLog() {
  mLogRequested = true;
  ShowUnanswered(false);
  mLoadIndicator->setVisible(true);
  // Counted from the first request still without an answer: the polls that follow do not
  // postpone it.
  if (!mAnswerWatch.isActive()) mAnswerWatch.start(answerTimeoutMs);
  if (Vestro* controller = device()) controller->RequestSystemLog(this, QVariant(), mLogCursor);
}

void LogViewPanel::ShowUnanswered(bool unanswered) {
  if (unanswered) {
    mAnswerWatch.stop();
    mLoadIndicator->setVisible(false);
  }
  mNoAnswer->setVisible(unanswered);
  mRetry->setVisible(unanswered);
}

void LogViewPanel::Answered() {
  mAnswerWatch.stop();
  ShowUnanswered(false);
  mLoadIndicator->setVisible(false);
}

void LogViewPanel::Record(quint32 id, const QByteArray& data) {
  if (id == LiveRecords::kSTAT) {
    const std::optional<StatusReading> status = StatusReading::Read(data);
    if (!status) return;
    if (status->logRevision != mLastLogMessages) {
      mLastLogMessages = status->logRevision;
      RequestLog();
    }
    mClear->setEnabled(status->logCount > 0);
    mDebugFlags = status->debugFlags;
    mDebug->setText(status->DebugCaption());
    return;
  }
  if (id != LiveRecords::kLOGR || !mLogRequested) return;
  const std::optional<LogRecordFrame> frame = LogRecordFrame::Read(data);
  if (!frame) return;
  mLogCursor = frame->cursor;
  // A new session takes the field's place; the shown one's text is added to it as it came (it
  // carries its own line breaks), and where it holds more lines than the field keeps, those take
  // the field's place, the line left open gone with the lines before.
  if (qint64(frame->session) != mLogSession) {
    ShowAnew();
    mLogSession = frame->session;
  } else {
    mFillContinues = true;
  }
  Fill(frame->record, LogRecordFrame::kHeadSize, frame->textLength);
  mLogRequested = false;
  Answered();
}

void LogViewPanel::Reply(const QByteArray& text, qint64 errorCode) {
  if (errorCode != 0) {
    ShowUnanswered(true);
    return;
  }
  if (text != mPolledText) {
    mPolledText = text;
    ShowAnew();
    Fill(text, 0, text.size());
  }
  Answered();
}

void LogViewPanel::ShowAnew() {
  mFill.stop();
  mReader.Restart();
  mField->clear();
  mFillContinues = false;
  mShortened = false;
  mEarlierLeftOut = false;
  SayLeftOut();
}

void LogViewPanel::Fill(const QByteArray& bytes, qsizetype from, qsizetype length) {
  mReader.Add(bytes, from, length);
  // Records that come together are read in the turns that follow, not in theirs.
  if (filling()) {
    if (!mFill.isActive()) mFill.start();
  } else if (mCopyWhenFilled) {
    CopyToClipboard();
  }
}

void LogViewPanel::SayLeftOut() {
  QStringList notes;
  if (mEarlierLeftOut) notes << QStringLiteral("Only the last %1 lines of the log are shown.").arg(kMaximumLines);
  if (mShortened)
    notes << QStringLiteral("Lines longer than %1 bytes are shortened.").arg(LogTextReader::kMaximumLineLength);
  mLeftOut->setText(notes.join(QLatin1Char(' ')));
  mLeftOut->setVisible(!notes.isEmpty());
}

void LogViewPanel::FillSlice() {
  // Where the user scrolled up, the field stays there.
  const bool follow = FollowsEnd();
  const bool shortened = mShortened;
  const bool earlierLeftOut = mEarlierLeftOut;
  const LogTextReader::Piece piece = mReader.Step(kFillSliceBytes, kFillSliceCharacters);
  if (piece.replaces) {
    mField->clear();
    mShortened = false;
    mEarlierLeftOut = true;
  }
  mShortened = mShortened || piece.shortened;
  if (!piece.text.isEmpty()) {
    QTextCursor end(mField->document());
    end.movePosition(QTextCursor::End);
    end.insertText(piece.text);
  }
  // The field drops its first lines past its bound.
  if (mFillContinues && mField->document()->blockCount() >= kMaximumLines) mEarlierLeftOut = true;
  if (mShortened != shortened || mEarlierLeftOut != earlierLeftOut) SayLeftOut();
  if (filling()) mFill.start();
  if (follow) ScrollToEnd();
  if (mCopyWhenFilled && !filling()) CopyToClipboard();
}

bool LogViewPanel::FollowsEnd() const {
  const QScrollBar* bar = mField->verticalScrollBar();
  // The scroll bar of a plain text field counts lines: what lies below the visible part.
  return bar->maximum() - bar->value() <= kFollowSlack;
}

void LogViewPanel::ScrollToEnd() {
  QScrollBar* bar = mField->verticalScrollBar();
  bar->setValue(bar->maximum());
}

void LogViewPanel::Send(const QString& line) {
  if (Vestro* controller = device()) controller->SendTalvic(line, nullptr, QVariant(), -1);
}

void LogViewPanel::CopyToClipboard() {
  // A log still going into the field is copied whole once its slices are in: reading the rest at
  // once would hold the interface as long as the slices are there to avoid.
  mCopyWhenFilled = filling();
  if (!mCopyWhenFilled) QApplication::clipboard()->setText(mField->toPlainText());
}

void LogViewPanel::AddMark() { Send(LogCommands::Mark()); }

void LogViewPanel::AddText() {
  auto* dialog = new LogTextWindow(window());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (auto* field = dialog->StringField) field->setMaxLength(int(LogCommands::kMaximumTextLength));
  connect(dialog, &LogTextWindow::AddLog, this, &LogViewPanel::AddLogText);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
}

bool LogViewPanel::AddLogText(const QString& text) {
  const std::optional<QString> line = LogCommands::AddText(text);
  mRefused->setVisible(!line);
  if (!line) {
    mRefused->setText(QStringLiteral("The text was not added: it must be one line of at most %1 characters.")
                          .arg(LogCommands::kMaximumTextLength));
    return false;
  }
  Send(*line);
  return true;
}

void LogViewPanel::ClearIndicator() { Send(QLatin1String(LogCommands::kClearIndicator)); }

void LogViewPanel::ChooseDebugCategories() {
  LogDebugWindow* dialog = LogDebugWindow::Shared();
  dialog->setDebugFlags(mDebugFlags);
  dialog->vestro = device();
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->open();
}

void LogViewPanel::ResetLog() {
  MessageDialog question;
  question.icon = MessageDialog::Icon::Stop;
  question.title = QStringLiteral("Confirm Log Reset");
  question.message = QStringLiteral("Are you sure you want to clear the system log?");
  question.explanation = QStringLiteral("This operation cannot be undone.");
  question.actionCaption = QStringLiteral("Clear System Log");
  question.cancelVisible = true;
  question.cancelDefault = true;
  if (DialogPresenter::AskAbout(this, question) == DialogPresenter::Button::Action)
    Send(QLatin1String(LogCommands::kReset));
}
