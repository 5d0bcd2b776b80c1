#pragma once
// A radio button standing for an integer value in its SuperRadioGroup. It reports only selections
// made by the user (UserSelected); one made by the program through setSelected raises nothing, and
// neither does losing the selection.
#include <QRadioButton>

class SuperRadioButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit SuperRadioButton(QWidget* parent = nullptr);
  explicit SuperRadioButton(const QString& text, QWidget* parent = nullptr);

  bool selected() const { return isChecked(); }
  // Selects or deselects the button without raising UserSelected. Deselecting works on the
  // selected button of a group too, leaving the group with no selection.
  void setSelected(bool value);

  // The value this button stands for in its group.
  qint64 selectedValue = 0;

 signals:
  // The user selected this button with the mouse or the keyboard.
  void UserSelected();

 protected:
  // Receives every change of the value, the program's included.
  virtual void ValueChanged(bool value);

 private:
  // Above 0 while the program changes the value.
  qint64 mDisableActionEvents = 0;
};
