#pragma once
// A canvas holding SuperRadioButton children (the AM and PM buttons of a time panel, say). Its value
// is the selectedValue of the selected button; the owner hears of user selections (UserChanged),
// never of values written by the program. It draws nothing itself.
#include <QList>
#include <QWidget>

class SuperRadioButton;

class SuperRadioGroup : public QWidget {
  Q_OBJECT
 public:
  explicit SuperRadioGroup(QWidget* parent = nullptr);

  // The selectedValue of the first selected button; -1 when none is selected.
  qint64 value() const;
  // Selects the first button carrying value and deselects the ones before it; when no button
  // carries value, all end deselected. Raises nothing.
  void setValue(qint64 value);

  // Receives the UserSelected of the group's buttons.
  virtual void HandleUserSelected(SuperRadioButton* button);

 signals:
  // The user selected one of the group's buttons.
  void UserChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  // Called once, when the group is first shown: subscribes to the buttons placed on it by then.
  virtual void Opening();

 private:
  // The buttons whose parent is the group, in the order they were placed.
  QList<SuperRadioButton*> Buttons() const;

  bool mOpened = false;
};
