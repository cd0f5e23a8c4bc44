#include "plugins/phoneremote/phone_message.h"

#include <charconv>

namespace {
std::pair<std::string_view, std::string_view> SplitVerb(std::string_view frame) {
  const size_t space = frame.find(' ');
  if (space == std::string_view::npos) return {frame, {}};
  return {frame.substr(0, space), frame.substr(space + 1)};
}

bool ParseInt(std::string_view text, int32_t limit, int32_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && value >= -limit && value <= limit;
}

bool AllOf(std::string_view text, bool (*accepted)(char)) {
  for (const char c : text) {
    if (!accepted(c)) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLowerHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

PhoneMessage Malformed() { return {}; }
}  // namespace

bool IsPlainUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') return false;
      if (lead == 0x7F) return false;
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000)) return false;
    if ((point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

PhoneMessage ParsePhoneMessage(std::string_view frame) {
  const auto [verb, rest] = SplitVerb(frame);
  PhoneMessage message;
  if (verb == "pair") {
    const auto [code, name] = SplitVerb(rest);
    if (code.size() != 6 || !AllOf(code, IsDigit)) return Malformed();
    if (name.empty() || name.size() > kMaxPhoneNameBytes || !IsPlainUtf8(name)) return Malformed();
    if (name.find_first_of("\t\r\n") != std::string_view::npos) return Malformed();
    message.Verb = PhoneVerb::Pair;
    message.Code = std::string(code);
    message.Name = std::string(name);
  } else if (verb == "auth") {
    if (rest.size() != 64 || !AllOf(rest, IsLowerHex)) return Malformed();
    message.Verb = PhoneVerb::Auth;
    message.Token = std::string(rest);
  } else if (verb == "press") {
    if (rest.empty() || rest.size() > kMaxPhoneNameBytes) return Malformed();
    message.Verb = PhoneVerb::Press;
    message.Name = std::string(rest);
  } else if (verb == "text") {
    if (rest.empty() || rest.size() > kMaxTextBytes || !IsPlainUtf8(rest)) return Malformed();
    message.Verb = PhoneVerb::Text;
    message.Text = std::string(rest);
  } else if (verb == "move") {
    const auto [x, y] = SplitVerb(rest);
    if (!ParseInt(x, kMaxMoveStep, message.X) || !ParseInt(y, kMaxMoveStep, message.Y)) return Malformed();
    message.Verb = PhoneVerb::Move;
  } else if (verb == "click") {
    if (rest != "left" && rest != "right") return Malformed();
    message.Verb = PhoneVerb::Click;
    message.RightButton = rest == "right";
  } else if (verb == "scroll") {
    if (!ParseInt(rest, kMaxScrollLines, message.X)) return Malformed();
    message.Verb = PhoneVerb::Scroll;
  }
  return message;
}
