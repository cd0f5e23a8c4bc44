#include "plugins/phoneremote/phone_status.h"

#include "plugin_api/kestrum_plugin.h"

std::string PageAddress(std::string_view address, uint16_t port) {
  return "http://" + std::string(address) + ":" + std::to_string(port);
}

PhoneStatus DescribePhones(size_t connected, std::string_view address, uint16_t port, std::string_view failure) {
  if (!failure.empty()) return {kDriverFailed, std::string(failure)};
  if (address.empty()) return {kDriverFailed, "no network"};
  const std::string page = PageAddress(address, port);
  if (connected == 0) return {kDriverWaiting, "no phone connected (" + page + ")"};
  return {kDriverReady, std::to_string(connected) + " phone(s) connected at " + page};
}
