/*
 * Keeps a short queue of recent key events and whether each was injected, so that a later report
 * of the same key and direction can ask which it was.
 */
#include "plugins/hidremote/injected_key_log.h"

void InjectedKeyLog::DropOld(uint64_t nowMs) {
  while (!records_.empty() && (nowMs - records_.front().TimeMs > kMaxAgeMs || records_.size() > kMaxRecords))
    records_.pop_front();
}

void InjectedKeyLog::Record(uint16_t virtualKey, bool keyUp, bool injected, uint64_t nowMs) {
  records_.push_back({virtualKey, keyUp, injected, nowMs});
  DropOld(nowMs);
}

bool InjectedKeyLog::TakeInjected(uint16_t virtualKey, bool keyUp, uint64_t nowMs) {
  DropOld(nowMs);
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].VirtualKey == virtualKey && records_[i].KeyUp == keyUp) {
      const bool injected = records_[i].Injected;
      // A match also drops every older record, so each record answers at most once, in arrival
      // order.
      records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return injected;
    }
  }
  return false;
}
