#include "plugins/lirclink/winlirc_client.h"

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/plugin_common/broadcast_thread.h"
#include "plugins/plugin_common/hidden_window.h"
#include "plugins/plugin_common/press_phases.h"
#include "plugins/lirclink/press_receiver.h"
#include "plugins/lirclink/description_file.h"
#include "plugins/lirclink/link_status.h"
#include "plugins/lirclink/reconnect_backoff.h"
#include "win32/sockets.h"

namespace {
// The socket notification message of the hidden window.
constexpr UINT kSocketMessage = WM_USER + 30;
constexpr long kSocketEvents = FD_READ | FD_CONNECT | FD_CLOSE;
constexpr u_short kServerPort = 8765;
constexpr char kServerAddress[] = "127.0.0.1";
constexpr char kServerShown[] = "127.0.0.1:8765";
constexpr wchar_t kWindowClass[] = L"KestrumLircLinkSocketWindow";
// Largest single read: a burst beyond it arrives with the next notification.
constexpr u_long kMaxRead = 64 * 1024;
// The hidden window's timer that brings the next connection attempt.
constexpr UINT_PTR kRetryTimer = 1;
// Runs while a button is held, set anew by each of its frames: when it
// fires, the frames have stopped and the button is up.
constexpr UINT_PTR kReleaseTimer = 2;

HINSTANCE ModuleInstance = nullptr;

// The receiver on a real connection.
class SocketPressReceiver : public PressReceiver {
 public:
  SocketPressReceiver(const RemoteDescription& description, PostFn announce)
      : PressReceiver(description, std::move(announce)) {}

  // The connected socket; INVALID_SOCKET while there is none.
  SOCKET Socket = INVALID_SOCKET;

 protected:
  std::string ReceiveText() override {
    if (Socket == INVALID_SOCKET) return {};
    u_long waiting = 0;
    if (ioctlsocket(Socket, FIONREAD, &waiting) != 0 || waiting == 0) return {};
    std::string text(std::min(waiting, kMaxRead), '\0');
    const int received = recv(Socket, text.data(), static_cast<int>(text.size()), 0);
    if (received <= 0) return {};
    text.resize(static_cast<size_t>(received));
    return text;
  }
};

LRESULT CALLBACK SocketWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

// Declared so that destruction closes the socket, then ends Winsock, then
// removes the window (and its retry timer), then lets the broadcasts still
// queued go out, as shutdown must.
struct LircLinkSession {
  RemoteDescription Description;
  UINT DuMessageId = 0;
  std::unique_ptr<BroadcastThread> Broadcaster;
  std::unique_ptr<SocketPressReceiver> Receiver;
  std::unique_ptr<HiddenWindow> Window;
  std::unique_ptr<WinsockSession> Winsock;
  SocketHandle Socket;
  ReconnectBackoff Backoff;
  // What DriverStatus reports; anything but NotStarted once the start-up
  // completed.
  LinkPhase Phase = LinkPhase::NotStarted;
  std::string FailureReason = "not started";
  ULONGLONG RetryDueTick = 0;

  void StartUp() {
    Receiver = std::make_unique<SocketPressReceiver>(Description, [this](int32_t code, int32_t lParam) {
      if (Broadcaster) Broadcaster->Announce(code, lParam);
    });
    Winsock = std::make_unique<WinsockSession>();
    if (!Winsock->Started()) {
      FailureReason = "Winsock did not start";
      return;
    }
    Window = std::make_unique<HiddenWindow>(kWindowClass, SocketWindowProc, ModuleInstance, this);
    if (!*Window) {
      FailureReason = "no window for the server's notifications";
      return;
    }
    const DescriptionFileSetting file = FindDescriptionFile();
    if (!ReadDescription(file.Path, Description)) {
      FailureReason = file.FromUserSettings ? "no remote description in " + file.Path
                                            : "no remote description (choose its file on the Localization page, or set "
                                              "HKLM\\Software\\Lirc, conf)";
      return;
    }
    DuMessageId = RegisterWindowMessageA(kDuMessageName);
    Broadcaster = std::make_unique<BroadcastThread>(DuMessageId);
    Connect();
  }

  bool Started() const { return Phase != LinkPhase::NotStarted; }

  // After the frames a read brought: a held button's release is due once
  // no frame follows for the gap.
  void WatchForRelease() {
    if (HostTakesPressPhases && Receiver->Holding())
      SetTimer(Window->get(), kReleaseTimer, PressReceiver::kReleaseGapMs, nullptr);
  }

