#pragma once
// What a button does over time: a short press, a long press, the steady
// steps of a held button, and the way back of a held show/hide button.
//
// The events come from "DU_Message": with a phase from a plug-in that gives
// them (press, repeat, release), or without (lParam 0), when the same code
// arriving again soon after counts as the button still held and its
// release is inferred once the copies stop.
//
// A button with a held key list waits: released before the threshold it is
// a short press, still held then a long one (once). Any other button acts
// at once; one that repeats (the menu's Up and Down, a replayed button)
// then steps while it is held, first after kFirstStepMs and then every
// kStepMs, never faster however fast the receiver repeats. Holding a way
// back button for kWayBackMs brings the way back, once.
//
// Platform-free: the caller feeds events and the clock, and calls Tick when
// NextDueMs has come.
#include <cstdint>
#include <optional>
#include <vector>

#include "plugin_api/kestrum_plugin.h"

// What the caller knows of a button when it goes down, for the situation
// then (the program in front, the menu shown or not).
struct ButtonTraits {
  bool HasHeldList = false;  // a long press has keys of its own here
  bool Repeats = false;      // steps while held
  bool WayBack = false;      // holding it brings the way back
};

enum class PressAction { Short, Long, Step, WayBack };

struct PressOutcome {
  uint32_t Code = 0;
  PressAction Action = PressAction::Short;
  bool operator==(const PressOutcome& other) const { return Code == other.Code && Action == other.Action; }
};

class PressTiming {
 public:
  static constexpr uint32_t kDefaultLongPressMs = 400;
  static constexpr uint32_t kFirstStepMs = 500;
  static constexpr uint32_t kStepMs = 150;
  static constexpr uint32_t kWayBackMs = 2000;
  // Without phases: a copy of the same code within this much is the button
  // still held. A receiver that repeats more slowly shows no holds.
  static constexpr uint32_t kInferredGapMs = 600;

  void SetLongPressMs(uint32_t ms) { longPressMs_ = ms; }
  uint32_t LongPressMs() const { return longPressMs_; }

  // One "DU_Message" (phase: its lParam). traits(code) is asked only for a
  // new press.
  template <typename Traits>
  std::vector<PressOutcome> Event(uint32_t code, int32_t phase, uint64_t nowMs, Traits&& traits) {
    // Anything but a phase is a plug-in's lParam from before phases.
    if (phase != kPressDown && phase != kPressRepeat && phase != kPressUp) phase = kPressUnphased;
    std::vector<PressOutcome> out;
    Tick(nowMs, out);
    if (phase == kPressUp) {
      if (held_ && held_->Code == code) Release(out);
      return out;
    }
    const bool continues = held_ && held_->Code == code &&
                           (phase == kPressRepeat || (phase == kPressUnphased && nowMs - held_->LastSeenMs <= kInferredGapMs));
    if (continues) {
      held_->LastSeenMs = nowMs;
      held_->RepeatSeen = true;
      return out;
    }
    if (held_) Release(out);
    Press(code, phase != kPressUnphased, nowMs, traits(code), out);
    return out;
  }

  // Whatever has come due by nowMs.
  std::vector<PressOutcome> Tick(uint64_t nowMs) {
    std::vector<PressOutcome> out;
    Tick(nowMs, out);
    return out;
  }

  // When Tick has something to do; nothing while no button is down.
  std::optional<uint64_t> NextDueMs() const;
  bool ButtonDown() const { return held_.has_value(); }

 private:
  struct Hold {
    uint32_t Code = 0;
    ButtonTraits Traits;
    bool Phased = false;      // its release will be reported
    bool RepeatSeen = false;  // a repeat (or a copy) came: the button is held
    bool Decided = false;     // a held list's short or long press went out
    bool WayBackDone = false;
    uint64_t DownMs = 0;
    uint64_t LastSeenMs = 0;
    uint64_t NextStepMs = 0;
  };

  void Press(uint32_t code, bool phased, uint64_t nowMs, const ButtonTraits& traits, std::vector<PressOutcome>& out);
  void Release(std::vector<PressOutcome>& out);
  void Tick(uint64_t nowMs, std::vector<PressOutcome>& out);
  // Held as far as the events tell: a phased button until its release, a
  // button without phases once a copy has come.
  bool Held(const Hold& hold) const { return hold.Phased || hold.RepeatSeen; }

  uint32_t longPressMs_ = kDefaultLongPressMs;
  std::optional<Hold> held_;
};
