// Frames as a page (or anyone on the network) may send them, one session
// after another over one book: each frame is split at NUL bytes of the
// input. Whatever arrives, nothing is acted on before a token was accepted
// or a pairing succeeded, presses stay inside the table, text is valid
// UTF-8 and pointer steps inside their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <algorithm>
#include <string>
#include <string_view>

#include "plugins/phoneremote/pairing_book.h"
#include "plugins/phoneremote/phone_buttons.h"
#include "plugins/phoneremote/phone_message.h"
#include "plugins/phoneremote/phone_session.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

struct CheckedActions : PhoneActions {
  const PhoneSession* session = nullptr;
  void Acting() const { Check(session != nullptr && session->Authenticated()); }
  void Press(int32_t code) override {
    Acting();
    Check(code >= 0 && code < kPhoneButtonCount);
  }
  void Type(std::string_view utf8) override {
    Acting();
    Check(!utf8.empty() && utf8.size() <= kMaxTextBytes && IsPlainUtf8(utf8));
  }
  void Move(int32_t dx, int32_t dy) override {
    Acting();
    Check(std::abs(dx) <= kMaxMoveStep && std::abs(dy) <= kMaxMoveStep);
  }
  void Click(bool) override { Acting(); }
  void Scroll(int32_t lines) override {
    Acting();
    Check(std::abs(lines) <= kMaxScrollLines);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fixed code, so that the fuzzer can find it: "pair 123456 ...".
  uint32_t counter = 0;
  PairingBook book(
      [&counter](uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(counter++);
      },
      [](std::string_view token) { return "#" + std::string(token); });
  book.OpenPairing(0);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckedActions actions;
  auto session = std::make_unique<PhoneSession>(book, actions);
  actions.session = session.get();
  size_t begin = 0;
  int64_t now = 0;
  while (begin <= input.size()) {
    const size_t end = std::min(input.find('\0', begin), input.size());
    const SessionReply reply = session->Handle(input.substr(begin, end - begin), now, now);
    ++now;
    if (reply.Text.rfind("paired ", 0) == 0) Check(reply.Text.size() == 7 + 64 && !book.Phones().empty());
    if (reply.Close) {
      session = std::make_unique<PhoneSession>(book, actions);
      actions.session = session.get();
    }
    begin = end + 1;
  }
  return 0;
}
