#include "plugins/hidremote/hid_reports.h"

// hidpi.h needs windows.h, NTSTATUS (winternl.h) and the usage types first,
// and declares hid.dll's functions without C linkage.
#include <winternl.h>

extern "C" {
#include <hidusage.h>

#include <hidpi.h>
}

PreparsedData ReadPreparsedData(HANDLE device) {
  UINT size = 0;
  if (GetRawInputDeviceInfoW(device, RIDI_PREPARSEDDATA, nullptr, &size) != 0 || size == 0) return {};
  PreparsedData data((size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  if (GetRawInputDeviceInfoW(device, RIDI_PREPARSEDDATA, data.data(), &size) == static_cast<UINT>(-1)) return {};
  return data;
}

std::optional<std::vector<uint16_t>> UsagesInReport(const PreparsedData& preparsed, uint16_t page,
                                                    const uint8_t* report, uint32_t size) {
  if (preparsed.empty() || size == 0) return std::nullopt;
  auto* data = reinterpret_cast<PHIDP_PREPARSED_DATA>(const_cast<uint64_t*>(preparsed.data()));
  const ULONG most = HidP_MaxUsageListLength(HidP_Input, page, data);
  if (most == 0) return std::nullopt;
  std::vector<USAGE> usages(most);
  ULONG count = most;
  // The parser only reads the report, whatever its declaration says.
  const NTSTATUS status = HidP_GetUsages(HidP_Input, page, 0, usages.data(), &count, data,
                                         reinterpret_cast<PCHAR>(const_cast<uint8_t*>(report)), size);
  if (status != HIDP_STATUS_SUCCESS) return std::nullopt;
  return std::vector<uint16_t>(usages.begin(), usages.begin() + count);
}
