#include "ProgramPanels.h"

#include "ConsoleContainer.h"
#include "ControlsEditorPanel.h"
#include "CuesEditorPanel.h"
#include "DMXEditorPanel.h"
#include "DMXFixtureEditorPanel.h"
#include "DMXTriggersEditorPanel.h"
#include "FunctionsEditorPanel.h"
#include "GeneralEditorPanel.h"
#include "GroupsEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "IOModuleViewPanel.h"
#include "MIDIEditorPanel.h"
#include "MacrosEditorPanel.h"
#include "PluginsEditorPanel.h"
#include "PortSettingsPanel.h"
#include "RulesEditorPanel.h"
#include "SerialEditorPanel.h"
#include "SoundsEditorPanel.h"
#include "StationsEditorPanel.h"
#include "StatusEditorPanel.h"
#include "TimecodeEditorPanel.h"
#include "VariablesEditorPanel.h"
#include "ZoneListPanel.h"
#include "web/LiveWebViewPanel.h"

void ProgramPanels::RegisterAll() {
  ConsoleContainer::Register();
  CuesEditorPanel::Register();
  DMXEditorPanel::Register();
  FunctionsEditorPanel::Register();
  GroupsEditorPanel::Register();
  MacrosEditorPanel::Register();
  DMXFixtureEditorPanel::Register();
  PluginsEditorPanel::Register();
  GeneralEditorPanel::Register();
  HardwareEditorPanel::Register();
  HardwareEditorPanel::SetPortsMaker([](EditorWindow*) { return new PortSettingsPanel; });
  RulesEditorPanel::Register();
  SoundsEditorPanel::Register();
  StationsEditorPanel::Register();
  StatusEditorPanel::Register();
  LiveWebViewPanel::Register();
  StatusEditorPanel::SetIOModulesMaker([](EditorWindow*) { return new IOModuleViewPanel; });
  DMXTriggersEditorPanel::Register();
  VariablesEditorPanel::Register();
  ZoneListPanel::Register();
  MIDIEditorPanel::Register();
  SerialEditorPanel::Register();
  TimecodeEditorPanel::Register();
  ControlsEditorPanel::Register();
}
