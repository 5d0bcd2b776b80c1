// Reading the rows one record at a time, the replies of those reads, selections by number and
// the controller's notice that its triggers changed.
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "LayoutEditorPanel.h"
#include "PageResource.h"
#include "StationChange.h"
#include "StationResource.h"
#include "StationsEditorPanel.h"
#include "StringHelpers.h"
#include "TriggerResource.h"
#include "TypedFields.h"
#include "base/RecordNumberField.h"
#include "base/SystemBeep.h"
#include "lists/QueuedListing.h"
#include "lists/RecordRereads.h"
#include "lists/VSPageMenu.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSStationMenu.h"
#include "transport/ListenerErrors.h"
#include "ShowValueNotations.h"

namespace {
// The user data of the listing of a page's button files.
const QString kRowsButtonListing = QStringLiteral("FETCH_BUTTONS");
// A listing of the page's buttons carries its number: the replies of one dropped for a later one
// change nothing.
QString RowsButtonListingTag(quint64 listing) { return kRowsButtonListing + u' ' + QString::number(listing); }
bool RowsIsButtonListing(const QVariant& userData) {
  return userData.toString().startsWith(kRowsButtonListing + u' ');
}

bool RowsIsButton(const std::shared_ptr<Resource>& record) {
  const auto trigger = std::dynamic_pointer_cast<TriggerResource>(record);
  return trigger && trigger->resType == TriggerResource::kButton;
}

// The menu whose row holds the record or reads it (its row may have gone meanwhile): the
// stations' or the pages'; none for another record.
VSResourceMenu* RowsMenuOf(VSResourceMenu* stations, VSResourceMenu* pages, const std::shared_ptr<Resource>& record) {
  if (!record) return nullptr;
  for (VSResourceMenu* menu : {stations, pages})
    if (menu->RowWithResource(record) >= 0 || menu->rereads().OnItsWay(record.get())) return menu;
  return nullptr;
}
}  // namespace

bool StationsEditorPanel::busy() const {
  return mCheckingRows || mListingButtons || mChangesUnderWay > 0;
}

bool StationsEditorPanel::CheckForDirtyRows() {
  if (!mStationMenu) return false;
  mCheckingRows = true;
  if (mPassReadOut) return true;
  mPassReadOut = mStationMenu->RequestNextDirtyRow(this) ||
                 (!mPageMenu->isHidden() && mPageMenu->RequestNextDirtyRow(this)) ||
                 mNavigationList->RequestNextDirtyRow(this);
  if (mPassReadOut) return true;
  mNavigationList->InvalidateAllCells();
  mCheckingRows = false;
  return false;
}

void StationsEditorPanel::ReadAgain(const std::shared_ptr<Resource>& record) {
  if (editorWindow() && record) mNavigationList->rereads().Ask(*editorWindow(), record, this);
}

void StationsEditorPanel::ReadStoredAgain(const VSResourceListRowDataPtr& row) {
  const std::shared_ptr<Resource> record = row ? row->res() : nullptr;
  if (!record || !editorWindow() || !RowListed(row)) return;
  VSResourceMenu* menu = RowsMenuOf(mStationMenu, mPageMenu, record);
  (menu ? menu->rereads() : mNavigationList->rereads()).Ask(*editorWindow(), record, this);
}

