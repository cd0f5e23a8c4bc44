// Whatever the system and the user hand the plug-in: the whole input is
// read as the bytes of a WM_INPUT in both process layouts; then its first
// part is a Devices.ini file and a device name (split at the first NUL),
// the rest a stream of key events, report usages, Media Center reports and
// timer ticks, four bytes each. The bytes never yield a report outside
// them, the devices file and name parse without fault, only buttons of the
// table are posted, each release follows a press of its button, and a
// device named in the file is a remote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/raw_input_bytes.h"
#include "plugins/hidremote/media_center_report.h"
#include "plugins/hidremote/remote_devices.h"
#include "plugins/hidremote/remote_input.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
constexpr uint16_t kPages[] = {kConsumerPage, kMediaCenterPage, kGenericDesktopPage, 0x07};

void CheckRawInput(const uint8_t* data, size_t size) {
  for (size_t pointerSize : {size_t{4}, size_t{8}}) {
    const auto record = ReadRawInput(data, size, pointerSize);
    if (!record) continue;
    Check(size >= RawInputHeaderSize(pointerSize));
    size_t reportBytes = 0;
    for (const auto& report : record->Reports) {
      Check(!report.empty() && report.size() == record->Reports.front().size());
      reportBytes += report.size();
      (void)MediaCenterUsages(report.data(), report.size());
    }
    Check(reportBytes <= size);
    Check(!record->Key || record->Reports.empty());
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckRawInput(data, size);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  const std::string_view text = bytes.substr(0, split);
  const std::string_view events = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
  const size_t nameSplit = text.find('\x01');
  const std::string_view devicesFile = text.substr(0, nameSplit);
  const std::string_view deviceName = nameSplit == std::string_view::npos ? text : text.substr(nameSplit + 1);

  RemoteDeviceList devices;
  const size_t builtIn = devices.Ids().size();
  const int added = devices.AddUserFile(devicesFile);
  Check(added >= 0 && devices.Ids().size() == builtIn + static_cast<size_t>(added));
  const bool nameIsRemote = devices.IsRemote(deviceName);
  if (const auto id = FindUsbId(deviceName); id && id->ProductId) {
    RemoteDeviceList withIt;
    char line[64];
    std::snprintf(line, sizeof line, "[Devices]\nx=VID_%04X&PID_%04X\n", id->VendorId, *id->ProductId);
    Check(withIt.AddUserFile(line) == 1);
    Check(withIt.IsRemote(deviceName));
  }

  int32_t held = kNoButton;
  RemoteInput input([&](int32_t code, HoldPhase phase) {
    Check(code >= 0 && code < kHidButtonCount);
    if (phase == HoldPhase::kFirst)
      held = code;
    else
      Check(code == held);
    if (phase == HoldPhase::kUp) held = kNoButton;
  });
  uint64_t now = 0;
  std::vector<uint16_t> usages;
  for (size_t at = 0; at + 4 <= events.size(); at += 4) {
    const auto b0 = static_cast<uint8_t>(events[at]);
    const auto b1 = static_cast<uint8_t>(events[at + 1]);
    const auto b2 = static_cast<uint8_t>(events[at + 2]);
    const auto b3 = static_cast<uint8_t>(events[at + 3]);
    now += b3 * 4u;
    const uint64_t device = b0 & 3;
    switch ((b0 >> 2) & 3) {
      case 0: {
        RemoteKeyEvent key;
        key.Device = device;
        key.FromRemote = device != 0 || nameIsRemote;
        key.VirtualKey = b1;
        key.Extended = (b2 & 1) != 0;
        key.KeyUp = (b2 & 2) != 0;
        key.Injected = (b2 & 4) != 0;
        key.TimeMs = now;
        input.Key(key);
        break;
      }
      case 1:
        usages.push_back(static_cast<uint16_t>(b1 | (b2 & 3) << 8));
        break;
      case 2:
        if ((b1 & 4) != 0) {
          // The rest of the stream as one Media Center report.
          const auto* report = reinterpret_cast<const uint8_t*>(events.data()) + at + 2;
          const size_t size = events.size() - at - 2;
          const auto codes = MediaCenterUsages(report, size);
          Check(codes.has_value() == (size >= 2));
          if (codes) {
            Check(codes->size() <= 1);
            input.Usages(device, kMediaCenterPage, *codes, now);
          }
        } else {
          input.Usages(device, kPages[b1 & 3], usages, now);
        }
        usages.clear();
        break;
      default:
        if ((b1 & 1) != 0) {
          input.DeviceRemoved(device);
        } else {
          // The timer: when it was asked for, or whenever it fires.
          const auto due = input.NextTickMs();
          if (due && (b2 & 1) != 0 && *due > now) now = *due;
          input.Tick(now);
        }
        break;
    }
  }
  return 0;
}
