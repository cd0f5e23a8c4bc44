#pragma once
// A menu taken along to another receiver: each receiver has its own menu
// file, and its own button numbers. The entries come in their order, with
// their programs and ticks; their keys, a press's and a long press's, go to
// the new receiver's buttons of the same names.
#include <string>
#include <vector>

#include "config/settings_root.h"

// The entries of fromMenuFile as new entries for a receiver whose buttons
// are toButtons; fromButtons are the buttons of the receiver that wrote it.
std::vector<SettingsRoot::NewEntry> EntriesToCopy(const SettingsRoot& settingsRoot, const std::string& fromMenuFile,
                                                  const std::vector<std::string>& fromButtons,
                                                  const std::vector<std::string>& toButtons);
