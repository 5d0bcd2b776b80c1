#include "ColorExtensions.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>

#include "NumberNotations.h"

namespace {
using Role = QPalette::ColorRole;

// How an entry finds its colour. The named system colours come from the running palette, so the
// table follows the desktop's theme; the application's own entries, the find highlight and the
// colours that carry meaning keep their RGB values.
enum class Kind {
  Pair,       // own light and dark values
  Fixed,      // one value in both appearances
  Role,       // a palette role as the theme gives it
  Disabled,   // a palette role of the disabled group
  Tint,       // role mixed toward a second role by a fraction
  Label,      // role mixed toward a second role, then shaded to be readable on window and field
  Selection,  // the highlight, shaded so that highlighted text is readable on it
};

struct Entry {
  Kind kind;
  QRgb light = 0;
  QRgb dark = 0;
  Role role = Role::Window;
  Role toward = Role::Window;
  double fraction = 0;
};

constexpr Entry Pair(QRgb light, QRgb dark) { return {Kind::Pair, light, dark}; }
constexpr Entry Fixed(QRgb value) { return {Kind::Fixed, value, value}; }
constexpr Entry FromRole(Role role) { return {Kind::Role, 0, 0, role}; }
constexpr Entry Tint(Role role, Role toward, double fraction) { return {Kind::Tint, 0, 0, role, toward, fraction}; }
constexpr Entry Label(Role role, Role toward = Role::Window, double fraction = 0) {
  return {Kind::Label, 0, 0, role, toward, fraction};
}

constexpr QRgb Rgb(int r, int g, int b) { return 0xFF000000u | QRgb(r) << 16 | QRgb(g) << 8 | QRgb(b); }

constexpr Entry kTable[] = {
    FromRole(Role::HighlightedText),                          // 0 alternateSelectedControlTextColor
    FromRole(Role::AlternateBase),                            // 1 alternatingContentBackgroundColor
    FromRole(Role::Base),                                     // 2 controlBackgroundColor
    FromRole(Role::Button),                                   // 3 controlColor
    Label(Role::ButtonText),                                  // 4 controlTextColor
    Pair(Rgb(224, 224, 224), Rgb(60, 60, 60)),                // 5 buttonFillColor
    Pair(Rgb(128, 128, 128), Rgb(64, 64, 64)),                // 6
    Pair(Rgb(240, 240, 240), Rgb(130, 130, 130)),             // 7 buttonFillPressedColor
    Pair(Rgb(255, 255, 255), Rgb(109, 109, 109)),             // 8
    Pair(Rgb(213, 213, 213), Rgb(75, 75, 75)),                // 9 buttonBorderColor
    Pair(Rgb(119, 119, 119), Rgb(85, 85, 85)),                // 10
    Pair(Rgb(197, 197, 197), Rgb(156, 156, 156)),             // 11 buttonBorderPressedColor
    Pair(Rgb(205, 205, 205), Rgb(206, 206, 206)),             // 12
    Pair(Rgb(33, 33, 33), Rgb(226, 226, 226)),                // 13 buttonTextColor
    Pair(Rgb(102, 102, 102), Rgb(85, 85, 85)),                // 14
    Pair(Rgb(36, 36, 36), Rgb(236, 236, 236)),                // 15 buttonTextPressedColor
    Pair(Rgb(39, 39, 39), Rgb(233, 233, 233)),                // 16
    Pair(Rgb(235, 236, 237), Rgb(38, 40, 42)),                // 17 htmlBackgroundColor
    {Kind::Disabled, 0, 0, Role::WindowText},                 // 18 disabledControlTextColor
    Pair(Rgb(255, 255, 85), Rgb(255, 255, 84)),               // 19 findHighlightColor
    Tint(Role::Base, Role::Text, 0.1),                        // 20 gridColor
    FromRole(Role::Highlight),                                // 21 keyboardFocusIndicatorColor
    Label(Role::WindowText),                                  // 22 labelColor
    Label(Role::Link),                                        // 23 linkColor
    Label(Role::PlaceholderText),                             // 24 placeholderTextColor
    Pair(Rgb(229, 231, 232), Rgb(43, 44, 46)),                // 25 popoverBackgroundColor
    Tint(Role::Window, Role::WindowText, 0.15),               // 26 quaternaryLabelColor (decoration only)
    Tint(Role::Window, Role::Base, 0.75),                     // 27 quaternarySystemFillColor
    Label(Role::PlaceholderText),                             // 28 secondaryLabelColor
    Tint(Role::Window, Role::WindowText, 0.07),               // 29 secondarySystemFillColor
    {Kind::Selection, 0, 0, Role::Highlight},                 // 30 selectedContentBackgroundColor
    Tint(Role::Base, Role::Highlight, 0.3),                   // 31 selectedControlColor
    Tint(Role::Base, Role::Highlight, 0.3),                   // 32 selectedTextBackgroundColor
    Label(Role::Text),                                        // 33 selectedTextColor
    Tint(Role::Window, Role::WindowText, 0.15),               // 34 separatorColor
    Fixed(Rgb(0, 0, 255)),                                    // 35 systemBlueColor
    Tint(Role::Window, Role::WindowText, 0.03),               // 36 systemFillColor
    Fixed(Rgb(128, 128, 128)),                                // 37 systemGrayColor
    Fixed(Rgb(0, 255, 0)),                                    // 38 systemGreenColor
    Fixed(Rgb(255, 128, 0)),                                  // 39 systemOrangeColor
    Fixed(Rgb(255, 0, 0)),                                    // 40 systemRedColor
    Fixed(Rgb(255, 255, 0)),                                  // 41 systemYellowColor
    Label(Role::WindowText, Role::Window, 0.45),              // 42 tertiaryLabelColor
    Tint(Role::Window, Role::Base, 0.5),                      // 43 tertiarySystemFillColor
    FromRole(Role::Base),                                     // 44 textBackgroundColor
    Label(Role::Text),                                        // 45 textColor
    Tint(Role::Base, Role::Text, 0.14),                       // 46 unemphasizedSelectedContentBackgroundColor
    Tint(Role::Base, Role::Text, 0.14),                       // 47 unemphasizedSelectedTextBackgroundColor
    FromRole(Role::Window),                                   // 48 windowBackgroundColor
};
constexpr Entry kOutsideTable = Fixed(Rgb(255, 128, 0));

// A palette colour made opaque over the window background, as it shows on screen.
QColor Opaque(const QPalette& palette, QPalette::ColorGroup group, Role role) {
  const QColor colour = palette.color(group, role);
  if (colour.alpha() == 255) return colour.toRgb();
  return ColorExtensions::Mix(palette.color(QPalette::Active, Role::Window), colour, colour.alphaF());
}

// Readable on the window and on field backgrounds alike: shaded against the one it stands out
// from least, then against the other should that still fall short.
QColor ReadableOnWindowAndField(const QPalette& palette, const QColor& colour) {
  QColor window = palette.color(QPalette::Active, Role::Window);
  QColor field = palette.color(QPalette::Active, Role::Base);
  if (ColorExtensions::ContrastRatio(colour, field) < ColorExtensions::ContrastRatio(colour, window))
    std::swap(window, field);
  return ColorExtensions::Legible(ColorExtensions::Legible(colour, window), field);
}

QColor FromPalette(const Entry& entry) {
  const QPalette palette = QGuiApplication::palette();
  const auto active = [&palette](Role role) { return Opaque(palette, QPalette::Active, role); };
  switch (entry.kind) {
    case Kind::Role:
      return active(entry.role);
    case Kind::Disabled:
      return Opaque(palette, QPalette::Disabled, entry.role);
    case Kind::Tint:
      return ColorExtensions::Mix(active(entry.role), active(entry.toward), entry.fraction);
    case Kind::Label:
      return ReadableOnWindowAndField(palette,
                                      ColorExtensions::Mix(active(entry.role), active(entry.toward), entry.fraction));
    case Kind::Selection:
      return ColorExtensions::Legible(active(entry.role), active(Role::HighlightedText));
    case Kind::Pair:
    case Kind::Fixed:
      break;
  }
  return QColor();
}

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
    case Kind::Pair:
      return QColor::fromRgb(IsDarkAppearance() ? entry.dark : entry.light);
    case Kind::Fixed:
      return QColor::fromRgb(entry.light);
    default:
      return FromPalette(entry);
  }
}

