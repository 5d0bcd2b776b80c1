#pragma once
// A number with one decimal and no digit before the point when there is none ("-5.0", ".5",
// "-.2"), the minus sign only for a negative value once rounded; "0.0" stands in for a value that
// is not a number.
#include <QString>
#include <cmath>

inline QString OneDecimalText(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0.0");
  const double tenths = std::round(value * 10.0);
  const auto magnitude = static_cast<long long>(std::fabs(tenths));
  QString text = tenths < 0 ? QStringLiteral("-") : QString();
  if (magnitude / 10 != 0) text += QString::number(magnitude / 10);
  return text + QLatin1Char('.') + QString::number(magnitude % 10);
}
