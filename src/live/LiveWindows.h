#pragma once
// The controller's own windows of the live views, one of each kind per controller (the controller
// makes, remembers and forgets them): each hosts one view, bound to the controller and active from
// its opening to its closing. The status views' windows are made here; the palettes (stage,
// playbacks, zones) by web/WebLibPaletteWindow.
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "controller/LiveWindow.h"
#include "views/LiveViewPanel.h"

class App;

class LiveViewWindow : public LiveWindow {
  Q_OBJECT
 public:
  // The window takes the panel; `size` is its design size, `minimum` the least it shrinks to and
  // `maximum` the most it grows to, all at the default font: with a larger font, or a longer text
  // shown, the window is at least what its view needs (a window whose least and most are the
  // same stays at that size).
  LiveViewWindow(LiveViewPanel* panel, const char* objectName, QSize size, QSize minimum,
                 QSize maximum = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  ~LiveViewWindow() override;

  void Show() override;
  void SetTitle(const QString& title) override;
  void BindPanel(Vestro* vestro) override;
  void ShowPanel() override;
  // Starts the view's live updates; false (the front panel's way of saying so) stops them.
  void ActivatePanel(bool subscribe) override;

  QWidget* window() const { return mWindow; }
  LiveViewPanel* panel() const { return mPanel; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> mWindow;
  QPointer<LiveViewPanel> mPanel;
  // Sets the least and the most size from the design's and the view's needs.
  void Refit();

  QSize mMinimum;
  QSize mMaximum;
  bool mClosing = false;
};

namespace LiveWindows {
// Registers the makers of the nine windows with the application.
void Register(App& app);
// A new, hidden window of a status kind; none for the palettes. vestro: the controller of the
// kinds built with it (the front panel).
LiveViewWindow* Make(LiveWindowKind kind, Vestro* vestro);
}  // namespace LiveWindows
