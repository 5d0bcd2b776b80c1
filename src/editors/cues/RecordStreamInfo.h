#pragma once
// The controller's stream-recording status: the 16-byte reply to "/get.cgi?req=rs" ("VS", version
// 1, the time recorded in fortieths of a second, the state at byte 12; little-endian), and what the
// Capture tab's Stream page shows for it.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QtGlobal>

struct RecordStreamInfo {
  static constexpr qsizetype kSize = 16;
  enum State : qint64 { kReady = 0, kRecording = 1, kWaiting = 2, kError = 3 };

  // False for a record that is not "VS" version 1, or a reply shorter than 16 bytes: such a reply
  // is a communication error, never a status of zeros.
  bool valid = false;
  quint32 elapsed = 0;  // fortieths of a second
  qint64 state = kReady;

  // Reads a reply; only its first 16 bytes count.
  static RecordStreamInfo Read(const QByteArray& reply);
  // The status a cue stands for before the controller reports one: ready, and for a stream cue
  // its recorded length.
  static RecordStreamInfo OfCue(quint32 streamDuration);
  // The 16 bytes as the controller sends them.
  QByteArray Bytes() const;
};

namespace StreamStatus {
// "00:01:30.50" for 3620 fortieths.
QString TimeText(quint32 elapsed);
// The status line of a state: the four ready texts from the typed length and trigger channel,
// "Recording", "Waiting for Trigger Channel", "Stopped Due To Error", "Unknown Status (7)".
QString Caption(qint64 state, const QString& length, const QString& triggerChannel);
// " Record", " Stop", " Reset", "?".
QString ButtonCaption(qint64 state);
// The button's picture: "Stream_Record" or "Stream_Disabled" when ready, "Stream_Stop",
// "Bullet_Warning"; empty for a state not known.
QString ButtonIcon(qint64 state, bool enabled);
// What the time display shows for a status record (not ready): the time, or "Card Error" and
// "Com Error".
QString DisplayText(const RecordStreamInfo& info);
// The display's backlight for a status record: invalid (orange), recording (red), waiting
// (yellow), error (orange), unknown (magenta); an invalid colour for ready, which keeps the
// display's own.
QColor Backlight(const RecordStreamInfo& info);
// The part of the requested length recorded: 1 - (T - elapsed) / T with T = length x 40; not
// clamped. Negative when no length was given (no bar).
float RecordedFraction(quint32 elapsed, const QString& length);
}  // namespace StreamStatus
