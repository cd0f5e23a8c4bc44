/*
 * Copies text into and out of the fixed 256-byte name, cutting it at 255 characters. Bytes past
 * Length are left as they were.
 */
#include "common/counted_name.h"

#include <algorithm>
#include <cstring>

void SetCountedName(CountedName& name, std::string_view text) {
  const size_t length = std::min<size_t>(text.size(), sizeof name.Chars);
  std::memcpy(name.Chars, text.data(), length);
  name.Length = static_cast<unsigned char>(length);
}

std::string CountedNameText(const CountedName& name) { return std::string(name.Chars, name.Length); }
