#include "TransferColors.h"

#include <cmath>

namespace TransferColors {
namespace {
constexpr double kTextContrast = 4.5;

double Luminance(const QColor& colour) {
  const auto channel = [](double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

}  // namespace

QColor Readable(const QColor& colour, const QColor& background) {
  const bool lighten = Luminance(background) < 0.18;
  QColor shaded = colour.toRgb();
  for (int step = 0; step < 100 && Contrast(shaded, background) < kTextContrast; ++step)
    shaded = lighten ? shaded.lighter(104) : shaded.darker(104);
  return shaded;
}

QColor ErrorText(const QColor& background) { return Readable(QColor(0xDC, 0x00, 0x05), background); }
QColor TimeoutText(const QColor& background) { return Readable(QColor(0xCC, 0x00, 0x00), background); }
QColor SuccessText(const QColor& background) { return Readable(QColor(0x00, 0xCC, 0x00), background); }
}  // namespace TransferColors
