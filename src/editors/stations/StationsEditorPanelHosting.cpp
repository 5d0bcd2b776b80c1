// The property panel of the chosen row (or the layout editor), and the edits they report.
#include <QGuiApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <optional>
#include <utility>

#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "OutputPropertiesPanel.h"
#include "PagePropertiesPanel.h"
#include "PageResource.h"
#include "PortPropertiesPanel.h"
#include "ScrollContainer.h"
#include "StationChange.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationStyles.h"
#include "StationsEditorPanel.h"
#include "TextResources.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerResource.h"
#include "WebLibViewer.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "lists/VSPageMenu.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSStationMenu.h"

namespace {
const QString kHostingLayoutRow = QStringLiteral("Layout");

void HostingClose(QWidget* panel) {
  panel->hide();
  panel->deleteLater();
  // Its connections end with it; none of its late signals may reach the editor.
  panel->disconnect();
}
}  // namespace

void StationsEditorPanel::CopyToFields(const QVariant& value, bool refreshOnly) {
  if (value.typeId() == QMetaType::QString) {
    if (value.toString() == kHostingLayoutRow) ShowLayoutEditor();
    return;
  }
  if (const auto record = value.value<std::shared_ptr<Resource>>()) CopyRecordToFields(record, refreshOnly);
}

void StationsEditorPanel::ShowLayoutEditor() {
  ClosePanelsExcept(Keep::Layout);
  if (mLayoutEditor->Visible()) return;
  mLayoutEditor->setNextButtonID(HighestButtonID() + 1);
  if (!layoutEditorInitialized) {
    connect(mLayoutEditor, &LayoutEditorPanel::Touched, this, [this](LayoutEditorPanel*, bool value) { setTouched(value); });
    connect(mLayoutEditor, &LayoutEditorPanel::AddButtonResource, this, [this](LayoutEditorPanel*, qint64 button) {
      if (!mIsVariableButtonStation()) {
        DebugExtensions::Log(QStringLiteral("Trying to add button to fixed button station"));
        return;
      }
      auto definition = std::make_shared<TriggerResource>(button);
      definition->resType = TriggerResource::kButton;
      definition->directory = mPagePath();
      const std::shared_ptr<StationChange> change = NewChange();
      change->AddStoreResource(definition);
      change->AddCallback([this] { EnumerateButtonResources(); });
      change->AddReloadStations();
      StartChange(change);
    });
    connect(mLayoutEditor, &LayoutEditorPanel::DeleteButtonResource, this, [this](LayoutEditorPanel*, qint64 button) {
      if (!mIsVariableButtonStation()) {
        DebugExtensions::Log(QStringLiteral("Trying to delete button from fixed button station"));
        return;
      }
      const std::shared_ptr<StationChange> change = NewChange();
      change->AddDelete(mPagePath() + QString::number(button) + QStringLiteral(".button"));
      change->AddCallback([this] { EnumerateButtonResources(); });
      change->AddReloadStations();
      StartChange(change);
    });
    connect(mLayoutEditor, &LayoutEditorPanel::LinkToButton, this,
            [this](LayoutEditorPanel*, qint64 button) { SelectButtonWithID(button); });
    connect(mLayoutEditor, &LayoutEditorPanel::LayoutSaved, this, [this](LayoutEditorPanel*) { LayoutSavedHandler(); });
    connect(mLayoutEditor, &LayoutEditorPanel::LayoutNotSaved, this,
            [this](LayoutEditorPanel*) { LayoutNotSavedHandler(); });
    // The address is taken once: the page keeps the controller it was opened for.
    const EditorWindow* window = editorWindow();
    mLayoutAddress = vestro() && window && window->isActive() ? vestro()->ipAddress() : QString();
    layoutEditorInitialized = true;
  }
  mScrollView->hide();
  mLayoutEditor->setVisible(true);
  // The page is opened once, as soon as the layout editor has its viewer.
  if (WebLibViewer* view = mLayoutEditor->StationView(); view && !mLayoutPageLaunched) {
    mLayoutPageLaunched = true;
    view->Launch(mLayoutAddress, QStringLiteral("station"));
  }
  mRevertButton->setShortcut(QKeySequence());
  mLayoutEditor->ShowPage(mCurrentStationID(), mCurrentPageID());
}

