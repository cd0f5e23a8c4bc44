#pragma once
// The capture driver's device-control requests and the SAA7134 registers the
// remote is read through. Every request uses one buffer for input and output,
// zero-filled before the fields below are set; every request but the device
// count carries the device index in its first 32-bit word.
#include <cstdint>

// CTL_CODE(FILE_DEVICE_VIDEO = 0x23, function, METHOD_BUFFERED, FILE_ANY_ACCESS).
constexpr uint32_t CardRequestCode(uint32_t function) { return (0x23u << 16) | (function << 2); }

constexpr uint32_t IOCTL_CARD_DEVICE_COUNT = CardRequestCode(0xA01);
constexpr uint32_t IOCTL_CARD_DEVICE_INFO = CardRequestCode(0xA02);
constexpr uint32_t IOCTL_CARD_REG_READ = CardRequestCode(0xB42);
constexpr uint32_t IOCTL_CARD_REG_WRITE = CardRequestCode(0xB41);
constexpr uint32_t IOCTL_CARD_I2C_FLAG = CardRequestCode(0x945);
constexpr uint32_t IOCTL_CARD_I2C_VALUE = CardRequestCode(0x943);
constexpr uint32_t IOCTL_CARD_I2C_DEVICE = CardRequestCode(0x941);
constexpr uint32_t IOCTL_CARD_I2C_READ = CardRequestCode(0x948);
static_assert(IOCTL_CARD_DEVICE_COUNT == 0x232804 && IOCTL_CARD_DEVICE_INFO == 0x232808 &&
              IOCTL_CARD_REG_READ == 0x232D08 && IOCTL_CARD_REG_WRITE == 0x232D04 && IOCTL_CARD_I2C_FLAG == 0x232514 &&
              IOCTL_CARD_I2C_VALUE == 0x23250C && IOCTL_CARD_I2C_DEVICE == 0x232504 && IOCTL_CARD_I2C_READ == 0x232520);

// Buffer sizes and field offsets, in bytes.
constexpr uint32_t kDeviceRequestSize = 300;  // DEVICE_COUNT, DEVICE_INFO
constexpr uint32_t kDeviceCountOffset = 4;    // DEVICE_COUNT out
constexpr uint32_t kSubsystemIdOffset = 20;   // DEVICE_INFO out
constexpr uint32_t kSubsystemVendorIdOffset = 24;

constexpr uint32_t kRegisterRequestSize = 20;  // five words: index, offset, value, 0, 0
constexpr uint32_t kRegisterOffsetField = 4;
constexpr uint32_t kRegisterValueField = 8;

constexpr uint32_t kI2cRequestSize = 48;
constexpr uint32_t kI2cDeviceField = 4;          // I2C_DEVICE: bus address, low 8 bits
constexpr uint32_t kI2cValueField = 8;           // I2C_VALUE
constexpr uint32_t kI2cFlagField = 12;           // I2C_FLAG
constexpr uint32_t kI2cMemoryAddressField = 16;  // I2C_READ: one byte
// I2C_READ: the destination buffer's address, a 32-bit word: the driver
// serves 32-bit callers, so the buffer must lie below 4 GiB (see low_buffer.h).
constexpr uint32_t kI2cDestinationField = 24;
constexpr uint32_t kI2cByteCountField = 36;
constexpr uint32_t kI2cReadOkField = 44;  // I2C_READ out: 1 when read

// SAA7134 registers, by byte offset.
constexpr uint32_t GPIO_MODE = 0x1B0;    // bit n set: pin n is an output; bit 31 rising edge latches
constexpr uint32_t GPIO_STATUS = 0x1B4;  // pin levels, as last latched
constexpr uint32_t kGpioLatchBit = 0x80000000u;

// The card's serial memory on the bus, and where the maker's identification lies.
constexpr uint8_t kSerialMemoryBusAddress = 0xA0;
constexpr uint8_t kIdentificationAddress = 0xF0;
constexpr uint32_t kIdentificationSize = 8;
