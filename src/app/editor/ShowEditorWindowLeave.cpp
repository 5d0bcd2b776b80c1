// The show editor window's one road out of a page (another section, Close, Quit, Save): the
// page's open editors are ended, its edits handed to their stores, and the leave goes on only
// when the window has heard every store answered and none refused. The window counts the stores
// itself (BeginStore, its queue, the requests that change files), so no page can leave one out.
#include <QAbstractItemView>
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "PendingStore.h"
#include "editor/FileOperationQueue.h"
#include "editor/NavigationPath.h"
#include "editor/ShowEditorWindow.h"
#include "panels/EditorPanelView.h"
#include "panels/OpenEditors.h"
#include "panels/VSEditorPanel.h"
#include "sourcelist/SourceList.h"
#include "sourcelist/SourceListItem.h"
#include "transport/ListenerErrors.h"

struct ShowEditorWindow::Leave {
  LeaveReason reason = LeaveReason::Section;
  std::function<void(bool stored)> then;
  // The shown page and the pages shown inside it, the innermost first.
  QList<QPointer<VSEditorPanel>> pages;
  // The window's count of refused stores when the leave began.
  quint64 failures = 0;
  int rounds = 0;
  // The last round handed something to a store.
  bool storedInRound = false;
  // A round asks its pages, whose questions run the event loop: the checks that come meanwhile
  // wait for the round's end, which checks itself.
  bool asking = false;
  // Where the keyboard focus was on the page when the leave began.
  QPointer<QWidget> focus;
  bool done = false;
};

// A refused store whose edits its page kept, held by the window until they are stored or gone.
struct ShowEditorWindow::KeptStore {
  QString message;
  QString where;
  PendingStore::Record record;
  // The device did not answer in time: it may hold the changes, or not.
  bool unanswered = false;
};

namespace {
bool ShowEditorWindowLeaveHolds(const QList<QPointer<VSEditorPanel>>& pages) {
  return std::any_of(pages.cbegin(), pages.cend(),
                     [](const QPointer<VSEditorPanel>& page) { return page && page->HasPendingEdits(); });
}
}  // namespace

std::shared_ptr<PendingStore> ShowEditorWindow::BeginStore(const QString& failureMessage) {
  ++mOpenStores;
  ++mAskedSerial;
  auto store = std::make_shared<PendingStore>(
      failureMessage, [window = std::weak_ptr<ShowEditorWindow*>(mStoreListener)](const PendingStore& store) {
        if (const std::shared_ptr<ShowEditorWindow*> listener = window.lock(); listener && *listener)
          (*listener)->StoreAnswered(store);
      });
  // A store is made on the page shown (its Apply, a record left, a leave of it).
  store->setWhere(ShownItemPath());
  return store;
}

QString ShowEditorWindow::ShownItemPath() const {
  if (!mSelectedSourceListItem) return QString();
  const SourceListItemPtr parent = mSelectedSourceListItem->Parent();
  return NavigationPath::Of(parent ? QStringList{parent->Name, mSelectedSourceListItem->Name}
                                   : QStringList{mSelectedSourceListItem->Name});
}

bool ShowEditorWindow::storesPending() const {
  return mOpenStores > 0 || !mStoreRelays.isEmpty() || mQueue->holdsChanges();
}

void ShowEditorWindow::StoreShownPage(LeaveReason reason, std::function<void(bool stored)> then) {
  auto leave = std::make_shared<Leave>();
  leave->reason = reason;
  leave->then = std::move(then);
  leave->failures = mStoreFailures;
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
  leave->storedInRound = false;
  leave->asking = true;
  const quint64 asked = mAskedSerial;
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
  leave->storedInRound = asked != mAskedSerial;
  leave->asking = false;
  CheckLeave(leave);
}