void StationsEditorPanel::CopyRecordToFields(const std::shared_ptr<Resource>& record, bool refreshOnly) {
  mScrollView->setScrollBarVisible(true);
  // Escape reverts while a record is shown.
  mRevertButton->setShortcut(QKeySequence(Qt::Key_Escape));
  if (const auto station = std::dynamic_pointer_cast<StationResource>(record)) {
    ClosePanelsExcept(Keep::Station);
    if (!stationPanel) {
      stationPanel = new StationPropertiesPanel(vestro(), editorWindow());
      connect(stationPanel, &StationPropertiesPanel::DataChanged, this,
              [this](StationPropertiesPanel* sender, const std::shared_ptr<StationResource>& changed, bool refresh) {
                DataChangedHandler(sender, changed, refresh);
              });
      connect(stationPanel, &StationPropertiesPanel::AddPagesAction, this, &StationsEditorPanel::AddPagesHandler);
      connect(stationPanel, &StationPropertiesPanel::SetDefaultStationParams, this,
              [this](StationPropertiesPanel*, const std::shared_ptr<StationResource>& changed, bool custom) {
                // A stored station keeps its own viewport when it becomes "Custom".
                if (changed && !(custom && mNewResource < 0)) StationStyles::SetDefaultStationParams(*changed);
              });
      EmbedInArea(stationPanel);
    }
    stationPanel->stationID = station->resID;
    stationPanel->newResource = mNewResource >= 0;
    stationPanel->CopyToFields(station, refreshOnly);
  } else if (const auto page = std::dynamic_pointer_cast<PageResource>(record)) {
    ClosePanelsExcept(Keep::Page);
    if (!pagePanel) {
      const std::shared_ptr<StationResource> current = mCurrentStation();
      pagePanel = new PagePropertiesPanel(vestro(), editorWindow(), mPageMenu, current ? current->zone() : QString());
      connect(pagePanel, &PagePropertiesPanel::DataChanged, this,
              [this](PagePropertiesPanel* sender, const std::shared_ptr<PageResource>& changed, bool refresh) {
                DataChangedHandler(sender, changed, refresh);
              });
      // The page's rule tests go to the controller like the buttons'; the area follows its height.
      pagePanel->TestScript = [this](QObject*, const QString& script) { return vestro() && vestro()->TestTalvic(script); };
      connect(pagePanel, &PagePropertiesPanel::SizeChanged, this,
              [this](PagePropertiesPanel* sender) { mScrollView->setContentHeight(sender->height()); });
      EmbedInArea(pagePanel);
    }
    pagePanel->CopyToFields(page, refreshOnly);
  } else if (const auto trigger = std::dynamic_pointer_cast<TriggerResource>(record)) {
    ClosePanelsExcept(Keep::Trigger);
    if (!triggerPanel) {
      triggerPanel = new TriggerPropertiesPanel(vestro(), editorWindow(), InheritedZone());
      connect(triggerPanel, &TriggerPropertiesPanel::DataChanged, this,
              [this](TriggerPropertiesPanel* sender, const std::shared_ptr<TriggerResource>& changed, bool refresh) {
                DataChangedHandler(sender, changed, refresh);
              });
      connect(triggerPanel, &TriggerPropertiesPanel::SizeChanged, this, [this](TriggerPropertiesPanel*) {
        if (triggerPanel) mScrollView->setContentHeight(triggerPanel->height());
      });
      triggerPanel->TestScript = [this](QObject*, const QString& script) { return vestro() && vestro()->TestTalvic(script); };
      connect(triggerPanel, &TriggerPropertiesPanel::RequestApply, this, [this](TriggerPropertiesPanel*) {
        if (touched()) DoApply(mCurrentRowData(), false);
      });
      EmbedInArea(triggerPanel);
    }
    const std::shared_ptr<StationResource> current = mCurrentStation();
    triggerPanel->resID = trigger->resID;
    triggerPanel->stationID = mCurrentStationID();
    triggerPanel->pageID = mCurrentPageID();
    triggerPanel->allowButtonRenumber = current && current->buttons() == -1;
    triggerPanel->CopyToFields(trigger, refreshOnly);
  } else if (const auto output = std::dynamic_pointer_cast<OutputResource>(record)) {
    ShowInPlainPanel(outputPanel, Keep::Output, output, refreshOnly);
  } else if (const auto port = std::dynamic_pointer_cast<PortResource>(record)) {
    ShowInPlainPanel(portPanel, Keep::Port, port, refreshOnly);
  }
}

