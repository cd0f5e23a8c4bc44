#include "plugins/lirclink/link_status.h"

#include "plugin_api/kestrum_plugin.h"

LinkStatus DescribeLink(LinkPhase phase, std::string_view server, uint32_t msToRetry, std::string_view reason) {
  const std::string where(server);
  switch (phase) {
    case LinkPhase::Connected:
      return {kDriverReady, "connected to " + where};
    case LinkPhase::Connecting:
      return {kDriverWaiting, "connecting to " + where};
    case LinkPhase::WaitingToRetry: {
      // Whole seconds, rounded up: "next try in 0 s" would be a lie while
      // the timer has yet to fire.
      const uint32_t seconds = msToRetry == 0 ? 0 : (msToRetry + 999) / 1000;
      return {kDriverWaiting, where + ", next try in " + std::to_string(seconds) + " s"};
    }
    case LinkPhase::NotStarted:
      break;
  }
  return {kDriverFailed, std::string(reason)};
}
