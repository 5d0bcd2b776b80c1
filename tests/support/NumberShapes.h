#pragma once
// Every sign and length a number from outside takes, as a configuration file writes it, for a
// field that runs from `least` to `most`: the table each page that reads numbers from a file is
// tested over. A number outside the range must be read without overflow, shown as it was and
// never stored back changed.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <limits>

namespace NumberShapes {

struct Shape {
  QByteArray name;
  QByteArray text;       // as the file holds it
  bool inRange = false;  // a whole number inside the range, as libconfig reads an integer
  qint64 value = 0;      // the number read, where it lies in the range
  // The number in decimal digits alone, with a "-" before a negative one: the one form a typed
  // record number or a file name takes.
  bool digits = false;

  // What a page shows of it: the number, or the text as the file holds it.
  QString Shown() const { return inRange ? QString::number(value) : QString::fromUtf8(text); }
};

inline QList<Shape> Shapes(qint64 least, qint64 most) {
  const auto inRange = [least, most](qint64 value) { return value >= least && value <= most; };
  const auto number = [&inRange](const char* name, qint64 value) {
    return Shape{name, QByteArray::number(value), inRange(value), value, true};
  };
  // libconfig's other forms of an integer: hexadecimal, and the "L" of a 64-bit setting.
  const auto form = [&inRange](const char* name, const QByteArray& text, qint64 value) {
    return Shape{name, text, inRange(value), value, false};
  };
  const auto outside = [](const char* name, const QByteArray& text) { return Shape{name, text, false, 0, false}; };
  return {number("zero", 0),
          number("minus one", -1),
          number("the field's most", most),
          number("one past", most + 1),
          number("far past", most * 1000 + 7),
          number("INT64_MAX", std::numeric_limits<qint64>::max()),
          number("INT64_MIN", std::numeric_limits<qint64>::min()),
          outside("5e18", "5e18"),
          outside("1e308", "1e308"),
          outside("NaN", "nan"),
          outside("inf", "inf"),
          form("hex", "0x" + QByteArray::number(most, 16), most),
          form("hex one past", "0x" + QByteArray::number(most + 1, 16).toUpper(), most + 1),
          form("64-bit", QByteArray::number(most) + "L", most),
          outside("lower-case suffix", QByteArray::number(most) + "l"),
          form("leading +", "+" + QByteArray::number(most), most),
          outside("spaces", "\" 12 \"")};
}

}  // namespace NumberShapes
