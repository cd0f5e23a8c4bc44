#pragma once
// The Media Center remote's own report (usage page 0xFFBC, usage 0x88): the
// report id, then one byte with the code of the button held, 0 when none
// is. Read from the bytes, as Microsoft documents it for programs that take
// the remote's input: the report's descriptor declares the code as an array
// index whose logical range (0 to 1) the codes do not keep, so a
// descriptor-driven parser would drop them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The codes the report shows as held (none, or the one); nothing when the
// report is too short to hold a code.
std::optional<std::vector<uint16_t>> MediaCenterUsages(const uint8_t* report, size_t size);
