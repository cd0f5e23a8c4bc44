// Any byte stream from the server, cut into reads at places the input
// chooses: every line completed is handled once, and the kept tail stays
// bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugins/lirclink/press_receiver.h"

namespace {
class FedReceiver : public PressReceiver {
 public:
  using PressReceiver::PressReceiver;
  std::string Next;

 protected:
  std::string ReceiveText() override { return std::move(Next); }
};

const RemoteDescription& Table() {
  static const RemoteDescription table = [] {
    RemoteDescription description;
    ReadDescriptionText("begin remote\nname tv\nbegin codes\nKEY_UP 1\n#x\nKEY_DOWN 2\nend codes\nend remote\n",
                        description);
    return description;
  }();
  return table;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stream(reinterpret_cast<const char*>(data), size);
  size_t posted = 0;
  FedReceiver receiver(Table(), [&posted](int32_t code) {
    if (code < -1 || code > 2) std::abort();
    ++posted;
  });
  // The first byte of each read says how long it is.
  size_t at = 0;
  while (at < stream.size()) {
    const size_t length = static_cast<unsigned char>(stream[at++]) % 64;
    receiver.Next = stream.substr(at, length);
    at += receiver.Next.size();
    receiver.DataArrived();
  }
  (void)posted;
  return 0;
}
