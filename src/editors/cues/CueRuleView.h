#pragma once
// The rule rows of the cue properties panel in the program: the rule editor view, reading the
// stack and zone names of the show editor window the panel belongs to.
#include "CuePropertiesPanel.h"

namespace CueRuleView {
// Makes the view of one rule text; none when the text cannot be read as a rule (the panel then
// shows the row as an error row).
std::unique_ptr<CueRuleRowView> Make(QWidget* parent, const QString& ruleText, bool cueIdiom,
                                     EditorWindow* editorWindow, CueRuleRowEvents events);
}  // namespace CueRuleView
