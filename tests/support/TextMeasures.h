#pragma once
// Counts the text one thread hands to the toolkit to measure or lay out: every call of the font
// metrics that takes a string (its advance, bounding rectangle, size, elided form) and of the
// painter's text drawing, which lays the whole string out. Each such call of the test executable
// passes here, the program's own and the widget library's alike, so a text measured whole is
// seen wherever it is measured, not only where a page counts its own work.
//
//   TextMeasures::Count count;   // on the thread to watch
//   ... lay out and paint ...
//   QVERIFY(count.Longest() < 1000);
#include <QtGlobal>

namespace TextMeasures {

// Counts the calls of the thread that makes it, until it goes. One at a time.
class Count {
 public:
  Count();
  ~Count();
  Count(const Count&) = delete;
  Count& operator=(const Count&) = delete;
  // The characters of every text handed over so far.
  qint64 Characters() const;
  // The most characters handed over in one call.
  qint64 Longest() const;
};

}  // namespace TextMeasures
