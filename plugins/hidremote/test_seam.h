#pragma once
// What Wine cannot give the plug-in, replaced in the build for the tests
// (HidRemoteTestSeam.dll, KESTRUM_HIDREMOTE_TEST_SEAM defined) and in that
// build only:
//   - Windows delivers a key that a program sent with SendInput as raw input
//     with no device, so it is never a press. Wine delivers it from its one
//     keyboard device, and every key a test can send is sent that way: the
//     test marks the keys that stand for typed ones with kTyped in their
//     extra information, and every other key counts as injected, as
//     Kestrum's own replay does.
//   - Wine's keyboard has a name with no vendor or product id: the test
//     names it in the environment variable kKeyboardNameVariable, and the
//     plug-in decides from that name, as from a real one, whether the
//     device is a remote (the built-in receivers and Devices.ini).
//   - Wine has one keyboard: a key marked kTypedOnSecondKeyboard comes
//     from a second one, named in kSecondKeyboardNameVariable.
//   - Wine has no consumer-control or Media Center device: the test hands
//     the plug-in the bytes of a WM_INPUT and the usage page of the device
//     that sent them through the export kTestInputExport.
// The shipped plug-in has none of this.
#include <cstdint>

#include "plugin_api/kestrum_plugin.h"

namespace test_seam {
inline constexpr uint32_t kTyped = 0x4B524D54;
inline constexpr uint32_t kTypedOnSecondKeyboard = 0x4B4B4244;
inline constexpr char kKeyboardNameVariable[] = "KESTRUM_TEST_HID_KEYBOARD_NAME";
inline constexpr char kSecondKeyboardNameVariable[] = "KESTRUM_TEST_HID_SECOND_KEYBOARD_NAME";
// The second keyboard's device handle: one no system hands out.
inline constexpr uintptr_t kSecondKeyboard = 0x5EC0DE;
inline constexpr char kTestInputExport[] = "HidRemoteTestInput";
// (bytes as GetRawInputData copies them, their size, the device's usage page)
using TestInputFn = void(KESTRUM_CALL*)(const uint8_t* bytes, uint32_t size, uint16_t page);

#if defined(KESTRUM_HIDREMOTE_TEST_SEAM)
inline constexpr bool kActive = true;
#else
inline constexpr bool kActive = false;
#endif

// Whether a key that came with a device was injected all the same.
inline bool InjectedFromDevice(uint32_t extraInformation) {
  return kActive && extraInformation != kTyped && extraInformation != kTypedOnSecondKeyboard;
}
// The device a key came from.
inline uintptr_t KeyDevice(uintptr_t device, uint32_t extraInformation) {
  return kActive && device != 0 && extraInformation == kTypedOnSecondKeyboard ? kSecondKeyboard : device;
}
}  // namespace test_seam
