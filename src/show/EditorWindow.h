#pragma once
// What configuration objects and panels use of the window of one open show: its queue of file
// operations and the file requests that the queued items make against the show folder. The
// window is held by reference and never owned by them.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

class AsyncItem;
class PendingStore;
class FixtureResourceManager;
class Resource;
class VSWebDAVListener;

class EditorWindow {
 public:
  virtual ~EditorWindow() = default;

  // Binds the item to this window (AsyncItem::setEditorWindow), puts it at the head of the queue
  // when atFront is true and at its end otherwise, and starts the head item when none is running.
  // Items run one at a time in queue order, each until it reports that it has finished.
  virtual void AsyncAdd(std::shared_ptr<AsyncItem> item, bool atFront) = 0;

  // Called by the running item once, after its last reply, with true: the queue takes the next
  // item. With false it only starts an item when none is running. The window keeps the running
  // item alive until it has finished.
  virtual void AsyncContinue(bool itemFinished) = 0;

  // Reads `path` (relative to the window's show) for the listener: FILE_ReceiveObjectData with
  // the file's bytes or FILE_ReceiveError. False, with no callback, when the window has no
  // device or the device did not take the request.
  virtual bool RequestLoadFile(const QString& path, VSWebDAVListener* listener, const QVariant& userData) = 0;

  // Writes `data` to `path` (relative to the window's show): FILE_ReceiveACK on success,
  // FILE_ReceiveError on failure. False, with no callback, when the request was not started.
  virtual bool RequestStoreFile(const QString& path, const QByteArray& data, VSWebDAVListener* listener,
                                const QVariant& userData) = 0;

  // The requests below report to the listener as RequestStoreFile does: FILE_ReceiveACK on
  // success, FILE_ReceiveError(code, path, userData) on failure, paths relative to the window's
  // show. Each answers false, with no callback, when the request was not started. An offline
  // project may answer before the call returns.

  // Creates the directory `path`.
  virtual bool RequestCreateDirectory(const QString& path, VSWebDAVListener* listener, const QVariant& userData) = 0;
  // Deletes the file or folder `path`, a folder with everything in it.
  virtual bool RequestDeletePath(const QString& path, VSWebDAVListener* listener, const QVariant& userData) = 0;
  // Moves or renames srcPath to dstPath.
  virtual bool RequestMoveFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                               const QVariant& userData) = 0;
  // Writes the record's file image to its Path().
  virtual bool RequestStoreResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                                    const QVariant& userData) = 0;
  // Lists the directory `path`: one FILE_ReceiveDirectoryItem per entry, its name relative to the
  // show (beginning with `path`, a folder's ending in "/"; the directory itself is no entry of it),
  // then one with an empty name; or FILE_ReceiveError.
  virtual bool GetDirectoryListingFromPath(const QString& path, VSWebDAVListener* listener,
                                           const QVariant& userData) = 0;

  // Reads the record's file (only its Range() when it names one) into the record, then delivers
  // FILE_ReceiveObjectData(QVariant::fromValue(record), userData), the record being the very
  // object passed; or FILE_ReceiveError.
  virtual bool RequestLoadResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                                   const QVariant& userData) = 0;
  // Copies the file srcPath to dstPath.
  virtual bool RequestCopyFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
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
};
