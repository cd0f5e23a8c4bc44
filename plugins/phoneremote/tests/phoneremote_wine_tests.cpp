// The plug-in under Wine, loaded as the host loads it, with a real
// WebSocket client (Boost.Beast) on 127.0.0.1: who is refused, what a
// paired phone's press does, what is stored, and a port already taken.
// The settings root is a portable copy's: a temporary folder holding
// Preferences.ini and Drivers\PhoneRemote.dll.
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/phoneremote/pairing_window.h"
#include "plugins/phoneremote/phone_buttons.h"
#include "plugins/phoneremote/system_crypto.h"
#include "testsupport/build_paths.h"
#include "testsupport/message_pump.h"
#include "testsupport/temp_dir.h"
#include "win32/handles.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
using ShowPairingFn = int32_t(KESTRUM_CALL*)(HWND owner);

// A port nobody listens on now.
uint16_t FreePort() {
  asio::io_context io;
  tcp::acceptor probe(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return probe.local_endpoint().port();
}

// Runs work on another thread while this one dispatches its messages (the
// plug-in's broadcasts reach the listener's window here); bounded.
void WhilePumping(const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  EXPECT_TRUE(PumpMessagesUntil([&] { return done.load(); }, 60000));
  worker.join();
  PumpMessagesFor(300);  // what was posted last arrives
}

class PressListener {
 public:
  PressListener() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PhoneRemoteTestListener";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, windowClass.lpszClassName, "listener", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleA(nullptr), this);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~PressListener() { DestroyWindow(window_); }
  std::vector<int32_t> Presses;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT duMessage = RegisterWindowMessageA(kDuMessageName);
    auto* self = reinterpret_cast<PressListener*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == duMessage && self) self->Presses.push_back(static_cast<int32_t>(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
  }
  HWND window_ = nullptr;
};

// One phone's connection. Every read ends within five seconds.
class Phone {
 public:
  // origin: what the browser would send; empty sends none.
  Phone(uint16_t port, const std::string& origin) {
    beast::error_code error;
    ws_.next_layer().connect({asio::ip::address_v4::loopback(), port}, error);
    if (error) return;
    const DWORD timeoutMs = 5000;
    setsockopt(ws_.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
               sizeof timeoutMs);
    ws_.set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
      if (!origin.empty()) request.set(http::field::origin, origin);
    }));
    ws_.read_message_max(1 << 20);
    ws_.handshake("127.0.0.1:" + std::to_string(port), "/ws", error);
    open_ = !error;
  }
  bool Open() const { return open_; }
  bool Send(const std::string& text) {
    beast::error_code error;
    ws_.text(true);
    ws_.write(asio::buffer(text), error);
    return !error;
  }
  // The next frame; "<closed>" when the server closed or dropped the connection.
  std::string Read() {
    beast::flat_buffer buffer;
    beast::error_code error;
    ws_.read(buffer, error);
    if (error) return "<closed>";
    return beast::buffers_to_string(buffer.data());
  }
  std::string Exchange(const std::string& text) { return Send(text) ? Read() : "<closed>"; }

 private:
  asio::io_context io_;
  websocket::stream<tcp::socket> ws_{io_};
  bool open_ = false;
};

// One plain HTTP request: the status, or 0 when none came back.
int HttpGet(uint16_t port, const std::string& host, const std::string& target, std::string* body = nullptr) {
  asio::io_context io;
  tcp::socket socket(io);
  beast::error_code error;
  socket.connect({asio::ip::address_v4::loopback(), port}, error);
  if (error) return 0;
  http::request<http::empty_body> request(http::verb::get, target, 11);
  request.set(http::field::host, host);
  http::write(socket, request, error);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(socket, buffer, response, error);
  if (error) return 0;
  if (body) *body = response.body();
  return static_cast<int>(response.result_int());
}

class PhoneRemoteTest : public testing::Test {
 protected:
  void SetUp() override {
    port_ = FreePort();
    origin_ = "http://127.0.0.1:" + std::to_string(port_);
    folder_.WriteFile("Preferences.ini", "");
    folder_.WriteFile("Drivers\\Phone remote\\PhoneRemote.ini", "[Server]\r\nPort=" + std::to_string(port_) + "\r\n");
    std::filesystem::copy_file(StageDir() + "\\Drivers\\PhoneRemote.dll",
                               folder_.Path() / "Drivers" / "PhoneRemote.dll");
  }
  void TearDown() override { Unload(); }

