// Stands in for AVerMedia's "AverTV2K.dll" and "Avertv32.dll" in tests:
// answers as the script in KESTRUM_AVER_STANDIN_DIR says and logs every call
// (testsupport/tuner_standin_files.h). A build may leave out one entry point,
// named by STANDIN_WITHOUT_<entry point>.
#include <windows.h>

#include <cstdint>
#include <string>

#include "testsupport/tuner_standin_files.h"

#if !defined(STANDIN_WITHOUT_AVER_HWInit)
extern "C" __declspec(dllexport) int32_t __stdcall AVER_HWInit() {
  StandInLog("AVER_HWInit");
  return StandInNumber("hwinit.txt", 1);
}
#endif

#if !defined(STANDIN_WITHOUT_AVER_GetRemoteData)
extern "C" __declspec(dllexport) uint32_t __stdcall AVER_GetRemoteData() {
  const uint32_t raw = StandInTakeRawWord();
  StandInLog("AVER_GetRemoteData " + StandInHex(raw));
  return raw;
}
#endif

#if !defined(STANDIN_WITHOUT_AVER_GetRemoteFlag)
extern "C" __declspec(dllexport) int32_t __stdcall AVER_GetRemoteFlag(int32_t reserved) {
  const int32_t flags = StandInNumber("flag.txt", 0);
  StandInLog("AVER_GetRemoteFlag " + std::to_string(reserved) + " -> " + std::to_string(flags));
  return flags;
}
#endif

#if !defined(STANDIN_WITHOUT_AVER_SetRemoteFlag)
extern "C" __declspec(dllexport) int32_t __stdcall AVER_SetRemoteFlag(int32_t flags, int32_t reserved) {
  StandInLog("AVER_SetRemoteFlag " + std::to_string(flags) + " " + std::to_string(reserved));
  return 0;
}
#endif

// AVER_Free and DllMain: testsupport/tuner_standin_common.cpp.
