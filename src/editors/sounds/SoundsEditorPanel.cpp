#include "SoundsEditorPanel.h"

#include "ListWords.h"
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
                       {ListWords::Empty(QStringLiteral("Sound Files"), QStringLiteral("Sound File"),
                                         QStringLiteral("drag sound files here")),
                        QStringLiteral(" item"), QStringLiteral(" items")},
                       parent) {
  // The sound files the controller plays come first; any other file can still be added.
  ObjectList()->nameFilter = QStringLiteral("Sound Files (*.wav *.mp3);;All Files (*)");
}
