#pragma once
// One editor setting that the controller also reports live: the stored value, the running
// value and whether the user has edited the field since the last apply or revert. A panel
// decides from it which value to show and whether to offer copying the running value back.
#include <QList>
#include <QVariant>
#include <memory>

class UIValueOwner;

class UIValue {
 public:
  virtual ~UIValue() = default;

  QVariant liveValue;      // invalid while the controller has reported nothing
  QVariant originalValue;  // from the show configuration
  bool userOveridden = false;

  // liveValue when the controller has reported one, else originalValue.
  virtual QVariant ActiveValue() const;
  // A reported live value that differs from the stored one, on a field the user is not editing.
  // Numbers (and Booleans, as 0 and 1) compare by value whatever their type; texts compare
  // exactly, letter case included; a text never equals a number.
  virtual bool SyncButtonVisible() const;

  // Clears the override of every registered member; both values stay.
  static void ClearAllUserOverriddes(UIValueOwner& owner);
  // Gives every registered member a fresh instance, replacing the one it held.
  static void InitializeAllUIValueProperties(UIValueOwner& owner);
};

// Base of an object that keeps UIValue members. The object registers each member once, when
// it is built, so the shared operations can reach them all.
class UIValueOwner {
 public:
  UIValueOwner() = default;
  // The registration points into this object: a copy would reach the original's members.
  UIValueOwner(const UIValueOwner&) = delete;
  UIValueOwner& operator=(const UIValueOwner&) = delete;
  virtual ~UIValueOwner() = default;

 protected:
  void RegisterUIValue(std::unique_ptr<UIValue>& member) { mUIValues.append(&member); }

 private:
  friend class UIValue;
  QList<std::unique_ptr<UIValue>*> mUIValues;
};