void StationsEditorPanel::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  const auto record = data.value<std::shared_ptr<Resource>>();
  if (!record) return;
  const auto rowRecord = userData.value<std::shared_ptr<Resource>>();
  VSResourceMenu* menu = RowsMenuOf(mStationMenu, mPageMenu, rowRecord);
  if (rowRecord && !menu) {
    const qint64 row = mNavigationList->RowWithResource(rowRecord);
    const bool shown = row >= 0 && mNavigationList->selectedRow() == row;
    const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
    // The pass's read of a row whose file changed since it was read.
    const bool passRead = rd && rd->dirty;
    // What the user has typed meanwhile is not read over, nor edits on their way to the controller.
    const auto handedOver = [&rd](const HandedOverRow& handed) { return handed.row == rd; };
    const bool edited = (shown && touched()) || std::any_of(mHandedOver.cbegin(), mHandedOver.cend(), handedOver);
    const bool typedUnread = TypedOnUnread(rd, edited);
    if (typedUnread && record->valid && TakeTypedOver(mNavigationList->rereads(), rd, rowRecord, record)) {
      if (shown) {
        CopyRecordToFields(record, false);
        mLastRowData = mCurrentRowData();
        setTouched(RowDiffers(*rd));
      }
      mNavigationList->RefreshRowWithResource(record, false);
    } else if (rd && (UnderEdits(*rd, edited) || typedUnread) &&
               mNavigationList->rereads().TakeUnderEdits(record, rowRecord, rd.get())) {
      // What the file holds now is what the row goes back to; the edits stay, to be applied. A
      // file not understood is still not read.
      NoteRowUnread(rd, record->valid ? std::nullopt : std::optional<qint64>(0));
      mNavigationList->RefreshRowWithResource(rowRecord, false);
    } else if (mNavigationList->rereads().Take(record, rowRecord, rd.get(), edited)) {
      mFailedReads.remove(rowRecord.get());
      NoteRowUnread(rd, record->valid ? std::nullopt : std::optional<qint64>(0));
      if (shown) {
        CopyRecordToFields(record, false);
        mLastRowData = mCurrentRowData();
      }
      mNavigationList->RefreshRowWithResource(record, false);
    } else if (passRead) {
      // Left to the edits: the pass does not read it again until its file changes once more.
      rd->dirty = false;
    }
    // A row gone before its read came (a station or page deleted meanwhile) is in no list any more:
    // had the pass read it, the pass would wait for it for ever.
    if (passRead || row < 0) {
      mPassReadOut = false;
      CheckForDirtyRows();
    }
    return;
  }
  mPassReadOut = false;
  // A station or page whose file holds settings this program does not understand was not read:
  // the page holds nothing of what the file holds, as when its read failed.
  if (menu && !record->valid) {
    // Another read of it on its way may find the file mended meanwhile.
    if (menu->rereads().Arrived(record) && menu->rereads().OnItsWay(rowRecord.get())) {
      (void)LaterReadTells(menu, rowRecord);
      if (!mPassReadOut) CheckForDirtyRows();
      return;
    }
    SettingsUnread(menu, rowRecord->resID, StationChange::ConfigNotUnderstoodMessage(*rowRecord), 0);
    return;
  }
  if (menu) mUnreadTold.remove(menu->rowData(menu->RowWithResource(rowRecord)).get());
  if (menu) {
    // A station or page is read into a copy, which becomes the row's record where the page holds
    // no edits of it: a name typed while the read was on its way stays, to be applied.
    mFailedReads.remove(rowRecord.get());
    const VSResourceListRowDataPtr rd = menu->rowData(menu->RowWithResource(rowRecord));
    const bool edited = rd && ((touched() && mCurrentRowData() == rd) || HandedOver(rd));
    // What was typed goes onto what was read, which the row takes, the edits still to be applied.
    const bool typedOver = TypedOnUnread(rd, edited);
    // Edits held (typed, or kept after a store refused or not answered in time): what the file
    // holds now is what the row goes back to, the edits staying on it.
    if (!typedOver && rd && UnderEdits(*rd, edited) && menu->rereads().TakeUnderEdits(record, rowRecord, rd.get())) {
      mTypedUnread.remove(rowRecord.get());
      rd->loading = false;
      menu->RefreshRowWithResource(rowRecord, false);
      if (menu == mPageMenu) FirstPageSettled();
      CheckForDirtyRows();
      return;
    }
    const bool taken = typedOver ? TakeTypedOver(menu->rereads(), rd, rowRecord, record)
                                 : menu->rereads().Take(record, rowRecord, rd.get(), edited);
    mTypedUnread.remove(rowRecord.get());
    if (taken) NoteRowUnread(rd, std::nullopt);
    // Typing put back as it was shown holds no edit of what was read.
    if (taken && typedOver && mCurrentRowData() == rd) setTouched(RowDiffers(*rd));
    if (!taken) {
      // Left to the edits (or its row gone): the pass does not read it again until its file
      // changes once more.
      if (rd) {
        rd->dirty = false;
        rd->loading = false;
        menu->RefreshRowWithResource(rowRecord, false);
        if (menu == mPageMenu) FirstPageSettled();
      }
      CheckForDirtyRows();
      return;
    }
  }
  if (const qint64 row = mStationMenu->RowWithResource(record); row >= 0) {
    const VSResourceListRowDataPtr rd = mStationMenu->rowData(row);
    // The first station read (the lowest number whose record could be read) is shown without the
    // user choosing it.
    bool first = mFirstRefresh;
    for (qint64 above = 0; above < row && first; ++above) {
      const VSResourceListRowDataPtr earlier = mStationMenu->rowData(above);
      first = earlier && !earlier->dirty && earlier->res() && !earlier->res()->valid;
    }
    if (first) {
      mFirstRefresh = false;
      mStationMenu->setItemIndex(record->resID);
      ShowStation(record->resID);
    } else if (mStationMenu->SelectedRowData() == rd && stationPanel) {
      CopyRecordToFields(record, false);
    }
    mStationMenu->RefreshRowWithResource(record, false);
    CheckForDirtyRows();
    return;
  }
  if (const qint64 row = mPageMenu->RowWithResource(record); row >= 0) {
    // The page shown shows the record it now has.
    if (pagePanel && mPageMenu->SelectedRowData() == mPageMenu->rowData(row)) CopyRecordToFields(record, false);
    mPageMenu->RefreshRowWithResource(record, false);
    FirstPageSettled();
    CheckForDirtyRows();
    return;
  }
  const qint64 row = mNavigationList->RowWithResource(record);
  if (row < 0) {
    // The row took another record meanwhile (a paste): the pass goes on with the next row.
    CheckForDirtyRows();
    return;
  }
  const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
  mFailedReads.remove(record.get());
  NoteRowUnread(rd, record->valid ? std::nullopt : std::optional<qint64>(0));
  rd->resCopy = record->Clone();
  rd->dirty = false;
  rd->loading = false;
  if (mNavigationList->selectedRow() == row) CopyRecordToFields(record, false);
  mNavigationList->RefreshRowWithResource(record, false);
  CheckForDirtyRows();
}

