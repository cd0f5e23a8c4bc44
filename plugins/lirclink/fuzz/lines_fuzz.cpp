// Any byte stream from the server, cut into reads at places the input
// chooses: the lines handed on are exactly the stream's lines that fit the
// bound, the kept tail is the unfinished line (or nothing once it outgrew
// the bound), and the receiver on the same reads posts only table codes.
//
// Each read starts with one byte: below 0x80 it is followed by (byte % 64)
// bytes of the read; from 0x80 on it is followed by one byte repeated
// ((byte & 0x7f) + 1) * 1024 times, so short inputs reach lines beyond the
// bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugins/lirclink/line_splitter.h"
#include "plugins/lirclink/press_receiver.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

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

std::vector<std::string> Reads(const uint8_t* data, size_t size) {
  std::vector<std::string> reads;
  size_t at = 0;
  while (at < size) {
    const uint8_t head = data[at++];
    if (head < 0x80) {
      const size_t length = std::min<size_t>(head % 64, size - at);
      reads.emplace_back(reinterpret_cast<const char*>(data) + at, length);
      at += length;
    } else if (at < size) {
      reads.emplace_back((static_cast<size_t>(head & 0x7f) + 1) * 1024, static_cast<char>(data[at++]));
    }
  }
  return reads;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> reads = Reads(data, size);
  std::string stream;
  for (const std::string& read : reads) stream += read;

  // What a correct splitter hands on, from the whole stream at once.
  std::vector<std::string> expected;
  size_t begin = 0;
  for (size_t end = stream.find('\n'); end != std::string::npos; end = stream.find('\n', begin)) {
    std::string line = stream.substr(begin, end - begin);
    if (line.size() <= LineSplitter::kMaxLineLength) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      expected.push_back(std::move(line));
    }
    begin = end + 1;
  }
  const size_t unfinished = stream.size() - begin;

  LineSplitter splitter;
  std::vector<std::string> lines;
  FedReceiver receiver(Table(), [](int32_t code, int32_t) { Check(code >= -1 && code <= 2); });
  for (const std::string& read : reads) {
    splitter.Feed(read, [&lines](std::string_view line) { lines.emplace_back(line); });
    Check(splitter.TailSize() <= LineSplitter::kMaxLineLength);
    receiver.Next = read;
    receiver.DataArrived();
  }
  Check(lines == expected);
  Check(splitter.TailSize() == (unfinished <= LineSplitter::kMaxLineLength ? unfinished : 0));
  return 0;
}
