// Studio203Link: the remote of AVerTV Studio 203 cards, read through
// AVerMedia's "AverTV2K.dll" or "Avertv32.dll", found by the AVerTV
// software's "Application Path" in the registry.
#include <windows.h>

#include <string>

#include "plugins/tuner_common/aver_remote.h"
#include "plugins/tuner_common/tuner_receiver.h"
#include "plugins/tuner_common/vendor_library.h"

namespace {
using AverGetRemoteDataFn = uint32_t(__stdcall*)();
using AverGetRemoteFlagFn = int32_t(__stdcall*)(int32_t reserved);
using AverSetRemoteFlagFn = int32_t(__stdcall*)(int32_t flags, int32_t reserved);
using AverHwInitFn = int32_t(__stdcall*)();
using AverFreeFn = int32_t(__stdcall*)();

constexpr char kAverKey[] = "Software\\AVerMedia TECHNOLOGIES, Inc.";
constexpr char kAppPathValue[] = "Application Path";

struct AverEntryPoints {
  AverGetRemoteDataFn GetRemoteData = nullptr;
  AverGetRemoteFlagFn GetRemoteFlag = nullptr;
  AverSetRemoteFlagFn SetRemoteFlag = nullptr;
  AverHwInitFn HwInit = nullptr;
  AverFreeFn Free = nullptr;

  bool ResolveFrom(HMODULE library) {
    return ResolveExports(library, ExportSlot{GetRemoteData, "AVER_GetRemoteData"},
                          ExportSlot{GetRemoteFlag, "AVER_GetRemoteFlag"},
                          ExportSlot{SetRemoteFlag, "AVER_SetRemoteFlag"}, ExportSlot{HwInit, "AVER_HWInit"},
                          ExportSlot{Free, "AVER_Free"});
  }
};

VendorLink<AverEntryPoints> Aver;

std::string GetAppPath(HKEY root) { return ReadRegistryFolder(root, kAverKey, kAppPathValue); }

// The machine's installation first, then the user's. A root without the
// value, or with an empty or relative one, names no full path: its two
// names are refused and nothing is loaded from the current folder.
HMODULE LoadAverLibrary() {
  const std::string machinePath = GetAppPath(HKEY_LOCAL_MACHINE);
  for (const char* name : {"AverTV2K.dll", "Avertv32.dll"}) {
    if (HMODULE module = LoadVendorLibrary(machinePath + name)) return module;
  }
  const std::string userPath = GetAppPath(HKEY_CURRENT_USER);
  for (const char* name : {"AverTV2K.dll", "Avertv32.dll"}) {
    if (HMODULE module = LoadVendorLibrary(userPath + name)) return module;
  }
  return nullptr;
}

TunerStatus StartUp() {
  if (auto failed =
          Aver.Link(LoadAverLibrary(), "AverTV2K.dll or Avertv32.dll not found", "the AVerTV library is incomplete")) {
    return *failed;
  }
  if (Aver->HwInit() == 0) return {kDriverNoReceiver, "no AverTV Studio 203 card"};
  return {kDriverReady, ""};
}

std::optional<int32_t> ReadButton() {
  const uint32_t raw = Aver->GetRemoteData();
  // Every poll sets bit 0 of the library's remote flags, button or not.
  const int32_t flags = Aver->GetRemoteFlag(0);
  Aver->SetRemoteFlag(flags | 1, 0);
  return AverButtonFromRawWord(raw);
}

void ShutDown() {
  if (Aver->Free) Aver->Free();
  Aver.Unlink();
}
}  // namespace

// COM is started on the loading thread for the vendor library's sake; the
// plug-in itself makes no COM calls.
const TunerReceiver kTunerReceiver = {"AverTV Studio 203", kAverButtons, true, StartUp, ReadButton, ShutDown};
