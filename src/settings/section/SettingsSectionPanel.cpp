#include "SettingsSectionPanel.h"

#include "ChoosePagePanel.h"
#include "SettingsPage.h"
#include "base/SuperListBox.h"
#include "editor/ShowEditorWindow.h"

SettingsSectionPanel::SettingsSectionPanel(const QString& title, const QString& help, const QString& icon,
                                           const QStringList& rows, QWidget* parent)
    : ConfigSectionPanel(title, help, icon, QStringLiteral("SettingListBox"), 200, parent), mRowNames(rows) {
  path = QStringLiteral("/show.cfg");
  resize(620, 500);
  connect(sectionList(), &SuperListBox::UserChanged, this, &SettingsSectionPanel::SettingListBox_UserChanged);
}

ShowEditorWindow* SettingsSectionPanel::window() const { return dynamic_cast<ShowEditorWindow*>(editorWindow()); }

void SettingsSectionPanel::BuildSourceList() {
  if (!config) return;
  SuperListBox* list = sectionList();
  if (list->RowCount() > 0) {
    UpdateRows();
    return;
  }
  for (const QString& row : mRowNames) list->AddRow({row});
  UpdateRows();
  const QString* name = LastPanelName();
  const qint64 row = name ? mRowNames.indexOf(*name) : -1;
  if (row < 0) {
    SelectRow(-1);
    return;
  }
  list->setSelectedRow(row);
  mLastRow = row;
  SelectRow(row);
  PageRestored();
}

void SettingsSectionPanel::SelectRow(qint64 row) {
  bool allowScrolling = false;
  VSEditorPanel* panel = GetPanelForRow(row, allowScrolling);
  if (!panel) {
    // Without a page the room says what to do.
    panel = new ChoosePagePanel();
    allowScrolling = false;
  }
  ShowPage(panel, QVariant(), allowScrolling);
}

void SettingsSectionPanel::SettingListBox_UserChanged() {
  const qint64 row = sectionList()->selectedRow();
  if (row == mLastRow) return;
  mLastRow = row;
  // The page being left is stored before the next one opens; one whose values are refused
  // stays open.
  if (touched() && !ApplyPage()) {
    mLastRow = mRowNames.indexOf(LastPanelName() ? *LastPanelName() : QString());
    if (mLastRow >= 0) sectionList()->setSelectedRow(mLastRow);
    return;
  }
  if (QString* name = LastPanelName()) *name = row >= 0 && row < mRowNames.size() ? mRowNames.at(row) : QString();
  SelectRow(row);
}

void SettingsSectionPanel::ApplyChanges() {
  if (config && touched()) ApplyPage();
}

bool SettingsSectionPanel::PageCanApply() {
  auto* check = dynamic_cast<SettingsPageCheck*>(currentPage());
  return !check || check->CanApply();
}
