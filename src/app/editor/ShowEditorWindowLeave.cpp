// The show editor window's one road out of a page (another section, Close, Quit, Save): the
// page's open editors are ended, its edits handed to their stores, and the leave goes on only
// when the window has heard every store answered and none refused. The leave asks the window's
// record of its tickets (BeginStore, the requests that change files) and its queue, so no page can
// leave one out.
#include <QAbstractItemView>
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "DialogPresenter.h"
#include "editor/FileOperationQueue.h"
#include "editor/NavigationPath.h"
#include "editor/ShowEditorWindow.h"
#include "editor/ShowEditorWindowTicket.h"
#include "panels/EditorPanelView.h"
#include "panels/OpenEditors.h"
#include "panels/VSEditorPanel.h"
#include "sourcelist/SourceList.h"
#include "sourcelist/SourceListItem.h"

struct ShowEditorWindow::Leave {
  LeaveReason reason = LeaveReason::Section;
  std::function<void(bool stored)> then;
  // The shown page and the pages shown inside it, the innermost first.
  QList<QPointer<VSEditorPanel>> pages;
  // The tickets' clock when the leave began: a ticket refused after it gives the leave up, unless
  // the window ends unasked (EndsUnasked).
  quint64 since = 0;
  int rounds = 0;
  // The clock when the last round began.
  quint64 roundSince = 0;
  // The last round handed something to a store.
  bool storedInRound = false;
  // A round asks its pages, whose questions run the event loop: the checks that come meanwhile
  // wait for the round's end, which checks itself.
  bool asking = false;
  // Where the keyboard focus was on the page when the leave began.
  QPointer<QWidget> focus;
  bool done = false;
};

namespace {
bool ShowEditorWindowLeaveHolds(const QList<QPointer<VSEditorPanel>>& pages) {
  return std::any_of(pages.cbegin(), pages.cend(),
                     [](const QPointer<VSEditorPanel>& page) { return page && page->HasPendingEdits(); });
}
}  // namespace

quint64 ShowEditorWindow::EarliestLeave() const {
  quint64 earliest = mClock;
  for (const std::shared_ptr<Leave>& leave : mLeaves) earliest = std::min(earliest, leave->since);
  return earliest;
}

void ShowEditorWindow::StoreShownPage(LeaveReason reason, std::function<void(bool stored)> then) {
  auto leave = std::make_shared<Leave>();
  leave->reason = reason;
  leave->then = std::move(then);
  leave->since = mClock;
  leave->focus = mPageFocus;
  if (VSEditorPanel* panel = currentPanel()) {
    for (VSEditorPanel* inner : panel->findChildren<VSEditorPanel*>())
      if (inner->isVisibleTo(panel)) leave->pages.prepend(inner);
    leave->pages.append(panel);
  }
  mLeaves.append(leave);
  StorePages(leave);
}

void ShowEditorWindow::StorePages(const std::shared_ptr<Leave>& leave) {
  ++leave->rounds;
  leave->roundSince = mClock;
  leave->storedInRound = false;
  leave->asking = true;
  const quint64 asked = mLastAsked;
  const QPointer<ShowEditorWindow> window(this);
  if (!leave->pages.isEmpty() && leave->pages.constLast()) {
    VSEditorPanel& shown = *leave->pages.constLast();
    QAbstractItemView* refusedIn = nullptr;
    if (!OpenEditors::End(shown, &refusedIn)) {
      // The cell stays open with what was typed, and the focus goes back into it.
      if (refusedIn) leave->focus = OpenEditors::CellEditor(*refusedIn);
      shown.TellCellRefused(refusedIn ? OpenEditors::OpenCellText(*refusedIn) : QString());
      if (!window) return;
      FinishLeave(leave, false);
      return;
    }
  }
  for (const QPointer<VSEditorPanel>& page : QList(leave->pages)) {
    const bool stored = !page || page->StorePendingEdits();
    if (!window) return;
    if (!stored) {
      FinishLeave(leave, false);
      return;
    }
  }
  leave->storedInRound = asked != mLastAsked;
  leave->asking = false;
  CheckLeave(leave);
}

