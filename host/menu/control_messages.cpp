#include "host/menu/control_messages.h"

namespace {
// The record being sent; the menu window runs on the sending thread.
const int32_t* g_recordInFlight = nullptr;
}  // namespace

void SendControlRecord(HWND menu, UINT message, const std::vector<int32_t>& record) {
  const int32_t* previous = g_recordInFlight;
  g_recordInFlight = record.data();
  SendMessageW(menu, message, 0, reinterpret_cast<LPARAM>(record.data()));
  g_recordInFlight = previous;
}

bool IsOwnControlRecord(LPARAM lParam) {
  // ISMEX_NOSEND: not sent by another thread. A posted message also says
  // so, but then no record is in flight.
  return InSendMessageEx(nullptr) == ISMEX_NOSEND && g_recordInFlight != nullptr &&
         reinterpret_cast<const int32_t*>(lParam) == g_recordInFlight;
}