double ColorExtensions::ContrastRatio(const QColor& first, const QColor& second) {
  // Linear light of each 8-bit channel value that reaches the screen, worked out once: text
  // colours are checked many times in every paint.
  static const std::array<double, 256> kLinear = [] {
    std::array<double, 256> table{};
    for (int channel = 0; channel < 256; ++channel) {
      const double c = channel / 255.0;
      table[size_t(channel)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return table;
  }();
  const auto luminance = [](const QColor& colour) {
    const QRgb c = colour.rgb();
    return 0.2126 * kLinear[size_t(qRed(c))] + 0.7152 * kLinear[size_t(qGreen(c))] + 0.0722 * kLinear[size_t(qBlue(c))];
  };
  const double a = luminance(first);
  const double b = luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ColorExtensions::Legible(const QColor& colour, const QColor& background, double contrast) {
  const QColor start = QColor::fromRgb(colour.rgb());
  if (ContrastRatio(start, background) >= contrast) return start;
  const QColor black(0, 0, 0), white(255, 255, 255);
  const double towardBlack = ContrastRatio(black, background);
  const double towardWhite = ContrastRatio(white, background);
  // Away from the background: toward black on a light one, toward white on a dark one; the other
  // way only when that way cannot get there.
  bool darker = towardBlack >= towardWhite;
  if (darker ? towardBlack < contrast && towardWhite >= contrast : towardWhite < contrast && towardBlack >= contrast)
    darker = !darker;
  const QColor extreme = darker ? black : white;
  if (ContrastRatio(extreme, background) < contrast) return extreme;
  // Luminance grows with HSL lightness at a fixed hue and saturation: halve the step until the
  // smallest change that reaches the contrast is found.
  const float hue = start.hslHueF(), saturation = start.hslSaturationF();
  float near = start.lightnessF(), far = darker ? 0.0f : 1.0f;
  QColor best = extreme;
  // Twelve halvings resolve the lightness finer than a channel step.
  for (int step = 0; step < 12; ++step) {
    const float middle = (near + far) / 2;
    const QColor candidate = QColor::fromRgb(QColor::fromHslF(hue, saturation, middle).rgb());
    if (ContrastRatio(candidate, background) >= contrast) {
      best = candidate;
      far = middle;
    } else {
      near = middle;
    }
  }
  return best;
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
