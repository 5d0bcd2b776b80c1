#pragma once
// A sheet that closes hands the keys back to the window it was over. The menu's shortcuts and its
// dispatcher act on the active window; a window system that activates no window once a dialog has
// gone (the offscreen one, some compositors) would leave Ctrl+W, and File › Close with it, reaching
// no window at all, with nothing said. A sheet also goes and comes back with its window: Qt leaves
// a child window shown when the window it belongs to hides, where it would stand on its own and
// take the activation, blocking a window the user cannot see.
namespace SheetFocus {
// From now on, every window-modal dialog that hides while it, or the window it belongs to, holds
// the activation gives that window the activation its close lost; a window or program the user
// went to meanwhile keeps it. And every one shown over a window the program hides (opened from the
// window itself or from a widget inside it, or over another such sheet) hides with it, and shows
// again over it once that window is shown, unless the program answered, closed, hid or showed it
// meanwhile, or took it out of the window. Left as Qt leaves them: the sheets of a window the user
// minimises (the window system's to hide), and a sheet whose showing call has not yet given the
// event loop back, among them a dialog run with exec(), whose loop a hide would end with an answer
// the user never gave.
void ReturnFromSheets();
}  // namespace SheetFocus
