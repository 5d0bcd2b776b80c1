#pragma once
// What a folder listing tells of a file, and whether the file changed since it was last listed.
// Dated to the second, a file changed within the second last listed is told by its size, when
// that changed; one of the same size changed within that second is seen by neither.
#include <QDateTime>
#include <QtGlobal>

struct ListedFile {
  QDateTime modified;  // invalid: the listing gave no date, or the file is to be read whatever it has
  qint64 size = -1;    // -1: not known

  // Whether a listing that finds the file dated `now`, `nowSize` bytes long, finds it changed: a
  // date that differs (no date differs from any date) or a size that does.
  bool ChangedTo(const QDateTime& now, qint64 nowSize) const {
    if (modified.isValid() != now.isValid() || (modified.isValid() && modified != now)) return true;
    return size != nowSize;
  }
};
