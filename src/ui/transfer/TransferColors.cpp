#include "TransferColors.h"

#include "ColorExtensions.h"

namespace TransferColors {
QColor ErrorText(const QColor& background) { return ColorExtensions::Legible(QColor(0xDC, 0x00, 0x05), background); }
QColor TimeoutText(const QColor& background) { return ColorExtensions::Legible(QColor(0xCC, 0x00, 0x00), background); }
QColor SuccessText(const QColor& background) { return ColorExtensions::Legible(QColor(0x00, 0xCC, 0x00), background); }
}  // namespace TransferColors
