#pragma once
// Turns the copies of one "DU_Message" broadcast into one button event.
//
// A plug-in posts the message to HWND_BROADCAST, so every top-level window of
// the program gets a copy. The component watches the application's message
// loop and acts on the copies addressed to one window only: the first window
// it ever saw a copy for.
//
// While one of the thread's message boxes is open, the box's own loop takes
// the copies; they then go to OnBoxPress alone, latched the same way.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "host/base/application.h"
#include "host/base/message_box_answers.h"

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
  // A press while a message box is open: for the box, and for nothing else.
  std::function<void(HWND box, uint32_t duCode)> OnBoxPress;

  UINT MessageId() const { return messageId_; }

  void DuMessageHook(MSG& msg, bool& handled);

 private:
  // Whether this copy of a press is the one to act on; the first ever seen
  // decides the window.
  bool Latch(HWND window);
  void BoxPress(const MSG& msg, HWND box);

  UINT messageId_;
  bool latched_ = false;
  HWND latchedWindow_ = nullptr;
  MessageHookToken hook_;
  WhileMessageBoxOpen boxHook_;
};
