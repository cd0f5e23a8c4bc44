/*
 * Builds the message that KESTRUM_CHECK reports and throws it as std::logic_error, so it never
 * returns.
 */
#include "common/check.h"

#include <string>

void FailCheck(const char* condition, const char* file, int line) {
  throw std::logic_error(std::string("check failed: ") + condition + " (" + file + ":" + std::to_string(line) + ")");
}
