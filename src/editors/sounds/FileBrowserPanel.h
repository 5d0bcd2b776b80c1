#pragma once
// A show's device folder as a file browser panel: the section's icon and title with its help,
// the folder's files (name, size, kind, date) in a list that does the listing, adding, dropping
// and deleting, the add, delete and Extras buttons below it and a caption with the selected
// file's device path. Listed afresh each time the section is opened; kept when it is hidden.
#include "ListWords.h"
#include "panels/VSEditorPanel.h"

class HelpRegionControl;
class ListControlFillerBar;
class QLabel;
class QMenu;
class SuperSpriteButton;
class VSFileBrowserListBox;

class FileBrowserPanel : public VSEditorPanel {
  Q_OBJECT
 public:
  VSFileBrowserListBox* ObjectList() const { return mObjectList; }
  ListControlFillerBar* ListCaption() const { return mListCaption; }
  SuperSpriteButton* NewButton() const { return mNewButton; }
  SuperSpriteButton* DeleteButton() const { return mDeleteButton; }
  SuperSpriteButton* SettingsButton() const { return mSettingsButton; }
  QLabel* TitleLabel() const { return mTitleLabel; }

  // Shows the list's caption (the selected file's path; with none, how many files the list holds,
  // nothing while it is listed) and enables Delete for a selected row.
  void UpdateListCaption(const QString& text);
  std::unique_ptr<QMenu> SettingsButton_BuildMenu();
  // Lists the folder again without emptying the list first.
  void RefreshList();

 protected:
  // title "Sound Files", help topic "sounds", icon "Nav_Resource_Sound", folder "audio/"; `words`
  // what the list and its caption say once a listing found nothing, and how they count its files.
  FileBrowserPanel(const QString& title, const QString& helpTopic, const QString& icon, const QString& folder,
                   const ListWords::Counted& words, QWidget* parent);

  void PanelDidBecomeActive() override;
  bool PanelWillBeSuspended() override { return true; }

 private:
  HelpRegionControl* mTitleHelpRegion = nullptr;
  QLabel* mTitleLabel = nullptr;
  VSFileBrowserListBox* mObjectList = nullptr;
  SuperSpriteButton* mNewButton = nullptr;
  SuperSpriteButton* mDeleteButton = nullptr;
  SuperSpriteButton* mSettingsButton = nullptr;
  ListControlFillerBar* mListCaption = nullptr;
  ListWords::Counted mWords;
  // A listing runs: the list is not known to be empty.
  bool mLoading = false;
};
