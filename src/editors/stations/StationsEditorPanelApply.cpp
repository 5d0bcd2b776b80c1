// Applying, reverting, creating and deleting: what an edit turns into on the controller.
#include <QGuiApplication>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <utility>

#include "DebugExtensions.h"
#include "DefinitionCounts.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "LayoutEditorPanel.h"
#include "PagePropertiesPanel.h"
#include "PageResource.h"
#include "AsyncItem.h"
#include "StationChange.h"
#include "StationPropertiesPanel.h"
#include "StationResource.h"
#include "StationStore.h"
#include "StationsEditorPanel.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerResource.h"
#include "WebLibViewer.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "lists/RecordRereads.h"
#include "lists/VSPageMenu.h"
#include "lists/VSResourceMenu.h"
#include "lists/VSResourceListBox.h"
#include "transport/ListenerErrors.h"
#include "lists/VSStationMenu.h"
#include "StationStyles.h"
#include "StringHelpers.h"

namespace {
// Tells the user about the page's apply; false when the page went while the message was up.
bool ApplyTell(const QObject* page, const QString& message, const QString& explanation = QString(),
               MessageDialog::Icon icon = MessageDialog::Icon::Note) {
  MessageDialog dialog;
  dialog.icon = icon;
  dialog.message = message;
  dialog.explanation = explanation;
  return DialogPresenter::AskAbout(page, dialog).has_value();
}

// New Station pressed and nothing made, and why.
void TellNoNewStation(const QObject* page, const QString& why) {
  ApplyTell(page, QStringLiteral("No new station was made."), why, MessageDialog::Icon::Caution);
}

DefinitionCounts::Counts ApplyCounts(const StationResource& station) {
  return {station.buttons(), station.contacts(), station.outputs(), station.ports()};
}

// The row's record was never read and its read is still to come: it holds only what was typed. A
// read that failed leaves the row unread but no longer waiting (its record is then stored as it
// stands); a new station's row has nothing to read.
bool ApplyAwaitsFirstRead(const VSResourceListRowData& row) { return row.res() && !row.resCopy && row.dirty; }

bool ApplyOptionHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }
}  // namespace

bool StationsEditorPanel::DoApply(const VSResourceListRowDataPtr& rowData, bool newStationAfterApply, bool leaving) {
  if (!rowData) {
    if (!mLayoutEditor->Visible()) return false;
    mLayoutEditor->DoApply();
    return true;
  }
  if (!rowData->res() || !editorWindow()) return false;
  // One store for each edit: one on its way as it stands (Apply or New Station pressed while it is
  // stored) is not stored again, and the new station asked for follows its store.
  if (HandedOver(rowData)) {
    if (newStationAfterApply) (void)NewStationBehindStore(rowData);
    return true;
  }
  // Until its first read has come, a record holds only what was typed: stored, it would blank
  // every other setting in the file. The edits stay on the page, to be applied once it is read.
  // One whose whole record is on its way to be stored (a new button) awaits no read: the store
  // ahead writes all the file will hold.
  if (ApplyAwaitsFirstRead(*rowData) && !StoreOnItsWay(rowData)) {
    const std::shared_ptr<Resource>& record = rowData->res();
    const QString what = std::dynamic_pointer_cast<StationResource>(record) ? QStringLiteral("Station %1").arg(record->resID)
                         : std::dynamic_pointer_cast<PageResource>(record) ? QStringLiteral("Page %1").arg(record->resID)
                                                                             : RowText(record);
    ApplyTell(this, QStringLiteral("%1 is still being read from the controller.").arg(what),
              QStringLiteral("The changes stay on the page; apply them once its settings have come."),
              MessageDialog::Icon::Caution);
    return false;
  }
  // A ticked PIN box without digits would store a page that looks guarded and is not: the panel
  // says so and unticks the box, and nothing is stored until the user applies again.
  if (pagePanel && pagePanel->page() == rowData->res() && pagePanel->RefuseEmptyPIN()) return false;
  // A number typed that no definition can take is not stored, nor any other in its place.
  if (triggerPanel && triggerPanel->trigger() == rowData->res() && triggerPanel->RefuseNumber()) return false;
  if (stationPanel)
    stationPanel->DoApply();
  else if (triggerPanel)
    triggerPanel->DoApply();
  // Whatever stopped the apply (a question declined, a number another record holds) has told the
  // user: the edits went only with a change started.
  const quint64 before = mChangesStarted;
  if (std::dynamic_pointer_cast<StationResource>(rowData->res()))
    ApplyStation(rowData, newStationAfterApply, leaving);
  else
    ApplyDefinition(rowData, newStationAfterApply, leaving);
  return mChangesStarted != before;
}

bool StationsEditorPanel::NewStationBehindStore(const VSResourceListRowDataPtr& row) {
  // The last store of it carries the edits as they stand (an earlier one may be refused).
  const auto handed = std::find_if(mHandedOver.crbegin(), mHandedOver.crend(),
                                   [&row](const HandedOverRow& out) { return row && out.row == row; });
  if (handed == mHandedOver.crend() || !handed->change || !editorWindow()) return false;
  // Behind the change under way on the window's queue, and only once it went through: a refused
  // change keeps its edits on the page, which New Station would send again unasked. A station
  // reverted while that change is out keeps nothing when it is refused (a stored one goes back to
  // its file, a new one goes): the new station is made whatever the answer.
  const bool reverted = handed->reverted && row->res()->IsEqualTo(handed->reverted.get());
  const QPointer<StationsEditorPanel> guard(this);
  const std::shared_ptr<const StationChange> change = handed->change->shared_from_this();
  editorWindow()->AsyncAdd(AsyncItem::Callback(
      [guard, change, reverted](const QVariant&) {
        if (guard && (change->succeeded() || reverted)) guard->DoNewStation();
      },
      QVariant()));
  return true;
}

void StationsEditorPanel::AddStationStoredSteps(StationChange& change, const VSResourceListRowDataPtr& rowData,
                                                bool revealFirstPage, bool listAgain) {
  change.AddCallback([this, rowData] { DoApplyCallback(rowData); });
  if (revealFirstPage) change.AddCallback([this] { NewStationRevealPageCallback(1); });
  if (listAgain) change.AddCallback([this] { ListStationsAgain(); });
  change.AddCallback([this] { BuildNavigationListCallback(); });
  change.AddReloadStations();
}

void StationsEditorPanel::AddNewStationStep(StationChange& change) {
  change.AddCallback([this] { DoNewStation(); });
}

