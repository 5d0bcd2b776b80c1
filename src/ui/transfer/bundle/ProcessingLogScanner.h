#pragma once
// Follows the processing log a controller writes into its reply while it takes in an uploaded
// show. The log arrives in pieces of any size, so a marker may be split between two of them: the
// end of each piece is kept and searched again with the start of the next.
#include <QByteArray>
#include <QByteArrayView>

class ProcessingLogScanner {
 public:
  // What one piece told.
  struct Piece {
    bool done = false;   // "[Done]" ends in this piece (letter case ignored)
    bool error = false;  // "[Error]" ends in this piece (letter case ignored)
    bool empty = true;   // the piece held no byte
  };

  Piece Feed(QByteArrayView piece);

  // Over every piece so far.
  bool sawDone() const { return mSawDone; }
  bool sawError() const { return mSawError; }

 private:
  // The last bytes of the log, lower case: one fewer than the longest marker.
  QByteArray mTail;
  bool mSawDone = false;
  bool mSawError = false;
};
