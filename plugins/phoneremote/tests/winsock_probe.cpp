// Loads the plug-in named on the command line and asks its name, as the
// host's scan does, then tells whether Winsock was started in this process
// meanwhile: a library must not start it from DllMain. Exit code 0 when
// Winsock was never started, 1 when it was, 2 when the plug-in did not load.
#include <winsock2.h>
#include <windows.h>

#include "plugin_api/kestrum_plugin.h"

namespace {
bool WinsockStarted() {
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (probe != INVALID_SOCKET) {
    closesocket(probe);
    return true;
  }
  return WSAGetLastError() != WSANOTINITIALISED;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HMODULE plugin = LoadLibraryA(argv[1]);
  if (!plugin) return 2;
  const bool startedByLoading = WinsockStarted();
  const auto driverName =
      reinterpret_cast<DriverNameFn>(reinterpret_cast<void*>(GetProcAddress(plugin, kDriverNameExport)));
  if (!driverName) return 2;
  CountedName name;
  driverName(&name);
  return startedByLoading || WinsockStarted() ? 1 : 0;
}
