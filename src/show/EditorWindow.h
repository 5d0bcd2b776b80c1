#pragma once
// What configuration objects and panels use of the window of one open show: its queue of file
// operations, the plain reads of its files and its tickets for changes. The window is held by
// reference and never owned by them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "ShowFolder.h"

class AsyncItem;
class EditorWindowHandle;
class FunctionResourceManager;
class PluginResourceManager;
class SuperDelegate;
class VSShowConfig;
class Vestro;
class WarningsChangedObserver;
class PendingStore;
class FixtureResourceManager;
class VSWebDAVListener;

// The window is the show's folder, but not for the pages: its requests are reachable only through
// folder(), which the queue's items and the rereads alone may call.
class EditorWindow : protected ShowFolder {
 public:
  virtual ~EditorWindow() = default;

  // Binds the item to this window (AsyncItem::setEditorWindow), puts it at the end of the queue
  // and starts the head item when none is running. Items run one at a time in queue order, each
  // until it reports that it has finished. Nothing is put ahead of what waits: steps that must
  // follow one another with nothing between them run as one item (AsyncItem::Run).
  virtual void AsyncAdd(std::shared_ptr<AsyncItem> item) = 0;

  // Reads `path` (relative to the window's show) for the listener: FILE_ReceiveObjectData with
  // the file's bytes or FILE_ReceiveError. False, with no callback, when the window has no
  // device or the device did not take the request.
  virtual bool RequestLoadFile(const QString& path, VSWebDAVListener* listener, const QVariant& userData) = 0;

  // Lists the directory `path`: one FILE_ReceiveDirectoryItem per entry, its name relative to the
  // show (beginning with `path`, a folder's ending in "/"; the directory itself is no entry of it),
  // then one with an empty name; or FILE_ReceiveError.
  virtual bool GetDirectoryListingFromPath(const QString& path, VSWebDAVListener* listener,
                                           const QVariant& userData) = 0;

  // Ends, without any callback, every request the listener still has running through this
  // window. A listener that goes away calls it, and so does a queued item when it finishes,
  // before the window may let go of it.
  virtual void CancelRequestsForListener(VSWebDAVListener* listener) = 0;

  // A store the caller starts now (queued or requested): the window counts it pending until it is
  // answered (PendingStore::Answer), and tells the user of a refusal itself, since the page that
  // made the store may be gone by then (left, its window closing). `failureMessage` says what was
  // not stored: "Cue 1 could not be stored." A leave of the window (another section, Close, Quit,
  // Save) waits for every pending store and does not happen when one is refused.
  virtual std::shared_ptr<PendingStore> BeginStore(const QString& failureMessage) = 0;
  // Whether the window keeps a refused store's edits kept in `holder` (PendingStore::Record) just
  // as that store carried them, nothing typed since (Record::asRefused): told once, they are not
  // sent again by a move to another record. The window's kept tickets are the one home of this: a
  // later store of the record that went through, or edits that went, end it.
  virtual bool KeepsAsRefused(const void* holder) const = 0;
  // Whether a kept ticket of the window holds the edits kept in `holder` (PendingStore::Record),
  // typed on since or not: Close, Quit and Save ask about them.
  virtual bool holdsKeptEditsOf(const void* holder) const = 0;
  // A page's edits may have gone (typed back to what is stored, reverted): the kept tickets whose
  // edits are no longer held, with no store of them on its way, are let go of, so that the same
  // edits typed again are new ones. Every page asks it as it judges its edits (setTouched).
  virtual void LetGoOfKeptEditsGone() = 0;

  // Has the window's show configuration re-read from `text` (VSShowConfig::UpdateConfigData)
  // and tells the window's configuration and warning observers.
  virtual void UpdateShowConfig(const QByteArray& text) = 0;

  // The show the window edits, as the controller names it: the base of its file requests.
  virtual QString EditorShowPath() const = 0;
  // Selects the section a navigation path names: "Section", "Group/Item" or
  // "Group/Section/Panel[/Subpanel]", a doubled "//" standing for a "/" inside a field.
  virtual void NavigateTo(const QString& destination) = 0;
  // Hands one command-language line to the window's controller, without listener; false when
  // the window has no controller or the line could not be sent.
  virtual bool SendTalvic(const QString& line) = 0;
  // The fixture profiles of the show's "fixtures/" folder; none while the window has no list.
  virtual FixtureResourceManager* fixtures() = 0;

  // ---- What the pages take of the window beside the queue and the plain reads above. A page
  // reaches its window through this interface alone, never through the concrete window, so that
  // the requests that change the show stay the queue's. A window without the part asked for (a
  // test double) answers as a window without it: none, false, empty.

