#pragma once
// How long a transfer may take: it is given up when nothing moves for one inactivity period, or
// when, from the end of that first period on, the bytes moved fall behind a minimum average rate.
// A peer that drips a byte now and then, or answers "100 Continue" for ever, ends too.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

class TransferPace : public QObject {
  Q_OBJECT

 public:
  // The least average rate a transfer keeps up, as the file channel asks of a controller.
  static constexpr qint64 kMinimumBytesPerSecond = 4096;

  TransferPace(int inactivityMs, qint64 minimumBytesPerSecond, QObject* parent = nullptr);

  // Starts the clock; Expired follows unless the bytes keep the pace.
  void Start();
  // Bytes moved (sent or received); any number above 0 is movement.
  void Moved(qint64 bytes);
  // The transfer ended: nothing follows.
  void Stop();

 signals:
  void Expired();

 private:
  void Check();

  int mInactivityMs;
  qint64 mMinimumRate;
  QTimer mInactivity;
  QTimer mRate;
  QElapsedTimer mClock;
  qint64 mBytes = 0;
};
