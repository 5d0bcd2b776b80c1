#pragma once
// The most one turn of the event loop adds to each of some counts, and how many turns changed
// each, noted by a timer that runs every turn: what a test or a benchmark counts of the work a
// turn did, however long the run.
#include <QList>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

class MostInATurn {
 public:
  explicit MostInATurn(QList<std::function<qint64()>> counts) : mCounts(std::move(counts)) {
    mBefore.resize(mCounts.size());
    mMost.fill(0, mCounts.size());
    mChanged.fill(0, mCounts.size());
    for (qsizetype i = 0; i < mCounts.size(); ++i) mBefore[i] = mCounts[i]();
    QObject::connect(&mTurns, &QTimer::timeout, [this] { Note(); });
    mTurns.start(0);
  }
  // Notes the turn so far; call it once more after the last turn waited for.
  void Note() {
    for (qsizetype i = 0; i < mCounts.size(); ++i) {
      const qint64 now = mCounts[i]();
      mMost[i] = std::max(mMost[i], now - mBefore[i]);
      if (now != mBefore[i]) ++mChanged[i];
      mBefore[i] = now;
    }
  }
  qint64 most(qsizetype count) const { return mMost.at(count); }
  qint64 changed(qsizetype count) const { return mChanged.at(count); }

 private:
  QList<std::function<qint64()>> mCounts;
  QList<qint64> mBefore;
  QList<qint64> mMost;
  QList<qint64> mChanged;
  QTimer mTurns;
};
