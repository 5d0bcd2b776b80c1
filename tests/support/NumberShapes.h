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
  QByteArray text;      // as the file holds it
  bool inRange = false;  // a plain whole number inside the range
  qint64 value = 0;     // the number read, where it lies in the range

  // What a page shows of it: the number, or the text as the file holds it.
  QString Shown() const { return inRange ? QString::number(value) : QString::fromUtf8(text); }
};

inline QList<Shape> Shapes(qint64 least, qint64 most) {
  const auto number = [least, most](const char* name, qint64 value) {
    return Shape{name, QByteArray::number(value), value >= least && value <= most, value};
  };
  const auto outside = [](const char* name, const char* text) { return Shape{name, text, false, 0}; };
  Shape plus{"leading +", "+" + QByteArray::number(most), true, most};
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
          outside("hex", "0x10"),
          plus,
          outside("spaces", "\" 12 \"")};
}

}  // namespace NumberShapes