// What the user typed into a record not read yet goes onto the same record as read: the settings
// the unread station came to hold (it was made holding none), the fields of a page or definition
// written, the rest as read.
void StationsEditorPanel::CarryTyped(Resource& typed, Resource& read, const Resource* shown) {
  if (typed.newResID >= 0) read.newResID = typed.newResID;
  if (auto* station = dynamic_cast<StationResource*>(&typed)) {
    const LibConfig::ConfigRef from = station->config();
    const LibConfig::ConfigRef to = static_cast<StationResource&>(read).config();
    for (qsizetype entry = 0; entry < from->names().size(); ++entry) {
      LibConfig::Value value = from->values().at(entry);
      if (value.IsNode()) {
        const auto node = std::make_shared<LibConfig::Config>();
        node->CopyFrom(*value.Node());
        value = LibConfig::Value(node);
      }
      to->SetValue(QString::fromUtf8(from->names().at(entry)), value);
    }
    return;
  }
  TypedFields::LayOver(typed, shown ? TypedFields::Written(*shown, typed) : TypedFields::kAll, read);
}

std::shared_ptr<Resource> StationsEditorPanel::UnreadCopyOf(const Resource& record) {
  std::shared_ptr<Resource> blank = record.NewInstance();
  blank->resID = record.resID;
  blank->resType = record.resType;
  blank->directory = record.directory;
  return blank;
}

bool StationsEditorPanel::TakeTypedOver(RecordRereads& rereads, const VSResourceListRowDataPtr& rd,
                                        const std::shared_ptr<Resource>& rowRecord, const std::shared_ptr<Resource>& read) {
  const std::shared_ptr<Resource> asRead = read->Clone();
  const TypedUnread* typed = TypedUnreadOf(rowRecord);
  CarryTyped(*rowRecord, *read, typed ? typed->shown.get() : nullptr);
  // Taken as a first read: the stored copy of a file not read is no record the file held.
  const std::shared_ptr<Resource> unread = std::exchange(rd->resCopy, nullptr);
  if (!rereads.Take(read, rowRecord, rd.get(), false)) {
    rd->resCopy = unread;
    return false;
  }
  rd->resCopy = asRead;
  mTypedUnread.remove(rowRecord.get());
  mFailedReads.remove(rowRecord.get());
  NoteRowUnread(rd, std::nullopt);
  return true;
}

void StationsEditorPanel::NoteTypedUnread(const VSResourceListRowData& row, const std::shared_ptr<Resource>& record) {
  TypedUnread& typed = mTypedUnread[record.get()];
  // The entry of a record gone before its read came is not this one's; fields holding no edits
  // show what the row holds as stored (blank, or what its file held that was not understood).
  if (typed.record.lock() != record || !touched())
    typed = {record, row.resCopy ? row.resCopy->Clone() : UnreadCopyOf(*record)};
}