  // Stands for the window where a page's callback, dialog or listener may outlast it; none for a
  // window that nothing of a page outlives.
  virtual EditorWindowHandle* handle() = 0;
  // The controller, or the device object of an offline project: its commands, live channel and
  // settings. Its file requests are no page's (the compiler refuses them): a page changes the show
  // through the queue and reads it through the plain reads above.
  virtual Vestro* vestro() const = 0;
  // The window's show is the one its controller runs.
  virtual bool isActive() const = 0;
  // From the start of a close until the window is gone (or the close is given up): a list is not
  // read again meanwhile, since no reply may reach a window that closes.
  virtual bool closing() const = 0;
  // The program quits under the window or the session ends: the window goes whatever is left, and
  // nobody goes back to a page to apply or mend anything. As the program quits the user may still
  // be there and is told what is lost; at the session's end nobody is.
  virtual bool EndsUnasked() const = 0;
  // The window ends with nothing more packed or removed (the session's end, or a quit that went
  // on without it): an offline project's file stays as it was, and its working folder, offered
  // back at the next start, keeps what is stored into it from then on.
  virtual bool abandoned() const = 0;
  // What a store that does not happen means for the window's leaves waiting now, as the sentence
  // that ends a message; empty when none waits, or nobody is there to read it.
  virtual QString LeaveConsequence() const = 0;
  // The offline project's file; empty for a show on a controller.
  virtual QString projectFile() const = 0;
  // An abandoned offline window (above) stores over `what` in its working folder, a file of the
  // project this program could not read ("the configuration data of station 3"): noted there, for
  // the offer of that folder at the next start to say that taking it back gives `what` up.
  virtual void NoteGivenUp(const QString& what) = 0;

  // The show configuration as last stored, and its store through the queue ("show.cfg", then
  // "LOAD CONFIG" once stored; a refusal is told by the window).
  virtual VSShowConfig* showConfig() const = 0;
  virtual void StoreConfig() = 0;
  // The show's functions, event handlers and plugins, made with the window.
  virtual FunctionResourceManager* functions() const = 0;
  virtual FunctionResourceManager* handlers() const = 0;
  virtual PluginResourceManager* plugins() const = 0;
  // Queues the upload of a local file or folder to `devicePath`; `done` hears whether it worked
  // and, when not, the first step that failed. The progress of the queue is shown on request.
  virtual void AsyncUpload(const QString& localPath, const QString& devicePath,
                           std::function<void(bool ok, const QString& failedStep)> done) = 0;
  virtual void AsyncOpenProgressModal(const QString& title) = 0;

  // The window's lists of listeners: the show's warning flags, and its named messages
  // ("ISACTIVE_CHANGED"). A listener removes itself before it goes.
  virtual void WarningsChangedObserverAdd(WarningsChangedObserver* observer) = 0;
  virtual void WarningsChangedObserverRemove(WarningsChangedObserver* observer) = 0;
  virtual void DelegateAdd(SuperDelegate* delegate) = 0;
  virtual void DelegateRemove(SuperDelegate* delegate) = 0;

  // The show's cue stacks and zones, in natural order, as the window's latest listings found.
  virtual QStringList CueStackNames() const = 0;
  virtual QStringList ZoneNames() const = 0;
  // The cue stack or zone chosen in the section list; empty when the choice is another section.
  virtual QString SelectedCueStack() const = 0;
  // Lists the cue stacks and zones again; after SelectCueStackAfterRefresh the item of that name
  // is chosen once the next listing of its folder ends.
  virtual void RefreshCueStacks() = 0;
  virtual void SelectCueStackAfterRefresh(const QString& name) = 0;
  // A cue stack's or zone's folder is gone: its item leaves the section list.
  virtual void HandleCueStackPathDeleted(const QString& path) = 0;
  // A move of a cue stack's or zone's folder (`from`, "cues/Main/", to `to`) is out from when it
  // is queued until where the folder is is known: answered, or, not answered in time, once the
  // next listing of the stacks shows which name the show holds. `where` hears it then: `to`, or
  // none (the folder kept its name). Meanwhile no change of a file in the folder may go out: it
  // would go to the folder under a name it may no longer have.
  virtual void FolderMoveOut(const QString& from, const QString& to, std::function<void(const QString& at)> where) = 0;
  virtual void FolderMoveAnswered(const QString& from, qint64 result) = 0;
  // Whether a move of the folder holding `path` is out.
  virtual bool FolderMovingAt(const QString& path) const = 0;
  // The zone's presets changed: the zone list shows it again when next shown.
  virtual void MarkZoneDirty(const QString& zoneName) = 0;
  // Chooses the zone's item to show its settings; the cue editor that shows it takes the wish
  // (TakeZoneSettings answers true once).
  virtual void OpenZoneSettings(const QString& zoneName) = 0;
  virtual bool TakeZoneSettings() = 0;
  // The page each section shows when it opens: the one chosen in it last, or the one NavigateTo
  // asked for. The window keeps them, since a section's panel may be made anew.
  struct LastPages {
    qint64 dmxSection = -1;
    qint64 dmxItem = -1;
    QString general;
    QString hardware;
    QString hardwareSubpanel;
    QString status;
    QString statusSubpanel;
  };
  // None in a window without sections.
  virtual LastPages* lastPages() = 0;
  // The console's command line gives up the keyboard focus it keeps (a page that takes the keys).
  virtual void ConsoleReleaseFocus() = 0;

 private:
  // The raw requests that change the show, and the read of a file into a record, are the queue's
  // items' and the rereads' alone: every change then runs in the queue's order, behind the earlier
  // changes of its paths, and every read of a record goes into a copy, never over edits.
  friend class AsyncItem;
  friend class RecordRereads;
  virtual ShowFolder& folder() { return *this; }
  // Called by the running item once, after its last reply, with true: the queue takes the next
  // item. With false it only starts an item when none is running. The window keeps the running
  // item alive until it has finished.
  virtual void AsyncContinue(bool itemFinished) = 0;
};
