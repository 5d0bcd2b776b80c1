#pragma once
// The word beside a Test button that says what became of the test ("Sent", "Not sent"). It keeps
// room of its own for the longest of its words, with a gap on either side, so the button neither
// moves nor is touched when a word comes or goes; a word clears itself after a few seconds, and
// the owner clears it at the next edit.
#include <QLabel>
#include <QStringList>

class QTimer;

class TestFeedbackLabel : public QLabel {
  Q_OBJECT
 public:
  // `words`: every text the owner shows here, for the room kept.
  explicit TestFeedbackLabel(const QStringList& words, QWidget* parent = nullptr);

  // How long a word stays.
  static constexpr int kShownMilliseconds = 4000;

  // Shows the word, which clears itself after `milliseconds`; 0 keeps it until Clear (a test on
  // its way, whose answer follows).
  void Show(const QString& word, int milliseconds = kShownMilliseconds);
  // "Sent" when the test went to the controller, "Not sent" when it did not.
  void ShowSent(bool sent);
  void Clear();

  static QString SentWord() { return QStringLiteral("Sent"); }
  static QString NotSentWord() { return QStringLiteral("Not sent"); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void KeepRoom();

  QStringList mWords;
  QTimer* mClear = nullptr;
};
