#include "plugins/phoneremote/web_origin.h"

#include <charconv>
#include <string>

namespace {
bool IsIpv4(std::string_view text) {
  int parts = 0;
  while (true) {
    const size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    unsigned value = 0;
    const char* end = part.data() + part.size();
    const auto [stop, error] = std::from_chars(part.data(), end, value);
    if (part.empty() || part.size() > 3 || error != std::errc() || stop != end || value > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return parts == 4;
}
}  // namespace

bool IsServedHost(std::string_view host, uint16_t port) {
  const std::string suffix = ":" + std::to_string(port);
  // The port must be a suffix that follows a non-empty name.
  if (host.size() <= suffix.size() || host.substr(host.size() - suffix.size()) != suffix) return false;
  const std::string_view name = host.substr(0, host.size() - suffix.size());
  return name == "localhost" || IsIpv4(name);
}

bool IsOwnOrigin(std::string_view origin, std::string_view host, uint16_t port) {
  constexpr std::string_view kScheme = "http://";
  return IsServedHost(host, port) && origin.size() == kScheme.size() + host.size() &&
         origin.substr(0, kScheme.size()) == kScheme && origin.substr(kScheme.size()) == host;
}
