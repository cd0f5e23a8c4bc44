#include "host/menu/control_messages.h"

namespace {
// The record being sent; the menu window runs on the sending thread.
const int32_t* g_recordInFlight = nullptr;
size_t g_sizeInFlight = 0;
}  // namespace

void SendControlRecord(HWND menu, UINT message, const std::vector<int32_t>& record) {
  const int32_t* previous = g_recordInFlight;
  const size_t previousSize = g_sizeInFlight;
  g_recordInFlight = record.data();
  g_sizeInFlight = record.size();
  SendMessageW(menu, message, 0, reinterpret_cast<LPARAM>(record.data()));
  g_recordInFlight = previous;
  g_sizeInFlight = previousSize;
}

bool IsOwnControlRecord(LPARAM lParam) {
  // ISMEX_NOSEND: not sent by another thread. A posted message also says
  // so, but then no record is in flight.
  return InSendMessageEx(nullptr) == ISMEX_NOSEND && g_recordInFlight != nullptr &&
         reinterpret_cast<const int32_t*>(lParam) == g_recordInFlight;
}

size_t OwnControlRecordSize(LPARAM lParam) { return IsOwnControlRecord(lParam) ? g_sizeInFlight : 0; }