const StationsEditorPanel::TypedUnread* StationsEditorPanel::TypedUnreadOf(const std::shared_ptr<Resource>& record) const {
  const auto typed = mTypedUnread.constFind(record.get());
  return typed != mTypedUnread.cend() && typed->record.lock() == record ? &*typed : nullptr;
}

void StationsEditorPanel::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  if (userData.toString() == RowsButtonListingTag(mButtonListing)) mListingButtons = false;
  const auto rowRecord = userData.value<std::shared_ptr<Resource>>();
  // A station's or page's read is told below, by its path, as the pass reads them.
  if (VSResourceMenu* menu = RowsMenuOf(mStationMenu, mPageMenu, rowRecord)) {
    // A read dropped for a store of the row handed over since tells nothing: that store's answer
    // decides what the row holds.
    if (!menu->rereads().OnItsWay(rowRecord.get())) {
      mPassReadOut = false;
      CheckForDirtyRows();
      return;
    }
    menu->rereads().DropFirst(rowRecord.get());
    // Another read of it on its way tells what the file holds by then: another client may have
    // written it since this one was answered.
    if (menu->rereads().OnItsWay(rowRecord.get())) {
      if (LaterReadTells(menu, rowRecord)) {
        mPassReadOut = false;
        CheckForDirtyRows();
      }
      return;
    }
  } else if (rowRecord) {
    DebugExtensions::Log(QStringLiteral("Received error %1 for %2").arg(code).arg(path));
    const VSResourceListRowDataPtr rd = mNavigationList->rowData(mNavigationList->RowWithResource(rowRecord));
    const bool passRead = rd && rd->dirty;
    const bool wanted = mNavigationList->rereads().OnItsWay(rowRecord.get());
    mNavigationList->rereads().DropFirst(rowRecord.get());
    // A first read tried again is tried a few times, as the pass's own.
    if (passRead && !rd->resCopy && ReadFailed(rowRecord, code)) return;
    // Another read of it on its way (a visit's and the pass's, say) tells what the file holds by
    // then: another client may have written it since this one was answered.
    if (mNavigationList->rereads().OnItsWay(rowRecord.get())) {
      if (passRead) {
        rd->dirty = false;
        mPassReadOut = false;
        CheckForDirtyRows();
      }
      return;
    }
    mNavigationList->rereads().Failed(rowRecord, rd.get(), code);
    // A file not there, or not read, when last asked for may be there now: a read of it that failed
    // too (not answered in time, say) leaves what it holds unknown, never "no file".
    if (wanted && RowUnreadNote(rd.get())) NoteRowUnread(rd, code);
    if (passRead || !rd) {
      mPassReadOut = false;
      CheckForDirtyRows();
    }
    return;
  }
  if (RowsIsButtonListing(userData)) {
    // A listing: the pass is not concerned.
    DebugExtensions::Log(QStringLiteral("Received error %1 for %2").arg(code).arg(path));
    return;
  }
  mPassReadOut = false;
  // A page's settings whose read was refused are held as a station's are: told, and never replaced
  // unasked. Any other failure is tried again first (ReadFailed), and a page with no file is made.
  if (rowRecord && mPageMenu->RowWithResource(rowRecord) >= 0 &&
      (code == ListenerErrors::kUnauthorized || code == ListenerErrors::kForbidden)) {
    SettingsUnread(mPageMenu, rowRecord->resID, StationChange::SettingsReadMessage(*rowRecord, code), code);
    return;
  }
  if (StringExtensions::PathFile(path).compare(QLatin1String("station.cfg"), Qt::CaseInsensitive) == 0) {
    const qint64 station = StringExtensions::PathLeaf(StringExtensions::PathDir(path)).toLongLong();
    SettingsUnread(mStationMenu, station, StationChange::ConfigReadMessage(station, code), code);
    return;
  }
  DebugExtensions::Log(QStringLiteral("Received error %1 for %2").arg(code).arg(path));
  // Which record failed: the first row reading it, in the order the pass reads them.
  std::shared_ptr<Resource> failed;
  for (VSResourceMenu* menu : {static_cast<VSResourceMenu*>(mStationMenu), static_cast<VSResourceMenu*>(mPageMenu)})
    for (qint64 row = 0; row < menu->MenuRowCount() && !failed; ++row) {
      const VSResourceListRowDataPtr rd = menu->rowData(row);
      if (rd && rd->dirty && rd->res() && rd->res()->Path() == path) failed = rd->res();
    }
  for (qint64 row = 0; row < mNavigationList->RowCount() && !failed; ++row) {
    const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
    if (rd && rd->dirty && rd->res() && rd->res()->Path() == path) failed = rd->res();
  }
  // A read tried again continues the pass from its own reply.
  if (failed && ReadFailed(failed, code)) {
    mPassReadOut = true;
    return;
  }
  CheckForDirtyRows();
}

