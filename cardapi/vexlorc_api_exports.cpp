// VexloRC_API.dll: the five exports over the library's one card list. They
// expect one caller thread; nothing here waits except the driver requests.
#include <windows.h>

#include "cardapi/card_library.h"
#include "cardapi/vexlorc_api.h"
#include "cardapi/win32_card_system.h"
#include "common/guarded_export.h"

#define VEXLORC_EXPORT extern "C" __declspec(dllexport)

namespace {
CardLibrary& Library() {
  static Win32CardSystem system;
  static CardLibrary library(system);
  return library;
}
}  // namespace

// No exception may reach the caller: running out of memory while listing
// reads as finding nothing.
VEXLORC_EXPORT int32_t VEXLORC_CALL GetCardCount() {
  return GuardedExport(0, [] { return Library().GetCardCount(); });
}

VEXLORC_EXPORT const char* VEXLORC_CALL GetCardName(int32_t index) {
  return GuardedExport("", [&] { return Library().GetCardName(index); });
}

VEXLORC_EXPORT int32_t VEXLORC_CALL OpenCard(int32_t index) {
  return GuardedExport(0, [&] { return Library().OpenCard(index); });
}

VEXLORC_EXPORT int32_t VEXLORC_CALL GetRemoteCode() {
  return GuardedExport(kNoButton, [] { return Library().GetRemoteCode(); });
}

VEXLORC_EXPORT int32_t VEXLORC_CALL UnInit() {
  return GuardedExport(0, [] { return Library().UnInit(); });
}
