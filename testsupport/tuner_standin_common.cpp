// What every AVerTV stand-in library has alike: AVER_Free (unless the build
// leaves it out) and a DllMain that logs loading and unloading.
#include <windows.h>

#include <cstdint>

#include "testsupport/tuner_standin_files.h"

#if !defined(STANDIN_WITHOUT_AVER_Free)
extern "C" __declspec(dllexport) int32_t __stdcall AVER_Free() {
  StandInLog("AVER_Free");
  return 0;
}
#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  StandInLogLoading(instance, reason);
  return TRUE;
}
