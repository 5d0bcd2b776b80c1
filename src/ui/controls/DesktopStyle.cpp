#include "DesktopStyle.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QStyleOption>

QColor DesktopStyle::FrameColour(const QPalette& palette) {
  const QColor text = palette.color(QPalette::WindowText);
  const QColor window = palette.color(QPalette::Window);
  constexpr double kText = 0.55;
  return QColor::fromRgbF(float(text.redF() * kText + window.redF() * (1 - kText)),
                          float(text.greenF() * kText + window.greenF() * (1 - kText)),
                          float(text.blueF() * kText + window.blueF() * (1 - kText)));
}

void DesktopStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  const bool box = element == PE_IndicatorCheckBox;
  const bool radio = element == PE_IndicatorRadioButton;
  if ((!box && !radio) || !option) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(FrameColour(option->palette), 1));
  const QRectF frame = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
  if (radio)
    painter->drawEllipse(frame);
  else
    painter->drawRoundedRect(frame, 2, 2);
  painter->restore();
}

int DesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
  if (hint == SH_DialogButtonLayout) return QDialogButtonBox::GnomeLayout;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}
