/*
 * Binds the CardSystem interface to Windows: enumeration goes to the COM device enumerator,
 * opening goes to the device-path opener, and time comes from timeGetTime.
 */
#include "cardapi/win32_card_system.h"

#include <windows.h>
#include <mmsystem.h>

#include "cardapi/win32_card_device.h"
#include "cardapi/win32_card_enumeration.h"

std::vector<CardRecord> Win32CardSystem::EnumerateCaptureDevices() { return EnumerateVideoCaptureDevices(); }

std::unique_ptr<CardDeviceControl> Win32CardSystem::OpenDevicePath(const char* path) {
  return OpenCardDevicePath(path);
}

uint32_t Win32CardSystem::NowMs() { return timeGetTime(); }
