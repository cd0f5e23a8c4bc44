#pragma once
// What an accepted phone message does on the PC: a press is the
// "DU_Message" broadcast every receiver posts; text and the pointer are
// typed and moved with SendInput into whatever has the focus.
#include <windows.h>

#include "plugins/phoneremote/phone_session.h"
#include "plugins/plugin_common/broadcast_thread.h"

class SystemPhoneActions : public PhoneActions {
 public:
  explicit SystemPhoneActions(BroadcastThread& broadcasts) : broadcasts_(broadcasts) {}

  void Press(int32_t code) override;
  void Type(std::string_view utf8) override;
  void Move(int32_t dx, int32_t dy) override;
  void Click(bool right) override;
  void Scroll(int32_t lines) override;

 private:
  BroadcastThread& broadcasts_;
};