StationStore::EarlierCreation StationsEditorPanel::NewCreationOut(const std::shared_ptr<const StationChange>& change,
                                                                  qint64 earlier) {
  // Only a folder the last creation reached holds what it made; else what those before it made
  // stays where they left it, whatever another client made since under the number it went to. A
  // folder whose making went unanswered may be another's: a listing decides.
  const QString folder = StationStore::StationFolder(earlier);
  StationStore::EarlierCreation& made = mNewCreations.earlier;
  if (mNewCreations.last && mNewCreations.last->Reached(folder))
    made = {earlier, false};
  else if (mNewCreations.last && mNewCreations.last->InDoubt(folder) && made.madeUnder != earlier)
    made = {earlier, true};
  mNewCreations.last = change;
  return made;
}

std::optional<bool> StationsEditorPanel::VerifyResourceChange(const StationResource& before,
                                                              const StationResource& after) {
  const QString explanation = DefinitionCounts::RemovalExplanation(ApplyCounts(before), ApplyCounts(after));
  if (explanation.isEmpty()) return true;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("Are you sure you want to change station properties?");
  dialog.explanation = explanation;
  dialog.actionCaption = QStringLiteral("Change");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  if (!answer) return std::nullopt;
  return answer == DialogPresenter::Button::Action;
}

void StationsEditorPanel::ApplyStation(const VSResourceListRowDataPtr& rowData, bool newStationAfterApply,
                                       bool leaving) {
  const auto station = std::static_pointer_cast<StationResource>(rowData->res());
  const std::shared_ptr<StationChange> change = NewChange();
  StationChange& queue = *change;
  qint64 renumberedFrom = -1;
  // Made by New and never stored: only the new station's own row is made afresh, whichever other
  // station is applied meanwhile. One whose store is on its way is the controller's by the time
  // this change runs: it is changed (renumbered) as a stored one is.
  const bool isNew = mNewResource >= 0 && station->resID == mNewResource && !StoreOnItsWay(rowData);
  // Its settings could not be read: asked first, under the number its file has (a renumbering
  // typed with it is not made yet); declined, everything typed stays as it is.
  if (const std::optional<bool> replaces = ReplacesUnread(rowData, leaving); !replaces || !*replaces) return;
  if (!isNew && station->newResID >= 0 && station->newResID != station->resID) {
    const qint64 from = station->resID;
    const qint64 to = station->newResID;
    if (!mStationMenu->RenumberStation(from, to)) {
      // Refused as the user leaves the station: the leave does not happen and the number stays as
      // typed, to be changed or applied again.
      if (!ApplyTell(this, StringExtensions::AlreadyExists(QStringLiteral("Station %1").arg(to))) || leaving) return;
      station->newResID = -1;
      CopyRecordToFields(station, true);
      setTouched(!station->IsEqualTo(rowData->resCopy.get()));
      return;
    }
    station->newResID = -1;
    station->directory = StationStore::StationFolder(to);
    mStationMenu->SortByRowTagAt();
    renumberedFrom = from;
    // A new station whose store is on its way is still the one being created, under its number.
    if (mNewResource == from) mNewResource = to;
  }

  if (isNew) {
    const qint64 wanted = station->newResID >= 0 ? station->newResID : station->resID;
    const std::shared_ptr<Resource> holder = mStationMenu->GetResourceByID(wanted);
    if (holder && holder != station) {
      ApplyTell(this,
                QStringLiteral("Station %1 can not be created because ").arg(wanted) +
                    StringExtensions::AlreadyExists(QStringLiteral("a Station with that ID")),
                QStringLiteral("Every Station must have a unique ID."), MessageDialog::Icon::Stop);
      return;
    }
    const qint64 earlier = station->resID;
    if (station->newResID >= 0 && station->newResID != station->resID) {
      mStationMenu->RenumberStation(station->resID, station->newResID);
      mStationMenu->SortByRowTagAt();
    }
    station->newResID = -1;
    mNewResource = station->resID;
    // Made again after a creation that failed: what that one made may have been changed since.
    const bool again = std::exchange(mNewResourceSent, true);
    const StationStore::EarlierCreation made = NewCreationOut(change, earlier);
    rowData->setResID(station->resID);
    rowData->setCategory(QString::number(station->resID));
    StationStore::QueueNewStation(queue, station, again, made);
    AddStationStoredSteps(queue, rowData, station->hasPages(), again);
    if (newStationAfterApply) AddNewStationStep(queue);
    queue.ShowProgress(QStringLiteral("Creating new Station…"));
    HandOver(rowData, queue);
    StartChange(change);
    return;
  }

  // The station being created, a store of it still out (its creation, or one behind it): whether
  // the controller holds it, and under which number, is known only once those are answered.
  if (station->resID == mNewResource && StoreOnItsWay(rowData)) {
    // It is made as the kind it went out as, and a made station is not converted: the edits stay,
    // to be applied once that store has been answered.
    const auto sent = std::find_if(mHandedOver.crbegin(), mHandedOver.crend(),
                                   [&rowData](const HandedOverRow& out) { return out.row == rowData; });
    if (const std::optional<QString> refusal =
            StationStore::ChangeRefusal(static_cast<const StationResource&>(*sent->sent), *station)) {
      if (ApplyTell(this, *refusal)) RefuseStationChange(rowData, renumberedFrom);
      return;
    }
    QueueStoreBehindCreation(queue, rowData, newStationAfterApply, renumberedFrom);
    queue.ShowProgress(QStringLiteral("Updating Station…"));
    HandOver(rowData, queue);
    StartChange(change);
    return;
  }

  // A station whose stored copy could not be read is stored as it stands, with no count change.
  const std::shared_ptr<StationResource> stored =
      rowData->resCopy ? std::dynamic_pointer_cast<StationResource>(rowData->resCopy)
                       : std::static_pointer_cast<StationResource>(station->Clone());
  if (const std::optional<QString> refusal = StationStore::ChangeRefusal(*stored, *station)) {
    if (ApplyTell(this, *refusal)) RefuseStationChange(rowData, renumberedFrom);
    return;
  }
  // The edits stay as typed, the number typed with them.
  const auto keepTyped = [this, &station, renumberedFrom] {
    if (renumberedFrom < 0) return;
    const qint64 typed = station->resID;
    mStationMenu->RenumberStation(typed, renumberedFrom);
    mStationMenu->SortByRowTagAt();
    station->newResID = typed;
    station->directory = StationStore::StationFolder(renumberedFrom);
  };
  const std::optional<bool> verified = VerifyResourceChange(*stored, *station);
  if (!verified) return;
  if (!*verified) {
    // Declined as the user leaves the station: the leave does not happen.
    if (leaving) {
      keepTyped();
      return;
    }
    RefuseStationChange(rowData, renumberedFrom);
    return;
  }
  QList<qint64> pages;
  for (qint64 row = 0; row < mPageMenu->PageCount(); ++row) pages << mPageMenu->rowData(row)->resID();
  StationStore::QueueChangedStation(queue, station, *stored, pages, renumberedFrom);
  if (renumberedFrom >= 0) KeepNumberIfNotMoved(queue, station, renumberedFrom);
  AddStationStoredSteps(queue, rowData, false);
  NoteGivenUpOnceStored(queue, rowData, leaving);
  if (renumberedFrom >= 0) queue.AddCallback([this, station] { CopyRecordToFields(station, true); });
  if (newStationAfterApply) AddNewStationStep(queue);
  queue.ShowProgress(QStringLiteral("Updating Station…"));
  HandOver(rowData, queue);
  StartChange(change);
}

