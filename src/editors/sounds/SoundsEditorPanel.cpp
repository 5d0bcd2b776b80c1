#include "SoundsEditorPanel.h"

#include "WebEditorPanel.h"
#include "editor/EditorPanelRegistry.h"

void SoundsEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kSounds),
                                [](const QVariant&) { return new SoundsEditorPanel(); });
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kWeb),
                                [](const QVariant&) { return new WebEditorPanel(); });
}

SoundsEditorPanel::SoundsEditorPanel(QWidget* parent)
    : FileBrowserPanel(QStringLiteral("Sound Files"), QStringLiteral("sounds"), QStringLiteral("Nav_Resource_Sound"),
                       QStringLiteral("audio/"),
                       QStringLiteral("No sound files.\nDrag sound files here, or press \"+\" to add one."), parent) {}