bool StationsEditorPanel::UnreadToldAlready(const VSResourceListRowDataPtr& row, const QString& message) {
  const auto told = mUnreadTold.constFind(row.get());
  const bool again = told != mUnreadTold.cend() && told->row.lock() == row && told->message == message;
  mUnreadTold.insert(row.get(), {row, message});
  return again;
}

bool StationsEditorPanel::LaterReadTells(VSResourceMenu* menu, const std::shared_ptr<Resource>& rowRecord) {
  const VSResourceListRowDataPtr rd = menu->rowData(menu->RowWithResource(rowRecord));
  if (!rd || !rd->dirty) return false;
  // Never read, it still waits for its first read: an Apply before that one comes would store
  // only what was typed over a file nobody read. The pass waits for it too.
  if (!rd->resCopy) {
    mPassReadOut = true;
    return false;
  }
  rd->dirty = false;
  return true;
}

void StationsEditorPanel::SettingsUnread(VSResourceMenu* menu, qint64 number, const QString& message, qint64 failure) {
  // Read again at a visit and failing as before, it is not told again.
  if (const VSResourceListRowDataPtr shown = menu->rowData(menu->RowWithID(number));
      !shown || !UnreadToldAlready(shown, message)) {
    MessageDialog dialog;
    dialog.message = message;
    if (!DialogPresenter::AskAbout(this, dialog)) return;
  }
  if (const VSResourceListRowDataPtr rd = menu->rowData(menu->RowWithID(number))) {
    rd->dirty = false;
    rd->loading = false;
    if (rd->res()) {
      rd->res()->valid = false;
      NoteRowUnread(rd, failure);
      // It holds as stored what a station not read shows, blank: only what the user typed on it
      // is an edit (kept, never taken for its settings), and a station merely shown or left
      // writes no settings of its own.
      if (!rd->resCopy) {
        const bool typed = rd == mLastRowData && touched();
        rd->resCopy = typed ? UnreadCopyOf(*rd->res()) : rd->res()->Clone();
        // Marked so, for an Apply to say what it replaces, and for a visit to read it again.
        rd->resCopy->valid = false;
      }
      if (rd == mLastRowData) setTouched(RowDiffers(*rd));
    }
  }
  // A page not read still has its folder and buttons.
  if (menu == mPageMenu) FirstPageSettled();
  CheckForDirtyRows();
}

void StationsEditorPanel::FirstPageSettled() {
  // The first page known after the page menu was shown is chosen, and its buttons listed.
  if (!mFirstPagesRefresh || mPageMenu->PageCount() == 0) return;
  mFirstPagesRefresh = false;
  mPageMenu->setItemIndex(mPageMenu->rowData(0)->resID());
  BuildNavigationList(mCurrentStation(), false);
}

bool StationsEditorPanel::ReadFailed(const std::shared_ptr<Resource>& record, qint64 code) {
  // A read is tried a few times; then the row is left unread (and marked so) and the pass goes on.
  const int attempts = ++mFailedReads[record.get()];
  VSResourceMenu* menu = RowsMenuOf(mStationMenu, mPageMenu, record);
  // Into a copy, as every read of a row: what is typed meanwhile stays.
  RecordRereads& rereads = menu ? menu->rereads() : mNavigationList->rereads();
  const bool asked = editorWindow() && attempts < kReadAttempts && rereads.Ask(*editorWindow(), record, this);
  if (asked) return true;
  mFailedReads.remove(record.get());
  record->valid = false;
  const auto giveUp = [](const VSResourceListRowDataPtr& rd) {
    if (!rd) return;
    rd->dirty = false;
    rd->loading = false;
  };
  if (const qint64 row = mStationMenu->RowWithResource(record); row >= 0) giveUp(mStationMenu->rowData(row));
  if (const qint64 row = mPageMenu->RowWithResource(record); row >= 0) {
    // Its file may be there still: what it holds is not replaced unasked.
    if (code != ListenerErrors::kNotFound) {
      SettingsUnread(mPageMenu, record->resID, StationChange::SettingsReadMessage(*record, code), code);
      return false;
    }
    giveUp(mPageMenu->rowData(row));
    // A page whose record cannot be read still has its folder and buttons.
    FirstPageSettled();
  }
  if (const qint64 row = mNavigationList->RowWithResource(record); row >= 0) {
    giveUp(mNavigationList->rowData(row));
    NoteRowUnread(mNavigationList->rowData(row), code);
  }
  return false;
}

