#pragma once
// Every page the show editor window shows, registered with its panel registry in one place: the
// program registers them at start, and the tests that walk every page register the same set.
namespace ProgramPanels {
// Registers each editor library's panels (and the pages they make inside them) with
// EditorPanelRegistry. Safe to call more than once.
void RegisterAll();
}  // namespace ProgramPanels
