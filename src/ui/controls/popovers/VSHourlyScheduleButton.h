#pragma once
// The pill-shaped button that shows a timer's hourly schedule as one line ("1m30s, 30m", "None")
// and opens the hourly schedule popover below itself. A schedule the popover hands back is
// copied into the button, which then raises UserChanged.
#include <QList>
#include <QPointer>

#include "popovers/PopoverButton.h"

class VSHourlyScheduleWindow;

class VSHourlyScheduleButton : public PopoverButton {
  Q_OBJECT
 public:
  explicit VSHourlyScheduleButton(QWidget* parent = nullptr);

  // The button's own list, in the order given; changes show at the next redraw.
  QList<qint16>& schedule() { return mSchedule; }
  // Replaces the list and redraws; raises nothing.
  void setSchedule(const QList<qint16>& values);

  // Opens the popover, or brings the open one to the front.
  void OpenScheduleEditor();
  VSHourlyScheduleWindow* scheduleWindow() const;

 signals:
  void UserChanged();

 protected:
  bool EditorOpen() const override;
  void OpenEditor(int x) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ChangeScheduleHandler(const QList<qint16>& values);
  void ScheduleEditorClosingHandler();

  QList<qint16> mSchedule;
  QPointer<VSHourlyScheduleWindow> mScheduleWindow;
};
