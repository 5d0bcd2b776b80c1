// The show editor window's record of its tickets: every store a page begins (BeginStore) and every
// request that changes the show's files is one record, from its start to its answer; a refused one
// stays while a leave begun before the refusal is under way, and one whose page kept its edits
// until they are stored, gone or discarded. Every leave asks this record, and nothing else, what
// is pending, refused and kept.
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "PendingStore.h"
#include "editor/FileOperationQueue.h"
#include "editor/NavigationPath.h"
#include "editor/ShowEditorWindow.h"
#include "editor/ShowEditorWindowTicket.h"
#include "sourcelist/SourceListItem.h"
#include "transport/ListenerErrors.h"

std::shared_ptr<PendingStore> ShowEditorWindow::BeginStore(const QString& failureMessage) {
  auto ticket = std::make_shared<Ticket>();
  ticket->asked = mLastAsked = ++mClock;
  mTickets.append(ticket);
  auto store =
      std::make_shared<PendingStore>(failureMessage, [window = std::weak_ptr<ShowEditorWindow*>(mStoreListener),
                                                      weak = std::weak_ptr<Ticket>(ticket)](const PendingStore& store) {
        const std::shared_ptr<ShowEditorWindow*> listener = window.lock();
        const TicketPtr answered = weak.lock();
        if (listener && *listener && answered) (*listener)->StoreAnswered(answered, store);
      });
  // A store is made on the page shown (its Apply, a record left, a leave of it).
  store->setWhere(ShownItemPath());
  ticket->store = store;
  return store;
}

QString ShowEditorWindow::ShownItemPath() const {
  if (!mSelectedSourceListItem) return QString();
  const SourceListItemPtr parent = mSelectedSourceListItem->Parent();
  return NavigationPath::Of(parent ? QStringList{parent->Name, mSelectedSourceListItem->Name}
                                   : QStringList{mSelectedSourceListItem->Name});
}

void ShowEditorWindow::AddRelayTicket(std::shared_ptr<StoreRelay> relay) {
  auto ticket = std::make_shared<Ticket>();
  ticket->state = Ticket::State::Relayed;
  ticket->asked = mLastAsked = ++mClock;
  ticket->relay = std::move(relay);
  mTickets.append(std::move(ticket));
}

std::shared_ptr<ShowEditorWindow::StoreRelay> ShowEditorWindow::TakeRelay(const StoreRelay* relay) {
  const QList<std::shared_ptr<StoreRelay>> taken =
      TakeRelays([relay](const StoreRelay& candidate) { return &candidate == relay; });
  return taken.isEmpty() ? nullptr : taken.constFirst();
}

QList<std::shared_ptr<ShowEditorWindow::StoreRelay>> ShowEditorWindow::TakeRelays(
    const std::function<bool(const StoreRelay&)>& which) {
  QList<std::shared_ptr<StoreRelay>> taken;
  mTickets.removeIf([&taken, &which](const TicketPtr& ticket) {
    if (ticket->state != Ticket::State::Relayed || !ticket->relay || (which && !which(*ticket->relay))) return false;
    taken << ticket->relay;
    return true;
  });
  if (!taken.isEmpty()) ScheduleLeaveCheck();
  return taken;
}

bool ShowEditorWindow::storesPending() const {
  return mQueue->holdsChanges() || std::any_of(mTickets.cbegin(), mTickets.cend(), [](const TicketPtr& ticket) {
           return ticket->state == Ticket::State::Pending || ticket->state == Ticket::State::Relayed;
         });
}

bool ShowEditorWindow::StoresOfEditsPending() const {
  return std::any_of(mTickets.cbegin(), mTickets.cend(),
                     [](const TicketPtr& ticket) { return ticket->state == Ticket::State::Pending; });
}

bool ShowEditorWindow::RefusedSince(quint64 since) const {
  return std::any_of(mTickets.cbegin(), mTickets.cend(), [since](const TicketPtr& ticket) {
    return (ticket->state == Ticket::State::Refused || ticket->state == Ticket::State::Kept) && !ticket->repeated &&
           ticket->refused > since;
  });
}

bool ShowEditorWindow::RefusedAskedSince(quint64 since) const {
  return std::any_of(mTickets.cbegin(), mTickets.cend(), [since](const TicketPtr& ticket) {
    return (ticket->state == Ticket::State::Refused || ticket->state == Ticket::State::Kept) && ticket->asked > since;
  });
}

