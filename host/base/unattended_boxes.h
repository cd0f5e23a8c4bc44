#pragma once
// Boxes nobody may be there to answer. A box that a remote press brings up
// (a program that cannot be started, a broken key list) is shown to someone
// on the sofa, or to nobody at all: it closes by itself, with its default
// answer, once it has been open for a while. A box shown to someone working
// at the PC (in the settings window) waits for them.
#include <windows.h>

#include <cstdint>

// How long a box from a remote press stays open: 30 seconds. The tests
// shorten it with the environment variable KESTRUM_TEST_BOX_TIMEOUT_MS
// (decimal milliseconds, 1 to 30000; anything else keeps the 30 seconds), so
// they need not wait; it can only make the time shorter.
uint32_t UnattendedBoxTimeoutMs();
// The same rule, on the variable's text (null when it is not set).
uint32_t UnattendedBoxTimeoutFrom(const char* text);

// While it lives, a remote press is being handled: the boxes shown meanwhile
// are unattended ones.
class RemotePress {
 public:
  RemotePress() { ++depth_; }
  ~RemotePress() { --depth_; }
  RemotePress(const RemotePress&) = delete;
  RemotePress& operator=(const RemotePress&) = delete;

  static bool Running() { return depth_ > 0; }

 private:
  friend class UnattendedBox;
  static int depth_;
};

// Put beside the call that shows a message box. When a remote press is being
// handled, the box that opens next closes by itself with its default answer
// after UnattendedBoxTimeoutMs; otherwise this does nothing. While the box is
// open, no remote press is being handled: a box that something else opens on
// top of it is not an unattended one.
class UnattendedBox {
 public:
  UnattendedBox();
  ~UnattendedBox();
  UnattendedBox(const UnattendedBox&) = delete;
  UnattendedBox& operator=(const UnattendedBox&) = delete;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD);

  int pausedPresses_ = 0;
  UINT_PTR timer_ = 0;
  HWND box_ = nullptr;
  HWND defaultButton_ = nullptr;  // where the focus was when the box opened
  static UnattendedBox* armed_;
};
