#pragma once
// The receivers the user names, in Devices.ini: Drivers\HidRemote\Devices.ini
// beside the plug-in (for whoever installs Kestrum) and the same path under
// Kestrum's settings folder, which the host names in the plug-in's
// environment. Both are read, through the configuration files' reader (so
// ANSI, UTF-8 with or without a byte-order mark, and UTF-16); neither need
// exist.
#include <windows.h>

#include "plugins/hidremote/receiver_count.h"
#include "plugins/hidremote/remote_devices.h"

UserDeviceFiles AddUserDevices(RemoteDeviceList& devices, HMODULE plugin);
