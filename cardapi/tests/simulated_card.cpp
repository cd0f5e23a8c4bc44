/*
 * Simulates the capture driver's answers to each device-control request, using an in-memory
 * register map, the general-purpose pins with their latch, and a 256-byte serial memory read over
 * the bus. Connect gives the library a Connection that forwards every Request to
 * SimulatedCard::Handle, and OpenConnections counts how many connections are alive. Handle records
 * the request and checks FailingCodes first. It then dispatches on the code and refuses any buffer
 * too small for that request's layout. SimulatedCardSystem returns the fixed Devices records and
 * connects only CardPath to the card, counting enumerations and logging every path it is asked to
 * open.
 */
#include "cardapi/tests/simulated_card.h"

#include <cstring>

#include "cardapi/buffer_words.h"
#include "cardapi/card_requests.h"

// A word that would run past the recorded buffer gives a fixed marker value instead of a read out
// of range. For example, offset 20 on a 20-byte request returns the marker.
uint32_t SimulatedRequest::Word(uint32_t offset) const {
  return offset + 4 <= Buffer.size() ? GetWord(Buffer.data(), offset) : 0xDEADBEEF;
}

namespace {
class Connection : public CardDeviceControl {
 public:
  // The constructor and destructor keep OpenConnections equal to the number of live connections.
  // Only a reference is held, so the card must outlive every connection it hands out.
  explicit Connection(SimulatedCard& card) : card_(card) { ++card_.OpenConnections; }
  ~Connection() override { --card_.OpenConnections; }
  bool Request(uint32_t code, void* buffer, uint32_t size) override {
    return card_.Handle(code, static_cast<uint8_t*>(buffer), size);
  }

 private:
  SimulatedCard& card_;
};
}  // namespace

// Every card starts with the identification "VXL7130"; tests that need another call
// SetIdentification again.
SimulatedCard::SimulatedCard() { SetIdentification("VXL7130"); }

std::unique_ptr<CardDeviceControl> SimulatedCard::Connect() { return std::make_unique<Connection>(*this); }

void SimulatedCard::SetIdentification(const std::string& sevenChars) {
  // All 8 bytes are cleared first, so a shorter text leaves zeros behind it. "VXL7135" fills 7
  // bytes and the eighth stays 0, and anything past 8 characters is dropped.
  std::memset(SerialMemory + kIdentificationAddress, 0, 8);
  std::memcpy(SerialMemory + kIdentificationAddress, sevenChars.data(), std::min<size_t>(sevenChars.size(), 8));
}

void SimulatedCard::SetDeviceIds(uint32_t subsystemId, uint32_t subsystemVendorId) {
  subsystemId_ = subsystemId;
  subsystemVendorId_ = subsystemVendorId;
}

uint32_t SimulatedCard::Register(uint32_t offset) const {
  auto it = registers_.find(offset);
  return it == registers_.end() ? 0 : it->second;
}

void SimulatedCard::WriteRegister(uint32_t offset, uint32_t value) {
  // A write to the status register only sets the drive levels. Reads of that register change only
  // when the latch bit rises in GPIO_MODE.
  if (offset == GPIO_STATUS) {
    drivenPins_ = value;  // what reads back is the latch, not the drive
    return;
  }
  const uint32_t old = Register(offset);
  registers_[offset] = value;
  // Only a 0-to-1 edge of the latch bit samples the pins. The other mode bits mark output pins.
  // With outputs covering byte 0, pins_ at 0x1A00 and drivenPins_ at 0xFF, the status becomes
  // 0x1AFF.
  if (offset == GPIO_MODE && (old & kGpioLatchBit) == 0 && (value & kGpioLatchBit) != 0) {
    const uint32_t outputs = value & ~kGpioLatchBit;
    registers_[GPIO_STATUS] = (pins_ & ~outputs) | (drivenPins_ & outputs);
  }
}

