#include "TransferColors.h"

#include <QProgressBar>

#include "ColorExtensions.h"

namespace TransferColors {
QColor ErrorText(const QColor& background) { return ColorExtensions::Legible(QColor(0xDC, 0x00, 0x05), background); }
QColor TimeoutText(const QColor& background) { return ColorExtensions::Legible(QColor(0xCC, 0x00, 0x00), background); }
QColor SuccessText(const QColor& background) { return ColorExtensions::Legible(QColor(0x00, 0xCC, 0x00), background); }
}  // namespace TransferColors

void TransferColors::EndBar(QProgressBar& bar, bool succeeded) {
  QPalette palette = bar.palette();
  if (succeeded) {
    palette.setColor(QPalette::Highlight, bar.parentWidget() ? bar.parentWidget()->palette().color(QPalette::Highlight)
                                                             : palette.color(QPalette::Highlight));
    bar.setPalette(palette);
    bar.setValue(bar.maximum());
    return;
  }
  palette.setColor(QPalette::Highlight, ErrorText(palette.color(QPalette::Window)));
  bar.setPalette(palette);
  // A bar that shows no value yet (busy, or at 0) is filled: the failure is the end.
  if (bar.maximum() == 0 || bar.value() <= bar.minimum()) {
    bar.setRange(0, 100);
    bar.setValue(100);
  }
}
