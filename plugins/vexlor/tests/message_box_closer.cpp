#include "plugins/vexlor/tests/message_box_closer.h"

#include <cstring>

namespace {
constexpr char kDialogClass[] = "#32770";

// Texts of another thread's windows, asked with a bound: that thread answers
// only while it runs its message loop.
std::string WindowText(HWND window) {
  char text[512] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &copied);
  return text;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
  char className[32] = {};
  GetClassNameA(child, className, sizeof(className));
  if (_stricmp(className, "Static") == 0) {
    std::string text = WindowText(child);
    if (!text.empty()) *reinterpret_cast<std::string*>(param) += text;
  }
  return TRUE;
}
}  // namespace

MessageBoxCloser::MessageBoxCloser(DWORD threadId) : threadId_(threadId), watcher_([this] { Watch(); }) {}

MessageBoxCloser::~MessageBoxCloser() {
  stop_ = true;
  watcher_.join();
}

std::vector<SeenMessageBox> MessageBoxCloser::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

void MessageBoxCloser::Watch() {
  while (!stop_) {
    std::vector<HWND> boxes;
    EnumThreadWindows(
        threadId_,
        [](HWND window, LPARAM param) -> BOOL {
          char className[32] = {};
          GetClassNameA(window, className, sizeof(className));
          if (std::strcmp(className, kDialogClass) == 0 && IsWindowVisible(window)) {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    for (HWND box : boxes) Close(box);
    Sleep(5);
  }
}

void MessageBoxCloser::Close(HWND box) {
  SeenMessageBox seen{std::string(), WindowText(box), GetWindow(box, GW_OWNER) != nullptr};
  EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&seen.Text));
  {
    // Kept before the box can close, so it is in when MessageBox returns.
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(seen);
  }
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // Not counted twice while it goes away.
  for (int i = 0; i < 1000 && IsWindow(box); ++i) Sleep(5);
}
