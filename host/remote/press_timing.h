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
// back button for kWayBackMs brings the way back, once. Without phases a
// button without a held list acts at every copy, as it always did: a copy
// cannot be told from a quick second press.
//
// Platform-free: the caller feeds events and the clock, and calls Tick when
// NextDueMs has come.
#include <cstdint>
#include <optional>
#include <vector>

#include "plugin_api/kestrum_plugin.h"

// The threshold's key in [Others] of "Preferences.ini", and what a stored
// value means: the default without one, and within the bounds a person can
// still tell apart from a tap and wait for.
inline constexpr char kLongPressMsKey[] = "LongPressMs";
inline constexpr uint32_t kMinLongPressMs = 200;
inline constexpr uint32_t kMaxLongPressMs = 2000;
uint32_t LongPressMsOfStored(std::optional<int32_t> stored);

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
      if (held_ && held_->Code == code) EndHold(out);
      return out;
    }
    const bool continues =
        held_ && held_->Code == code &&
        (phase == kPressRepeat || (phase == kPressUnphased && nowMs - held_->LastSeenMs <= kInferredGapMs));
    if (continues) {
      held_->LastSeenMs = nowMs;
      held_->RepeatSeen = true;
      // Without phases a copy may as well be a new press: it acts as it
      // always did, unless the button waits to tell a long press, or the
      // hold has brought the way back (a show/hide copy would hide it).
      if (phase == kPressUnphased && !held_->Traits.HasHeldList && !held_->WayBackDone)
        out.push_back({code, PressAction::Short});
      return out;
    }
    if (held_) EndHold(out);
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
  void EndHold(std::vector<PressOutcome>& out);
  void Tick(uint64_t nowMs, std::vector<PressOutcome>& out);
  // A button is known held once a repeat (or a copy) has come: every
  // receiver repeats a held button, and a release that comes late (a busy
  // poll) must not make a tap a hold. Only the long press of a button with
  // phases goes by its release alone, as a remote that repeats late (after
  // half a second) would otherwise never make one.
  static bool Held(const Hold& hold) { return hold.RepeatSeen; }
  static bool LongAtThreshold(const Hold& hold) { return hold.Phased || hold.RepeatSeen; }
  // Paced steps come only with phases: without, every copy acts itself.
  // None after the way back: show/hide replayed to a program repeats, and
  // a step of it would hide the menu the hold has just brought.
  static bool Steps(const Hold& hold) {
    return hold.Phased && Held(hold) && hold.Traits.Repeats && !hold.Traits.HasHeldList && !hold.WayBackDone;
  }

  uint32_t longPressMs_ = kDefaultLongPressMs;
  std::optional<Hold> held_;
};
