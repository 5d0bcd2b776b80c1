#include "ColorExtensions.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "NumberNotations.h"

namespace {
// How an entry finds its colour. This platform offers none of the named system colours the
// entries were designed around, so every entry answers its own value.
enum class Kind { Pair, Fixed, Text };

struct Entry {
  Kind kind;
  QRgb light;
  QRgb dark;
};

constexpr Entry Pair(QRgb light, QRgb dark) { return {Kind::Pair, light, dark}; }
constexpr Entry Fixed(QRgb value) { return {Kind::Fixed, value, value}; }
constexpr Entry Text() { return {Kind::Text, 0, 0}; }

constexpr QRgb Rgb(int r, int g, int b) { return 0xFF000000u | QRgb(r) << 16 | QRgb(g) << 8 | QRgb(b); }

constexpr Entry kTable[] = {
    Fixed(Rgb(255, 255, 255)),                     // 0 alternateSelectedControlTextColor
    Pair(Rgb(244, 244, 244), Rgb(39, 41, 43)),     // 1 alternatingContentBackgroundColor
    Pair(Rgb(255, 255, 255), Rgb(30, 30, 30)),     // 2 controlBackgroundColor
    Pair(Rgb(255, 255, 255), Rgb(85, 86, 88)),     // 3 controlColor
    Pair(Rgb(39, 39, 39), Rgb(220, 220, 220)),     // 4 controlTextColor
    Pair(Rgb(224, 224, 224), Rgb(60, 60, 60)),     // 5 buttonFillColor
    Pair(Rgb(128, 128, 128), Rgb(64, 64, 64)),     // 6
    Pair(Rgb(240, 240, 240), Rgb(130, 130, 130)),  // 7 buttonFillPressedColor
    Pair(Rgb(255, 255, 255), Rgb(109, 109, 109)),  // 8
    Pair(Rgb(213, 213, 213), Rgb(75, 75, 75)),     // 9 buttonBorderColor
    Pair(Rgb(119, 119, 119), Rgb(85, 85, 85)),     // 10
    Pair(Rgb(197, 197, 197), Rgb(156, 156, 156)),  // 11 buttonBorderPressedColor
    Pair(Rgb(205, 205, 205), Rgb(206, 206, 206)),  // 12
    Pair(Rgb(33, 33, 33), Rgb(226, 226, 226)),     // 13 buttonTextColor
    Pair(Rgb(102, 102, 102), Rgb(85, 85, 85)),     // 14
    Pair(Rgb(36, 36, 36), Rgb(236, 236, 236)),     // 15 buttonTextPressedColor
    Pair(Rgb(39, 39, 39), Rgb(233, 233, 233)),     // 16
    Pair(Rgb(235, 236, 237), Rgb(38, 40, 42)),     // 17 htmlBackgroundColor
    Pair(Rgb(192, 192, 192), Rgb(85, 86, 88)),     // 18 disabledControlTextColor
    Pair(Rgb(255, 255, 85), Rgb(255, 255, 84)),    // 19 findHighlightColor
    Pair(Rgb(230, 230, 230), Rgb(26, 26, 26)),     // 20 gridColor
    Pair(Rgb(149, 179, 246), Rgb(54, 99, 140)),    // 21 keyboardFocusIndicatorColor
    Text(),                                        // 22 labelColor
    Pair(Rgb(42, 102, 211), Rgb(89, 154, 247)),    // 23 linkColor
    Pair(Rgb(192, 192, 192), Rgb(85, 86, 88)),     // 24 placeholderTextColor
    Pair(Rgb(229, 231, 232), Rgb(43, 44, 46)),     // 25 popoverBackgroundColor
    Pair(Rgb(230, 230, 230), Rgb(51, 53, 55)),     // 26 quaternaryLabelColor
    Pair(Rgb(248, 248, 248), Rgb(35, 37, 39)),     // 27 quaternarySystemFillColor
    Pair(Rgb(128, 128, 128), Rgb(153, 154, 155)),  // 28 secondaryLabelColor
    Pair(Rgb(230, 230, 230), Rgb(51, 53, 55)),     // 29 secondarySystemFillColor
    Pair(Rgb(40, 99, 217), Rgb(35, 88, 201)),      // 30 selectedContentBackgroundColor
    Pair(Rgb(186, 214, 251), Rgb(71, 98, 136)),    // 31 selectedControlColor
    Pair(Rgb(186, 214, 252), Rgb(71, 98, 136)),    // 32 selectedTextBackgroundColor
    Text(),                                        // 33 selectedTextColor
    Pair(Rgb(230, 230, 230), Rgb(51, 53, 55)),     // 34 separatorColor
    Fixed(Rgb(0, 0, 255)),                         // 35 systemBlueColor
    Pair(Rgb(235, 235, 235), Rgb(47, 48, 50)),     // 36 systemFillColor
    Fixed(Rgb(128, 128, 128)),                     // 37 systemGrayColor
    Fixed(Rgb(0, 255, 0)),                         // 38 systemGreenColor
    Fixed(Rgb(255, 128, 0)),                       // 39 systemOrangeColor
    Fixed(Rgb(255, 0, 0)),                         // 40 systemRedColor
    Fixed(Rgb(255, 255, 0)),                       // 41 systemYellowColor
    Pair(Rgb(189, 189, 189), Rgb(85, 86, 88)),     // 42 tertiaryLabelColor
    Pair(Rgb(243, 243, 243), Rgb(40, 41, 43)),     // 43 tertiarySystemFillColor
    Pair(Rgb(255, 255, 255), Rgb(30, 30, 30)),     // 44 textBackgroundColor
    Text(),                                        // 45 textColor
    Pair(Rgb(220, 220, 220), Rgb(70, 70, 70)),     // 46 unemphasizedSelectedContentBackgroundColor
    Pair(Rgb(220, 220, 220), Rgb(70, 70, 70)),     // 47 unemphasizedSelectedTextBackgroundColor
    Pair(Rgb(236, 236, 236), Rgb(50, 50, 50)),     // 48 windowBackgroundColor
};
constexpr Entry kOutsideTable = Fixed(Rgb(255, 128, 0));

// A channel computed in doubles, truncated toward zero and kept within a byte.
int Channel(double value) {
  if (!(value > 0)) return 0;
  return value >= 255 ? 255 : int(value);
}

// Scales the summed emitters so that the largest channel is full.
QColor FullBrightness(qint64 r, qint64 g, qint64 b) {
  const qint64 m = std::max({r, g, b});
  if (m <= 0) return QColor(0, 0, 0);
  const double scale = 255.0 / double(m);
  return QColor(Channel(r * scale), Channel(g * scale), Channel(b * scale));
}

// Emitter levels are DMX bytes; anything else is held to that range.
qint64 Level(qint64 value) { return std::clamp<qint64>(value, 0, 255); }

int Transparency(const QColor& colour) { return 255 - colour.alpha(); }
}  // namespace

