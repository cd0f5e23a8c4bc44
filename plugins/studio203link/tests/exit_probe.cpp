// Loads the plug-in named on the command line, polls it once and ends the
// process with the plug-in still loaded. Exit code 0 when the poll found the
// receiver ready, 1 when not, 2 when the plug-in did not load.
#include <windows.h>

#include "plugin_api/kestrum_plugin.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HMODULE plugin = LoadLibraryA(argv[1]);
  if (!plugin) return 2;
  const auto initCatchDu =
      reinterpret_cast<InitCatchDuFn>(reinterpret_cast<void*>(GetProcAddress(plugin, kInitCatchDuExport)));
  if (!initCatchDu) return 2;
  return initCatchDu() ? 0 : 1;
}
