#pragma once
// The popover that edits a keycap (VSKeycapString) beside its button: the label text, the icon,
// the size and the font. It edits the button's own keycap in place and reports after every change
// (ChangeKeycapStr); losing activation or Enter on the keypad report once more, raise
// WillBeClosing and close. There is no cancel.
#include <memory>

#include "popovers/Popover.h"
#include "popovers/VSKeycapString.h"

class SuperPopupMenu;
class SuperTextArea;

class VSKeycapWindow : public Popover {
  Q_OBJECT
 public:
  // Placed 2 points right of the control, 1 below its top; not shown yet.
  VSKeycapWindow(QWidget* control, std::shared_ptr<VSKeycapString> keycap);

  SuperTextArea* LabelTextArea() const { return mLabelTextArea; }
  SuperPopupMenu* IconPopupMenu() const { return mIconPopupMenu; }
  SuperPopupMenu* SizePopupMenu() const { return mSizePopupMenu; }
  SuperPopupMenu* FontPopupMenu() const { return mFontPopupMenu; }

  // Copies the keycap into the controls without reporting anything.
  void PopulateUI();

 signals:
  void ChangeKeycapStr(const std::shared_ptr<VSKeycapString>& keycap);
  void WillBeClosing();

 protected:
  void Opening() override { PopulateUI(); }
  void Deactivated() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CloseSequence();
  // The menu value of a keycap setting: the setting's row tag, 0 ("None", "Auto", "Default")
  // for a setting that is not set.
  void ChangedByMenu(SuperPopupMenu* menu, void (VSKeycapString::*set)(qint64), qint64 tagOffset);

  std::shared_ptr<VSKeycapString> mKeycapStr;
  SuperTextArea* mLabelTextArea = nullptr;
  SuperPopupMenu* mIconPopupMenu = nullptr;
  SuperPopupMenu* mSizePopupMenu = nullptr;
  SuperPopupMenu* mFontPopupMenu = nullptr;
};
