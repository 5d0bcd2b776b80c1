#pragma once
// The controller's nine free-standing live windows (CPU information, front panel, playbacks,
// stage, system clock, system log, timecode, variables, zones) live in the user-interface layers.
// Those layers install a LiveWindowFactory at start-up (tests install their own); the controller
// keeps at most one window of each kind and talks to it through this interface.
#include <QObject>
#include <QString>

#include "Installable.h"

class Vestro;

enum class LiveWindowKind { CPUInfo, FrontPanel, Playbacks, Stage, SystemClock, SystemLog, Timecode, Variables, Zones };

class LiveWindow : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Makes the window visible without a parent window, or brings it to the front.
  virtual void Show() = 0;
  virtual void SetTitle(const QString& title) = 0;
  // The hosted panel: bound to the controller (its child controls too), made visible, activated.
  // A palette's web panel is bound in its constructor and has no activation.
  virtual void BindPanel(Vestro* vestro) = 0;
  virtual void ShowPanel() = 0;
  virtual void ActivatePanel(bool subscribe) = 0;

 signals:
  // Raised at the end of the window's own closing handling (after its panel was deactivated or it
  // left the appearance listeners); the controller then forgets the window.
  void Close();
};

// Current() is nullptr when none is installed; then no window opens.
class LiveWindowFactory : public Installable<LiveWindowFactory> {
 public:
  virtual ~LiveWindowFactory() = default;
  // A new, hidden window of the kind. `vestro` is the controller for the kinds built with it
  // (front panel and the palettes), else nullptr.
  virtual LiveWindow* MakeLiveWindow(LiveWindowKind kind, Vestro* vestro) = 0;
};