bool StationsEditorPanel::ReplacesUnseen(const VSResourceListRowData& row) const {
  const std::shared_ptr<Resource>& record = row.res();
  if (!record) return false;
  const RowUnread* unread = RowUnreadNote(&row);
  const bool settings =
      std::dynamic_pointer_cast<StationResource>(record) || std::dynamic_pointer_cast<PageResource>(record);
  // A file not there is made, nothing replaced. A definition's read still on its way may find one
  // another client put there since, which its store would overtake (a station's or page's store
  // drops its reads: its settings are made whole).
  if (unread && unread->failure == ListenerErrors::kNotFound && (settings || !ReadOnItsWay(row))) return false;
  // A station's or page's stored copy is marked unread until a read or a store gives it one.
  if (settings) return row.resCopy && !row.resCopy->valid;
  return unread;
}

std::optional<bool> StationsEditorPanel::ReplacesUnread(const VSResourceListRowDataPtr& rowData, bool leaving) {
  if (!ReplacesUnseen(*rowData) || rowData.get() == mReplaceAgreed) return true;
  // A store of it is on its way, which the user agreed is to replace the file: what is applied
  // behind it replaces what that store sends, nothing unread.
  if (StoreOnItsWay(rowData)) return true;
  EditorWindow& window = *editorWindow();
  // Past the window's end nothing is packed: the project's file keeps what it holds, and its
  // working folder, offered back at the next start, keeps what was typed, as every page's.
  if (leaving && window.abandoned() && !window.projectFile().isEmpty()) return true;
  const RowUnread* unread = RowUnreadNote(rowData.get());
  // Nobody answers at the session's end: losing what was typed is worse than making a file its
  // last read found missing.
  if (leaving && window.abandoned() && unread && unread->failure == ListenerErrors::kNotFound) return true;
  const QString name = StationChange::RecordName(*rowData->res());
  const QString lost =
      QStringLiteral("If you cancel, the file is left as it is and the changes typed on %1 are lost.").arg(name);
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  // Of a file not there when last read, only a read still on its way asks.
  dialog.message = StationChange::UnreadSettingsOf(*rowData->res()) +
                   (unread && unread->failure == ListenerErrors::kNotFound ? QStringLiteral(" are still being read.")
                                                                            : QStringLiteral(" could not be read."));
  dialog.explanation = QStringLiteral("Applying replaces the file of %1 with the settings shown here.").arg(name);
  // Nobody comes back to the page as the window ends: a Cancel loses what was typed.
  if (leaving && window.EndsUnasked())
    dialog.explanation += u' ' + QStringList{window.LeaveConsequence(), lost}.join(u' ').trimmed();
  dialog.actionCaption = QStringLiteral("Replace");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  // No answer: the page went while it was asked, and nothing of it may be touched.
  if (!answer) return std::nullopt;
  const bool replaces = *answer == DialogPresenter::Button::Action;
  // At the session's end nobody saw the question: the loss is at least written down.
  if (!replaces && leaving && window.abandoned())
    DebugExtensions::Log(QStringLiteral("The changes typed on %1 are lost: the window ended, and its settings file, "
                                        "which could not be read, is left as it is.")
                             .arg(name));
  return replaces;
}

void StationsEditorPanel::NoteGivenUpOnceStored(StationChange& queue, const VSResourceListRowDataPtr& rowData,
                                                 bool leaving) {
  if (!ReplacesUnseen(*rowData)) return;
  const EditorWindow& window = *editorWindow();
  if (!leaving || !window.abandoned() || window.projectFile().isEmpty()) return;
  // Named now, under the number its file has: a renumbering is made by the store.
  QString unread = StationChange::UnreadSettingsOf(*rowData->res());
  unread[0] = unread[0].toLower();
  // Behind the store: a failed step ends the change, and what was not stored gave nothing up.
  queue.AddCallback([this, unread] {
    if (EditorWindow* ended = editorWindow()) ended->NoteGivenUp(unread);
  });
}

void StationsEditorPanel::QueueStoreBehindCreation(StationChange& queue, const VSResourceListRowDataPtr& rowData,
                                                   bool newStationAfterApply, qint64 renumberedFrom) {
  // What each store of it out before this one sends, in the order they run.
  QList<std::pair<std::shared_ptr<const StationChange>, std::shared_ptr<Resource>>> before;
  for (const HandedOverRow& handed : std::as_const(mHandedOver))
    if (handed.row == rowData && handed.change) before.append({handed.change->shared_from_this(), handed.sent});
  const auto station = std::static_pointer_cast<StationResource>(rowData->res()->Clone());
  // Chosen as it runs, so that it holds whether or not the page is still there: made again, only
  // what is missing, while none of those stores went through (refused, or not answered in time:
  // the station may have none of its files, or all of them, changed since); otherwise changed
  // from the last that did, so that the layout and the definitions it made are left as they are
  // now (the layout page stores a layout itself, outside the queue).
  // A refused creation the user had reverted meanwhile, nothing typed since, took the station off
  // the page: a station never made is then not to be, and none is made behind it.
  const QPointer<StationsEditorPanel> guard(this);
  // Renumbered meanwhile, its folder is moved to the new number: what a creation that failed made
  // there (any of it, or all when it landed unanswered) is read first, moved, and made whole.
  queue.AddChoice([this, guard, rowData, before, station, newStationAfterApply, renumberedFrom](StationChange& change) {
    std::shared_ptr<StationResource> stored;
    // One that went through having made nothing (the station dropped meanwhile) stored nothing.
    for (const auto& [earlier, sent] : before)
      if (earlier->changedFiles()) stored = std::static_pointer_cast<StationResource>(sent);
    const bool made = !stored;
    if (made && guard && NewStationRow() != rowData) return;
    const auto finish = [this, rowData, station, newStationAfterApply, made](StationChange& then) {
      AddStationStoredSteps(then, rowData, made && station->hasPages(), made);
      if (newStationAfterApply) AddNewStationStep(then);
    };
    if (made) {
      // The creation before it went out under `earlier`. The page gone, only a folder one of the
      // stores out before reached is known to hold what they made.
      const qint64 earlier = renumberedFrom >= 0 ? renumberedFrom : station->resID;
      const QString folder = StationStore::StationFolder(earlier);
      const auto any = [&before](const auto& test) { return std::any_of(before.cbegin(), before.cend(), test); };
      const bool reached = any([&folder](const auto& out) { return out.first->Reached(folder); });
      const bool inDoubt = any([&folder](const auto& out) { return out.first->InDoubt(folder); });
      const StationStore::EarlierCreation made = guard ? NewCreationOut(change.shared_from_this(), earlier)
                                                 : reached || inDoubt ? StationStore::EarlierCreation{earlier, !reached}
                                                                      : StationStore::EarlierCreation{};
      StationStore::QueueNewStation(change, station, true, made);
    } else
      StationStore::QueueChangedStation(change, station, *stored, stored->hasPages() ? QList<qint64>{1} : QList<qint64>{},
                                        renumberedFrom);
    if (guard && !made && renumberedFrom >= 0) {
      if (const auto record = std::dynamic_pointer_cast<StationResource>(rowData->res()))
        KeepNumberIfNotMoved(change, record, renumberedFrom);
    }
    finish(change);
  });
}

