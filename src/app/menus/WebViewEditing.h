#pragma once
// The Edit menu's items act on a web view while it has the focus: copy, cut, paste and select all
// through the engine's own actions, clear through the page's editing command.
class QWebEngineView;

namespace WebViewEditing {
// Registers the view's handlers of "EditClear", "EditCopy", "EditCut", "EditPaste" and
// "EditSelectAll" with the menu dispatcher.
void Route(QWebEngineView* view);
}  // namespace WebViewEditing
