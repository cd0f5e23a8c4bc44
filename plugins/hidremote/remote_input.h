#pragma once
// Turns the input Windows delivers through raw input into the presses the
// plug-in posts: keys from remotes, and the usages of consumer-control,
// Media Center and system-control reports from any device. Input that a
// program injected is never a press.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "plugins/hidremote/held_button.h"
#include "plugins/plugin_common/press_phases.h"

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
  // The code of each event to post and its lParam (press_phases.h).
  using PostFn = std::function<void(int32_t code, int32_t lParam)>;
  explicit RemoteInput(PostFn post) : post_(std::move(post)) {}

  void Key(const RemoteKeyEvent& event);
  // One report of device: every usage on page that it reports as down. A
  // usage in two reports in a row is held; one that is missing is up.
  void Usages(uint64_t device, uint16_t page, const std::vector<uint16_t>& usages, uint64_t nowMs);
  // The device is gone: whatever it held is up.
  void DeviceRemoved(uint64_t device);

 private:
  void Event(uint64_t source, int32_t button, uint64_t nowMs);
  // Every button event goes out here, with its phase for a host that asked.
  void Post(int32_t button, PressPhase phase);
  // After a release: the button last posted is up once nothing is held.
  void EndPostedHold(bool evenIfHeld = false);

  PostFn post_;
  std::optional<int32_t> posted_;  // the button posted down and not yet up
  HeldButtonFilter held_;
  std::set<uint64_t> shiftDown_;                                    // devices
  std::map<std::pair<uint64_t, uint16_t>, std::vector<uint16_t>> down_;  // (device, page) -> usages
};
