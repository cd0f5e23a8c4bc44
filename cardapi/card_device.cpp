/*
 * Wraps one driver connection. Each operation fills a fresh, zeroed stack buffer with
 * little-endian words, sends it as one device-control request, and reads any answer from the same
 * buffer. QueryDriverDeviceCount must run before SelectDevice, because a selection is checked
 * against the stored count. A successful selection stores the index that every later register and
 * bus request carries in word 0. Until then the index is -1, and register, byte and bus operations
 * return without sending anything. Byte access and masked writes are built from whole-word reads
 * and writes of the aligned register.
 */
#include "cardapi/card_device.h"

#include <algorithm>
#include <utility>

#include "cardapi/buffer_words.h"
#include "cardapi/card_requests.h"
#include "cardapi/low_buffer.h"

CardDevice::CardDevice(std::unique_ptr<CardDeviceControl> control) : control_(std::move(control)) {}

bool CardDevice::Send(uint32_t code, void* buffer, uint32_t size) {
  // A null control makes every request fail without being sent, so the count stays 0 and reads
  // give 0.
  return control_ != nullptr && control_->Request(code, buffer, size);
}

void CardDevice::QueryDriverDeviceCount() {
  uint8_t buffer[kDeviceRequestSize] = {};
  if (Send(IOCTL_CARD_DEVICE_COUNT, buffer, sizeof(buffer))) {
    // On failure the count keeps its value, 0 at first, and then every SelectDevice is refused.
    driverDeviceCount_ = static_cast<int32_t>(GetWord(buffer, kDeviceCountOffset));
  }
}

bool CardDevice::SelectDevice(int32_t number) {
  // Cleared first, so a refused number leaves no device selected and no identifier words from an
  // earlier selection.
  index_ = -1;
  subsystemId_ = 0;
  subsystemVendorId_ = 0;
  // Valid numbers run from 0 to count - 1: with count 3, only 0 to 2 pass. A count of 0 or less
  // refuses every number.
  if (number < 0 || number > driverDeviceCount_ - 1) return false;
  uint8_t buffer[kDeviceRequestSize] = {};
  PutWord(buffer, 0, static_cast<uint32_t>(number));
  // Without the information the identifier words stay 0, and the card is
  // then simply not recognised.
  if (Send(IOCTL_CARD_DEVICE_INFO, buffer, sizeof(buffer))) {
    subsystemId_ = GetWord(buffer, kSubsystemIdOffset);
    subsystemVendorId_ = GetWord(buffer, kSubsystemVendorIdOffset);
  }
  index_ = number;
  return true;
}

uint32_t CardDevice::ReadRegister(uint32_t offset) {
  if (index_ < 0) return 0;
  uint8_t buffer[kRegisterRequestSize] = {};
  PutWord(buffer, 0, static_cast<uint32_t>(index_));
  PutWord(buffer, kRegisterOffsetField, offset);
  // A failed request reads as 0, the same as a register holding 0.
  if (!Send(IOCTL_CARD_REG_READ, buffer, sizeof(buffer))) return 0;
  return GetWord(buffer, kRegisterValueField);
}

void CardDevice::WriteRegister(uint32_t offset, uint32_t value) {
  if (index_ < 0) return;
  uint8_t buffer[kRegisterRequestSize] = {};
  PutWord(buffer, 0, static_cast<uint32_t>(index_));
  PutWord(buffer, kRegisterOffsetField, offset);
  PutWord(buffer, kRegisterValueField, value);
  // The driver's answer is dropped, so a failed write goes unreported.
  Send(IOCTL_CARD_REG_WRITE, buffer, sizeof(buffer));
}

void CardDevice::ModifyRegister(uint32_t offset, uint32_t value, uint32_t mask) {
  if (index_ < 0) return;
  // Two requests: a read, then a write. Example: old 0x11223344, value 0xF0F0 and mask 0xFF00 give
  // 0x1122F044.
  const uint32_t old = ReadRegister(offset);
  WriteRegister(offset, (old & ~mask) | (value & mask));
}

uint8_t CardDevice::ReadRegisterByte(uint32_t address) {
  if (index_ < 0) return 0;
  // Bytes sit little-endian in the aligned word. Address 0x199 reads word 0x198 and shifts it by
  // 8, so 0x11223344 gives 0x33.
  const uint32_t word = ReadRegister(address & ~3u);
  return static_cast<uint8_t>(word >> (8 * (address & 3u)));
}

void CardDevice::WriteRegisterByte(uint32_t address, uint8_t value) {
  if (index_ < 0) return;
  const uint32_t shift = 8 * (address & 3u);
  // Address 0x19A gives shift 16 and mask 0x00FF0000, so only that byte of word 0x198 changes.
  ModifyRegister(address & ~3u, uint32_t{value} << shift, 0xFFu << shift);
}

// Shared by the three bus settings: word 0 holds the index, and exactly one other field holds the
// value.
void CardDevice::SendI2cWord(uint32_t code, uint32_t field, uint32_t value) {
  if (index_ < 0) return;
  uint8_t buffer[kI2cRequestSize] = {};
  PutWord(buffer, 0, static_cast<uint32_t>(index_));
  PutWord(buffer, field, value);
  Send(code, buffer, sizeof(buffer));
}

void CardDevice::SetI2cFlag(uint32_t flag) { SendI2cWord(IOCTL_CARD_I2C_FLAG, kI2cFlagField, flag); }
void CardDevice::SetI2cValue(uint32_t value) { SendI2cWord(IOCTL_CARD_I2C_VALUE, kI2cValueField, value); }
void CardDevice::SetI2cDevice(uint8_t busAddress) { SendI2cWord(IOCTL_CARD_I2C_DEVICE, kI2cDeviceField, busAddress); }

// The destination travels as a 32-bit word: enough for the 32-bit library
// the driver was written for, and LowBuffer keeps it true in 64-bit builds
// instead of cutting the pointer.
static_assert(kI2cDestinationField % 4 == 0 && kI2cDestinationField + 4 <= kI2cRequestSize,
              "the destination address is one aligned 32-bit word of the request");

void CardDevice::ReadI2c(uint8_t memoryAddress, uint8_t* destination, uint32_t count) {
  if (index_ < 0 || count < 1) return;
  // The driver writes straight into the buffer whose 32-bit address it is
  // given, so the bytes land in low memory and are copied out afterwards.
  LowBuffer landing(count);
  // Without low memory nothing is sent, and destination keeps its bytes.
  if (landing.Data() == nullptr) return;
  // Seeding the landing buffer with destination's bytes is what lets bytes the driver leaves
  // untouched come back unchanged.
  std::copy(destination, destination + count, landing.Data());
  uint8_t buffer[kI2cRequestSize] = {};
  PutWord(buffer, 0, static_cast<uint32_t>(index_));
  // The memory address is a single byte, not a word.
  buffer[kI2cMemoryAddressField] = memoryAddress;
  PutWord(buffer, kI2cDestinationField, landing.Address32());
  PutWord(buffer, kI2cByteCountField, count);
  // The result is ignored. After a failure the seeded bytes are copied back, so destination keeps
  // its old contents.
  Send(IOCTL_CARD_I2C_READ, buffer, sizeof(buffer));
  std::copy(landing.Data(), landing.Data() + count, destination);
}
