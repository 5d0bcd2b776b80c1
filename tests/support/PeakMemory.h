#pragma once
// How far this process's memory rose above where it stood when the object was made, measured at
// its peak however briefly that lasted. Under the address sanitizer it is the heap in use (the
// sanitizer's hooks see every allocation; the freed memory it keeps back to catch late uses does
// not count); otherwise the resident memory, whose high-water mark is reset at the start.
#include <QtGlobal>

class PeakMemory {
 public:
  PeakMemory();
  // Peak bytes since construction, less the bytes at construction.
  qint64 GrowthBytes() const;

 private:
  qint64 mStartBytes = 0;
};
