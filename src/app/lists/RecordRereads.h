#pragma once
// The reads of a row's record while the page may edit it: rereads of records read before (a
// listing found the file changed, a record chosen is read anew) and every read of the stations'
// and pages' menus, the first too. Each goes into a copy of the row's record, never into the
// record the page edits, so a name typed while the read is on its way stays; the copy becomes the
// row's record only where the page holds no edits of it (else only its clean copy). A store of the
// record overtakes its rereads: the file they bring may be the one before the store.
#include <QList>
#include <memory>

class EditorWindow;
class Resource;
class VSResourceListRowData;
class VSWebDAVListener;

class RecordRereads {
 public:
  // Asks the window to read the record again into a copy, for the listener, whose
  // FILE_ReceiveObjectData then gets the copy with the record as its user data; false when the
  // window did not take the request.
  bool Ask(EditorWindow& window, const std::shared_ptr<Resource>& record, VSWebDAVListener* listener);
  bool OnItsWay(const Resource* record) const;
  // Forgets the record's rereads on their way: their replies change nothing.
  void Drop(const Resource* record);
  // One reread of the record was answered with an error, which does not say which: forgets the
  // first asked. Any later one still brings what the file holds by the time it is read.
  void DropFirst(const Resource* record);
  // The reply of a reread into `copy` for `row` (none: the row has gone), asked for `rowRecord`.
  // The copy becomes the row's record, read (its clean copy a clone, no longer dirty), when the
  // reread is still wanted, the row still holds the record, the page holds no edits of it
  // (`edited`: typed on the page or on their way to the controller) and the record is as last
  // read or stored. True when it did; the row stays as it was otherwise.
  bool Take(const std::shared_ptr<Resource>& copy, const std::shared_ptr<Resource>& rowRecord,
            VSResourceListRowData* row, bool edited);
  // The reply of a reread into `copy` for `row`, asked for `rowRecord`, of a record the page holds
  // edits of, none of them on their way (typed, or kept after a refused store): the copy becomes
  // the row's clean copy, what its file holds now, and the edits stay on the record. True when it
  // did: the reread is still wanted and the row still holds the record, read before.
  bool TakeUnderEdits(const std::shared_ptr<Resource>& copy, const std::shared_ptr<Resource>& rowRecord,
                      VSResourceListRowData* row);
  // The reply of a reread into `copy`, asked for `asked`, of a record the page holds itself, in no
  // list row (`held`: the page's record now). True when the copy is to become the page's record:
  // the reread is still wanted, the page still holds the record asked for and no edits of it
  // (`edited`). The page stays as it was otherwise.
  bool Taken(const std::shared_ptr<Resource>& copy, const std::shared_ptr<Resource>& asked,
             const std::shared_ptr<Resource>& held, bool edited);
  // So for a record the page holds edits of, none of them on their way: true when the copy is to
  // become what the page takes as stored, under the edits.
  bool TakenUnderEdits(const std::shared_ptr<Resource>& copy, const std::shared_ptr<Resource>& asked,
                       const std::shared_ptr<Resource>& held);
  // Forgets the reread into `copy`, answered; true when it was still wanted.
  bool Arrived(const std::shared_ptr<Resource>& copy);
  // A reread of `rowRecord` could not be read (the error `code`): the row keeps its record as read
  // before and is not read again until its file changes. A file gone when it was read leaves the
  // row no date of a file it read: a listing that finds the file again, written anew within the
  // second the row was listed in, reads it. So does a read not answered in time: the next listing
  // reads the file again, whatever its date.
  void Failed(const std::shared_ptr<Resource>& rowRecord, VSResourceListRowData* row, qint64 code);

 private:
  // The copy read into, and the row's record it was asked for. Held weakly: a record or copy gone
  // (its row removed, its request dropped unanswered) matches nothing, not even one made later in
  // its place.
  struct Reread {
    std::weak_ptr<Resource> copy;
    std::weak_ptr<Resource> record;
  };
  // Forgets the rereads whose copy or record has gone.
  void DropGone();
  QList<Reread> mOnTheirWay;
};
