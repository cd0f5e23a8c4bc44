/*
 * Orders the receivers for the first-start guide and records the menu buttons learned from remote
 * presses. GuideReceiverOrder makes two passes over the names, so each group keeps the folder's
 * order. MenuButtonLearning keeps a role cursor that only moves forward. Press fills the asked
 * role and advances; Skip advances and keeps the start value.
 */
#include "host/settings_ui/guide_steps.h"

#include <algorithm>

#include "common/text.h"

namespace {
// Receivers that need no driver, server or setting: Windows itself
// delivers their buttons.
constexpr const char* kReceiversNeedingNothing[] = {"HID remote"};

bool NeedsNothing(const std::string& name, const std::string& readyReceiver) {
  // An empty ready name matches nothing, so only the fixed list applies.
  if (!readyReceiver.empty() && EqualsIgnoreCase(name, readyReceiver)) return true;
  return std::any_of(std::begin(kReceiversNeedingNothing), std::end(kReceiversNeedingNothing),
                     [&](const char* known) { return EqualsIgnoreCase(name, known); });
}
}  // namespace

std::vector<size_t> GuideReceiverOrder(const std::vector<std::string>& receiverNames,
                                       const std::string& readyReceiver) {
  std::vector<size_t> order;
  for (size_t i = 0; i < receiverNames.size(); ++i) {
    if (NeedsNothing(receiverNames[i], readyReceiver)) order.push_back(i);
  }
  for (size_t i = 0; i < receiverNames.size(); ++i) {
    if (!NeedsNothing(receiverNames[i], readyReceiver)) order.push_back(i);
  }
  return order;
}

MenuButtonLearning::MenuButtonLearning(MenuButtons start) : buttons_(start) {}

bool MenuButtonLearning::Press(int32_t buttonIndex) {
  // Presses after the last role, and -1 (no button of the receiver), are refused.
  if (Done() || buttonIndex < 0) return false;
  for (size_t role = 0; role < asked_; ++role) {
    // Only roles already passed are checked, including skipped ones, which hold their start
    // values; a preset "Show keys" button does not block a press.
    if (buttons_[role] == buttonIndex) return false;
  }
  buttons_[asked_++] = buttonIndex;
  return true;
}

void MenuButtonLearning::Skip() {
  if (!Done()) ++asked_;
}
