#include "TriggerEditorPanel.h"

#include <QAction>

#include "RecordHeaderPanel.h"
#include "ScrollContainer.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

TriggerEditorPanel::TriggerEditorPanel(Kind kind, const QString& fileNewText, QWidget* parent)
    : ListEditorPanel(std::move(kind), parent) {
  MenuDispatcher::SetMenuBarSelected(this, [fileNewText] {
    if (QAction* item = MainMenuBar::FileNew()) {
      item->setEnabled(true);
      item->setText(fileNewText);
    }
  });
}

TriggerEditorPanel::~TriggerEditorPanel() = default;

void TriggerEditorPanel::CreateEditors() {
  mProperties = MakeProperties();
  connect(mProperties, &RecordHeaderPanel::DataChanged, this,
          [this](const std::shared_ptr<Resource>& record, bool refresh) { DataChangedHandler(record, refresh); });
  connect(mProperties, &RecordHeaderPanel::RequestApply, this, [this] {
    if (touched()) DoApply(SelectedRow());
  });
  ScrollView()->EmbedPanel(mProperties, 0, 0, true);
}

void TriggerEditorPanel::ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) {
  if (mProperties) mProperties->CopyToFields(record, refresh);
}

void TriggerEditorPanel::ClearEditors() {
  if (mProperties) mProperties->ClearFields();
}

SuperTextField* TriggerEditorPanel::NameField() const { return mProperties ? mProperties->NameField() : nullptr; }

RecordNumberField* TriggerEditorPanel::NumberField() const { return mProperties ? mProperties->NumberField() : nullptr; }

bool TriggerEditorPanel::SummaryMarked(const Resource& record) const { return IsDisabled(record); }
