// Placeholder until the script popover is available; replaced by the real editing.
#include "view/VSRuleView.h"

void VSRuleView::OpenScriptEditor(const Part&) {}
void VSRuleView::ChangeScript(const QString&) {}
void VSRuleView::ScriptEditorClosing() {}
