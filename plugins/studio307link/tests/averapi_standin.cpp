// Stands in for AVerMedia's "averapi.dll" in tests: answers as the script in
// KESTRUM_AVER_STANDIN_DIR says and logs every call (testsupport/
// tuner_standin_files.h). A build may leave out one entry point, named by
// STANDIN_WITHOUT_<entry point>.
#include <windows.h>
#include <strmif.h>

#include <cstdint>
#include <string>

#include "testsupport/tuner_standin_files.h"

namespace {
[[maybe_unused]] std::string FilterClass(IBaseFilter* filter) {
  if (!filter) return "null";
  CLSID classId{};
  if (FAILED(filter->GetClassID(&classId))) return "unknown";
  wchar_t wide[64];
  char text[64];
  StringFromGUID2(classId, wide, 64);
  WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
  return text;
}
}  // namespace

#if !defined(STANDIN_WITHOUT_AVER_HWInit)
extern "C" __declspec(dllexport) int32_t
    __stdcall AVER_HWInit(IBaseFilter* filter, const char* videoDeviceName, int32_t reserved) {
  StandInLog("AVER_HWInit filter=" + FilterClass(filter) + " name=" + (videoDeviceName ? videoDeviceName : "(null)") +
             " reserved=" + std::to_string(reserved));
  return StandInNumber("hwinit.txt", 0);
}
#endif

#if !defined(STANDIN_WITHOUT_AVER_GetRemoteData)
extern "C" __declspec(dllexport) int32_t __stdcall AVER_GetRemoteData(uint32_t* rawRemoteData) {
  const uint32_t found = *rawRemoteData;
  *rawRemoteData = StandInTakeRawWord();
  StandInLog("AVER_GetRemoteData found=" + StandInHex(found) + " left=" + StandInHex(*rawRemoteData));
  return 0;
}
#endif

// AVER_Free and DllMain: testsupport/tuner_standin_common.cpp.
