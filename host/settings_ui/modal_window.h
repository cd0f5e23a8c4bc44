#pragma once
// What the settings window's modal windows (the entry dialog, the list of
// Store apps) share: where they come up and the loop that runs while they
// are open.
#include <windows.h>

#include <functional>

// Their window styles: a dialog frame with a title and a close box.
inline constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
inline constexpr DWORD kModalExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Sizes window, of the modal styles, so that its client area is width96 by
// height96 pixels at 96 DPI scaled to dpi.
void SizeClientForDpi(HWND window, int width96, int height96, UINT dpi);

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
