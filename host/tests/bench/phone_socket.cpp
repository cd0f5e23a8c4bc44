/*
 * Implements the phone WebSocket client and the one-connection server declared in phone_socket.h,
 * using Boost.Beast over loopback TCP. A client's Connection keeps its own io_context, the stream
 * built on it, and whether the handshake succeeded. The constructor connects, sets the socket's
 * options and shakes hands; Send and Read then use that same stream synchronously.
 * ServePhoneFrames builds its own acceptor and stream and runs until the one connection it accepts
 * ends.
 */
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "host/tests/bench/phone_socket.h"

#include <windows.h>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct PhoneSocket::Connection {
  asio::io_context io;
  websocket::stream<tcp::socket> ws{io};
  bool open = false;
};

// A failed connect returns at once and a failed handshake leaves open false, so Open() is the only
// sign of either; Send and Read then simply fail.
PhoneSocket::PhoneSocket(uint16_t port) : connection_(std::make_unique<Connection>()) {
  beast::error_code error;
  auto& ws = connection_->ws;
  ws.next_layer().connect({asio::ip::address_v4::loopback(), port}, error);
  if (error) return;
  ws.next_layer().set_option(tcp::no_delay(true), error);
  const DWORD timeoutMs = 5000;
  // The receive timeout on the native socket makes a blocking read fail after five seconds instead
  // of waiting forever.
  setsockopt(ws.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
             sizeof timeoutMs);
  const std::string host = "127.0.0.1:" + std::to_string(port);
  ws.set_option(websocket::stream_base::decorator(
      [host](websocket::request_type& request) { request.set(beast::http::field::origin, "http://" + host); }));
  ws.handshake(host, "/ws", error);
  connection_->open = !error;
  // Every later write goes out as a text frame.
  ws.text(true);
}

PhoneSocket::~PhoneSocket() = default;

bool PhoneSocket::Open() const { return connection_->open; }

bool PhoneSocket::Send(const std::string& text) {
  beast::error_code error;
  connection_->ws.write(asio::buffer(text), error);
  return !error;
}

std::string PhoneSocket::Read() {
  beast::flat_buffer buffer;
  beast::error_code error;
  connection_->ws.read(buffer, error);
  // A timeout, a closed connection and an empty frame all come back as the same empty string.
  return error ? std::string() : beast::buffers_to_string(buffer.data());
}

bool ServePhoneFrames(uint16_t port, const std::function<void(const std::string& frame)>& onFrame) {
  asio::io_context io;
  beast::error_code error;
  tcp::acceptor acceptor(io);
  acceptor.open(tcp::v4(), error);
  if (!error) acceptor.bind({asio::ip::address_v4::loopback(), port}, error);
  // A backlog of one: only a single client is expected.
  if (!error) acceptor.listen(1, error);
  if (error) return false;
  tcp::socket socket(io);
  acceptor.accept(socket, error);
  if (error) return false;
  socket.set_option(tcp::no_delay(true), error);
  websocket::stream<tcp::socket> ws(std::move(socket));
  ws.accept(error);
  if (error) return false;
  while (true) {
    beast::flat_buffer buffer;
    ws.read(buffer, error);
    // Any read error, a normal close included, ends serving with true; false comes only from
    // listening, accepting or the handshake.
    if (error) return true;
    onFrame(beast::buffers_to_string(buffer.data()));
  }
}
