/*
 * A single TApplication drives the ANSI message loop: Run and ProcessMessages pull messages from
 * the queue, and HandleMessage offers each one to the OnMessage hook under RunGuarded before it is
 * translated and dispatched. Errors are shown in task-modal boxes whose caption comes from
 * BuiltinTexts().
 */
#include "host/application.h"

#include "host/builtin_texts.h"

TApplication& TApplication::Instance() {
  static TApplication application;
  return application;
}

void TApplication::HandleMessage(MSG& msg) {
  bool handled = false;
  RunGuarded([&] {
    if (OnMessage) OnMessage(msg, handled);
  });
  // A hook that threw still has its handled value obeyed, so the message is dispatched unless the
  // hook set handled before it threw.
  if (handled) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

int TApplication::Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) HandleMessage(msg);
  return static_cast<int>(msg.wParam);
}

bool TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is posted again so that the outer Run loop sees it and ends as well.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    HandleMessage(msg);
  }
  return true;
}

void TApplication::ShowError(const std::exception& e) {
  MessageBoxA(nullptr, e.what(), BuiltinTexts().strError.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void TApplication::ShowUnknownError() {
  MessageBoxA(nullptr, "Unknown error", BuiltinTexts().strError.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}
