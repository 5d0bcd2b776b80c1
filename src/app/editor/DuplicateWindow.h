#pragma once
// The sheet in which a list editor asks for the number, or the name, of a copy of one of its
// objects. By number (newName empty): the caption names the object and its number as the user
// sees it (the stored number divided by idMultiplier: cues carry two decimals, so 150 shows as
// 1.5), and the typed number comes back multiplied and truncated. By name: the caption names the
// object copied and the field holds the proposed name. The caption and field are filled, the
// proposal selected, as the sheet becomes active once asked for (shown, or opened again by a page
// asking while it is up); what the user typed stays while it goes inactive and active again. Duplicate (the default button, enabled while the field is
// not empty) raises one of the two events and closes; Cancel and Escape close without one. Each
// window has a sheet of its own, so a copy asked in one window never answers another's.
#include <QDialog>

class QCloseEvent;
class QShowEvent;
class QLabel;
class SuperPushButton;
class SuperTextField;

class DuplicateWindow : public QDialog {
  Q_OBJECT

 public:
  // The sheet open over the widget's window, or a new one over it (default values, no handlers)
  // when none is open there; with no widget, a new dialog of no window.
  static DuplicateWindow* Over(QWidget* widget);
  // The sheet over the page's window for the page asking now: what an earlier asker there had
  // connected to its two events is dropped, so its answer reaches only the page asking.
  static DuplicateWindow* AskedBy(QWidget* page);

  qint64 dstID = 0;
  double idMultiplier = 0;
  QString newName;
  QString objectName;
  QString oldName;
  qint64 srcID = 0;

  // The typed text as a stored number: its value times idMultiplier, truncated toward zero;
  // text that is no number gives 0.
  qint64 GetID(const QString& text) const;
  // The stored number as the user sees it: divided by idMultiplier, without trailing zeros.
  QString GetString(qint64 id) const;

  void open() override;
  void done(int result) override;

  QLabel* Caption = nullptr;
  SuperTextField* NumberField = nullptr;
  SuperPushButton* DuplicateButton = nullptr;
  SuperPushButton* CancelButton = nullptr;

 signals:
  void Duplicate(DuplicateWindow* sender, qint64 srcID, qint64 dstID);
  void DuplicateByName(DuplicateWindow* sender, const QString& oldName, const QString& newName);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit DuplicateWindow(QWidget* window);
  void Fill();
  void FillIfDue();
  void DuplicateButton_Pressed();

  // Answered or closed: the window's next Duplicate opens a new sheet, even before this one is deleted.
  bool mClosed = false;
  // Asked for since it was last filled.
  bool mFillDue = false;
};
