/*
 * Turns the present raw-input devices into a receiver count and the status text shown from it.
 * Remote collections are keyed by vendor and product id, so one receiver's several collections
 * count once.
 */
#include "plugins/hidremote/receiver_count.h"

#include <algorithm>

#include "plugins/hidremote/hid_buttons.h"

int CountRemoteReceivers(const RemoteDeviceList& remotes, const std::vector<PresentDevice>& devices) {
  std::vector<std::string> seen;
  for (const PresentDevice& device : devices) {
    const bool remote = device.Keyboard ? remotes.IsRemote(device.Name) : device.UsagePage == kMediaCenterPage;
    if (!remote) continue;
    std::string key = device.Name;
    // VID_045E&PID_006D keys as "1118:109"; a name with no vendor id keys by its whole name, and
    // one with no product id keys it as 0.
    if (const std::optional<UsbId> id = FindUsbId(device.Name))
      key = std::to_string(id->VendorId) + ":" + std::to_string(id->ProductId.value_or(0));
    if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
  }
  return static_cast<int>(seen.size());
}

std::string ReceiverCountText(int count) {
  return std::to_string(count) + (count == 1 ? " remote receiver" : " remote receivers");
}

std::string ReceiverStatusText(int receivers, const UserDeviceFiles& files) {
  std::string text = receivers == 0 ? "no remote receiver plugged in" : ReceiverCountText(receivers);
  // With no Devices.ini found, only the receiver count shows.
  if (files.Files == 0) return text;
  text += "; Devices.ini names ";
  if (files.Devices == 0) return text + "no device";
  return text + std::to_string(files.Devices) + (files.Devices == 1 ? " device" : " devices");
}
