#pragma once
// Popovers: small frameless windows beside the control that opened them, which edit a value,
// report through their own events and close themselves when the user goes elsewhere (they lose
// activation). What tells a popover that it lost activation is a close trigger the application
// keeps: by default the window system's deactivation of the popover's window; tests install a
// trigger they fire themselves, so that no test depends on a window manager.
#include <QPointer>
#include <QWidget>

#include "Installable.h"

class Popover;

// While none is installed (Installable::Install), the window system's deactivation is used.
class PopoverCloseTrigger : public Installable<PopoverCloseTrigger> {
 public:
  virtual ~PopoverCloseTrigger() = default;
  // A popover is being shown for the first time: from now on call its LoseActivation when the
  // user leaves it. The popover may be deleted at any time after it closed.
  virtual void Watch(Popover& popover) = 0;
};

class QPainter;

class Popover : public QWidget {
  Q_OBJECT
 public:
  // A frameless window above the anchor's window, deleted when it closes. The anchor may go
  // first; the popover then stays until it closes.
  explicit Popover(QWidget* anchor);
  ~Popover() override;

  QWidget* anchor() const { return mAnchor; }
  // Between the start of the closing and the window's deletion.
  bool closing() const { return mClosing; }

  // Shows the popover, or brings it to the front, and activates it.
  void ShowPopover();
  // The user went elsewhere. Runs Deactivated once; nothing happens while the popover closes, so
  // a deactivation caused by the popover's own closing reports nothing twice.
  void LoseActivation();

  // The edge every popover draws around itself, readable against its own background; also for
  // popovers that are dialogs rather than Popovers.
  static void DrawFrame(QPainter& painter, const QWidget& popover);

 signals:
  // The window closed; raised once, however it closed, after the popover's own notices.
  void Closed();

 protected:
  // The popover is shown for the first time, its controls ready: menus built from their item
  // lists take their values here.
  virtual void Opening() {}
  // The popover is closing, for whatever reason; runs once. Popovers raise their own closing
  // events here, so their openers hear of every close exactly once.
  virtual void NoticeClosing() {}
  // What losing activation does; by default the popover just closes.
  virtual void Deactivated();
  // Starts the closing (once) and closes the window.
  void ClosePopover();
  // Takes the size its layout needs, and at least its design size (the popover's size as drawn
  // for the usual font); call before placing it.
  void FitToContents(const QSize& designSize);
  // Places the popover's top-left corner at (dx, dy) from the anchor's top-left corner on the
  // screen, moved back onto the anchor's screen where it would stick out.
  void PlaceNextToAnchor(int dx, int dy);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes every popover, as a click elsewhere does.
  void keyPressEvent(QKeyEvent* event) override;
  // A thin frame, so that the borderless window stands apart from what lies behind it.
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<QWidget> mAnchor;
  bool mWatched = false;
  bool mClosing = false;
  bool mNoticed = false;
  bool mOpened = false;
};
