// Asio wants Winsock's headers before <windows.h>: it comes first.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/host_name.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "plugins/phoneremote/phone_server.h"

#include <windows.h>

#include <chrono>
#include <ctime>
#include <optional>

#include "plugins/phoneremote/phone_page.h"
#include "plugins/phoneremote/web_origin.h"
#include "win32/sockets.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
// Asio starts Winsock from a global object's constructor and ends it from
// its destructor. In a DLL those run inside DllMain, under the loader lock,
// where Winsock must be neither started (WSAStartup loads the providers'
// DLLs) nor ended; and the host loads every plug-in at its scan, to ask
// its name. This object, made before every other global of the module,
// tells Asio that the module starts Winsock itself: the server does, on the
// host's thread, for as long as it lives.
__attribute__((init_priority(101))) const asio::detail::winsock_init<>::manual kWinsockStartedByTheServer;

constexpr auto kAddressRefresh = std::chrono::seconds(5);
constexpr auto kRequestTime = std::chrono::seconds(30);

int64_t SteadySeconds() { return static_cast<int64_t>(GetTickCount64() / 1000); }
int64_t WallClockSeconds() { return static_cast<int64_t>(std::time(nullptr)); }
}  // namespace

struct PhoneServer::Core {
  Core(PhoneServer& server, GuardedBook& book, PhoneActions& actions) : Server(server), Book(book), Actions(actions) {}

  void Listen();
  void Accept();
  void RefreshAddress();
  void Run();
  void PhoneJoined() { ++Server.connected_; }
  void PhoneLeft() { --Server.connected_; }

  PhoneServer& Server;
  GuardedBook& Book;
  PhoneActions& Actions;
  WinsockSession Winsock{MAKEWORD(2, 2)};  // before every socket, after the last
  asio::io_context Io{1};
  asio::executor_work_guard<asio::io_context::executor_type> Work{Io.get_executor()};
  tcp::acceptor Acceptor{Io};
  asio::steady_timer AddressTimer{Io};

  mutable std::mutex StateLock;  // Failure and the addresses, read by the host's thread
  std::string Failure;
  std::string Address;
  std::string ReachedAddress;  // where the last phone reached the server

  HANDLE Thread = nullptr;
  HANDLE Parked = nullptr;  // set by the thread as it parks for good
  HANDLE Never = nullptr;   // never set: the parked thread waits on it
  std::atomic<bool> Abandoning{false};
};

namespace {
class WebSocketSession : public std::enable_shared_from_this<WebSocketSession> {
 public:
  WebSocketSession(PhoneServer::Core& core, tcp::socket socket)
      : core_(core), ws_(std::move(socket)), session_(core.Book.Book, core.Actions) {}
  ~WebSocketSession() {
    if (counted_) core_.PhoneLeft();
  }

  void Start(http::request<http::string_body> request) {
    ws_.read_message_max(kMaxPhoneFrame);
    // Pings an idle phone, and drops one that neither answers nor closes.
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
      if (!error) self->Read();
    });
  }

 private:
  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, size_t) { self->Arrived(error); });
  }

  // An error ends the session: the phone closed, the connection broke, or
  // the frame was larger than kMaxPhoneFrame (Beast closes with 1009).
  void Arrived(beast::error_code error) {
    if (error) return;
    if (!ws_.got_text()) {
      Answer({"refused malformed", true});
      return;
    }
    const std::string frame = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    SessionReply reply;
    bool authenticated = false;
    {
      std::lock_guard<std::mutex> lock(core_.Book.Lock);
      reply = session_.Handle(frame, SteadySeconds(), WallClockSeconds());
      if (reply.Text == "ok" || reply.Text.rfind("paired ", 0) == 0) core_.Book.Save();
      authenticated = session_.Authenticated();
    }
    if (authenticated != counted_) {
      counted_ = authenticated;
      if (authenticated)
        core_.PhoneJoined();
      else
        core_.PhoneLeft();
    }
    Answer(std::move(reply));
  }

  void Answer(SessionReply reply) {
    if (reply.Text.empty()) {
      if (reply.Close)
        Close();
      else
        Read();
      return;
    }
    reply_ = std::move(reply.Text);
    ws_.text(true);
    ws_.async_write(asio::buffer(reply_),
                    [self = shared_from_this(), close = reply.Close](beast::error_code error, size_t) {
                      if (error) return;
                      if (close)
                        self->Close();
                      else
                        self->Read();
                    });
  }

  void Close() {
    ws_.async_close(websocket::close_code::policy_error, [self = shared_from_this()](beast::error_code) {});
  }

  PhoneServer::Core& core_;
  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  PhoneSession session_;
  std::string reply_;
  bool counted_ = false;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(PhoneServer::Core& core, tcp::socket socket) : core_(core), stream_(std::move(socket)) {}

  void Start() {
    parser_.emplace();
    parser_->header_limit(8 * 1024);
    parser_->body_limit(1024);
    stream_.expires_after(kRequestTime);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, size_t) { self->Arrived(error); });
  }

 private:
  void Arrived(beast::error_code error) {
    if (error) return;
    http::request<http::string_body> request = parser_->release();
    const uint16_t port = core_.Server.Port();
    const std::string host(request[http::field::host]);
    const std::string origin(request[http::field::origin]);
    if (websocket::is_upgrade(request)) {
      if (request.target() != "/ws" || !IsOwnOrigin(origin, host, port)) {
        Respond(http::status::forbidden, "refused\n");
        return;
      }
      stream_.expires_never();
      std::make_shared<WebSocketSession>(core_, stream_.release_socket())->Start(std::move(request));
      return;
    }
    if (request.method() != http::verb::get || !IsServedHost(host, port)) {
      Respond(http::status::forbidden, "refused\n");
    } else if (request.target() == "/") {
      Respond(http::status::ok, kPhonePage, "text/html; charset=utf-8");
    } else {
      Respond(http::status::not_found, "not found\n");
    }
  }

  void Respond(http::status status, std::string_view body, const char* type = "text/plain; charset=utf-8") {
    response_ = http::response<http::string_body>(status, 11);
    response_.set(http::field::content_type, type);
    response_.set(http::field::cache_control, "no-store");
    response_.body() = std::string(body);
    response_.keep_alive(false);
    response_.prepare_payload();
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code, size_t) {
      beast::error_code ignored;
      self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    });
  }

  PhoneServer::Core& core_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
};
}  // namespace

