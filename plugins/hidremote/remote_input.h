#pragma once
// Turns the input Windows delivers through raw input into the presses the
// plug-in posts: keys from remotes, and the usages of consumer-control,
// Media Center and system-control reports from any device. Input that a
// program injected is never a press. A held button repeats as HeldButton
// rules; the caller runs a timer to NextTickMs and calls Tick.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/hidremote/held_button.h"

// The phase a host that asked for phases receives for a hold's event.
constexpr PressPhase PluginPhase(HoldPhase phase) {
  switch (phase) {
    case HoldPhase::kFirst:
      return kPressDown;
    case HoldPhase::kRepeat:
      return kPressRepeat;
    case HoldPhase::kUp:
      return kPressUp;
  }
  return kPressUnphased;
}

struct RemoteKeyEvent {
  uint64_t Device = 0;      // the raw-input device handle
  bool FromRemote = false;  // the device is a remote (RemoteDeviceList)
  bool Injected = false;
  uint16_t VirtualKey = 0;
  bool Extended = false;  // an E0 key
  bool KeyUp = false;
  uint64_t TimeMs = 0;
};

class RemoteInput {
 public:
  // Every first press, repeat and release of a button of the table.
  using PostFn = std::function<void(int32_t code, HoldPhase phase)>;
  explicit RemoteInput(PostFn post)
      : post_(std::move(post)), held_([this](int32_t code, HoldPhase phase) {
          if (post_) post_(code, phase);
        }) {}
  RemoteInput(const RemoteInput&) = delete;
  RemoteInput& operator=(const RemoteInput&) = delete;

  void Key(const RemoteKeyEvent& event);
  // One report of device: every usage on page that it reports as down. A
  // usage in two reports in a row is held; one that is missing is up.
  void Usages(uint64_t device, uint16_t page, const std::vector<uint16_t>& usages, uint64_t nowMs);
  // The device is gone: whatever it held is up.
  void DeviceRemoved(uint64_t device);
  void Tick(uint64_t nowMs) { held_.Tick(nowMs); }
  std::optional<uint64_t> NextTickMs() const { return held_.NextTickMs(); }

 private:
  PostFn post_;
  HeldButton held_;
  std::set<uint64_t> shiftDown_;                                         // devices
  std::map<std::pair<uint64_t, uint16_t>, std::vector<uint16_t>> down_;  // (device, page) -> usages
};
