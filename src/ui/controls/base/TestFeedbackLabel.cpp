#include "base/TestFeedbackLabel.h"

#include <QEvent>
#include <QStyle>
#include <QTimer>

TestFeedbackLabel::TestFeedbackLabel(const QStringList& words, QWidget* parent)
    : QLabel(parent), mWords(words), mClear(new QTimer(this)) {
  mWords << SentWord() << NotSentWord();
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  mClear->setSingleShot(true);
  connect(mClear, &QTimer::timeout, this, &TestFeedbackLabel::Clear);
  KeepRoom();
}

void TestFeedbackLabel::Show(const QString& word, int milliseconds) {
  setText(word);
  if (milliseconds > 0)
    mClear->start(milliseconds);
  else
    mClear->stop();
}

void TestFeedbackLabel::ShowSent(bool sent) { Show(sent ? SentWord() : NotSentWord()); }

void TestFeedbackLabel::Clear() {
  mClear->stop();
  clear();
}

void TestFeedbackLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) KeepRoom();
}

// The longest word fits, with the layout's gap on either side of it.
void TestFeedbackLabel::KeepRoom() {
  int widest = 0;
  for (const QString& word : mWords) widest = std::max(widest, fontMetrics().horizontalAdvance(word));
  const int gap = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
  const int margin = std::max(gap, 6);
  setContentsMargins(margin, 0, margin, 0);
  setMinimumWidth(widest + 2 * margin + 1);
}
