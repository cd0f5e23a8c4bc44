#pragma once
// Whether the notification area holds a window's icon (uID 0), seen from any
// process of the same desktop.
#include <windows.h>

bool TrayIconExists(HWND owner);
