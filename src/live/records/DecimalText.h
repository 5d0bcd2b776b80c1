#pragma once
// A number with one decimal and no digit before the point when there is none ("-5.0", ".5",
// "-.2"), the minus sign only for a negative value once rounded; "0.0" stands in for a value that
// is not a number.
#include <QString>
#include <cmath>

inline QString OneDecimalText(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0.0");
  const double tenths = std::round(value * 10.0);
  QString text = QString::number(std::fabs(tenths) / 10.0, 'f', 1);
  if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
  return tenths < 0 ? QLatin1Char('-') + text : text;
}
