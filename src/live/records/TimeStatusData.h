#pragma once
// The controller's time status reply: a 76-byte little-endian record ("VS", format 1) followed by
// a text about its NTP state. A reply shorter than the record is an error, never read as zeros.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct TimeStatusData {
  static constexpr qsizetype kSize = 76;

  // Empty for a good record, else the text the clock shows in place of the time.
  QString error;
  quint32 timeOfDay = 0;
  quint8 day = 0, month = 0, year = 0, weekday = 0;
  quint8 dst = 0, light = 0, ntpSynchronized = 0;
  float utcOffset = 0, latitude = 0, longitude = 0;
  quint32 sunrise = 0, sunset = 0;
  QByteArray tzAbbreviation, tzName;
  // What follows the record: the NTP text.
  QByteArray ntpText;

  bool good() const { return error.isEmpty(); }

  static TimeStatusData Read(const QByteArray& reply);
  // A request that failed with an error number.
  static TimeStatusData Failed(qint64 errorCode);

  // The texts of the clock's fields.
  QString TimeText() const;
  QString DateText() const;
  QString ZoneText() const;
  QString OffsetText() const;
  QString DSTText() const;
  QString LocationText() const;
  QString SunriseText() const;
  QString SunsetText() const;
  QString LightText() const;
  // Whether the sun (not the moon) stands for the light state.
  bool isLight() const { return light != 1; }
};

// Latitude and longitude as plain decimal text that reads back as the same single value.
QString CoordinateText(float value);
