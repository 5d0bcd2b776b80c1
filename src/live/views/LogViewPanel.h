#pragma once
// The system log view: a controller's log, kept current by live log records (only what follows
// the last position crosses the network) or, on firmware without them, by fetching the whole log
// every five seconds; and the buttons that send the log commands (mark, text, clear the message
// indicator, debug categories, reset) and copy the log.
#include <QTimer>

#include "LiveViewPanel.h"
#include "records/LogTextReader.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class LogViewPanel : public LiveViewPanel {
  Q_OBJECT
 public:
  explicit LogViewPanel(QWidget* parent = nullptr);

  void ActivatePanel() override;
  void DeactivatePanel() override;

  static constexpr int kPollMs = 5000;
  // The field follows the end unless the user scrolled more lines than this above it.
  static constexpr int kFollowSlack = 5;
  // The field keeps the log's last lines only: a controller's whole log (megabytes on the poll
  // route) would hold the interface up while the field lays it out.
  static constexpr int kMaximumLines = 5000;
  // Text goes into the field a slice at a time, whether it came whole on the poll route or in a
  // live record: in one turn of the event loop at most this many characters (laying out thousands
  // of lines at once would hold the interface up), read from at most this many bytes of the log
  // (finding and converting the lines kept in a record of megabytes would, too).
  static constexpr qsizetype kFillSliceCharacters = 64 * 1024;
  static constexpr qsizetype kFillSliceBytes = 1024 * 1024;
  // How long a log request may go unanswered before the view says so and offers to ask again.
  int answerTimeoutMs = 10000;

  QPlainTextEdit* LogField() const { return mField; }
  QPushButton* ClearButton() const { return mClear; }
  QPushButton* MarkButton() const { return mMark; }
  QPushButton* TextButton() const { return mText; }
  QPushButton* CopyButton() const { return mCopy; }
  QPushButton* DebugButton() const { return mDebug; }
  QPushButton* ResetButton() const { return mReset; }
  QWidget* LoadIndicator() const { return mLoadIndicator; }
  QLabel* NoAnswerLabel() const { return mNoAnswer; }
  // Says that earlier lines are not kept and long lines are shortened; hidden when neither.
  QLabel* LeftOutNote() const { return mLeftOut; }
  QPushButton* RetryButton() const { return mRetry; }
  QTimer* timer() { return &mTimer; }
  bool logRequested() const { return mLogRequested; }
  // True while text is still going into the field.
  bool filling() const { return !mReader.AtEnd(); }
  // The bytes of the log read for the field since the view was made.
  qint64 logBytesRead() const { return mReader.bytesLooked(); }

  // The button actions (the buttons call them). Copy copies the field's text; while text is still
  // going in, once it is all in.
  void CopyToClipboard();
  void AddMark();
  void AddText();
  // Sends the text as one LOG line; false (and nothing sent) when it cannot be one.
  bool AddLogText(const QString& text);
  void ClearIndicator();
  void ChooseDebugCategories();
  void ResetLog();

 protected:
  void Reply(const QByteArray& text, qint64 errorCode) override;
  void Record(quint32 id, const QByteArray& data) override;

 private:
  void RequestLog();
  // Shows or hides the note that the request went unanswered (and its Try Again button).
  void ShowUnanswered(bool unanswered);
  // An answer came: the note and the wheel go.
  void Answered();
  void Send(const QString& line);
  bool FollowsEnd() const;
  void ScrollToEnd();
  // The field emptied for a log shown anew (a fetch, a new session), with what it left out.
  void ShowAnew();
  // Log text after what is in the field or still going in; it goes in a slice a turn from the
  // next turn on.
  void Fill(const QByteArray& bytes, qsizetype from, qsizetype length);
  void FillSlice();
  void SayLeftOut();

  QPlainTextEdit* mField;
  QPushButton *mClear, *mMark, *mText, *mCopy, *mDebug, *mReset;
  QLabel* mRefused;
  QLabel* mNoAnswer;
  QLabel* mLeftOut;
  // What the field's text left out so far.
  bool mShortened = false;
  bool mEarlierLeftOut = false;
  QPushButton* mRetry;
  QTimer mAnswerWatch;
  QWidget* mLoadIndicator;
  QTimer mTimer;
  bool mLogRequested = false;
  QByteArray mLogCursor;
  qint64 mLogSession = -1;
  qint64 mLastLogMessages = -1;
  quint16 mDebugFlags = 0;
  // The whole log last fetched on the poll route, to see whether a fetch changed anything.
  QByteArray mPolledText;
  // The log text still going into the field; whether the field's lines past its bound tell that
  // earlier lines were left out (they do when text is added to the shown log).
  LogTextReader mReader{kMaximumLines};
  bool mFillContinues = false;
  QTimer mFill;
  // Copy was asked for while text was still going in: it copies once all is in.
  bool mCopyWhenFilled = false;
};