template <typename Panel, typename Record>
void StationsEditorPanel::ShowInPlainPanel(QPointer<Panel>& field, Keep kind, const std::shared_ptr<Record>& record,
                                           bool refreshOnly) {
  ClosePanelsExcept(kind);
  if (!field) {
    field = new Panel;
    connect(field, &Panel::DataChanged, this, [this](Panel* sender, const std::shared_ptr<Record>& changed, bool refresh) {
      DataChangedHandler(sender, changed, refresh);
    });
    EmbedInArea(field);
  }
  field->CopyToFields(record, refreshOnly);
}

void StationsEditorPanel::EmbedInArea(QWidget* panel) {
  // A new panel starts at its top, and the area scrolls as far as this panel reaches: neither the
  // place nor the height of the panel before it is kept.
mScrollView->ScrollBarV->setValue(0);
mScrollView->setContentHeight(0);
  mScrollView->setBorderVisible(true);
  mScrollView->EmbedPanel(panel, 0, 0, true);
}

QString StationsEditorPanel::InheritedZone() const {
  const std::shared_ptr<StationResource> station = mCurrentStation();
  const QString stationZone = station ? station->zone() : QString();
  if (mCurrentPageID() < 0) return stationZone;
  const std::shared_ptr<PageResource> page = mCurrentPage();
  return page && !page->zone.isEmpty() ? page->zone : stationZone;
}

void StationsEditorPanel::ClosePanelsExcept(Keep keep) {
  const auto close = [keep](Keep kind, auto& field) {
    if (keep == kind || !field) return;
    HostingClose(field.data());
    field = nullptr;
  };
  close(Keep::Station, stationPanel);
  close(Keep::Page, pagePanel);
  if (keep != Keep::Layout && mLayoutEditor->Visible()) {
    mLayoutEditor->setVisible(false);
    mScrollView->show();
  }
  close(Keep::Trigger, triggerPanel);
  close(Keep::Output, outputPanel);
  close(Keep::Port, portPanel);
}

void StationsEditorPanel::ClearFields() {
  ClosePanelsExcept(Keep::None);
  mApplyButton->setEnabled(false);
  mRevertButton->setEnabled(false);
  setTouched(false);
  EnableResourceButtons();
}

bool StationsEditorPanel::KeepsRefusedNumber() {
  if (!ShowsRefusedNumber()) return false;
  const std::optional<bool> refused = ModalAnswer::About(this, [this] { return triggerPanel->RefuseNumber(); });
  // A page gone while the message was up is left alone.
  if (!refused) return true;
  if (!*refused) return false;
  SelectShownRowAgain();
  return true;
}

void StationsEditorPanel::SelectShownRowAgain() {
  const qint64 back = mLastRowData ? mNavigationList->RowWithResource(mLastRowData->res()) : -1;
  const QScopedValueRollback<bool> selecting(mSelectingRows, true);
  if (back >= 0) mNavigationList->setSelectedRow(back);
}

