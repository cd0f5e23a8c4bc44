#pragma once
// Turns the copies of one "DU_Message" broadcast into one button event.
//
// A plug-in posts the message to HWND_BROADCAST, so every top-level window of
// the program gets a copy. The component watches the application's message
// loop and acts on the copies addressed to one window only: the first window
// it ever saw a copy for.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "host/base/application.h"

class DuMessager {
 public:
  using DuMessageHandler = std::function<void(DuMessager& sender, uint32_t duCode)>;

  // Registers "DU_Message" and adds the component's hook in front of the
  // application's others; the hook goes with the component.
  DuMessager();
  DuMessager(const DuMessager&) = delete;
  DuMessager& operator=(const DuMessager&) = delete;

  // The current handler; others swap it at run time (menu navigation, key
  // emulation). The new handler takes effect with the next message.
  DuMessageHandler OnDuMessage;
  // Asked first with every press; a press it claims (true) goes no further.
  std::function<bool(uint32_t duCode)> Claim;

  UINT MessageId() const { return messageId_; }

  void DuMessageHook(MSG& msg, bool& handled);

 private:
  UINT messageId_;
  bool latched_ = false;
  HWND latchedWindow_ = nullptr;
  MessageHookToken hook_;
};
