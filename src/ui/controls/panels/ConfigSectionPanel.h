#pragma once
// A section of the show editor window over one configuration file: a list of pages on its left,
// the page chosen in it on its right inside a scrolling view, and Revert and Apply below. The
// page edits the section's tree in place; Apply stores the file (the page shown writes its values
// first), Revert returns the page and the tree to the text last loaded or stored, and leaving the
// section with changes stores them without asking. Until a page is chosen the room says to choose
// one. Subclasses fill the list and make the pages.
#include <QPointer>

#include "panels/VSConfigEditorPanel.h"

class EditorPanelScrollContainer;
class SuperListBox;
class SuperPushButton;

class ConfigSectionPanel : public VSConfigEditorPanel {
  Q_OBJECT
 public:
  void ApplyChanges() override;
  // Stores the file unless the page shown refuses its values (it has told the user why).
  bool StorePendingEdits() override;
  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;

  SuperPushButton* ApplyButton() const { return mApplyButton; }
  SuperPushButton* RevertButton() const { return mRevertButton; }
  EditorPanelScrollContainer* ScrollView() const { return mScrollView; }
  // The page shown; none when none is.
  VSEditorPanel* currentPage() const { return mPanel; }

 protected:
  // The title row shows the shipped picture `icon` and `title` with its help topic `help`; the
  // list is named `listName`, as wide as its pages' names need and at most `listWidth`.
  ConfigSectionPanel(const QString& title, const QString& help, const QString& icon, const QString& listName,
                     int listWidth, QWidget* parent);

  SuperListBox* sectionList() const { return mList; }
  // Shows `page` with `data` (none closes the page shown). A page that scrolls keeps the height
  // its layout needs under the view's bar; one that does not is stretched to the view.
  void ShowPage(VSEditorPanel* page, const QVariant& data, bool scrolls);
  // Stores the file unless the page shown refuses its values; false when it refused.
  bool ApplyPage();

  // Fills the list from the tree: after every load of it.
  virtual void BuildSourceList() = 0;
  // Whether the page shown takes its values; a page that refuses has told the user why.
  virtual bool PageCanApply() { return true; }
  // The section became active (true) or inactive (false).
  virtual void SectionActivated(bool) {}

  bool PageTookCopiedFields() override;
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  void TouchedChanged(bool touched) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 protected:
  // Sizes the list of pages to its rows' words; a section whose rows draw more than their text
  // measures them its own way. Called again when the rows or the font change.
  virtual void FitListToRows();

 private:
  static constexpr int kLeastListWidth = 120;
  void RevertButton_Pressed();
  void AdjustLayout();

  QPointer<VSEditorPanel> mPanel;
  bool mPanelScrolls = true;

  SuperListBox* mList = nullptr;
  int mListWidth = 0;
  EditorPanelScrollContainer* mScrollView = nullptr;
  SuperPushButton* mApplyButton = nullptr;
  SuperPushButton* mRevertButton = nullptr;
};
