// Pages of a station (paging turned on, pages added and deleted) and the button definitions of a
// variable-button page (added and deleted one by one).
#include <QGuiApplication>
#include <QPointer>

#include "DialogPresenter.h"
#include "PageResource.h"
#include "StationChange.h"
#include "StationResource.h"
#include "StationStore.h"
#include "StationsEditorPanel.h"
#include "StringHelpers.h"
#include "TriggerResource.h"
#include "base/SystemBeep.h"
#include "lists/VSPageMenu.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSStationMenu.h"

namespace {
QList<std::shared_ptr<TriggerResource>> PagesListedButtons(VSResourceListBox& list) {
  QList<std::shared_ptr<TriggerResource>> buttons;
  for (qint64 row = 0; row < list.RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = list.rowData(row);
    const auto button = rd ? std::dynamic_pointer_cast<TriggerResource>(rd->res()) : nullptr;
    if (button && button->resType == TriggerResource::kButton) buttons << button;
  }
  return buttons;
}
}  // namespace

void StationsEditorPanel::AddPagesHandler() {
  const std::shared_ptr<StationResource> station = mCurrentStation();
  if (!station || station->hasPages() || !editorWindow()) return;
  const std::shared_ptr<StationChange> change = NewChange();
  StationChange& queue = *change;
  StationStore::QueueAddPages(queue, station, PagesListedButtons(*mNavigationList));
  UndirtyStation();
  queue.AddCallback([this] { RefreshPagesCallback(); });
  queue.AddReloadStations();
  queue.ShowProgress(QStringLiteral("Adding Pages to Station…"));
  StartChange(change);
}

void StationsEditorPanel::RefreshPagesCallback() {
  const std::shared_ptr<StationResource> station = mCurrentStation();
  const bool paged = station && station->hasPages();
  DisplayPagesUI(paged);
  if (paged) {
    mPageMenu->path = mStationPath();
    mPageMenu->RefreshListing(-1);
  }
  if (stationPanel && station) CopyRecordToFields(station, true);
  BuildNavigationList(station, false);
}

void StationsEditorPanel::DoNewPage() {
  const std::shared_ptr<StationResource> station = mCurrentStation();
  if (!station || !editorWindow() || mNewWaitsForListing) return;
  // As for a new station: the number past the highest is free only in a whole listing of the
  // station's pages.
  mNewWaitsForListing = true;
  const QPointer<StationsEditorPanel> alive(this);
  mPageMenu->WhenListed([this, alive, number = station->resID](bool whole) {
    if (!alive) return;
    mNewWaitsForListing = false;
    if (!whole) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Caution;
      dialog.message = QStringLiteral("No new page was made.");
      dialog.explanation =
          QStringLiteral("The pages of station %1 could not be listed, so no free number is known.").arg(number);
      (void)DialogPresenter::AskAbout(this, dialog);
      return;
    }
    // Another station chosen meanwhile gets no page it was not asked for.
    if (mCurrentStationID() != number) return;
    MakeNewPage();
  });
}

void StationsEditorPanel::MakeNewPage() {
  const std::shared_ptr<StationResource> station = mCurrentStation();
  if (!station || !editorWindow()) return;
  // The new page takes the page off the record shown: what was typed there is stored first, as
  // when another page is chosen (typed while New waited for the listing, too); no page is made
  // when that store does not go.
  if (!LeaveStores()) return;
  const qint64 number = std::max<qint64>(mPageMenu->HighestID() + 1, 1);
  const std::shared_ptr<StationChange> change = NewChange();
  StationChange& queue = *change;
  const std::shared_ptr<PageResource> page = StationStore::QueueNewPage(queue, *station, number);
  queue.AddReloadStations();
  queue.AddCallback([this, page] {
    mPageMenu->AddResourceWithID(page->resID, page, QStringLiteral("p%1").arg(page->resID), 0, QDateTime());
    if (const VSResourceListRowDataPtr rd = mPageMenu->rowData(mPageMenu->RowWithID(page->resID))) {
      rd->resCopy = page->Clone();
      rd->dirty = false;
    }
    mPageMenu->setItemIndex(page->resID);
    ChangeNavigationToPage(page->resID);
    ShowPage(page->resID);
    UpdatePageDeleteEnable();
  });
  queue.ShowProgress(QStringLiteral("Adding new Page…"));
  StartChange(change);
}