void StationsEditorPanel::KeepNumberIfNotMoved(StationChange& change, const std::shared_ptr<StationResource>& station,
                                               qint64 from) {
  const qint64 to = station->resID;
  change.KeepNumberIfNotMoved(
      StationStore::StationFolder(from), StationStore::StationFolder(to), QStringLiteral("station"), from, to,
      [this, station, from, to] {
        if (!mStationMenu->RenumberStation(to, from)) return false;
        mStationMenu->SortByRowTagAt();
        station->directory = StationStore::StationFolder(from);
        mStationMenu->RefreshRowWithResource(station, false);
        if (stationPanel) CopyRecordToFields(station, true);
        const VSResourceListRowDataPtr rd = mStationMenu->rowData(mStationMenu->RowWithID(from));
        setTouched(rd && !station->IsEqualTo(rd->resCopy.get()));
        return true;
      });
}

void StationsEditorPanel::RenumberPage(const VSResourceListRowDataPtr& rowData, const std::shared_ptr<PageResource>& page,
                                       const QString& station, qint64 to) {
  page->resID = to;
  page->newResID = -1;
  page->directory = station + QStringLiteral("p%1/").arg(to);
  rowData->setResID(to);
  rowData->setCategory(QStringLiteral("p%1").arg(to));
  const qint64 menuRow = mPageMenu->RowWithResource(page);
  if (menuRow >= 0) mPageMenu->setItemData(int(menuRow + mPageMenu->rowOffset()), to);
  mPageMenu->RefreshRowWithResource(page, false);
}

void StationsEditorPanel::RefuseStationChange(const VSResourceListRowDataPtr& rowData, qint64 renumberedFrom) {
  // The edits are dropped: the row shows the station as stored, under its stored number.
  if (renumberedFrom >= 0) {
    mStationMenu->RenumberStation(rowData->resID(), renumberedFrom);
    mStationMenu->SortByRowTagAt();
  }
  if (rowData->resCopy) rowData->setRes(rowData->resCopy->Clone());
  const std::shared_ptr<Resource> record = rowData->res();
  record->directory = StationStore::StationFolder(record->resID);
  CopyRecordToFields(record, false);
  mStationMenu->RefreshRowWithResource(record, false);
  setTouched(!record->IsEqualTo(rowData->resCopy.get()));
}

