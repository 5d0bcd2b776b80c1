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

// Told the show configuration's tree each time the window's configuration is replaced.
namespace LibConfig {
class Config;
}
class ConfigChangedObserver {
 public:
  virtual ~ConfigChangedObserver() = default;
  virtual void ConfigChanged(const LibConfig::Config& config) = 0;
};

// Told the show's warning flags (ShowWarnings) whenever they may have changed.
class WarningsChangedObserver {
 public:
  virtual ~WarningsChangedObserver() = default;
  virtual void WarningsChanged(quint32 flags) = 0;
};

// Told named messages; the window sends "ISACTIVE_CHANGED" with itself as sender and its new
// active state as data.
class SuperDelegate {
 public:
  virtual ~SuperDelegate() = default;
  virtual void Notify(void* sender, const QString& message, const QVariant& data) = 0;
};
