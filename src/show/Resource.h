#pragma once
// The base of every numbered show object that a controller keeps as one file of a show: its
// number, name, kind, place on the device, file image, copy and comparison.
//
// Records travel as whole file images. The device client loads a record by fetching its file (only
// Range() of it when the record names a range) and assigning the bytes with SetStringValue(); it
// stores a record by writing StringValue() to Path(), as a partial write over StoreRange() when that
// names a range and as the whole file otherwise. Records are shared by the lists, editors and queued
// file operations that use them (std::shared_ptr); Clone() is the only deep copy.
//
// A record kind derives from Resource and overrides FileExtension(), NewInstance(), EncodeImage()
// and DecodeImage() (the two halves of the file image), and whichever other hooks it needs.
// RecordImage.h holds the header and tail readers that the binary kinds share. The factories below
// know every kind (ResourceFactory.cpp); they make a record with the kind's constructor by number
// (-1) or, where the kind has one, its constructor without arguments.
#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "RuntimeException.h"

class EditorWindow;

// A record that its file format cannot carry (more rules than the count byte holds, texts that would
// run into a stream cue's stream data, ...). Raised by the encoder instead of writing a file that
// reads back as something else.
class RecordLimitException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

// A part of a file: `length` bytes from byte `start` (counted from 0).
struct ByteRange {
  qint64 start = 0;
  qint64 length = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

class Resource {
 public:
  // Told about the record whose content has arrived.
  using ResourceLoadedDelegate = std::function<void(Resource& record)>;

  // Number 0, no editor window.
  Resource() = default;
  // Works through the given show editor window; number 0.
  explicit Resource(EditorWindow& editorWindow) : mEditorWindow(&editorWindow) {}
  explicit Resource(qint64 number) : resID(number) {}
  virtual ~Resource() = default;
  // Only Clone() copies a record.
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  // A new record of the class with that name (letter case ignored), numbered -1; none for any
  // other name. Serves the paste operation of the resource lists. The names are those of the record
  // classes: ScriptResource, CueResource, DMXTrigResource, GroupResource, MacroResource,
  // OutputResource, PageResource, PortResource, RuleResource, StationResource, TimecodeResource,
  // TimerResource, TriggerResource and ZoneResource.
  static std::shared_ptr<Resource> FromClassName(const QString& className);

  // A new record, numbered -1, of the kind that the file at `path` holds, told by the file's name
  // alone ("12.timer" is a timer, "12.button" a button trigger, "station.cfg" a station): several
  // kinds share a kind letter and version, so the content cannot tell them apart. `directory` is
  // set to the path's folder and, for triggers, `resType` to the trigger kind. None when the name
  // belongs to no record kind.
  static std::shared_ptr<Resource> FromPath(const QString& path);

  // The only deep copy: NewInstance(), then directory, resID, resType, resModified, resSize, resName and the
  // listed name, then
  // this record's file image assigned to the copy. Fields the image does not carry keep the values
  // NewInstance() gives them (newResID -1, externalChanges false, no editor window, no snapshot).
  // None when the class has no NewInstance().
  virtual std::shared_ptr<Resource> Clone() const;
  // A Clone() that carries also what IsEqualTo compares beyond the file image and the key (newResID,
  // externalChanges): the record as it is, typed number and all, to tell later what was typed on it.
  std::shared_ptr<Resource> CloneAsCompared() const;
  virtual void Delete() {}
  // ".cue", ".timer", ...; the base asserts that the record kind forgot to give one and answers "".
  virtual QString FileExtension() const;
  // resName when it is not empty, else the number in decimal; then FileExtension().
  virtual QString FileName() const;
  // The number as the lists show it; the base gives it in decimal.
  virtual QString IDString() const;
  // True for a record whose editor shows an empty slot.
  virtual bool IsEmpty() const { return false; }
  // False for no record; else true when both file images are byte for byte equal and resID,
  // newResID, resType and externalChanges are equal. A record that cannot be encoded equals none.
  virtual bool IsEqualTo(const Resource* other) const;
  // Remembers the delegate; the base loads nothing.
  virtual void Load(ResourceLoadedDelegate delegate);
  // A new empty record of the same class, numbered -1; the base asserts and answers none.
  virtual std::shared_ptr<Resource> NewInstance() const;
  // True when the record holds only the leading part of its file (copying it whole is refused).
  virtual bool PartiallyLoaded() const { return false; }
  // directory followed by FileName(), or by the name the record's file was listed under while the
  // record keeps the number it was listed with (see KeepListedName).
  virtual QString Path() const;
  // The file the record is stored in: its snapshot's path, as a rename not stored yet (typed, or
  // its store refused) leaves the file where it was stored; Path() without a snapshot.
  QString StoredPath() const;
  // The device listed the record's file as `fileName` ("3.DMXTRIG"): reads, stores and deletes use
  // that file until the record is renumbered, rather than one named in the record's own letter case.
  void KeepListedName(const QString& fileName);
  // The part of the file that a load fetches; none for the whole file.
  virtual std::optional<ByteRange> Range() const { return std::nullopt; }
  // Copies directory, resID, resModified, resSize and resName back from the snapshot when there is one.
  virtual void Revert();
  // Takes the content of `read`, a Clone() of this record that Load() filled from the file again:
  // its file image, its listed time and size, `valid` and its snapshot. The record stays the object the
  // lists and pages share. A kind with fields beyond its file image takes them too; `read` is
  // left to be dropped.
  virtual void TakeReadCopy(Resource& read);
  // Takes all of `copy`, a Clone() of a copy of this record: what TakeReadCopy takes, and the key
  // and file the copy has (directory, resID, newResID, resType, resName, the listed name). The
  // record stays the object the lists, pages and stores on their way share.
  void TakeWholeCopy(Resource& copy);
  // Takes, under what was typed, the content of `now` (a Clone() of this record that Load() filled
  // from its file again) in every field that still holds here what the snapshot `before` holds: a
  // field typed keeps what was typed, and one left alone shows what the file holds now. Whether a
  // field changed. The base, of kinds never read under edits, takes nothing.
  virtual bool TakeUntypedFrom(const Resource& before, const Resource& now) {
    Q_UNUSED(before);
    Q_UNUSED(now);
    return false;
  }
  virtual void Store() {}
  // Its file is gone from under it (a listing no longer finds the file a change not answered in
  // time may have taken away): the record has no stored copy now, all of it edits. A kind that
  // remembers the file it was read from forgets it too.
  virtual void FileTakenAway() { mOriginal.reset(); }
  // Whether its file may be gone (a change not answered in time) until a listing tells. A kind
  // whose stores go onto the file they hold unchecked checks it first meanwhile.
  virtual void FileInDoubt(bool inDoubt) { Q_UNUSED(inDoubt); }
  // A listing read the record's file again as `now` (its read's snapshot) under the snapshot
  // `before`, which a store applied since replaced before the read was taken. A kind whose stores
  // still to come carry every field takes `now` into the fields not typed since `before`, in the
  // record and in those stores, and makes it what a refusal puts back, so that no store writes
  // the older content over another client's change or deletes a file holding it. Whether a field
  // of the record changed. The base takes nothing; the next listing reads the file again.
  virtual bool TakeReadBehindStores(const std::shared_ptr<Resource>& before, const std::shared_ptr<Resource>& now) {
    Q_UNUSED(before);
    Q_UNUSED(now);
    return false;
  }
  // True without a snapshot; else true when resID, resModified, resName (letter case ignored) or
  // resType differs from it.
  virtual bool Touched() const;

