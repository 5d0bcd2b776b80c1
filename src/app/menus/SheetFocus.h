#pragma once
// A sheet that closes hands the keys back to the window it was over. The menu's shortcuts and its
// dispatcher act on the active window; a window system that activates no window once a dialog has
// gone (the offscreen one, some compositors) would leave Ctrl+W, and File › Close with it, reaching
// no window at all, with nothing said.
namespace SheetFocus {
// From now on, every window-modal dialog that hides while it, or the window it belongs to, holds
// the activation gives that window the activation its close lost; a window or program the user
// went to meanwhile keeps it.
void ReturnFromSheets();
}  // namespace SheetFocus
