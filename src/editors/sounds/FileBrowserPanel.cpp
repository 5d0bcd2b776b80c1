#include "FileBrowserPanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>

#include "ListControlFillerBar.h"
#include "ListWords.h"
#include "ResourcePictures.h"
#include "base/BackdropCanvas.h"
#include "base/SuperSpriteButton.h"
#include "help/HelpRegionControl.h"
#include "lists/VSFileBrowserListBox.h"

namespace {
SuperSpriteButton* ListButton(const QString& sprite, const QString& tip, QWidget* parent) {
  auto* button = new SuperSpriteButton(parent);
  button->setSprite(ResourcePictures::Picture(sprite));
  button->setDarkSprite(ResourcePictures::Picture(sprite + QStringLiteral("_Dark")));
  button->setToolTip(tip);
  button->setFixedSize(26, 21);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}
}  // namespace

FileBrowserPanel::FileBrowserPanel(const QString& title, const QString& helpTopic, const QString& icon,
                                   const QString& folder, const ListWords::Counted& words, QWidget* parent)
    : VSEditorPanel(parent), mWords(words) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(8);

  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(8);
  auto* iconCanvas = new BackdropCanvas(this);
  iconCanvas->setBackdrop(ResourcePictures::Picture(icon));
  iconCanvas->setMinimumSize(16, 16);
  iconCanvas->setMaximumSize(16, 16);
  titleRow->addWidget(iconCanvas);
  mTitleLabel = new QLabel(title, this);
  QFont bold = mTitleLabel->font();
  bold.setBold(true);
  mTitleLabel->setFont(bold);
  titleRow->addWidget(mTitleLabel);
  mTitleHelpRegion = new HelpRegionControl(this);
  mTitleHelpRegion->helpIcon = true;
  mTitleHelpRegion->setUri(helpTopic);
  mTitleHelpRegion->setMinimumSize(20, 20);
  mTitleHelpRegion->setMaximumSize(20, 20);
  titleRow->addWidget(mTitleHelpRegion);
  titleRow->addStretch(1);
  layout->addLayout(titleRow);

  mObjectList = new VSFileBrowserListBox(this);
  mObjectList->path = folder;
  mObjectList->setHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Kind"), QStringLiteral("Date")});
  mObjectList->setHeaderHidden(false);
  mObjectList->header()->setSectionsMovable(false);
  mObjectList->header()->setSectionResizeMode(QHeaderView::Fixed);
  mObjectList->SetColumnWidths(QStringLiteral("34%,14%,22%,30%"));
  mObjectList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mObjectList->setSelectionMode(QAbstractItemView::SingleSelection);
  mObjectList->setAccessibleName(title);
  connect(mObjectList, &VSFileBrowserListBox::ListCaptionUpdated, this, &FileBrowserPanel::UpdateListCaption);
  // An empty folder says what to do, once its listing has ended (not while it runs).
  connect(mObjectList, &VSFileBrowserListBox::Loading, this, [this](bool loading) {
    mLoading = loading;
    mObjectList->setEmptyText(loading ? QString() : mWords.none);
    UpdateListCaption(QString());
  });

  // The list with its button row under it, touching as one control.
  auto* listBlock = new QVBoxLayout();
  listBlock->setSpacing(0);
  listBlock->addWidget(mObjectList, 1);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(0);
  mNewButton = ListButton(QStringLiteral("List_Add_Sprite"), QStringLiteral("Add a File"), this);
  connect(mNewButton, &SuperSpriteButton::Action, mObjectList, &VSFileBrowserListBox::DoNew);
  mDeleteButton = ListButton(QStringLiteral("List_Remove_Sprite"), QStringLiteral("Delete"), this);
  mDeleteButton->setEnabled(false);
  connect(mDeleteButton, &SuperSpriteButton::Action, mObjectList, &VSFileBrowserListBox::DoDelete);
  mSettingsButton = ListButton(QStringLiteral("List_Settings_Sprite"), QStringLiteral("Extras"), this);
  mSettingsButton->BuildMenu = [this] { return SettingsButton_BuildMenu(); };
  connect(mSettingsButton, &SuperSpriteButton::MenuAction, this, [this](QAction* item) {
    if (item->data().toString() == QLatin1String("REFRESH")) RefreshList();
  });
  mListCaption = new ListControlFillerBar(this);
  mListCaption->setMinimumHeight(21);
  mListCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  buttons->addWidget(mNewButton);
  buttons->addWidget(mDeleteButton);
  buttons->addWidget(mSettingsButton);
  buttons->addWidget(mListCaption, 1);
  listBlock->addLayout(buttons);
  layout->addLayout(listBlock, 1);
  resize(620, 500);
}

void FileBrowserPanel::PanelDidBecomeActive() {
  mObjectList->setEditorWindow(editorWindow());
  mObjectList->setVestro(vestro());
  mObjectList->DeleteAllRows();
  mObjectList->RefreshListing(mObjectList->path);
  UpdateListCaption(QString());
}

void FileBrowserPanel::UpdateListCaption(const QString& text) {
  mListCaption->SetText(!text.isEmpty() ? text
                        : mLoading      ? QString()
                                        : ListWords::Caption(mObjectList->RowCount(), mWords));
  mDeleteButton->setEnabled(mObjectList->selectedRow() >= 0);
}

std::unique_ptr<QMenu> FileBrowserPanel::SettingsButton_BuildMenu() {
  auto menu = std::make_unique<QMenu>(QStringLiteral("Extras"));
  menu->addAction(QStringLiteral("Refresh"))->setData(QStringLiteral("REFRESH"));
  return menu;
}

void FileBrowserPanel::RefreshList() { mObjectList->RefreshListing(mObjectList->path); }
