#pragma once
// Which input devices are remotes. Raw input names each key's device; its
// name carries the vendor and product ids, and a key counts as a remote
// button only when its device is a receiver on the built-in list or one the
// user names in Devices.ini. Keys from every other keyboard are left alone.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "config/ini_file.h"

struct UsbId {
  uint16_t VendorId = 0;
  // None: any product of that vendor (only in the user's file).
  std::optional<uint16_t> ProductId;
  bool operator==(const UsbId& other) const { return VendorId == other.VendorId && ProductId == other.ProductId; }
};

// The ids in a device name or a hardware id, in each form Windows uses:
// "VID_045E&PID_006D" (USB), "VID&0002045e_PID&b342" (Bluetooth, where the
// vendor id is the last four of its eight digits) and
// "{00001812-...}_Dev_VID&02046d_PID&b023" (Bluetooth LE, HID over GATT:
// six digits, a two-digit id source before the vendor). Letter case does not
// matter. None when the text holds no vendor id.
std::optional<UsbId> FindUsbId(std::string_view text);

class RemoteDeviceList {
 public:
  // The built-in list of receivers that send their remote's keys as a
  // keyboard.
  RemoteDeviceList();

  // Adds the devices of a Devices.ini file: every "name=id" line of its
  // [Devices] section, the id written as in the hardware ids of Windows'
  // Device Manager ("VID_20A0&PID_0006", or "VID_20A0" for every product of
  // a vendor). Lines that hold no id, and names starting with '#', are
  // skipped. Returns how many it added.
  int AddUserFile(const IniFile& file);
  // The same for a file's bytes, in any encoding the configuration files
  // may have.
  int AddUserFile(std::string_view fileBytes);

  // A raw-input device name (\\?\HID#VID_...#...).
  bool IsRemote(std::string_view deviceName) const;

  const std::vector<UsbId>& Ids() const { return ids_; }

 private:
  std::vector<UsbId> ids_;
};
