#include "cardapi/win32_card_device.h"

bool Win32CardDeviceControl::Request(uint32_t code, void* buffer, uint32_t size) {
  // The handle is overlapped, so a request the driver finishes later comes
  // back as ERROR_IO_PENDING while the driver still owns the buffer. Each
  // request therefore carries its own OVERLAPPED and is waited for; without
  // one, the buffer would be read before the driver has filled it.
  OVERLAPPED overlapped = {};
  overlapped.hEvent = event_.get();
  DWORD returned = 0;
  if (DeviceIoControl(handle_.get(), code, buffer, size, buffer, size, &returned, &overlapped)) return true;
  if (GetLastError() != ERROR_IO_PENDING) return false;
  return GetOverlappedResult(handle_.get(), &overlapped, &returned, TRUE) != FALSE;
}

std::unique_ptr<CardDeviceControl> MakeCardDeviceControl(KernelHandle handle) {
  if (!handle) return nullptr;
  KernelHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!event) return nullptr;
  return std::make_unique<Win32CardDeviceControl>(std::move(handle), std::move(event));
}

std::unique_ptr<CardDeviceControl> OpenCardDevicePath(const char* path) {
  return MakeCardDeviceControl(KernelHandle(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                        OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr)));
}
