// The floor for the key-latency benchmark: the least a program can do to turn
// a remote press into a keystroke, so that Kestrum's delay can be read
// against it on the same machine in the same run.
//   key_relay_floor broadcast <base>       a hidden window that receives
//                                          the "DU_Message" broadcast
//   key_relay_floor lircd <base>           a client of the WinLIRC server on
//                                          127.0.0.1:8765 that waits in
//                                          recv; every line is a press
//   key_relay_floor lircd-notified <base>  the same client as the plug-in
//                                          contract shapes it: the socket's
//                                          notifications come to a hidden
//                                          window, every line is broadcast
//                                          as "DU_Message", and the window's
//                                          own copy is the press
//   key_relay_floor lircd-broadcast <base> the least any host of the plug-in
//                                          contract can do: a thread waits
//                                          in recv and broadcasts every line
//                                          as "DU_Message"; the hidden
//                                          window's own copy is the press
//   key_relay_floor phone <base> <port>    a WebSocket server on
//                                          127.0.0.1:<port> that waits in
//                                          its read; every "press <button>"
//                                          frame of the phone remote's page
//                                          is a press of that button
//   key_relay_floor raw-input <base>       a hidden window that takes raw
//                                          keyboard input in the background
//                                          (RIDEV_INPUTSINK); every key-down
//                                          marked as typed on a remote is a
//                                          press, its virtual key the code
//   key_relay_floor raw-input-broadcast <base>
//                                          the least a host of the plug-in
//                                          contract can do with the same
//                                          input: each such press is
//                                          broadcast as "DU_Message" from a
//                                          thread of its own, and the hidden
//                                          window's own copy is the press
// Each press of the button with code c becomes one SendInput of the virtual
// key <base> + c, down and up, so that the benchmark can tell the presses
// apart. A broadcast carries the code; a line from lircd carries it as its
// first field, in hexadecimal (the benchmark's SIMULATE commands put it
// there).
#include <winsock2.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/tests/bench/phone_socket.h"
#include "plugin_api/kestrum_plugin.h"
#include "plugins/phoneremote/phone_buttons.h"
#include "plugins/hidremote/test_seam.h"

namespace {

int g_keyBase = 0;
UINT g_duMessage = 0;
constexpr UINT kSocketMessage = WM_APP;
SOCKET g_server = INVALID_SOCKET;

void SendKey(WPARAM code) {
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = static_cast<WORD>(g_keyBase + static_cast<int>(code));
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

LRESULT CALLBACK RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_duMessage) {
    SendKey(wParam);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Broadcast(WPARAM code) { PostMessageA(HWND_BROADCAST, g_duMessage, code, 0); }

// One read from lircd; onLine with the code of every line it completes (a
// line may come in pieces). False once the connection has ended or failed.
bool ReadLines(void (*onLine)(WPARAM)) {
  static std::string pending;
  char buffer[512];
  const int got = recv(g_server, buffer, sizeof buffer, 0);
  if (got > 0) pending.append(buffer, static_cast<size_t>(got));
  for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
    onLine(static_cast<WPARAM>(std::strtoul(pending.c_str(), nullptr, 16)));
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

// Raw keyboard input: the bench's marked key-downs are presses; the keys
// this relay sends carry no mark, so they never come back as presses.
// The key of a WM_INPUT that is such a press, or 0.
USHORT MarkedKeyDown(LPARAM lParam) {
  RAWINPUT input;
  UINT size = sizeof input;
  if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER)) ==
          static_cast<UINT>(-1) ||
      input.header.dwType != RIM_TYPEKEYBOARD || (input.data.keyboard.Flags & RI_KEY_BREAK) != 0 ||
      input.data.keyboard.ExtraInformation != test_seam::kTyped) {
    return 0;
  }
  return input.data.keyboard.VKey;
}

LRESULT CALLBACK RawInputProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT) {
    if (const USHORT key = MarkedKeyDown(lParam)) SendKey(key);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The thread that broadcasts the presses the raw input brings, so that the
// window's own copy need not wait while every other window gets one.
DWORD g_broadcaster = 0;

DWORD WINAPI BroadcastPostedPresses(void* ready) {
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
  SetEvent(static_cast<HANDLE>(ready));
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) Broadcast(msg.wParam);
  return 0;
}

// Raw keyboard input as above, each press broadcast; the copy is the press.
LRESULT CALLBACK RawInputBroadcastProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT) {
    if (const USHORT key = MarkedKeyDown(lParam)) PostThreadMessageA(g_broadcaster, WM_APP, key, 0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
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

int RelayRawInput() {
  const HWND window = MakeRelayWindow(RawInputProc);
  RAWINPUTDEVICE keyboard = {0x01, 0x06, RIDEV_INPUTSINK, window};
  if (!RegisterRawInputDevices(&keyboard, 1, sizeof keyboard)) return 1;
  return RunMessageLoop();
}

int RelayRawInputBroadcasts() {
  const HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE thread = ready ? CreateThread(nullptr, 0, BroadcastPostedPresses, ready, 0, &g_broadcaster) : nullptr;
  if (!thread) return 1;
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(thread);
  CloseHandle(ready);
  const HWND window = MakeRelayWindow(RawInputBroadcastProc);
  RAWINPUTDEVICE keyboard = {0x01, 0x06, RIDEV_INPUTSINK, window};
  if (!RegisterRawInputDevices(&keyboard, 1, sizeof keyboard)) return 1;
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

int RelayPhonePresses(uint16_t port) {
  return ServePhoneFrames(port,
                          [](const std::string& frame) {
                            if (frame.rfind("press ", 0) != 0) return;
                            const int32_t code = PhoneButtonCode(std::string_view(frame).substr(6));
                            if (code >= 0) SendKey(static_cast<WPARAM>(code));
                          })
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  g_keyBase = std::atoi(argv[2]);
  if (std::strcmp(argv[1], "broadcast") == 0) return RelayBroadcasts();
  if (std::strcmp(argv[1], "lircd") == 0) return RelayLircdLines();
  if (std::strcmp(argv[1], "lircd-notified") == 0) return RelayNotifiedLircdLines();
  if (std::strcmp(argv[1], "lircd-broadcast") == 0) return RelayBroadcastLircdLines();
  if (std::strcmp(argv[1], "raw-input") == 0) return RelayRawInput();
  if (std::strcmp(argv[1], "raw-input-broadcast") == 0) return RelayRawInputBroadcasts();
  if (std::strcmp(argv[1], "phone") == 0 && argc > 3)
    return RelayPhonePresses(static_cast<uint16_t>(std::atoi(argv[3])));
  return 2;
}