  void ReleaseTimerFired() {
    KillTimer(Window->get(), kReleaseTimer);
    Receiver->FramesStopped();
  }

  // Starts one connection attempt; its outcome arrives as FD_CONNECT. The
  // socket is non-blocking from WSAAsyncSelect on, so the host's thread
  // never waits for the server.
  void Connect() {
    DropConnection();
    Phase = LinkPhase::Connecting;
    Socket.reset(socket(AF_INET, SOCK_STREAM, 0));
    if (!Socket) return RetryLater();
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_port = htons(kServerPort);
    server.sin_addr.s_addr = inet_addr(kServerAddress);
    if (WSAAsyncSelect(Socket.get(), Window->get(), kSocketMessage, kSocketEvents) != 0) return RetryLater();
    if (connect(Socket.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK)
      return RetryLater();
  }

  void DropConnection() {
    Receiver->Socket = INVALID_SOCKET;
    Socket.reset();
  }

  void RetryLater() {
    DropConnection();
    const uint32_t delay = Backoff.NextDelayMs();
    Phase = LinkPhase::WaitingToRetry;
    RetryDueTick = GetTickCount64() + delay;
    SetTimer(Window->get(), kRetryTimer, delay, nullptr);
  }

  // After sleep the server has usually been up for a while: waiting out a
  // back-off that grew while the PC slept would leave the remote dead for
  // up to half a minute. A connection that survived is kept.
  void Resumed() {
    if (!Started() || Phase == LinkPhase::Connected) return;
    KillTimer(Window->get(), kRetryTimer);
    Backoff.Reset();
    Connect();
  }

  LinkStatus Status() const {
    const ULONGLONG now = GetTickCount64();
    const uint32_t left = RetryDueTick > now ? static_cast<uint32_t>(RetryDueTick - now) : 0;
    return DescribeLink(Phase, kServerShown, left, FailureReason);
  }

  void SocketNotified(WPARAM socket, LPARAM event) {
    // A notification still queued for a socket already closed is stale.
    if (!Socket || static_cast<SOCKET>(socket) != Socket.get()) return;
    const int error = WSAGETSELECTERROR(event);
    switch (WSAGETSELECTEVENT(event)) {
      case FD_CONNECT:
        if (error != 0) return RetryLater();
        Backoff.Reset();
        Phase = LinkPhase::Connected;
        Receiver->Socket = Socket.get();
        Receiver->ConnectionStarted();
        break;
      case FD_READ:
        Receiver->DataArrived();
        WatchForRelease();
        break;
      case FD_CLOSE:
        // The server went away (restarted, or the PC slept): what it sent
        // last is still waiting, then try again soon. No more frames come
        // from it: a held button is up.
        if (error == 0) Receiver->DataArrived();
        Receiver->FramesStopped();
        RetryLater();
        break;
      default:
        break;
    }
  }

  void RetryTimerFired() {
    KillTimer(Window->get(), kRetryTimer);
    Connect();
  }
};

namespace {
LRESULT CALLBACK SocketWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* session = static_cast<LircLinkSession*>(HiddenWindow::ReceiverOf(window, message, lParam));
  if (message == kSocketMessage || (message == WM_TIMER && (wParam == kRetryTimer || wParam == kReleaseTimer))) {
    try {
      if (session && message == kSocketMessage) session->SocketNotified(wParam, lParam);
      if (session && message == WM_TIMER && wParam == kRetryTimer) session->RetryTimerFired();
      if (session && message == WM_TIMER && wParam == kReleaseTimer) session->ReleaseTimerFired();
    } catch (...) {
      // Out of memory for one read: that read is lost, the host goes on.
    }
    return 0;
  }
  if (message == WM_POWERBROADCAST && (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)) {
    if (session) session->Resumed();
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void SetModuleInstance(void* instance) { ModuleInstance = static_cast<HINSTANCE>(instance); }

WinLircClient::WinLircClient() : session_(std::make_unique<LircLinkSession>()) { session_->StartUp(); }

WinLircClient::~WinLircClient() = default;

void WinLircClient::PrepareForLoaderLock() {
  if (session_->Broadcaster) session_->Broadcaster->Abandon();
}

bool WinLircClient::Ready() const { return session_->Started(); }

const RemoteDescription& WinLircClient::Description() const { return session_->Description; }

LinkStatus WinLircClient::Status() const { return session_->Status(); }
