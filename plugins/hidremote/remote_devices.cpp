#include "plugins/hidremote/remote_devices.h"

#include "common/text.h"
#include "config/file_encoding.h"

namespace {
// Receivers whose remote's arrows, digits and OK reach Windows as keys:
// the Media Center (eHome) infrared receivers, and Flirc.
constexpr UsbId kKnownReceivers[] = {
    {0x045E, 0x006D},                                      // Microsoft eHome Infrared Transceiver
    {0x0471, 0x0815},                                      // Philips eHome receiver
    {0x1784, 0x0006},                                      // Topseed eHome receivers
    {0x1784, 0x0008}, {0x147A, 0xE015},                    // Formosa eHome receivers
    {0x147A, 0xE017}, {0x147A, 0xE03E}, {0x1509, 0x9242},  // Fintek eHome receiver
    {0x0609, 0x031D},                                      // SMK eHome receivers
    {0x0609, 0x0334}, {0x20A0, 0x0001},                    // Flirc
    {0x20A0, 0x0006},                                      // Flirc, second generation
};

// Windows' own infrared class driver names the remote's collections after
// itself, not after the receiver: "\\?\HID#IRDeviceV2&Col05#...".
constexpr std::string_view kInfraredClassDevice = "#irdevice";

constexpr char kDevicesSection[] = "Devices";

std::optional<uint16_t> HexAt(std::string_view text, size_t at, size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = at; i < at + digits; ++i) {
    const char c = text[i];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      return std::nullopt;
    value = value * 16 + digit;
  }
  return static_cast<uint16_t>(value & 0xFFFF);
}

size_t HexRun(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && HexAt(text, end, 1)) ++end;
  return end - at;
}

// The id after "<tag>_" (four digits) or "<tag>&" (Bluetooth: a vendor's
// eight digits, or six for Bluetooth LE, the last four of which count; four
// for a product), at or after from.
std::optional<uint16_t> IdAfter(const std::string& lower, std::string_view tag, bool vendor, size_t from, size_t* end) {
  for (size_t at = lower.find(tag, from); at != std::string::npos; at = lower.find(tag, at + 1)) {
    const size_t digitsAt = at + tag.size() + 1;
    if (digitsAt > lower.size()) break;
    const char separator = lower[at + tag.size()];
    if (separator == '&') {
      const size_t run = HexRun(lower, digitsAt);
      const bool fits = vendor ? (run == 8 || run == 6) : run >= 4;
      if (!fits) continue;
      const size_t digits = vendor ? run : 4;
      *end = digitsAt + digits;
      return HexAt(lower, digitsAt + digits - 4, 4);
    }
    if (separator == '_' && HexAt(lower, digitsAt, 4)) {
      *end = digitsAt + 4;
      return HexAt(lower, digitsAt, 4);
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<UsbId> FindUsbId(std::string_view text) {
  const std::string lower = ToLowerAscii(text);
  size_t end = 0;
  const std::optional<uint16_t> vendor = IdAfter(lower, "vid", true, 0, &end);
  if (!vendor) return std::nullopt;
  UsbId id;
  id.VendorId = *vendor;
  size_t productEnd = 0;
  id.ProductId = IdAfter(lower, "pid", false, end, &productEnd);
  return id;
}

RemoteDeviceList::RemoteDeviceList() : ids_(std::begin(kKnownReceivers), std::end(kKnownReceivers)) {}

int RemoteDeviceList::AddUserFile(const IniFile& file) {
  int added = 0;
  for (const std::string& name : file.KeyNames(kDevicesSection)) {
    if (name.front() == '#') continue;
    const std::optional<std::string> value = file.Value(kDevicesSection, name);
    if (!value) continue;
    if (const std::optional<UsbId> id = FindUsbId(*value)) {
      ids_.push_back(*id);
      ++added;
    }
  }
  return added;
}

int RemoteDeviceList::AddUserFile(std::string_view fileBytes) {
  const DecodedFile decoded = DecodeFile(fileBytes);
  return AddUserFile(IniFile(IniDocument::Parse(decoded.Text), decoded.Encoding));
}

bool RemoteDeviceList::IsRemote(std::string_view deviceName) const {
  if (ToLowerAscii(deviceName).find(kInfraredClassDevice) != std::string::npos) return true;
  const std::optional<UsbId> device = FindUsbId(deviceName);
  if (!device || !device->ProductId) return false;
  for (const UsbId& id : ids_) {
    if (id.VendorId == device->VendorId && (!id.ProductId || id.ProductId == device->ProductId)) return true;
  }
  return false;
}