void StationsEditorPanel::NoteRowUnread(const VSResourceListRowDataPtr& row, std::optional<qint64> failure) {
  if (!row) return;
  if (failure)
    mRowsUnread.insert(row.get(), {row, *failure});
  else
    mRowsUnread.remove(row.get());
}

bool StationsEditorPanel::TypedOnUnread(const VSResourceListRowDataPtr& row, bool edited) const {
  // With no stored copy to compare, the row differs from its read whatever it holds: only its
  // being typed on, or kept, says it holds edits.
  return row && (edited || HeldAsRefused(row)) && HoldsNothingRead(*row) && !HandedOver(row);
}

bool StationsEditorPanel::HoldsNothingRead(const VSResourceListRowData& row) const {
  const RowUnread* unread = RowUnreadNote(&row);
  return !row.resCopy || !row.resCopy->valid || (unread && unread->failure == 0);
}

const StationsEditorPanel::RowUnread* StationsEditorPanel::RowUnreadNote(const VSResourceListRowData* row) const {
  const auto unread = row ? mRowsUnread.constFind(row) : mRowsUnread.cend();
  return unread != mRowsUnread.cend() && unread->row.lock().get() == row ? &*unread : nullptr;
}

void StationsEditorPanel::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

void StationsEditorPanel::WebSocketMessage(quint32, const QByteArray&) { DirtyAllTriggers(); }

void StationsEditorPanel::DirtyAllTriggers() {
  const qint64 editedRow = touched() ? mNavigationList->selectedRow() : -1;
  for (qint64 row = 0; row < mNavigationList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
    // A definition with unapplied edits is not read over them.
    if (rd && std::dynamic_pointer_cast<TriggerResource>(rd->res()) && row != editedRow) rd->dirty = true;
  }
  if (!mCheckingRows) CheckForDirtyRows();
}

qint64 StationsEditorPanel::ButtonsHeadingRow() const {
  return mNavigationList->FindRowByNameStartsWith(QStringLiteral("-Button Definitions"), 0);
}

qint64 StationsEditorPanel::HighestButtonID() const {
  qint64 highest = 0;
  const qint64 heading = ButtonsHeadingRow();
  if (heading < 0) return highest;
  for (qint64 row = heading + 1; row < mNavigationList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
    if (!rd || !RowsIsButton(rd->res())) break;
    highest = std::max(highest, rd->resID());
  }
  return highest;
}

qint64 StationsEditorPanel::ButtonRowWithID(qint64 number, const QString& category) const {
  const qint64 heading = ButtonsHeadingRow();
  if (heading < 0) return -1;
  for (qint64 row = heading + 1; row < mNavigationList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
    if (!rd || !RowsIsButton(rd->res())) return -1;
    if (rd->resID() == number && rd->category() == category) return row;
  }
  return -1;
}

void StationsEditorPanel::SelectButtonWithID(qint64 number) {
  const qint64 row = ButtonRowWithID(number, QString::number(mCurrentStationID()));
  if (row >= 0) ChooseRow(row, true);
}

void StationsEditorPanel::ChooseRow(qint64 row, bool readAgain) {
  if (LeaveShownRow(row)) ShowRow(row, readAgain);
}

bool StationsEditorPanel::LeaveShownRow(qint64 row) {
  if (KeepsRefusedNumber()) return false;
  if (!touched()) return true;
  if (mLayoutEditor->Visible()) {
    mLayoutEditor->DoApply();
    const QScopedValueRollback<bool> selecting(mSelectingRows, true);
    mNavigationList->setSelectedRow(row);
    mReselectRowAfterLayoutSave = true;
    return false;
  }
  return LeaveStores();
}

void StationsEditorPanel::ShowRow(qint64 row, bool readAgain) {
  const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
  {
    const QScopedValueRollback<bool> selecting(mSelectingRows, true);
    mNavigationList->setSelectedRow(row);
  }
  if (rd->loading)
    ClearFields();
  else
    CopyRecordToFields(rd->res(), false);
  setTouched(ShownHoldsEdits(rd));
  if (readAgain) ReadAgain(rd->res());
  mLastRowData = mCurrentRowData();
  EnableResourceButtons();
}

