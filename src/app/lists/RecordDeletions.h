#pragma once
// The deletions of records' files a list has queued (a cut's, a delete's), from the asking to the
// answer: each runs behind the window's earlier changes, and what it leaves at its path is known to
// what is asked of that path meanwhile.
//
// A record's paste or stores still on their way to its path that are refused put nothing there
// (`nothingThere`, asked when the deletion comes to run): the deletion then deletes nothing and
// `done` hears it as done but not sent, so that what another put there meanwhile stays.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "DeletionAnswer.h"

class EditorWindow;
class Resource;

class RecordDeletions {
 public:
  using Done = std::function<void(const QString& path, qint64 result, bool sent)>;

  // Queues the deletion of the record's file at its path; `done` hears (path, 0 or error, whether a
  // deletion was sent).
  void Delete(EditorWindow& window, const std::shared_ptr<Resource>& record, std::function<bool()> nothingThere,
              const Done& done);
  // For a deletion of the record's file at `path` on its way: its answer, read once it has come.
  // None when none is out.
  std::shared_ptr<const DeletionAnswer> Out(const std::shared_ptr<Resource>& record, const QString& path) const;
  // Whether a deletion of the record's file is on its way, at whichever path it was asked at.
  bool Out(const std::shared_ptr<Resource>& record) const;

 private:
  struct OnItsWay {
    std::shared_ptr<Resource> record;
    QString path;
    std::shared_ptr<DeletionAnswer> answer;
  };
  const OnItsWay* Last(const std::shared_ptr<Resource>& record, const QString& path) const;
  QList<OnItsWay> mOut;
  // Answers reach the deletions only while they live.
  std::shared_ptr<RecordDeletions*> mSelf = std::make_shared<RecordDeletions*>(this);
};
