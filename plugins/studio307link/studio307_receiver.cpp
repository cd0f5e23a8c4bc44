// Studio307Link: the remote of AVerTV Studio 307 and 305 cards, read through
// AVerMedia's "averapi.dll". The AVerTV software's "AverTV.ini" names the
// library's folder and the card's capture device.
#include <windows.h>
#include <strmif.h>

#include <string>
#include <vector>

#include "plugins/studio307link/capture_filter.h"
#include "plugins/tuner_common/aver_remote.h"
#include "plugins/tuner_common/tuner_receiver.h"
#include "plugins/tuner_common/vendor_library.h"

namespace {
using AverGetRemoteDataFn = int32_t(__stdcall*)(uint32_t* rawRemoteData);
using AverHwInitFn = int32_t(__stdcall*)(IBaseFilter* filter, const char* videoDeviceName, int32_t reserved);
using AverFreeFn = int32_t(__stdcall*)();

struct AverEntryPoints {
  AverGetRemoteDataFn GetRemoteData = nullptr;
  AverHwInitFn HwInit = nullptr;
  AverFreeFn Free = nullptr;

  bool ResolveFrom(HMODULE library) {
    return ResolveExports(library, ExportSlot{GetRemoteData, "AVER_GetRemoteData"}, ExportSlot{HwInit, "AVER_HWInit"},
                          ExportSlot{Free, "AVER_Free"});
  }
};

VendorLink<AverEntryPoints> Aver;
std::string VideoDeviceName;
ComRef<IBaseFilter> CaptureFilter;
// The vendor library writes into this word at each poll; it is never
// cleared here, so it keeps whatever the library left last.
uint32_t RawRemoteData = 0;

std::string SettingsFilePath() {
  std::vector<char> folder(MAX_PATH + 1);
  for (;;) {
    const UINT length = GetWindowsDirectoryA(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0) return std::string();
    if (length < folder.size()) {
      std::string path(folder.data(), length);
      if (path.back() != '\\') path += '\\';
      return path + "AverTV.ini";
    }
    folder.resize(length + 1);
  }
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadSetting(const std::string& file, const char* key) {
  std::vector<char> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD length =
        GetPrivateProfileStringA("AP_INFO", key, "", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    // A value that filled the buffer may have been cut: read it again larger.
    if (length + 1 < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

TunerStatus StartUp() {
  const std::string settings = SettingsFilePath();
  if (settings.empty() || !IsFile(settings)) return {kDriverFailed, "AverTV.ini not found"};
  const std::string path = ReadSetting(settings, "Path");
  VideoDeviceName = ReadSetting(settings, "VideoDeviceName");
  // "Path" names the folder with its trailing backslash. Empty or relative,
  // it names no full path, and nothing is loaded.
  if (auto failed =
          Aver.Link(LoadVendorLibrary(path + "averapi.dll"), "averapi.dll not found", "averapi.dll is incomplete")) {
    return *failed;
  }
  CaptureFilter = FindCaptureFilter(VideoDeviceName);
  if (!CaptureFilter) return {kDriverNoReceiver, "no capture device \"" + VideoDeviceName + "\""};
  if (Aver->HwInit(CaptureFilter.get(), VideoDeviceName.c_str(), 0) != 0)
    return {kDriverNoReceiver, "the card did not start"};
  return {kDriverReady, VideoDeviceName};
}

std::optional<int32_t> ReadButton() {
  Aver->GetRemoteData(&RawRemoteData);
  return AverButtonFromRawWord(RawRemoteData);
}

void ShutDown() {
  if (Aver->Free) Aver->Free();
  Aver.Unlink();
  // Released after the library is gone and before COM is uninitialised.
  CaptureFilter.reset();
}
}  // namespace

const TunerReceiver kTunerReceiver = {"AverTV Studio 307_305", kAverButtons, true, StartUp, ReadButton, ShutDown};
