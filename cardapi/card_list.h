#pragma once
// The video capture devices found at one enumeration, and the one card that
// may be open among them.
#include <cstdint>
#include <memory>
#include <vector>

#include "cardapi/card_device.h"

constexpr size_t kCardTextSize = 260;

// One video capture device. Texts are NUL-terminated, in the ANSI code page.
struct CardRecord {
  int32_t VampDevice = -1;  // the card's number among the driver's devices
  char FriendlyName[kCardTextSize] = {};
  char DevicePath[kCardTextSize] = {};
  bool Is7134 = false;  // "VampType" is exactly "7134"
};

// Where the devices come from and how a device path is opened.
class CardSystem : public MillisecondClock {
 public:
  virtual std::vector<CardRecord> EnumerateCaptureDevices() = 0;
  // Null when the path cannot be opened.
  virtual std::unique_ptr<CardDeviceControl> OpenDevicePath(const char* path) = 0;
};

constexpr uint8_t kNoButton = 255;
// How long a model that holds keeps reporting a released button.
constexpr uint32_t kButtonHoldMs = 110;

class CardList {
 public:
  explicit CardList(std::vector<CardRecord> records) : records_(std::move(records)) {}

  uint32_t Count() const { return static_cast<uint32_t>(records_.size()); }
  // The record's name, or an empty text outside the list.
  const char* Name(int32_t index) const;
  // Closes the open card first, then opens and identifies the device at
  // index. True when it is a supported card; it is then the open one.
  bool OpenCard(int32_t index, CardSystem& system);
  void CloseCard();
  // The button held now (0 to 31), or kNoButton; kNoButton when no card is open.
  uint8_t ReadRemote(MillisecondClock& clock);
  bool Opened() const { return opened_; }

 private:
  bool IdentifyCard();

  std::vector<CardRecord> records_;
  bool opened_ = false;
  bool noHold_ = false;
  uint32_t heldTime_ = 0;
  uint8_t heldCode_ = kNoButton;
  std::unique_ptr<CardDevice> device_;
};
