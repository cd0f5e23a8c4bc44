#pragma once
// The application object: the one message loop, its message hook, and the
// error box for errors the user must see.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

class MessageHookToken;

class Application {
 public:
  // Called with every message the loop takes from the queue, before it is
  // dispatched; setting handled stops the dispatch. Posted messages pass
  // through it, sent ones do not.
  using MessageHook = std::function<void(MSG& msg, bool& handled)>;

  static Application& Instance();

  // Adds a hook in front of those added before it: the newest hook sees a
  // message first, and one that sets handled keeps it from the older ones.
  // The hook stays as long as the token: its destructor removes it, so no
  // order of destruction can leave a hook that calls into a part gone.
  [[nodiscard]] MessageHookToken AddMessageHook(MessageHook hook);

  // Runs the loop until WM_QUIT. Errors raised while a message is handled
  // end that action only: they are shown in an error box and the loop goes on.
  int Run();
  // Handles every message waiting now, as Run would; returns false on WM_QUIT.
  bool HandleWaitingMessages();
  // One message through the hook and, unless it is handled, to its window.
  // A dialog window it belongs to gets the dialog keys first (Tab, Enter,
  // Escape): dialog, or one of those added below.
  void HandleMessage(MSG& msg, HWND dialog = nullptr);
  // Windows that get the dialog keys of the messages for them and their
  // controls.
  void AddDialogWindow(HWND window);
  void RemoveDialogWindow(HWND window);

  // Shows e's text in an error box: for the catch blocks of window
  // procedures, so that no exception crosses into Windows.
  static void ShowError(const std::exception& e);
  static void ShowUnknownError();
  // A box of our own in front of every window of ours, the on-screen menu
  // included (it is topmost): a box behind it would leave the user on the
  // sofa with a menu that no longer answers. Shown while a remote press is
  // handled, it closes by itself when nobody answers (unattended_boxes.h).
  static int ShowMessage(const std::wstring& text, const std::wstring& caption, UINT type);

 private:
  friend class MessageHookToken;
  struct Hook {
    unsigned long long Id;
    MessageHook Call;
  };

  Application() = default;
  bool IsDialogKey(MSG& msg, HWND dialog);
  void RunHooks(MSG& msg, bool& handled);
  void RemoveMessageHook(unsigned long long id);

  std::vector<HWND> dialogWindows_;
  std::vector<Hook> hooks_;  // oldest first
  unsigned long long lastHookId_ = 0;
};

// A hook's registration: move-only, and the hook goes with it.
class MessageHookToken {
 public:
  MessageHookToken() = default;
  ~MessageHookToken() { Reset(); }
  MessageHookToken(MessageHookToken&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  MessageHookToken& operator=(MessageHookToken&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = other.id_;
      other.id_ = 0;
    }
    return *this;
  }
  MessageHookToken(const MessageHookToken&) = delete;
  MessageHookToken& operator=(const MessageHookToken&) = delete;

  void Reset() {
    if (id_ != 0) Application::Instance().RemoveMessageHook(id_);
    id_ = 0;
  }

 private:
  friend class Application;
  explicit MessageHookToken(unsigned long long id) : id_(id) {}
  unsigned long long id_ = 0;
};

// Runs action, reporting whatever it throws in an error box.
template <typename Action>
void RunGuarded(Action&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    Application::ShowError(e);
  } catch (...) {
    Application::ShowUnknownError();
  }
}
