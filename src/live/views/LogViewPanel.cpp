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

#include "DialogPresenter.h"
#include "base/FlowGrid.h"
#include "base/SuperTextField.h"
#include "dialogs/LogDebugWindow.h"
#include "dialogs/LogTextWindow.h"
#include "live/LiveRecords.h"
#include "records/LogRecords.h"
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
  const bool sameSession = qint64(frame->session) == mLogSession;
  const LogText text = sameSession ? LogText::Continue(frame->text, mOpenLineBytes, kMaximumLines)
                                   : LogText::LastLines(frame->text, kMaximumLines);
  if (sameSession && !text.earlierLeftOut) {
    // Appended as it came: the text carries its own line breaks.
    Continue(text);
  } else {
    // A new session, or more lines than the field holds: they take its place, the line left open
    // gone with the lines before.
    FillWith(text.text);
    Replace(text);
    mLogSession = frame->session;
  }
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
    const LogText shown = LogText::LastLines(text, kMaximumLines);
    FillWith(shown.text);
    Replace(shown);
  }
  Answered();
}

void LogViewPanel::Replace(const LogText& text) {
  mShortened = text.shortened;
  mEarlierLeftOut = text.earlierLeftOut;
  mOpenLineBytes = text.openLineBytes;
  SayLeftOut();
}

void LogViewPanel::Continue(const LogText& text) {
  mShortened = mShortened || text.shortened;
  mOpenLineBytes = text.openLineBytes;
  SayLeftOut();
  Append(text.text);
}

void LogViewPanel::SayLeftOut() {
  QStringList notes;
  if (mEarlierLeftOut) notes << QStringLiteral("Only the last %1 lines of the log are shown.").arg(kMaximumLines);
  if (mShortened) notes << QStringLiteral("Lines longer than %1 bytes are shortened.").arg(LogText::kMaximumLineLength);
  mLeftOut->setText(notes.join(QLatin1Char(' ')));
  mLeftOut->setVisible(!notes.isEmpty());
}

void LogViewPanel::FillWith(const QString& text) {
  StopFill();
  mField->clear();
  mFillContinues = false;
  if (text.isEmpty()) return;
  mFilling = text;
  FillSlice();
}

void LogViewPanel::Append(const QString& text) {
  mFillContinues = true;
  if (text.isEmpty()) return;
  // Behind what is still going in (the text carries its own line breaks), and of the two only
  // what the field keeps: past its bound, they take the place of all it holds.
  const bool wasFilling = filling();
  QString pending;
  pending.reserve(mFilling.size() - mFilled + text.size());
  pending.append(QStringView(mFilling).sliced(mFilled)).append(text);
  if (const qsizetype start = LogText::LinesStart(pending, kMaximumLines); start > 0) {
    mEarlierLeftOut = true;
    SayLeftOut();
    FillWith(pending.sliced(start));
    mFillContinues = true;
    return;
  }
  mFilling = std::move(pending);
  mFilled = 0;
  if (!wasFilling) FillSlice();
}

void LogViewPanel::FillSlice() {
  if (mFilling.isEmpty()) return;
  // Where the user scrolled up, the field stays there.
  const bool follow = FollowsEnd();
  qsizetype slice = qMin(kFillSliceCharacters, mFilling.size() - mFilled);
  // A character of two code units goes in whole.
  if (mFilled + slice < mFilling.size() && mFilling.at(mFilled + slice - 1).isHighSurrogate()) ++slice;
  QTextCursor end(mField->document());
  end.movePosition(QTextCursor::End);
  end.insertText(QStringView(mFilling).sliced(mFilled, slice).toString());
  mFilled += slice;
  // The field drops its first lines past its bound.
  if (mFillContinues && !mEarlierLeftOut && mField->document()->blockCount() >= kMaximumLines) {
    mEarlierLeftOut = true;
    SayLeftOut();
  }
  if (mFilled >= mFilling.size()) {
    StopFill();
  } else {
    // What is in is let go once it is as long as what is still to go: the text is copied no more
    // than twice in all.
    if (mFilled >= mFilling.size() - mFilled) {
      mFilling = mFilling.sliced(mFilled);
      mFilled = 0;
    }
    mFill.start();
  }
  if (follow) ScrollToEnd();
}

void LogViewPanel::StopFill() {
  mFill.stop();
  mFilling.clear();
  mFilled = 0;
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
  // A log still going into the field is copied whole.
  QApplication::clipboard()->setText(mField->toPlainText() + mFilling.sliced(mFilled));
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
