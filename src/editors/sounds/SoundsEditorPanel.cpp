#include "SoundsEditorPanel.h"

#include "WebEditorPanel.h"
#include "editor/EditorPanelRegistry.h"
#include "lists/VSFileBrowserListBox.h"

void SoundsEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kSounds),
                                [](const QVariant&) { return new SoundsEditorPanel(); });
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kWeb),
                                [](const QVariant&) { return new WebEditorPanel(); });
}

SoundsEditorPanel::SoundsEditorPanel(QWidget* parent)
    : FileBrowserPanel(QStringLiteral("Sound Files"), QStringLiteral("sounds"), QStringLiteral("Nav_Resource_Sound"),
                       QStringLiteral("audio/"),
                       QStringLiteral("No sound files.\nDrag sound files here, or press \"+\" to add one."), parent) {
  // The sound files the controller plays come first; any other file can still be added.
  ObjectList()->nameFilter = QStringLiteral("Sound Files (*.wav *.mp3);;All Files (*)");
}