bool ShowEditorWindow::KeptAgainSince(quint64 since) const {
  return std::any_of(mTickets.cbegin(), mTickets.cend(), [since](const TicketPtr& ticket) {
    return ticket->state == Ticket::State::Kept && ticket->repeated && ticket->refused > since && ticket->record.held();
  });
}

QStringList ShowEditorWindow::keptStores() const {
  QStringList messages;
  for (const TicketPtr& ticket : mTickets)
    if (ticket->state == Ticket::State::Kept && ticket->record.held()) messages << ticket->message;
  return messages;
}

bool ShowEditorWindow::holdsKeptEditsOf(const void* holder) const {
  return holder && std::any_of(mTickets.cbegin(), mTickets.cend(), [holder](const TicketPtr& ticket) {
           return ticket->state == Ticket::State::Kept && ticket->record.holder == holder && ticket->record.held();
         });
}

bool ShowEditorWindow::KeepsAsRefused(const void* holder) const {
  return holder && std::any_of(mTickets.cbegin(), mTickets.cend(), [holder](const TicketPtr& ticket) {
           const PendingStore::Record& record = ticket->record;
           return ticket->state == Ticket::State::Kept && record.holder == holder && record.held() &&
                  record.asRefused && record.asRefused();
         });
}

bool ShowEditorWindow::StoreOnItsWay(const Ticket& kept) const {
  const PendingStore::Record& record = kept.record;
  return std::any_of(mTickets.cbegin(), mTickets.cend(), [&record](const TicketPtr& ticket) {
    const std::shared_ptr<PendingStore> store = ticket->state == Ticket::State::Pending ? ticket->store.lock() : nullptr;
    return store && store->record().SameAs(record);
  });
}

QList<ShowEditorWindow::TicketPtr> ShowEditorWindow::HeldKeptStores() {
  QList<TicketPtr> held;
  for (const TicketPtr& ticket : std::as_const(mTickets)) {
    if (ticket->state != Ticket::State::Kept) continue;
    if (ticket->record.held())
      held << ticket;
    // While a store of the record is on its way its page holds the edits as sent: its answer
    // settles the refusal, or repeats it.
    else if (!StoreOnItsWay(*ticket))
      ticket->state = Ticket::State::Refused;
  }
  ForgetRefusals();
  return held;
}

bool ShowEditorWindow::HoldsKeptIn(const QString& folder) {
  const QString below = folder + u'/';
  const QList<TicketPtr> kept = HeldKeptStores();
  return std::any_of(kept.cbegin(), kept.cend(), [&below](const TicketPtr& ticket) {
    return ticket->record.path.startsWith(below, Qt::CaseInsensitive);
  });
}

void ShowEditorWindow::DiscardKeptIn(const QString& folder) {
  const QPointer<ShowEditorWindow> window(this);
  for (const TicketPtr& ticket : HeldKeptStores()) {
    if (!ticket->record.path.startsWith(folder, Qt::CaseInsensitive)) continue;
    DiscardKept(ticket);
    if (!window) return;
  }
}

void ShowEditorWindow::DiscardKept(const TicketPtr& ticket) {
  if (ticket->state != Ticket::State::Kept) return;
  // Still a refusal for the leaves begun before it, but nothing is kept.
  ticket->state = Ticket::State::Refused;
  const std::function<void()> discard = ticket->record.discard;
  ForgetRefusals();
  if (discard) discard();
}

void ShowEditorWindow::ForgetRefusals() {
  const quint64 earliest = EarliestLeave();
  mTickets.removeIf([earliest](const TicketPtr& ticket) {
    return ticket->state == Ticket::State::Refused && ticket->refused <= earliest;
  });
}

