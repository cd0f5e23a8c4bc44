// Any text as a key list: either codes that format back to the same list,
// or a UserError naming one element.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "config/value_encodings.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const std::vector<int32_t> codes = ParseKeyList(text);
    std::string joined;
    for (size_t i = 0; i < codes.size(); ++i) joined += (i ? "," : "") + std::to_string(codes[i]);
    Check(ParseKeyList(joined) == codes);
    Check(ParseKeyList(joined + ",") == codes);
    const size_t commas = static_cast<size_t>(std::count(text.begin(), text.end(), ','));
    Check(codes.size() == commas + 1 || (codes.size() == commas && text.back() == ','));
  } catch (const UserError& error) {
    const std::string message = error.what();
    // what() ends at a NUL byte of the element.
    if (text.find('\0') != std::string::npos) {
      Check(!message.empty() && message[0] == '\'');
      return 0;
    }
    const std::string tail = "' is not a valid integer value";
    Check(message.size() >= tail.size() + 1 && message[0] == '\'' &&
          message.compare(message.size() - tail.size(), tail.size(), tail) == 0);
    const std::string element = message.substr(1, message.size() - tail.size() - 1);
    Check(element.find(',') == std::string::npos && text.find(element) != std::string::npos);
  }
  return 0;
}
