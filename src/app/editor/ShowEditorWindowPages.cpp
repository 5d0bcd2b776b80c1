// What the pages take of the show editor window beyond its queue (the page-facing part of
// EditorWindow): the section list's choice, a zone's settings to open, the console's focus.
#include <utility>

#include "editor/ConsoleView.h"
#include "editor/ShowEditorWindow.h"
#include "sourcelist/SourceList.h"

QString ShowEditorWindow::SelectedCueStack() const {
  if (!IsCueStackSelected()) return QString();
  const SourceListItemPtr item = mSourceList->SelectedItem();
  return item ? item->Name : QString();
}

void ShowEditorWindow::OpenZoneSettings(const QString& zoneName) {
  mZoneSettingsWanted = true;
  SelectItemByName(zoneName, QStringLiteral("Presets"));
}

bool ShowEditorWindow::TakeZoneSettings() { return std::exchange(mZoneSettingsWanted, false); }

void ShowEditorWindow::ConsoleReleaseFocus() {
  ConsoleView* console = mConsole;
  if (console && console->isVisible() && console->container()) console->container()->setFocusField(-1);
}
