/*
 * Reduces a button name to its comparable form and looks it up: a single digit maps by arithmetic,
 * other names go through the table, and an unknown name gives an empty list.
 */
#include "host/launch/default_keys.h"

#include <cctype>

namespace {

struct NamedKeys {
  const char* name;  // comparable form
  const char* keys;
};

// Virtual-key codes: 8 Backspace, 13 Enter, 18 Alt, 37-40 the arrows, 115
// F4, 173-179 the media keys (mute, volume down, volume up, next track,
// previous track, stop, play/pause).
constexpr NamedKeys kNamedKeys[] = {
    {"up", "38"},        {"down", "40"},       {"left", "37"},
    {"right", "39"},     {"ok", "13"},         {"select", "13"},
    {"enter", "13"},     {"back", "8"},        {"backspace", "8"},
    {"exit", "18,115"},  {"close", "18,115"},  {"play", "179"},
    {"pause", "179"},    {"playpause", "179"}, {"stop", "178"},
    {"next", "176"},     {"nextsong", "176"},  {"skip", "176"},
    {"previous", "177"}, {"prev", "177"},      {"previoussong", "177"},
    {"replay", "177"},   {"volumeup", "175"},  {"volumedown", "174"},
    {"mute", "173"},
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string ComparableButtonName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = lower;
  // The prefixes are stripped before punctuation is dropped, so "KEY_VOLUMEUP" gives "volumeup"
  // but "KEY-UP" keeps its prefix and gives "keyup".
  for (std::string_view prefix : {"key_", "btn_"}) {
    if (StartsWith(rest, prefix)) rest.remove_prefix(prefix.size());
  }
  std::string kept;
  for (char c : rest) {
    if (std::isalnum(static_cast<unsigned char>(c))) kept += c;
  }
  // lircd's KEY_NUMERIC_5 is the digit 5.
  if (kept.size() == 8 && StartsWith(kept, "numeric") && std::isdigit(static_cast<unsigned char>(kept[7]))) {
    kept.erase(0, 7);
  }
  return kept;
}

std::string DefaultKeyList(std::string_view buttonName) {
  const std::string name = ComparableButtonName(buttonName);
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
    return std::to_string(48 + (name[0] - '0'));
  for (const NamedKeys& entry : kNamedKeys) {
    // The first entry whose name matches exactly wins; several names share one key list.
    if (name == entry.name) return entry.keys;
  }
  return {};
}

std::vector<std::string> DefaultKeyLists(const std::vector<std::string>& buttonNames) {
  std::vector<std::string> lists;
  lists.reserve(buttonNames.size());
  // Every name gets an entry, empty ones included, so index i of the result belongs to button i.
  for (const std::string& name : buttonNames) lists.push_back(DefaultKeyList(name));
  return lists;
}
