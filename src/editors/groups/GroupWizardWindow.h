#pragma once
// The group wizard: a frameless pop-up under a group's member field that changes the members in
// one step. The user gives a range (From, To) and a way of picking inside it (the whole range,
// every n-th member, or up to three set/skip pairs), sees the members picked, and Add, Subtract
// or Replace hand the range and the pattern to the opener (ModifyGroup); the wizard then closes.
// It also closes on Cancel, Escape and a click outside. It never reads or writes the group.
#include <QList>
#include <QWidget>
#include <functional>

#include "GroupPattern.h"

class QLabel;
class QPushButton;
class SuperPopupMenu;
class SuperTextField;

class GroupWizardWindow : public QWidget {
  Q_OBJECT
 public:
  // Placed centred under the anchor, its top edge over the anchor's bottom line.
  explicit GroupWizardWindow(QWidget* anchor);

  // The change chosen; unset: the window closes without telling anyone.
  std::function<void(GroupPattern::Mode mode, qint64 first, qint64 last, const QList<qint64>& pattern)> ModifyGroup;

  // Run lengths of the pattern chosen: empty for the whole range, [1, n - 1] for every n-th
  // member, the set and skip counts up to the first empty field for a custom pattern.
  QList<qint64> GetPattern() const;
  void DoModify(GroupPattern::Mode mode);

  SuperTextField* FromField() const { return mFrom; }
  SuperTextField* ToField() const { return mTo; }
  SuperPopupMenu* UsingMenu() const { return mUsing; }
  // Set1, Skip1, Set2, Skip2, Set3, Skip3.
  const QList<SuperTextField*>& PatternFields() const { return mPattern; }
  QWidget* PatternGroup() const { return mPatternGroup; }
  QLabel* PreviewText() const { return mPreview; }
  QPushButton* AddButton() const { return mAdd; }
  QPushButton* SubtractButton() const { return mSubtract; }
  QPushButton* ReplaceButton() const { return mReplace; }
  QPushButton* CancelButton() const { return mCancel; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Validate();
  void CalculatePreview();
  void ShowPatternControls(bool show);
  // A field's number, kept within the members a group can have (0 when empty).
  static qint64 Member(const SuperTextField* field);

  SuperTextField* mFrom = nullptr;
  SuperTextField* mTo = nullptr;
  SuperPopupMenu* mUsing = nullptr;
  QWidget* mPatternGroup = nullptr;
  QList<SuperTextField*> mPattern;
  QLabel* mPreview = nullptr;
  QPushButton* mCancel = nullptr;
  QPushButton* mReplace = nullptr;
  QPushButton* mSubtract = nullptr;
  QPushButton* mAdd = nullptr;
};
