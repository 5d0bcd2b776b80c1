#pragma once
// Bringing a top-level window to the user: shown, raised and made the active window.
class QWidget;

namespace WindowPresenting {
// Shows the window, raises it and asks for it to be activated. A window being shown now
// draws its first frame in a turn of its own: its activation is asked for after that turn, and
// what the window system exposes again in that turn is drawn in the next. The window system sends
// a mapped window's expose twice (once as it maps, once from the display), and activates a window
// asked for before mapping as it maps it: each asks the window to be drawn again, and in one turn
// with the first frame they lengthen the wait before the window takes input.
void Present(QWidget& window);
}  // namespace WindowPresenting