void StationsEditorPanel::DeleteSelectedPage() {
  const std::shared_ptr<PageResource> page = mCurrentPage();
  const std::shared_ptr<StationResource> station = mCurrentStation();
  if (!page || !station || !editorWindow()) return;
  const qint64 count = mPageMenu->PageCount();
  if (!(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("Do you want to delete Page %1").arg(page->resID) +
                     (page->name.isEmpty() ? QString() : QStringLiteral(" (") + page->name + u')') + u'?';
    if (count == 1) dialog.message += QStringLiteral(" Deleting this page will convert the station to \"non-paged\" mode.");
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
  }
  const std::shared_ptr<StationChange> change = NewChange();
  StationChange& queue = *change;
  const QString stationFolder = mStationPath();
  const QString pageFolder = mPagePath();
  if (count >= 2) {
    queue.AddDelete(pageFolder);
    queue.AddDelete(StationStore::LayoutPath(stationFolder, page->resID));
    // The page leaves the menu once its folder has gone; a failed deletion leaves it listed.
    queue.AddCallback([this, page] {
      mPageMenu->DeleteRow(mPageMenu->RowWithResource(page));
      if (mPageMenu->PageCount() > 0) {
        mPageMenu->setItemIndex(mPageMenu->rowData(0)->resID());
        ChangeNavigationToPage(mPageMenu->itemIndex());
      }
      UpdatePageDeleteEnable();
    });
    queue.AddReloadStations();
    StartChange(change);
    return;
  }
  // The only page: its buttons and layout go back to the station folder, paging is turned off.
  for (const std::shared_ptr<TriggerResource>& button : PagesListedButtons(*mNavigationList))
    queue.AddMove(button->Path(), stationFolder + StringExtensions::PathLeaf(button->Path()));
  queue.AddMove(StationStore::LayoutPath(stationFolder, page->resID), StationStore::LayoutPath(stationFolder, 0));
  station->setHasPages(false);
  UndirtyStation();
  queue.AddStoreResource(station);
  queue.AddDelete(pageFolder);
  queue.AddCallback([this] {
    mPageMenu->RemoveAllRows();
    RefreshPagesCallback();
  });
  queue.AddReloadStations();
  StartChange(change);
  UpdatePageDeleteEnable();
}

// ---------------------------------------------------------------------------------------------
// Buttons of a variable-button page

void StationsEditorPanel::DoResourceAdd() {
  if (!mIsVariableButtonStation()) {
    SystemBeep::Beep();
    return;
  }
  if (!editorWindow()) return;
  // The new button takes the page off the record shown (a new button named while its store is
  // out, too): what was typed there is stored first, as when another row is chosen; no button is
  // made when that store does not go. The rows are looked at once it has gone out.
  if (!LeaveStores()) return;
  const qint64 heading = mNavigationList->FindRowByNameStartsWith(QStringLiteral("-Button Definitions"), 0);
  if (heading < 0 || !mIsVariableButtonStation()) return;
  const qint64 number = HighestButtonID() + 1;
  qint64 row = heading + 1;
  for (; row < mNavigationList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
    if (!rd || !std::dynamic_pointer_cast<TriggerResource>(rd->res())) break;
  }
  if (mLayoutEditor->Visible()) mLayoutEditor->setNextButtonID(number + 1);
  auto button = std::make_shared<TriggerResource>(number);
  button->resType = TriggerResource::kButton;
  button->directory = mPagePath();
  mNavigationList->InsertRow(row, {QString()});
  const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
  rd->setRes(button);
  rd->setCategory(QString::number(mCurrentStationID()));
  rd->setResID(number);
  rd->dirty = true;
  mNavigationList->RefreshRowWithResource(button, false);
  const std::shared_ptr<StationChange> change = NewChange();
  StationChange& queue = *change;
  queue.AddStoreResource(button);
  // The row's record goes out whole: what is typed on it meanwhile is stored behind it.
  HandOver(rd, queue);
  queue.AddReloadStations();
  queue.AddCallback([this] { CheckForDirtyRows(); });
  const QString selection = QStringLiteral("%1/%2").arg(number).arg(mCurrentStationID());
  queue.AddCallback([this, selection] {
    SelectResourceID(selection);
    // Shown at once, as a choice of the user would show it.
    const qint64 selected = mNavigationList->selectedRow();
    const VSResourceListRowDataPtr chosen = selected < 0 ? nullptr : mNavigationList->rowData(selected);
    if (chosen && chosen->res()) CopyRecordToFields(chosen->res(), false);
    mLastRowData = mCurrentRowData();
    EnableResourceButtons();
  });
  StartChange(change);
}

void StationsEditorPanel::DoResourceDelete() {
  const VSResourceListRowDataPtr rd = mCurrentRowData();
  const auto button = rd ? std::dynamic_pointer_cast<TriggerResource>(rd->res()) : nullptr;
  const qint64 row = button ? mNavigationList->RowWithResource(button) : -1;
  if (!mIsVariableButtonStation() || !button || button->resType != TriggerResource::kButton || row < 0 ||
      !editorWindow()) {
    SystemBeep::Beep();
    return;
  }
  mNavigationList->RemoveRow(row);
  ClearFields();
  const std::shared_ptr<StationChange> change = NewChange();
  change->AddDelete(button->Path());
  change->AddCallback([this] { EnumerateButtonResources(); });
  change->AddReloadStations();
  StartChange(change);
}
