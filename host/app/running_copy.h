#pragma once
// One copy of Kestrum at a time. A second start does not end unseen: it asks
// the copy that runs to bring its settings window to the front, and ends.
#include <windows.h>

// The message the second copy posts to the running copy's menu window.
UINT ShowSettingsMessage();

// In the second copy: finds the running copy's menu window (waiting a
// little for one that is still starting), lets that process take the
// foreground, and posts it ShowSettingsMessage(). False when no menu window
// turned up.
bool AskRunningCopyToShowSettings();

// In the running copy: marks the menu window as the running copy's, and
// lets the message through the message filter of an
// elevated Kestrum, whose windows a second copy started without elevation
// could otherwise not reach.
void AcceptShowSettingsMessage(HWND menuWindow);
