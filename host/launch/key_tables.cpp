#include "host/launch/key_tables.h"

#include "config/config_files.h"

void KeyTable::LoadKeyList(const std::string& keyList) { Codes = ParseKeyList(keyList); }

std::vector<KeyTable> PrepareTables(const std::vector<std::string>& keyListsByCode) {
  std::vector<KeyTable> tables(keyListsByCode.size());
  for (size_t c = 0; c < keyListsByCode.size(); ++c) tables[c].LoadKeyList(keyListsByCode[c]);
  return tables;
}

std::vector<KeyEvent> KeyEventsFor(const KeyTable& table) {
  std::vector<KeyEvent> events;
  events.reserve(table.Codes.size() * 2);
  for (int32_t code : table.Codes) events.push_back({static_cast<uint8_t>(code & 0xFF), false});
  for (auto it = table.Codes.rbegin(); it != table.Codes.rend(); ++it)
    events.push_back({static_cast<uint8_t>(*it & 0xFF), true});
  return events;
}
