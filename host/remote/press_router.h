#pragma once
// Turns the copies of one "DU_Message" broadcast into one button event.
//
// A plug-in posts the message to HWND_BROADCAST, so every top-level window of
// the program gets a copy. The component watches the application's message
// loop and acts on the copies addressed to one window only, the one whose
// copy comes first (copy_latch.h).
//
// While one of the thread's message boxes is open, the box's own loop takes
// the copies; they come out the same way, with the box named.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "host/base/application.h"
#include "host/base/message_box_answers.h"
#include "host/remote/copy_latch.h"

class PressRouter {
 public:
  // One press: phase is the message's lParam (a PressPhase of
  // plugin_api/kestrum_plugin.h, 0 from a plug-in without phases); openBox
  // is the thread's message box that waits for an answer, or null. Where
  // the press goes is the handler's to decide.
  using PressHandler = std::function<void(uint32_t buttonCode, int32_t phase, HWND openBox)>;

  // Registers "DU_Message" and adds the component's hook in front of the
  // application's others; the hook goes with the component.
  PressRouter();
  PressRouter(const PressRouter&) = delete;
  PressRouter& operator=(const PressRouter&) = delete;

  PressHandler OnPress;

  UINT MessageId() const { return messageId_; }

 private:
  void OnLoopMessage(MSG& msg, bool& handled);
  // Whether this copy of a press is the one to act on.
  bool Latch(const MSG& msg);
  void BoxPress(const MSG& msg, HWND box);

  UINT messageId_;
  CopyLatch latch_;
  MessageHookToken hook_;
  WhileMessageBoxOpen boxHook_;
};
