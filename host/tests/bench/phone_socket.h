#pragma once
// The phone remote's WebSocket, both ends, for the key benchmark: the client
// a phone's page is (it pairs with the shown code and sends presses), and the
// floor's server, the least that turns a WebSocket press into a keystroke.
// Boost.Beast stays inside phone_socket.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class PhoneSocket {
 public:
  // Connects to 127.0.0.1:port as the page served there would.
  explicit PhoneSocket(uint16_t port);
  ~PhoneSocket();
  PhoneSocket(const PhoneSocket&) = delete;
  PhoneSocket& operator=(const PhoneSocket&) = delete;

  bool Open() const;
  bool Send(const std::string& text);
  // The next frame; empty when none came within five seconds or the
  // connection ended.
  std::string Read();

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

// Accepts one WebSocket on 127.0.0.1:port and hands each text frame to
// onFrame until the connection ends; false when it could not listen.
bool ServePhoneFrames(uint16_t port, const std::function<void(const std::string& frame)>& onFrame);
