#pragma once
// The remote of Vexlo TV cards: the button list, and the card's codes turned
// into the buttons' codes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugins/tuner_common/button_table.h"

// 30 buttons; a button's code is its index.
extern const ButtonTable kVexloButtons;

// The card code that means no button.
constexpr int32_t kNoCardButton = 255;
// The card skips codes 25 and 29 for its buttons; closing those gaps makes
// its codes 0..24, 26..28, 30 and 31 the button codes 0..29. Codes 25 and 29
// themselves stay, and anything else outside the table is passed on as it
// is. Nothing for kNoCardButton.
std::optional<int32_t> MapRemoteCode(int32_t cardCode);

// Where the card library is looked for, in order: the installation's
// Drivers folder when the installation is known (installPrefix ends in a
// backslash), then the folder holding the plug-in (pluginFolder, ending in
// a backslash). Full paths only: never a bare name, which the system's
// library search could resolve to a file planted in the current folder or
// elsewhere on its path, nor a path relative to the current folder (an
// empty or relative prefix), which a started program can change.
std::vector<std::string> CardLibraryCandidates(const std::string& installPrefix, const std::string& pluginFolder);
