/*
 * Reads the held button's code straight from the report's second byte, after the report id.
 */
#include "plugins/hidremote/media_center_report.h"

std::optional<std::vector<uint16_t>> MediaCenterUsages(const uint8_t* report, size_t size) {
  if (report == nullptr || size < 2) return std::nullopt;
  if (report[1] == 0) return std::vector<uint16_t>{};
  return std::vector<uint16_t>{report[1]};
}
