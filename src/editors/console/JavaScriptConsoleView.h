#pragma once
// The JavaScript console's viewer: the controller's own console page ("/console"), in a viewer of
// its own. The page is the controller's, so it gets nothing of the program: a private profile
// (no shared cookies or cache, nothing written to disk), no bridge, no access to local files, no
// navigation away from the controller's console. Its authentication request is answered with the
// device's credential, which never goes into an address or a log.
#include <QPointer>
#include <QWebEngineView>
#include <functional>

class QWebEngineProfile;
class Vestro;

class JavaScriptConsoleView : public QWebEngineView {
  Q_OBJECT
 public:
  explicit JavaScriptConsoleView(QWidget* parent = nullptr);
  ~JavaScriptConsoleView() override;

  // Loads the device's "/console" page (nothing for an address that is not a host and a port).
  void LoadConsole(Vestro* vestro);
  // Runs a script in the page, without waiting.
  void Run(const QString& script);

  // The script that hands a typed line to the page: sendCommand("…"); with the line as one JSON
  // string literal, so no quote, backslash or line break can end it early.
  static QString SendCommandScript(const QString& line);

 private:
  QWebEngineProfile* mProfile = nullptr;
  QPointer<Vestro> mVestro;
};
