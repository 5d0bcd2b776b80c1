#pragma once
// The popover that edits an hourly schedule: one "MM:SS" row per time, added with the new
// button, edited in place and removed with the delete button. After every committed edit the
// list is sorted and equal times are merged. Losing activation, Return or Enter hand the
// schedule back (ChangeSchedule) and close; Escape closes without handing anything back. Closing
// always raises Closing first.
#include <QList>
#include <QTimer>

#include "popovers/Popover.h"

class ListControlFillerBar;
class SuperListBox;
class SuperSpriteButton;

class VSHourlyScheduleWindow : public Popover {
  Q_OBJECT
 public:
  // Placed on the control's bottom line, left edges aligned; not shown yet. The schedule is
  // read here only. Negative times, which no hour has, are left out.
  VSHourlyScheduleWindow(QWidget* control, const QList<qint16>& schedule);

  // The times of the rows in row order; rows that are not "m:s" are left out.
  QList<qint16> GetSchedule() const;

  SuperListBox* List() const { return mList; }
  SuperSpriteButton* NewButton() const { return mNewButton; }
  SuperSpriteButton* DeleteButton() const { return mDeleteButton; }
  ListControlFillerBar* ListCaption() const { return mListCaption; }

  // Appends "00:00" and starts editing it.
  void DoAddItem();
  // Removes the selected row, if any.
  void DoDeleteItem();

 signals:
  void ChangeSchedule(const QList<qint16>& schedule);
  void Closing();

 protected:
  void Deactivated() override;
  void keyPressEvent(QKeyEvent* event) override;
  void NoticeClosing() override;

 private:
  void AddTimeRow(const QString& text);
  void CheckDeleteEnabled();
  void ListCellAction(qint64 row, qint64 column);
  void SortList();
  void FocusList();
  void HandBack();

  SuperListBox* mList = nullptr;
  ListControlFillerBar* mListCaption = nullptr;
  SuperSpriteButton* mDeleteButton = nullptr;
  SuperSpriteButton* mNewButton = nullptr;
  // The deferred sort after an edit and the focus after the sort; cancelled on closing.
  QTimer mSortTimer;
  QTimer mFocusTimer;
};
