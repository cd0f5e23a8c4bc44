#include "host/remote/du_messager.h"

#include "plugin_api/kestrum_plugin.h"

DuMessager::DuMessager()
    : messageId_(RegisterWindowMessageA(kDuMessageName)),
      hook_(Application::Instance().AddMessageHook([this](MSG& msg, bool& handled) { DuMessageHook(msg, handled); })) {}

void DuMessager::DuMessageHook(MSG& msg, bool& handled) {
  if (msg.message != messageId_ || messageId_ == 0) return;
  // A latched window that has gone (a plug-in's own window, destroyed when
  // the receiver changed) would make every later press vanish: latch anew.
  if (latched_ && msg.hwnd != latchedWindow_ && IsWindow(latchedWindow_)) return;
  handled = true;
  latchedWindow_ = msg.hwnd;
  latched_ = true;
  if (Claim && Claim(static_cast<uint32_t>(msg.wParam))) return;
  // Copy first: the handler may replace OnDuMessage while it runs.
  DuMessageHandler handler = OnDuMessage;
  if (handler) handler(*this, static_cast<uint32_t>(msg.wParam));
}
