#include "plugins/hidremote/remote_input.h"

#include <algorithm>

#include "plugins/hidremote/hid_buttons.h"

namespace {
constexpr uint16_t kVkShift = 0x10;
constexpr uint16_t kVkLeftShift = 0xA0;
constexpr uint16_t kVkRightShift = 0xA1;

// A device's keys and each page's reports are separate channels, so that a
// button reported by two of them is seen as one press.
constexpr uint32_t kKeyChannel = 0x10000;

bool Contains(const std::vector<uint16_t>& usages, uint16_t usage) {
  return std::find(usages.begin(), usages.end(), usage) != usages.end();
}

// Consumer-control and Media Center reports come only when something
// changes; the standby button must never repeat.
RepeatSource ReportRepeats(uint16_t page) {
  return page == kGenericDesktopPage ? RepeatSource::kNone : RepeatSource::kTimer;
}
}  // namespace

void RemoteInput::Key(const RemoteKeyEvent& event) {
  if (event.Injected || !event.FromRemote) return;
  if (event.VirtualKey == kVkShift || event.VirtualKey == kVkLeftShift || event.VirtualKey == kVkRightShift) {
    if (event.KeyUp)
      shiftDown_.erase(event.Device);
    else
      shiftDown_.insert(event.Device);
    return;
  }
  const ButtonSource source{event.Device, kKeyChannel};
  const int32_t button = ButtonForKey(event.VirtualKey, event.Extended, shiftDown_.count(event.Device) != 0);
  if (button == kNoButton) return;
  if (event.KeyUp)
    held_.Up(source, button);
  else
    held_.Down(source, button, RepeatSource::kKeyRepeats, event.TimeMs);
}

void RemoteInput::Usages(uint64_t device, uint16_t page, const std::vector<uint16_t>& usages, uint64_t nowMs) {
  const ButtonSource source{device, page};
  std::vector<uint16_t>& before = down_[{device, page}];
  for (uint16_t usage : before)
    if (!Contains(usages, usage)) held_.Up(source, ButtonForUsage(page, usage));
  // A usage still down is the same hold: its repeats come from Tick.
  for (uint16_t usage : usages) {
    const int32_t button = ButtonForUsage(page, usage);
    if (button != kNoButton && !Contains(before, usage)) held_.Down(source, button, ReportRepeats(page), nowMs);
  }
  before = usages;
  if (before.empty()) down_.erase({device, page});
}

void RemoteInput::DeviceRemoved(uint64_t device) {
  shiftDown_.erase(device);
  held_.DeviceGone(device);
  for (auto it = down_.begin(); it != down_.end();) {
    if (it->first.first == device)
      it = down_.erase(it);
    else
      ++it;
  }
}
