#include "cardapi/card_list.h"

#include "cardapi/card_models.h"
#include "cardapi/card_requests.h"

const char* CardList::Name(int32_t index) const {
  if (static_cast<uint32_t>(index) >= Count()) return "";
  return records_[static_cast<uint32_t>(index)].FriendlyName;
}

void CardList::CloseCard() {
  opened_ = false;
  noHold_ = false;
  heldTime_ = 0;
  heldCode_ = kNoButton;
  device_.reset();
}

bool CardList::OpenCard(int32_t index, CardSystem& system) {
  CloseCard();
  // Compared unsigned, so a negative index is out of range too.
  if (static_cast<uint32_t>(index) >= Count()) return false;
  const CardRecord& record = records_[static_cast<uint32_t>(index)];
  if (record.DevicePath[0] == '\0' || record.VampDevice == -1 || !record.Is7134) return false;

  device_ = std::make_unique<CardDevice>(system.OpenDevicePath(record.DevicePath));
  device_->QueryDriverDeviceCount();
  if (!device_->SelectDevice(record.VampDevice) || !IdentifyCard()) {
    CloseCard();
    return false;
  }
  opened_ = true;
  return true;
}

bool CardList::IdentifyCard() {
  CardDevice& device = *device_;
  device.SetI2cFlag(0);
  device.SetI2cValue(0);
  device.SetI2cDevice(kSerialMemoryBusAddress);
  uint8_t identification[kIdentificationSize] = {};
  device.ReadI2c(kIdentificationAddress, identification, sizeof(identification));

  const auto model = RecognizeCardModel(identification, device.SubsystemId(), device.SubsystemVendorId());
  if (!model) return false;
  noHold_ = !CardModelInfoFor(*model).Holds;

  // Quiet the chip's other units, make pin 15 an output and the remote's
  // pins inputs; bits 24 and 28 to 31 of the direction are left alone.
  device.WriteRegister(0x190, 0);
  device.WriteRegister(0x194, 0);
  device.WriteRegisterByte(0x198, 0);
  device.WriteRegister(0x1A0, 0);
  device.WriteRegister(0x1A4, 0);
  device.WriteRegisterByte(0x1C0, 0);
  device.ModifyRegister(GPIO_MODE, 0x8000, 0x0EFFFFFF);
  return true;
}

uint8_t CardList::ReadRemote(MillisecondClock& clock) {
  if (!opened_ || device_ == nullptr) return kNoButton;
  CardDevice& device = *device_;
  device.ModifyRegister(GPIO_MODE, 0x8000, 0xFF00);                // pins 8-14 in, 15 out
  device.ModifyRegister(GPIO_STATUS, 0, 0x8000);                   // drive pin 15 low
  device.ModifyRegister(GPIO_MODE, 0, kGpioLatchBit);              // a rising edge of bit 31
  device.ModifyRegister(GPIO_MODE, kGpioLatchBit, kGpioLatchBit);  // latches the pins
  const uint8_t pins = device.ReadRegisterByte(GPIO_STATUS + 1);   // pins 8 to 15

  // Pin 14 high: no button. Pins 8 to 12 carry the code.
  const uint8_t code = (pins & 0x40) != 0 ? kNoButton : static_cast<uint8_t>(pins & 0x1F);
  const uint32_t now = clock.NowMs();
  if (noHold_) return code;
  if (code != kNoButton) {
    heldTime_ = now;
    heldCode_ = code;
    return code;
  }
  // Unsigned difference: the timer's wrap-around is harmless.
  return now - heldTime_ < kButtonHoldMs ? heldCode_ : kNoButton;
}
