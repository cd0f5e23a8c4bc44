/*
 * Defines the Vexlo button table, maps the card's remote codes onto it, and lists the full paths
 * the card library may be loaded from. A row's position in the table is its button code, and
 * MapRemoteCode shifts card codes so that each card button lands on its row.
 */
#include "plugins/vexlor/vexlo_remote.h"

#include "plugins/tuner_common/folder_prefix.h"

namespace {
// clang-format off
const ButtonRow kRows[] = {
    {"0", 0},           {"1", 1},          {"2", 2},         {"3", 3},           {"4", 4},
    {"5", 5},           {"6", 6},          {"7", 7},         {"8", 8},           {"9", 9},
    {"Recall", 10},     {"Up arrow", 11},  {"Right arrow", 12}, {"Mode", 13},    {"Sleep", 14},
    {"Audio", 15},      {"Info", 16},      {"TV/AV", 17},    {"Power", 18},      {"Mute", 19},
    {"Menu", 20},       {"Down arrow", 21}, {"OK", 22},      {"+100", 23},       {"Left arrow", 24},
    {"Chan +", 25},     {"Vol +", 26},     {"Function", 27}, {"Chan -", 28},     {"Vol -", 29},
};
// clang-format on
constexpr char kLibraryFile[] = "VexloRC_API.dll";
}  // namespace

const ButtonTable kVexloButtons = MakeButtonTable(kRows);

std::optional<int32_t> MapRemoteCode(int32_t cardCode) {
  if (cardCode == kNoCardButton) return std::nullopt;
  // Closes the gap at 25: 27 becomes 26.
  if (cardCode >= 26 && cardCode <= 28) return cardCode - 1;
  // Closes both gaps: 31 becomes 29.
  if (cardCode == 30 || cardCode == 31) return cardCode - 2;
  return cardCode;
}

std::vector<std::string> CardLibraryCandidates(const std::string& installPrefix, const std::string& pluginFolder) {
  std::vector<std::string> candidates;
  // The installation comes first. An empty prefix gives "Drivers\VexloRC_API.dll" and an empty
  // plug-in folder gives the bare name; IsFullPath rejects both.
  for (const std::string& candidate : {installPrefix + "Drivers\\" + kLibraryFile, pluginFolder + kLibraryFile}) {
    if (IsFullPath(candidate)) candidates.push_back(candidate);
  }
  return candidates;
}