void StationsEditorPanel::ApplyDefinition(const VSResourceListRowDataPtr& rowData, bool newStationAfterApply,
                                          bool leaving) {
  const std::shared_ptr<Resource> record = rowData->res();
  // A page's or definition's settings not read are replaced only as a station's are; declined,
  // what was typed stays.
  if (const std::optional<bool> replaces = ReplacesUnread(rowData, leaving); !replaces || !*replaces) return;
  const std::shared_ptr<StationChange> change = NewChange();
  StationChange& queue = *change;
  // The record's own station: the menu may show another station by now (its edits are stored
  // when the user leaves it).
  const QString station = record->directory.section(u'/', 0, 1) + u'/';
  const QString category = record->directory.section(u'/', 1, 1);
  // A number refused as the user leaves the page stays as typed (the leave does not happen).
  const auto redisplay = [&] {
    if (leaving) return;
    record->newResID = -1;
    CopyRecordToFields(record, true);
    setTouched(!record->IsEqualTo(rowData->resCopy.get()));
  };
  bool pageMoved = false;
  const auto page = std::dynamic_pointer_cast<PageResource>(record);
  // A number typed back to the page's own is no move.
  if (page && page->newResID == page->resID) page->newResID = -1;
  if (page && page->newResID != -1) {
    const qint64 from = page->resID;
    const qint64 to = page->newResID;
    if (mPageMenu->RowWithID(to) >= 0) {
      if (ApplyTell(this,
                    StringExtensions::AlreadyExists(QStringLiteral("Page %1").arg(to)) +
                        QStringLiteral(" Please choose a different page number from 1 to 999.")))
        redisplay();
      return;
    }
    if (to < 1 || to > 999) {
      if (ApplyTell(this, QStringLiteral("That page number is invalid. Please use a page number from 1 to 999.")))
        redisplay();
      return;
    }
    const QString fromFolder = station + QStringLiteral("p%1/").arg(from);
    const QString toFolder = station + QStringLiteral("p%1/").arg(to);
    queue.AddMove(fromFolder, toFolder);
    queue.AddMove(StationStore::LayoutPath(station, from), StationStore::LayoutPath(station, to));
    RenumberPage(rowData, page, station, to);
    mPageMenu->setItemIndex(to);
    // Whether the page is still shown or not: the edits kept on it are the window's to ask about
    // (KeepFailedEdit), the number goes back here.
    queue.KeepNumberIfNotMoved(fromFolder, toFolder, QStringLiteral("page"), from, to,
                               [this, rowData, page, station, from, to] {
                                 if (page->resID != to) return false;
                                 const bool shown = mPageMenu->itemIndex() == to;
                                 RenumberPage(rowData, page, station, from);
                                 if (shown) mPageMenu->setItemIndex(from);
                                 if (pagePanel && mLastRowData == rowData) CopyRecordToFields(page, true);
                                 return true;
                               });
    pageMoved = true;
  }

  const auto button = std::dynamic_pointer_cast<TriggerResource>(record);
  const bool renumbered = button && button->resType == TriggerResource::kButton && record->newResID >= 0 &&
                          record->newResID != record->resID;
  if (renumbered && ButtonRowWithID(record->newResID, category) >= 0) {
    const std::optional<bool> replace = ModalAnswer::About(this, [&] {
      return mNavigationList->VerifyResourceMove(*record, QStringLiteral("Button %1").arg(record->resID),
                                                 QStringLiteral("Button %1").arg(record->newResID), category);
    });
    if (!replace) return;
    // Declined as the user leaves the button: the leave does not happen, the number stays as typed.
    if (!*replace && leaving) return;
    if (!*replace) {
      record->newResID = -1;
      CopyRecordToFields(record, false);
      setTouched(!record->IsEqualTo(rowData->resCopy.get()));
      return;
    }
  }
  if (pageMoved) {
    // The menu is listed again, in order, with the moved page chosen.
    queue.AddCallback([this, to = page->resID] {
      mPageMenu->RefreshListing(to);
      BuildNavigationListCallback();
    });
  }
  const QString oldPath = record->Path();
  // The record as applied, under the number applied: the step may run after the user has typed
  // on. A renumbered button is stored under its new number, and its old file deleted once that
  // store went through; only then does it take the number (a failed step ends the sequence, and
  // the button stays under its old one with the number typed kept).
  const std::shared_ptr<Resource> applied = record->Clone();
  if (renumbered) {
    applied->resID = record->newResID;
    applied->newResID = -1;
  }
  queue.AddStoreResource(applied);
  if (renumbered) queue.AddDelete(oldPath);
  NoteGivenUpOnceStored(queue, rowData, leaving);
  // The row is settled (clean copy, untouched) once the store has been answered, not before.
  // Whether the button went into the row of another it wrote over: that row is chosen at the end.
  const auto takenOver = std::make_shared<bool>(false);
  queue.AddCallback([this, rowData, renumbered, takenOver, to = applied->resID, category] {
    const VSResourceListRowDataPtr finishing = renumbered ? TakeButtonNumber(rowData, to, category) : rowData;
    *takenOver = finishing != rowData;
    DoApplyCallback(finishing);
  });
  queue.AddCallback([this] { BuildNavigationListCallback(); });
  queue.AddReloadStations();
  if (renumbered) {
    queue.AddCallback([this, takenOver, selection = QStringLiteral("%1/%2").arg(applied->resID).arg(category)] {
      if (*takenOver) SelectResourceID(selection);
    });
  }
  if (newStationAfterApply) AddNewStationStep(queue);
  mNavigationList->RefreshRowWithResource(record, false);
  HandOver(rowData, queue);
  StartChange(change);
}

VSResourceListRowDataPtr StationsEditorPanel::TakeButtonNumber(const VSResourceListRowDataPtr& rowData, qint64 to,
                                                               const QString& category) {
  const std::shared_ptr<Resource> record = rowData->res();
  if (!record) return rowData;
  VSResourceListRowDataPtr finishing = rowData;
  // Only button rows are looked at: an output or port of that number is never written over.
  if (const qint64 old = ButtonRowWithID(record->resID, category); old >= 0) mNavigationList->RemoveRow(old);
  if (const qint64 row = ButtonRowWithID(to, category); row >= 0) {
    finishing = mNavigationList->rowData(row);
    finishing->setRes(record);
    finishing->resCopy = rowData->resCopy;
    rowData->setRes(nullptr);
    rowData->resCopy = nullptr;
    // The record shown lives in that row from now on.
    if (mLastRowData == rowData) mLastRowData = finishing;
  }
  // What was handed over is the button under its new number; a number typed since is the next edit.
  for (HandedOverRow& handed : mHandedOver) {
    if (handed.row != rowData) continue;
    handed.row = finishing;
    handed.sent->resID = to;
    handed.sent->newResID = -1;
  }
  record->resID = to;
  if (record->newResID == to) record->newResID = -1;
  finishing->setResID(to);
  return finishing;
}

void StationsEditorPanel::HandOver(const VSResourceListRowDataPtr& row, StationChange& change) {
  if (!row || !row->res()) return;
  // Gone through, the change settles a refusal of this row the window keeps.
  change.StoresEditsOf(row->res()->Path(), row.get());
  // As handed over, the number it goes to included (a copy does not carry it).
  const std::shared_ptr<Resource> sent = row->res()->Clone();
  sent->newResID = row->res()->newResID;
  // A reread asked for before this store may bring the file as it was before it.
  for (VSResourceMenu* menu : {static_cast<VSResourceMenu*>(mStationMenu), static_cast<VSResourceMenu*>(mPageMenu)})
    menu->rereads().Drop(row->res().get());
  mNavigationList->rereads().Drop(row->res().get());
  mHandedOver.append({row, sent, &change, nullptr});
}

std::optional<PendingStore::Record> StationsEditorPanel::KeepFailedEdits(const StationChange* change) {
  QList<HandedOverRow> failed;
  mHandedOver.removeIf([&failed, change](const HandedOverRow& handed) {
    if (handed.change != change) return false;
    failed << handed;
    return true;
  });
  bool kept = true;
  QList<HandedOverRow> keeping;
  QList<std::weak_ptr<VSResourceListRowData>> rows;
  for (const HandedOverRow& handed : failed) {
    // Reverted while on its way, nothing typed since: the user's last word was Revert.
    if (handed.reverted && handed.row->res() && handed.row->res()->IsEqualTo(handed.reverted.get())) {
      BackToStored(handed.row);
      continue;
    }
    kept = KeepFailedEdit(handed.row) && kept;
    keeping << handed;
    rows << handed.row;
  }
  // Not answered in time, the store may have been made: each record is read again, and what its
  // file holds is what Revert goes back to and what a leave compares the kept edits with.
  // The station being created has no file to go back to: its next store makes it afresh.
  if (change && change->failure() == ListenerErrors::kNoAnswer)
    for (const HandedOverRow& handed : failed)
      if (handed.row != NewStationRow()) ReadStoredAgain(handed.row);
  if (!kept || keeping.isEmpty()) return std::nullopt;
  // Held by the window, whichever row or page is shown next, while a row still differs.
  const QPointer<StationsEditorPanel> guard(this);
  PendingStore::Record record;
  record.path = keeping.constFirst().row->res()->Path();
  record.holder = keeping.constFirst().row.get();
  // Told once: while the row holds just what was sent, a move to another row does not send it
  // again (HeldAsRefused).
  record.asRefused = [guard, row = std::weak_ptr<VSResourceListRowData>(keeping.constFirst().row),
                      sent = keeping.constFirst().sent] {
    const VSResourceListRowDataPtr held = row.lock();
    return guard && held && held->res() && guard->RowListed(held) && guard->RowDiffers(*held) &&
           held->res()->IsEqualTo(sent.get());
  };
  record.held = [guard, rows] {
    return guard && std::any_of(rows.cbegin(), rows.cend(), [&guard](const std::weak_ptr<VSResourceListRowData>& weak) {
             const VSResourceListRowDataPtr row = weak.lock();
             return row && guard->RowListed(row) && guard->RowDiffers(*row);
           });
  };
  record.discard = [guard, rows] {
    for (const std::weak_ptr<VSResourceListRowData>& weak : rows) {
      const VSResourceListRowDataPtr row = weak.lock();
      if (!guard || !row || !guard->RowListed(row)) continue;
      // A station being created has nothing stored to go back to: discarded, it goes.
      if (guard->NewStationRow() == row) {
        guard->BackToStored(row);
        continue;
      }
      if (guard->RevertRow(row)) continue;
      if (row == guard->mLastRowData && row->res()) {
        guard->CopyRecordToFields(row->res(), false);
        guard->setTouched(false);
      }
    }
  };
  return record;
}

