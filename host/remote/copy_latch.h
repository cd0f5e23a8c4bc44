#pragma once
// Which copy of a "DU_Message" broadcast is the press. A plug-in posts the
// message to HWND_BROADCAST, so each top-level window of the program gets a
// copy, posted one window after another in the order of the windows on
// the desktop; one copy of each broadcast must act, and only one.
//
// The copies of one window stand for the presses: the first window ever
// seen, until a copy shows that another window's copy of the same broadcast
// came before the latched one's. The latch then moves to that window, so
// that later presses act on the first copy instead of waiting while the
// system posts the rest (with a dozen windows of the program and others
// before them, that wait was the larger part of the host's delay). Copies
// of one broadcast are those with the same code, phase and time that come
// in a row for different windows; the copies that trail the press that
// acted last look the same, and move nothing. A latched window that has
// gone latches anew on the next copy; on one that trails the last press
// without acting. Platform-free.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

struct PressCopy {
  uintptr_t Window = 0;
  uint64_t Code = 0;  // wParam
  int64_t Phase = 0;  // lParam
  uint32_t Time = 0;  // the message's time, in ms
};

class CopyLatch {
 public:
  // windowExists(window): whether the window is still there.
  explicit CopyLatch(std::function<bool(uintptr_t window)> windowExists) : windowExists_(std::move(windowExists)) {}

  // Whether copy is the one to act on.
  bool Accept(const PressCopy& copy);

 private:
  std::function<bool(uintptr_t)> windowExists_;
  bool latched_ = false;
  uintptr_t window_ = 0;
  // The first of the copies for other windows that came in a row, alike,
  // since the latched window's last copy.
  std::optional<PressCopy> runStart_;
  std::optional<PressCopy> lastActed_;
};
