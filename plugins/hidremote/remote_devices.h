#pragma once
// Which input devices are remotes. Raw input names each key's device; its
// name carries the vendor and product ids, and a key counts as a remote
// button only when its device is a receiver on the built-in list or one the
// user names in Devices.ini. Keys from every other keyboard are left alone.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct UsbId {
  uint16_t VendorId = 0;
  // None: any product of that vendor (only in the user's file).
  std::optional<uint16_t> ProductId;
  bool operator==(const UsbId& other) const {
    return VendorId == other.VendorId && ProductId == other.ProductId;
  }
};

// The ids in a device name or a hardware id, in either form Windows uses:
// "VID_045E&PID_006D" (USB) or "VID&0002045e_PID&b342" (Bluetooth, where the
// vendor id is the last four of its eight digits). Letter case does not
// matter. None when the text holds no vendor id.
std::optional<UsbId> FindUsbId(std::string_view text);

class RemoteDeviceList {
 public:
  // The built-in list of receivers that send their remote's keys as a
  // keyboard.
  RemoteDeviceList();

  // Adds the devices of a Devices.ini text: every "name=id" line of its
  // [Devices] section, the id written as in the hardware ids of Windows'
  // Device Manager ("VID_20A0&PID_0006", or "VID_20A0" for every product of
  // a vendor). Lines that hold no id are skipped. Returns how many it added.
  int AddUserFile(std::string_view text);

  // A raw-input device name (\\?\HID#VID_...#...).
  bool IsRemote(std::string_view deviceName) const;

  const std::vector<UsbId>& Ids() const { return ids_; }

 private:
  std::vector<UsbId> ids_;
};
