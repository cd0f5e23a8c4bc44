#pragma once
// Answers the message boxes that code under test shows on one thread, so a
// modal box never waits for a click that cannot come, and keeps what each box
// showed. A watcher thread finds every dialog box of that thread, reads it,
// presses OK by posting the command and waits until the box is gone.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenMessageBox {
  std::string Text;
  std::string Title;
  bool HasOwner;
};

class MessageBoxCloser {
 public:
  explicit MessageBoxCloser(DWORD threadId);
  ~MessageBoxCloser();
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  // Every box is closed before MessageBox returns on the watched thread, so
  // after a call that showed boxes they are all counted here.
  std::vector<SeenMessageBox> Seen() const;

 private:
  void Watch();
  void Close(HWND box);

  DWORD threadId_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<SeenMessageBox> seen_;
  std::thread watcher_;
};
