#pragma once
// The show editor window's observer lists: plain arrays, add appends (twice added is twice
// told), remove drops the first occurrence, and a notification walks the live list by index, so
// an observer added during a pass is told in that pass and one that removes itself lets the next
// one slip past until the following pass. Observers are not owned: each removes itself before it
// goes away.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "EditorWindowObservers.h"

template <typename Observer>
class ObserverList {
 public:
  void Add(Observer* observer) { mObservers.append(observer); }
  void Remove(Observer* observer) {
    const qsizetype at = mObservers.indexOf(observer);
    if (at >= 0) mObservers.removeAt(at);
  }
  void Notify(const std::function<void(Observer&)>& tell) {
    for (qsizetype i = 0; i < mObservers.size(); ++i) tell(*mObservers.at(i));
  }
  qsizetype size() const { return mObservers.size(); }
  bool contains(Observer* observer) const { return mObservers.contains(observer); }

 private:
  QList<Observer*> mObservers;
};
