/*
 * Compares by widening to 64 bits, so -1 and 4294967295 differ. ButtonIndexOfCode returns the
 * first match, so a duplicated code resolves to the earlier button.
 */
#include "host/remote/button_codes.h"

#include <cstddef>

bool SameCode(uint32_t pressed, int32_t code) { return static_cast<int64_t>(pressed) == static_cast<int64_t>(code); }

int32_t ButtonIndexOfCode(const std::vector<int32_t>& codes, uint32_t pressed) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (SameCode(pressed, codes[i])) return static_cast<int32_t>(i);
  }
  return -1;
}
