#pragma once
// What the low-level keyboard hook saw, for the raw input of the same keys.
//
// Windows calls a low-level keyboard hook for every key event before the
// event goes on to the input queues, and only then delivers its raw input.
// The hook knows whether a program injected the event (LLKHF_INJECTED) but
// not its device; raw input names the device but does not say whether it
// was injected. Both run on the plug-in's thread, in that order, so each
// raw key event takes the oldest matching record the hook left.
#include <cstddef>
#include <cstdint>
#include <deque>

class InjectedKeyLog {
 public:
  // Records that do not find their raw input (a key that went to no window
  // of ours) are dropped after this long, or when there are too many.
  static constexpr uint64_t kMaxAgeMs = 2000;
  static constexpr size_t kMaxRecords = 256;

  void Record(uint16_t virtualKey, bool keyUp, bool injected, uint64_t nowMs);
  // True when the hook saw this key event as injected. Takes its record,
  // and the older ones it passed over, which no raw input will claim now.
  bool TakeInjected(uint16_t virtualKey, bool keyUp, uint64_t nowMs);
  size_t Size() const { return records_.size(); }

 private:
  struct KeyRecord {
    uint16_t VirtualKey;
    bool KeyUp;
    bool Injected;
    uint64_t TimeMs;
  };
  void DropOld(uint64_t nowMs);
  std::deque<KeyRecord> records_;
};
