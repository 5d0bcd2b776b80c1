#pragma once
// Keeps a group of controls horizontally centred in a window or panel whose width changes: each
// registered control keeps the distance between its left edge and the centre line that it had
// when it was registered. Only left edges move.
#include <QHash>
#include <QPointer>
#include <QWidget>

class CenteredControlHelper {
 public:
  // initialCenter: x of the centre line when the controls are registered (usually half the
  // holder's width).
  explicit CenteredControlHelper(qint64 initialCenter = 0) : initialCenter(initialCenter) {}
  virtual ~CenteredControlHelper() = default;

  qint64 initialCenter = 0;

  // Registers the control at its present left edge; again replaces its offset. None: nothing.
  virtual void Add(QWidget* control);
  // Moves every registered control of the window (at any depth) to the window's centre line.
  virtual void MoveAll(QWidget* window);

 private:
  struct Entry {
    QPointer<QWidget>
        control;  // null once the control is gone, so a later widget at the same address is not taken for it
    qint64 offset = 0;
  };
  QHash<const QWidget*, Entry> mControlList;
};
