// Script parameters are edited in the script popover: one at a time, committed to the parameter of
// the script button that opened it.
#include <QApplication>
#include <QClipboard>

#include "base/SuperTextArea.h"
#include "base/SystemBeep.h"
#include "popovers/VSScriptWindow.h"
#include "view/VSRuleView.h"

void VSRuleView::OpenScriptEditor(const Part& part) {
  if (!part) return;
  if (mScriptWindow && mEditorPart != part) {
    // An edit of another script ends with its own script before this one opens: one popover
    // never carries one script's text into another.
    mScriptWindow->OKButton_Pressed();
  }
  mEditorPart = part;
  if (!mScriptWindow) {
    auto* window = new VSScriptWindow(this, part->value, true, part->x + 1, part->y + 1, part->width, part->height,
                                      false, QVariant());
    window->TestScript = [this](const QString& text) { return TestScriptHandler(text); };
    // The separators of rule text never go into a script.
    window->ScriptTextArea()->HandleEditPaste = [] {
      if (!RuleText::HoldsSeparator(QApplication::clipboard()->text())) return false;
      SystemBeep::Beep();
      return true;
    };
    connect(window, &VSScriptWindow::ChangeScript, this, &VSRuleView::ChangeScript);
    connect(window, &VSScriptWindow::Closing, this, &VSRuleView::ScriptEditorClosing);
    mScriptWindow = window;
  }
  mScriptWindow->ShowPopover();
}

void VSRuleView::ChangeScript(const QString& text) {
  if (mEditorPart && mEditorPart->phrase) {
    const Phrase phrase = mEditorPart->phrase;
    const qint64 index = mEditorPart->phraseIndex;
    if (RuleText::HoldsSeparator(text)) {
      SystemBeep::Beep();
      return;
    }
    if (index >= phrase->param.size()) return;
    phrase->param[index] = text;
    mEditorPart->value = text;
    // The part may have been laid out again meanwhile: the one now showing the parameter follows.
    for (const Part& part : mParts) {
      if (part->phrase != phrase || part->phraseIndex != index) continue;
      part->value = text;
      PlaceRowOf(*part);
      RedrawPart(*part, true);
    }
  }
  update();
  emit UserChanged(true);
}

void VSRuleView::ScriptEditorClosing() {
  if (mEditorPart) mEditorPart->highlighted = false;
  mEditorPart.reset();
  mScriptWindow = nullptr;
  update();
}