bool SimulatedCard::Handle(uint32_t code, uint8_t* buffer, uint32_t size) {
  // Every request is logged before any check, including failing and unknown codes, so tests see
  // exactly what the library sent.
  Requests.push_back({code, std::vector<uint8_t>(buffer, buffer + size)});
  if (FailingCodes.count(code) != 0) return false;
  // Word 0 carries the device number that DEVICE_INFO compares with CardNumber. It is 0 when the
  // buffer is shorter than a word.
  const uint32_t index = size >= 4 ? GetWord(buffer, 0) : 0;
  switch (code) {
    case IOCTL_CARD_DEVICE_COUNT:
      if (size < kDeviceRequestSize) return false;
      PutWord(buffer, kDeviceCountOffset, static_cast<uint32_t>(DriverDeviceCount));
      return true;
    case IOCTL_CARD_DEVICE_INFO:
      if (size < kDeviceRequestSize) return false;
      // Any other number still succeeds, but the id fields keep whatever the caller sent.
      if (index == static_cast<uint32_t>(CardNumber)) {
        PutWord(buffer, kSubsystemIdOffset, subsystemId_);
        PutWord(buffer, kSubsystemVendorIdOffset, subsystemVendorId_);
      }
      return true;
    case IOCTL_CARD_REG_READ:
      if (size < kRegisterRequestSize) return false;
      PutWord(buffer, kRegisterValueField, Register(GetWord(buffer, kRegisterOffsetField)));
      return true;
    case IOCTL_CARD_REG_WRITE:
      if (size < kRegisterRequestSize) return false;
      WriteRegister(GetWord(buffer, kRegisterOffsetField), GetWord(buffer, kRegisterValueField));
      return true;
    case IOCTL_CARD_I2C_FLAG:
    case IOCTL_CARD_I2C_VALUE:
      return size >= kI2cRequestSize;
    case IOCTL_CARD_I2C_DEVICE:
      if (size < kI2cRequestSize) return false;
      busDevice_ = static_cast<uint8_t>(GetWord(buffer, kI2cDeviceField));
      return true;
    case IOCTL_CARD_I2C_READ: {
      // A read succeeds only after IOCTL_CARD_I2C_DEVICE has selected the serial memory's bus
      // address.
      if (size < kI2cRequestSize || busDevice_ != kSerialMemoryBusAddress) return false;
      // Like the driver, write through the 32-bit address the caller gave.
      auto* destination = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(GetWord(buffer, kI2cDestinationField)));
      const uint32_t count = GetWord(buffer, kI2cByteCountField);
      const uint8_t first = buffer[kI2cMemoryAddressField];
      // The byte address wraps at 256, so a start of 0xFE with count 4 reads 0xFE, 0xFF, 0x00 and
      // 0x01.
      for (uint32_t i = 0; i < count; ++i) destination[i] = SerialMemory[(first + i) & 0xFF];
      PutWord(buffer, kI2cReadOkField, 1);
      return true;
    }
    default:
      return false;
  }
}

std::vector<CardRecord> SimulatedCardSystem::EnumerateCaptureDevices() {
  ++Enumerations;
  return Devices;
}

std::unique_ptr<CardDeviceControl> SimulatedCardSystem::OpenDevicePath(const char* path) {
  OpenedPaths.emplace_back(path);
  // Only the exact CardPath connects. Any other path is still logged in OpenedPaths and gives
  // null.
  if (CardPath != path) return nullptr;
  return card_.Connect();
}

CardRecord MakeRecord(const std::string& name, const std::string& path, int32_t vampDevice, bool is7134) {
  CardRecord record;
  record.VampDevice = vampDevice;
  // Texts longer than kCardTextSize - 1 characters are cut to that length.
  std::strncpy(record.FriendlyName, name.c_str(), kCardTextSize - 1);
  std::strncpy(record.DevicePath, path.c_str(), kCardTextSize - 1);
  record.Is7134 = is7134;
  return record;
}
