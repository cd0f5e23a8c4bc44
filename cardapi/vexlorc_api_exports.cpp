// VexloRC_API.dll: the five exports over the library's one card list. They
// expect one caller thread; nothing here waits except the driver requests.
#include <windows.h>

#include "cardapi/card_library.h"
#include "cardapi/vexlorc_api.h"
#include "cardapi/win32_card_system.h"

#define VEXLORC_EXPORT extern "C" __declspec(dllexport)

namespace {
CardLibrary& Library() {
  static Win32CardSystem system;
  static CardLibrary library(system);
  return library;
}
}  // namespace

// No exception may reach the caller; running out of memory while listing
// reads as finding nothing.
VEXLORC_EXPORT int32_t VEXLORC_CALL GetCardCount() {
  try {
    return Library().GetCardCount();
  } catch (...) {
    return 0;
  }
}

VEXLORC_EXPORT const char* VEXLORC_CALL GetCardName(int32_t index) {
  try {
    return Library().GetCardName(index);
  } catch (...) {
    return "";
  }
}

VEXLORC_EXPORT int32_t VEXLORC_CALL OpenCard(int32_t index) {
  try {
    return Library().OpenCard(index);
  } catch (...) {
    return 0;
  }
}

VEXLORC_EXPORT int32_t VEXLORC_CALL GetRemoteCode() { return Library().GetRemoteCode(); }

VEXLORC_EXPORT int32_t VEXLORC_CALL UnInit() { return Library().UnInit(); }
