#pragma once
// The steps every modal window of ours takes: shown over its owner, the
// program's own loop while it is open, and the activation handed back to
// the owner when it goes.
#include <windows.h>

#include <functional>

// The window styles of the settings window's modal windows: a dialog frame
// with a title and a close box.
inline constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
inline constexpr DWORD kModalExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Sizes window, of the modal styles, so that its client area is width96 by
// height96 pixels at 96 DPI scaled to dpi.
void SizeClientForDpi(HWND window, int width96, int height96, UINT dpi);
// After WM_DPICHANGED rescaled window: moves it where Windows suggests (the
// message's lParam), keeping its new size.
void MoveWhereSuggested(HWND window, LPARAM suggestedRect);

// Owned by owner, centred over it (over the screen when owner is hidden),
// shown in front.
void ShowOver(HWND dialog, HWND owner);
// The program's own loop, so the remote-message hook still sees every
// message while dialog is open, until closed() answers true. False when the
// program ends meanwhile (the quit is passed on).
bool RunModalLoop(HWND dialog, const std::function<bool()>& closed);
// Hides dialog. The owner, which the caller disabled, is enabled again
// first, so Windows hands it the activation and not another program's window.
void HideFromOwner(HWND dialog, HWND owner);
