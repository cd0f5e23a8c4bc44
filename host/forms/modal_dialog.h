#pragma once
// The steps every modal window of ours takes: shown over its owner, the
// program's own loop while it is open, and the activation handed back to
// the owner when it goes.
#include <windows.h>

#include <functional>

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
