#include "host/remote/press_timing.h"

#include <algorithm>

uint32_t LongPressMsOfStored(std::optional<int32_t> stored) {
  if (!stored) return PressTiming::kDefaultLongPressMs;
  const int64_t ms = *stored;
  return static_cast<uint32_t>(std::clamp<int64_t>(ms, kMinLongPressMs, kMaxLongPressMs));
}

void PressTiming::Press(uint32_t code, bool phased, uint64_t nowMs, const ButtonTraits& traits,
                        std::vector<PressOutcome>& out) {
  Hold hold;
  hold.Code = code;
  hold.Traits = traits;
  hold.Phased = phased;
  hold.DownMs = nowMs;
  hold.LastSeenMs = nowMs;
  hold.NextStepMs = nowMs + kFirstStepMs;
  if (!traits.HasHeldList) {
    hold.Decided = true;
    out.push_back({code, PressAction::Short});
  }
  held_ = hold;
}

void PressTiming::EndHold(std::vector<PressOutcome>& out) {
  if (!held_->Decided) out.push_back({held_->Code, PressAction::Short});
  held_.reset();
}

void PressTiming::Tick(uint64_t nowMs, std::vector<PressOutcome>& out) {
  if (!held_) return;
  Hold& hold = *held_;
  // Without phases the release is the copies stopping; what came due before
  // it still counts, from what was known then.
  const bool inferredUp = !hold.Phased && nowMs - hold.LastSeenMs > kInferredGapMs;
  const uint64_t until = inferredUp ? hold.LastSeenMs + kInferredGapMs : nowMs;
  if (!hold.Decided && until >= hold.DownMs + longPressMs_) {
    // A button without phases that sent no copy by now was a short press.
    hold.Decided = true;
    out.push_back({hold.Code, LongAtThreshold(hold) ? PressAction::Long : PressAction::Short});
  }
  if (Steps(hold) && until >= hold.NextStepMs) {
    out.push_back({hold.Code, PressAction::Step});
    // Steps missed by a late tick are dropped: the pace never quickens.
    hold.NextStepMs = until - (until - hold.NextStepMs) % kStepMs + kStepMs;
  }
  if (hold.Traits.WayBack && !hold.WayBackDone && Held(hold) && until >= hold.DownMs + kWayBackMs) {
    hold.WayBackDone = true;
    out.push_back({hold.Code, PressAction::WayBack});
  }
  if (inferredUp) EndHold(out);
}

std::optional<uint64_t> PressTiming::NextDueMs() const {
  if (!held_) return std::nullopt;
  const Hold& hold = *held_;
  uint64_t due = UINT64_MAX;
  if (!hold.Phased) due = hold.LastSeenMs + kInferredGapMs + 1;
  if (!hold.Decided) due = std::min(due, hold.DownMs + longPressMs_);
  // Steps and the way back wait for the button to be known held: the event
  // that tells it brings a new due time.
  if (Steps(hold)) due = std::min(due, hold.NextStepMs);
  if (Held(hold) && hold.Traits.WayBack && !hold.WayBackDone) due = std::min(due, hold.DownMs + kWayBackMs);
  return due == UINT64_MAX ? std::nullopt : std::optional<uint64_t>(due);
}
