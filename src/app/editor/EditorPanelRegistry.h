#pragma once
// Where the editor libraries put their panels for the show editor window: one maker per panel
// class name, registered at start-up. The window decides which panel an item shows, whether it
// is kept for the window's life or made anew on every selection, and what argument it is made
// with (the stack mode of the cue editor, the event-handler mode of the functions editor, the
// route of the live web view); the registry only makes it. A panel class nobody registered
// leaves its item without a panel: the window then shows the "no editor" picture.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class VSEditorPanel;

namespace EditorPanelRegistry {
// Makes a new, hidden panel; `argument` as the window documents per class.
using Maker = std::function<VSEditorPanel*(const QVariant& argument)>;

// Replaces an earlier maker of the class; an empty maker removes it.
void Register(const QString& panelClass, Maker maker);
bool IsRegistered(const QString& panelClass);
// Every registered panel class, in name order.
QStringList Classes();
// A new panel of the class, or none when no maker is registered.
VSEditorPanel* Make(const QString& panelClass, const QVariant& argument);

// The panel classes the window asks for, with the argument each receives.
inline constexpr const char* kCues = "CuesEditorPanel";  // true: cue stacks; false: zone presets
inline constexpr const char* kControls = "ControlsEditorPanel";
inline constexpr const char* kDescription = "DescriptionEditorPanel";
inline constexpr const char* kDMX = "DMXEditorPanel";
inline constexpr const char* kDMXTriggers = "DMXTriggersEditorPanel";
inline constexpr const char* kFunctions = "FunctionsEditorPanel";  // true: event handlers
inline constexpr const char* kGeneral = "GeneralEditorPanel";
inline constexpr const char* kGroups = "GroupsEditorPanel";
inline constexpr const char* kHardware = "HardwareEditorPanel";
inline constexpr const char* kLiveWebView = "LiveWebViewPanel";  // the route to open first
inline constexpr const char* kMacros = "MacrosEditorPanel";
inline constexpr const char* kMIDI = "MIDIEditorPanel";
inline constexpr const char* kPlugins = "PluginsEditorPanel";
inline constexpr const char* kPresetsList = "PresetsListPanel";
inline constexpr const char* kRules = "RulesEditorPanel";
inline constexpr const char* kSerial = "SerialEditorPanel";
inline constexpr const char* kSounds = "SoundsEditorPanel";
inline constexpr const char* kStations = "StationsEditorPanel";
inline constexpr const char* kStatus = "StatusEditorPanel";
inline constexpr const char* kTimecode = "TimecodeEditorPanel";
inline constexpr const char* kTimers = "TimersEditorPanel";
inline constexpr const char* kVariables = "VariablesEditorPanel";
inline constexpr const char* kWeb = "WebEditorPanel";
inline constexpr const char* kZoneList = "ZoneListPanel";
}  // namespace EditorPanelRegistry

// What the window asks of the one live web view panel all web items share.
class LiveWebViewControl {
 public:
  virtual ~LiveWebViewControl() = default;
  virtual void setApplyRevertVisible(bool visible) = 0;
  // Opens the route in the panel's web library page.
  virtual void LoadPath(const QString& route) = 0;
};

// What the window asks of the zone list panel.
class ZoneListControl {
 public:
  virtual ~ZoneListControl() = default;
  // The zone's row loads its data again; a name without a row changes nothing.
  virtual void MarkZoneDirty(const QString& zoneName) = 0;
};
