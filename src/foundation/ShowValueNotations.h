#pragma once
// The short texts in which the show editors show and accept fade times, cue numbers, DMX levels
// and decimal numbers, and the record that carries a cue's four fade values.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace ResourceExtensions {
// Four fade values, copied by value between cues and editors.
struct FadeTimes {
  float upTime = 0;     // duration of the fade when levels rise
  float upDelay = 0;    // wait before the rising fade starts
  float downTime = 0;   // duration of the fade when levels fall
  float downDelay = 0;  // wait before the falling fade starts

  // 16 bytes: the four fields in the order above, each an IEEE-754 single. With littleEndian
  // true each field is little-endian, otherwise big-endian.
  QByteArray StringValue(bool littleEndian) const;
  // Takes the first 16 bytes of an image written by StringValue with the same flag. Fewer than
  // 16 bytes raise OutOfBoundsException and leave the record unchanged.
  void SetStringValue(bool littleEndian, const QByteArray& bytes);
  // Reverses the byte order of each field in place; twice restores the record.
  void EndianSwap();
};

// True when all four fields are exactly equal; an edit that changes nothing compares equal.
bool FadeTimesEqual(const FadeTimes& a, const FadeTimes& b);
}  // namespace ResourceExtensions

namespace StringConversions {
// The number a text begins with: optional white space, an optional sign, digits, an optional
// "." and fraction digits. "." is the decimal mark in every locale, anything after the number is
// ignored and a text that does not begin with a number reads as 0. Never fails.
double LeadingNumber(QStringView text);
// The whole part of the same number, exact to the last digit and held at the 64-bit limits when
// it lies beyond them ("12.9" reads 12, "-3.5" reads -3). Never fails.
qint64 LeadingInteger(QStringView text);
// The same number counted in a finer unit: times `scale`, cut toward zero and held at the 64-bit
// limits (cue numbers in hundredths: "12.35" with scale 100 reads 1235, not the 1234 that the
// binary fraction 1234.999… would give). A scale of 1 reads as LeadingInteger. Never fails.
qint64 LeadingScaled(QStringView text, double scale);

// A double made whole: cut toward zero and held at the limits of the type, NaN reads as 0. Every
// double from outside (a file, a reply, a page) reaches an integer through one of these, since a
// plain cast of a value beyond the type is undefined. An out-of-range value thus shows as the bound.
qint64 BoundedInteger(double value);
int BoundedInt(double value);

// The whole text as a decimal whole number from `least` to `most`: ASCII digits only, after a
// "-" or "+" where `withSign` allows one; no blanks, other digits, decimal marks or exponents.
// None for any other text, and for a number outside the range however many digits it has. The
// form of a typed record number or a file name; a configuration file's integers take libconfig's
// forms (LibConfig::IntegerValue).
std::optional<qint64> WholeNumber(QStringView text, qint64 least, qint64 most, bool withSign);

// A number read from outside (a file, a reply) for a field that takes a range of whole numbers:
// held within that range where it is read, so that no sum worked out from it can overflow. A text
// that gives no number in the range keeps its words, so that a page shows it as it was and never
// stores it back changed.
struct FieldNumber {
  qint64 value = 0;                // within the field's range; the nearest bound for a text outside
  std::optional<QString> outside;  // the text as read where it gives no number in the range
  bool InRange() const { return !outside; }
  // What a page shows: the number, or the text as it was.
  QString Shown() const { return outside ? *outside : QString::number(value); }
  bool operator==(const FieldNumber&) const = default;
};

// A single-precision value in plain decimal with at most seven significant digits (a single
// carries about seven, so 0.1f gives "0.1", 2.5f "2.5", 10 "10"), "." as decimal mark.
QString SingleString(float value);

// "delay-time/delay-time": a delay is written only when it is not 0, the down part only when it
// differs from the up part ("2", "1-2", "2/3", "1-2/3-4").
QString FadeTimeString(const ResourceExtensions::FadeTimes& times);
// Reads what a user typed into a fade-time field; unreadable pieces are 0, extra pieces ignored.
ResourceExtensions::FadeTimes FadeTimesFromString(QStringView text);

// A cue id is the cue number times 100 (1250 is "12.5", 50 is ".5"); negative ids are markers:
// -1 "-", -2 "Active Channels", any other "Unknown".
QString CueNumberFromID(qint32 id);

// The level in percent without a sign: 0 is "0", full (255) is "FL"; no level reads "100"
// and only 0 reads "0".
QString ValueToPercent(quint8 level);

// The value with at most (fixed false) or exactly (fixed true) `decimals` decimals, 0 to 5, in
// the user's locale's decimal mark, never ending in a decimal mark. Any other count of decimals
// is logged and the value written in its shortest form.
QString FloatString(double value, qint64 decimals, bool fixed);
}  // namespace StringConversions
