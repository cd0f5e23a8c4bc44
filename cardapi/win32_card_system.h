#pragma once
// The machine the shipped library runs on: COM's device enumerator, the
// capture driver's device paths, and the multimedia timer.
#include "cardapi/card_list.h"

class Win32CardSystem : public CardSystem {
 public:
  std::vector<CardRecord> EnumerateCaptureDevices() override;
  std::unique_ptr<CardDeviceControl> OpenDevicePath(const char* path) override;
  uint32_t NowMs() override;
};
