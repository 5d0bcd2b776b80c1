#include "SettingsSectionPanel.h"
#include "panels/PanelTitle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "DebugExtensions.h"
#include "ResourcePictures.h"
#include "SettingsPage.h"
#include "base/BackdropCanvas.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "editor/ShowEditorWindow.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/EditorPanelScrollContainer.h"

SettingsSectionPanel::SettingsSectionPanel(const QString& title, const QString& help, const QString& icon,
                                           const QStringList& rows, QWidget* parent)
    : VSConfigEditorPanel(parent), mRowNames(rows) {
  path = QStringLiteral("/show.cfg");
  resize(620, 500);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 8, 12, 12);
  outer->setSpacing(10);
  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(8);
  auto* iconCanvas = new BackdropCanvas(this);
  iconCanvas->setObjectName(QStringLiteral("IconCanvas"));
  iconCanvas->setBackdrop(ResourcePictures::Picture(icon));
  iconCanvas->setFixedSize(16, 16);
  titleRow->addWidget(iconCanvas);
  auto* titleColumn = new QVBoxLayout();
  titleColumn->setContentsMargins(0, 0, 0, 0);
  PanelTitle::Add(titleColumn, this, title, help);
  titleRow->addLayout(titleColumn, 1);
  outer->addLayout(titleRow);

  auto* body = new QHBoxLayout();
  body->setSpacing(12);
  mList = new SuperListBox(this);
  mList->setObjectName(QStringLiteral("SettingListBox"));
  mList->setColumnCount(1);
  mList->setHeaderHidden(true);
  mList->SetDefaultRowHeight(20);
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mList->setTextElideMode(Qt::ElideRight);
  mList->setMinimumWidth(120);
  mList->setMaximumWidth(200);
  mList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  connect(mList, &SuperListBox::UserChanged, this, &SettingsSectionPanel::SettingListBox_UserChanged);
  body->addWidget(mList, 2);
  mScrollView = new EditorPanelScrollContainer(this);
  mScrollView->setObjectName(QStringLiteral("ScrollView"));
  mScrollView->setBorderVisible(false);
  mScrollView->setScrollBarVisible(false);
  mScrollView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  body->addWidget(mScrollView, 5);
  outer->addLayout(body, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  mRevertButton = new SuperPushButton(QStringLiteral("Revert"), this);
  mRevertButton->setEnabled(false);
  mRevertButton->setAutoDefault(false);
  mRevertButton->setMinimumWidth(80);
  connect(mRevertButton, &QPushButton::clicked, this, &SettingsSectionPanel::RevertButton_Pressed);
  buttons->addWidget(mRevertButton);
  mApplyButton = new SuperPushButton(QStringLiteral("Apply"), this);
  mApplyButton->setEnabled(false);
  mApplyButton->setDefault(true);
  mApplyButton->setMinimumWidth(80);
  connect(mApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
  buttons->addWidget(mApplyButton);
  outer->addLayout(buttons);

  setTabOrder(mList, mScrollView);
  setTabOrder(mScrollView, mRevertButton);
  setTabOrder(mRevertButton, mApplyButton);
}

ShowEditorWindow* SettingsSectionPanel::window() const { return dynamic_cast<ShowEditorWindow*>(editorWindow()); }

void SettingsSectionPanel::PanelDidBecomeActive() {
  SectionActivated(true);
  mScrollView->vestro = vestro();
  mScrollView->editorWindow = editorWindow();
  mScrollView->parentPanel = this;
  mScrollView->NotifyPanelDidBecomeActive();
}

void SettingsSectionPanel::PanelWillBecomeInactive() {
  // Leaving the section stores its edits without asking.
  if (touched()) ApplyChanges();
  mScrollView->NotifyPanelWillBecomeInactive();
  SectionActivated(false);
}

void SettingsSectionPanel::TouchedChanged(bool touched) {
  mApplyButton->setEnabled(touched);
  mRevertButton->setEnabled(touched);
}

void SettingsSectionPanel::resizeEvent(QResizeEvent* event) {
  VSConfigEditorPanel::resizeEvent(event);
  AdjustLayout();
}

void SettingsSectionPanel::BuildSourceList() {
  if (!config) return;
  if (mList->RowCount() > 0) {
    UpdateRows();
    return;
  }
  for (const QString& row : mRowNames) mList->AddRow({row});
  UpdateRows();
  const QString* name = LastPanelName();
  if (!name || name->isEmpty()) return;
  const qint64 row = mRowNames.indexOf(*name);
  if (row < 0) return;
  mList->setSelectedRow(row);
  mLastRow = row;
  SelectRow(row);
  PageRestored();
}

void SettingsSectionPanel::SelectRow(qint64 row) {
  VSEditorPanel* panel = GetPanelForRow(row, mAllowPanelScrolling);
  if (panel) panel->resize(panel->width(), std::max(panel->height(), panel->minimumSizeHint().height()));
  mScrollView->ShowPanel(panel, QVariant(), 0, 0);
  mPanel = panel;
  AdjustLayout();
}

void SettingsSectionPanel::AdjustLayout() {
  if (!mPanel) return;
  // A scrolling page is the view's to fit: its width is the view's canvas beside the bar, and the
  // view asks the section's layout for the width the page needs at least.
  if (mAllowPanelScrolling) return;
  const int height = std::max(200, mScrollView->height() - 16);
  mPanel->resize(mPanel->width(), height);
  mScrollView->setContentHeight(height);
}

void SettingsSectionPanel::SettingListBox_UserChanged() {
  const qint64 row = mList->selectedRow();
  if (row == mLastRow) return;
  mLastRow = row;
  // The page being left is stored before the next one opens; one whose values are refused
  // stays open.
  if (touched() && !ApplyPage()) {
    mLastRow = mRowNames.indexOf(LastPanelName() ? *LastPanelName() : QString());
    if (mLastRow >= 0) mList->setSelectedRow(mLastRow);
    return;
  }
  if (QString* name = LastPanelName()) *name = row >= 0 && row < mRowNames.size() ? mRowNames.at(row) : QString();
  SelectRow(row);
}

void SettingsSectionPanel::ApplyChanges() { ApplyPage(); }

bool SettingsSectionPanel::ApplyPage() {
  if (!config || !touched()) return true;
  if (auto* check = dynamic_cast<SettingsPageCheck*>(mPanel.data()); check && !check->CanApply()) return false;
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(mPanel.data())) delegate->DoApply();
  VSConfigEditorPanel::ApplyChanges();
  return true;
}

void SettingsSectionPanel::RevertButton_Pressed() {
  if (!config) return;
  if (auto* delegate = dynamic_cast<ApplyRevertDelegate*>(mPanel.data())) delegate->DoRevert();
  RevertConfig();
}

void SettingsSectionPanel::CopyToFields(const QVariant& data, bool flag) {
  mScrollView->NotifyCopyToFields(data, flag);
  BuildSourceList();
}

void SettingsSectionPanel::CopyFromFields(const QVariant&) {
  DebugExtensions::Assert(config != nullptr, QStringLiteral("Can't CopyFromFields with a nil config"));
  mScrollView->NotifyCopyFromFields(QVariant());
}
