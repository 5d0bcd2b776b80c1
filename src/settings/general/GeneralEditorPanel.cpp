#include "GeneralEditorPanel.h"

#include <QHash>

#include "ConsoleSettingsPanel.h"
#include "LocationEditorPanel.h"
#include "StationEditorPanel.h"
#include "TimecodeSettingsPanel.h"
#include "WebSettingsPanel.h"
#include "editor/EditorPanelRegistry.h"
#include "EditorWindow.h"

void GeneralEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kGeneral),
                                [](const QVariant&) -> VSEditorPanel* { return new GeneralEditorPanel(); });
}

GeneralEditorPanel::GeneralEditorPanel(QWidget* parent)
    : SettingsSectionPanel(QStringLiteral("General Settings"), QStringLiteral("general"),
                           QStringLiteral("Nav_Setting_General"),
                           {QStringLiteral("Talvic"), QStringLiteral("Indicators"), QStringLiteral("JavaScript"),
                            QStringLiteral("Location"), QStringLiteral("Timecode"), QStringLiteral("Web")},
                           parent) {}

QString GeneralEditorPanel::RowPicture(const QString& rowName) const {
  // JavaScript has no picture of its own: it shows the console's.
  static const QHash<QString, QString> pictures = {
      {QStringLiteral("Talvic"), QStringLiteral("Nav_Setting_Talvic")},
      {QStringLiteral("Indicators"), QStringLiteral("Nav_Setting_Indicator")},
      {QStringLiteral("JavaScript"), QStringLiteral("Nav_Setting_Telnet")},
      {QStringLiteral("Location"), QStringLiteral("Nav_Setting_Location")},
      {QStringLiteral("Timecode"), QStringLiteral("Nav_Setting_Timecode")},
      {QStringLiteral("Web"), QStringLiteral("Nav_Setting_Web")},
  };
  return pictures.value(rowName);
}

QString* GeneralEditorPanel::LastPanelName() {
  EditorWindow::LastPages* pages = editorWindow() ? editorWindow()->lastPages() : nullptr;
  return pages ? &pages->general : nullptr;
}

VSEditorPanel* GeneralEditorPanel::GetPanelForRow(qint64 row, bool& allowScrolling) {
  allowScrolling = true;
  switch (row) {
    case kWebRow:
      return new WebSettingsPanel();
    case kTimecodeRow:
      return new TimecodeSettingsPanel();
    case kLocationRow:
      return new LocationEditorPanel();
    case kTalvicRow:
      return new ConsoleSettingsPanel(ConsoleSettingsPanel::kTalvic);
    case kJavaScriptRow:
      return new ConsoleSettingsPanel(ConsoleSettingsPanel::kJavaScript);
    case kIndicatorsRow:
      return new StationEditorPanel();
    default:
      return nullptr;
  }
}
