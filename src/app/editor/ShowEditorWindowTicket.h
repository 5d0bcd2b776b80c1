#pragma once
// One record of the show editor window's tickets (ShowEditorWindow::Ticket): what the window
// knows of one store or change from its start to its answer, and after a refusal for as long as a
// leave or the edits it kept need it.
#include <QString>
#include <QtGlobal>
#include <memory>

#include "PendingStore.h"
#include "editor/ShowEditorWindow.h"

struct ShowEditorWindow::Ticket {
  enum class State {
    // A store a page began (BeginStore), not answered yet: every leave waits for it.
    Pending,
    // A request that changes the show's files, on its way: the window's end and a save wait for it.
    Relayed,
    // Refused, its edits not kept: a leave begun before the refusal gives up.
    Refused,
    // Refused, its edits kept on their page: Close, Quit and Save ask about it.
    Kept,
  };
  State state = State::Pending;
  // On the window's clock: when it was asked, and when it was refused.
  quint64 asked = 0;
  quint64 refused = 0;
  // Pending: the store, whose record (PendingStore::Record) names the edits it carries.
  std::weak_ptr<PendingStore> store;
  // Relayed: the relay the device answers.
  std::shared_ptr<StoreRelay> relay;
  // Refused or kept: what the user was told, where its page is, the record whose edits it keeps,
  // and whether the device did not answer in time (it may hold the change, or not).
  QString message;
  QString where;
  PendingStore::Record record;
  bool unanswered = false;
  // Kept again: the store a Close, Quit or Save made of edits a refusal had kept already, refused
  // as well. Not told a second time, nor a refusal that ends the leave: the leave asks about it.
  bool repeated = false;
  // Kept again: why this refusal happened, as the user would have read it; the leave's question
  // says it.
  QString reason;
  // Kept: the store's own words for the leave's question (PendingStore::keptWords), if any.
  PendingStore::KeptWords keptWords;
  // Those words as they are now; empty where the general words hold.
  QString KeptWordsNow() const { return keptWords ? keptWords() : QString(); }
};
