#pragma once
// The receivers the user names, in Devices.ini: Drivers\HidRemote\Devices.ini
// beside the plug-in (for whoever installs Kestrum) and the same path under
// the user's settings, %APPDATA%\Kestrum\. Both are read; neither need exist.
#include <windows.h>

#include "plugins/hidremote/remote_devices.h"

void AddUserDevices(RemoteDeviceList& devices, HMODULE plugin);