// ---------------------------------------------------------------------------------------------
// Pasting into the navigation list

bool StationsEditorPanel::NavigationList_PasteResource(std::shared_ptr<Resource>& record) {
  const std::shared_ptr<StationResource> station = mCurrentStation();
  // A station not stored yet has no folder to paste into.
  if (!record || !station || mNewResource >= 0 || !editorWindow()) {
    SystemBeep::Beep();
    return true;
  }
  record->newResID = -1;
  const QString category = QString::number(station->resID);
  const qint64 row = mNavigationList->RowWithResourceItem(record, category);
  // A station with counts has a row for each definition it has: a number beyond them would be
  // a file the station never reads. Only a touchscreen page takes new button numbers.
  const bool newButton = row < 0 && RowsIsButton(record) && mIsVariableButtonStation() && record->resID > 0 &&
                         FindInsertRowForResource(*record) >= 0;
  if (row < 0 && !newButton) {
    SystemBeep::Beep();
    return true;
  }
  if (row >= 0 && PasteReplaces(row) != true) return true;
  // The edits of the row the paste replaces go with it; another row shown is left as a choice of
  // the pasted row leaves it (its edits stored first).
  const bool replacesShown = row >= 0 && mNavigationList->rowData(row) == mLastRowData;
  AddResourceItem(record, category);
  // The layout editor must not offer the pasted number for its next new button.
  if (newButton && mLayoutEditor->Visible()) mLayoutEditor->setNextButtonID(HighestButtonID() + 1);
  const qint64 at = mNavigationList->RowWithResource(record);
  const VSResourceListRowDataPtr rd = mNavigationList->rowData(at);
  mNavigationList->RefreshRowWithResource(record, false);
  const QPointer<StationsEditorPanel> alive(this);
  const bool shown = replacesShown || LeaveShownRow(at);
  if (!alive) return true;
  if (shown) {
    // Not read again while its store is on its way.
    ShowRow(at, false);
    setTouched(!record->IsEqualTo(rd->resCopy.get()));
  }
  // The pasted definition is an edit of its row, stored as Apply stores one: the row's stored copy
  // becomes the pasted definition once the controller has taken it. A refused store leaves it on
  // the page, unapplied, to be applied again (or reverted to what the controller holds), as the
  // list editors leave every refused edit.
  // Agreed to already, over a file not read too.
  const QScopedValueRollback<const VSResourceListRowData*> agreed(mReplaceAgreed, rd.get());
  ApplyDefinition(rd, false, false);
  return true;
}

std::optional<bool> StationsEditorPanel::PasteReplaces(qint64 row) const {
  const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
  if (!rd) return false;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("Replace %1 with the pasted definition?").arg(RowText(rd->res()));
  dialog.explanation = QStringLiteral("This operation cannot be undone.");
  // Its file not read (a file read since is replaced as any other): what the paste replaces is
  // said, as its store asks nothing more.
  if (const RowUnread* unread = RowUnreadNote(rd.get()); unread && ReplacesUnseen(*rd)) {
    QString why = UnreadWhy(*rd, *unread);
    why[0] = why[0].toUpper();
    dialog.explanation = why +
                         (unread->failure == 0 ? QStringLiteral(": the pasted definition replaces them all. ")
                                               : QStringLiteral(". The pasted definition replaces whatever it holds. ")) +
                         dialog.explanation;
  }
  dialog.actionCaption = QStringLiteral("Replace");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  if (!answer) return std::nullopt;
  return answer == DialogPresenter::Button::Action;
}

void StationsEditorPanel::AddResourceItem(const std::shared_ptr<Resource>& record, const QString& category) {
  qint64 row = mNavigationList->RowWithResourceItem(record, category);
  const bool added = row < 0;
  if (added) {
    row = FindInsertRowForResource(*record);
    if (row < 0) return;
    mNavigationList->InsertRow(row, {QString()});
  }
  const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
  if (added) rd->setResID(record->resID);
  rd->setRes(record);
  record->directory = GetResourcePath(*record);
  if (added) rd->setCategory(category);
  rd->setVisited(true);
  rd->dirty = false;
  rd->loading = false;
}

