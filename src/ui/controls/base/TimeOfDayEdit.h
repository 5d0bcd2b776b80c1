#pragma once
// A field for a time of day as HH:MM:SS. A part whose digits are complete moves the field on to
// the next part by itself; a colon typed right after that belongs to the same step and does not
// move it again, so "19:30" and "1930" both give 19:30:00. A click into a part selects it, so the
// digits typed next replace it, as after Tab.
#include <QTimeEdit>

class TimeOfDayEdit : public QTimeEdit {
  Q_OBJECT
 public:
  explicit TimeOfDayEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The last key filled its part and the field moved on to the next one.
  bool mMovedOnByItself = false;
};