  // The file image: encodes the record. May raise RecordLimitException when the record does not fit
  // its format.
  QByteArray StringValue() const { return EncodeImage(); }
  // Decodes a file image into the record and remembers its length for StoreRange(). A binary record
  // sets `valid`; an image with the wrong kind letter or version changes nothing else.
  void SetStringValue(const QByteArray& image);

  // Whether a store may be a partial write over Range(): only when the last image assigned filled
  // the whole range (so the file may go on beyond it) and the current image is exactly as long.
  // An image of another length must replace the whole file, or the old file's tail would outlive
  // it. Record kinds add their own conditions.
  virtual bool PartialStoreAllowed() const;
  // What a store writes: Range() when PartialStoreAllowed(), else none (the whole file).
  std::optional<ByteRange> StoreRange() const;
  // The length of the last image assigned with SetStringValue(); -1 before the first.
  qint64 LoadedImageLength() const { return mLoadedImage ? mLoadedImage->size() : -1; }
  // The last image assigned with SetStringValue(); none before the first.
  const std::optional<QByteArray>& LoadedImage() const { return mLoadedImage; }

  qint64 resID = 0;       // the number in the file name; -1 for a record made by a factory
  qint64 newResID = -1;   // a number typed and not applied yet; -1 when none (a store writes Path())
  QString resName;        // base file name of a resource known by name (folder resources)
  qint64 resType = 0;     // kind within one record class (button, contact or control trigger)
  QDateTime resModified;  // modification time the device listed; invalid when not known
  qint64 resSize = -1;    // size in bytes the device listed; -1 when not known
  QString directory;      // device folder of the file, ending with "/"
  QString listedName;     // the file's name as listed when it differs from FileName(); else empty
  qint64 listedID = -1;   // the number the record had when listedName was taken
  bool externalChanges = false;
  bool valid = false;                     // the last image assigned had a kind letter and version this kind reads
  // Its last read found no file there (taken away since it was listed); set by the reads that
  // report it (FunctionResource::Load), else left false.
  bool fileGone = false;
  bool visited = false;                   // mark of the resource managers while they walk a device folder
  EditorWindow* mEditorWindow = nullptr;  // not owned
  std::shared_ptr<Resource> mOriginal;    // snapshot as last loaded; folder resources only
  ResourceLoadedDelegate mResourceLoadedDelegate;

 protected:
  // The two halves of the file image. The base encodes to nothing and ignores what it is given.
  virtual QByteArray EncodeImage() const { return QByteArray(); }
  virtual void DecodeImage(const QByteArray& image) { Q_UNUSED(image); }
  // What TakeUntypedFrom does with one field: a field still holding what the snapshot held
  // (`before`) takes what the file holds now (`now`), compared by `equal`. Whether it changed.
  template <typename Field, typename Equal = std::equal_to<Field>>
  static bool TakeUntyped(Field& field, const Field& before, const Field& now, Equal equal = {}) {
    if (!equal(field, before) || equal(field, now)) return false;
    field = now;
    return true;
  }

 private:
  std::optional<QByteArray> mLoadedImage;
};

Q_DECLARE_METATYPE(std::shared_ptr<Resource>)
