#include "host/remote/press_router.h"

#include "host/base/unattended_boxes.h"
#include "plugin_api/kestrum_plugin.h"

PressRouter::PressRouter()
    : messageId_(RegisterWindowMessageA(kDuMessageName)),
      // A latched window that has gone (a plug-in's own window, destroyed
      // when the receiver changed, or a box that got a copy) would make every
      // later press vanish: the latch then goes to the next copy's window.
      latch_([](uintptr_t window) { return IsWindow(reinterpret_cast<HWND>(window)) != FALSE; }),
      hook_(Application::Instance().AddMessageHook([this](MSG& msg, bool& handled) { OnLoopMessage(msg, handled); })),
      boxHook_(messageId_, [this](const MSG& msg, HWND box) { BoxPress(msg, box); }) {}

bool PressRouter::Latch(const MSG& msg) {
  return latch_.Accept({reinterpret_cast<uintptr_t>(msg.hwnd), static_cast<uint64_t>(msg.wParam),
                        static_cast<int64_t>(msg.lParam), static_cast<uint32_t>(msg.time)});
}

void PressRouter::OnLoopMessage(MSG& msg, bool& handled) {
  if (msg.message != messageId_ || messageId_ == 0) return;
  if (!Latch(msg)) return;
  handled = true;
  const uint32_t code = static_cast<uint32_t>(msg.wParam);
  // Reported here rather than by the loop, so that a box the press brings up
  // (a broken key list) is known as one nobody may be there to answer.
  const RemotePress press;
  RunGuarded([&] {
    if (OnPress) OnPress(code, static_cast<int32_t>(msg.lParam), nullptr);
  });
}

void PressRouter::BoxPress(const MSG& msg, HWND box) {
  // The box gets a copy too, but it goes when answered: latched on it, the
  // copies of the same press still queued for the other windows would count
  // as a press of their own once it has gone.
  if (messageId_ == 0 || msg.hwnd == box || !Latch(msg)) return;
  if (OnPress) OnPress(static_cast<uint32_t>(msg.wParam), static_cast<int32_t>(msg.lParam), box);
}
