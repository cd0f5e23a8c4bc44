#pragma once
// How long LircLink waits before it tries the server again: the server is
// often not up yet right after log-on, or is restarting, so the first retry
// comes soon; a server that stays away is asked less and less often.
#include <cstdint>

class ReconnectBackoff {
 public:
  static constexpr uint32_t kFirstDelayMs = 1000;
  static constexpr uint32_t kLongestDelayMs = 30000;

  // The wait before the next attempt; each call doubles the next one, up to
  // the longest.
  uint32_t NextDelayMs() {
    const uint32_t delay = next_;
    next_ = next_ >= kLongestDelayMs / 2 ? kLongestDelayMs : next_ * 2;
    return delay;
  }
  // A connection was made: after losing it, start again from the first.
  void Reset() { next_ = kFirstDelayMs; }

 private:
  uint32_t next_ = kFirstDelayMs;
};
