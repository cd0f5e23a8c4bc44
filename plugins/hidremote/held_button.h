#pragma once
// A held button, as the WinLIRC plug-in treats one: a press for its first
// event, none for about half a second while the remote repeats, then one
// for each repeat. A release ends the hold.
//
// Windows may report one button twice, through two sources: a
// keyboard-type remote's media key arrives as a consumer-control report
// and, from the same device, as a key. The second report of a button that
// another source pressed a moment ago is an echo, not a new press.
#include <cstdint>

class HeldButtonFilter {
 public:
  static constexpr uint64_t kRepeatDelayMs = 500;
  static constexpr uint64_t kEchoMs = 150;

  // An event of button from source (a first report or a repeat): true when
  // it is to be posted.
  bool Event(uint64_t source, int32_t button, uint64_t nowMs);
  // The button is up again on source.
  void Release(uint64_t source, int32_t button);
  // Everything source held is up (the device went away).
  void ReleaseSource(uint64_t source);
  bool Holding() const { return held_.Active; }

 private:
  struct Hold {
    bool Active = false;
    uint64_t Source = 0;
    int32_t Button = -1;
    uint64_t SinceMs = 0;
  };
  Hold held_;
  Hold lastPress_;  // Active: a press was posted at all
};