QString ShowEditorWindow::RefusalReason(const PendingStore& store) const {
  const QString device = bundlePath.isEmpty() ? QStringLiteral("The controller") : QStringLiteral("The project folder");
  QString reason;
  // A store that never left the program, that it refused before asking (a name taken), or an old
  // file it left unasked (not read, or not listed) is the page's to explain; the others the
  // device's answer.
  if (store.result() == ListenerErrors::kNoAnswer)
    reason = device + QStringLiteral(" did not answer in time, so it is not known whether the change arrived.");
  else if (store.result() != ListenerErrors::kNotHandedOver && store.result() != ListenerErrors::kNameTaken &&
           store.result() != ListenerErrors::kOldFileUnread && store.result() != ListenerErrors::kOldFileUnanswered &&
           store.result() != ListenerErrors::kOtherLettersUnlisted)
    reason = device + QStringLiteral(" did not store it: ") + ListenerErrors::Reason(store.result()) + u'.';
  if (!store.detail().isEmpty()) reason += (reason.isEmpty() ? QString() : QStringLiteral(" ")) + store.detail();
  return reason;
}

void ShowEditorWindow::StoreAnswered(const TicketPtr& ticket, const PendingStore& store) {
  // The newest answer about a record is the one the window holds: it settles an earlier refusal
  // of the same record, or takes its place.
  const PendingStore::Record& record = store.record();
  bool keptBefore = false;
  if (!record.path.isEmpty())
    for (const TicketPtr& earlier : std::as_const(mTickets))
      if (earlier != ticket && earlier->state == Ticket::State::Kept && earlier->record.SameAs(record)) {
        earlier->state = Ticket::State::Refused;
        keptBefore = keptBefore || earlier->record.held();
      }
  if (store.stored()) {
    mTickets.removeOne(ticket);
    ForgetRefusals();
    ScheduleLeaveCheck();
    return;
  }
  ticket->refused = ++mClock;
  ticket->message = store.message();
  ticket->where = store.where();
  ticket->state = Ticket::State::Refused;
  if (!record.path.isEmpty() && store.kept() && record.held) {
    ticket->state = Ticket::State::Kept;
    ticket->record = record;
    ticket->unanswered = store.result() == ListenerErrors::kNoAnswer;
    ticket->keptWords = store.keptWords();
    // Told already, and the user asked to close, quit or save: the leave's question says it.
    ticket->repeated = keptBefore && AsksAboutKeptSince(ticket->asked);
  }
  // A window that has let go of its device (it closed) has no page left to go back to.
  if (mAbandoned || !mVestro) {
    DebugExtensions::Log(store.failureMessage() + QStringLiteral(" (error %1, window gone)").arg(store.result()));
    return;
  }
  QString explanation = RefusalReason(store);
  // A reason may be empty (the page's own refusals say it all in their headline).
  const auto add = [&explanation](const QString& words) {
    explanation += (explanation.isEmpty() ? QString() : QStringLiteral(" ")) + words;
  };
  if (ticket->repeated) {
    // The leave's question says it, with this refusal's reason: the first one's may differ. That
    // the device did not answer in time the question says itself, once: only the page's words.
    ticket->reason = ticket->unanswered ? store.detail() : explanation;
    DebugExtensions::Log(store.failureMessage() + QStringLiteral(" (error %1, kept again)").arg(store.result()));
    CheckLeaves();
    return;
  }
  const QString consequence = LeaveConsequence();
  // The leaves give up before the user reads why: nothing asks about them meanwhile (a quit's
  // question "Still storing…" among them).
  CheckLeaves();
  ForgetRefusals();
  // After a time-out the change may have been made: what a refusal leaves as it was is not said.
  if (!store.refusalEnd().isEmpty()) {
    if (store.result() != ListenerErrors::kNoAnswer) add(store.refusalEnd());
  }
  // Its page holds them as sent by a later store of the record, still on its way: nothing is left
  // to apply, and that store's answer settles them.
  else if (store.kept() && ticket->state == Ticket::State::Kept && !record.held() && StoreOnItsWay(*ticket))
    add(QStringLiteral("The changes go on with the store asked for after this one."));
  // As the window ends unasked nobody goes back to the page: the consequence says what becomes of
  // the changes.
  else if (!EndsUnasked())
    add(store.kept() ? QStringLiteral("The changes are kept on the page; apply them again.")
                     : QStringLiteral("The changes could not be kept: make them again."));
  if (!consequence.isEmpty()) add(consequence);
  DebugExtensions::Log(store.failureMessage() + QStringLiteral(" (error %1)").arg(store.result()));
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = store.message();
  dialog.explanation = explanation;
  const QPointer<QWidget> focus = mPageFocus;
  if (!DialogPresenter::AskAbout(this, dialog)) return;
  RestorePageFocus(focus);
}