void StationsEditorPanel::NavigationList_UserChanged() {
  if (mSelectingRows) return;
  if (KeepsRefusedNumber()) return;
  if (touched() && mLayoutEditor->Visible()) {
    mLayoutEditor->DoApply();
    mReselectRowAfterLayoutSave = true;
    return;
  }
  if (const QPointer<StationsEditorPanel> alive(this); !LeaveStores()) {
    // The row shown stays chosen (unless the page went).
    if (alive) SelectShownRowAgain();
    return;
  }
  qint64 section = -1;
  qint64 item = -1;
  mNavigationList->GetSectionedSelection(section, item);
  const qint64 row = mNavigationList->selectedRow();
  const VSResourceListRowDataPtr rd = row < 0 ? nullptr : mNavigationList->rowData(row);
  if (section < 0 || item < 0) {
    ClearFields();
  } else if (section == 0) {
    const QString text = mNavigationList->CellText(row, 0);
    if (text == QLatin1String("Station Settings")) {
      if (const auto station = mCurrentStation()) CopyRecordToFields(station, false);
    } else if (text == QLatin1String("Page Settings")) {
      if (const auto page = mCurrentPage()) CopyRecordToFields(page, false);
    } else if (text == kHostingLayoutRow) {
      ShowLayoutEditor();
    }
  } else if (!rd || !rd->res() || rd->loading) {
    ClearFields();
  } else {
    CopyRecordToFields(rd->res(), false);
  }
  setTouched(false);
  // The definition is read again: what the controller holds now is what the user edits.
  if (rd && rd->res() && section > 0 && !rd->dirty) ReadAgain(rd->res());
  mLastRowData = mCurrentRowData();
  EnableResourceButtons();
}

// ---------------------------------------------------------------------------------------------
// Edit tracking

VSResourceListRowDataPtr StationsEditorPanel::DisplayedRow(Keep kind) const {
  switch (kind) {
    case Keep::Station:
      return mStationMenu->SelectedRowData();
    case Keep::Page:
      return mPageMenu->SelectedRowData();
    default: {
      const qint64 row = mNavigationList->selectedRow();
      return row < 0 ? nullptr : mNavigationList->rowData(row);
    }
  }
}

void StationsEditorPanel::RefreshDisplayedRow(Keep kind, const std::shared_ptr<Resource>& record) {
  if (kind == Keep::Station)
    mStationMenu->RefreshRowWithResource(record, false);
  else if (kind == Keep::Page)
    mPageMenu->RefreshRowWithResource(record, false);
  else
    mNavigationList->RefreshRowWithResource(record, false);
}

template <typename Panel, typename Record>
void StationsEditorPanel::DataChangedHandler(Panel* sender, const std::shared_ptr<Record>& record, bool refresh) {
  Keep kind = Keep::Trigger;
  if constexpr (std::is_same_v<Panel, StationPropertiesPanel>) kind = Keep::Station;
  if constexpr (std::is_same_v<Panel, PagePropertiesPanel>) kind = Keep::Page;
  if (!sender) return;
  const VSResourceListRowDataPtr rd = DisplayedRow(kind);
  if (!rd) return;
  if (rd->res() != record) {
    DebugExtensions::Assert(QStringLiteral("Resource does not match displayed resource %1, %2, %3")
                                .arg(rd->resID())
                                .arg(rd->res() ? rd->res()->resID : -1)
                                .arg(record ? record->resID : -1));
    return;
  }
  NoteTypedUnread(*rd, record);
  setTouched(!record->IsEqualTo(rd->resCopy.get()));
  if (refresh) CopyRecordToFields(record, true);
  RefreshDisplayedRow(kind, record);
}

void StationsEditorPanel::LayoutSavedHandler() {
  if (!mReselectRowAfterLayoutSave) return;
  mReselectRowAfterLayoutSave = false;
  const qint64 row = mNavigationList->selectedRow();
  if (row < 0) return;
  mNavigationList->setSelectedRow(-1);
  mNavigationList->forceUserChanged = true;
  mNavigationList->setSelectedRow(row);
}

void StationsEditorPanel::LayoutNotSavedHandler() {
  // The layout stays with its changes: the row the user chose meanwhile is not shown.
  if (!std::exchange(mReselectRowAfterLayoutSave, false)) return;
  const QScopedValueRollback<bool> selecting(mSelectingRows, true);
  mNavigationList->setSelectedRow(mNavigationList->FindRowByName(kHostingLayoutRow, 0));
}

void StationsEditorPanel::UndirtyStation() {
  const qint64 row = mNavigationList->RowWithResource(mCurrentStation());
  const VSResourceListRowDataPtr rd = row < 0 ? nullptr : mNavigationList->rowData(row);
  if (rd && rd->res()) rd->resCopy = rd->res()->Clone();
  // The station menu's row is the one the station panel edits: it is clean again too.
  if (const VSResourceListRowDataPtr station = mStationMenu->SelectedRowData(); station && station->res())
    station->resCopy = station->res()->Clone();
}
