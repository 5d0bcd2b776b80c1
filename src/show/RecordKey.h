#pragma once
// What tells a record from the others of its folder, the part of its file's name that is its own:
// its number ("12.macro", "1.50.cue"), or its name ("fade.code", "Stage.onLevel.code"). Names are
// told apart without regard to letter case, as the folders' files are. None is no record's key.
#include <QString>
#include <QtGlobal>

class RecordKey {
 public:
  RecordKey() = default;
  static RecordKey Number(qint64 number);
  static RecordKey Name(const QString& name);

  bool isNone() const { return mKind == Kind::kNone; }
  bool isName() const { return mKind == Kind::kName; }
  // The number; -1 for a key that is none.
  qint64 number() const { return mKind == Kind::kNumber ? mNumber : -1; }
  // The name; empty for a key that is none.
  const QString& name() const { return mName; }

  friend bool operator==(const RecordKey& a, const RecordKey& b);
  friend bool operator!=(const RecordKey& a, const RecordKey& b) { return !(a == b); }

 private:
  enum class Kind { kNone, kNumber, kName };
  Kind mKind = Kind::kNone;
  qint64 mNumber = -1;
  QString mName;
};
