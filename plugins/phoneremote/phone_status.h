#pragma once
// What the phone remote tells the host (the DriverStatus export).
#include <cstdint>
#include <string>
#include <string_view>

struct PhoneStatus {
  int32_t State = 0;  // a DriverState
  std::string Detail;
};

// address: the PC's address on the local network, empty when it has none.
// failure: why the server does not run ("port 8766 in use"); empty while it runs.
PhoneStatus DescribePhones(size_t connected, std::string_view address, uint16_t port, std::string_view failure);

// "http://<address>:<port>", the address the page is opened at.
std::string PageAddress(std::string_view address, uint16_t port);
