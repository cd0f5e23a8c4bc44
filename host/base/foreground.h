#pragma once
// Who has the foreground, and taking it for a window that the remote's user
// must see or type into.
#include <windows.h>

#include <cstdint>

#include "win32/handles.h"

// Makes window the foreground window, restoring it when it is minimized.
//
// Windows lets a process take the foreground only in a few cases, such as
// when it owns the foreground window already or the user has just pressed
// Alt; otherwise SetForegroundWindow merely flashes the taskbar button. A
// remote press is no keyboard input, so a tray program like this one would
// leave its menu, or the program it started, behind the window the user had,
// and the keys it replays would go there. So when Windows refuses, an Alt
// press and release is injected and the change asked for again: Windows
// documents that the user pressing Alt permits the next foreground change.
bool TakeForeground(HWND window);

// While it lives, each window this thread activates is put on top of the
// always-on-top windows. For a message box in front of the topmost menu:
// Windows honours MB_TOPMOST, Wine does not.
class TopmostWhileActivated {
 public:
  TopmostWhileActivated();

 private:
  HookHandle hook_;
};

// The first visible top-level window of the process that no other window
// owns, top of the Z order first; null when it has none.
HWND MainWindowOf(uint32_t processId);

// Whether keys sent now would miss every program: nothing has the
// foreground, or the desktop, the taskbar or a window of Kestrum's own has.
bool ForegroundIsNobodys(HWND foreground);

// Before replaying keys for a started program: when the foreground is
// nobody's, brings the program's main window to the front. A window of the
// program's own (or of another program) in front is left alone.
void RepairFocusFor(uint32_t processId);