bool StationsEditorPanel::RowDiffers(const VSResourceListRowData& row) const {
  const std::shared_ptr<Resource>& record = row.res();
  // The new station's own row, not a page or definition that shares its number.
  return record && (NewStationRow().get() == &row || !record->IsEqualTo(row.resCopy.get()));
}

bool StationsEditorPanel::UnderEdits(const VSResourceListRowData& row, bool edited) const {
  const auto handed = [&row](const HandedOverRow& out) { return out.row.get() == &row; };
  return row.resCopy && (edited || RowDiffers(row)) && std::none_of(mHandedOver.cbegin(), mHandedOver.cend(), handed);
}

bool StationsEditorPanel::ReadOnItsWay(const VSResourceListRowData& row) const {
  return mNavigationList->rereads().OnItsWay(row.res().get());
}

bool StationsEditorPanel::ShownHoldsEdits(const VSResourceListRowDataPtr& row) const {
  return row && !row->loading && (UnderEdits(*row, false) || HeldAsRefused(row));
}

bool StationsEditorPanel::HeldAsRefused(const VSResourceListRowDataPtr& row) const {
  EditorWindow* window = editorWindow();
  return window && row && row->res() && !HandedOver(row) && window->KeepsAsRefused(row.get());
}

bool StationsEditorPanel::LeaveStoresFirst() const { return touched() && !HeldAsRefused(mLastRowData); }

bool StationsEditorPanel::LeaveStores(bool newStationBehind) {
  if (!LeaveStoresFirst()) return true;
  const std::optional<bool> sent =
      ModalAnswer::About(this, [this, newStationBehind] { return DoApply(mLastRowData, newStationBehind, true); });
  return sent && *sent;
}

bool StationsEditorPanel::RowListed(const VSResourceListRowDataPtr& row) const {
  const std::shared_ptr<Resource>& record = row->res();
  if (!record) return false;
  if (const qint64 at = mNavigationList->RowWithResource(record); at >= 0 && mNavigationList->rowData(at) == row)
    return true;
  if (const qint64 at = mStationMenu->RowWithResource(record); at >= 0 && mStationMenu->rowData(at) == row) return true;
  const qint64 at = mPageMenu->RowWithResource(record);
  return at >= 0 && mPageMenu->rowData(at) == row;
}

bool StationsEditorPanel::KeepFailedEdit(const VSResourceListRowDataPtr& row) {
  const std::shared_ptr<Resource> record = row->res();
  if (!record) return false;
  const auto differs = [&] { return RowDiffers(*row); };
  if (row == mLastRowData) {
    // Still shown: the edits stay in the fields, to be applied again.
    setTouched(differs());
    return true;
  }
  // A later store of it is on its way with the edits as they stand: it settles this refusal, or
  // is refused in turn and shows them then. The row the user went on to stays shown.
  if (StoreOnItsWay(row)) return RowListed(row);
  // The user went on to another row: as long as nothing there is edited, the failed row is shown
  // again with its edits; otherwise its edits stay in its row, held by the window, which shows them
  // when the user asks for them (ShowKept).
  if (!touched() && ShowKeptRow(row)) return true;
  if (RowListed(row) && differs()) return true;
  RevertRow(row);
  return false;
}

bool StationsEditorPanel::ShowKeptRow(const VSResourceListRowDataPtr& row) {
  const std::shared_ptr<Resource> record = row ? row->res() : nullptr;
  // Shown only once the row shown now was left (its edits applied or refused): nothing is chosen
  // otherwise.
  if (!record || touched() || ShowsRefusedNumber()) return false;
  if (const qint64 at = mNavigationList->RowWithResource(record); at >= 0 && mNavigationList->rowData(at) == row) {
    ShowRow(at, false);
  } else if (const qint64 at = mStationMenu->RowWithResource(record); at >= 0 && mStationMenu->rowData(at) == row) {
    mStationMenu->setItemIndex(record->resID);
    ShowStation(record->resID);
  } else if (const qint64 at = mPageMenu->RowWithResource(record); at >= 0 && mPageMenu->rowData(at) == row) {
    // A page of the station shown: chosen again, with its settings.
    mPageMenu->setItemIndex(record->resID);
    ShowPage(record->resID);
  } else {
    return false;
  }
  setTouched(RowDiffers(*row));
  return true;
}

void StationsEditorPanel::ShowKept(const QString& record) {
  const auto of = [&record](const VSResourceListRowDataPtr& rd) {
    return rd && rd->res() && rd->res()->Path().compare(record, Qt::CaseInsensitive) == 0;
  };
  VSResourceListRowDataPtr kept;
  for (qint64 at = 0; at < mNavigationList->RowCount() && !kept; ++at)
    if (const VSResourceListRowDataPtr rd = mNavigationList->rowData(at); of(rd)) kept = rd;
  for (VSResourceMenu* menu : {static_cast<VSResourceMenu*>(mStationMenu), static_cast<VSResourceMenu*>(mPageMenu)})
    for (qint64 at = 0; at < menu->MenuRowCount() && !kept; ++at)
      if (const VSResourceListRowDataPtr rd = menu->rowData(at); of(rd)) kept = rd;
  // Shown already, with its edits.
  if (kept && kept == mLastRowData) return;
  if (ShowKeptRow(kept)) return;
  // Never nothing without a word: what the page shows now is the user's, and is not replaced unasked.
  ApplyTell(this, QStringLiteral("The kept changes could not be shown."),
            kept && (touched() || ShowsRefusedNumber())
                ? QStringLiteral("The changes on this page are not applied yet. Apply or revert them, then try again.")
                : QStringLiteral("Their record is no longer listed here."),
            MessageDialog::Icon::Caution);
}

