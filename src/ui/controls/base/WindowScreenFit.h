#pragma once
// Windows that fit the screen they open on: a window's minimum and its size within the screen's
// available area with the window's frame, and its frame wholly on that screen. The program's
// windows are fitted as they are shown, each in the same way, and again once the window system
// has given the window its frame.
#include <QMargins>
#include <QObject>
#include <QRect>

class QScreen;
class QWidget;

namespace WindowScreenFit {
// The frame the window system draws around the window: its own where it has one, else the
// largest around another shown window of the program (a frame not drawn yet is drawn as theirs).
QMargins Frame(const QWidget& window);

// The screen the window stands on (where its middle is), else the one it was made for.
QScreen* ScreenOf(const QWidget& window);

// The largest size a window with that frame may take on the screen: its available area less the
// frame.
QSize Room(const QScreen& screen, const QMargins& frame);

// Fits a top-level window to its screen: minimum and size within Room(), its frame moved wholly
// onto the available area. A maximised or full-screen window is left to the window system.
void Fit(QWidget& window);

// Fits every top-level window (not popups and tool windows, which place themselves) when it is
// shown, and again when its frame changes while it is shown. Installed on the application as the
// owner's child; it ends with its owner.
class Filter : public QObject {
  Q_OBJECT
 public:
  explicit Filter(QObject* owner);
  bool eventFilter(QObject* watched, QEvent* event) override;
};
}  // namespace WindowScreenFit
