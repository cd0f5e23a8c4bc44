#include "plugins/hidremote/held_button.h"

#include <algorithm>

void HeldButton::End(HoldPhase phase) {
  if (held_.Active && !held_.Quiet && emit_) emit_(held_.Button, phase);
}

void HeldButton::Down(ButtonSource source, int32_t button, RepeatSource repeats, uint64_t nowMs) {
  const bool sameHold =
      held_.Active && held_.Button == button && (held_.Source == source || held_.EchoedSource == source);
  if (sameHold) {
    if (!held_.Quiet && nowMs - held_.SinceMs >= kHoldTimings.CapMs) {
      End(HoldPhase::kUp);
      held_.Quiet = true;
      return;
    }
    // Only a key's own repeat comes here as a repeat; a report source says
    // nothing new by repeating its state.
    if (held_.Quiet || held_.Source != source || held_.Repeats != RepeatSource::kKeyRepeats) return;
    if (nowMs < held_.NextRepeatMs) return;
    held_.NextRepeatMs = nowMs + kHoldTimings.RepeatEveryMs;
    if (emit_) emit_(button, HoldPhase::kRepeat);
    return;
  }
  const bool echo = lastPress_.Any && lastPress_.Button == button && lastPress_.Source.Device == source.Device &&
                    lastPress_.Source != source && nowMs - lastPress_.AtMs < kHoldTimings.EchoMs;
  if (echo && held_.Active && held_.Button == button) {
    held_.EchoedSource = held_.Source;
    held_.Source = source;
    held_.Repeats = repeats;
    return;
  }
  End(HoldPhase::kUp);
  held_ = Hold{};
  held_.Active = true;
  // An echo of a press that was let go already: the rest of it is quiet.
  held_.Quiet = echo;
  held_.Source = source;
  held_.Button = button;
  held_.Repeats = repeats;
  held_.SinceMs = nowMs;
  held_.NextRepeatMs = nowMs + kHoldTimings.FirstRepeatMs;
  if (echo) return;
  lastPress_ = {true, source, button, nowMs};
  if (emit_) emit_(button, HoldPhase::kFirst);
}

void HeldButton::Up(ButtonSource source, int32_t button) {
  if (!held_.Active || held_.Button != button || held_.Source != source) return;
  End(HoldPhase::kUp);
  held_ = Hold{};
}

void HeldButton::DeviceGone(uint64_t device) {
  if (!held_.Active || held_.Source.Device != device) return;
  End(HoldPhase::kUp);
  held_ = Hold{};
}

void HeldButton::Tick(uint64_t nowMs) {
  if (!held_.Active || held_.Quiet) return;
  if (nowMs - held_.SinceMs >= kHoldTimings.CapMs) {
    End(HoldPhase::kUp);
    held_.Quiet = true;  // until the button comes up
    return;
  }
  if (held_.Repeats != RepeatSource::kTimer || nowMs < held_.NextRepeatMs) return;
  // One repeat however late the timer is: a busy thread must not make a
  // burst of them.
  held_.NextRepeatMs = nowMs + kHoldTimings.RepeatEveryMs;
  if (emit_) emit_(held_.Button, HoldPhase::kRepeat);
}

std::optional<uint64_t> HeldButton::NextTickMs() const {
  if (!held_.Active || held_.Quiet) return std::nullopt;
  const uint64_t cap = held_.SinceMs + kHoldTimings.CapMs;
  if (held_.Repeats != RepeatSource::kTimer) return cap;
  return std::min(cap, held_.NextRepeatMs);
}
