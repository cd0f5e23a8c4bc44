/*
 * A single process-wide Application routes each queued message. Its hooks run newest first under
 * RunGuarded, then a dialog window that owns the target gets the dialog keys, and only then does
 * the message reach TranslateMessage and DispatchMessageW. Hooks are kept in hooks_ under ids
 * counted by lastHookId_, and each token removes its own hook by that id. Error boxes go through
 * ShowMessage, which keeps the box in front and lets it close by itself when nobody answers.
 */
#include "host/base/application.h"

#include <algorithm>

#include "host/base/builtin_texts.h"
#include "host/base/foreground.h"
#include "host/base/unattended_boxes.h"
#include "win32/code_page.h"

Application& Application::Instance() {
  static Application application;
  return application;
}

MessageHookToken Application::AddMessageHook(MessageHook hook) {
  // The id is incremented before use, so the first hook gets 1 and 0 stays free to mean "no hook"
  // in a token.
  hooks_.push_back({++lastHookId_, std::move(hook)});
  return MessageHookToken(lastHookId_);
}

// An id that is already gone erases nothing, so removing twice does no harm.
void Application::RemoveMessageHook(unsigned long long id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& hook) { return hook.Id == id; }),
               hooks_.end());
}

void Application::RunHooks(MSG& msg, bool& handled) {
  // The loop counts down from the back, which is the newest hook first. With three hooks it visits
  // i = 2, 1, 0 and stops as soon as a hook sets handled.
  for (size_t i = hooks_.size(); i-- > 0 && !handled;) {
    if (i >= hooks_.size()) continue;  // a hook removed others while it ran
    // A copy: the hook may remove itself (its part ending) while it runs.
    const MessageHook hook = hooks_[i].Call;
    hook(msg, handled);
  }
}

void Application::HandleMessage(MSG& msg, HWND dialog) {
  bool handled = false;
  RunGuarded([&] { RunHooks(msg, handled); });
  // IsDialogMessageW consumes the keys it acts on, so such a message is neither translated nor
  // dispatched.
  if (handled || IsDialogKey(msg, dialog)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

bool Application::IsDialogKey(MSG& msg, HWND dialog) {
  // Thread messages, which have no window, never take part in dialog handling.
  if (!msg.hwnd) return false;
  if (dialog) return IsDialogMessageW(dialog, &msg) != FALSE;
  // An explicit dialog replaces this list. Otherwise the first listed window that is the target or
  // its ancestor, and that takes the message, wins.
  for (HWND window : dialogWindows_) {
    if ((window == msg.hwnd || IsChild(window, msg.hwnd)) && IsDialogMessageW(window, &msg)) return true;
  }
  return false;
}

void Application::AddDialogWindow(HWND window) {
  // Null is ignored. Adding a window twice is allowed, and RemoveDialogWindow removes every copy.
  if (window) dialogWindows_.push_back(window);
}

void Application::RemoveDialogWindow(HWND window) {
  dialogWindows_.erase(std::remove(dialogWindows_.begin(), dialogWindows_.end(), window), dialogWindows_.end());
}

int Application::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) HandleMessage(msg);
  return static_cast<int>(msg.wParam);
}

bool Application::HandleWaitingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message is posted again so that the outer Run loop also ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    HandleMessage(msg);
  }
  return true;
}

int Application::ShowMessage(const std::wstring& text, const std::wstring& caption, UINT type) {
  // Both guards are built before the box is shown and destroyed after MessageBoxW returns, so they
  // cover exactly the time the box is open.
  const TopmostWhileActivated inFront;
  const UnattendedBox fromRemotePress;
  return MessageBoxW(nullptr, text.c_str(), caption.c_str(), type | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND);
}

void Application::ShowError(const std::exception& e) {
  // what() of this error holds only fixed narrow text, so its wide Message() is shown instead.
  if (const auto* broken = dynamic_cast<const BrokenMessageText*>(&e)) {
    ShowMessage(broken->Message(), CurrentTexts().errorCaption, MB_OK | MB_ICONERROR);
    return;
  }
  // Our errors carry names and paths from the configuration files, which are
  // in the ANSI code page.
  ShowMessage(Widen(e.what()), CurrentTexts().errorCaption, MB_OK | MB_ICONERROR);
}

void Application::ShowUnknownError() {
  ShowMessage(L"Unknown error", CurrentTexts().errorCaption, MB_OK | MB_ICONERROR);
}
