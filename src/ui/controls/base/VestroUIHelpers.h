#pragma once
// The controller's display vocabulary and the application's own look, shared by the editor panels,
// drawn controls and dialogs: target kind names, playback source colours, popup-style button
// colours, column layout, screen positions of controls, the editor window holding a control, DMX
// universe channel ranges, MIDI key names and one-line scripts. The panel tiles and the signed
// Pin are in VestroUIHelpersDrawing.h, the indicator state keys in IndicatorStates.h.
#include <QColor>
#include <QList>
#include <QString>

class EditorWindow;
class QMenu;
class QObject;
class ShowConfig;

namespace VestroUIHelpers {

// Display name of a command target kind ("Channel", "Fixture*"...); "" for 0, "?" when unknown.
QString GetTargetName(qint64 kind);
// The number of a kind's first object: 0 for groups, stations, interfaces and pages, else 1.
qint64 GetTargetBaseIndex(qint64 kind);
// Whether objects of the kind are shown in their playback source's colour.
bool TargetUsesPlaybackColor(qint64 kind);
// The colour identifying playback source 1-32; grey for 0, white for 255, red for the rest.
QColor GetSourceColor(quint8 source);

// "A0" for note 21 up to "G9" for note 127; empty text for notes without a key (0-20, 128-255).
QString MIDINoteNumberToKeyName(quint8 note);

// The fixed-width font of command-language text.
QString CODE_FONT();

// Right edges of columns laid out across total pixels: a positive spec is a width in pixels, a
// negative one a percentage of what the fixed columns leave, 0 a column of no width.
QList<qint64> CalcColumns(qint64 total, const QList<qint64>& specs);

// Turns (x, y) in the coordinates of a widget or window into screen coordinates. Any other object
// is logged and leaves the point as it was; no object leaves it silently.
void ConvertToGlobalCoordinates(const QObject* object, int& x, int& y);

// The show editor window among the object and its parents; none when there is none.
EditorWindow* GetEditorWindow(QObject* object);

// The 0-based first channel and the channel count of universe (1-based) in the show's main
// configuration, rows counted as ShowConfig::UniverseChannelCount counts them. A universe outside
// 1 to ShowConfig::UniverseCount() gives -1 in both.
void GetChannelsForUniverse(const ShowConfig& config, qint64 universe, qint64& first, qint64& count);
// The universe number of a universe row (0-based): rows with 0 channels carry the number of the row
// before them. 0 for a row past the configured count, -1 for a negative row.
qint64 UniverseNumberByIndex(const ShowConfig& config, qint64 row);

// The colour of a part of a drawn popup-style button: 0 fill, 1 border, 2 text (dimmer when the
// button shows no text); any other part is black. A negative hue means the neutral look.
QColor GetPopupButtonColor(qint64 part, double hue, bool enabled, bool pressed, const QString& text);

// What every drawn pill is painted with: the popup-button fill and border, and the label colour
// shaded, where it must be, until it reads on that fill (text as GetPopupButtonColor takes it).
struct PillColors {
  QColor fill;
  QColor border;
  QColor text;
};
PillColors GetPillColors(double hue, bool enabled, bool pressed, const QString& text);
// The hue of a pill that shows "None", an action that does nothing: red, wherever it is drawn.
inline constexpr double kNoActionHue = 0.0;

// The script's non-empty lines, trimmed of spaces and tabs, joined with "↩ ".
QString MakeSingleLineTalvic(const QString& script);

// Checks the menu's item at index and clears the others; an index outside clears all.
void SelectSubmenu(QMenu* menu, qint64 index);

// Brings the application's windows in front of other applications' and activates the current one.
void BringAppFrontmost();

}  // namespace VestroUIHelpers
