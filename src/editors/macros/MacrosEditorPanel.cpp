#include "MacrosEditorPanel.h"

#include <QAction>

#include "ListWords.h"
#include "MacroPropertiesPanel.h"
#include "ScrollContainer.h"
#include "TextResources.h"
#include "base/SystemBeep.h"
#include "base/VestroUIHelpers.h"
#include "controller/Vestro.h"
#include "editor/EditorPanelRegistry.h"
#include "EditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

namespace {
ListEditorPanel::Kind MacrosKind() {
  ListEditorPanel::Kind kind;
  kind.title = QStringLiteral("Macros");
  kind.helpTopic = QStringLiteral("macros");
  kind.icon = QStringLiteral("Nav_Resource_Macro");
  kind.folder = QStringLiteral("macros/");
  kind.extension = QStringLiteral("macro");
  kind.className = QStringLiteral("MacroResource");
  kind.resourceName = QStringLiteral("Macro");
  kind.columnWidths = QStringLiteral("30,72,25%");
  kind.detailsHeader = QStringLiteral("Script");
  kind.splitterKey = QStringLiteral("SplitterPositionMacro");
  kind.caption = {ListWords::Empty(QStringLiteral("Macros"), QStringLiteral("Macro")), QStringLiteral(" macro"),
                  QStringLiteral(" macros")};
  kind.reloadLine = QStringLiteral("LOAD MACROS");
  kind.reloadAfterDelete = true;
  kind.liveCodes = {ListEditorPanel::Code("STAT")};
  return kind;
}

const MacroResource* AsMacro(const Resource& record) { return dynamic_cast<const MacroResource*>(&record); }
}  // namespace

void MacrosEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kMacros),
                                [](const QVariant&) { return new MacrosEditorPanel(); });
}

MacrosEditorPanel::MacrosEditorPanel(QWidget* parent) : ListEditorPanel(MacrosKind(), parent) {
  MenuDispatcher::SetMenuBarSelected(this, [] {
    if (QAction* item = MainMenuBar::FileNew()) {
      item->setEnabled(true);
      item->setText(QStringLiteral("New Macro…"));
    }
  });
}

MacrosEditorPanel::~MacrosEditorPanel() = default;

std::shared_ptr<Resource> MacrosEditorPanel::MakeRecord(qint64 id) const { return std::make_shared<MacroResource>(id); }

std::shared_ptr<Resource> MacrosEditorPanel::NewRecord(qint64 id, bool example) const {
  auto macro = std::make_shared<MacroResource>(id);
  macro->enabled = true;
  if (example) {
    macro->name = QStringLiteral("Example Macro");
    macro->note = QStringLiteral("This example Macro will play Cue 1 in Playback 1 and clear Playback 2.");
    macro->action = QStringLiteral("Playback 1 Cue 1 Go\nPlayback 2 Clear");
    macro->showInMenu = 1;
  } else {
    macro->name = QStringLiteral("Untitled Macro");
  }
  return macro;
}

QString MacrosEditorPanel::RecordName(qint64 id) const { return QStringLiteral("Macro ") + QString::number(id); }

QString MacrosEditorPanel::NameOf(const Resource& record) const {
  const MacroResource* macro = AsMacro(record);
  return macro ? macro->name : QString();
}

void MacrosEditorPanel::CreateEditors() {
  mProperties = new MacroPropertiesPanel();
  connect(mProperties, &RecordHeaderPanel::DataChanged, this,
          [this](const std::shared_ptr<Resource>& record, bool refresh) { DataChangedHandler(record, refresh); });
  connect(mProperties, &RecordHeaderPanel::RequestApply, this, [this] {
    if (touched()) DoApply(SelectedRow());
  });
  mProperties->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  ScrollView()->EmbedPanel(mProperties, 0, 0, true);
}

void MacrosEditorPanel::ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) {
  if (mProperties) mProperties->CopyToFields(std::dynamic_pointer_cast<MacroResource>(record), refresh);
}

void MacrosEditorPanel::ClearEditors() {
  if (mProperties) mProperties->ClearFields();
}

SuperTextField* MacrosEditorPanel::NameField() const { return mProperties ? mProperties->NameField() : nullptr; }

RecordNumberField* MacrosEditorPanel::NumberField() const { return mProperties ? mProperties->NumberField() : nullptr; }

SummaryText MacrosEditorPanel::Summary(const Resource& record) const {
  const MacroResource* macro = AsMacro(record);
  if (!macro) return {};
  return {{SummaryPiece::Plain, VestroUIHelpers::MakeSingleLineTalvic(macro->action)}};
}

// A disabled macro's script starts with a red bullet.
bool MacrosEditorPanel::SummaryMarked(const Resource& record) const {
  const MacroResource* macro = AsMacro(record);
  return macro && !macro->enabled;
}

// Every status record tells whether the show is the controller's active one, and with it whether
// a macro can be run from the list.
void MacrosEditorPanel::LiveMessage(quint32) {
  ShowLiveColumn(editorWindow() && editorWindow()->isActive());
}

void MacrosEditorPanel::LiveAction(qint64 row) { DoExecuteMacroInRow(row); }

void MacrosEditorPanel::DoExecuteMacroInRow(qint64 row) {
  const VSResourceListRowDataPtr rd = ObjectList()->rowData(row);
  if (!rd) {
    SystemBeep::Beep();
    return;
  }
  // Sent only while the show is the controller's active show; TestTalvic beeps otherwise.
  if (Vestro* device = vestro()) device->TestTalvic(QStringLiteral("M") + QString::number(rd->resID()));
}
