#include "menus/WebViewEditing.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include "menus/MenuDispatcher.h"

void WebViewEditing::Route(QWebEngineView* view) {
  const auto route = [view](const char* item, QWebEnginePage::WebAction action) {
    MenuDispatcher::AddHandler(view, QString::fromLatin1(item), [view, action] {
      view->triggerPageAction(action);
      return true;
    });
  };
  route("EditCopy", QWebEnginePage::Copy);
  route("EditCut", QWebEnginePage::Cut);
  route("EditPaste", QWebEnginePage::Paste);
  route("EditSelectAll", QWebEnginePage::SelectAll);
  // The engine has no action of its own for deleting the selection; the page's editing command is.
  MenuDispatcher::AddHandler(view, QStringLiteral("EditClear"), [view] {
    view->page()->runJavaScript(QStringLiteral("document.execCommand('delete')"));
    return true;
  });
}