void PhoneServer::Core::Listen() {
  const uint16_t port = Server.Port();
  beast::error_code error;
  Acceptor.open(tcp::v4(), error);
  if (!error) {
    // Without it, Windows lets another program bind the same port with
    // SO_REUSEADDR and take the phones' connections.
    BOOL exclusive = TRUE;
    setsockopt(Acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof exclusive);
    Acceptor.bind({asio::ip::address_v4::any(), port}, error);
  }
  if (!error) Acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (!error) {
    Accept();
    return;
  }
  std::lock_guard<std::mutex> lock(StateLock);
  if (error == asio::error::address_in_use || error == asio::error::access_denied)
    Failure = "port " + std::to_string(port) + " in use";
  else
    Failure = "cannot listen on port " + std::to_string(port) + ": " + error.message();
}

void PhoneServer::Core::Accept() {
  Acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !Acceptor.is_open()) return;
    if (!error) {
      beast::error_code ignored;
      const tcp::endpoint local = socket.local_endpoint(ignored);
      if (!ignored) {
        std::lock_guard<std::mutex> lock(StateLock);
        ReachedAddress = local.address().to_string();
      }
      std::make_shared<HttpSession>(*this, std::move(socket))->Start();
    }
    Accept();
  });
}

void PhoneServer::Core::RefreshAddress() {
  std::string found;
  beast::error_code error;
  const std::string name = asio::ip::host_name(error);
  if (!error) {
    tcp::resolver resolver(Io);
    const auto results = resolver.resolve(tcp::v4(), name, "", error);
    if (!error) {
      for (const auto& entry : results) {
        const asio::ip::address address = entry.endpoint().address();
        if (!address.is_loopback()) {
          found = address.to_string();
          break;
        }
      }
    }
  }
  {
    std::lock_guard<std::mutex> lock(StateLock);
    Address = found;
  }
  AddressTimer.expires_after(kAddressRefresh);
  AddressTimer.async_wait([this](beast::error_code wait) {
    if (!wait) RefreshAddress();
  });
}

void PhoneServer::Core::Run() {
  RefreshAddress();
  Io.run();
  // Parked in one call that signals and waits, so that no instruction of
  // this module runs after PrepareForLoaderLock has returned.
  if (Abandoning) SignalObjectAndWait(Parked, Never, INFINITE, FALSE);
}

namespace {
DWORD WINAPI RunServerThread(void* core) {
  static_cast<PhoneServer::Core*>(core)->Run();
  return 0;
}
}  // namespace

PhoneServer::PhoneServer(uint16_t port, GuardedBook& book, PhoneActions& actions)
    : port_(port), core_(std::make_unique<Core>(*this, book, actions)) {
  core_->Parked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  core_->Never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!core_->Parked || !core_->Never) throw std::runtime_error("no events for the server's thread");
  // Before the thread: the page is served, or the failure known, once the
  // activation that made the server returns.
  core_->Listen();
  core_->Thread = CreateThread(nullptr, 0, RunServerThread, core_.get(), 0, nullptr);
  if (!core_->Thread) throw std::runtime_error("cannot start the server's thread");
}

PhoneServer::~PhoneServer() {
  if (!core_) return;
  asio::post(core_->Io, [core = core_.get()] {
    beast::error_code ignored;
    core->Acceptor.close(ignored);
    core->AddressTimer.cancel();
    core->Work.reset();
  });
  core_->Io.stop();
  WaitForSingleObject(core_->Thread, INFINITE);
  for (HANDLE handle : {core_->Thread, core_->Parked, core_->Never}) CloseHandle(handle);
  core_.reset();  // the sessions go with the io_context, before connected_
}

void PhoneServer::PrepareForLoaderLock() {
  if (!core_) return;
  core_->Abandoning = true;
  core_->Io.stop();
  WaitForSingleObject(core_->Parked, INFINITE);
  static_cast<void>(core_.release());
}

std::string PhoneServer::Failure() const {
  std::lock_guard<std::mutex> lock(core_->StateLock);
  return core_->Failure;
}

std::string PhoneServer::LocalAddress() const {
  std::lock_guard<std::mutex> lock(core_->StateLock);
  return core_->Address.empty() ? core_->ReachedAddress : core_->Address;
}
