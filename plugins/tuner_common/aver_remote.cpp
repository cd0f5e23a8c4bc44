/*
 * Lists the remote's 36 buttons in host index order and decodes a raw remote word into a button
 * code. AverButtonFromRawWord drops words without bit 1 and passes the rest to RemoteDataToCode.
 * The table's codes are a permutation of 0..35.
 */
#include "plugins/tuner_common/aver_remote.h"

namespace {
// Row order is the host's index and the codes are shuffled: index 3, POWER, has code 0.
constexpr ButtonRow kRows[] = {
    {"TVFM", 2},      {"CD", 1},          {"TELETEXT", 3},    {"POWER", 0},
    {"VIDEO", 8},     {"AUDIO", 4},       {"FULLSCREEN", 12}, {"DISPLAY", 17},
    {"LOOP", 19},     {"PREVIEW", 16},    {"1", 10},          {"2", 9},
    {"3", 11},        {"4", 6},           {"5", 5},           {"6", 7},
    {"7", 14},        {"8", 13},          {"9", 15},          {"0", 18},
    {"AUTOSCAN", 26}, {"FREEZE", 25},     {"CAPTURE", 27},    {"MUTE", 24},
    {"RECORD", 22},   {"PAUSE", 21},      {"PLAY", 20},       {"STOP", 23},
    {"VOLUMEUP", 31}, {"VOLUMEDOWN", 29}, {"CHANNELUP", 35},  {"CHANNELDOWN", 33},
    {"RED", 30},      {"GREEN", 34},      {"YELLOW", 28},     {"BLUE", 32},
};
static_assert(sizeof kRows / sizeof kRows[0] == 36, "the AVerTV remote has 36 buttons");

constexpr uint32_t kGroupBit = 1u << 0;
constexpr uint32_t kReportedBit = 1u << 1;
}  // namespace

const ButtonTable kAverButtons = MakeButtonTable(kRows);

int32_t RemoteDataToCode(uint32_t raw) {
  const uint32_t high = raw >> 6;
  // With bit 0 set, bits 3..5 are ignored, so 0x03, 0x0B and 0x1B all give 32.
  if (raw & kGroupBit) return static_cast<int32_t>(high + 32);
  const uint32_t fours = (raw >> 4) & 3;
  const uint32_t sixteen = (raw >> 3) & 1;
  // For example, 0x3A has high 0, fours 3 and sixteen 1, so 0 + 12 + 16 = 28.
  return static_cast<int32_t>(high + 4 * fours + 16 * sixteen);
}

std::optional<int32_t> AverButtonFromRawWord(uint32_t raw) {
  // 0xC1 posts nothing, though its code would be 35.
  if (!(raw & kReportedBit)) return std::nullopt;
  return RemoteDataToCode(raw);
}
