#pragma once
// How rule parameters are read as numbers: the number the text's leading characters spell (sign,
// digits, decimal point; "&h" introduces hexadecimal digits), 0 when the text does not begin with
// one. Reading never fails; values beyond the integer range are held at its ends.
#include <QString>
#include <QtGlobal>

namespace RuleNumbers {
double Number(const QString& text);
// Truncated toward zero.
qint64 Integer(const QString& text);
qint64 Truncate(double value);
// The low 8 bits of the integer (-1 gives 255, 256 gives 0), as byte fields of records keep it.
quint8 Byte(const QString& text);
quint8 Byte(qint64 value);
}  // namespace RuleNumbers