void ShowEditorWindow::CheckLeave(const std::shared_ptr<Leave>& leave) {
  if (leave->done || leave->asking) return;
  // A refusal while the leave waited keeps the page: it was told with what became of the leave.
  if (mStoreFailures != leave->failures) {
    FinishLeave(leave, false);
    return;
  }
  // Heard again when a store is answered or a queued operation ends. Another section waits only
  // for the stores of edits (and for what its own round asked); the window's end and a save wait
  // for every change on its way, since the folder is packed or let go after them.
  const bool waits = leave->reason == LeaveReason::Section ? mOpenStores > 0 || (leave->storedInRound && storesPending())
                                                           : storesPending();
  if (waits) return;
  if (ShowEditorWindowLeaveHolds(leave->pages)) {
    // Edits typed while the stores ran are stored in turn; a page that stored nothing of what it
    // holds would lose it, so the leave does not happen.
    if (leave->storedInRound && leave->rounds < kLeaveRounds) {
      StorePages(leave);
      return;
    }
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("The changes on this page were not stored.");
    dialog.explanation = QStringLiteral("Apply or revert them, then try again. ") + LeaveConsequence();
    FinishLeave(leave, false);
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  // What refused stores kept on other records or pages keeps the window until the user has gone
  // back to it or let it go. Another section is left: the user may go back there to mend it.
  if (leave->reason != LeaveReason::Section && !mQuitting && !mAbandoned) {
    const QList<std::shared_ptr<KeptStore>> kept = HeldKeptStores();
    if (!kept.isEmpty()) {
      AskAboutKeptStores(leave, kept);
      return;
    }
  }
  FinishLeave(leave, true);
}

QStringList ShowEditorWindow::keptStores() const {
  QStringList messages;
  for (const std::shared_ptr<KeptStore>& kept : mKeptStores)
    if (kept->record.held()) messages << kept->message;
  return messages;
}

bool ShowEditorWindow::holdsKeptEditsOf(const void* holder) const {
  return holder && std::any_of(mKeptStores.cbegin(), mKeptStores.cend(), [holder](const std::shared_ptr<KeptStore>& kept) {
           return kept->record.holder == holder && kept->record.held();
         });
}

void ShowEditorWindow::HoldKeptStore(const PendingStore& store) {
  const PendingStore::Record& record = store.record();
  if (record.path.isEmpty()) return;
  mKeptStores.removeIf([&record](const std::shared_ptr<KeptStore>& kept) {
    return kept->record.holder == record.holder && kept->record.path.compare(record.path, Qt::CaseInsensitive) == 0;
  });
  if (store.stored() || !store.kept() || !record.held) return;
  mKeptStores.append(std::make_shared<KeptStore>(
      KeptStore{store.failureMessage(), store.where(), record, store.result() == ListenerErrors::kNoAnswer}));
}

QList<std::shared_ptr<ShowEditorWindow::KeptStore>> ShowEditorWindow::HeldKeptStores() {
  mKeptStores.removeIf([](const std::shared_ptr<KeptStore>& kept) { return !kept->record.held(); });
  return mKeptStores;
}

void ShowEditorWindow::DiscardKeptIn(const QString& folder) {
  const QPointer<ShowEditorWindow> window(this);
  for (const std::shared_ptr<KeptStore>& kept : HeldKeptStores()) {
    if (!kept->record.path.startsWith(folder, Qt::CaseInsensitive)) continue;
    mKeptStores.removeOne(kept);
    if (kept->record.discard) kept->record.discard();
    if (!window) return;
  }
}

bool ShowEditorWindow::HoldsKeptIn(const QString& folder) {
  const QString below = folder + u'/';
  const QList<std::shared_ptr<KeptStore>> kept = HeldKeptStores();
  return std::any_of(kept.cbegin(), kept.cend(), [&below](const std::shared_ptr<KeptStore>& store) {
    return store->record.path.startsWith(below, Qt::CaseInsensitive);
  });
}

void ShowEditorWindow::AskAboutKeptStores(const std::shared_ptr<Leave>& leave,
                                          const QList<std::shared_ptr<KeptStore>>& kept) {
  const QString goesOn = leave->reason == LeaveReason::Quit   ? QStringLiteral("quit")
                         : leave->reason == LeaveReason::Save ? QStringLiteral("save the project")
                                                              : QStringLiteral("close the window");
  // A device that did not answer in time may have stored the changes: that is not known.
  const QString device = bundlePath.isEmpty() ? QStringLiteral("the controller") : QStringLiteral("the project folder");
  const bool unanswered = std::any_of(kept.cbegin(), kept.cend(),
                                      [](const std::shared_ptr<KeptStore>& store) { return store->unanswered; });
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  if (kept.size() == 1) {
    dialog.message = kept.constFirst()->message;
    dialog.explanation = (unanswered ? QStringLiteral("Its changes are still on its page; %1 did not answer in time, "
                                                      "so they may or may not have been stored. ")
                                           .arg(device)
                                     : QStringLiteral("Its changes are still on its page, not stored. ")) +
                         QStringLiteral("Show them to apply them again, or discard them and %1.").arg(goesOn);
  } else {
    QStringList messages;
    for (const std::shared_ptr<KeptStore>& store : kept) messages << store->message;
    dialog.message = QStringLiteral("Some changes could not be stored.");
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
    for (const std::shared_ptr<KeptStore>& store : kept) {
      mKeptStores.removeOne(store);
      if (store->record.discard) store->record.discard();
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

void ShowEditorWindow::ShowKeptStore(const KeptStore& kept) {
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

void ShowEditorWindow::StoreAnswered(const PendingStore& store) {
  --mOpenStores;
  HoldKeptStore(store);
  if (store.stored()) {
    ScheduleLeaveCheck();
    return;
  }
  ++mStoreFailures;
  // A window that has let go of its device (it closed) has no page left to go back to.
  if (mAbandoned || !mVestro) {
    DebugExtensions::Log(store.failureMessage() + QStringLiteral(" (error %1, window gone)").arg(store.result()));
    return;
  }
  const QString consequence = LeaveConsequence();
  // The leaves give up before the user reads why: nothing asks about them meanwhile (a quit's
  // question "Still storing…" among them).
  CheckLeaves();
  const QString device = bundlePath.isEmpty() ? QStringLiteral("The controller") : QStringLiteral("The project folder");
  QString explanation;
  // A store that never left the program, or that it refused before asking (a name taken), is the
  // page's to explain; the others the device's answer.
  if (store.result() == ListenerErrors::kNoAnswer)
    explanation = device + QStringLiteral(" did not answer in time, so it is not known whether the change arrived.");
  else if (store.result() != ListenerErrors::kNotHandedOver && store.result() != ListenerErrors::kNameTaken)
    explanation = device + QStringLiteral(" did not store it: ") + ListenerErrors::Reason(store.result()) + u'.';
  if (!store.detail().isEmpty()) explanation += (explanation.isEmpty() ? QString() : QStringLiteral(" ")) + store.detail();
  // After a time-out the change may have been made: what a refusal leaves as it was is not said.
  if (!store.refusalEnd().isEmpty()) {
    if (store.result() != ListenerErrors::kNoAnswer) explanation += u' ' + store.refusalEnd();
  } else
    explanation += store.kept() ? QStringLiteral(" The changes are kept on the page; apply them again.")
                                : QStringLiteral(" The changes could not be kept: make them again.");
  if (!consequence.isEmpty()) explanation += u' ' + consequence;
  DebugExtensions::Log(store.failureMessage() + QStringLiteral(" (error %1)").arg(store.result()));
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = store.failureMessage();
  dialog.explanation = explanation;
  const QPointer<QWidget> focus = mPageFocus;
  if (!DialogPresenter::AskAbout(this, dialog)) return;
  RestorePageFocus(focus);
}
