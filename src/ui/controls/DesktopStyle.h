#pragma once
// The desktop's own style with two mends: the frames of check boxes and radio buttons are drawn in
// a shade that stands apart from the field behind them (the usual styles draw them a shade darker
// than the window: 1.9:1 on the light field, hardly anything on the dark one), and the buttons of a
// standard button row stand as in every other window of the program: Cancel left of the action.
#include <QProxyStyle>

class DesktopStyle : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;

  // The frame's shade for a palette: the text colour mixed 55 % into the window colour, which keeps
  // over 3:1 against the field in the light and the dark palettes of the desktop.
  static QColor FrameColour(const QPalette& palette);
};
