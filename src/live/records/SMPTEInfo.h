#pragma once
// The timecode reply ("/get.cgi?req=smpte"): a 16-byte little-endian record ("VS", format 1) with
// the timecode read now, its source and the audio input's level span. A reply shorter than the
// record is an error, never read as zeros.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct SMPTEInfo {
  static constexpr qsizetype kSize = 16;

  bool valid = false;
  // The display's text: the timecode, or what went wrong ("HTTP: 110", "Format: 2", "   Error   ").
  QString display;
  quint32 timecode = 0;
  quint8 source = 0;  // 0 Internal, 1 Audio In
  quint8 internalState = 0;
  quint8 levelHigh = 0, levelLow = 0;
  bool signal = false;

  static SMPTEInfo Read(const QByteArray& reply);
  static SMPTEInfo Failed(qint64 errorCode);

  // The level of a span in dBFS; minus infinity for an empty or reversed span.
  static double VolumeFromRange(quint8 low, quint8 high);
  // A reading as the meter keeps it: whole decibels toward zero, minus infinity as the least number.
  static qint64 WholeDecibels(double volume);
  // The level text beside the meter: "No Signal", "Low Signal" or "-13.8 dBFS".
  static QString LevelText(double average, bool signal);
};
