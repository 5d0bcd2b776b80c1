// The registry of open show editor windows.
#include <QWidget>

#include "App.h"
#include "controller/Vestro.h"

QWidget* App::EditorWindowForShow(Vestro* vestro, const QString& showPath, const QString& newShowPath) {
  if (!vestro) return nullptr;
  for (EditorWindowEntry& entry : mEditorWindowList) {
    if (entry.serialNumber.compare(vestro->serialNumber, Qt::CaseInsensitive) != 0 ||
        entry.showPath.compare(showPath, Qt::CaseInsensitive) != 0)
      continue;
    if (!newShowPath.isEmpty()) entry.showPath = newShowPath;
    return entry.editorWindow;
  }
  return nullptr;
}

void App::HandleEditorWindowClosed(QWidget* window) {
  for (qsizetype i = mEditorWindowList.size() - 1; i >= 0; --i) {
    if (mEditorWindowList.at(i).editorWindow == window) mEditorWindowList.removeAt(i);
  }
}
