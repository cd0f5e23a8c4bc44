#pragma once
// The list of an entry's keys that the on-screen "Show keys" button brings up
// over a started program: which remote button sends what.
#include <cstdint>
#include <string>
#include <vector>

#include "host/launch/key_names.h"
#include "host/launch/key_tables.h"

struct KeyHelpLine {
  std::wstring Button;  // the button's name, as its receiver calls it
  std::wstring Keys;    // its keys, as the hot-key grid names them
  // "<button> — <keys>", with an em dash.
  std::wstring Text() const;
};

// One line per button of the receiver, in its order, whose press replays
// keys: button index i posts buttonCodes[i], which replays
// tablesByCode[that code]. A button whose code is ownCode is left out: while
// a program runs, that button shows and hides the list and sends nothing.
// Buttons without a name in buttonNames are named by their number.
std::vector<KeyHelpLine> KeyHelpLines(const std::vector<std::wstring>& buttonNames,
                                      const std::vector<int32_t>& buttonCodes,
                                      const std::vector<KeyTable>& tablesByCode, int32_t ownCode,
                                      const KeyNamer& nameOf);

// The lines' texts, one a line ("\n" between them).
std::wstring KeyHelpText(const std::vector<KeyHelpLine>& lines);