bool StationsEditorPanel::RevertRow(const VSResourceListRowDataPtr& row) {
  if (!row || !row->res()) return false;
  // What the controller holds once the stores on their way are answered: the last one handed
  // over, else the copy last read or stored.
  std::shared_ptr<Resource> stored = row->resCopy;
  for (const HandedOverRow& handed : std::as_const(mHandedOver))
    if (handed.row == row) stored = handed.sent;
  if (!stored) {
    // Nothing of it was read or stored (a button pasted under a new number): the page's button
    // files, listed again, show whether the controller holds one.
    const auto button = std::dynamic_pointer_cast<TriggerResource>(row->res());
    if (!button || button->resType != TriggerResource::kButton || !mIsVariableButtonStation()) return false;
    // Given up: it holds no edit the window keeps, and goes with the listing unless a file is there.
    row->resCopy = row->res()->Clone();
    EnumerateButtonResources();
    return true;
  }
  const QString folder = row->res()->directory;
  row->setRes(stored->Clone());
  row->res()->directory = folder;
  mStationMenu->RefreshRowWithResource(row->res(), false);
  mPageMenu->RefreshRowWithResource(row->res(), false);
  mNavigationList->RefreshRowWithResource(row->res(), false);
  return false;
}

void StationsEditorPanel::DoApplyCallback(const VSResourceListRowDataPtr& rowData) {
  // The store has been answered: what was applied is now what the controller holds. What the user
  // typed since is the next edit. The window's queue answers a row's stores in the order they were
  // handed over: this is the first of them, and those after it are still on their way.
  std::shared_ptr<Resource> sent;
  if (const auto first = std::find_if(mHandedOver.cbegin(), mHandedOver.cend(),
                                      [&rowData](const HandedOverRow& handed) { return handed.row == rowData; });
      first != mHandedOver.cend()) {
    sent = first->sent;
    mHandedOver.erase(first);
  }
  if (rowData && rowData->res()) {
    rowData->resCopy = (sent ? sent : rowData->res())->Clone();
    // Its file holds what this page wrote: nothing unread is left to ask about or to keep from a copy.
    mRowsUnread.remove(rowData.get());
  }
  // Only the new station's own store ends its creation: another station's answer may come while
  // that store is still out, or refused and kept.
  if (rowData && NewStationRow() == rowData) NewStationEnded();
  // The row shown may be another's: a new station made meanwhile is all edit.
  const std::shared_ptr<Resource> shown = mLastRowData ? mLastRowData->res() : nullptr;
  const bool typedOn = shown && (mLastRowData->resCopy ? !shown->IsEqualTo(mLastRowData->resCopy.get())
                                                       : NewStationRow() == mLastRowData);
  setTouched(typedOn);
  TouchedChanged(typedOn);
  if (rowData && rowData->res()) {
    mStationMenu->RefreshRowWithResource(rowData->res(), false);
    mNavigationList->RefreshRowWithResource(rowData->res(), false);
  }
  if (mLayoutEditor->StationView()) {
    const std::shared_ptr<PageResource> page = mCurrentPage();
    SendEditLayout(mCurrentStationID(), page ? page->resID : 0);
  }
}

void StationsEditorPanel::BuildNavigationListCallback() { BuildNavigationList(mCurrentStation(), false); }

// ---------------------------------------------------------------------------------------------
// Reverting and deleting

void StationsEditorPanel::DoRevert() {
  if (stationPanel) {
    stationPanel->DoRevert();
  } else if (triggerPanel) {
    triggerPanel->DoRevert();
  } else if (mLayoutEditor->Visible()) {
    mLayoutEditor->DoRevert();
    return;
  }
  // A new station whose store is on its way is the controller's once answered: it reverts as a
  // stored one does (and goes if that store is refused). Another station shown reverts alone.
  if (mNewResource >= 0 && mNewResource == mCurrentStationID() &&
      !StoreOnItsWay(NewStationRow())) {
    CancelNewStation();
    return;
  }
  VSResourceListRowDataPtr rd;
  if (stationPanel || pagePanel) {
    rd = stationPanel ? mStationMenu->SelectedRowData() : mPageMenu->SelectedRowData();
  } else if (triggerPanel || outputPanel || portPanel) {
    const qint64 row = mNavigationList->selectedRow();
    rd = row < 0 ? nullptr : mNavigationList->rowData(row);
  }
  if (rd && rd->res() && (rd->resCopy || StoreOnItsWay(rd))) {
    RevertRow(rd);
    for (HandedOverRow& handed : mHandedOver)
      if (handed.row == rd) handed.reverted = rd->res()->Clone();
    CopyRecordToFields(rd->res(), false);
  } else if (rd && RevertRow(rd)) {
    // Nothing to show until the listing has told whether the row stays.
    ClearFields();
  }
  setTouched(false);
  if (QWidget* top = window()) top->activateWindow();
}

void StationsEditorPanel::DeleteSelectedStation() {
  const std::shared_ptr<StationResource> station = mCurrentStation();
  if (!station || !editorWindow()) return;
  if (!ApplyOptionHeld()) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("Do you want to delete the Station \"%1\"?").arg(station->name());
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
  }
  // A station never stored has no folder: dropping it is its deletion. One whose store is on its
  // way is deleted behind that store, as a stored one, so nothing of it stays on the controller.
  if (mNewResource >= 0 && station->resID == mNewResource &&
      !StoreOnItsWay(mStationMenu->rowData(mStationMenu->RowWithID(station->resID)))) {
    DoRevert();
    return;
  }
  const std::shared_ptr<StationChange> change = NewChange();
  change->AddDelete(mStationPath());
  // Reached only when the folder went: a failed deletion is told and the station stays listed.
  change->AddCallback([this, number = station->resID] { DeleteStationCallback(number); });
  change->AddReloadStations();
  StartChange(change);
}

VSResourceListRowDataPtr StationsEditorPanel::NewStationRow() const {
  return mNewResource >= 0 ? mStationMenu->rowData(mStationMenu->RowWithID(mNewResource)) : nullptr;
}

