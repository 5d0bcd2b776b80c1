#pragma once
// A settings section of the show editor window: "/show.cfg" loaded into one tree that the page on
// its right edits in place, chosen in the list of pages on its left. Apply stores the file (the
// page shown writes its values first) and has the controller reload it; Revert returns the page
// and the tree to the text last loaded or stored. Leaving a page or the section with changes
// stores them without asking. The page chosen last is kept in the window, so that the same page
// opens again.
#include <QPointer>

#include "panels/VSConfigEditorPanel.h"

class EditorPanelScrollContainer;
class ShowEditorWindow;
class SuperListBox;
class SuperPushButton;

class SettingsSectionPanel : public VSConfigEditorPanel {
  Q_OBJECT
 public:
  // Stores the file unless the page shown refuses its values.
  void ApplyChanges() override;
  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;

  // Opens the page of a row; a row without a page closes the page shown.
  void SelectRow(qint64 row);

  SuperPushButton* ApplyButton() const { return mApplyButton; }
  SuperPushButton* RevertButton() const { return mRevertButton; }
  SuperListBox* SettingListBox() const { return mList; }
  EditorPanelScrollContainer* ScrollView() const { return mScrollView; }
  // The page shown; none when none is.
  VSEditorPanel* currentPage() const { return mPanel; }

 protected:
  // `rows`: the list's rows in order, section headers starting with "-"; a row's text is its
  // name, kept in the window, whatever the row shows later.
  SettingsSectionPanel(const QString& title, const QString& help, const QString& icon, const QStringList& rows,
                       QWidget* parent);

  // A new page for a row, none for a row without one; `allowScrolling` true keeps the page's own
  // height under a scroll bar, false stretches it to the view.
  virtual VSEditorPanel* GetPanelForRow(qint64 row, bool& allowScrolling) = 0;
  // Where the window keeps the name of the page chosen last; none outside a show editor window.
  virtual QString* LastPanelName() = 0;
  // After the rows are built, and on every reload of the tree.
  virtual void UpdateRows() {}
  // The section became active (true) or inactive (false).
  virtual void SectionActivated(bool) {}
  // The page of the row was opened from the name the window kept.
  virtual void PageRestored() {}

  ShowEditorWindow* window() const;
  const QStringList& rowNames() const { return mRowNames; }

  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  void TouchedChanged(bool touched) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // False when the page shown refused its values.
  bool ApplyPage();
  void BuildSourceList();
  void SettingListBox_UserChanged();
  void RevertButton_Pressed();
  void AdjustLayout();

  const QStringList mRowNames;
  QPointer<VSEditorPanel> mPanel;
  bool mAllowPanelScrolling = false;
  qint64 mLastRow = -1;

  SuperListBox* mList = nullptr;
  EditorPanelScrollContainer* mScrollView = nullptr;
  SuperPushButton* mApplyButton = nullptr;
  SuperPushButton* mRevertButton = nullptr;
};
