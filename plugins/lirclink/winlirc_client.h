#pragma once
// One load of the plug-in: the connection to the WinLIRC server, the hidden
// window that receives its notifications, and the button table.
#include <cstdint>
#include <string>

#include "plugins/lirclink/remote_description.h"

// Runs the start-up the first time any export is called, on the caller's
// thread: that thread's message loop then receives the socket notifications.
// Winsock may not be started from DllMain, so the loader never runs this.
void StartUpOnce();

// Undoes what the start-up did; called from ShutdownDriver, or from DllMain
// at unload when the host never called that. When the process is ending,
// everything is left to the system instead.
enum class ShutDownCall {
  FromHost,      // ShutdownDriver: outside the loader lock
  AtUnload,      // DllMain, the library being freed: under the loader lock
  AtProcessEnd,  // DllMain, the process ending
};
void ShutDown(ShutDownCall call);

// True when the description loaded and Winsock and the hidden window are
// there: connected or not, the plug-in then keeps (re)connecting.
bool IsReady();
const RemoteDescription& Description();

// Set by DllMain: the module that owns the hidden window's class.
void SetModuleInstance(void* instance);
