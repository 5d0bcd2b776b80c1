#pragma once
// The requests that change the files of a window's show, and the read of a file into a record.
// Only the window's queued items (AsyncItem) and a list's rereads (RecordRereads) make them: a
// change made there runs in the queue's order, behind every earlier change of its paths, and a
// read of a record goes into a copy, never over edits. The window implements the folder and hands
// it to those two alone (EditorWindow::folder).
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

class Resource;
class VSWebDAVListener;

class ShowFolder {
 public:
  virtual ~ShowFolder() = default;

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
  // Moves or renames srcPath to dstPath; without `replace` what is at dstPath stays and the move
  // is refused (ListenerErrors::kPreconditionFailed).
  virtual bool RequestMoveFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                               const QVariant& userData, bool replace = false) = 0;
  // Writes the record's file image to its Path().
  virtual bool RequestStoreResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                                    const QVariant& userData) = 0;
  // Copies the file srcPath to dstPath.
  virtual bool RequestCopyFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                               const QVariant& userData) = 0;

  // Reads the record's file (only its Range() when it names one) into the record, then delivers
  // FILE_ReceiveObjectData(QVariant::fromValue(record), userData), the record being the very
  // object passed; or FILE_ReceiveError.
  virtual bool RequestLoadResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                                   const QVariant& userData) = 0;
};
