#include "lists/RecordDeletions.h"

#include <algorithm>

#include "AsyncItem.h"
#include "EditorWindow.h"
#include "Resource.h"
#include "transport/ListenerErrors.h"

void RecordDeletions::Delete(EditorWindow& window, const std::shared_ptr<Resource>& record,
                             std::function<bool()> nothingThere, const Done& done) {
  // What this deletion left at the path, for what of the record's is asked there meanwhile.
  const auto answer = std::make_shared<DeletionAnswer>();
  mOut.append({record, record->Path(), answer});
  const auto finished = [self = std::weak_ptr<RecordDeletions*>(mSelf), answer, done](const QString& path,
                                                                                      qint64 result, bool sent) {
    answer->emptied = ListenerErrors::DeletionResult(result) == AsyncItem::kResultSuccess;
    answer->unanswered = result == ListenerErrors::kNoAnswer;
    if (const auto deletions = self.lock())
      (*deletions)->mOut.removeIf([&answer](const OnItsWay& out) { return out.answer == answer; });
    done(path, result, sent);
  };
  const auto answered = [finished](const QString& path, qint64 result, const QVariant&) {
    finished(path, result, true);
  };
  if (!nothingThere) {
    window.AsyncAdd(AsyncItem::DeleteFile(record->Path(), QVariant(), answered));
    return;
  }
  // What the record's paste and stores on their way did is known once the queue reaches the
  // deletion, which it comes behind: none of them stored, nothing at the path is the record's.
  // Decided at its turn, and then deleted at once in the same run: nothing comes between.
  window.AsyncAdd(
      AsyncItem::Run([path = record->Path(), nothingThere, finished, answered](const AsyncItem::Then& then) {
        return AsyncItem::Callback(
            [then, path, nothingThere, finished, answered](const QVariant&) {
              if (nothingThere())
                finished(path, AsyncItem::kResultSuccess, false);
              else
                then(AsyncItem::DeleteFile(path, QVariant(), answered));
            },
            QVariant());
      }));
}

bool RecordDeletions::Out(const std::shared_ptr<Resource>& record) const {
  return std::any_of(mOut.cbegin(), mOut.cend(), [&record](const OnItsWay& out) { return out.record == record; });
}

const RecordDeletions::OnItsWay* RecordDeletions::Last(const std::shared_ptr<Resource>& record,
                                                      const QString& path) const {
  // The last one asked runs last: what it leaves is what the path holds after them all.
  for (auto out = mOut.crbegin(); out != mOut.crend(); ++out)
    if (out->record == record && out->path.compare(path, Qt::CaseInsensitive) == 0) return &*out;
  return nullptr;
}

std::shared_ptr<const DeletionAnswer> RecordDeletions::Out(const std::shared_ptr<Resource>& record,
                                                           const QString& path) const {
  const OnItsWay* out = Last(record, path);
  return out ? out->answer : nullptr;
}
