#include "base/VestroUIHelpers.h"

#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <iterator>
#include <limits>

#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "ShowConfig.h"
#include "StringHelpers.h"

namespace VestroUIHelpers {
namespace {
struct TargetKind {
  qint64 kind;
  const char* name;
  qint64 baseIndex;
  bool playbackColor;
};

constexpr TargetKind kTargetKinds[] = {
    {0, "", 1, false},           {1, "Channel", 1, true},   {2, "Button", 1, false},     {3, "Contact", 1, false},
    {4, "Output", 1, false},     {5, "Fixture", 1, true},   {6, "Device", 1, false},     {7, "Group", 0, true},
    {8, "Playback", 1, true},    {9, "Station", 0, false},  {10, "Indicator", 1, false}, {11, "Universe", 1, false},
    {12, "Interface", 0, false}, {13, "Preset", 1, true},   {14, "Page", 0, false},      {17, "Group", 0, true},
    {18, "Effect", 1, true},     {19, "Control", 1, false}, {997, "Fixture*", 1, true},  {998, "Prop/Channel", 1, true},
    {999, "Channel*", 1, true},
};
constexpr TargetKind kUnknownTarget{-1, "?", 1, false};

const TargetKind& FindTarget(qint64 kind) {
  for (const TargetKind& known : kTargetKinds)
    if (known.kind == kind) return known;
  return kUnknownTarget;
}

constexpr QRgb kSourceColors[] = {
    qRgb(136, 136, 136), qRgb(64, 219, 255), qRgb(86, 255, 64),  qRgb(255, 64, 242), qRgb(255, 172, 64),
    qRgb(64, 255, 147),  qRgb(229, 255, 64), qRgb(124, 64, 255), qRgb(255, 64, 64),  qRgb(64, 255, 219),
    qRgb(159, 255, 64),  qRgb(194, 64, 255), qRgb(64, 112, 255), qRgb(255, 64, 133), qRgb(255, 134, 64),
    qRgb(64, 255, 112),  qRgb(255, 242, 64), qRgb(64, 254, 255), qRgb(124, 255, 64), qRgb(232, 64, 255),
    qRgb(255, 99, 64),   qRgb(64, 255, 77),  qRgb(255, 64, 171), qRgb(89, 64, 255),  qRgb(64, 255, 185),
    qRgb(255, 207, 64),  qRgb(255, 64, 207), qRgb(64, 181, 255), qRgb(64, 77, 255),  qRgb(255, 64, 99),
    qRgb(159, 64, 255),  qRgb(64, 146, 255), qRgb(194, 255, 64),
};

QColor Grey(double value) { return QColor::fromHsvF(0, 0, float(value)); }

// Hues are fractions of the circle; whole turns are dropped so a hue of 1 or more stays valid.
QColor Hue(double hue, double saturation, double value) {
  return QColor::fromHsvF(float(hue - std::floor(hue)), float(saturation), float(value));
}
}  // namespace

QString GetTargetName(qint64 kind) { return QString::fromLatin1(FindTarget(kind).name); }

qint64 GetTargetBaseIndex(qint64 kind) { return FindTarget(kind).baseIndex; }

bool TargetUsesPlaybackColor(qint64 kind) { return FindTarget(kind).playbackColor; }

QColor GetSourceColor(quint8 source) {
  if (source < std::size(kSourceColors)) return QColor(kSourceColors[source]);
  return source == 255 ? QColor(255, 255, 255) : QColor(255, 0, 0);
}

QString MIDINoteNumberToKeyName(quint8 note) {
  static const char* const kKeys[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  if (note < 21 || note > 127) return {};
  return QLatin1String(kKeys[note % 12]) + QString::number(note / 12 - 1);
}

QString CODE_FONT() { return QStringLiteral("Bitstream Vera Sans Mono"); }

QList<qint64> CalcColumns(qint64 total, const QList<qint64>& specs) {
  QList<qint64> edges(specs.size(), 0);
  qint64 remaining = total;
  for (qsizetype i = 0; i < specs.size(); ++i) {
    if (specs[i] > 0) {
      edges[i] = specs[i];
      remaining -= specs[i];
    }
  }
  for (qsizetype i = 0; i < specs.size(); ++i)
    if (specs[i] < 0) edges[i] = qint64(std::trunc(double(remaining * specs[i]) / -100.0));
  for (qsizetype i = 1; i < edges.size(); ++i) edges[i] += edges[i - 1];
  return edges;
}

void ConvertToGlobalCoordinates(const QObject* object, int& x, int& y) {
  if (!object) return;
  QPoint global;
  if (const auto* widget = qobject_cast<const QWidget*>(object)) {
    global = widget->mapToGlobal(QPoint(x, y));
  } else if (const auto* window = qobject_cast<const QWindow*>(object)) {
    global = window->mapToGlobal(QPoint(x, y));
  } else {
    DebugExtensions::Log(QStringLiteral("Unexpected object type in ConvertToGlobalCoordinates"));
    return;
  }
  x = global.x();
  y = global.y();
}

EditorWindow* GetEditorWindow(QObject* object) {
  for (; object; object = object->parent())
    if (auto* window = dynamic_cast<EditorWindow*>(object)) return window;
  return nullptr;
}

void GetChannelsForUniverse(const ShowConfig& config, qint64 universe, qint64& first, qint64& count) {
  const qint64 universes = config.UniverseCount();
  if (universe < 1 || universe > universes) {
    first = -1;
    count = -1;
    return;
  }
  first = 0;
  for (qint64 i = 1;; ++i) {
    count = config.UniverseChannelCount(i - 1);
    if (i == universe) return;
    // Counts from a damaged file may be huge; the offset stays at the largest value instead of
    // wrapping around.
    if (qAddOverflow(first, count, &first)) first = std::numeric_limits<qint64>::max();
  }
}

qint64 UniverseNumberByIndex(const ShowConfig& config, qint64 row) {
  if (row < 0) return -1;
  if (row >= config.UniverseCount()) return 0;
  qint64 number = 0;
  for (qint64 i = 0; i <= row; ++i)
    if (config.UniverseChannelCount(i) != 0) ++number;
  return number;
}

QColor GetPopupButtonColor(qint64 part, double hue, bool enabled, bool pressed, const QString& text) {
  const bool dark = ColorExtensions::IsDarkAppearance();
  const bool hasHue = hue >= 0;  // false for NaN as well
  switch (part) {
    case 0:
      if (!enabled) return Grey(dark ? 0.45 : 0.9);
      if (!hasHue) return ColorExtensions::UIColor(pressed ? 7 : 5);
      if (dark) return pressed ? Hue(hue, 0.65, 0.7) : Hue(hue, 0.75, 0.5);
      return pressed ? Hue(hue, 0.6, 1.0) : Hue(hue, 0.15, 1.0);
    case 1:
      if (!enabled) return Grey(dark ? 0.4 : 0.8);
      if (!hasHue) return ColorExtensions::UIColor(pressed ? 11 : 9);
      if (dark) return pressed ? Hue(hue, 0.4, 0.8) : Hue(hue, 0.5, 0.6);
      return pressed ? Hue(hue, 0.6, 0.7) : Hue(hue, 0.15, 0.7);
    case 2: {
      const bool shown = !text.isEmpty();
      if (!enabled) return Grey(dark == shown ? 0.7 : 0.3);
      if (!hasHue) return ColorExtensions::UIColor(shown ? 22 : 18);
      if (dark) {
        if (shown) return Hue(hue, 0.15, pressed ? 0.95 : 0.9);
        return Hue(hue, 0.5, pressed ? 0.75 : 0.65);
      }
      if (shown) return Hue(hue, 0.75, 0.2);
      return pressed ? Hue(hue, 0.35, 0.5) : Hue(hue, 0.15, 0.7);
    }
    default:
      return QColor(0, 0, 0);
  }
}

PillColors GetPillColors(double hue, bool enabled, bool pressed, const QString& text) {
  PillColors colors{GetPopupButtonColor(0, hue, enabled, pressed, text), GetPopupButtonColor(1, hue, enabled, pressed, text),
                    QColor()};
  colors.text = ColorExtensions::Legible(GetPopupButtonColor(2, hue, enabled, pressed, text), colors.fill);
  return colors;
}

QString MakeSingleLineTalvic(const QString& script) {
  QString text = script;
  text.replace(QChar(13), QChar(10));
  QStringList lines;
  for (const QString& line : text.split(QChar(10))) {
    const QString trimmed = StringExtensions::Trim(line, QStringLiteral(" \t"));
    if (!trimmed.isEmpty()) lines.append(trimmed);
  }
  return lines.join(QStringLiteral("\u21A9 "));
}

void SelectSubmenu(QMenu* menu, qint64 index) {
  if (!menu) return;
  const QList<QAction*> items = menu->actions();
  for (qsizetype i = 0; i < items.size(); ++i) {
    items[i]->setCheckable(true);
    items[i]->setChecked(i == index);
  }
}

void BringAppFrontmost() {
  QWidget* window = QApplication::activeWindow();
  if (!window) {
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
      const Qt::WindowType type = candidate->windowType();
      if (candidate->isVisible() && type != Qt::Popup && type != Qt::ToolTip) {
        window = candidate;
        break;
      }
    }
  }
  if (!window) return;
  window->raise();
  window->activateWindow();
}

}  // namespace VestroUIHelpers
