#pragma once
// The popover that edits one touchscreen header mask (HeaderMask): a check box per item and one
// date/time form. Every change is reported at once (ChangeHeaderMask); losing activation reports
// the mask once more, raises WillBeClosing and closes. There is no cancel.
#include <QList>

#include "popovers/Popover.h"

class SuperCheckbox;
class SuperPopupMenu;

class VSHeaderWindow : public Popover {
  Q_OBJECT
 public:
  // Placed 2 points right of the control, 1 below its top; not shown yet.
  VSHeaderWindow(QWidget* control, quint32 value);

  quint32 value() const { return mValue; }

  SuperCheckbox* DateTimeCheckbox() const { return mDateTimeCheckbox; }
  SuperPopupMenu* DateTimePopupMenu() const { return mDateTimePopupMenu; }
  // The item check boxes from the top: Device Name, User String, IP Address, Timecode, IO
  // Status, CPU Load, Show Path, Show Name.
  const QList<SuperCheckbox*>& itemCheckboxes() const { return mItemCheckboxes; }

 signals:
  void ChangeHeaderMask(quint32 value);
  void WillBeClosing();

 protected:
  void Deactivated() override;
  void Opening() override { PopulateUI(); }
  void NoticeClosing() override;

 private:
  void PopulateUI();
  void ItemChanged(SuperCheckbox* box, quint32 bit);
  void DateTimeCheckboxChanged();
  void DateTimePopupMenuChanged();

  quint32 mValue = 0;
  SuperCheckbox* mDateTimeCheckbox = nullptr;
  SuperPopupMenu* mDateTimePopupMenu = nullptr;
  QList<SuperCheckbox*> mItemCheckboxes;
};
