#pragma once
// A Vexlo card as its capture driver shows it to the library: the driver's
// device count and device information, an SAA7134 register file with the
// general-purpose pins and their latch, and the serial memory on the bus.
// Tests set the pins and the identification and read back every request.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cardapi/card_device_control.h"
#include "cardapi/card_list.h"

struct SimulatedRequest {
  uint32_t Code;
  std::vector<uint8_t> Buffer;  // as the library sent it
  uint32_t Word(uint32_t offset) const;
};

class SimulatedCard {
 public:
  SimulatedCard();

  // A device control for the library; the card counts how many are alive.
  std::unique_ptr<CardDeviceControl> Connect();

  // The card's identification: signature and model code, bytes 0xF0 to 0xF6.
  void SetIdentification(const std::string& sevenChars);
  void SetDeviceIds(uint32_t subsystemId, uint32_t subsystemVendorId);
  // The levels on pins 0 to 31; pins 8 to 15 are byte 1.
  void SetPins(uint32_t levels) { pins_ = levels; }

  uint32_t Register(uint32_t offset) const;
  void SetRegister(uint32_t offset, uint32_t value) { registers_[offset] = value; }

  int32_t DriverDeviceCount = 1;
  int32_t CardNumber = 0;           // the number DEVICE_INFO answers for
  std::set<uint32_t> FailingCodes;  // requests that report failure
  std::vector<SimulatedRequest> Requests;
  int OpenConnections = 0;
  uint8_t SerialMemory[256] = {};

  bool Handle(uint32_t code, uint8_t* buffer, uint32_t size);

 private:
  void WriteRegister(uint32_t offset, uint32_t value);

  std::map<uint32_t, uint32_t> registers_;
  uint32_t pins_ = 0;
  uint32_t drivenPins_ = 0;  // the levels last written for output pins
  uint32_t subsystemId_ = 0;
  uint32_t subsystemVendorId_ = 0;
  uint8_t busDevice_ = 0;
};

class SimulatedClock : public MillisecondClock {
 public:
  uint32_t NowMs() override { return Now; }
  uint32_t Now = 1000;
};

// Devices for the library: the given records; the card answers at its path.
class SimulatedCardSystem : public CardSystem {
 public:
  explicit SimulatedCardSystem(SimulatedCard& card) : card_(card) {}

  std::vector<CardRecord> EnumerateCaptureDevices() override;
  std::unique_ptr<CardDeviceControl> OpenDevicePath(const char* path) override;
  uint32_t NowMs() override { return Clock.NowMs(); }

  std::vector<CardRecord> Devices;
  std::string CardPath = "\\\\?\\pci#ven_1131&dev_7134#card";
  int Enumerations = 0;
  std::vector<std::string> OpenedPaths;
  SimulatedClock Clock;

 private:
  SimulatedCard& card_;
};

CardRecord MakeRecord(const std::string& name, const std::string& path, int32_t vampDevice, bool is7134);
