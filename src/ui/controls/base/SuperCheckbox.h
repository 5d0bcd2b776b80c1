#pragma once
// The check box of the settings and property panels. The owner hears of user changes only
// (UserChanged); a value written by the program through setSelected raises nothing. Owners listen to
// UserChanged, never to QCheckBox's own toggled/stateChanged, which fire for both.
#include <QCheckBox>

#include "base/DictionaryInterface.h"

class SuperCheckbox : public QCheckBox, public DictionaryInterface {
  Q_OBJECT
 public:
  explicit SuperCheckbox(QWidget* parent = nullptr);
  explicit SuperCheckbox(const QString& text, QWidget* parent = nullptr);

  bool selected() const { return isChecked(); }
  // Sets the value without raising UserChanged.
  void setSelected(bool value);

  std::shared_ptr<QVariantMap> dictionary() const override { return mDictionary; }
  void setDictionary(std::shared_ptr<QVariantMap> dictionary) override { mDictionary = std::move(dictionary); }

 signals:
  // The user toggled the box with the mouse or the keyboard.
  void UserChanged();

 protected:
  // Receives every change of the value, the program's included.
  virtual void ValueChanged(bool value);

 private:
  std::shared_ptr<QVariantMap> mDictionary;
  // Above 0 while the program changes the value.
  qint64 mDisableActionEvents = 0;
};
