#pragma once
// Phases from a tuner card's readings: the card reports the code of the
// button that is down at each poll, so the same code at successive polls is
// a held button, and a poll that reports nothing is its release. A poll that
// reports another code is that button's press, which ends the hold by
// itself; no release goes before it, so that the press does not wait behind
// a broadcast of its own. Every reported code goes to an older host, as it
// always did. Platform-free.
#include <cstdint>
#include <optional>

#include "plugins/plugin_common/press_phases.h"

class PollPhases {
 public:
  // One poll's reading; post(code, lParam) as PostPressEvent calls it.
  template <typename PostFn>
  void Poll(std::optional<int32_t> code, PostFn&& post) {
    const bool continuesHold = held_.has_value() && code == held_;
    if (held_ && !code) PostPressEvent(post, *held_, kPressUp, false);
    if (code) PostPressEvent(post, *code, continuesHold ? kPressRepeat : kPressDown, true);
    held_ = code;
  }

 private:
  std::optional<int32_t> held_;
};
