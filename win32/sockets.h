#pragma once
// Winsock for this module, and the sockets it opens: owners with the
// method names of HandleOwner (win32/handles.h).
#include <winsock2.h>
#include <windows.h>

#include "win32/handles.h"

namespace handle_kinds {
struct Socket {
  using Handle = SOCKET;
  static Handle None() noexcept { return INVALID_SOCKET; }
  static bool IsNone(Handle socket) noexcept { return socket == INVALID_SOCKET; }
  static void Close(Handle socket) noexcept { closesocket(socket); }
};
}  // namespace handle_kinds

// A socket this code opened; what a failed socket() answers is empty.
using SocketHandle = HandleOwner<handle_kinds::Socket>;

// Winsock started for as long as the object lives (every WSAStartup that
// succeeded is matched by one WSACleanup). The module's sockets must be
// closed before it goes.
class WinsockSession {
 public:
  explicit WinsockSession(WORD version = MAKEWORD(1, 1)) {
    WSADATA data;
    started_ = WSAStartup(version, &data) == 0;
  }
  ~WinsockSession() {
    if (started_) WSACleanup();
  }
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;
  bool Started() const { return started_; }

 private:
  bool started_ = false;
};
