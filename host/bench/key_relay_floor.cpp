// The floor for the key-latency benchmark: the least a program can do to turn
// a remote press into a keystroke, so that Kestrum's delay can be read
// against it on the same machine in the same run.
//   key_relay_floor broadcast <vk>       a hidden window that receives the
//                                        "DU_Message" broadcast
//   key_relay_floor lircd <vk>           a client of the WinLIRC server on
//                                        127.0.0.1:8765 that waits in recv;
//                                        every line is a press
//   key_relay_floor lircd-notified <vk>  the same client as the plug-in
//                                        contract shapes it: the socket's
//                                        notifications come to a hidden
//                                        window, every line is broadcast as
//                                        "DU_Message", and the window's own
//                                        copy is the press
//   key_relay_floor lircd-broadcast <vk> the least any host of the plug-in
//                                        contract can do: a thread waits in
//                                        recv and broadcasts every line as
//                                        "DU_Message"; the hidden window's
//                                        own copy is the press
// Each press becomes one SendInput of <vk> down and up.
#include <winsock2.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "plugin_api/kestrum_plugin.h"

namespace {

WORD g_key = 0;
UINT g_duMessage = 0;
constexpr UINT kSocketMessage = WM_APP;
SOCKET g_server = INVALID_SOCKET;

void SendKey() {
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = g_key;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

LRESULT CALLBACK RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_duMessage) {
    SendKey();
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Broadcast() { PostMessageA(HWND_BROADCAST, g_duMessage, 0, 0); }

// One read from lircd; onLine for every line end in it. False once the
// connection has ended or failed.
bool ReadLines(void (*onLine)()) {
  char buffer[512];
  const int got = recv(g_server, buffer, sizeof buffer, 0);
  for (int i = 0; i < got; ++i) {
    if (buffer[i] == '\n') onLine();
  }
  return got > 0;
}

// Socket notifications: each line read is broadcast.
LRESULT CALLBACK NotifiedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSocketMessage) {
    ReadLines(Broadcast);
    return 0;
  }
  return RelayProc(hwnd, message, wParam, lParam);
}

// A top-level window, never shown: broadcasts reach no message-only window.
HWND MakeRelayWindow(WNDPROC procedure) {
  g_duMessage = RegisterWindowMessageA(kDuMessageName);
  WNDCLASSA relayClass{};
  relayClass.lpfnWndProc = procedure;
  relayClass.lpszClassName = "KestrumBenchFloorRelay";
  RegisterClassA(&relayClass);
  return CreateWindowExA(WS_EX_TOOLWINDOW, relayClass.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         nullptr, nullptr);
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}

bool ConnectToLircd() {
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
  g_server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(8765);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return connect(g_server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

int RelayBroadcasts() {
  MakeRelayWindow(RelayProc);
  return RunMessageLoop();
}

int RelayLircdLines() {
  if (!ConnectToLircd()) return 1;
  while (ReadLines(SendKey)) {
  }
  return 0;
}

int RelayNotifiedLircdLines() {
  const HWND window = MakeRelayWindow(NotifiedProc);
  if (!ConnectToLircd() || WSAAsyncSelect(g_server, window, kSocketMessage, FD_READ) != 0) return 1;
  return RunMessageLoop();
}

DWORD WINAPI BroadcastLircdLines(void*) {
  while (ReadLines(Broadcast)) {
  }
  return 0;
}

int RelayBroadcastLircdLines() {
  MakeRelayWindow(RelayProc);
  if (!ConnectToLircd()) return 1;
  const HANDLE reader = CreateThread(nullptr, 0, BroadcastLircdLines, nullptr, 0, nullptr);
  if (!reader) return 1;
  CloseHandle(reader);
  return RunMessageLoop();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  g_key = static_cast<WORD>(std::atoi(argv[2]));
  if (std::strcmp(argv[1], "broadcast") == 0) return RelayBroadcasts();
  if (std::strcmp(argv[1], "lircd") == 0) return RelayLircdLines();
  if (std::strcmp(argv[1], "lircd-notified") == 0) return RelayNotifiedLircdLines();
  if (std::strcmp(argv[1], "lircd-broadcast") == 0) return RelayBroadcastLircdLines();
  return 2;
}
