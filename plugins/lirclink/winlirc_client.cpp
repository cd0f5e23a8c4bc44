#include "plugins/lirclink/winlirc_client.h"

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <memory>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/lirclink/press_receiver.h"
#include "plugins/lirclink/description_file.h"

namespace {
// The socket notification message of the hidden window.
constexpr UINT kSocketMessage = WM_USER + 30;
constexpr long kSocketEvents = FD_READ | FD_CONNECT | FD_CLOSE;
constexpr u_short kServerPort = 8765;
constexpr char kServerAddress[] = "127.0.0.1";
constexpr char kWindowClass[] = "KestrumLircLinkSocketWindow";
// Largest single read: a burst beyond it arrives with the next notification.
constexpr u_long kMaxRead = 64 * 1024;

HINSTANCE ModuleInstance = nullptr;

class WinsockSession {
 public:
  WinsockSession() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(1, 1), &data) == 0;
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

class UniqueSocket {
 public:
  explicit UniqueSocket(SOCKET socket) : socket_(socket) {}
  ~UniqueSocket() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
  }
  UniqueSocket(const UniqueSocket&) = delete;
  UniqueSocket& operator=(const UniqueSocket&) = delete;
  SOCKET Get() const { return socket_; }

 private:
  SOCKET socket_;
};

// The window class lives as long as the window: its procedure is in this
// module, which may be unloaded afterwards.
class HiddenWindow {
 public:
  HiddenWindow(WNDPROC procedure, void* receiver) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ModuleInstance;
    windowClass.lpszClassName = kWindowClass;
    registered_ = RegisterClassA(&windowClass) != 0;
    if (!registered_) return;
    window_ = CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              ModuleInstance, receiver);
  }
  ~HiddenWindow() {
    if (window_) DestroyWindow(window_);
    if (registered_) UnregisterClassA(kWindowClass, ModuleInstance);
  }
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;
  HWND Get() const { return window_; }

 private:
  bool registered_ = false;
  HWND window_ = nullptr;
};

// The receiver on a real connection.
class SocketPressReceiver : public PressReceiver {
 public:
  SocketPressReceiver(const RemoteDescription& description, const UINT& duMessageId)
      : PressReceiver(description, [&duMessageId](int32_t code) {
          if (duMessageId != 0)
            PostMessageA(HWND_BROADCAST, duMessageId, static_cast<WPARAM>(static_cast<INT_PTR>(code)), 0);
        }) {}

  SOCKET Socket = INVALID_SOCKET;
  bool Connected = false;

  void SocketNotified(LPARAM event) {
    if (WSAGETSELECTEVENT(event) == FD_READ) DataArrived();
    // A refused or closed connection stays as it is until the next load.
  }

 protected:
  std::string ReceiveText() override {
    if (!Connected) return {};
    u_long waiting = 0;
    if (ioctlsocket(Socket, FIONREAD, &waiting) != 0 || waiting == 0) return {};
    std::string text(std::min(waiting, kMaxRead), '\0');
    const int received = recv(Socket, text.data(), static_cast<int>(text.size()), 0);
    if (received <= 0) return {};
    text.resize(static_cast<size_t>(received));
    return text;
  }
};

LRESULT CALLBACK SocketWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == kSocketMessage) {
    auto* receiver = reinterpret_cast<SocketPressReceiver*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    try {
      if (receiver) receiver->SocketNotified(lParam);
    } catch (...) {
      // Out of memory for one read: that read is lost, the host goes on.
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Declared in the order of start-up, so that destruction closes the socket,
// then ends Winsock, then removes the window, as shutdown must.
struct LircLinkSession {
  RemoteDescription Description;
  UINT DuMessageId = 0;
  bool Ready = false;
  std::unique_ptr<SocketPressReceiver> Receiver;
  std::unique_ptr<HiddenWindow> Window;
  std::unique_ptr<WinsockSession> Winsock;
  std::unique_ptr<UniqueSocket> Socket;

  void StartUp() {
    Receiver = std::make_unique<SocketPressReceiver>(Description, DuMessageId);
    Winsock = std::make_unique<WinsockSession>();
    if (!Winsock->Started()) return;
    Socket = std::make_unique<UniqueSocket>(socket(AF_INET, SOCK_STREAM, 0));
    if (Socket->Get() == INVALID_SOCKET) return;
    Receiver->Socket = Socket->Get();
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_port = htons(kServerPort);
    server.sin_addr.s_addr = inet_addr(kServerAddress);
    Window = std::make_unique<HiddenWindow>(SocketWindowProc, Receiver.get());
    WSAAsyncSelect(Socket->Get(), Window->Get(), kSocketMessage, kSocketEvents);
    // A non-blocking connect normally reports that it would block; one that
    // completes at once is just as good a start.
    if (connect(Socket->Get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK)
      return;
    Receiver->Connected = true;
    if (!ReadDescription(FindDescriptionFile(), Description)) return;
    DuMessageId = RegisterWindowMessageA(kDuMessageName);
    Ready = true;
  }
};

// One load's state. ShutDown frees it on unload, or lets it go unfreed when
// the process ends, so the static destructor that runs after DllMain finds
// nothing left to do.
std::unique_ptr<LircLinkSession> Link;
bool StartUpDone = false;
}  // namespace

void SetModuleInstance(void* instance) { ModuleInstance = static_cast<HINSTANCE>(instance); }

void StartUpOnce() {
  // Every export is called on the host's one GUI thread, so a flag suffices.
  if (StartUpDone) return;
  StartUpDone = true;
  try {
    Link = std::make_unique<LircLinkSession>();
    Link->StartUp();
  } catch (...) {
    // Out of memory during start-up: the plug-in reports no buttons.
    if (Link) Link->Ready = false;
  }
}

void ShutDown(bool processTerminating) {
  if (processTerminating) {
    // Other DLLs, Winsock's among them, may already be gone: touch nothing.
    (void)Link.release();
    return;
  }
  StartUpDone = false;
  if (!Link) return;
  Link->Socket.reset();
  Link->Winsock.reset();
  Link->Window.reset();
  Link.reset();
}

bool IsReady() { return Link != nullptr && Link->Ready; }

const RemoteDescription& Description() {
  static const RemoteDescription kEmpty;
  return Link ? Link->Description : kEmpty;
}
