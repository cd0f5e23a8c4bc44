// A module that the toolbox's tests load and unload: it only has to exist
// and to hold a function whose address lies inside it.
#include <windows.h>

extern "C" __declspec(dllexport) int __stdcall TestModuleMarker() { return 7; }
