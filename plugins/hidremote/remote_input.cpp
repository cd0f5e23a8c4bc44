#include "plugins/hidremote/remote_input.h"

#include <algorithm>

#include "plugins/hidremote/hid_buttons.h"

namespace {
constexpr uint16_t kVkShift = 0x10;
constexpr uint16_t kVkLeftShift = 0xA0;
constexpr uint16_t kVkRightShift = 0xA1;

// A key and each page's reports of one device are separate sources, so that
// a button reported by two of them is seen as one press.
constexpr uint64_t kKeySource = 0x10000;
uint64_t Source(uint64_t device, uint64_t kind) { return device * 0x20000 + kind; }

bool Contains(const std::vector<uint16_t>& usages, uint16_t usage) {
  return std::find(usages.begin(), usages.end(), usage) != usages.end();
}
}  // namespace

void RemoteInput::Event(uint64_t source, int32_t button, uint64_t nowMs) {
  if (button == kNoButton || !held_.Event(source, button, nowMs)) return;
  if (posted_ != button) EndPostedHold(/*evenIfHeld=*/true);
  Post(button, posted_ ? kPressRepeat : kPressDown);
  posted_ = button;
}

void RemoteInput::Post(int32_t button, PressPhase phase) {
  if (post_) PostPressEvent(post_, button, phase, /*olderHostsSeeIt=*/phase != kPressUp);
}

void RemoteInput::EndPostedHold(bool evenIfHeld) {
  if (!posted_ || (held_.Holding() && !evenIfHeld)) return;
  Post(*posted_, kPressUp);
  posted_.reset();
}

void RemoteInput::Key(const RemoteKeyEvent& event) {
  if (event.Injected || !event.FromRemote) return;
  if (event.VirtualKey == kVkShift || event.VirtualKey == kVkLeftShift || event.VirtualKey == kVkRightShift) {
    if (event.KeyUp) shiftDown_.erase(event.Device);
    else shiftDown_.insert(event.Device);
    return;
  }
  const uint64_t source = Source(event.Device, kKeySource);
  const int32_t button = ButtonForKey(event.VirtualKey, event.Extended, shiftDown_.count(event.Device) != 0);
  if (button == kNoButton) return;
  if (event.KeyUp) {
    held_.Release(source, button);
    EndPostedHold();
  } else {
    Event(source, button, event.TimeMs);
  }
}

void RemoteInput::Usages(uint64_t device, uint16_t page, const std::vector<uint16_t>& usages, uint64_t nowMs) {
  const uint64_t source = Source(device, page);
  std::vector<uint16_t>& before = down_[{device, page}];
  for (uint16_t usage : before)
    if (!Contains(usages, usage)) held_.Release(source, ButtonForUsage(page, usage));
  EndPostedHold();
  for (uint16_t usage : usages) Event(source, ButtonForUsage(page, usage), nowMs);
  before = usages;
  if (before.empty()) down_.erase({device, page});
}

void RemoteInput::DeviceRemoved(uint64_t device) {
  shiftDown_.erase(device);
  held_.ReleaseSource(Source(device, kKeySource));
  for (auto it = down_.begin(); it != down_.end();) {
    if (it->first.first == device) {
      held_.ReleaseSource(Source(device, it->first.second));
      it = down_.erase(it);
    } else {
      ++it;
    }
  }
  EndPostedHold();
}