  void Load() {
    module_.reset(LoadLibraryW((folder_.Path() / "Drivers" / "PhoneRemote.dll").wstring().c_str()));
    ASSERT_TRUE(module_);
    int32_t count = 0;
    Export<GetButtonsCountFn>(kGetButtonsCountExport)(&count);  // activation starts the server
    ASSERT_EQ(count, kPhoneButtonCount);
  }
  void Unload() {
    if (!module_) return;
    Export<ShutdownDriverFn>(kShutdownDriverExport)();
    module_.reset();
  }
  template <typename Fn>
  Fn Export(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_.get(), name)));
  }
  std::pair<int32_t, std::string> Status() const {
    char text[256] = {};
    const int32_t state = Export<DriverStatusFn>(kDriverStatusExport)(text, sizeof text);
    return {state, text};
  }
  // Opens the pairing window as "Pair a phone..." does and reads its code.
  std::string ShowCode() {
    EXPECT_EQ(Export<ShowPairingFn>("ShowPairing")(nullptr), 1);
    const HWND window = FindWindowW(kPairingWindowClass, nullptr);
    EXPECT_NE(window, nullptr);
    wchar_t text[32] = {};
    GetDlgItemTextW(window, kPairingCodeId, text, 32);
    std::string code;
    for (const wchar_t* c = text; *c; ++c) {
      if (*c >= L'0' && *c <= L'9') code += static_cast<char>(*c);
    }
    return code;
  }
  static std::string WrongCode(const std::string& code) { return code == "000000" ? "000001" : "000000"; }

  TempDir folder_;
  uint16_t port_ = 0;
  std::string origin_;
  ModuleHandle module_;
};

