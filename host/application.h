#pragma once
// The application object: the one message loop, its message hook, and the
// error box for errors the user must see.
#include <windows.h>

#include <exception>
#include <functional>

class TApplication {
 public:
  // Called with every message the loop takes from the queue, before it is
  // dispatched; setting handled stops the dispatch. Posted messages pass
  // through it, sent ones do not.
  using MessageHook = std::function<void(MSG& msg, bool& handled)>;

  static TApplication& Instance();

  MessageHook OnMessage;

  // Runs the loop until WM_QUIT. Errors raised while a message is handled
  // end that action only: they are shown in an error box and the loop goes on.
  int Run();
  // Handles every message waiting now, as Run would; returns false on WM_QUIT.
  bool ProcessMessages();
  // One message through the hook and, unless it is handled, to its window.
  void HandleMessage(MSG& msg);

  // Shows e's text in an error box: for the catch blocks of window
  // procedures, so that no exception crosses into Windows.
  static void ShowError(const std::exception& e);
  static void ShowUnknownError();

 private:
  TApplication() = default;
};

// Runs action, reporting whatever it throws in an error box.
template <typename Action>
void RunGuarded(Action&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    TApplication::ShowError(e);
  } catch (...) {
    TApplication::ShowUnknownError();
  }
}
