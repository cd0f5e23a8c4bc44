#pragma once
// One phone's WebSocket, from its first frame to its last: nothing it sends
// is acted on until it has presented a paired phone's token (or paired),
// and every later frame is checked again against the book, so removing a
// phone in the settings window shuts out a page that is still open.
#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/phoneremote/pairing_book.h"

// What an accepted message does on the PC; the Win32 layer posts presses
// and types with SendInput.
class PhoneActions {
 public:
  virtual ~PhoneActions() = default;
  virtual void Press(int32_t code) = 0;
  virtual void Type(std::string_view utf8) = 0;
  virtual void Move(int32_t dx, int32_t dy) = 0;
  virtual void Click(bool right) = 0;
  virtual void Scroll(int32_t lines) = 0;
};

struct SessionReply {
  std::string Text;    // the frame to send back; empty for none
  bool Close = false;  // end the connection after sending Text
};

class PhoneSession {
 public:
  PhoneSession(PairingBook& book, PhoneActions& actions) : book_(book), actions_(actions) {}

  // One text frame. now: the steady seconds of the pairing rules;
  // wallClock: what is stored as the phone's last use.
  SessionReply Handle(std::string_view frame, int64_t now, int64_t wallClock);

  bool Authenticated() const { return book_.Holds(phoneId_); }

 private:
  PairingBook& book_;
  PhoneActions& actions_;
  uint32_t phoneId_ = 0;
};
