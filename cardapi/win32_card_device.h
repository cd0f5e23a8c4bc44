#pragma once
// Device-control requests to the capture driver on Windows.
#include <windows.h>

#include <memory>

#include "cardapi/card_device_control.h"
#include "win32/handles.h"

class Win32CardDeviceControl final : public CardDeviceControl {
 public:
  // handle must have been opened for overlapped I/O.
  Win32CardDeviceControl(KernelHandle handle, KernelHandle event)
      : handle_(std::move(handle)), event_(std::move(event)) {}
  bool Request(uint32_t code, void* buffer, uint32_t size) override;

 private:
  KernelHandle handle_;
  KernelHandle event_;  // manual-reset; the I/O manager resets it per request
};

// Opens the driver's device path for overlapped requests; null when it
// cannot be opened. An overlapped handle for a driver that completes
// requests later: each request waits for its own completion.
std::unique_ptr<CardDeviceControl> OpenCardDevicePath(const char* path);
// The same for a handle the caller opened with FILE_FLAG_OVERLAPPED.
std::unique_ptr<CardDeviceControl> MakeCardDeviceControl(KernelHandle handle);
