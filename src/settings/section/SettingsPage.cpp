#include "SettingsPage.h"


#include "DialogPresenter.h"
#include "LivePreview.h"
#include "controller/Vestro.h"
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

}  // namespace SettingsPage