void StationsEditorPanel::SelectResourceID(const QString& text) {
  const qsizetype slash = text.indexOf(u'/');
  if (slash < 0) {
    mNavigationList->SelectRowWithID(StringConversions::LeadingInteger(text));
    return;
  }
  const QString category = text.mid(slash + 1).section(u'/', 0, 0);
  mNavigationList->SelectRowWithIDAndCategory(StringConversions::LeadingInteger(QStringView(text).left(slash)), category);
}

// ---------------------------------------------------------------------------------------------
// The button files of a variable-button page

void StationsEditorPanel::EnumerateButtonResources() {
  const qint64 heading = ButtonsHeadingRow();
  if (heading >= 0) {
    for (qint64 row = heading + 1; row < mNavigationList->RowCount(); ++row) {
      const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
      if (!rd || !RowsIsButton(rd->res())) break;
      rd->setVisited(false);
    }
  }
  // On the window's queue, as the stations and pages are listed: a listing beside a button's store
  // or deletion would bring the folder as it was before it, and take the new button's row away
  // or bring the deleted one's back.
  mListingButtons = editorWindow() != nullptr;
  if (editorWindow())
    QueuedListing::Add(*editorWindow(), mPagePath(), this, this, RowsButtonListingTag(++mButtonListing));
}

void StationsEditorPanel::ListButtonsBehindChange() {
  if (mListingButtons) EnumerateButtonResources();
}

void StationsEditorPanel::FILE_ReceiveDirectoryItem(const QString& path, const QDateTime&, qint64, bool,
                                                    const QVariant& userData) {
  if (userData.toString() != RowsButtonListingTag(mButtonListing)) return;
  const qint64 heading = ButtonsHeadingRow();
  if (path.isEmpty()) {
    mListingButtons = false;
    if (heading >= 0) {
      qint64 row = heading + 1;
      while (row < mNavigationList->RowCount()) {
        const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
        if (!rd || !RowsIsButton(rd->res())) break;
        // A button not stored yet (its store on its way, or refused and kept) is the user's work,
        // no file of the folder: it stays, for Apply or the leave to store.
        if (!rd->visited() && !StoreOnItsWay(rd) && !(editorWindow() && editorWindow()->holdsKeptEditsOf(rd.get())))
          mNavigationList->RemoveRow(row);
        else
          ++row;
      }
    }
    CheckForDirtyRows();
    if (mLayoutEditor->Visible()) mLayoutEditor->setNextButtonID(HighestButtonID() + 1);
    EnableResourceButtons();
    return;
  }
  if (heading < 0 || StringExtensions::PathExtension(path).compare(QLatin1String("button"), Qt::CaseInsensitive) != 0)
    return;
  // A file whose name is no button number a station can have, written as the row writes it back
  // ("+7" or "007" would be stored as 7.button), is not one of its buttons: it stays in the folder
  // as it is, and no sum of button numbers can overflow.
  const QString name = StringExtensions::PathFileNoExtension(path);
  const qint64 number = StringConversions::WholeNumber(name, 1, RecordNumberField::kLargest, false).value_or(0);
  if (number < 1 || QString::number(number) != name) return;
  // The listing may come while another page is shown: only the shown page's files count.
  const QString folder = StringExtensions::PathDir(path);
  if (folder != mPagePath()) return;
  auto button = std::make_shared<TriggerResource>(number);
  button->resType = TriggerResource::kButton;
  button->directory = folder;
  qint64 row = heading + 1;
  for (; row < mNavigationList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mNavigationList->rowData(row);
    if (!rd || !RowsIsButton(rd->res()) || rd->resID() >= number) break;
  }
  VSResourceListRowDataPtr rd = row < mNavigationList->RowCount() ? mNavigationList->rowData(row) : nullptr;
  if (!rd || !RowsIsButton(rd->res()) || rd->resID() != number) {
    mNavigationList->InsertRow(row, {QString()});
    rd = mNavigationList->rowData(row);
  } else {
    // A listed row keeps its record (the property panel may be editing that very object); it is
    // read again unless it holds unapplied edits.
    if (!(touched() && mNavigationList->selectedRow() == row)) rd->dirty = true;
    rd->setVisited(true);
    return;
  }
  rd->setRes(button);
  rd->setCategory(QString::number(mCurrentStationID()));
  rd->setResID(number);
  rd->dirty = true;
  rd->setVisited(true);
  mNavigationList->RefreshRowWithResource(button, false);
}
