#pragma once
// A timer that the controller runs on its own clock, and its record file "T" "2" (version "1" is
// read too): a 112-byte header with the on and off action blocks, then the name, the two parameter
// texts, the hourly offsets of an hourly timer and the note.
#include <QList>
#include <QString>
#include <array>

#include "RecordImage.h"
#include "Resource.h"

class TimerResource : public Resource {
 public:
  static constexpr int kHeaderSize = 112;

  // Number -1; the on action does nothing (function 255) and the timer is enabled.
  TimerResource();

  QString FileExtension() const override { return QStringLiteral(".timer"); }
  std::shared_ptr<Resource> NewInstance() const override;

  // The summary texts of the timer list.
  // The on time: a clock time, or "Sunset"/"Sunrise" with an offset in minutes ("Sunset+15").
  QString Time1Str() const;
  // The off time: a clock time, a duration, or a sun offset.
  QString Time2Str() const;
  // The first and second date of a timer that runs between dates ("3/15/24", "Mar", "15th", "*").
  QString Date1Str() const;
  QString Date2Str() const;
  // The weekday set of the first date slot ("Weekdays", "-M-W-F-"); empty for every weekday or
  // when a week is chosen.
  QString DOTWStr() const;
  // The day pattern of a timer of day type 2 ("2nd Mon, Odd Months"); empty when every day.
  QString DaysStr() const;

  // Whether the action of slot 0 (on) or 1 (off) takes a target, parameter, playback, level or fade
  // times; decided by its function code and target kind alone.
  bool UsesTarget(int index) const;
  bool UsesParam1(int index) const;
  bool UsesPlaybackIndex(int index) const;
  bool UsesValue(int index) const;
  bool UsesFadeTime(int index) const;

  qint64 timerType = 0;  // 0 clock time, 1 sunset, 2 sunrise
  qint64 time = 0;       // seconds after midnight, or the signed offset from the sun event
  qint64 offType = 0;    // 0 never, 1 clock time, 2 after a duration, 3 sunset, 4 sunrise
  qint64 offTime = 0;
  qint16 repeatSeconds = 0;  // 0 none, > 0 repeat interval, -1 hourly at hourlySchedule
  qint64 dayType = 0;        // 0 every day, 1 between the two dates, 2 on the days of the first slot's masks
  quint8 enabled = 1;
  QString name;
  QString note;
  QList<qint16> hourlySchedule;  // seconds after the start of each hour

  // Date slots. Day type 1: day of month and month from 0, years since 1900, all bits set meaning
  // any. Day type 2: bit sets, most significant bit first (weekdays from Sunday, months from January
  // at 0x8000, days from the 1st at 0x80000000, years from 2014 at 0x80000000).
  quint32 day1_days = 0;
  quint8 day1_dotw = 0;
  quint16 day1_months = 0;
  qint8 day1_weeks = 0;  // 0 every week, 1..5 the nth, -1..-5 the nth from last
  quint32 day1_year = 0;
  quint32 day2_days = 0;
  quint8 day2_dotw = 0;
  quint16 day2_months = 0;
  qint8 day2_weeks = 0;
  quint32 day2_year = 0;

  // The actions: index 0 on, index 1 off.
  std::array<quint8, 2> fn{255, 0};    // function code, 255 none
  std::array<quint8, 2> target{0, 0};  // 0 channel, 1 group, 2 submaster, 3 cue, 4 preset, 5 variable
  std::array<quint8, 2> optionFlags{0, 0};
  std::array<quint8, 2> playbackIndex{0, 0};
  std::array<QString, 2> param1;
  std::array<qint32, 2> value{0, 0};
  std::array<float, 2> fadeUpTime{0, 0};
  std::array<float, 2> fadeDownTime{0, 0};

 protected:
  // Version 2. A parameter that is an integer text within 32 bits (other than the marker's value)
  // goes into the header; any other parameter goes whole into the tail. Raises
  // RecordLimitException for an hourly offset of -1, which would read back as the list's end.
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;

 private:
  // The tail after the parameter texts, the same in both versions.
  void DecodeHourlyAndNote(RecordImage::TailReader& tail);
};
