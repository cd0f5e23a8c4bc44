#include "host/remote/copy_latch.h"

namespace {
bool SameBroadcast(const PressCopy& a, const PressCopy& b) {
  return a.Code == b.Code && a.Phase == b.Phase && a.Time == b.Time;
}
}  // namespace

bool CopyLatch::Accept(const PressCopy& copy) {
  if (latched_ && copy.Window != window_ && windowExists_(window_)) {
    // A copy like the press that acted last trails it: the copies for the
    // windows after the latched one. (Or it begins a new press just like it,
    // in the same ms: no run then, and the latch stays where it is.)
    if (lastActed_ && SameBroadcast(*lastActed_, copy)) return false;
    // A window's copy repeating means a new broadcast: its run starts there.
    if (!runStart_ || !SameBroadcast(*runStart_, copy) || runStart_->Window == copy.Window) runStart_ = copy;
    return false;
  }
  const bool earlierCopy = latched_ && copy.Window == window_ && runStart_ && SameBroadcast(*runStart_, copy);
  // The latched window went while the copies of the last press were still
  // coming: this one trails it, and only latches.
  const bool trailsLastPress = latched_ && copy.Window != window_ && lastActed_ && SameBroadcast(*lastActed_, copy);
  window_ = earlierCopy ? runStart_->Window : copy.Window;
  latched_ = true;
  runStart_.reset();
  if (trailsLastPress) return false;
  lastActed_ = copy;
  return true;
}
