#pragma once
// An invisible marker over a horizontal band of a window's controls. Collapsing hides the
// controls inside the band and moves every control below it up by the band's height; expanding
// moves them back and shows the band again. The band spans the window's whole width: only tops
// and bottoms count.
//
// Owners collapse and expand through setVisible (the Visible of the group stands for
// "expanded"), resize the band with SetHeight, and add HeightChanged's difference to their own
// height.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class CollapseGroup : public QWidget {
  Q_OBJECT
 public:
  explicit CollapseGroup(QWidget* parent = nullptr);

  // The window's controls below and inside the band, in the window's order; filled once when
  // the group opens. Controls destroyed since drop out.
  QList<QPointer<QWidget>> mBelow;
  bool mCollapsed = false;
  QList<QPointer<QWidget>> mContained;

  // Answers true to keep a control out of the group; unset keeps none out.
  std::function<bool(QWidget* control)> ShouldIgnore;

  // For controls a layout places: the group holds exactly these and moves nothing, the layout
  // closing the gap they leave. The group's own canvas takes no room.
  void Hold(const QList<QWidget*>& controls);

  // Sorts the window's controls into the two lists, once. Runs when the group is first shown,
  // or earlier when it is first collapsed or resized.
  virtual void Event_Opening();

  void Collapse(bool collapse);
  virtual void SetHeight(qint64 height);

  // True while expanded; the canvas's own visibility follows as one of the contained controls.
  bool Visible() const { return !mCollapsed; }
  // Collapses (false) or expands (true) the group; a value matching its state only shows or
  // hides the canvas (the toolkit shows it this way with its window).
  void setVisible(bool visible) override;

 signals:
  // After the controls below moved; negative when the band shrank or collapsed.
  void HeightChanged(qint64 delta);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MoveBelow(qint64 delta);
  void SetControlVisible(QWidget* control, bool visible);

  bool mOpened = false;
};
