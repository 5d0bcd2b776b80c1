#pragma once
// The Web Pages section: the pages and assets of "web/", which the controller's own web server
// offers at its root. "Open in Browser" opens the selected file from the controller in the user's
// browser.
#include <QUrl>

#include "FileBrowserPanel.h"

class WebEditorPanel : public FileBrowserPanel {
  Q_OBJECT
 public:
  explicit WebEditorPanel(QWidget* parent = nullptr);

  // The address of a file of the web folder ("web/css/site.css") on the controller at `host`:
  // "http://host/css/site.css", every name percent-encoded so that spaces, "#" and "?" stay part
  // of it. Invalid for a path outside the web folder or an empty host.
  static QUrl BrowserAddress(const QString& host, const QString& path);

  bool MenuEnableOpenInBrowser() const;
  // Opens the selected file in the browser; beeps for a show edited offline.
  void OpenInBrowser();

 private:
  void ContextMenu(const QPoint& at);
};
