#include "DesktopAppearance.h"

#include <QApplication>
#include <QHash>
#include <QTest>
#include <cmath>

namespace {
// One desktop scheme: the colours KDE's platform theme puts into each palette role.
struct Scheme {
  QColor window, windowText, base, alternateBase, text, button, buttonText;
  QColor highlight, highlightedText, placeholder, link, linkVisited, toolTipBase, toolTipText;
  QColor light, midlight, mid, dark, shadow;
  // Disabled text: the foreground moved most of the way toward its background.
  QColor disabledWindowText, disabledText, disabledButtonText;
};

const Scheme kBreeze{
    .window = {239, 240, 241},
    .windowText = {35, 38, 39},
    .base = {255, 255, 255},
    .alternateBase = {247, 247, 247},
    .text = {35, 38, 39},
    .button = {252, 252, 252},
    .buttonText = {35, 38, 39},
    .highlight = {61, 174, 233},
    .highlightedText = {255, 255, 255},
    .placeholder = {112, 125, 138},
    .link = {41, 128, 185},
    .linkVisited = {155, 89, 182},
    .toolTipBase = {247, 247, 247},
    .toolTipText = {35, 38, 39},
    .light = {255, 255, 255},
    .midlight = {246, 247, 247},
    .mid = {190, 192, 194},
    .dark = {136, 142, 147},
    .shadow = {71, 74, 77},
    .disabledWindowText = {168, 169, 170},
    .disabledText = {178, 179, 179},
    .disabledButtonText = {176, 178, 178},
};

const Scheme kBreezeDark{
    .window = {42, 46, 50},
    .windowText = {252, 252, 252},
    .base = {27, 30, 32},
    .alternateBase = {35, 38, 41},
    .text = {252, 252, 252},
    .button = {49, 54, 59},
    .buttonText = {252, 252, 252},
    .highlight = {61, 174, 233},
    .highlightedText = {252, 252, 252},
    .placeholder = {161, 169, 177},
    .link = {29, 153, 243},
    .linkVisited = {155, 89, 182},
    .toolTipBase = {49, 54, 59},
    .toolTipText = {252, 252, 252},
    .light = {64, 70, 76},
    .midlight = {56, 62, 67},
    .mid = {38, 42, 46},
    .dark = {22, 24, 26},
    .shadow = {11, 12, 13},
    .disabledWindowText = {116, 118, 121},
    .disabledText = {106, 108, 109},
    .disabledButtonText = {120, 123, 127},
};

QPalette Build(const Scheme& s) {
  QPalette p;
  const std::pair<QPalette::ColorRole, QColor> roles[] = {
      {QPalette::Window, s.window},
      {QPalette::WindowText, s.windowText},
      {QPalette::Base, s.base},
      {QPalette::AlternateBase, s.alternateBase},
      {QPalette::Text, s.text},
      {QPalette::Button, s.button},
      {QPalette::ButtonText, s.buttonText},
      {QPalette::BrightText, QColor(255, 255, 255)},
      {QPalette::Highlight, s.highlight},
      {QPalette::HighlightedText, s.highlightedText},
      {QPalette::PlaceholderText, s.placeholder},
      {QPalette::Link, s.link},
      {QPalette::LinkVisited, s.linkVisited},
      {QPalette::ToolTipBase, s.toolTipBase},
      {QPalette::ToolTipText, s.toolTipText},
      {QPalette::Light, s.light},
      {QPalette::Midlight, s.midlight},
      {QPalette::Mid, s.mid},
      {QPalette::Dark, s.dark},
      {QPalette::Shadow, s.shadow},
  };
  for (const auto& [role, colour] : roles) p.setColor(role, colour);
  p.setColor(QPalette::Disabled, QPalette::WindowText, s.disabledWindowText);
  p.setColor(QPalette::Disabled, QPalette::Text, s.disabledText);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, s.disabledButtonText);
  p.setColor(QPalette::Disabled, QPalette::PlaceholderText, s.disabledText);
  return p;
}

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  const QColor c = colour.toRgb();
  return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}
}  // namespace

QPalette DesktopAppearance::LightPalette() { return Build(kBreeze); }
QPalette DesktopAppearance::DarkPalette() { return Build(kBreezeDark); }

DesktopAppearance::ScopedAppearance::ScopedAppearance(bool dark) : ScopedAppearance(Palette(dark)) {}

DesktopAppearance::ScopedAppearance::ScopedAppearance(const QPalette& palette) : mPrevious(QApplication::palette()) {
  QApplication::setPalette(palette);
}

DesktopAppearance::ScopedAppearance::~ScopedAppearance() { QApplication::setPalette(mPrevious); }

void DesktopAppearance::AppearanceRows() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

QString DesktopAppearance::Name(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

double DesktopAppearance::ContrastRatio(const QColor& first, const QColor& second) {
  const double a = Luminance(first);
  const double b = Luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QString DesktopAppearance::TextSample::Describe() const {
  return QStringLiteral("ink %1 on %2: %3:1 (%4 ink pixels)")
      .arg(ink.name(), background.name())
      .arg(ratio, 0, 'f', 2)
      .arg(inkPixels);
}

DesktopAppearance::TextSample DesktopAppearance::MeasureText(const QImage& image, const QRect& area) {
  const QImage picture = image.convertToFormat(QImage::Format_RGB32);
  const QRect inside = area & picture.rect();
  QHash<QRgb, int> counts;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[picture.pixel(x, y) | 0xFF000000u];
  TextSample sample;
  if (counts.isEmpty()) return sample;
  QRgb background = counts.constBegin().key();
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
    if (it.value() > counts.value(background)) background = it.key();
  sample.background = QColor::fromRgb(background);
  sample.ink = sample.background;
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
    if (it.key() == background) continue;
    sample.inkPixels += it.value();
    const double ratio = ContrastRatio(QColor::fromRgb(it.key()), sample.background);
    if (ratio > sample.ratio) {
      sample.ratio = ratio;
      sample.ink = QColor::fromRgb(it.key());
    }
  }
  return sample;
}
