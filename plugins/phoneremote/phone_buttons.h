#pragma once
// The phone remote's button table: the buttons of the page, in the layout
// of a real remote.
//
// A button's index is its place in kPhoneButtonNames and is also the code
// the plug-in posts. Stored key assignments and menu buttons refer to
// buttons by index, so the list only ever grows at its end: never reorder
// or remove. The page sends a press as the button's name, so the names are
// also the page's vocabulary; the help prints this table.
#include <cstdint>
#include <iterator>
#include <string_view>

inline constexpr std::string_view kPhoneButtonNames[] = {
    "Up",        "Down",        "Left",   "Right",      "OK",   "Back",     "Menu", "Show keys",  "0",
    "1",         "2",           "3",      "4",          "5",    "6",        "7",    "8",          "9",
    "Volume up", "Volume down", "Mute",   "Play/Pause", "Stop", "Previous", "Next", "Channel up", "Channel down",
    "Red",       "Green",       "Yellow", "Blue"};

inline constexpr int32_t kPhoneButtonCount = static_cast<int32_t>(std::size(kPhoneButtonNames));

// The code of the button named name (exactly, case and all); -1 for none.
int32_t PhoneButtonCode(std::string_view name);