// Loading the plug-in and asking its name, as the host's scan does, must
// not start Winsock: that would run in DllMain, under the loader lock. The
// probe is a process of its own, since this one speaks WebSocket itself.
TEST_F(PhoneRemoteTest, LoadingThePlugInStartsNoWinsock) {
  std::string command = "\"" + TestPluginDir() + "\\phoneremote_winsock_probe.exe\" \"" +
                        (folder_.Path() / "Drivers" / "PhoneRemote.dll").string() + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(
      CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  const KernelHandle probe(process.hProcess);
  CloseHandle(process.hThread);
  ASSERT_EQ(WaitForSingleObject(probe.get(), 30000), WAIT_OBJECT_0);
  DWORD exitCode = 2;
  GetExitCodeProcess(probe.get(), &exitCode);
  EXPECT_EQ(exitCode, 0u) << "1: Winsock was started by loading the plug-in; 2: the plug-in did not load";
}

TEST_F(PhoneRemoteTest, NothingIsServedBeforeActivation) {
  module_.reset(LoadLibraryW((folder_.Path() / "Drivers" / "PhoneRemote.dll").wstring().c_str()));
  ASSERT_TRUE(module_);
  CountedName name;
  Export<DriverNameFn>(kDriverNameExport)(&name);  // what the host's scan asks
  EXPECT_EQ(CountedNameText(name), "Phone remote");
  EXPECT_EQ(HttpGet(port_, "127.0.0.1:" + std::to_string(port_), "/"), 0);
  Load();
  std::string page;
  EXPECT_EQ(HttpGet(port_, "127.0.0.1:" + std::to_string(port_), "/", &page), 200);
  EXPECT_NE(page.find("<title>Kestrum remote</title>"), std::string::npos);
  EXPECT_NE(page.find("/ws"), std::string::npos);
  EXPECT_EQ(HttpGet(port_, "127.0.0.1:" + std::to_string(port_), "/other"), 404);
  // A page asked for under a name, as a rebound address would be.
  EXPECT_EQ(HttpGet(port_, "evil.example:" + std::to_string(port_), "/"), 403);
  // The detail names the page's address; without a network address the
  // plug-in says so instead.
  const auto [state, detail] = Status();
  if (state == kDriverWaiting)
    EXPECT_NE(detail.find("no phone connected (http://"), std::string::npos) << detail;
  else
    EXPECT_EQ(detail, "no network");
}

TEST_F(PhoneRemoteTest, RefusalsActOnNothingAndAPairedPhonePresses) {
  Load();
  PressListener listener;
  std::string token;
  const std::string code = ShowCode();
  ASSERT_EQ(code.size(), 6u);
  WhilePumping([&] {
    // A foreign page's socket is refused at the handshake.
    EXPECT_FALSE(Phone(port_, "http://evil.example").Open());
    EXPECT_FALSE(Phone(port_, "").Open());
    {
      Phone phone(port_, origin_);
      ASSERT_TRUE(phone.Open());
      EXPECT_EQ(phone.Exchange("press OK"), "refused auth");  // no token
      EXPECT_EQ(phone.Read(), "<closed>");
    }
    {
      Phone phone(port_, origin_);
      EXPECT_EQ(phone.Exchange("auth " + std::string(64, 'a')), "refused token");
      EXPECT_EQ(phone.Read(), "<closed>");
    }
    {
      Phone phone(port_, origin_);
      EXPECT_EQ(phone.Exchange("bogus frame"), "refused malformed");
      EXPECT_EQ(phone.Read(), "<closed>");
    }
    Phone phone(port_, origin_);
    EXPECT_EQ(phone.Exchange("pair " + WrongCode(code) + " Test phone"), "refused code");
    const std::string paired = phone.Exchange("pair " + code + " Test phone");
    ASSERT_EQ(paired.rfind("paired ", 0), 0u) << paired;
    token = paired.substr(7);
    EXPECT_TRUE(phone.Send("press OK"));
    EXPECT_TRUE(phone.Send("press Menu"));
    // Larger than any frame the page sends: the connection ends unread.
    EXPECT_TRUE(phone.Send("text " + std::string(5000, 'x')));
    EXPECT_EQ(phone.Read(), "<closed>");
  });
  EXPECT_EQ(listener.Presses, (std::vector<int32_t>{4, 6}));

  // Only the token's hash is stored, beside the phone's name.
  const std::string stored = folder_.ReadFile("Drivers\\Phone remote\\PhoneRemote.ini");
  EXPECT_EQ(stored.find(token), std::string::npos);
  EXPECT_NE(stored.find(Sha256Hex(token)), std::string::npos);
  EXPECT_NE(stored.find("Test phone"), std::string::npos);

  // The code was for one phone.
  WhilePumping([&] {
    Phone phone(port_, origin_);
    EXPECT_EQ(phone.Exchange("pair " + code + " Second"), "refused code");
  });

  // The token works on a new connection and after a restart of the plug-in.
  Unload();
  Load();
  WhilePumping([&] {
    Phone phone(port_, origin_);
    EXPECT_EQ(phone.Exchange("auth " + token), "ok");
  });

  // Removed in the pairing window: the open session and the token go.
  ShowCode();
  Phone open(port_, origin_);
  WhilePumping([&] { EXPECT_EQ(open.Exchange("auth " + token), "ok"); });
  EXPECT_EQ(Status().first, kDriverReady);
  EXPECT_NE(Status().second.find("1 phone(s) connected at http://"), std::string::npos) << Status().second;
  const HWND window = FindWindowW(kPairingWindowClass, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(SendDlgItemMessageW(window, kPairingPhonesId, LB_GETCOUNT, 0, 0), 1);
  SendDlgItemMessageW(window, kPairingPhonesId, LB_SETCURSEL, 0, 0);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(kPairingRemoveId, BN_CLICKED), 0);
  EXPECT_EQ(SendDlgItemMessageW(window, kPairingPhonesId, LB_GETCOUNT, 0, 0), 0);
  listener.Presses.clear();
  WhilePumping([&] {
    EXPECT_EQ(open.Exchange("press OK"), "refused auth");
    Phone phone(port_, origin_);
    EXPECT_EQ(phone.Exchange("auth " + token), "refused token");
  });
  EXPECT_TRUE(listener.Presses.empty());
  EXPECT_EQ(folder_.ReadFile("Drivers\\Phone remote\\PhoneRemote.ini").find(Sha256Hex(token)), std::string::npos);
}

// The pairing window speaks the language the settings window stored.
TEST_F(PhoneRemoteTest, PairingWindowTakesTheStoredLanguage) {
  folder_.WriteFile("Preferences.ini", "[Localization]\r\nLanguage=Russian\r\n");
  std::filesystem::create_directories(folder_.Path() / "localization");
  std::filesystem::copy_file(StageDir() + "\\localization\\Russian.ini",
                             folder_.Path() / "localization" / "Russian.ini");
  Load();
  ShowCode();
  const HWND window = FindWindowW(kPairingWindowClass, nullptr);
  ASSERT_NE(window, nullptr);
  wchar_t caption[64] = {};
  GetWindowTextW(window, caption, 64);
  EXPECT_STREQ(caption,
               L"\u041f\u043e\u0434\u043a\u043b\u044e\u0447\u0435\u043d\u0438\u0435 "
               L"\u0442\u0435\u043b\u0435\u0444\u043e\u043d\u0430");
  wchar_t button[64] = {};
  GetDlgItemTextW(window, kPairingRemoveId, button, 64);
  EXPECT_STREQ(button, L"\u0423\u0434\u0430\u043b\u0438\u0442\u044c");
}

TEST_F(PhoneRemoteTest, FiveWrongCodesLockPairing) {
  Load();
  const std::string code = ShowCode();
  WhilePumping([&] {
    Phone phone(port_, origin_);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(phone.Exchange("pair " + WrongCode(code) + " x"), "refused code");
    const std::string locked = phone.Exchange("pair " + code + " x");
    EXPECT_EQ(locked.rfind("refused locked ", 0), 0u) << locked;
    // Nothing was paired: a press is still refused.
    EXPECT_EQ(phone.Exchange("press OK"), "refused auth");
  });
}

TEST_F(PhoneRemoteTest, APortInUseIsReported) {
  asio::io_context io;
  tcp::acceptor taken(io, tcp::endpoint(asio::ip::address_v4::any(), port_));
  Load();
  EXPECT_TRUE(PumpMessagesUntil([&] { return Status().first == kDriverFailed; }, 10000));
  EXPECT_EQ(Status().second, "port " + std::to_string(port_) + " in use");
}

}  // namespace
