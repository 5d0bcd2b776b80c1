#pragma once
// The station editor's own queue of file steps: the folders, files and records that one edit of a
// station changes on the controller, run strictly one after another (each step starts when the
// one before has been answered), with the panel's updates as callback steps between them and the
// command "LOAD STATIONS" at the end.
//
// Each sequence is one store of the editor window (EditorWindow::BeginStore), from its first step
// to its end, so a leave of the window waits for it. A failed step ends the sequence: the steps
// after it are dropped (a half-converted station is not converted further, and the controller is
// not told to reload what is incomplete), the progress window closes and the window tells the
// user which step failed, why, and which steps were done.
// Some failures are expected and let the sequence go on: the access files, which are deleted
// whether or not they exist, and a missing first button of a station folder. So are the answers
// that say the step's aim holds already, so that a store that failed half-way can simply be tried
// again: a folder to be created exists (405), a file or folder to be deleted is gone (404), a
// layout to be moved is not there (404: a station folder need not hold one). A step the editor
// window cannot take now fails like any other, so no sequence (and no progress window) is ever
// left waiting for a reply that will not come.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "PendingStore.h"

#include "transport/VSWebDAVListener.h"

class EditorWindow;
class FileQueueItem;
class PendingStore;
class FileQueueProgressWindow;
class QWidget;
class Resource;

class StationFileQueue : public QObject, public VSWebDAVListener {
  Q_OBJECT

 public:
  // `window` runs the requests; the progress window sits over `progressParent`.
  StationFileQueue(EditorWindow& window, QWidget* progressParent, QObject* parent = nullptr);
  ~StationFileQueue() override;

  // Appending never starts the queue; ProcessFileQueue does. Paths are relative to the show.
  void AddCreateDirectory(const QString& path);
  void AddDelete(const QString& path);
  void AddMove(const QString& srcPath, const QString& dstPath);
  void AddStoreFile(const QString& path, const QByteArray& data);
  void AddStoreResource(const std::shared_ptr<Resource>& resource);
  // Runs `method` when its turn comes; the queue goes on by itself afterwards.
  void AddCallback(std::function<void()> method);
  // Sends "LOAD STATIONS" to the controller, after every step before it went through.
  void AddReloadStations();

  // Shows the progress window for the steps now queued (reused, retitled and reset when open).
  void OpenFileProgressModal(const QString& title);
  // Starts the next step; ends the sequence (closing the progress window) when none is left.
  // Nothing happens while a step is out: its reply goes on.
  void ProcessFileQueue();
  // Drops the steps not started yet.
  void Clear();

  bool busy() const { return mStepOut; }
  qsizetype pending() const { return mSteps.size(); }
  // The steps ever added: a caller tells from it whether an edit was handed to the queue.
  quint64 added() const { return mAdded; }

  // Asked once a sequence has failed, after Failed: whether the edits it was to store are still on
  // the editor, to be applied again (what the window tells the user), and the record the window
  // holds them by until they are stored or discarded. Unset or none: they are not kept.
  std::function<std::optional<PendingStore::Record>()> FailedEditsKept;
  FileQueueProgressWindow* progressWindow() const;

  // How a move step is named to the user (and in Failed).
  static QString MoveDescription(const QString& srcPath, const QString& dstPath);
  // Whether a failed reply is one the station editor expects (see above).
  static bool ExpectedFailure(qint64 code, const QString& path);
  // Why a request failed, as the user reads it: "access was refused (error 401)".
  static QString FailureReason(qint64 code);
  // What the user is told when a station's "station.cfg" cannot be read: a missing file says the
  // station is missing its configuration data; any other failure says what went wrong.
  static QString ConfigReadMessage(qint64 station, qint64 code);

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override {}

 signals:
  // Every step of the sequence went through (expected failures included).
  void Finished();
  // A step failed and the sequence ended; `done` names the steps that went through before it.
  void Failed(qint64 code, const QString& step, const QStringList& done);

 private:
  enum class Kind { Other, CreateFolder, Delete, Move };
  struct Step {
    std::shared_ptr<FileQueueItem> item;
    QString description;  // as the user reads it
    Kind kind = Kind::Other;
  };
  void Add(std::shared_ptr<FileQueueItem> item, const QString& description, Kind kind = Kind::Other);
  // Whether the failure of the step out says that what it was to do holds already.
  bool AlreadyDone(qint64 code, const QString& path) const;
  // The step that was out has ended.
  void StepEnded(bool succeeded, qint64 code, const QString& path);
  void CloseProgress();
  void Fail(qint64 code, const QString& step);
  // What the window adds to its message of a failed sequence: the step, what was done before it
  // and that nothing after it was made.
  static QString FailureDetail(const QString& step, const QStringList& done);

  EditorWindow& mWindow;
  QPointer<QWidget> mProgressParent;
  QList<Step> mSteps;
  QString mCurrent;
  Kind mCurrentKind = Kind::Other;
  bool mStepOut = false;
  // The steps of this sequence that went through, in order.
  QStringList mDone;
  qint64 mFileQueueProgressSize = 0;
  QPointer<FileQueueProgressWindow> mProgressWindow;
  quint64 mAdded = 0;
  // The window's store of the sequence running; none between sequences.
  std::shared_ptr<PendingStore> mStore;
};
