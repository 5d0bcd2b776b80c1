#pragma once
// A pair of stepper arrows. Bound to a text field they step the field's number by one between
// minimum and maximum, beeping at a limit; unbound they only tell the owner which arrow was pressed.
// The upper half of the control is the up arrow, the lower half the down arrow; a step happens at
// the press.
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class SuperUpDownArrows : public QWidget {
  Q_OBJECT
 public:
  explicit SuperUpDownArrows(QWidget* parent = nullptr);

  qint64 maximum = 0;
  qint64 minimum = 0;
  // The field whose number the arrows step; the owner learns of a step through the field's own
  // text-changed signal.
  QPointer<QLineEdit> textField;

  QSize sizeHint() const override;

 signals:
  // An arrow was pressed while no text field is bound.
  void DownPressed();
  void UpPressed();

 protected:
  virtual void HandleDownPressed();
  virtual void HandleUpPressed();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  enum class Arrow { None, Up, Down };
  // Adds step (+1 or -1) to the field's number, stopping at limit with a beep.
  void Step(qint64 step, qint64 limit);

  Arrow mPressed = Arrow::None;
};
