#pragma once
// The compact button that shows one recurring-date pattern of a timer (DatePattern) as a short
// text and opens the date-pattern popover below itself. The value comes back when the popover
// closes; UserChanged follows every close, changed or not.
#include <QPointer>

#include "popovers/PopoverButton.h"

class VSDateWindow;

class VSDateButton : public PopoverButton {
  Q_OBJECT
 public:
  explicit VSDateButton(QWidget* parent = nullptr);

  // The pattern; only the low 32 bits carry it (a negative occurrence sets the bits above).
  // Setting redraws and raises nothing.
  qint64 date() const { return mDate; }
  void setDate(qint64 value);
  // The kind (DatePattern::Kind), set when the button is placed.
  qint64 dateType = 0;

  // The text of the pattern; empty when it includes every item of its kind.
  QString GetDateString() const;
  // Opens the popover unless one is open.
  void OpenDateEditor();
  VSDateWindow* dateWindow() const;

 signals:
  void UserChanged();

 protected:
  bool EditorOpen() const override;
  void OpenEditor(int x) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ChangeDateCallback(quint32 value);
  void DateWindowClosingCallback();

  qint64 mDate = 0;
  QPointer<VSDateWindow> mDateWindow;
};