bool ColorExtensions::IsDarkAppearance() {
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor ColorExtensions::UIColor(qint64 index) {
  const Entry& entry = index >= 0 && index < qint64(std::size(kTable)) ? kTable[index] : kOutsideTable;
  switch (entry.kind) {
    case Kind::Text: {
      QColor text = QGuiApplication::palette().color(QPalette::WindowText);
      text.setAlpha(255);
      return text;
    }
    case Kind::Pair:
      return QColor::fromRgb(IsDarkAppearance() ? entry.dark : entry.light);
    case Kind::Fixed:
      break;
  }
  return QColor::fromRgb(entry.light);
}

QColor ColorExtensions::CorrectSRGB(const QColor& colour) {
  // The display works in sRGB, so the conversion keeps the components as they are.
  return QColor::fromRgbF(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()).toRgb();
}

QString ColorExtensions::MakeWebColor(const QColor& colour, bool allowAlpha) {
  using StringConversions::Hex8;
  const int transparency = Transparency(colour);
  if (transparency == 0) return QLatin1Char('#') + Hex8(colour.red()) + Hex8(colour.green()) + Hex8(colour.blue());
  const double opacity = (255 - transparency) / 255.0;
  if (!allowAlpha) {
    return QLatin1Char('#') + Hex8(quint8(colour.red() * opacity)) + Hex8(quint8(colour.green() * opacity)) +
           Hex8(quint8(colour.blue() * opacity));
  }
  // At most two decimals, no trailing zeros and no zero before the point; always a "." since
  // the text goes into CSS.
  QString o = QString::number(opacity, 'f', 2);
  while (o.endsWith(QLatin1Char('0'))) o.chop(1);
  if (o.endsWith(QLatin1Char('.'))) o.chop(1);
  if (o.startsWith(QStringLiteral("0."))) o.remove(0, 1);
  if (o.isEmpty()) o = QStringLiteral("0");
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(o);
}

QColor ColorExtensions::WebColor(const QString& text) {
  QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
  if (digits.size() == 3) {
    QString doubled;
    for (const QChar c : std::as_const(digits)) doubled += QString(2, c);
    digits = doubled;
  }
  if (digits.size() != 6) return QColor(0, 0, 0);
  QRgb value = 0;
  for (const QChar c : std::as_const(digits)) {
    const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
    if (digit < 0) break;
    value = value << 4 | QRgb(digit);
  }
  return QColor::fromRgb(0xFF000000u | value);
}

QColor ColorExtensions::Mix(const QColor& first, const QColor& second, double fraction) {
  const auto mix = [fraction](int a, int b) { return Channel(a * (1 - fraction) + b * fraction); };
  return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()), mix(first.blue(), second.blue()));
}

QColor ColorExtensions::RGBAToColor(qint64 red, qint64 green, qint64 blue, qint64 amber) {
  red = Level(red), green = Level(green), blue = Level(blue), amber = Level(amber);
  return FullBrightness(red + amber, qint64(green + amber / 2.0), blue);
}

QColor ColorExtensions::RGBWToColor(qint64 red, qint64 green, qint64 blue, qint64 white) {
  red = Level(red), green = Level(green), blue = Level(blue), white = Level(white);
  return FullBrightness(red + white, green + white, blue + white);
}

QColor ColorExtensions::RGBAWToColor(qint64 red, qint64 green, qint64 blue, qint64 amber, qint64 white) {
  red = Level(red), green = Level(green), blue = Level(blue), amber = Level(amber), white = Level(white);
  return FullBrightness(red + amber + white, qint64(green + amber / 2.0 + white), blue + white);
}

quint32 Colors::ColorToUInt32(const QColor& colour) {
  return quint32(Transparency(colour)) << 24 | quint32(colour.blue()) << 16 | quint32(colour.green()) << 8 |
         quint32(colour.red());
}

QColor Colors::UInt32ToColor(quint32 value) {
  return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF), 255 - int(value >> 24));
}
