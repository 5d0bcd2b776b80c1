#pragma once
// The popover that edits one recurring-date pattern (DatePattern) of one kind: a check box per
// item, a "Select" button with ready-made patterns and, for the days of the week, the occurrence
// menu. It has no OK or Cancel: whenever it closes it reports the pattern (ChangeDate), then
// Closing. Bits that no control shows pass through until a ready-made pattern replaces all.
#include <QList>

#include "base/SuperCheckbox.h"
#include "popovers/Popover.h"

class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class SuperPopupMenu;

class VSDateWindow : public Popover {
  Q_OBJECT
 public:
  // Placed just below the parent control; not shown yet.
  VSDateWindow(QWidget* parent, qint64 dateType, quint32 value);

  quint32 date() const { return mDate; }

  // The controls, for their owner's tests and for keyboard users.
  const QList<SuperCheckbox*>& checkboxes() const { return mCheckboxes; }
  SuperPopupMenu* FrequencyPopupMenu() const { return mFrequencyPopupMenu; }
  QLabel* FrequencyLabel() const { return mFrequencyLabel; }
  QPushButton* SelectButton() const { return mSelectButton; }
  // The Select menu, none for an unknown kind.
  QMenu* SelectMenu() const { return mSelectMenu; }

 signals:
  void ChangeDate(quint32 value);
  void Closing();

 protected:
  void Opening() override;
  void NoticeClosing() override;

 private:
  // A check box that reports every change of its value, the program's included: the Select
  // menu's check mark follows the boxes that a ready-made pattern changes.
  class ItemCheckbox : public SuperCheckbox {
   public:
    using SuperCheckbox::SuperCheckbox;
    std::function<void(bool)> changed;

   protected:
    void ValueChanged(bool value) override {
      if (changed) changed(value);
    }
  };

  void BuildUI();
  void SetControlValues();
  void SetPopupValue();
  void CheckboxValueChanged(int index, bool on);
  void FrequencySelectionChanged();
  void SelectMenuAction(int tag);

  quint32 mDate = 0;
  qint64 mDateType = 0;
  qint64 mDisablePopupChanges = 0;
  QList<SuperCheckbox*> mCheckboxes;
  SuperPopupMenu* mFrequencyPopupMenu = nullptr;
  QGridLayout* mMembers = nullptr;
  QLabel* mFrequencyLabel = nullptr;
  QPushButton* mSelectButton = nullptr;
  QMenu* mSelectMenu = nullptr;
};