void StationsEditorPanel::NewStationEnded() {
  mNewResource = -1;
  mNewCreations = {};
}

void StationsEditorPanel::DropNewStation() {
  // By its number: the menu may show another station by now.
  mStationMenu->DeleteRow(mStationMenu->RowWithID(mNewResource));
  NewStationEnded();
  // A creation that went out and failed or went unanswered may have left its folders, or the
  // whole station: the stations are listed again, so that the page shows what stayed and the
  // next New takes a number past it.
  if (std::exchange(mNewResourceSent, false)) ListStationsAgain();
}

void StationsEditorPanel::CancelNewStation() {
  DropNewStation();
  const qint64 back = mStationMenu->RowWithID(mRevertStationID) >= 0 ? mRevertStationID : 0;
  mStationMenu->setItemIndex(back);
  setTouched(false);
  TouchedChanged(false);
  if (mStationMenu->itemIndex() >= 0)
    ShowStation(back);
  else
    ClearFields();
}

void StationsEditorPanel::BackToStored(const VSResourceListRowDataPtr& row) {
  const bool shown = row == mLastRowData;
  if (row && NewStationRow() == row) {
    if (shown) {
      CancelNewStation();
    } else {
      DropNewStation();
      TouchedChanged(touched());
    }
    return;
  }
  RevertRow(row);
  if (!shown || !row->res()) return;
  CopyRecordToFields(row->res(), false);
  setTouched(RowDiffers(*row));
}

void StationsEditorPanel::DeleteStationCallback(qint64 number) {
  const bool shown = mCurrentStationID() == number;
  // Deleted behind its own creation, which it ends whatever that store's answer was.
  if (mNewResource == number) NewStationEnded();
  mStationMenu->DeleteRow(mStationMenu->RowWithID(number));
  // The user may have gone on to another station while the folder was being deleted.
  if (!shown) return;
  setTouched(false);
  // Station 0, or where the show has none the lowest listed: a page showing no station while the
  // menu lists some would leave the user nothing to type into and nothing chosen.
  qint64 next = mStationMenu->RowWithID(0) >= 0 ? 0 : -1;
  if (next < 0 && mStationMenu->MenuRowCount() > 0)
    if (const VSResourceListRowDataPtr first = mStationMenu->rowData(0); first && first->res()) next = first->res()->resID;
  if (next >= 0) {
    mStationMenu->setItemIndex(next);
    ShowStation(next);
    return;
  }
  // No station left: nothing is shown.
  BuildNavigationList(nullptr, true);
  DisplayPagesUI(false);
  ClearFields();
}

// ---------------------------------------------------------------------------------------------
// Creating a station

void StationsEditorPanel::DoNewStation() {
  // The new station takes the page off the record shown: its edits are stored first and the new
  // station follows that store. A station made by New and not stored yet is stored too (choosing
  // another station drops it instead). Where the edits cannot go (told, or a question declined)
  // they stay as typed and no station is made.
  if (LeaveStoresFirst()) {
    (void)LeaveStores(true);
    return;
  }
  // Shown again while its store is out, nothing typed since, the station is on its way as it
  // stands: the new station follows that store as it does when pressed before the station was left.
  if (HandedOver(mLastRowData) && NewStationBehindStore(mLastRowData)) return;
  // The number past the highest is free only in a whole listing of the stations: one on its way
  // may still bring a higher one, which the new station would be stored over.
  if (mNewWaitsForListing) return;
  mNewWaitsForListing = true;
  const QPointer<StationsEditorPanel> alive(this);
  mStationMenu->WhenListed([this, alive](bool whole) {
    if (!alive) return;
    mNewWaitsForListing = false;
    if (!whole) {
      TellNoNewStation(this, QStringLiteral("The stations could not be listed, so no free number is known."));
      return;
    }
    // What the user typed while the listing came is stored first, as when New Station is pressed
    // after typing: the new station follows that store, and is not made when it does not go.
    if (LeaveStoresFirst()) {
      (void)LeaveStores(true);
      return;
    }
    // One new station at a time: New follows the store of the one being created, or says why
    // it waits (refused, that station's edits are kept until applied or reverted).
    if (mNewResource >= 0) {
      if (!NewStationBehindStore(NewStationRow()))
        TellNoNewStation(this, QStringLiteral("Station %1 is not stored yet. Apply or revert it first.").arg(mNewResource));
      return;
    }
    MakeNewStation();
  });
}

void StationsEditorPanel::MakeNewStation() {
  const std::shared_ptr<StationResource> current = mCurrentStation();
  mRevertStationID = current ? current->resID : -1;
  const qint64 number = std::max<qint64>(mStationMenu->HighestID() + 1, 1);
  auto station = std::make_shared<StationResource>();
  station->resID = number;
  station->setName(QStringLiteral("Untitled Station"));
  station->setDriverID(StationStyles::kBusDriver);
  station->setStation(number);
  station->setHubID(0);
  station->setStyle(QLatin1String(StationStyles::kSelvane));
  station->setButtons(8);
  station->setWebAccess(true);
  // Named by its folder, as a listed station is.
  mStationMenu->AddResourceWithID(number, station, QString::number(number), 0, QDateTime());
  // The station is only in the editor until it is stored: there is nothing on the controller to
  // read for its row (a read would tell the user its configuration is missing).
  station->directory = StationStore::StationFolder(number);
  if (const VSResourceListRowDataPtr rd = mStationMenu->rowData(mStationMenu->RowWithID(number))) {
    rd->dirty = false;
    rd->loading = false;
  }
  mNewResource = number;
  mNewResourceSent = false;
  setTouched(true);
  TouchedChanged(true);
  mStationMenu->setItemIndex(number);
  ShowStation(number);
  // What the user types next names the new station, as in every list editor.
  if (stationPanel) {
    if (SuperTextField* name = stationPanel->NameField()) {
      name->setFocus(Qt::OtherFocusReason);
      name->selectAll();
    }
  }
}

void StationsEditorPanel::NewStationRevealPageCallback(qint64 page) {
  mPageMenu->path = StationStore::StationFolder(mCurrentStationID());
  mPageMenu->RemoveAllRows();
  auto record = std::make_shared<PageResource>();
  record->resID = page;
  record->directory = mPageMenu->path + QStringLiteral("p%1/").arg(page);
  mPageMenu->AddResourceWithID(page, record, QStringLiteral("p%1").arg(page), 0, QDateTime());
  mPageMenu->rowData(mPageMenu->RowWithID(page))->dirty = true;
  mPageMenu->setItemIndex(page);
  DisplayPagesUI(true);
  SendEditLayout(mCurrentStationID(), page);
}
