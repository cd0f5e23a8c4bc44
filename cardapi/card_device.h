#pragma once
// One opened card: the driver's device selection, the chip's registers and
// the bus to its serial memory, all through device-control requests.
#include <cstdint>
#include <memory>

#include "cardapi/card_device_control.h"

class CardDevice {
 public:
  // control is null when the device path could not be opened: then the driver
  // reports no devices and nothing can be selected.
  explicit CardDevice(std::unique_ptr<CardDeviceControl> control);

  // Asks the driver how many devices it serves.
  void QueryDriverDeviceCount();
  // Selects device number for every later request and fetches its
  // identifier words. False when the driver serves no such device.
  bool SelectDevice(int32_t number);

  // Register and bus operations; all skipped while no device is selected.
  // A failed read reads as 0.
  uint32_t ReadRegister(uint32_t offset);
  void WriteRegister(uint32_t offset, uint32_t value);
  // Takes the bits inside mask from value and keeps the others.
  void ModifyRegister(uint32_t offset, uint32_t value, uint32_t mask);
  uint8_t ReadRegisterByte(uint32_t address);
  void WriteRegisterByte(uint32_t address, uint8_t value);

  void SetI2cFlag(uint32_t flag);
  void SetI2cValue(uint32_t value);
  void SetI2cDevice(uint8_t busAddress);
  // Reads count bytes from memoryAddress of the current bus device into
  // destination; bytes the driver does not write keep their value.
  void ReadI2c(uint8_t memoryAddress, uint8_t* destination, uint32_t count);

  int32_t Index() const { return index_; }
  int32_t DriverDeviceCount() const { return driverDeviceCount_; }
  uint32_t SubsystemId() const { return subsystemId_; }
  uint32_t SubsystemVendorId() const { return subsystemVendorId_; }

 private:
  bool Send(uint32_t code, void* buffer, uint32_t size);
  void SendI2cWord(uint32_t code, uint32_t field, uint32_t value);

  std::unique_ptr<CardDeviceControl> control_;
  int32_t index_ = -1;
  int32_t driverDeviceCount_ = 0;
  uint32_t subsystemId_ = 0;
  uint32_t subsystemVendorId_ = 0;
};
