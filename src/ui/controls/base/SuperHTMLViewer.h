#pragma once
// The base of the program's embedded web pages. Pages see the program in their user agent
// ("Vestro Studio/" and the version), and every completed document is told the appearance with
// the script WebLib.handleMessage('colorScheme', 'light' or 'dark').
//
// Pages are not trusted with the desktop: a page script may hand only http and https addresses
// to the system's browser (window.open, links to a new window); every other address, and any
// navigation to a scheme the engine does not load itself (which the engine would otherwise pass
// to the desktop's handler for that scheme), is refused.
#include <QUrl>
#include <QWebEngineView>

class SuperHTMLViewer : public QWebEngineView {
  Q_OBJECT
 public:
  explicit SuperHTMLViewer(QWidget* parent = nullptr);

  // The user agent every viewer sends: "Vestro Studio/" followed directly by the version.
  static QString UserAgent();
  // The script that tells a page the current appearance.
  static QString ColorSchemeScript();
  // Whether a page may hand this address to the system's browser.
  static bool MayOpenExternally(const QUrl& url);

 signals:
  void Opening();
  void DocumentComplete(const QString& url);

 protected:
  // Document completion: the colour-scheme script is started, then the owner hears of it.
  virtual void HandleDocumentComplete(const QUrl& url);
  void showEvent(QShowEvent* event) override;

 private:
  bool mOpened = false;
};
