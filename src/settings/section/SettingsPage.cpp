#include "SettingsPage.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include "DialogPresenter.h"
#include "LivePreview.h"
#include "controller/Vestro.h"
#include "help/HelpRegionControl.h"
#include "panels/VSConfigEditorPanel.h"

namespace SettingsPage {
void Refuse(const QString& message) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  DialogPresenter::Ask(dialog);
}

ShowConfig* Tree(const VSEditorPanel& page) {
  auto* container = dynamic_cast<VSConfigEditorPanel*>(page.parentPanel);
  return container ? container->config.get() : nullptr;
}

void SetContainerTouched(const VSEditorPanel& page, bool touched) {
  if (page.parentPanel) page.parentPanel->setTouched(touched);
}

LivePreview* Preview(const VSEditorPanel& page) { return page.vestro() ? &LivePreview::For(*page.vestro()) : nullptr; }

void AddTitle(QBoxLayout* layout, QWidget* owner, const QString& title, const QString& help) {
  auto* cell = new QGridLayout();
  auto* label = new QLabel(title, owner);
  label->setObjectName(QStringLiteral("TitleLabel"));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setMinimumHeight(20);
  cell->addWidget(label, 0, 0);
  if (!help.isEmpty()) {
    auto* region = new HelpRegionControl(owner);
    region->helpIcon = true;
    region->setUri(help);
    // Room for the help icon the region draws after the title.
    region->setMinimumWidth(label->sizeHint().width() + 24);
    cell->addWidget(region, 0, 0);
  }
  auto* row = new QHBoxLayout();
  row->addLayout(cell);
  row->addStretch(1);
  layout->addLayout(row);
}
}  // namespace SettingsPage
