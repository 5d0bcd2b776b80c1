#pragma once
// The conversions between the general settings of "/show.cfg" and what their pages show: a
// coordinate in degrees, minutes and seconds; an indicator colour with its flash pattern; a
// console's address and port.
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include "NumberNotations.h"

namespace GeneralValues {
// One coordinate in degrees, minutes, seconds and ten-thousandths of a second; direction 0 is
// north or east, 1 south or west.
struct DMS {
  qint64 degrees = 0;
  qint64 minutes = 0;
  qint64 seconds = 0;
  qint64 remainder = 0;
  int direction = 0;
  friend bool operator==(const DMS&, const DMS&) = default;
};
// Splits decimal degrees (south and west negative). The last digit of the remainder is rounded
// up from 9 (a raw 1449 shows 1450) and a full remainder carries into the seconds, the seconds
// into the minutes and the minutes into the degrees, which stop at 180.
DMS DecimalToDMS(double value);
// Decimal degrees of `degrees`, `minutes` and `seconds` and the digits after the second's point
// ("5" is half a second, "0005" five ten-thousandths, "" whole seconds), negative for direction 1.
double DMSToDecimal(qint64 degrees, qint64 minutes, qint64 seconds, QStringView remainderDigits, int direction);
// The remainder as its field shows it: four digits with leading zeros.
QString RemainderText(qint64 remainder);
// The shortest decimal text that reads back as exactly `value`.
QString CoordinateText(double value);
bool LatitudeInRange(double value);
bool LongitudeInRange(double value);

// Flash pattern codes a colour button offers: 0 steady, 1 "Slow" ... 15 "Double 2". The code is
// the top byte of the colour word; any other code shows steady.
constexpr int kFlashCodes = 16;
int FlashCode(const Color& colour);
// The text to store for the colour `shown` on a page that loaded `storedText`: the stored text
// itself while it still reads as that colour (so "ff0000" or "FF000000" is kept as written),
// else the colour's own form RRGGBB, followed by the flash code PP when there is one.
QString ColourToWrite(const QString& storedText, const Color& shown);

// A console address as the page compares and stores it: "any" and "local" in any letter case
// give themselves in lower case; any other text its normal dotted form (up to four pieces, each
// the low 8 bits of its number, missing pieces 0: "10.1" gives "10.1.0.0").
QString NormalAddress(QStringView text);
// The port a port field's text stands for: its decimal number, 0 when empty, at most 65535.
qint64 NormalPort(QStringView text);
}  // namespace GeneralValues
