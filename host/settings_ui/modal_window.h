#pragma once
// What the settings window's modal windows (the entry dialog, the list of
// Store apps) share: where they come up and the loop that runs while they
// are open.
#include <windows.h>

#include <functional>

// Makes owner the owner of window, and shows window in front, centred over
// owner, or over the screen when owner is hidden or none.
void ShowCentredOver(HWND window, HWND owner);

// The program's own loop while window is open, so that the remote-message
// hook still sees every message and window gets its dialog keys (Tab, Enter,
// Escape). Runs until open() is false; false when the program is ending
// instead (the quit message is posted again for the outer loop).
bool RunWhileOpen(HWND window, const std::function<bool()>& open);

// The end of a modal showing: owner is enabled again first, so that Windows
// hands it the activation, then window hides.
void EndModal(HWND window, HWND owner);
