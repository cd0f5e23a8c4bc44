#pragma once
// The first-start guide's logic, apart from its window: the order it offers
// the receivers in, and learning the buttons that steer the menu one press
// at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/settings_ui/button_matching.h"

// The receivers' places in receiverNames as the guide lists them: those that
// need nothing set up (the HID remote, and the receiver already working,
// ready) first, then the others in the folder's order.
std::vector<size_t> GuideReceiverOrder(const std::vector<std::string>& receiverNames, const std::string& readyReceiver);

// "Press Up on your remote", then Down, Select and Hide/Show: each press is
// the button of the role asked for, each role may be skipped. "Show keys"
// is not asked for; it keeps what it had.
class MenuButtonLearning {
 public:
  // The roles asked for, in this order.
  static constexpr size_t kAskedRoles = kMenuButtonRoles - 1;

  explicit MenuButtonLearning(MenuButtons start);
  // The role asked for now; kAskedRoles when every role is done.
  size_t Asked() const { return asked_; }
  bool Done() const { return asked_ >= kAskedRoles; }
  // A press of button index: the role asked for takes it. A button another
  // role has already is refused (false), so that one button does not both
  // move and select.
  bool Press(int32_t buttonIndex);
  // The role asked for keeps what it had; the next is asked.
  void Skip();
  const MenuButtons& Buttons() const { return buttons_; }

 private:
  MenuButtons buttons_;
  size_t asked_ = 0;
};