void ShowEditorWindow::CheckLeave(const std::shared_ptr<Leave>& leave) {
  if (leave->done || leave->asking) return;
  // A refusal while the leave waited keeps the page: it was told with what became of the leave.
  // As the window ends unasked nobody goes back to the page: only a refusal of a store asked since
  // the leave's last round began ends it, and what an older refusal or time-out gave back to a
  // page (the renumbering a refused deletion leaves) is stored by the next round; the page's road
  // keeps back what a deletion not answered in time may have taken (RecordRoad::GoesWithTheWindow).
  if (EndsUnasked() ? RefusedAskedSince(leave->roundSince) : RefusedSince(leave->since)) {
    FinishLeave(leave, false);
    return;
  }
  // Heard again when a store is answered or a queued operation ends. Another section waits only
  // for the stores of edits (and for what its own round asked); the window's end and a save wait
  // for every change on its way, since the folder is packed or let go after them.
  const bool waits = leave->reason == LeaveReason::Section
                         ? StoresOfEditsPending() || (leave->storedInRound && storesPending())
                         : storesPending();
  if (waits) return;
  // Edits a refusal kept, stored again by this leave and refused again: the leave asks about them
  // (and what else is kept), as it does about kept edits on other pages; once, when no store is
  // out any more, so that a second one refused again is in the same question.
  if (leave->reason != LeaveReason::Section && !EndsUnasked() && KeptAgainSince(leave->since)) {
    AskAboutKeptStores(leave, HeldKeptStores());
    return;
  }
  if (ShowEditorWindowLeaveHolds(leave->pages)) {
    // Edits typed while the stores ran are stored in turn; a page that stored nothing of what it
    // holds would lose it, so the leave does not happen. Ending unasked, what a refusal gave back
    // to the page since its last round is asked for again.
    if ((leave->storedInRound || EndsUnasked()) && leave->rounds < kLeaveRounds) {
      StorePages(leave);
      return;
    }
    // At the session's end nobody is there to be told: what the last round left goes with the
    // window.
    if (mAbandoned) {
      FinishLeave(leave, false);
      return;
    }
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("The changes on this page were not stored.");
    // Nobody goes back to the page as the program quits.
    dialog.explanation = mQuitting ? LeaveConsequence()
                                   : QStringLiteral("Apply or revert them, then try again. ") + LeaveConsequence();
    FinishLeave(leave, false);
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  // What refused stores kept on other records or pages keeps the window until the user has gone
  // back to it or let it go. Another section is left: the user may go back there to mend it.
  if (leave->reason != LeaveReason::Section && !EndsUnasked()) {
    const QList<TicketPtr> kept = HeldKeptStores();
    if (!kept.isEmpty()) {
      AskAboutKeptStores(leave, kept);
      return;
    }
  }
  FinishLeave(leave, true);
}

bool ShowEditorWindow::AsksAboutKeptSince(quint64 asked) const {
  return !EndsUnasked() && std::any_of(mLeaves.cbegin(), mLeaves.cend(), [asked](const std::shared_ptr<Leave>& leave) {
           return !leave->done && leave->reason != LeaveReason::Section && leave->since < asked;
         });
}

void ShowEditorWindow::AskAboutKeptStores(const std::shared_ptr<Leave>& leave, const QList<TicketPtr>& kept) {
  const QString goesOn = leave->reason == LeaveReason::Quit   ? QStringLiteral("quit")
                         : leave->reason == LeaveReason::Save ? QStringLiteral("save the project")
                                                              : QStringLiteral("close the window");
  // A device that did not answer in time may have stored the changes: that is not known.
  const QString device = bundlePath.isEmpty() ? QStringLiteral("the controller") : QStringLiteral("the project folder");
  const bool unanswered =
      std::any_of(kept.cbegin(), kept.cend(), [](const TicketPtr& ticket) { return ticket->unanswered; });
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  // A refusal repeated by this leave was not told: its reason is said here.
  const auto untold = [](const Ticket& ticket) { return ticket.repeated ? ticket.reason : QString(); };
  if (kept.size() == 1) {
    const Ticket& only = *kept.constFirst();
    const QString reason = untold(only);
    dialog.message = only.message;
    // What became of the record, where the general words would not be true, is the store's to say.
    const QString own = only.KeptWordsNow();
    const QString said =
        !own.isEmpty()
            ? (unanswered ? device.front().toUpper() + device.mid(1) + QStringLiteral(" did not answer in time. ")
                          : QString()) +
                  own + QStringLiteral(" Show it to apply it again, or discard it and %1.").arg(goesOn)
            : (unanswered ? QStringLiteral("Its changes are still on its page; %1 did not answer in time, "
                                           "so they may or may not have been stored. ")
                                .arg(device)
                          : QStringLiteral("Its changes are still on its page, not stored. ")) +
                  QStringLiteral("Show them to apply them again, or discard them and %1.").arg(goesOn);
    dialog.explanation = (reason.isEmpty() ? QString() : reason + u' ') + said;
  } else {
    QStringList messages;
    for (const TicketPtr& ticket : kept) {
      const QString reason = untold(*ticket);
      const QString own = ticket->KeptWordsNow();
      const QString said = own.isEmpty() ? ticket->message : ticket->message + u' ' + own;
      messages << (reason.isEmpty() ? said : said + u' ' + reason);
    }
    const bool refused =
        std::any_of(kept.cbegin(), kept.cend(), [](const TicketPtr& ticket) { return !ticket->unanswered; });
    dialog.message = !unanswered ? QStringLiteral("Some changes could not be stored.")
                     : refused   ? QStringLiteral("Some changes were not stored, or may not have been.")
                                 : QStringLiteral("Some changes may not have been stored.");
    dialog.explanation = messages.join(u' ') +
                         (unanswered ? QStringLiteral(" Their changes are still on their pages; %1 did not answer "
                                                      "some in time, so those may or may not have been stored. ")
                                           .arg(device)
                                     : QStringLiteral(" Their changes are still on their pages, not stored. ")) +
                         QStringLiteral("Show the first to apply it again, or discard them all and %1.").arg(goesOn);
  }
  dialog.actionCaption = QStringLiteral("Show Changes");
  dialog.alternateVisible = true;
  dialog.alternateCaption = QStringLiteral("Discard Changes");
  dialog.cancelVisible = true;
  // The checks that come while the question is up wait for its answer.
  leave->asking = true;
  const QPointer<ShowEditorWindow> window(this);
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  if (!window) return;
  leave->asking = false;
  if (leave->done) return;
  if (answer == DialogPresenter::Button::Alternate) {
    for (const TicketPtr& ticket : kept) {
      DiscardKept(ticket);
      if (!window) return;
    }
    // A page kept only for its edits goes with them.
    PrunePanelCache();
    // As things stand now: a refusal told meanwhile keeps the window as well.
    CheckLeave(leave);
    return;
  }
  FinishLeave(leave, false);
  if (window && answer == DialogPresenter::Button::Action) ShowKeptStore(*kept.constFirst());
}

void ShowEditorWindow::ShowKeptStore(const Ticket& kept) {
  mKeptToReveal = kept.record.path;
  // An item gone meanwhile is not gone to: the page shown is asked instead.
  const NavigationPath where = NavigationPath::Parse(kept.where);
  if (mSourceList->ChildWithParent(where.item(), where.section())) NavigateTo(kept.where);
  // The page is shown already, or came at once: no section change is left to reveal it.
  if (!mLeavingSection) RevealKeptRecord();
}

void ShowEditorWindow::RevealKeptRecord() {
  const QString record = std::exchange(mKeptToReveal, QString());
  if (VSEditorPanel* page = record.isEmpty() ? nullptr : currentPanel()) page->ShowKept(record);
}

void ShowEditorWindow::CheckLeaves() {
  for (const std::shared_ptr<Leave>& leave : QList(mLeaves)) CheckLeave(leave);
}

void ShowEditorWindow::ScheduleLeaveCheck() {
  if (mLeaves.isEmpty() || mLeaveCheckScheduled) return;
  mLeaveCheckScheduled = true;
  QTimer::singleShot(0, this, [this] {
    mLeaveCheckScheduled = false;
    CheckLeaves();
  });
}

void ShowEditorWindow::FinishLeave(const std::shared_ptr<Leave>& leave, bool stored) {
  if (leave->done) return;
  leave->done = true;
  mLeaves.removeOne(leave);
  ForgetRefusals();
  // A save goes on editing where the user was.
  if (!stored || leave->reason == LeaveReason::Save) RestorePageFocus(leave->focus);
  leave->then(stored);
}

void ShowEditorWindow::RestorePageFocus(const QPointer<QWidget>& focus) {
  if (mClosing || !isVisible()) return;
  // Back from the message that told of the leave, not from another window or program the user
  // went to meanwhile (a Save that waited long).
  const QWidget* active = QApplication::activeWindow();
  if (QGuiApplication::applicationState() == Qt::ApplicationActive && (!active || active == this)) activateWindow();
  QWidget* target = focus;
  if (!target || !target->isVisible() || !target->isEnabled()) {
    VSEditorPanel* panel = currentPanel();
    target = panel && panel->isVisible() ? panel : nullptr;
  }
  if (target) target->setFocus(Qt::OtherFocusReason);
}

void ShowEditorWindow::QuitAwaitedClose() {
  for (const std::shared_ptr<Leave>& leave : std::as_const(mLeaves))
    if (leave->reason == LeaveReason::Close) leave->reason = LeaveReason::Quit;
}

QString ShowEditorWindow::LeaveConsequence() const {
  // Ending unasked, the window goes whatever a refusal did to the leave: as the program quits
  // under it the user may be there, and is told that; at the session's end nobody is.
  if (mAbandoned) return QString();
  if (mQuitting)
    return QStringLiteral("Vestro Studio is quitting, and this window closes: what it has not stored by then is lost.");
  const auto any = [this](LeaveReason reason) {
    return std::any_of(mLeaves.cbegin(), mLeaves.cend(),
                       [reason](const std::shared_ptr<Leave>& leave) { return leave->reason == reason; });
  };
  QStringList said;
  if (any(LeaveReason::Quit))
    said << QStringLiteral("Vestro Studio did not quit, and this window stays open.");
  else if (any(LeaveReason::Close))
    said << QStringLiteral("The window stays open.");
  if (any(LeaveReason::Save)) said << QStringLiteral("The project was not saved.");
  return said.join(u' ');
}
