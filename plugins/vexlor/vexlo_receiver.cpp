// Vexlor: the remote of Vexlo TV cards, read through the card library
// VexloRC_API.dll, which lies in the installation's Drivers folder.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "cardapi/vexlorc_api.h"
#include "plugins/tuner_common/tuner_receiver.h"
#include "plugins/tuner_common/vendor_library.h"
#include "plugins/vexlor/vexlo_remote.h"
#include "win32/module_path.h"

namespace {
constexpr char kNoName[] = "no name";

struct CardApiEntryPoints {
  GetCardNameFn GetCardName = nullptr;
  GetCardCountFn GetCardCount = nullptr;
  OpenCardFn OpenCard = nullptr;
  GetRemoteCodeFn GetRemoteCode = nullptr;
  UnInitFn UnInit = nullptr;

  bool ResolveFrom(HMODULE library) {
    return ResolveExports(library, ExportSlot{GetCardName, kGetCardNameExport},
                          ExportSlot{GetCardCount, kGetCardCountExport}, ExportSlot{OpenCard, kOpenCardExport},
                          ExportSlot{GetRemoteCode, kGetRemoteCodeExport}, ExportSlot{UnInit, kUnInitExport});
  }
};

VendorLink<CardApiEntryPoints> CardApi;
int32_t CardCount = 0;
std::string CardName = kNoName;

// The folder this plug-in was loaded from, with a trailing backslash; empty
// when it cannot be told.
std::string PluginFolder() {
  const HMODULE self = ModuleContaining(reinterpret_cast<const void*>(&PluginFolder));
  return self ? ModuleFolderAnsi(self) : std::string();
}

HMODULE LoadCardLibrary() {
  const std::string install = ReadRegistryFolder(HKEY_LOCAL_MACHINE, "Software\\Kestrum", "Install_Dir");
  for (const std::string& candidate : CardLibraryCandidates(install, PluginFolder())) {
    if (HMODULE library = LoadVendorLibrary(candidate)) return library;
  }
  return nullptr;
}

TunerStatus StartUp() {
  if (auto failed = CardApi.Link(LoadCardLibrary(), "VexloRC_API.dll not found", "VexloRC_API.dll is incomplete")) {
    return *failed;
  }

  CardCount = CardApi->GetCardCount();
  if (CardCount == 0) return {kDriverNoReceiver, "no Vexlo TV card"};
  for (int32_t i = 0; i < CardCount; ++i) {
    if (CardApi->OpenCard(i) != 0) {
      const char* name = CardApi->GetCardName(i);
      CardName = name != nullptr ? name : "";
      break;
    }
  }
  // Also a card that is itself called "no name" stops here.
  if (CardName == kNoName) return {kDriverNoReceiver, "no Vexlo TV card could be opened"};
  // The box's text is fixed data that users know it by, whatever the
  // code's own names are.
  MessageBoxA(nullptr, "FDllLoaded := True;", nullptr, MB_OK | MB_SETFOREGROUND);
  return {kDriverReady, CardName};
}

std::optional<int32_t> ReadButton() { return MapRemoteCode(CardApi->GetRemoteCode()); }

void ShutDown() {
  if (CardApi->UnInit) CardApi->UnInit();
  CardApi.Unlink();
  CardCount = 0;
  CardName = kNoName;
}
}  // namespace

const TunerReceiver kTunerReceiver = {"Vexlo TV", kVexloButtons, false, StartUp, ReadButton, ShutDown};
