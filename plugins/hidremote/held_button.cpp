#include "plugins/hidremote/held_button.h"

bool HeldButtonFilter::Event(uint64_t source, int32_t button, uint64_t nowMs) {
  if (held_.Active && held_.Source == source && held_.Button == button)
    return nowMs - held_.SinceMs >= kRepeatDelayMs;
  const bool echo = lastPress_.Active && lastPress_.Button == button && lastPress_.Source != source &&
                    nowMs - lastPress_.SinceMs < kEchoMs;
  held_ = {true, source, button, echo ? lastPress_.SinceMs : nowMs};
  if (echo) return false;
  lastPress_ = held_;
  return true;
}

void HeldButtonFilter::Release(uint64_t source, int32_t button) {
  if (held_.Active && held_.Source == source && held_.Button == button) held_.Active = false;
}

void HeldButtonFilter::ReleaseSource(uint64_t source) {
  if (held_.Active && held_.Source == source) held_.Active = false;
}
