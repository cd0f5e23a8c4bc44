#pragma once
// The keys each remote button sends while a started program runs.
#include <cstdint>
#include <string>
#include <vector>

struct KeyTable {
  std::vector<int32_t> Codes;  // virtual-key codes in key-list order
  int32_t Count() const { return static_cast<int32_t>(Codes.size()); }
  int32_t Code(int32_t k) const { return Codes[static_cast<size_t>(k)]; }
  // Throws UserError for an element that is no decimal integer.
  void LoadKeyList(const std::string& keyList);
};

// One table per button code 0..n-1 from the key lists by code. All or
// nothing: a malformed list throws before any table is handed out.
std::vector<KeyTable> PrepareTables(const std::vector<std::string>& keyListsByCode);

struct KeyEvent {
  uint8_t VirtualKey;
  bool Up;
  bool Extended;  // sent with the extended-key flag, as a keyboard sends it
};
// Keys go down in list order and come up in reverse, so 17,67 is
// Ctrl down, C down, C up, Ctrl up. Only the low 8 bits are a key.
std::vector<KeyEvent> KeyEventsFor(const KeyTable& table);
// The key-ups that release what the first sent events left held, last
// pressed first: when the system took only part of a replay, no key may
// stay down.
std::vector<KeyEvent> ReleasesAfter(const std::vector<KeyEvent>& events, size_t sent);
