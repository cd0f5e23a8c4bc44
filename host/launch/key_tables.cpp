/*
 * Turns stored key lists into one table per button and a table into the down and up events to
 * send. ReleasesAfter works out the ups for a replay the system took only part of, so that no key
 * stays down.
 */
#include "host/launch/key_tables.h"

#include <algorithm>

#include "config/value_encodings.h"
#include "host/launch/extended_keys.h"

void KeyTable::LoadKeyList(const std::string& keyList) { Codes = ParseKeyList(keyList); }

std::vector<KeyTable> PrepareTables(const std::vector<std::string>& keyListsByCode) {
  std::vector<KeyTable> tables(keyListsByCode.size());
  for (size_t c = 0; c < keyListsByCode.size(); ++c) tables[c].LoadKeyList(keyListsByCode[c]);
  return tables;
}

std::vector<KeyEvent> KeyEventsFor(const KeyTable& table) {
  std::vector<KeyEvent> events;
  events.reserve(table.Codes.size() * 2);
  const auto event = [](int32_t code, bool up) {
    // Example: code 0x141 sends key 0x41.
    const auto key = static_cast<uint8_t>(code & 0xFF);
    return KeyEvent{key, up, IsExtendedKey(key)};
  };
  for (int32_t code : table.Codes) events.push_back(event(code, false));
  for (auto it = table.Codes.rbegin(); it != table.Codes.rend(); ++it) events.push_back(event(*it, true));
  return events;
}

std::vector<KeyEvent> ReleasesAfter(const std::vector<KeyEvent>& events, size_t sent) {
  std::vector<KeyEvent> held;  // in the order they went down
  // A key already held is not held twice, and an up for a key not held is skipped. Example: A
  // down, B down, B up with sent 3 leaves only A held, so only A gets an up.
  for (size_t i = 0; i < sent && i < events.size(); ++i) {
    const KeyEvent& event = events[i];
    const auto same = std::find_if(held.begin(), held.end(),
                                   [&](const KeyEvent& down) { return down.VirtualKey == event.VirtualKey; });
    if (!event.Up && same == held.end()) held.push_back(event);
    if (event.Up && same != held.end()) held.erase(same);
  }
  std::vector<KeyEvent> releases;
  for (auto it = held.rbegin(); it != held.rend(); ++it) releases.push_back({it->VirtualKey, true, it->Extended});
  return releases;
}
