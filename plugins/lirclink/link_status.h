#pragma once
// What LircLink tells the host about its connection (the DriverStatus
// export): a state of the plug-in contract and a short detail. Platform-free,
// so the texts and the rounding of the wait are tested natively.
#include <cstdint>
#include <string>
#include <string_view>

enum class LinkPhase {
  NotStarted,      // the client could not start; Reason says why
  Connecting,      // an attempt is under way
  WaitingToRetry,  // the last attempt failed or the connection was lost
  Connected,
};

struct LinkStatus {
  int32_t State = 0;  // a DriverState
  std::string Detail;
};

// server: "127.0.0.1:8765". msToRetry: the wait left before the next attempt
// (WaitingToRetry only). reason: why the client did not start (NotStarted only).
LinkStatus DescribeLink(LinkPhase phase, std::string_view server, uint32_t msToRetry, std::string_view reason);
