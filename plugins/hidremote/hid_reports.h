#pragma once
// Reads which usages of one page a HID input report holds, with Windows' own
// HID parser and the device's preparsed report descriptor, so that every
// report layout a device may have is read the way Windows reads it.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

// A device's preparsed data as raw input hands it out: opaque bytes, kept
// for the life of the device.
using PreparsedData = std::vector<uint64_t>;  // 8-byte aligned for the parser

// The preparsed data of a raw-input device; empty when it has none.
PreparsedData ReadPreparsedData(HANDLE device);

// The usages on page that report shows as down; none when the report holds
// no field of that page (another report id), which says nothing about them.
std::optional<std::vector<uint16_t>> UsagesInReport(const PreparsedData& preparsed, uint16_t page,
                                                    const uint8_t* report, uint32_t size);
